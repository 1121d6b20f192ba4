#pragma once
// Colours as text: "#AARRGGBB", HTML "#RRGGBB", and the CSS colour keywords of vxColorTable.

#include <cstdint>
#include <string>

#include "vector/core/types.h"

namespace zf {

// "#" and eight upper-case hexadecimal digits AARRGGBB.
std::string vxColorToStr(TvxColor c);
// Empty: 0; "#" and hex digits; a colour keyword (any case); else an integer text ("$FF", "255").
// Other text gives 0.
TvxColor vxStrToColor(const std::string& text);
// As vxStrToColor, but false (and c untouched) for text it cannot read: a bare "#", "#" with a non-hex
// digit, or other text that is neither a keyword nor an integer.
bool vxTryStrToColor(const std::string& text, TvxColor& c);
// Hex digits AARRGGBB without names: "#" dropped, cut to 8 digits, padded with "0" on the right.
TvxColor vxColorFromStr(const std::string& text);
// "#RRGGBB", with AA in front when the alpha is not 255.
std::string vxColorToHTML(TvxColor c);
// The first keyword of the colour, else vxColorToHTML.
std::string vxColorToName(TvxColor c);
std::string vxColorStrFromVCL(uint32_t v);

} // namespace zf
