/*
 * Decodes the first picture of a GIF into a 32-bit bitmap and encodes a bitmap as a one-picture
 * GIF, with giflib doing the packing and two callbacks joining it to a TStream. A stream exception
 * must not unwind through giflib's C code, so the callbacks park it in a GifStream and RaiseGIF
 * rethrows it once giflib reports failure. Loading fills a separate picture and hands it to the
 * bitmap as the last step. Saving builds the palette and indices for the whole bitmap before it
 * writes a record.
 */
#include "imaging/formats/gif_bitmap.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <vector>

#include <gif_lib.h>

#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "vector/core/color.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxGIFBitmap)
ZF_IMPLEMENT_CLASS(TvxGIFBitmapGr)

namespace {

// The stream and the exception it raised inside giflib, which only sees a short read or write.
struct GifStream {
    TStream* Stream;
    std::exception_ptr Error;
};

// The zero returned after an exception looks like a short read to giflib, which then fails with
// its own code while the cause waits in the GifStream.
int ReadFn(GifFileType* gif, GifByteType* buffer, int length) {
    auto* s = static_cast<GifStream*>(gif->UserData);
    try {
        return int(s->Stream->Read(buffer, length));
    } catch (...) {
        s->Error = std::current_exception();
        return 0;
    }
}

int WriteFn(GifFileType* gif, const GifByteType* buffer, int length) {
    auto* s = static_cast<GifStream*>(gif->UserData);
    try {
        return int(s->Stream->Write(buffer, length));
    } catch (...) {
        s->Error = std::current_exception();
        return 0;
    }
}

// A parked stream exception outranks giflib's code, which would say no more than that a read or
// write failed. A code without a text is shown as its number.
[[noreturn]] void RaiseGIF(const GifStream& s, int error) {
    if (s.Error) std::rethrow_exception(s.Error);
    const char* text = GifErrorString(error);
    throw Exception(std::string("GIF error: ") + (text ? text : std::to_string(error)));
}

struct GifCloser {
    GifFileType* Gif;
    ~GifCloser() {
        int error = 0;
        if (Gif) DGifCloseFile(Gif, &error);
    }
};

// The first image of the file, read record by record: giflib's whole-file reading would allocate every
// frame at the size its descriptor declares before a byte of it is read.
void DecodeFirstImage(GifFileType* gif, const GifStream& s, TvxDecodedPicture& picture) {
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) RaiseGIF(s, gif->Error);
        if (record == TERMINATE_RECORD_TYPE) throw Exception("GIF error: no picture in the file");
        if (record == IMAGE_DESC_RECORD_TYPE) break;
        if (record != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) RaiseGIF(s, gif->Error);
        // block[0] holds the length of the sub-block and the data starts after it; the control
        // data takes 4 bytes.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) DGifExtensionToGCB(block[0], block + 1, &gcb);
        // The sub-blocks are drained up to the closing null, or the next record type would be read
        // from the middle of this extension.
        while (block)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) RaiseGIF(s, gif->Error);
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) RaiseGIF(s, gif->Error);
    const GifImageDesc& desc = gif->Image;
    CheckPictureSize(desc.Width, desc.Height);
    int screenWidth = gif->SWidth > 0 ? gif->SWidth : desc.Width;
    int screenHeight = gif->SHeight > 0 ? gif->SHeight : desc.Height;
    picture.Allocate(screenWidth, screenHeight);

    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    std::vector<GifPixelType> line(size_t(std::max(desc.Width, 1)));
    // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    static const int firstRow[] = {0, 4, 2, 1}, rowStep[] = {8, 8, 4, 2};
    // The row is read even when it falls outside the screen, because the packed data is one
    // sequence and a skipped read would shift the rows after it. With Left 90, a width of 20 and a
    // screen 100 wide, columns 0 to 9 are kept.
    auto readRow = [&](int y) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) RaiseGIF(s, gif->Error);
        int targetY = desc.Top + y;
        if (targetY < 0 || targetY >= screenHeight) return;
        TvxColor* row = picture.Row(targetY);
        for (int x = 0; x < desc.Width; ++x) {
            int targetX = desc.Left + x;
            if (targetX < 0 || targetX >= screenWidth) continue;
            int index = line[size_t(x)];
            if (index == gcb.TransparentColor) continue; // stays transparent
            if (map && index < map->ColorCount) {
                const GifColorType& c = map->Colors[index];
                row[targetX] = vxColor(c.Red, c.Green, c.Blue, 255);
            } else {
                row[targetX] = 0xFF000000u;
            }
        }
    };
    // With a height of 10 the rows arrive as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    if (desc.Interlace) {
        for (int pass = 0; pass < 4; ++pass)
            for (int y = firstRow[pass]; y < desc.Height; y += rowStep[pass]) readRow(y);
    } else {
        for (int y = 0; y < desc.Height; ++y) readRow(y);
    }
}

// The palette and the index of every pixel, at most 256 colours; transparent pixels take the last index.
struct Palette {
    std::vector<GifColorType> Colors;
    std::vector<GifByteType> Indices;
    int Transparent = NO_TRANSPARENT_COLOR;
};

// Each pixel is first reduced to a fully opaque straight colour or to 0. Zero can mark
// transparency because opaque black is 0xFF000000. Alpha 127 becomes transparent, 128 opaque.
Palette MakePalette(TvxBitmap32* bitmap) {
    int width = bitmap->Width(), height = bitmap->Height();
    size_t count = size_t(width) * size_t(height);
    Palette p;
    p.Indices.resize(count);
    std::vector<TvxColor> straight(count);
    bool anyTransparent = false;
    for (int y = 0; y < height; ++y) {
        const TvxColor* row = bitmap->Scanline(y);
        for (int x = 0; x < width; ++x) {
            TvxColor c = StraightColor(row[x]);
            if ((c >> 24) < 128) {
                anyTransparent = true;
                c = 0;
            } else {
                c |= 0xFF000000u;
            }
            straight[size_t(y) * width + x] = c;
        }
    }
    // Index 255 is reserved when something is transparent, so 256 opaque colours plus one
    // transparent pixel do not fit and go to the quantiser.
    size_t limit = anyTransparent ? 255 : 256;

    std::unordered_map<TvxColor, int> exact;
    for (TvxColor c : straight) {
        if (c == 0 || exact.count(c)) continue;
        if (exact.size() == limit) break;
        exact.emplace(c, int(exact.size()));
    }
    bool fits = true;
    for (TvxColor c : straight)
        if (c != 0 && !exact.count(c)) {
            fits = false;
            break;
        }
    // EncodeGIF passes 256 entries to giflib however few colours are used; the unused ones stay
    // black.
    p.Colors.assign(256, GifColorType{0, 0, 0});
    if (fits) {
        for (auto& [c, index] : exact)
            p.Colors[size_t(index)] = GifColorType{GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)};
        for (size_t i = 0; i < count; ++i)
            p.Indices[i] = straight[i] == 0 ? GifByteType(255) : GifByteType(exact[straight[i]]);
    } else {
        std::vector<GifByteType> r(count), g(count), b(count);
        for (size_t i = 0; i < count; ++i) {
            r[i] = GifByteType(straight[i] >> 16);
            g[i] = GifByteType(straight[i] >> 8);
            b[i] = GifByteType(straight[i]);
        }
        // A bound of 255 keeps the quantiser off the reserved index. Transparent pixels go in as
        // black and get their index replaced afterwards.
        int size = int(limit);
        if (GifQuantizeBuffer(unsigned(width), unsigned(height), &size, r.data(), g.data(), b.data(),
                              p.Indices.data(), p.Colors.data()) == GIF_ERROR)
            throw Exception("GIF error: the colours could not be reduced");
        for (size_t i = 0; i < count; ++i)
            if (straight[i] == 0) p.Indices[i] = 255;
    }
    if (anyTransparent) p.Transparent = 255;
    return p;
}

void EncodeGIF(GifFileType* gif, TvxBitmap32* bitmap, const GifStream& s) {
    Palette palette = MakePalette(bitmap);
    ColorMapObject* map = GifMakeMapObject(256, palette.Colors.data());
    if (!map) throw EOutOfMemory("GIF error: out of memory");
    int result = EGifPutScreenDesc(gif, bitmap->Width(), bitmap->Height(), 8, 0, map);
    // giflib has made its own copy of the map by now. Freeing it before the check avoids a leak
    // when RaiseGIF throws.
    GifFreeMapObject(map);
    if (result == GIF_ERROR) RaiseGIF(s, gif->Error);
    // A control block applies to the image that follows it, so it goes before the image
    // descriptor.
    if (palette.Transparent != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, palette.Transparent};
        GifByteType extension[4];
        size_t length = EGifGCBToExtension(&gcb, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
            RaiseGIF(s, gif->Error);
    }
    if (EGifPutImageDesc(gif, 0, 0, bitmap->Width(), bitmap->Height(), false, nullptr) == GIF_ERROR)
        RaiseGIF(s, gif->Error);
    for (int y = 0; y < bitmap->Height(); ++y)
        if (EGifPutLine(gif, palette.Indices.data() + size_t(y) * bitmap->Width(), bitmap->Width()) == GIF_ERROR)
            RaiseGIF(s, gif->Error);
}

} // namespace

void TvxGIFBitmap::LoadFromStream(TStream* Stream) {
    // giflib keeps a pointer to s in UserData, so s is declared before the closer and outlives the
    // decoder.
    GifStream s{Stream, nullptr};
    int error = 0;
    GifFileType* gif = DGifOpen(&s, ReadFn, &error);
    if (!gif) RaiseGIF(s, error);
    GifCloser closer{gif};
    CheckPictureSize(gif->SWidth, gif->SHeight);
    TvxDecodedPicture picture;
    DecodeFirstImage(gif, s, picture);
    picture.MoveTo(this);
}

void TvxGIFBitmap::SaveToStream(TStream* Stream) {
    GifStream s{Stream, nullptr};
    int error = 0;
    GifFileType* gif = EGifOpen(&s, WriteFn, &error);
    if (!gif) RaiseGIF(s, error);
    try {
        EncodeGIF(gif, this, s);
    } catch (...) {
        // Frees the encoder and drops its error, so the caller sees the first failure. Bytes
        // already written stay in the stream.
        EGifCloseFile(gif, &error);
        throw;
    }
    // Closing writes the trailer, so a failure here means an incomplete file and is raised too.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) RaiseGIF(s, error);
}

void RegisterGIFFormats() {
    RegisterBitmapFormat("GIF - Graphics Interchange Format", ".gif", TvxGIFBitmap::StaticClass(),
                         TvxGIFBitmapGr::StaticClass());
}

} // namespace zf
