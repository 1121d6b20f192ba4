/*
 * Keeps tag and value pairs in the order they were added, looks them up and applies them one after
 * another to a text.
 */
#include "collection/templates/web_template_values.h"

#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TWebTemplateValue) {
    c.Property("TemplateTag", &TWebTemplateValue::TemplateTag, &TWebTemplateValue::SetTemplateTag)
        .Kind(tkWString);
    c.Property("TemplateValue", &TWebTemplateValue::TemplateValue, &TWebTemplateValue::SetTemplateValue)
        .Kind(tkWString);
}

ZF_IMPLEMENT_CLASS(TWebTemplateValues)

TWebTemplateValues::TWebTemplateValues(TPersistent* owner, const std::string& name)
    : TCVAClass(TWebTemplateValue::StaticClass(), owner, name) {}

// An equal tag already in the list is not replaced; FindValue then still gives the older one.
TWebTemplateValue* TWebTemplateValues::AddTag(const std::string& Tag, const std::string& Value) {
    TWebTemplateValue* value = Add();
    value->SetTemplateTag(Tag);
    value->SetTemplateValue(Value);
    return value;
}

TWebTemplateValue* TWebTemplateValues::FindValue(const std::string& Tag) {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->TemplateTag(), Tag)) return Items(i);
    return nullptr;
}

void TWebTemplateValues::ParseTo(const std::string& Text, std::string& Result) {
    Result = Text;
    if (Trim(Result).empty()) return;
    for (int i = 0; i < Count(); ++i) {
        TWebTemplateValue* value = Items(i);
        const std::string& tag = value->TemplateTag();
        // These marks can stand in ordinary text, so with a blank value "100%" keeps its sign
        // instead of losing it.
        if ((tag == "%" || tag == "<%" || tag == "%>") && Trim(value->TemplateValue()).empty()) continue;
        if (tag.empty()) continue;
        // Each pass works on the last one's result, so a tag inside an inserted value is replaced
        // too if its own entry comes later.
        Result = StringReplace(Result, tag, value->TemplateValue(), {rfReplaceAll, rfIgnoreCase});
    }
}

} // namespace zf
