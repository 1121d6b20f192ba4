#pragma once
// Picture files whose headers declare a size of our choosing over almost no pixel data: what a hostile or
// damaged file looks like to a reader that trusts its header. Each is complete enough for the format's
// library to read the header and reach the point where the pixels would be allocated.

#include <cstdint>
#include <string>

namespace zf::testkit {

// 8-bit RGB, one tiny IDAT.
std::string ForgedPNG(uint32_t Width, uint32_t Height);
// Baseline, three components, no tables (the library's defaults), a few bytes of scan data. Sides up to 65535.
std::string ForgedJPEG(uint16_t Width, uint16_t Height);
// Little-endian, one strip of 16 bytes; BitsPerSample 8 (one grey sample, the readers' direct path) or 4
// (which goes through the library's general reader).
std::string ForgedTIFF(uint32_t Width, uint32_t Height, uint16_t BitsPerSample);
// A GIF89a whose screen and first image both have that size.
std::string ForgedGIF(uint16_t Width, uint16_t Height);
// An 8-bit BMP, run-length coded (RLE8) or plain.
std::string ForgedBMP(int32_t Width, int32_t Height, bool RunLength);
// Radiance RGBE with a "-Y height +X width" size line.
std::string ForgedHDR(uint32_t Width, uint32_t Height);
// A binary grey PPM ("P5").
std::string ForgedPPM(uint64_t Width, uint64_t Height);

} // namespace zf::testkit
