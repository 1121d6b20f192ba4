/*
 * Decodes the merged picture that a PSD file stores after its layers; the layers themselves are
 * skipped. LoadFromStream reads the header, then three sections that each start with their length
 * (colour mode, resources, layers), then the compression word and the channels, which lie one
 * whole plane after another. It works out where each row of each needed channel starts, checks
 * that against the data, and only then allocates the picture and merges the planes into pixels.
 * CanLoadStream and ReadImageProperties look at the same header and put the stream back where it
 * was.
 */
#include "imaging/formats/psd_bitmap.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "imaging/bitmap_formats.h"
#include "imaging/color_temperature.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/non_image_bitmap.h"
#include "framework/wide_file_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxPSDBitmap)
ZF_IMPLEMENT_CLASS(TvxPSDBitmapGr)

namespace {

const char* const kFormat = "PSD or PDD";
// Signature 4, version 2, reserved 6, channels 2, rows 4, columns 4, depth 2 and mode 2 bytes.
constexpr int kHeaderSize = 26;

struct TPSDHeader {
    uint16_t Version = 0, Channels = 0, Depth = 0, Mode = 0;
    uint32_t Rows = 0, Columns = 0;
};

// Returns false for too little data or a wrong signature; the other fields are passed on
// unchecked. The length test comes first, so the reads below stay within the data.
bool ReadHeader(TGraphicExBytes& bytes, TPSDHeader& h) {
    if (bytes.Remaining() < size_t(kHeaderSize)) return false;
    const uint8_t* sig = bytes.Take(4);
    if (std::memcmp(sig, "8BPS", 4) != 0) return false;
    h.Version = bytes.BE16();
    bytes.Skip(6);
    h.Channels = bytes.BE16();
    h.Rows = bytes.BE32();
    h.Columns = bytes.BE32();
    h.Depth = bytes.BE16();
    h.Mode = bytes.BE16();
    return true;
}

// Modes 3 and 7 count as RGBA for any channel count other than 3, even 1 or 2; LoadFromStream
// sorts those cases out when it sets used.
TColorScheme SchemeOf(const TPSDHeader& h) {
    switch (h.Mode) {
    case 0:
    case 1:
    case 8: return csG;
    case 2: return csIndexed;
    case 3:
    case 7: return h.Channels == 3 ? csRGB : csRGBA;
    case 4: return csCMYK;
    case 9: return csCIELab;
    default: return csUnknown;
    }
}

// Pixels per inch from the resolution resource (1005), 0 when there is none.
void ReadResolution(const uint8_t* p, size_t n, float& x, float& y) {
    size_t pos = 0;
    // Neither lambda checks bounds; each use below must be covered by a test against n.
    auto be16 = [&](size_t at) { return uint32_t(p[at] << 8 | p[at + 1]); };
    auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
    // 12 bytes is the smallest block: signature 4, id 2, empty name 2, size 4.
    while (pos + 12 <= n && std::memcmp(p + pos, "8BIM", 4) == 0) {
        uint32_t id = be16(pos + 4);
        size_t nameLen = p[pos + 6];
        // The name is a length byte plus text, padded to an even total: length 0 takes 2 bytes, 3
        // takes 4, and 4 takes 6.
        size_t at = pos + 6 + ((nameLen + 2) & ~size_t(1));
        if (at + 4 > n) return;
        size_t size = be32(at);
        at += 4;
        // Compared by subtraction, so that a huge size cannot overflow; at is at most n after the
        // test above.
        if (size > n - at) return;
        if (id == 0x03ED && size >= 16) {
            double perInch[2];
            for (int k = 0; k < 2; ++k) {
                // A 16.16 fixed-point number: 0x00480000 / 65536 = 72. The vertical value follows
                // 8 bytes after the horizontal one.
                double value = be32(at + k * 8) / 65536.0;
                // Unit 2: pixels per centimetre.
                perInch[k] = be16(at + k * 8 + 4) == 2 ? value * 2.54 : value;
            }
            x = float(perInch[0]);
            y = float(perInch[1]);
            return;
        }
        // Block data is padded to an even length too: 5 bytes take up 6.
        pos = at + ((size + 1) & ~size_t(1));
    }
}

} // namespace

// Peeks at the header and restores the position whatever the answer. Only version 1 is accepted,
// and a stream with nothing after the header is refused without reading it.
bool TvxPSDBitmap::CanLoadStream(TStream* Stream) {
    int64_t position = Stream->Position();
    uint8_t header[kHeaderSize];
    bool ok = Stream->Size() - position > kHeaderSize && Stream->Read(header, kHeaderSize) == kHeaderSize &&
              AnsiUpperCase(std::string(reinterpret_cast<char*>(header), 4)) == "8BPS" && header[4] == 0 &&
              header[5] == 1;
    Stream->SetPosition(position);
    return ok;
}

bool TvxPSDBitmap::ReadImageProperties(TStream* Stream, int ImageIndex) {
    TvxGraphicExGraphic::ReadImageProperties(Stream, ImageIndex);
    int64_t position = Stream->Position();
    TGraphicExBytes bytes(Stream, kFormat);
    // Put back before the first return, so that the caller can load from the same place on success
    // and failure alike.
    Stream->SetPosition(position);
    TPSDHeader h;
    if (!ReadHeader(bytes, h)) return false;
    TImageProperties& p = FImageProperties;
    p.Options.Include(ioBigEndian);
    // In mode 0 a set bit is black, as LoadFromStream draws it.
    if (h.Mode == 0) p.Options.Include(ioMinIsWhite);
    p.BitsPerSample = uint8_t(h.Depth);
    p.ChannelCount = h.Channels;
    // Channels beyond the fourth count in ChannelCount but not in the pixel size: 5 channels of 16
    // bits give 4 samples and 64 bits.
    p.SamplesPerPixel = uint8_t(std::min<int>(h.Channels, 4));
    p.BitsPerPixel = uint8_t(p.SamplesPerPixel * p.BitsPerSample);
    p.Width = h.Columns;
    p.Height = h.Rows;
    p.ColorScheme = SchemeOf(h);
    // Steps over colour-mode data, resources and layers, each preceded by its own length, to reach
    // the compression word.
    for (int section = 0; section < 3; ++section) bytes.Skip(bytes.BE32());
    p.Compression = bytes.BE16() == 1 ? ctPackedBits : ctNone;
    return true;
}

// A missing file is no error: the bitmap just stays as it is. Large documents are told apart by
// the extension, in any letter case.
void TvxPSDBitmap::LoadFromFile(const std::string& FileName) {
    if (!std::filesystem::exists(FileName)) return;
    if (AnsiUpperCase(std::filesystem::path(FileName).extension().string()) == ".PSB") {
        // Large documents are not parsed.
        LoadWithoutDecoder(this, FileName);
        return;
    }
    TvxBitmap32::LoadFromFile(FileName);
}

void TvxPSDBitmap::LoadFromStream(TStream* Stream) {
    FBasePosition = Stream->Position();
    TGraphicExBytes bytes(Stream, kFormat);
    TPSDHeader h;
    if (!ReadHeader(bytes, h) || h.Version != 1) GraphicExError(kFormat);
    const TColorScheme scheme = SchemeOf(h);
    // Single-bit samples are accepted in mode 0 only, since the drawing loop reads depth 1 as
    // black and white before it looks at the scheme.
    if (scheme == csUnknown || h.Channels < 1 || h.Channels > 56 || (h.Depth != 1 && h.Depth != 8 && h.Depth != 16) ||
        (h.Depth == 1 && h.Mode != 0))
        GraphicExError(kFormat);
    // Collected in a local and assigned after decoding, so a file that fails leaves the old
    // FImageProperties.
    TImageProperties properties;
    properties.Width = h.Columns;
    properties.Height = h.Rows;
    properties.ColorScheme = scheme;
    properties.BitsPerSample = uint8_t(h.Depth);
    properties.ChannelCount = h.Channels;

    // Colour-mode data: the palette of indexed pictures, 256 reds, then greens, then blues.
    uint32_t modeLength = bytes.BE32();
    // The pointer is used again for the palette, after further reads, so it relies on the reader
    // keeping its data in place.
    const uint8_t* modeData = bytes.Take(modeLength);
    uint32_t resourceLength = bytes.BE32();
    float xdpi = 0, ydpi = 0;
    ReadResolution(bytes.Take(resourceLength), resourceLength, xdpi, ydpi);
    bytes.Skip(bytes.BE32());
    const bool packBits = bytes.BE16() == 1;

    // Number of channel planes that are decoded. Further ones are ignored: an RGB picture with 5
    // channels uses the fourth as alpha and drops the fifth.
    int used = 1;
    if (scheme == csRGB || scheme == csCIELab) used = 3;
    if (scheme == csRGBA || scheme == csCMYK) used = 4;
    // With one or two channels, mode 7 shows its first channel as grey instead of failing the test
    // below.
    if (h.Mode == 7 && h.Channels < 3) used = 1;
    if (used > h.Channels) {
        if (scheme == csRGBA && h.Channels == 3) used = 3;
        else GraphicExError(kFormat);
    }
    // Also true for indexed and 1-bit pictures, so the pixel loop has to test for those before it
    // tests grey.
    const bool grey = used == 1;
    const int sampleBytes = h.Depth == 16 ? 2 : 1;
    // 10 columns take 2 bytes at depth 1, 10 at depth 8 and 20 at depth 16.
    const uint64_t rowBytes = h.Depth == 1 ? (uint64_t(h.Columns) + 7) / 8 : uint64_t(h.Columns) * sampleBytes;
    CheckPictureSize(h.Columns, h.Rows);
    // Without columns or rows there is nothing to read: no walk over empty rows and no row buffers, however
    // many of the other are declared.
    const uint32_t rowCount = h.Columns == 0 ? 0 : h.Rows;
    const size_t rowBuffer = rowCount == 0 ? 0 : size_t(rowBytes);

    // Where each used channel's row starts, checked against the data before anything is allocated.
    // Each used row takes at least a table entry of 2 bytes, or its raw bytes: a row count beyond what the
    // file holds is refused before the row tables are made.
    const uint64_t tableBytes = uint64_t(h.Channels) * rowCount * 2;
    if (packBits ? tableBytes > bytes.Remaining() : rowBytes * rowCount * uint64_t(used) > bytes.Remaining())
        bytes.Damaged();
    // Indexed by channel * rowCount + row, the order in which the planes lie in the file.
    std::vector<size_t> rowStart(size_t(used) * rowCount), rowLength(size_t(used) * rowCount);
    if (packBits) {
        // The table has an entry for each row of every stored channel, used or not, and must be
        // read to its end because the packed data starts right after it.
        std::vector<uint16_t> counts(size_t(h.Channels) * rowCount);
        for (uint16_t& c : counts) c = bytes.BE16();
        size_t at = bytes.Position();
        // Used channels are the first in the file, so adding up their lengths is enough to find
        // each row. For a row of 1000 bytes, 15 packed bytes are refused (15 * 64 = 960) and 16
        // pass.
        for (size_t i = 0; i < rowStart.size(); ++i) {
            // Two packed bytes give at most 128: a shorter row cannot fill its width.
            if (uint64_t(counts[i]) * 64 < rowBytes) bytes.Damaged();
            rowStart[i] = at;
            rowLength[i] = counts[i];
            at += counts[i];
        }
        // One test covers all rows, since they follow each other and at is now the end of the
        // last.
        if (at > bytes.Size()) bytes.Damaged();
    } else {
        for (size_t i = 0; i < rowStart.size(); ++i) {
            rowStart[i] = bytes.Position() + i * size_t(rowBytes);
            rowLength[i] = size_t(rowBytes);
        }
    }

    // Starts as opaque black, the colour of any index beyond the stored entries.
    std::vector<TvxColor> palette(256, 0xFF000000);
    if (scheme == csIndexed) {
        // The three colour runs are as long as the entry count: 768 bytes give 256 entries with
        // greens from 256 and blues from 512, while 300 bytes give 100 with greens from 100.
        uint32_t entries = std::min<uint32_t>(modeLength / 3, 256);
        for (uint32_t i = 0; i < entries; ++i)
            palette[i] = 0xFF000000u | uint32_t(modeData[i]) << 16 | uint32_t(modeData[i + entries]) << 8 |
                         modeData[i + 2 * entries];
    }

    TvxDecodedPicture picture;
    picture.AllocateForWriting(h.Columns, rowCount);
    // One row per channel, reused for each line of the picture.
    std::vector<std::vector<uint8_t>> rows(size_t(used), std::vector<uint8_t>(rowBuffer, 0));
    for (uint32_t y = 0; y < rowCount; ++y) {
        for (int c = 0; c < used; ++c) {
            size_t i = size_t(c) * rowCount + y;
            // Rows of different channels lie a whole plane apart, so each one is sought afresh.
            bytes.Seek(rowStart[i]);
            if (packBits) DecodePackBits(bytes, rowLength[i], rows[size_t(c)].data(), size_t(rowBytes));
            else CopyBytes(rows[size_t(c)].data(), bytes.Take(rowBytes), size_t(rowBytes));
        }
        TvxColor* out = picture.Row(int(y));
        for (uint32_t x = 0; x < h.Columns; ++x) {
            // The formulas below count on levels from 0 to 255, whatever the sample size.
            auto s = [&](int c) { return uint32_t(SampleLevel(rows[size_t(c)].data(), x, sampleBytes)); };
            TvxColor colour;
            if (h.Depth == 1) {
                // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
                uint32_t v = (rows[0][x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
                colour = 0xFF000000u | v * 0x010101u;
            } else if (scheme == csIndexed) {
                colour = palette[s(0)];
            } else if (grey) {
                colour = 0xFF000000u | s(0) * 0x010101u;
            } else if (scheme == csCMYK) {
                // Stored as 255 - ink.
                uint32_t k = s(3);
                // Multiplying two inverted inks gives the light that is left: 200 with k = 128
                // gives 200 * 128 / 255 = 100.
                colour = Premultiplied(s(0) * k / 255, s(1) * k / 255, s(2) * k / 255, 255);
            } else if (scheme == csCIELab) {
                // Lightness is scaled from 0..255 to 0..100; the two colour axes are stored with
                // 128 added, so 128 means neutral.
                TLabColor lab{s(0) * 100.0 / 255, double(s(1)) - 128, double(s(2)) - 128};
                TRGBTriple rgb;
                LabToRGB(lab, rgb, 6504, 2.4);
                colour = 0xFF000000u | uint32_t(rgb.rgbtRed) << 16 | uint32_t(rgb.rgbtGreen) << 8 | rgb.rgbtBlue;
            } else {
                // The file's colour is multiplied by the fourth channel as alpha; with three
                // channels the pixel is opaque.
                colour = Premultiplied(s(0), s(1), s(2), used == 4 ? s(3) : 255);
            }
            out[x] = colour;
        }
    }
    FImageProperties = properties;
    FImageProperties.XResolution = xdpi;
    FImageProperties.YResolution = ydpi;
    picture.MoveTo(this);
    // Without a resolution resource both values are 0 and the bitmap's resolution is not set here.
    if (xdpi > 0 && ydpi > 0) {
        SetXDotsPerInch(xdpi);
        SetYDotsPerInch(ydpi);
    }
}

// One class serves all three extensions; for .psb, LoadFromFile branches off before any parsing.
void RegisterPSDFormats() {
    RegisterBitmapFormat("PSD - Adobe Photoshop Document Format", ".psd", TvxPSDBitmap::StaticClass(),
                         TvxPSDBitmapGr::StaticClass());
    RegisterBitmapFormat("PDD - Adobe PhotoDeluxe Format", ".pdd", TvxPSDBitmap::StaticClass(),
                         TvxPSDBitmapGr::StaticClass());
    RegisterBitmapFormat("PSB - Adobe Photoshop Large Document Format", ".psb", TvxPSDBitmap::StaticClass(),
                         TvxPSDBitmapGr::StaticClass());
}

} // namespace zf
