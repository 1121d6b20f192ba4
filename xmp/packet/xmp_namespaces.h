#pragma once
// The namespace URIs the packet code names itself (the catalogue holds them all; these are the ones the
// conversions, loading and saving look properties up by).

namespace zf::xmpns {

inline constexpr const char* Dc = "http://purl.org/dc/elements/1.1/";
inline constexpr const char* Xap = "http://ns.adobe.com/xap/1.0/";
inline constexpr const char* XapMM = "http://ns.adobe.com/xap/1.0/mm/";
inline constexpr const char* Photoshop = "http://ns.adobe.com/photoshop/1.0/";
inline constexpr const char* Tiff = "http://ns.adobe.com/tiff/1.0/";
inline constexpr const char* Exif = "http://ns.adobe.com/exif/1.0/";
inline constexpr const char* Aux = "http://ns.adobe.com/exif/1.0/aux/";
inline constexpr const char* ExifEX = "http://cipa.jp/exif/1.0/";
inline constexpr const char* Mediapro = "http://ns.iview-multimedia.com/mediapro/1.0/";
inline constexpr const char* MicrosoftPhoto = "http://ns.microsoft.com/photo/1.0";
inline constexpr const char* Ccs = "http://ns.corvanta.com/xmp/ccs/1.0/";
// The maker's own marks; the catalogue has no schema for it.
inline constexpr const char* Maker = "http://ns.corvanta.com/xmp/1.0/";

} // namespace zf::xmpns
