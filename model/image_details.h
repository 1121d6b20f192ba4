#pragma once
// Image details: named templates of XMP properties whose values may hold macros. A detail keeps its
// parameter tree as stored bytes, is written to files and streams in a binary or an XML form, and turns
// into a concrete packet for a picture.

#include <functional>
#include <string>

#include "framework/xom_model.h"
#include "model/model_base.h"

namespace zf {

class TFiler;
class TIPTCTags;
class TImageItem;
class TMemoryStream;
class TStream;
class TStringList;
class TXMP;

class TImageDetail : public TCVAObject {
    ZF_CLASS(TImageDetail, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TCVAObject::Assign;
    // The published values, and from another detail also its stored tree and hint text.
    void Assign(TOMObject* source) override;

    const std::string& DetailName() const { return FDetailName; }
    void SetDetailName(const std::string& v) { FDetailName = v; }
    TImageItem* ImageItem() const { return FImageItem; }
    void SetImageItem(TImageItem* value);
    TStringList* XMP() const { return FXMP; }
    void SetXMP(TStringList* value);
    TStringList* MetaSchema() const { return FMetaSchema; }
    void SetMetaSchema(TStringList* value);
    bool OnlyFilled() const { return FOnlyFilled; }
    void SetOnlyFilled(bool v) { FOnlyFilled = v; }
    TIPTCTags* IPTCTags() const { return FIPTCTags; }
    // The stored parameter tree of the template.
    TMemoryStream* XMPStream() const { return FXMPStream; }
    const std::string& HintText() const { return FHintText; }
    void SetHintText(const std::string& v) { FHintText = v; }

    // Empties the hint text, XMP and the stored tree.
    void Reset();
    // Takes over a copy of xmp's parameter tree (with clearEditState, filled top-level properties that
    // carry no edit state are marked to replace).
    void LoadFromXMP(TXMP* xmp, bool clearEditState);
    // Fills xmp from the template, never with a "ccs" group. For an item with a file name the values' macros
    // are expanded against it through the template expander with the given context (rename settings,
    // answer cache, custom script objects); without an item they stay as written.
    void SaveToXMP(TXMP* xmp, TImageItem* item, TObject* options = nullptr, TObject* renameSets = nullptr,
                   TStrings* cache = nullptr, TObject* customScriptObjects = nullptr);

    void SaveToStream(TStream* stream) override;
    void LoadFromStream(TStream* stream) override;
    void SaveToFile(const std::string& fileName) override;
    // Reads either form, told apart by an opening "<?xml"; nothing for a missing file.
    void LoadFromFile(const std::string& fileName) override;
    void SaveToStreamXML(TStream* stream);
    void LoadFromStreamXML(TStream* stream);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    std::string FDetailName;
    TImageItem* FImageItem = nullptr;   // owned
    TStringList* FXMP = nullptr;        // owned
    TIPTCTags* FIPTCTags = nullptr;     // owned
    TStringList* FMetaSchema = nullptr; // owned
    bool FOnlyFilled = true;
    TMemoryStream* FXMPStream = nullptr; // owned
    std::string FHintText;
};

class TImageDetails : public TCVAClass {
    ZF_CLASS(TImageDetails, TCVAClass)
public:
    explicit TImageDetails(TPersistent* owner = nullptr, const std::string& name = "");
    TImageDetail* Items(int index) const override {
        return static_cast<TImageDetail*>(TCVAClass::Items(index));
    }
    // The first detail of exactly that name; nullptr when none.
    TImageDetail* FindByName(const std::string& name) const override;
};

class TImageDetailModel : public TXOMModel {
    ZF_CLASS(TImageDetailModel, TXOMModel)
public:
    explicit TImageDetailModel(TComponent* owner = nullptr);
    ~TImageDetailModel() override;
    TImageDetails* Details() const { return FDetails; }
    void SetDetails(TImageDetails* value) { FDetails->Assign(value); }

private:
    TImageDetails* FDetails;
};

// Expands the macros of every value of a packet filled from a template, for a picture with a file name: the
// macro unit's, installed at its start (empty before and after).
using TXMPTemplateExpander =
    std::function<void(TXMP* xmp, TImageItem* item, TObject* options, TObject* renameSets, TStrings* cache,
                       TObject* customScriptObjects)>;
void SetXMPTemplateExpander(TXMPTemplateExpander expander);
const TXMPTemplateExpander& XMPTemplateExpander();

} // namespace zf
