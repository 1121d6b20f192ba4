#pragma once
// The macro builder: a macro text (a rename rule or a file-name mask such as
// "%FileName_%ImageNumber{offset=1;length=3}.%FileExtension") held as an ordered tree of parts that an editor
// lists, reorders and changes, and built back into a text of the same grammar. It expands nothing; it only
// knows where macros begin and end, which open blocks, and where their parameters are written.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/variant.h"

namespace zf {

class TStringList;
class TMacroBuilderItems;

enum TMacroBuilderItemKind { mbkMacro = 0, mbkText = 1, mbkCode = 2 };

class TMacroBuilderItem : public TXOMObject {
    ZF_CLASS(TMacroBuilderItem, TXOMObject)
public:
    explicit TMacroBuilderItem(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& Macro() const { return FMacro; }
    void SetMacro(const std::string& value) { FMacro = value; }
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& value) { FValue = value; }
    // Parameter lines ("name=value" or a bare flag), written in braces behind the macro.
    TStringList* Parameters() const { return FParameters; }
    void SetParameters(TStringList* value);
    TMacroBuilderItems* SubItems() const { return FSubItems; }
    // The parts are copied; the list stays this part's (its ParentItem).
    void SetSubItems(TMacroBuilderItems* value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    bool IsMacro() const { return FIsMacro; }
    void SetIsMacro(bool value) { FIsMacro = value; }
    const std::string& PreText() const { return FPreText; }
    void SetPreText(const std::string& value) { FPreText = value; }
    const std::string& PostText() const { return FPostText; }
    void SetPostText(const std::string& value) { FPostText = value; }

    TMacroBuilderItemKind Kind() const;
    // "%code" and "%IfThen" macro parts.
    bool IsBlock() const;
    bool IsIfThen() const;
    // The block-opening condition macros ("%ExifExists", "%NotGPSExists", "%IfThen" ...).
    bool IsConditional() const;

    std::string GetText() const override;
    std::string ParametersText() const;
    void SetParametersText(const std::string& text);
    std::string GetParameter(const std::string& name, const std::string& defaultValue) const;
    std::string DisplayName() const override;
    std::string MacroPrefix() const;

private:
    std::string FMacro;
    Variant FValue;
    TStringList* FParameters = nullptr;
    TMacroBuilderItems* FSubItems = nullptr;
    bool FEnabled = true;
    bool FIsMacro = false;
    std::string FPreText;
    std::string FPostText;
};

class TMacroBuilderItems : public TXOMClass {
    ZF_CLASS(TMacroBuilderItems, TXOMClass)
public:
    explicit TMacroBuilderItems(TPersistent* owner = nullptr, const std::string& name = "");

    TMacroBuilderItem* Items(int index) const override { return static_cast<TMacroBuilderItem*>(TXOMClass::Items(index)); }
    using TXOMClass::SetItems;
    TMacroBuilderItem* ParentItem() const { return FParentItem; }
    void SetParentItem(TMacroBuilderItem* value) { FParentItem = value; }

    // Appends the parts of text; owner is the block part whose body text is, or none.
    void Parse(const std::string& text, TMacroBuilderItem* owner);
    std::string GetText() const;
    TMacroBuilderItem* AddItem(const std::string& token, const Variant& value);
    // A name of the picture macro tables, a dynamic prefix family, "%IfThen" or "%code".
    virtual bool IsKnownMacro(const std::string& token);

private:
    TMacroBuilderItem* FParentItem = nullptr;
};

class TMacroBuilderGroup : public TXOMObject {
    ZF_CLASS(TMacroBuilderGroup, TXOMObject)
public:
    explicit TMacroBuilderGroup(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TMacroBuilderItems* Macros() const { return FMacros; }
    void SetMacros(TMacroBuilderItems* value);
    // Appends the parts of text (nothing is cleared first).
    void Parse(const std::string& text);
    std::string GetText() const override;
    virtual void Clear();

private:
    TMacroBuilderItems* FMacros = nullptr;
};

} // namespace zf
