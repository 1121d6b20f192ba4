#pragma once
// Tag replacements of web-album templates: each value replaces its tag wherever it stands in a text.

#include <string>

#include "model/model_base.h"

namespace zf {

class TWebTemplateValue : public TCVAObject {
    ZF_CLASS(TWebTemplateValue, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    const std::string& TemplateTag() const { return FTemplateTag; }
    void SetTemplateTag(const std::string& value) { FTemplateTag = value; }
    const std::string& TemplateValue() const { return FTemplateValue; }
    void SetTemplateValue(const std::string& value) { FTemplateValue = value; }

private:
    std::string FTemplateTag;
    std::string FTemplateValue;
};

class TWebTemplateValues : public TCVAClass {
    ZF_CLASS(TWebTemplateValues, TCVAClass)
public:
    explicit TWebTemplateValues(TPersistent* owner = nullptr, const std::string& name = "");
    TWebTemplateValue* Items(int index) { return static_cast<TWebTemplateValue*>(TCVAClass::Items(index)); }
    TWebTemplateValue* Items(int index) const override {
        return static_cast<TWebTemplateValue*>(TXOMClass::Items(index));
    }
    TWebTemplateValue* Add() override { return static_cast<TWebTemplateValue*>(TCVAClass::Add()); }

    TWebTemplateValue* AddTag(const std::string& Tag, const std::string& Value);
    // The first value whose tag equals Tag ignoring case; none.
    TWebTemplateValue* FindValue(const std::string& Tag);
    // Every tag replaced by its value ignoring case, value after value; a bare "%", "<%" or "%>" with a
    // blank value is left alone.
    void ParseTo(const std::string& Text, std::string& Result);
};

} // namespace zf
