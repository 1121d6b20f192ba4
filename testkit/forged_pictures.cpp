/*
 * Builds small picture files in memory, field by field, whose size fields carry the caller's
 * numbers while the pixel data stays a few fixed bytes. The binary formats append to one string
 * through helpers that write integers in the format's byte order: big-endian for PNG and JPEG,
 * little-endian for TIFF, GIF and BMP. Sizes are never checked against the data. Literals with
 * zero bytes are given their length, as they would otherwise end at the first zero.
 */
#include "testkit/forged_pictures.h"

namespace zf::testkit {

namespace {

void Put16BE(std::string& s, uint32_t v) {
    s += char(v >> 8);
    s += char(v);
}
void Put32BE(std::string& s, uint32_t v) {
    Put16BE(s, v >> 16);
    Put16BE(s, v & 0xFFFF);
}
void Put16LE(std::string& s, uint32_t v) {
    s += char(v);
    s += char(v >> 8);
}
void Put32LE(std::string& s, uint32_t v) {
    Put16LE(s, v & 0xFFFF);
    Put16LE(s, v >> 16);
}

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // The mask 0 - (crc & 1) is all ones when the bit shifted out is 1 and zero otherwise, so
        // the polynomial is mixed in for set bits alone.
        for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutChunk(std::string& png, const std::string& type, const std::string& data) {
    // The length counts the data alone, but the checksum covers type and data: IHDR has length 13
    // and a CRC over 17 bytes.
    Put32BE(png, uint32_t(data.size()));
    png += type + data;
    Put32BE(png, Crc32(type + data));
}

} // namespace

std::string ForgedPNG(uint32_t Width, uint32_t Height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Put32BE(header, Width);
    Put32BE(header, Height);
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, deflate, no filter, not interlaced
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)); // one zero byte
    PutChunk(png, "IEND", "");
    return png;
}

std::string ForgedJPEG(uint16_t Width, uint16_t Height) {
    std::string jpeg("\xFF\xD8", 2);
    jpeg += std::string("\xFF\xC0", 2);
    // A segment's length includes its own two bytes: 2 + 1 + 2 + 2 + 1 + 3 * 3 = 17 here, and 2 +
    // 1 + 3 * 2 + 3 = 12 for the scan header.
    Put16BE(jpeg, 17);
    jpeg += char(8);
    Put16BE(jpeg, Height);
    Put16BE(jpeg, Width);
    jpeg += char(3);
    for (int c = 1; c <= 3; ++c) jpeg += std::string{char(c), char(0x11), char(0)};
    jpeg += std::string("\xFF\xDA", 2);
    Put16BE(jpeg, 12);
    jpeg += char(3);
    for (int c = 1; c <= 3; ++c) jpeg += std::string{char(c), char(0)};
    jpeg += std::string("\x00\x3F\x00", 3);
    jpeg += std::string(16, '\0');
    jpeg += std::string("\xFF\xD9", 2);
    return jpeg;
}

std::string ForgedTIFF(uint32_t Width, uint32_t Height, uint16_t BitsPerSample) {
    std::string tiff("II*\0", 4);
    Put32LE(tiff, 8); // the directory follows the header
    struct Entry {
        uint16_t Tag, Type;
        uint32_t Value;
    };
    const uint16_t Short = 3, Long = 4;
    // Header 8, entry count 2, nine entries of 12 and the next-directory offset 4 put the strip at
    // 122. A new entry changes this nine and the count written below, and the tags must stay in
    // ascending order.
    const uint32_t dataOffset = 8 + 2 + 9 * 12 + 4;
    const Entry entries[] = {
        {256, Long, Width}, {257, Long, Height}, {258, Short, BitsPerSample}, {259, Short, 1}, {262, Short, 1},
        {273, Long, dataOffset}, {277, Short, 1}, {278, Long, Height}, {279, Long, 16},
    };
    Put16LE(tiff, 9);
    for (const Entry& e : entries) {
        Put16LE(tiff, e.Tag);
        Put16LE(tiff, e.Type);
        Put32LE(tiff, 1);
        // A short fills the first two bytes of the four-byte value field; the padding keeps the
        // entry at 12 bytes.
        if (e.Type == Short) {
            Put16LE(tiff, e.Value);
            Put16LE(tiff, 0);
        } else {
            Put32LE(tiff, e.Value);
        }
    }
    Put32LE(tiff, 0); // no further directory
    tiff += std::string(16, '\x7F');
    return tiff;
}

std::string ForgedGIF(uint16_t Width, uint16_t Height) {
    std::string gif = "GIF89a";
    Put16LE(gif, Width);
    Put16LE(gif, Height);
    gif += std::string("\x80\x00\x00", 3);              // a global table of two colours
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6); // black, white
    gif += ',';
    Put32LE(gif, 0); // left, top
    Put16LE(gif, Width);
    Put16LE(gif, Height);
    gif += char(0);
    // Read from the low bit up as 3-bit codes, 0x44 0x01 gives 4 (clear), 0 (the pixel) and 5
    // (end).
    gif += std::string("\x02\x02\x44\x01\x00", 5); // code size 2, one block: clear, a pixel, end
    gif += ';';
    return gif;
}

std::string ForgedBMP(int32_t Width, int32_t Height, bool RunLength) {
    // 14 + 40 + 1024 = 1078 is where the pixels start; the four pixel bytes make the file size
    // 1082.
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::string bmp = "BM";
    Put32LE(bmp, offset + 4);
    Put32LE(bmp, 0);
    Put32LE(bmp, offset);
    Put32LE(bmp, 40);
    Put32LE(bmp, uint32_t(Width));
    Put32LE(bmp, uint32_t(Height));
    Put16LE(bmp, 1);
    Put16LE(bmp, 8);
    Put32LE(bmp, RunLength ? 1 : 0);
    Put32LE(bmp, 4);
    Put32LE(bmp, 2835);
    Put32LE(bmp, 2835);
    Put32LE(bmp, 256);
    Put32LE(bmp, 0);
    for (int i = 0; i < 256; ++i) Put32LE(bmp, uint32_t(i) * 0x010101u);
    bmp += std::string("\x02\x07\x00\x01", 4); // two pixels of 7, end of picture
    return bmp;
}

std::string ForgedHDR(uint32_t Width, uint32_t Height) {
    return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(Height) + " +X " + std::to_string(Width) +
           "\n" + std::string(16, '\x40');
}

std::string ForgedPPM(uint64_t Width, uint64_t Height) {
    return "P5\n" + std::to_string(Width) + " " + std::to_string(Height) + "\n255\n" + std::string(16, '\x40');
}

} // namespace zf::testkit
