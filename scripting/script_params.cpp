/*
 * Adds each line of a text to an element as a text property, under a name not yet taken there.
 */
#include "scripting/script_params.h"

#include "framework/element_tree.h"
#include "macros/item_parse_mask.h"
#include "model/image_item.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/params/macro_values.h"

namespace zf {

void PassScriptParams(const std::string& text, TcvElement* element, TObject* context) {
    if (text.empty() || !element) return;
    Owned<TStringList> lines = MakeOwned<TStringList>();
    lines->SetText(text);
    auto* item = dynamic_cast<TImageItem*>(context);
    int counter = 0; // shared by every line, as the names it made before show
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string line = lines->Strings(i);
        const size_t eq = line.find('=');
        std::string base = eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
        std::string name = base;
        if (base.empty()) {
            base = "Param";
            name = "Param1";
            // Matches the name just tried, so a second unnamed line finds Param1 taken and becomes
            // Param2. For a=1, a=2, b=3, b=4 on an empty element the shared counter gives a, a1,
            // b, b2.
            counter = 1;
        }
        while (element->FindProp(name)) name = base + std::to_string(++counter);
        // Only names are trimmed: "a = 1" keeps the space before the 1.
        std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
        if (item && MustParseString(value)) {
            std::string expanded;
            ParseMask(item, value, nullptr, expanded);
            value = expanded;
        }
        element->AddProp(name, Variant::FromText(value, varOleStr));
    }
}

} // namespace zf
