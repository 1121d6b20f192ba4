#pragma once
// TMacroParams: the list type of the typed parameter tree, with the searches by command, content,
// identifier, qualifier and tag, the adders that build trees, and the flat texts of a list.

#include <cstdint>
#include <string>

#include "framework/xom_class.h"
#include "rtl/object_link.h"
#include "xmp/params/macro_param.h"

namespace zf {

class TMacroParams : public TXOMClass {
    ZF_CLASS(TMacroParams, TXOMClass)
public:
    explicit TMacroParams(TClass itemClass = TMacroParam::StaticClass(), const std::string& name = "",
                          TMacroParam* parent = nullptr, TPersistent* owner = nullptr);
    void BeforeDestruction() override;

    TMacroParam* Items(int index) const override { return static_cast<TMacroParam*>(TXOMClass::Items(index)); }
    TMacroParam* Add() override { return static_cast<TMacroParam*>(TXOMClass::Add()); }

    // The node whose element list this is; none otherwise.
    TMacroParam* Parent() const { return FParent; }
    // Also hooks the node's destroy notification, which clears Parent again.
    void SetParent(TMacroParam* value);
    // Sets Parent without the hook (the node's own element list).
    void SetParentQuietly(TMacroParam* value) { FParent = value; }
    // Watched, not held: nil once whoever gave it frees it.
    TObject* Container() const { return FContainer.Get(); }
    void SetContainer(TObject* value) { FContainer = value; }

    // --- building ---
    TMacroParam* AddParam(const std::string& name, const std::string& command, const Variant& content,
                          TMacroParamType paramType, const std::string& id, TMacroParamDataType dataType,
                          TMacroParamEditType editType);
    TMacroParam* AddCondition(const std::string& name, const std::string& command, const Variant& content,
                              TMacroParamType paramType, const Variant& conditionContent,
                              TMacroParamConditionType conditionType, const std::string& id,
                              TMacroParamDataType dataType, int reserved = 0);
    // Sets the content of the node with command; adds one for a qualified command when asked.
    TMacroParam* SetCommandContent(const std::string& name, const std::string& command, const Variant& content,
                                   bool addIfMissing);

    // --- searches: the first match, items before their descendants ---
    TMacroParam* FindCommand(const std::string& command, bool recursive) const;
    TMacroParam* FindContent(const Variant& content, bool recursive) const;
    TMacroParam* FindStrContent(const std::string& text, bool recursive) const;
    TMacroParam* FindID(const std::string& id, bool recursive) const;
    TMacroParam* FindQualifiedContent(const Variant& content, bool recursive) const;
    TMacroParam* FindTag(int32_t tag, bool recursive) const;
    // Full copies of the tagged nodes into target; true when an item of this list itself was copied.
    bool ENumTaggedParams(TMacroParams* target) const;

    // --- texts ---
    std::string ParamString() const;
    std::string SeparatedList(const std::string& separator) const;
    std::string CommaText() const;
    static void SeparatedListToStrings(const std::string& text, const std::string& separator, TStrings* strings);

    // --- named access by command ---
    Variant Values(const std::string& name) const;
    void SetValues(const std::string& name, const Variant& value);
    TMacroParam* Param(const std::string& name) const { return FindCommand(name, false); }
    void SetParam(const std::string& name, TMacroParam* value);

    // Empties the list and adds full copies of source's items.
    void CopyItemsFrom(const TMacroParams* source);
    // Adds a full copy of item and returns it.
    TMacroParam* AddCopy(TMacroParam* item);

private:
    template <class Test>
    TMacroParam* Search(bool recursive, bool intoCustom, const Test& test) const;

    TMacroParam* FParent = nullptr;
    bool FParentHooked = false;
    TObjectLink<TObject> FContainer;
};

// The separator with a lone line feed or carriage return made a line break.
std::string ParamListSeparator(const std::string& separator);

} // namespace zf
