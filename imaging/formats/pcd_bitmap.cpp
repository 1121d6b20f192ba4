/*
 * Decodes one fixed resolution of a Photo CD file into RGB. ReadImageProperties checks the
 * signature and records size and orientation; LoadFromStream calls it first, then skips to the
 * image data, gathers luma and chroma into three planes, doubles the chroma planes and converts
 * pixel by pixel. The planes share one row stride, so a single offset addresses the same pixel in
 * all three. Rotation comes last, since all the earlier steps work on the picture as stored.
 */
#include "imaging/formats/pcd_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxPCDBitmap)
ZF_IMPLEMENT_CLASS(TvxPCDBitmapGr)

namespace {

const char* const kFormat = "PCD";
constexpr size_t kSector = 2048, kHeaderBytes = 6144;
constexpr int kBaseWidth = 768, kBaseHeight = 512;

// The buffer must hold at least 2051 bytes, because the ordinary signature stands at offset 2048.
// An overview file is known by its first seven bytes instead.
bool Signed(const uint8_t* p, bool& overview) {
    overview = std::memcmp(p, "PCD_OPA", 7) == 0;
    return overview || std::memcmp(p + 2048, "PCD", 3) == 0;
}

uint8_t Clamp(double v) {
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

// Photo YCC to RGB: luma and the two chroma values scaled out of their coded ranges, then the chroma
// differences taken back with the luma weights 0.2125, 0.7154 and 0.0721.
TvxColor PhotoYCCToRGB(uint8_t y, uint8_t c1, uint8_t c2) {
    const double l = 1.3584 * y, blue = 2.2179 * (c1 - 156.0), red = 1.8215 * (c2 - 137.0);
    const double r = l + red, b = l + blue;
    // Solves luma = 0.2125 R + 0.7154 G + 0.0721 B for green; the weights add up to 1. Neutral
    // chroma (156, 137) makes all three channels equal: y = 100 gives 135.84, rounded to 136, and
    // y = 255 gives 346.4, clamped to 255.
    const double g = l - 0.2125 / 0.7154 * red - 0.0721 / 0.7154 * blue;
    return 0xFF000000u | uint32_t(Clamp(r)) << 16 | uint32_t(Clamp(g)) << 8 | Clamp(b);
}

} // namespace

void UpsampleDouble(int w, int h, int stride, uint8_t* buffer) {
    if (w <= 0 || h <= 0) return;
    // From the last row up, so that no source row is overwritten before it is read.
    for (int y = h - 1; y >= 0; --y) {
        uint8_t* to = buffer + size_t(2 * y) * size_t(stride);
        const uint8_t* from = buffer + size_t(y) * size_t(stride);
        // Runs right to left because row 0 is spread onto itself: at column x only places from 2x
        // + 2 on have been written, so x and x + 1 are still source pixels. The row 10, 20 becomes
        // 10, 15, 20, 20.
        for (int x = w - 1; x >= 0; --x) {
            const uint8_t a = from[x];
            const uint8_t b = x + 1 < w ? from[x + 1] : a;
            to[2 * x + 1] = uint8_t((a + b + 1) / 2);
            to[2 * x] = a;
        }
    }
    // The even rows are complete by now, so each odd row is built from the rows above and below;
    // the last one has no row below and copies the one above.
    for (int y = 1; y < 2 * h; y += 2) {
        uint8_t* row = buffer + size_t(y) * size_t(stride);
        const uint8_t* above = row - stride;
        if (y + 1 >= 2 * h) {
            std::memcpy(row, above, size_t(2 * w));
            continue;
        }
        const uint8_t* below = row + stride;
        for (int x = 0; x < 2 * w; x += 2) {
            row[x] = uint8_t((above[x] + below[x] + 1) / 2);
            if (x + 1 < 2 * w) {
                const int xr = x + 2 < 2 * w ? x + 2 : x;
                // Averages the four source pixels at even places, not the means already made, so
                // rounding happens once: 10, 20 over 30, 42 gives 104 / 4 = 26.
                row[x + 1] = uint8_t((above[x] + above[xr] + below[x] + below[xr] + 2) / 4);
            }
        }
    }
}

bool TvxPCDBitmap::CanLoadStream(TStream* Stream) {
    const int64_t position = Stream->Position();
    uint8_t head[2051];
    bool overview = false;
    // Reads just far enough to cover the signature at 2048, but asks for more than the whole
    // header, which ReadImageProperties will read. The position is restored on success and failure
    // alike.
    const bool ok = Stream->Size() - position > int64_t(kHeaderBytes) && Stream->Read(head, sizeof head) == sizeof head &&
                    Signed(head, overview);
    Stream->SetPosition(position);
    return ok;
}

bool TvxPCDBitmap::ReadImageProperties(TStream* Stream, int ImageIndex) {
    TvxGraphicExGraphic::ReadImageProperties(Stream, ImageIndex);
    const int64_t position = Stream->Position();
    uint8_t head[kHeaderBytes];
    const bool read = Stream->Read(head, sizeof head) == sizeof head;
    Stream->SetPosition(position);
    if (!read || !Signed(head, FOverview)) return false;
    int index = std::clamp(ImageIndex, 0, 5);
    if (FOverview) index = 0;
    FOrientation = head[3586] & 3;
    FImageCount = head[10] << 8 | head[11];
    TImageProperties& p = FImageProperties;
    // Each index doubles both edges: 0 is 192 x 128, 2 is 768 x 512, 5 is 6144 x 4096. Odd quarter
    // turns swap them, so the reported size is that of the upright picture.
    p.Width = 192u << index;
    p.Height = 128u << index;
    if (FOrientation == 1 || FOrientation == 3) std::swap(p.Width, p.Height);
    p.ColorScheme = csPhotoYCC;
    p.BitsPerSample = 8;
    p.SamplesPerPixel = 3;
    p.BitsPerPixel = 24;
    p.Compression = index < 3 ? ctNone : ctPCDHuffmann;
    return true;
}

void TvxPCDBitmap::LoadFromStream(TStream* Stream) {
    FBasePosition = Stream->Position();
    if (!ReadImageProperties(Stream, 2)) return;
    // Copied here and put back after the decoded picture has moved in, so the bitmap keeps
    // reporting what the file's header said.
    const TImageProperties properties = FImageProperties;
    const int orientation = FOrientation;
    TGraphicExBytes bytes(Stream, kFormat);
    // The image data starts at byte 10240 in an overview file and at byte 196608 otherwise,
    // counted from the stream position at the call.
    bytes.Skip(kSector * (FOverview ? 5 : 96));
    // Row pairs: two luma rows, then a row of each chroma component at half width.
    std::vector<uint8_t> luma(size_t(kBaseWidth) * kBaseHeight), c1(size_t(kBaseWidth) * kBaseHeight),
        c2(size_t(kBaseWidth) * kBaseHeight);
    // One pass takes 1536 luma bytes and 384 of each chroma component, 2304 in all. The chroma
    // rows are stored a full 768 bytes apart, leaving the room in which UpsampleDouble spreads
    // them from 384 x 256 to 768 x 512.
    for (int pair = 0; pair < kBaseHeight / 2; ++pair) {
        CopyBytes(&luma[size_t(2 * pair) * kBaseWidth], bytes.Take(2 * kBaseWidth), 2 * kBaseWidth);
        CopyBytes(&c1[size_t(pair) * kBaseWidth], bytes.Take(kBaseWidth / 2), kBaseWidth / 2);
        CopyBytes(&c2[size_t(pair) * kBaseWidth], bytes.Take(kBaseWidth / 2), kBaseWidth / 2);
    }
    UpsampleDouble(kBaseWidth / 2, kBaseHeight / 2, kBaseWidth, c1.data());
    UpsampleDouble(kBaseWidth / 2, kBaseHeight / 2, kBaseWidth, c2.data());
    TvxDecodedPicture picture;
    picture.AllocateForWriting(kBaseWidth, kBaseHeight);
    for (int y = 0; y < kBaseHeight; ++y) {
        TvxColor* out = picture.Row(y);
        const size_t row = size_t(y) * kBaseWidth;
        for (int x = 0; x < kBaseWidth; ++x) out[x] = PhotoYCCToRGB(luma[row + x], c1[row + x], c2[row + x]);
    }
    picture.MoveTo(this);
    FImageProperties = properties;
    if (orientation == 1) Rotate270();
    if (orientation == 3) Rotate90();
}

void RegisterPCDFormat() {
    RegisterBitmapFormat("PCD - Photo CD Format", ".pcd", TvxPCDBitmap::StaticClass(), TvxPCDBitmapGr::StaticClass());
}

} // namespace zf
