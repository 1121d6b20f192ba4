/*
 * Reads SGI, Autodesk, Dr. Halo, Wavefront RLA and Truevision pictures behind one registered
 * bitmap class. TvxGEXBitmap picks a reader class from the file's extension, lets a temporary
 * reader decode the stream and then assigns the result to itself. Each reader first fills
 * FImageProperties from a peeked header, with the stream put back, and then reads again from the
 * same position through TGraphicExBytes. Sizes are checked against the picture limit and the bytes
 * left before pixels are allocated. Rows are decoded into a TvxDecodedPicture, which replaces the
 * bitmap's pixels only at the end, so an exception on the way leaves the old picture in place.
 */
#include "imaging/formats/gex_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "framework/wide_file_stream.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxSGIGraphic)
ZF_IMPLEMENT_CLASS(TvxAutodeskGraphic)
ZF_IMPLEMENT_CLASS(TvxCUTGraphic)
ZF_IMPLEMENT_CLASS(TvxRLAGraphic)
ZF_IMPLEMENT_CLASS(TvxTargaGraphic)
ZF_IMPLEMENT_CLASS(TvxGEXBitmap)
ZF_IMPLEMENT_CLASS(TvxGEXBitmapGr)

namespace {

// Each argument must lie within 0..255: nothing is masked, so a larger value would spill into the
// channel above it. With alpha 255 the straight and the premultiplied colour are the same, so no
// multiplication is needed.
inline TvxColor Opaque(uint32_t r, uint32_t g, uint32_t b) {
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// The header bytes at the stream's position, the position kept; fewer when the stream ends.
std::vector<uint8_t> Peek(TStream* stream, size_t count) {
    // The position is restored because every LoadFromStream here peeks first and then parses the
    // same header again. A failed read, with a negative count, comes back as an empty vector, so
    // callers must test the size before they index.
    int64_t position = stream->Position();
    std::vector<uint8_t> bytes(count);
    int64_t got = stream->Read(bytes.data(), int64_t(count));
    bytes.resize(size_t(std::max<int64_t>(got, 0)));
    stream->SetPosition(position);
    return bytes;
}

// High byte first, whatever the machine's own order: the bytes 01 DA give 474, the mark of an SGI
// file.
uint16_t BE16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}
// Low byte first: the bytes 19 91 give 0x9119, the mark that the Autodesk reader looks for.
uint16_t LE16(const uint8_t* p) {
    return uint16_t(p[1] << 8 | p[0]);
}

// --- SGI ---

const char* const kSGIFormat = "sgi, bw or rgb(a)";

struct TSGIHeader {
    uint8_t Storage = 0, BytesPerChannel = 0;
    uint16_t Dimension = 0, Width = 0, Height = 0, Channels = 0;
};

// Needs the whole 512-byte header and leaves h untouched when it returns false. The number of
// dimensions decides which sizes count: with 1 the height is taken as 1, and below 3 there is one
// channel, whatever the file holds in those fields.
bool ReadSGIHeader(const std::vector<uint8_t>& b, TSGIHeader& h) {
    if (b.size() < 512 || BE16(&b[0]) != 474) return false;
    h.Storage = b[2];
    h.BytesPerChannel = b[3];
    h.Dimension = BE16(&b[4]);
    h.Width = BE16(&b[6]);
    h.Height = h.Dimension == 1 ? 1 : BE16(&b[8]);
    h.Channels = h.Dimension < 3 ? 1 : BE16(&b[10]);
    return true;
}

} // namespace

bool TvxSGIGraphic::CanLoadStream(TStream* Stream) {
    // One byte more than the header is asked for, so a file that ends right after its header is
    // not recognised.
    std::vector<uint8_t> b = Peek(Stream, 513);
    return b.size() > 512 && BE16(&b[0]) == 474 && (b[3] == 1 || b[3] == 2) && BE16(&b[4]) >= 1 && BE16(&b[4]) <= 3;
}

bool TvxSGIGraphic::ReadImageProperties(TStream* Stream, int ImageIndex) {
    TvxGraphicExGraphic::ReadImageProperties(Stream, ImageIndex);
    TSGIHeader h;
    if (!ReadSGIHeader(Peek(Stream, 512), h)) return false;
    FImageProperties.Options.Include(ioBigEndian);
    FImageProperties.BitsPerSample = uint8_t(8 * h.BytesPerChannel);
    FImageProperties.Width = h.Width;
    FImageProperties.Height = h.Height;
    FImageProperties.SamplesPerPixel = uint8_t(h.Channels);
    // One and two channels both count as grey here, and so does any count above 4; LoadFromStream
    // refuses the latter.
    FImageProperties.ColorScheme = h.Channels == 3 ? csRGB : h.Channels == 4 ? csRGBA : csG;
    FImageProperties.Compression = h.Storage == 1 ? ctRLE : ctNone;
    return true;
}

void TvxSGIGraphic::LoadFromStream(TStream* Stream) {
    FBasePosition = Stream->Position();
    if (!ReadImageProperties(Stream, 0)) GraphicExError(kSGIFormat);
    TGraphicExBytes bytes(Stream, "SGI");
    TSGIHeader h;
    const uint8_t* headBytes = bytes.Take(512);
    std::vector<uint8_t> head(headBytes, headBytes + 512);
    // The checks below use this second parse and not FImageProperties, whose sample count is cut
    // to 8 bits: 257 channels would stand there as 1, but are refused here.
    ReadSGIHeader(head, h);
    const int bpc = h.BytesPerChannel;
    if ((bpc != 1 && bpc != 2) || h.Channels < 1 || h.Channels > 4 || h.Dimension < 1 || h.Dimension > 3)
        GraphicExError(kSGIFormat);
    CheckPictureSize(h.Width, h.Height);
    const size_t w = h.Width, height = h.Height, channels = h.Channels;
    const bool rle = h.Storage == 1;
    std::vector<uint32_t> starts, sizes;
    if (rle) {
        // Each row of each channel has a 4-byte start and a 4-byte length, so 3 channels of 100
        // rows need 2400 bytes. Testing this first keeps a false header from sizing the tables and
        // the picture.
        if (channels * height * 8 > bytes.Remaining()) bytes.Damaged();
        starts.resize(channels * height);
        sizes.resize(channels * height);
        // The file holds all the starts and then all the lengths, so the two loops must stay apart
        // and in this order. Both tables are indexed by c * height + y, channel by channel.
        for (uint32_t& s : starts) s = bytes.BE32();
        for (uint32_t& s : sizes) s = bytes.BE32();
    } else if (512 + channels * height * w * size_t(bpc) > bytes.Size()) {
        // The sum tested above includes the 512 header bytes, which is why it is compared with the
        // whole size and not with what remains.
        bytes.Damaged();
    }
    TvxDecodedPicture picture;
    picture.AllocateForWriting(h.Width, h.Height);
    // One row buffer per channel: the channels lie apart in the file, so a pixel can be put
    // together only after row y of every channel has been read.
    std::vector<std::vector<uint8_t>> planes(channels, std::vector<uint8_t>(w * size_t(bpc)));
    for (size_t y = 0; y < height; ++y) {
        for (size_t c = 0; c < channels; ++c) {
            if (rle) {
                // Rows may lie anywhere and in any order, so each one is sought by its own table
                // entry instead of reading on from the last.
                bytes.Seek(starts[c * height + y]);
                DecodeSGIRLE(bytes, sizes[c * height + y], planes[c].data(), w, bpc);
            } else {
                // Raw rows follow one another channel by channel. For 10 x 4 pixels of one byte,
                // row 2 of channel 1 starts at 512 + (1 * 4 + 2) * 10 = 572.
                bytes.Seek(512 + (c * height + y) * w * size_t(bpc));
                CopyBytes(planes[c].data(), bytes.Take(w * size_t(bpc)), w * size_t(bpc));
            }
        }
        // The file's first row is the bottom one: of 4 rows, y = 0 goes to picture row 3.
        TvxColor* out = picture.Row(int(height - 1 - y));
        for (size_t x = 0; x < w; ++x) {
            auto s = [&](size_t c) { return uint32_t(SampleLevel(planes[c].data(), x, bpc)); };
            switch (channels) {
            case 1: out[x] = Opaque(s(0), s(0), s(0)); break;
            // Two channels are grey and alpha. The pixels of the bitmap are premultiplied, so
            // every case with alpha goes through Premultiplied.
            case 2: out[x] = Premultiplied(s(0), s(0), s(0), s(1)); break;
            case 3: out[x] = Opaque(s(0), s(1), s(2)); break;
            default: out[x] = Premultiplied(s(0), s(1), s(2), s(3)); break;
            }
        }
    }
    picture.MoveTo(this);
}

// --- Autodesk Animator ---

bool TvxAutodeskGraphic::CanLoadStream(TStream* Stream) {
    // Asks for one byte beyond the 32-byte header. Bytes 10 and 11 are tested only here;
    // ReadImageProperties goes by the first word alone.
    std::vector<uint8_t> b = Peek(Stream, 33);
    return b.size() > 32 && LE16(&b[0]) == 0x9119 && b[10] == 8 && b[11] == 0;
}

bool TvxAutodeskGraphic::ReadImageProperties(TStream* Stream, int ImageIndex) {
    TvxGraphicExGraphic::ReadImageProperties(Stream, ImageIndex);
    std::vector<uint8_t> b = Peek(Stream, 32);
    if (b.size() < 32 || LE16(&b[0]) != 0x9119) return false;
    FImageProperties.ColorScheme = csIndexed;
    FImageProperties.Width = LE16(&b[2]);
    FImageProperties.Height = LE16(&b[4]);
    FImageProperties.BitsPerSample = 8;
    FImageProperties.SamplesPerPixel = 1;
    FImageProperties.BitsPerPixel = 8;
    FImageProperties.Compression = ctNone;
    return true;
}

void TvxAutodeskGraphic::LoadFromStream(TStream* Stream) {
    FBasePosition = Stream->Position();
    if (!ReadImageProperties(Stream, 0)) GraphicExError("Autodesk");
    TGraphicExBytes bytes(Stream, "Autodesk");
    bytes.Skip(32);
    const uint8_t* pal = bytes.Take(768);
    TvxColor palette[256];
    // Palette levels have 6 bits, so they are masked and multiplied by 4: 63 becomes 252, and a
    // stray high bit cannot reach the neighbouring channel.
    for (int i = 0; i < 256; ++i)
        palette[i] = Opaque(uint32_t(pal[i * 3] & 63) * 4, uint32_t(pal[i * 3 + 1] & 63) * 4, uint32_t(pal[i * 3 + 2] & 63) * 4);
    const size_t w = FImageProperties.Width, h = FImageProperties.Height;
    CheckPictureSize(int64_t(w), int64_t(h));
    // One byte per pixel, without padding between rows. This runs after the palette was taken, so
    // what remains is pixel data.
    if (w * h > bytes.Remaining()) bytes.Damaged();
    TvxDecodedPicture picture;
    picture.AllocateForWriting(int64_t(w), int64_t(h));
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* row = bytes.Take(w);
        TvxColor* out = picture.Row(int(y));
        for (size_t x = 0; x < w; ++x) out[x] = palette[row[x]];
    }
    picture.MoveTo(this);
}

// --- Dr. Halo ---

bool TvxCUTGraphic::ReadImageProperties(TStream* Stream, int ImageIndex) {
    TvxGraphicExGraphic::ReadImageProperties(Stream, ImageIndex);
    std::vector<uint8_t> b = Peek(Stream, 4);
    // The header has no mark to test, so the result is true for any stream. With fewer than 4
    // bytes the sizes stay as the base call left them.
    if (b.size() == 4) {
        FImageProperties.Width = LE16(&b[0]);
        FImageProperties.Height = LE16(&b[2]);
    }
    FImageProperties.ColorScheme = csIndexed;
    FImageProperties.BitsPerSample = 8;
    FImageProperties.SamplesPerPixel = 1;
    FImageProperties.Compression = ctRLE;
    return true;
}

void TvxCUTGraphic::LoadFromFile(const std::string& FileName) {
    // The palette lies beside the picture under the same name with .pal. The name must be set
    // before the base class loads the file, because LoadFromStream looks for the palette while it
    // decodes.
    FPaletteFile = std::filesystem::path(FileName).replace_extension(".pal").string();
    TvxBitmap32::LoadFromFile(FileName);
}

void TvxCUTGraphic::LoadFromStream(TStream* Stream) {
    FBasePosition = Stream->Position();
    ReadImageProperties(Stream, 0);
    TGraphicExBytes bytes(Stream, "CUT");
    bytes.Skip(6);
    const size_t w = FImageProperties.Width, h = FImageProperties.Height;
    CheckPictureSize(int64_t(w), int64_t(h));
    // A row costs at least its length word and end mark.
    if (h * 3 > bytes.Remaining()) bytes.Damaged();
    TvxColor palette[256];
    // The grey ramp stays wherever the palette file gives nothing: no name, no such file, a file
    // too short, or entries beyond its last one.
    for (uint32_t i = 0; i < 256; ++i) palette[i] = Opaque(i, i, i);
    if (!FPaletteFile.empty() && std::filesystem::exists(FPaletteFile)) {
        auto file = MakeOwned<TTntFileStream>(FPaletteFile, fmOpenRead | fmShareDenyWrite);
        TGraphicExBytes pal(file.get(), "CUT palette");
        if (pal.Size() >= 14) {
            pal.Seek(12);
            // The word at 12 is the highest index, not a count: 255 means 256 entries. The sum is
            // made in size_t and capped at the table's 256.
            size_t entries = std::min<size_t>(size_t(pal.LE16()) + 1, 256);
            size_t at = 40;
            for (size_t i = 0; i < entries; ++i) {
                // A 6-byte entry does not cross a 512-byte block. Starting at 40, entry 77 lies at
                // 502..507; entry 78 would start at 508, so it moves to 512.
                if (at % 512 > 506) at = (at / 512 + 1) * 512;
                // A palette file that ends early is no error: the entries read so far are kept and
                // the rest stay grey.
                if (at + 6 > pal.Size()) break;
                pal.Seek(at);
                // Each level is a 16-bit word of which the low byte is used. The three reads must
                // stay separate initialisers in this order, as each one moves the position on.
                uint32_t r = pal.LE16() & 0xFF, g = pal.LE16() & 0xFF, b = pal.LE16() & 0xFF;
                palette[i] = Opaque(r, g, b);
                at += 6;
            }
        }
    }
    TvxDecodedPicture picture;
    picture.AllocateForWriting(int64_t(w), int64_t(h));
    std::vector<uint8_t> row(w);
    for (size_t y = 0; y < h; ++y) {
        // There is no table of row positions, so rows must be decoded one after another from the
        // top.
        DecodeCUTRLE(bytes, row.data(), w);
        TvxColor* out = picture.Row(int(y));
        for (size_t x = 0; x < w; ++x) out[x] = palette[row[x]];
    }
    picture.MoveTo(this);
}

// --- Wavefront ---

namespace {

constexpr size_t kRLAHeader = 740;

// Compares up to 32 characters including the end of the text, so "rgba" does not match "rgb". The
// caller must have checked that the whole header is there: bytes 580 to 611 are read.
bool RLAChannelText(const std::vector<uint8_t>& b, const char* text) {
    return std::strncmp(reinterpret_cast<const char*>(&b[580]), text, 32) == 0;
}

} // namespace

bool TvxRLAGraphic::CanLoadStream(TStream* Stream) {
    std::vector<uint8_t> b = Peek(Stream, kRLAHeader + 1);
    return b.size() > kRLAHeader && BE16(&b[26]) == 0xFFFE && (RLAChannelText(b, "rgb") || RLAChannelText(b, "xyz"));
}

bool TvxRLAGraphic::ReadImageProperties(TStream* Stream, int ImageIndex) {
    TvxGraphicExGraphic::ReadImageProperties(Stream, ImageIndex);
    std::vector<uint8_t> b = Peek(Stream, kRLAHeader);
    // The length test must come first, as the text test reads far into the header. Files with
    // "xyz" channels are recognised by CanLoadStream but give false here.
    if (b.size() < kRLAHeader || RLAChannelText(b, "xyz")) return false;
    TImageProperties& p = FImageProperties;
    p.Options.Include(ioBigEndian);
    const int matte = BE16(&b[22]) == 1 ? 1 : 0;
    p.SamplesPerPixel = uint8_t(std::min<int>(BE16(&b[20]) + matte, 255));
    p.BitsPerSample = uint8_t(BE16(&b[658]));
    if (RLAChannelText(b, "rgb")) p.ColorScheme = matte ? csRGBA : csRGB;
    p.Compression = ctRLE;
    // The window's edges are signed and inclusive: left 0 and right 639 give a width of 640. A
    // right edge more than one below the left would give a negative width, which is held at 0.
    const int16_t left = int16_t(BE16(&b[8])), right = int16_t(BE16(&b[10])), bottom = int16_t(BE16(&b[12])),
                  top = int16_t(BE16(&b[14]));
    p.Width = uint32_t(std::max(0, right - left + 1));
    p.Height = uint32_t(std::abs(bottom - top) + 1);
    // Kept for LoadFromStream, which uses it to turn the rows over; the height itself is the same
    // either way round.
    p.BottomUp = bottom < top;
    // The gamma as a text of up to 16 characters; 1.0 unless it reads as a positive number.
    const std::string gamma(reinterpret_cast<const char*>(&b[28]), strnlen(reinterpret_cast<const char*>(&b[28]), 16));
    char* end = nullptr;
    const double value = std::strtod(gamma.c_str(), &end);
    if (end != gamma.c_str() && std::isfinite(value) && value > 0) p.FileGamma = float(value);
    return true;
}

void TvxRLAGraphic::LoadFromStream(TStream* Stream) {
    FBasePosition = Stream->Position();
    if (Peek(Stream, kRLAHeader).size() < kRLAHeader) GraphicExError("RLA");
    if (!ReadImageProperties(Stream, 0)) return;
    const TImageProperties& p = FImageProperties;
    if ((p.BitsPerSample != 8 && p.BitsPerSample != 16) || (p.ColorScheme != csRGB && p.ColorScheme != csRGBA))
        throw EInvalidGraphic("Invalid color format in RLA file.");
    // Samples of 16 bits are big-endian: their high byte is the 8-bit level.
    const size_t sampleBytes = p.BitsPerSample / 8;
    // A file gamma other than 1.0 is corrected for a display gamma of 2.2.
    uint8_t levels[256];
    // The table is worked out once so that no power is taken per pixel. A file gamma of 1.1 gives
    // the exponent 0.5, so level 64 becomes 128; 0 and 255 stay as they are.
    for (int v = 0; v < 256; ++v)
        levels[v] = p.FileGamma == 1.0f ? uint8_t(v)
                                        : uint8_t(std::lround(255 * std::pow(v / 255.0, double(p.FileGamma) / 2.2)));
    if (p.FileGamma != 1.0f) FImageProperties.Options.Include(ioUseGamma);
    TGraphicExBytes bytes(Stream, "RLA");
    bytes.Skip(kRLAHeader);
    const size_t w = p.Width, h = p.Height, channels = p.ColorScheme == csRGBA ? 4 : 3;
    CheckPictureSize(int64_t(w), int64_t(h));
    // The row table takes 4 bytes per row and follows the header directly; this is tested before
    // the table and the picture are allocated.
    if (h * 4 > bytes.Remaining()) bytes.Damaged();
    std::vector<uint32_t> offsets(h);
    for (uint32_t& o : offsets) o = bytes.BE32();
    TvxDecodedPicture picture;
    picture.AllocateForWriting(int64_t(w), int64_t(h));
    std::vector<std::vector<uint8_t>> planes(channels, std::vector<uint8_t>(w * sampleBytes));
    for (size_t i = 0; i < h; ++i) {
        // The seek for every row also passes over any channels stored after the three or four
        // decoded here.
        bytes.Seek(offsets[i]);
        for (size_t c = 0; c < channels; ++c) {
            // Every channel of a row has its own length word in front of its packed bytes, so the
            // channels must be read in order, even when one is not wanted.
            size_t length = bytes.BE16();
            DecodeRLARLE(bytes, length, planes[c].data(), w * sampleBytes);
        }
        TvxColor* out = picture.Row(int(p.BottomUp ? h - 1 - i : i));
        for (size_t x = 0; x < w; ++x) {
            auto level = [&](size_t c) { return uint32_t(levels[planes[c][x * sampleBytes]]); };
            // The matte is coverage, not a colour: no gamma for it.
            out[x] = Premultiplied(level(0), level(1), level(2), channels == 4 ? planes[3][x * sampleBytes] : 255);
        }
    }
    picture.MoveTo(this);
}

// --- Truevision ---

namespace {

// Not an image of the file's bytes: the compiler may pad between fields, so TargaHeader reads each
// value at its own offset.
struct TTargaHeader {
    uint8_t IdLength, MapType, ImageType;
    uint16_t MapFirst, MapLength;
    uint8_t MapEntrySize;
    uint16_t Width, Height;
    uint8_t PixelSize, Descriptor;
};

TTargaHeader TargaHeader(const uint8_t* b) {
    // The caller must have 18 bytes at b. The values are matched to the fields by order alone, so
    // the struct and this list must change together. Bytes 8 to 11 are passed over.
    return {b[0], b[1], b[2], LE16(b + 3), LE16(b + 5), b[7], LE16(b + 12), LE16(b + 14), b[16], b[17]};
}

// 0 to 3 are unpacked and 9 to 11 are run-length coded; 0 carries no pixels. This is why the
// reader takes 9 and above as packed.
bool IsTargaType(int t) {
    return (t >= 0 && t <= 3) || (t >= 9 && t <= 11);
}

// Reads 2, 3 or 4 bytes at p, blue first. In 16 bits the top bit is ignored and 5-bit levels are
// multiplied by 8, so 31 becomes 248. Without alpha the fourth byte of a 32-bit pixel is ignored
// and the pixel is opaque.
TvxColor TargaColour(const uint8_t* p, int bits, bool alpha) {
    switch (bits) {
    case 15:
    case 16: {
        uint32_t v = uint32_t(p[0] | p[1] << 8);
        return Opaque(((v >> 10) & 31) * 8, ((v >> 5) & 31) * 8, (v & 31) * 8);
    }
    case 24: return Opaque(p[2], p[1], p[0]);
    default: return Premultiplied(p[2], p[1], p[0], alpha ? p[3] : 255);
    }
}

} // namespace

bool TvxTargaGraphic::CanLoadStream(TStream* Stream) {
    std::vector<uint8_t> b = Peek(Stream, 19);
    if (b.size() <= 18) return false;
    TTargaHeader h = TargaHeader(b.data());
    auto size = [](int s) { return s == 8 || s == 15 || s == 16 || s == 24 || s == 32; };
    // The size of a map entry matters only when there is a map, so without one any value there is
    // accepted.
    return IsTargaType(h.ImageType) && h.MapType <= 1 && (h.MapEntrySize == 15 || h.MapEntrySize == 16 ||
           h.MapEntrySize == 24 || h.MapEntrySize == 32 || h.MapType == 0) && size(h.PixelSize);
}

bool TvxTargaGraphic::ReadImageProperties(TStream* Stream, int ImageIndex) {
    TvxGraphicExGraphic::ReadImageProperties(Stream, ImageIndex);
    std::vector<uint8_t> b = Peek(Stream, 18);
    if (b.size() < 18) return false;
    TTargaHeader h = TargaHeader(b.data());
    TImageProperties& p = FImageProperties;
    p.Width = h.Width;
    p.Height = h.Height;
    // An unlisted pixel size leaves the scheme as the base call set it; LoadFromStream refuses
    // such a file before it reads pixels.
    switch (h.PixelSize) {
    case 8:
        p.ColorScheme = h.ImageType == 3 || h.ImageType == 11 ? csG : csIndexed;
        p.BitsPerSample = 8;
        p.SamplesPerPixel = 1;
        break;
    case 15:
    case 16:
        p.ColorScheme = csRGB;
        p.BitsPerSample = 5;
        p.SamplesPerPixel = 3;
        break;
    case 24:
        p.ColorScheme = csRGB;
        p.BitsPerSample = 8;
        p.SamplesPerPixel = 3;
        break;
    case 32:
        p.ColorScheme = csRGBA;
        p.BitsPerSample = 8;
        p.SamplesPerPixel = 4;
        break;
    }
    p.BitsPerPixel = h.PixelSize;
    p.Compression = h.ImageType >= 9 ? ctRLE : ctNone;
    return true;
}

void TvxTargaGraphic::LoadFromStream(TStream* Stream) {
    FBasePosition = Stream->Position();
    // Too short for a header: a cut file, refused like any other damage.
    if (!ReadImageProperties(Stream, 0)) GraphicExError("Truevision");
    TGraphicExBytes bytes(Stream, "Truevision");
    const TTargaHeader h = TargaHeader(bytes.Take(18));
    auto size = [](int s) { return s == 8 || s == 15 || s == 16 || s == 24 || s == 32; };
    if (!IsTargaType(h.ImageType) || !size(h.PixelSize) || h.MapType > 1) GraphicExError("Truevision");
    // The identification text lies between the header and the colour map; leaving it unskipped
    // would shift everything after it.
    bytes.Skip(h.IdLength);
    std::vector<TvxColor> palette;
    if (h.MapType == 1) {
        const int entryBytes = (h.MapEntrySize + 7) / 8;
        if (entryBytes < 2 || entryBytes > 4) GraphicExError("Truevision");
        // Entries are read by their whole bytes: a declared size such as 12 or 20 bits must not make the
        // colour decoder read bytes the entry does not have.
        const int entryBits = entryBytes * 8;
        for (int i = 0; i < h.MapLength; ++i)
            palette.push_back(TargaColour(bytes.Take(size_t(entryBytes)), entryBits, entryBits == 32));
    }
    // Bits are rounded up to whole bytes: 15 bits take (15 + 7) / 8 = 2 bytes.
    const size_t w = h.Width, height = h.Height, pb = (size_t(h.PixelSize) + 7) / 8;
    CheckPictureSize(int64_t(w), int64_t(height));
    const bool rle = h.ImageType >= 9;
    // Raw data must all be there; run-length data needs at least a packet byte per 128 pixels.
    if (h.ImageType != 0 && (rle ? (w * height + 127) / 128 : w * height * pb) > bytes.Remaining()) bytes.Damaged();
    const bool topDown = h.Descriptor & 0x20;
    const bool alpha = (h.Descriptor & 0x0F) != 0;
    const bool grey = h.ImageType == 3 || h.ImageType == 11;
    TvxDecodedPicture picture;
    // Allocate and not AllocateForWriting: type 0 has no pixels, the loop below is skipped, and
    // the picture must then be transparent black and not leftover memory.
    picture.Allocate(int64_t(w), int64_t(height));
    if (h.ImageType != 0) {
        std::vector<uint8_t> row(w * pb);
        // One state serves all rows. Making a new one per row would lose whatever the decoder
        // carries over from the row before.
        TTargaRLEState state;
        for (size_t i = 0; i < height; ++i) {
            if (rle) DecodeTargaRLE(bytes, row.data(), w, int(pb), state);
            else CopyBytes(row.data(), bytes.Take(w * pb), w * pb);
            TvxColor* out = picture.Row(int(topDown ? i : height - 1 - i));
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* p = &row[x * pb];
                if (h.PixelSize == 8) {
                    if (grey) out[x] = Opaque(p[0], p[0], p[0]);
                    else {
                        // The map may start above 0: with MapFirst 16, pixel 18 uses entry 2. An
                        // index below the start or past the end gives opaque black.
                        int index = int(p[0]) - h.MapFirst;
                        out[x] = index >= 0 && size_t(index) < palette.size() ? palette[size_t(index)] : 0xFF000000u;
                    }
                } else {
                    out[x] = TargaColour(p, h.PixelSize, alpha);
                }
            }
        }
    }
    picture.MoveTo(this);
}

// --- the registered class ---

void TvxGEXBitmap::LoadFromFile(const std::string& FileName) {
    std::string ext = AnsiUpperCase(std::filesystem::path(FileName).extension().string());
    // Cleared first, so that an unknown extension does not reuse the reader of an earlier load.
    FReaderClass = nullptr;
    if (ext == ".SGI" || ext == ".RGBA" || ext == ".RGB" || ext == ".BW") FReaderClass = TvxSGIGraphic::StaticClass();
    else if (ext == ".CEL" || ext == ".PIC") FReaderClass = TvxAutodeskGraphic::StaticClass();
    else if (ext == ".CUT") FReaderClass = TvxCUTGraphic::StaticClass();
    else if (ext == ".RPF" || ext == ".RLA") FReaderClass = TvxRLAGraphic::StaticClass();
    else if (ext == ".WIN" || ext == ".VDA" || ext == ".ICB") FReaderClass = TvxTargaGraphic::StaticClass();
    TvxBitmap32::LoadFromFile(FileName);
}

void TvxGEXBitmap::LoadFromStream(TStream* Stream) {
    if (!FReaderClass) return;
    // The cast holds only while every class put into FReaderClass derives from
    // TvxGraphicExGraphic. If the reader throws, Assign is not reached and this bitmap keeps its
    // picture.
    Owned<TvxGraphicExGraphic> reader(static_cast<TvxGraphicExGraphic*>(CreateBitmap32(FReaderClass)));
    reader->LoadFromStream(Stream);
    Assign(reader.get());
}

void RegisterGEXFormats() {
    const char* const formats[][2] = {
        {".sgi", "SGI - SGI True Color Format"}, {".rgba", "RGBA - SGI True Color Alpha Format"},
        {".rgb", "RGB - SGI True Color Format"}, {".bw", "BW - SGI Black and White Format"},
        {".cel", "CEL - Autodesk CEL Format"},   {".pic", "PIC - Autodesk PIC Format"},
        {".cut", "CUT - Dr. Halo Format"},       {".rla", "RLA - Alias Wavefront Format"},
        {".rpf", "RPF - Wavefront Format"},      {".win", "WIN - Truevision Format"},
        {".vda", "VDA - Truevision Format"},     {".icb", "ICB - Truevision Format"},
    };
    // Each pair holds the extension first, but the registry takes the description first. An
    // extension added here also needs a branch in TvxGEXBitmap::LoadFromFile, or no reader is
    // chosen for it.
    for (const auto& f : formats)
        RegisterBitmapFormat(f[1], f[0], TvxGEXBitmap::StaticClass(), TvxGEXBitmapGr::StaticClass());
}

} // namespace zf
