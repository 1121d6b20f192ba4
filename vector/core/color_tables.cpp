/*
 * Holds the lookup data for colour arithmetic and colour keywords: two 256 x 256 byte tables, a
 * gamma curve, the fixed keyword table and two string lists made from it. InitColorTables computes
 * the byte tables and creates the lists; vxInitColorNames calls it and then copies the keyword
 * table into them. Flags and null checks make each step happen once, so either function may come
 * first or be repeated.
 */
#include "vector/core/color_tables.h"

#include <cmath>

#include "framework/hashed_string_list.h"
#include "rtl/numbers.h"

namespace zf {

namespace color_tables_detail {
// All zero until FillByteTables runs; before that vxMul gives 0 for any pair, and vxBlendColors
// turns the channels of a partly transparent mix to 0.
TvxByteTable gMulTable{};
TvxByteTable gDivTable{};
TvxGammaTable gGammaTable{};
} // namespace color_tables_detail

// Order and spelling both matter. vxColorToName returns the first row whose text matches, so
// #FF00FFFF is called Aqua and not Cyan, and it compares with upper-case digits, so a text with
// lower-case digits would not be found. vxColorTableCount has to equal the number of rows: one row
// too many does not compile, one too few leaves null pointers at the end.
const std::array<TvxColorTableRow, vxColorTableCount> vxColorTable{{
    {"Aliceblue", "#FFF0F8FF"},
    {"Antiquewhite", "#FFFAEBD7"},
    {"Aqua", "#FF00FFFF"},
    {"Aquamarine", "#FF7FFFD4"},
    {"Azure", "#FFF0FFFF"},
    {"Beige", "#FFF5F5DC"},
    {"Bisque", "#FFFFE4C4"},
    {"Black", "#FF000000"},
    {"Blanchedalmond", "#FFFFEBCD"},
    {"Blue", "#FF0000FF"},
    {"Blueviolet", "#FF8A2BE2"},
    {"Brown", "#FFA52A2A"},
    {"Burlywood", "#FFDEB887"},
    {"Cadetblue", "#FF5F9EA0"},
    {"Chartreuse", "#FF7FFF00"},
    {"Chocolate", "#FFD2691E"},
    {"Coral", "#FFFF7F50"},
    {"Cornflowerblue", "#FF6495ED"},
    {"Cornsilk", "#FFFFF8DC"},
    {"Crimson", "#FFDC143C"},
    {"Cyan", "#FF00FFFF"},
    {"Darkblue", "#FF00008B"},
    {"Darkcyan", "#FF008B8B"},
    {"Darkgoldenrod", "#FFB8860B"},
    {"Darkgray", "#FFA9A9A9"},
    {"Darkgreen", "#FF006400"},
    {"Darkgrey", "#FFA9A9A9"},
    {"Darkkhaki", "#FFBDB76B"},
    {"Darkmagenta", "#FF8B008B"},
    {"Darkolivegreen", "#FF556B2F"},
    {"Darkorange", "#FFFF8C00"},
    {"Darkorchid", "#FF9932CC"},
    {"Darkred", "#FF8B0000"},
    {"Darksalmon", "#FFE9967A"},
    {"Darkseagreen", "#FF8FBC8F"},
    {"Darkslateblue", "#FF483D8B"},
    {"Darkslategray", "#FF2F4F4F"},
    {"Darkslategrey", "#FF2F4F4F"},
    {"Darkturquoise", "#FF00CED1"},
    {"Darkviolet", "#FF9400D3"},
    {"Deeppink", "#FFFF1493"},
    {"Deepskyblue", "#FF00BFFF"},
    {"Dimgray", "#FF696969"},
    {"Dimgrey", "#FF696969"},
    {"Dodgerblue", "#FF1E90FF"},
    {"Firebrick", "#FFB22222"},
    {"Floralwhite", "#FFFFFAF0"},
    {"Forestgreen", "#FF228B22"},
    {"Fuchsia", "#FFFF00FF"},
    {"Gainsboro", "#FFDCDCDC"},
    {"Ghostwhite", "#FFF8F8FF"},
    {"Gold", "#FFFFD700"},
    {"Goldenrod", "#FFDAA520"},
    {"Gray", "#FF808080"},
    {"Green", "#FF008000"},
    {"Greenyellow", "#FFADFF2F"},
    {"Grey", "#FF808080"},
    {"Honeydew", "#FFF0FFF0"},
    {"Hotpink", "#FFFF69B4"},
    {"Indianred", "#FFCD5C5C"},
    {"Indigo", "#FF4B0082"},
    {"Ivory", "#FFFFFFF0"},
    {"Khaki", "#FFF0E68C"},
    {"Lavender", "#FFE6E6FA"},
    {"Lavenderblush", "#FFFFF0F5"},
    {"Lawngreen", "#FF7CFC00"},
    {"Lemonchiffon", "#FFFFFACD"},
    {"Lightblue", "#FFADD8E6"},
    {"Lightcoral", "#FFF08080"},
    {"Lightcyan", "#FFE0FFFF"},
    {"Lightgoldenrodyellow", "#FFFAFAD2"},
    {"Lightgray", "#FFD3D3D3"},
    {"Lightgreen", "#FF90EE90"},
    {"Lightgrey", "#FFD3D3D3"},
    {"Lightpink", "#FFFFB6C1"},
    {"Lightsalmon", "#FFFFA07A"},
    {"Lightseagreen", "#FF20B2AA"},
    {"Lightskyblue", "#FF87CEFA"},
    {"Lightslategray", "#FF778899"},
    {"Lightslategrey", "#FF778899"},
    {"Lightsteelblue", "#FFB0C4DE"},
    {"Lightyellow", "#FFFFFFE0"},
    {"Lime", "#FF00FF00"},
    {"Limegreen", "#FF32CD32"},
    {"Linen", "#FFFAF0E6"},
    {"Magenta", "#FFFF00FF"},
    {"Maroon", "#FF800000"},
    {"Mediumaquamarine", "#FF66CDAA"},
    {"Mediumblue", "#FF0000CD"},
    {"Mediumorchid", "#FFBA55D3"},
    {"Mediumpurple", "#FF9370DB"},
    {"Mediumseagreen", "#FF3CB371"},
    {"Mediumslateblue", "#FF7B68EE"},
    {"Mediumspringgreen", "#FF00FA9A"},
    {"Mediumturquoise", "#FF48D1CC"},
    {"Mediumvioletred", "#FFC71585"},
    {"Midnightblue", "#FF191970"},
    {"Mintcream", "#FFF5FFFA"},
    {"Mistyrose", "#FFFFE4E1"},
    {"Moccasin", "#FFFFE4B5"},
    {"Navajowhite", "#FFFFDEAD"},
    {"Navy", "#FF000080"},
    {"Oldlace", "#FFFDF5E6"},
    {"Olive", "#FF808000"},
    {"Olivedrab", "#FF6B8E23"},
    {"Orange", "#FFFFA500"},
    {"Orangered", "#FFFF4500"},
    {"Orchid", "#FFDA70D6"},
    {"Palegoldenrod", "#FFEEE8AA"},
    {"Palegreen", "#FF98FB98"},
    {"Paleturquoise", "#FFAFEEEE"},
    {"Palevioletred", "#FFDB7093"},
    {"Papayawhip", "#FFFFEFD5"},
    {"Peachpuff", "#FFFFDAB9"},
    {"Peru", "#FFCD853F"},
    {"Pink", "#FFFFC0CB"},
    {"Plum", "#FFDDA0DD"},
    {"Powderblue", "#FFB0E0E6"},
    {"Purple", "#FF800080"},
    {"Red", "#FFFF0000"},
    {"Rosybrown", "#FFBC8F8F"},
    {"Royalblue", "#FF4169E1"},
    {"Saddlebrown", "#FF8B4513"},
    {"Salmon", "#FFFA8072"},
    {"Sandybrown", "#FFF4A460"},
    {"Seagreen", "#FF2E8B57"},
    {"Seashell", "#FFFFF5EE"},
    {"Sienna", "#FFA0522D"},
    {"Silver", "#FFC0C0C0"},
    {"Skyblue", "#FF87CEEB"},
    {"Slateblue", "#FF6A5ACD"},
    {"Slategray", "#FF708090"},
    {"Slategrey", "#FF708090"},
    {"Snow", "#FFFFFAFA"},
    {"Springgreen", "#FF00FF7F"},
    {"Steelblue", "#FF4682B4"},
    {"Tan", "#FFD2B48C"},
    {"Teal", "#FF008080"},
    {"Thistle", "#FFD8BFD8"},
    {"Tomato", "#FFFF6347"},
    {"Turquoise", "#FF40E0D0"},
    {"Violet", "#FFEE82EE"},
    {"Wheat", "#FFF5DEB3"},
    {"White", "#FFFFFFFF"},
    {"Whitesmoke", "#FFF5F5F5"},
    {"Yellow", "#FFFFFF00"},
    {"Yellowgreen", "#FF9ACD32"},
}};

namespace {

bool gTablesFilled = false;
bool gColorNamesLoaded = false;
// Parallel lists: entry i of one belongs to entry i of the other. vxTryStrToColor relies on this
// when it looks a name up here and reads the colour there.
TMyHashedStringList* gColorNames = nullptr;
TMyHashedStringList* gColorValues = nullptr;

TMyHashedStringList* NewColorList() {
    auto* list = Create<TMyHashedStringList>(1024, hfTextIndex | hfNameIndex, true);
    // Needed for a keyword typed as "aliceblue" to find the row spelled "Aliceblue".
    list->SetCaseSensitive(false);
    return list;
}

void FillByteTables() {
    using namespace color_tables_detail;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // The first index of gDivTable is the divisor, so unlike gMulTable it is not
            // symmetric. The two undo each other up to rounding: gMulTable[128][100] is 50 (from
            // 50.2) and gDivTable[128][50] is 100 (from 99.6). Row 0 is set apart to avoid a
            // division by zero.
            gMulTable[a][b] = static_cast<uint8_t>(Round(a * b / 255.0));
            // Only the low byte is kept: b > a gives quotients beyond 255 that no caller asks for.
            gDivTable[a][b] = a == 0 ? 0 : static_cast<uint8_t>(Round(b * 255.0 / a) & 0xFF);
        }
        // An exponent below 1 lifts the middle and keeps the ends: 0 stays 0, 64 becomes 97 and
        // 255 stays 255.
        gGammaTable[a] = static_cast<uint8_t>(Round(std::pow(a / 255.0, 0.7) * 255));
    }
}

} // namespace

void InitColorTables() {
    // Each list has its own check, so one that exists keeps its contents when this runs again.
    if (!gColorNames) gColorNames = NewColorList();
    if (!gColorValues) gColorValues = NewColorList();
    if (!gTablesFilled) {
        FillByteTables();
        gTablesFilled = true;
    }
}

TMyHashedStringList* vxColorNames() {
    return gColorNames;
}
TMyHashedStringList* vxColorValues() {
    return gColorValues;
}

void vxInitColorNames() {
    if (gColorNamesLoaded) return;
    InitColorTables();
    // Matters after a run that an exception stopped halfway: the flag is still false then, and
    // filling again without clearing would add the first rows twice.
    gColorNames->Clear();
    gColorValues->Clear();
    // The lists have to keep repeated texts for their row numbers to agree, since keywords share
    // colours: Darkgray and Darkgrey are both #FFA9A9A9.
    for (const TvxColorTableRow& row : vxColorTable) {
        gColorNames->Add(row.Name);
        gColorValues->Add(row.Color);
    }
    gColorNamesLoaded = true;
}

} // namespace zf
