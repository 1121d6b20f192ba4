#pragma once
// TMacroParamModel: a whole typed parameter tree as a persistent model, with its version mark, display
// name, script functions, an optional hashed command index and the whole-tree operations (look-up by
// namespace and command, sort, comparison, edit-state transfer, pruning, preparation for storage).

#include <cstdint>
#include <string>

#include "framework/xom_model.h"
#include "xmp/params/macro_params.h"

namespace zf {

class TBaseHashedStringList;
class TStringList;

// A script function offered with a tree.
class TMacroParamFunction : public TXOMObject {
    ZF_CLASS(TMacroParamFunction, TXOMObject)
public:
    explicit TMacroParamFunction(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

    const std::string& FunctionName() const { return FFunctionName; }
    void SetFunctionName(const std::string& value) { FFunctionName = value; }
    TStringList* Script() const { return FScript; }
    void SetScript(TStringList* value);
    const Variant& Parameters() const { return FParameters; }
    void SetParameters(const Variant& value) { FParameters = value; }
    std::string CaptionText() const { return FFunctionName; }
    // "[...]" when the parameters have no text form.
    std::string ParameterText() const;

protected:
    void DefineProperties(TFiler* filer) override;

private:
    std::string FFunctionName;
    TStringList* FScript = nullptr;
    Variant FParameters = Null();
};

class TMacroParamFunctions : public TXOMClass {
    ZF_CLASS(TMacroParamFunctions, TXOMClass)
public:
    explicit TMacroParamFunctions(TPersistent* owner = nullptr, const std::string& name = "");
    TMacroParamFunction* Items(int index) const override {
        return static_cast<TMacroParamFunction*>(TXOMClass::Items(index));
    }
    TMacroParamFunction* AddFunction(const std::string& name);
};

class TMacroParamValue : public TXOMObject {
    ZF_CLASS(TMacroParamValue, TXOMObject)
public:
    using TXOMObject::TXOMObject;
};

class TMacroParamValues : public TXOMClass {
    ZF_CLASS(TMacroParamValues, TXOMClass)
public:
    explicit TMacroParamValues(TPersistent* owner = nullptr, const std::string& name = "");
    TMacroParamValue* Items(int index) const override { return static_cast<TMacroParamValue*>(TXOMClass::Items(index)); }
};

class TMacroParamModel : public TXOMModel {
    ZF_CLASS(TMacroParamModel, TXOMModel)
public:
    explicit TMacroParamModel(TComponent* owner = nullptr);
    ~TMacroParamModel() override;
    void BeforeDestruction() override;

    const std::string& VersionGUID() const { return FVersionGUID; }
    void SetVersionGUID(const std::string& value) { FVersionGUID = value; }
    const std::string& ModelName() const { return FModelName; }
    void SetModelName(const std::string& value) { FModelName = value; }
    TMacroParams* Params() const { return FParams; }
    void SetParams(TMacroParams* value);
    TMacroParamFunctions* Functions() const { return FFunctions; }
    void SetFunctions(TMacroParamFunctions* value);
    TBaseHashedStringList* HashIndex() const { return FIndex; }

    // Frees every top-level parameter (and empties the other lists).
    void Clear() override;

    // --- look-ups ---
    TMacroParam* FindCommand(const std::string& command, bool recursive = true);
    TMacroParam* FindIdCommand(const std::string& id, const std::string& command, bool recursive = true);
    TMacroParam* FindID(const std::string& id, bool recursive = false) { return FParams->FindID(id, recursive); }
    TMacroParam* FindContent(const Variant& content, bool recursive = false) {
        return FParams->FindContent(content, recursive);
    }
    TMacroParam* FindTag(int32_t tag, bool recursive = true) { return FParams->FindTag(tag, recursive); }

    // --- whole tree ---
    bool EnumTaggedParams(TMacroParams* target, bool checkTarget);
    void Sort();
    bool IsIdentical(TMacroParamModel* other);
    bool TakeEditStates(TMacroParamModel* other);
    void RemoveNonEdited();
    bool EnumNonCascadableParams(TStrings* strings);
    void _ResetForStorage(const std::string& listGUID);
    void BuildSearchIndex(TStrings* strings);
    void BuildIndex();
    void KillIndex();

private:
    std::string FVersionGUID;
    std::string FModelName;
    TMacroParams* FParams = nullptr;
    TMacroParamFunctions* FFunctions = nullptr;
    TBaseHashedStringList* FIndex = nullptr;
};

// The XMP schema catalogue; consulted by the parameter texts for closed choices. None until built.
extern TMacroParamModel* XMPModel;

} // namespace zf
