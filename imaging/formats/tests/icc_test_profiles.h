#pragma once
// ICC profiles for the colour-management tests: Debian's packaged profiles, and small profiles made with
// lcms2 whose description the test chooses.

#include <string>

namespace zf::testkit {

// colord-data.
inline const std::string SRGBProfileFile = "/usr/share/color/icc/colord/sRGB.icc";
inline const std::string AdobeRGBProfileFile = "/usr/share/color/icc/colord/AdobeRGB1998.icc";
// libgs-common.
inline const std::string CMYKProfileFile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
inline const std::string GrayProfileFile = "/usr/share/color/icc/ghostscript/default_gray.icc";

// Writes an sRGB display profile described as description (none when empty) to fileName.
void WriteDescribedSRGBProfile(const std::string& fileName, const std::string& description);

} // namespace zf::testkit
