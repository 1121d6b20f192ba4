#include "vector/core/color_text.h"

#include <cctype>

#include "framework/hashed_string_list.h"
#include "rtl/int_text.h"
#include "vector/core/color.h"
#include "vector/core/color_tables.h"

namespace zf {

namespace {

// Integer text as the runtime reads it ("$" hex, decimal); text it cannot read gives 0.
TvxColor ReadColorNumber(const std::string& text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) return 0;
    return static_cast<TvxColor>(value);
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 0;
}

} // namespace

std::string vxColorToStr(TvxColor c) {
    return "#" + IntToHex(c, 8);
}

TvxColor vxStrToColor(const std::string& text) {
    if (text.empty()) return 0;
    if (text[0] == '#') return ReadColorNumber("$" + text.substr(1));
    vxInitColorNames();
    int index = vxColorNames()->IndexOf(text);
    if (index >= 0) return ReadColorNumber("$" + vxColorValues()->Strings(index).substr(1));
    return ReadColorNumber(text);
}

TvxColor vxColorFromStr(const std::string& text) {
    std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    digits.resize(8, '0');
    TvxColor result = 0;
    for (char ch : digits)
        result = (result << 4) | HexValue(ch);
    return result;
}

std::string vxColorToHTML(TvxColor c) {
    std::string rgb = IntToHex(c & 0x00FFFFFF, 6);
    if (vxAlphaComponent(c) == 255) return "#" + rgb;
    return "#" + IntToHex(vxAlphaComponent(c), 2) + rgb;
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
