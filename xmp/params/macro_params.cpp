#include "xmp/params/macro_params.h"

#include "helpers/string_routines.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TMacroParams) {
    using T = TMacroParams;
    // Typed as its base: the node's class information refers to this list class.
    c.Property(
         "Parent", [](const T& t) -> TPersistent* { return t.Parent(); },
         [](T& t, TPersistent* v) { t.SetParent(dynamic_cast<TMacroParam*>(v)); })
        .Stored(false);
    c.Property("Container", &T::Container, &T::SetContainer).Stored(false);
}

TMacroParams::TMacroParams(TClass itemClass, const std::string& name, TMacroParam* parent, TPersistent* owner)
    : TXOMClass(itemClass, owner, name), FParent(parent) {}

void TMacroParams::BeforeDestruction() {
    // The hook on the parent must not outlive the list.
    if (FParentHooked && FParent) FParent->SetOnDestroy(nullptr);
    FParentHooked = false;
    TXOMClass::BeforeDestruction();
}

void TMacroParams::SetParent(TMacroParam* value) {
    if (FParentHooked && FParent && FParent != value) FParent->SetOnDestroy(nullptr);
    FParent = value;
    FParentHooked = value != nullptr;
    if (value)
        value->SetOnDestroy([this](TObject*) {
            FParent = nullptr;
            FParentHooked = false;
        });
}

TMacroParam* TMacroParams::AddParam(const std::string& name, const std::string& command, const Variant& content,
                                    TMacroParamType paramType, const std::string& id, TMacroParamDataType dataType,
                                    TMacroParamEditType editType) {
    TMacroParam* n = Add();
    n->SetParamName(name);
    n->SetParamCommand(command);
    n->SetContent(content);
    n->SetParamType(paramType);
    n->SetId(id);
    n->SetDataType(dataType);
    n->SetEditType(editType);
    return n;
}

TMacroParam* TMacroParams::AddCondition(const std::string& name, const std::string& command, const Variant& content,
                                        TMacroParamType paramType, const Variant& conditionContent,
                                        TMacroParamConditionType conditionType, const std::string& id,
                                        TMacroParamDataType dataType, int) {
    TMacroParam* n = AddParam(name, command, content, paramType, id, dataType, etDefault);
    auto* c = Create<TMacroParam>();
    n->AdoptConditionParam(c);
    n->SetFixedCondition(true);
    n->SetConditionType(conditionType);
    c->SetParamName(name);
    c->SetParamCommand(command);
    c->SetContent(conditionContent);
    c->SetParamType(ptVariable);
    c->SetId(id);
    c->SetDataType(dataType);
    return n;
}

TMacroParam* TMacroParams::SetCommandContent(const std::string& name, const std::string& command,
                                             const Variant& content, bool addIfMissing) {
    TMacroParam* n = FindCommand(command, false);
    if (n) {
        n->SetContent(content);
    } else if (addIfMissing) {
        size_t colon = command.find(':');
        if (colon != std::string::npos)
            n = AddParam(name, command, content, ptVariable, command.substr(0, colon), MDT::dtString, etDefault);
    }
    return n;
}

template <class Test>
TMacroParam* TMacroParams::Search(bool recursive, bool intoCustom, const Test& test) const {
    for (int i = 0; i < Count(); ++i) {
        TMacroParam* item = Items(i);
        try {
            if (test(item)) return item;
        } catch (const Exception&) {
            // An item that cannot be tested is skipped.
        }
        if (!recursive) continue;
        if (item->HasSubParams() && item->SubParams()->Count() > 0)
            if (TMacroParam* found = item->SubParams()->Search(true, intoCustom, test)) return found;
        if (intoCustom && item->HasCustomParams() && item->CustomParams()->Count() > 0)
            if (TMacroParam* found = item->CustomParams()->Search(true, intoCustom, test)) return found;
    }
    return nullptr;
}

TMacroParam* TMacroParams::FindCommand(const std::string& command, bool recursive) const {
    if (command.empty()) return nullptr;
    return Search(recursive, true, [&](TMacroParam* p) { return AnsiSameText(p->ParamCommand(), command); });
}

TMacroParam* TMacroParams::FindContent(const Variant& content, bool recursive) const {
    std::string text = VarToStr(content);
    return Search(recursive, false, [&](TMacroParam* p) { return AnsiSameText(VarToStr(p->Content()), text); });
}

TMacroParam* TMacroParams::FindStrContent(const std::string& text, bool recursive) const {
    return Search(recursive, false, [&](TMacroParam* p) { return AnsiSameText(p->StrContent(), text); });
}

TMacroParam* TMacroParams::FindID(const std::string& id, bool recursive) const {
    if (id.empty()) return nullptr;
    return Search(recursive, false, [&](TMacroParam* p) { return AnsiSameText(p->Id(), id); });
}

TMacroParam* TMacroParams::FindQualifiedContent(const Variant& content, bool recursive) const {
    if (VarIsNull(content)) return nullptr;
    return Search(recursive, false, [&](TMacroParam* p) {
        return p->HasQualifiers() && p->Qualifiers()->FindContent(content, recursive) != nullptr;
    });
}

TMacroParam* TMacroParams::FindTag(int32_t tag, bool recursive) const {
    if (tag == 0) return nullptr;
    return Search(recursive, false, [&](TMacroParam* p) { return p->Tag() == tag; });
}

bool TMacroParams::ENumTaggedParams(TMacroParams* target) const {
    bool copied = false;
    for (int i = 0; i < Count(); ++i) {
        TMacroParam* item = Items(i);
        if (item->Tag() != 0) {
            TMacroParam* copy = target->Add();
            copy->CleanAssignParam(item);
            copy->SetOriginal(item);
            copied = true;
        } else if (item->HasSubParams() && item->SubParams()->Count() > 0) {
            item->SubParams()->ENumTaggedParams(target);
        }
    }
    return copied;
}

std::string TMacroParams::ParamString() const {
    Variant result = std::string();
    for (int i = 0; i < Count(); ++i) {
        TMacroParam* item = Items(i);
        switch (item->ParamType()) {
        case ptConstant:
        case ptVariable:
        case ptDynamicConstant: result = VarToStr(result) + VarToStr(item->Content()); break;
        default:
            if (item->IsCondition()) {
                result = VarToStr(result) + item->ParamCommand();
                if (item->HasSubParams()) result = VarToStr(result) + item->SubParams()->ParamString();
                if (!VarIsNull(item->Content())) result = result + item->Content();
            } else {
                result = VarToStr(result) + item->ParamCommand();
            }
            break;
        }
    }
    return VarToStr(result);
}

std::string ParamListSeparator(const std::string& separator) {
    if (separator == "\n" || separator == "\r") return "\r\n";
    return separator;
}

std::string TMacroParams::SeparatedList(const std::string& separator) const {
    std::string sep = ParamListSeparator(separator);
    std::string result;
    for (int i = 0; i < Count(); ++i) {
        if (!result.empty()) result += sep;
        result += Items(i)->StrContent();
    }
    return result;
}

void TMacroParams::SeparatedListToStrings(const std::string& text, const std::string& separator, TStrings* strings) {
    if (!strings) return;
    strings->Clear();
    Tokenize(text, ParamListSeparator(separator), strings);
}

std::string TMacroParams::CommaText() const {
    TStringList list;
    for (int i = 0; i < Count(); ++i) list.Add(Items(i)->StrContent());
    return list.CommaText();
}

Variant TMacroParams::Values(const std::string& name) const {
    TMacroParam* p = FindCommand(name, false);
    return p ? p->Content() : Null();
}

void TMacroParams::SetValues(const std::string& name, const Variant& value) {
    if (TMacroParam* p = FindCommand(name, false)) p->SetContent(value);
}

void TMacroParams::SetParam(const std::string& name, TMacroParam* value) {
    if (!value) return;
    if (TMacroParam* p = FindCommand(name, false)) p->AssignContent(value, false, false);
    else AddCopy(value);
}

void TMacroParams::CopyItemsFrom(const TMacroParams* source) {
    if (source == this) return;
    Clear();
    if (!source) return;
    for (int i = 0; i < source->Count(); ++i) AddCopy(source->Items(i));
}

TMacroParam* TMacroParams::AddCopy(TMacroParam* item) {
    auto* copy = static_cast<TMacroParam*>(AddUnchecked());
    copy->Assign(item);
    return copy;
}

} // namespace zf
