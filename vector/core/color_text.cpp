/*
 * Converts colours to and from text. Reading turns a "#" text or a keyword into "$" hexadecimal
 * for TryStrToInt and loads the keyword lists when first needed. Writing goes through IntToHex,
 * and vxColorToName searches vxColorTable for the exact text.
 */
#include "vector/core/color_text.h"

#include <cctype>

#include "framework/hashed_string_list.h"
#include "rtl/int_text.h"
#include "vector/core/color.h"
#include "vector/core/color_tables.h"

namespace zf {

namespace {

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 0;
}

} // namespace

std::string vxColorToStr(TvxColor c) {
    return IntToHex(c, 8).insert(0, 1, '#');
}

bool vxTryStrToColor(const std::string& text, TvxColor& c) {
    if (text.empty()) {
        c = 0;
        return true;
    }
    std::string number = text;
    if (text[0] == '#') number = text.substr(1).insert(0, 1, '$');
    else {
        vxInitColorNames();
        // "red" finds its row, whose text "#FFFF0000" becomes "$FFFF0000"; text that is no keyword
        // goes on unchanged and may still be an integer.
        if (int index = vxColorNames()->IndexOf(text); index >= 0)
            number = vxColorValues()->Strings(index).substr(1).insert(0, 1, '$');
    }
    int32_t value = 0;
    if (!TryStrToInt(number, value)) return false;
    // Colours with alpha 128 or more arrive as negative numbers, and the cast restores their 32
    // bits.
    c = static_cast<TvxColor>(value);
    return true;
}

TvxColor vxStrToColor(const std::string& text) {
    TvxColor c = 0;
    return vxTryStrToColor(text, c) ? c : 0;
}

TvxColor vxColorFromStr(const std::string& text) {
    std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    // Filling up on the right makes "#FF00" into FF000000, opaque black. HexValue reads a non-hex
    // character as 0, so no text is rejected.
    digits.resize(8, '0');
    TvxColor result = 0;
    for (char ch : digits)
        result = (result << 4) | HexValue(ch);
    return result;
}

std::string vxColorToHTML(TvxColor c) {
    std::string rgb = IntToHex(c & 0x00FFFFFF, 6);
    if (vxAlphaComponent(c) == 255) return rgb.insert(0, 1, '#');
    return (IntToHex(vxAlphaComponent(c), 2) += rgb).insert(0, 1, '#');
}

std::string vxColorToName(TvxColor c) {
    std::string text = vxColorToStr(c);
    for (const TvxColorTableRow& row : vxColorTable)
        if (text == row.Color) return row.Name;
    return vxColorToHTML(c);
}

std::string vxColorStrFromVCL(uint32_t v) {
    return vxColorToStr(vxColorFromVCL(v));
}

} // namespace zf
