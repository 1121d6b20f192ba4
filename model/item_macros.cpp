// The picture item's texts expanded through the installed macro expander.

#include "model/item_macros.h"

#include "model/image_item.h"
#include "rtl/string_list.h"
#include "xmp/params/macro_values.h"

namespace zf {

namespace {

TItemMacroExpander& Expander() {
    static TItemMacroExpander expander;
    return expander;
}

} // namespace

void SetItemMacroExpander(TItemMacroExpander expander) { Expander() = std::move(expander); }
const TItemMacroExpander& ItemMacroExpander() { return Expander(); }

void TImageItem::ParseMacros(const std::string& text, TObject* ignored, std::string& result) {
    (void)ignored;
    // A text without macros never starts the macro engine (nor the script host).
    if (!MustParseString(text) || !Expander()) {
        result = text;
        return;
    }
    result = Expander()(this, text, true);
}

void TImageItem::ExpandSummaryTemplates(TStrings* values, TStrings* names) {
    if (!values || !names || !Expander()) return;
    // The summary ends with one line per name, in order. Only the lines the user wrote as templates are
    // expanded: values read from the file are data, and a "%code" block or a program-running macro in them
    // stays as it is.
    const int first = values->Count() - names->Count();
    if (first < 0) return;
    for (int n = 0; n < names->Count(); ++n) {
        if (names->Strings(n).find('%') == std::string::npos) continue;
        const std::string value = values->ValueFromIndex(first + n);
        if (MustParseString(value)) values->SetValueFromIndex(first + n, Expander()(this, value, false));
    }
}

} // namespace zf
