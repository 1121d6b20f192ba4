// GIF through giflib: the first frame on the logical screen as an 8-bit indexed picture, the transparent
// colour of its graphic control block with alpha 0. The writer stores indexed pictures with their palette and
// others with a palette of their colours (reduced by median cut when there are more than fit), pixels with
// less than half alpha becoming transparent.

#include "platform/gdiplus/gdiplus_objects.h"

#include <gif_lib.h>

#include <algorithm>
#include <map>
#include <memory>

namespace zf {

namespace {

// The read callback for giflib; UserData is the stream given to DGifOpen. A failed read returns 0,
// and giflib treats a count shorter than it asked for as an error.
int ReadData(GifFileType* gif, GifByteType* data, int length) {
    uint32_t got = 0;
    if (length <= 0 || static_cast<IStream*>(gif->UserData)->Read(data, uint32_t(length), &got) < 0) return 0;
    return int(got);
}

// Reports either the full length or 0, never a partial count; giflib compares the result with the
// length it passed.
int WriteData(GifFileType* gif, const GifByteType* data, int length) {
    return length > 0 && WriteStream(static_cast<IStream*>(gif->UserData), data, uint32_t(length)) ? length
                                                                                                   : 0;
}

// Lets the unique_ptr in DecodeGif close the file on each way out, whether a frame was read or
// not.
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// Walks the records up to the first image descriptor, noting the transparent index on the way,
// then builds the palette, fills the screen and lays the frame's lines over it. Later frames are
// not read.
GpStatus ReadFirstFrame(GifFileType* gif, GpBitmap** bitmap) {
    if (!IsDecodableSize(gif->SWidth, gif->SHeight)) return OutOfMemory;
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) return OutOfMemory;
        if (record == TERMINATE_RECORD_TYPE) return OutOfMemory; // no frame at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return OutOfMemory;
            // block[0] is the length of the data that follows it, and a control block needs four
            // bytes. If several precede the frame, the last one read decides.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
            // The remaining sub-blocks must be read even when they are not wanted, or the next
            // record type would be taken from the middle of the extension. giflib sets block to
            // null after the last one.
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return OutOfMemory;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) return OutOfMemory;
        break;
    }
    const GifImageDesc& frame = gif->Image;
    // The frame's own colour table takes precedence over the one shared by the whole file.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    // The frame's size is tested apart from the screen's, since it may be larger or lie partly
    // outside; the line buffer is sized from it.
    if (!map || frame.Width <= 0 || frame.Height <= 0 || frame.Width > 0xffff || frame.Height > 0xffff)
        return OutOfMemory;
    std::unique_ptr<GpBitmap> result(NewOwnedBitmap(gif->SWidth, gif->SHeight, PixelFormat8bppIndexed));
    if (!result) return OutOfMemory;
    // All 256 entries exist whatever the table's size, so a pixel index beyond the table shows
    // opaque black.
    result->FPalette.assign(256, 0xff000000);
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        const GifColorType& c = map->Colors[i];
        result->FPalette[size_t(i)] =
            0xff000000 | (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
    }
    // Only alpha is cleared and the colour stays: 0xff3366cc becomes 0x003366cc.
    if (transparent >= 0 && transparent < 256) result->FPalette[size_t(transparent)] &= 0x00ffffff;
    // Around the frame: the transparent colour, else the background colour.
    const BYTE fill = BYTE(transparent >= 0 ? transparent : gif->SBackGroundColor);
    // Filled before any line is placed, because the frame need not cover the whole screen.
    std::fill(result->FOwnPixels.begin(), result->FOwnPixels.end(), fill);

    std::vector<GifPixelType> line(size_t(frame.Width));
    // Interlaced rows come in four passes.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    // The list gives the target row for each line in the order of the data. An interlaced frame of
    // 10 rows yields 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    std::vector<int> order;
    if (frame.Interlace) {
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < frame.Height; y += kStep[pass])
                order.push_back(y);
    } else {
        for (int y = 0; y < frame.Height; ++y)
            order.push_back(y);
    }
    for (int y : order) {
        // The line is decoded before its position is tested: the compressed data is sequential, so
        // a line off the screen must still be consumed.
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return OutOfMemory;
        const int sy = frame.Top + y;
        if (sy < 0 || sy >= gif->SHeight) continue;
        BYTE* out = result->FScan0 + ptrdiff_t(sy) * result->FStride;
        for (int x = 0; x < frame.Width; ++x) {
            const int sx = frame.Left + x;
            // Columns are clipped one by one, so a frame that hangs over either side keeps its
            // visible part.
            if (sx >= 0 && sx < gif->SWidth) out[sx] = line[size_t(x)];
        }
    }
    *bitmap = result.release();
    return Ok;
}

// Palette and indices of a picture that is not indexed.
bool Quantise(GpImage* image, std::vector<GifColorType>& colours, std::vector<GifPixelType>& indices,
              int& transparent) {
    // Collects the distinct colours first. If they fit the table they are kept exactly; otherwise
    // giflib reduces them. In both cases index 0 is set aside for transparency when some pixel
    // needs it.
    const INT w = image->FWidth, h = image->FHeight;
    const size_t n = size_t(w) * h;
    std::vector<ARGB> pixels(n);
    for (INT y = 0; y < h; ++y)
        ReadArgbRow(image->FPixelFormat, image->FPalette, image->FScan0 + ptrdiff_t(y) * image->FStride, w,
                    pixels.data() + size_t(y) * w);
    transparent = NO_TRANSPARENT_COLOR;
    std::map<uint32_t, int> exact;
    for (ARGB c : pixels) {
        // Alpha 127 and below becomes transparent, 128 and above opaque. The colour of a
        // transparent pixel takes no place in the exact table.
        if ((c >> 24) < 128) {
            transparent = 0;
            continue;
        }
        // Growth stops at 257 colours, which is enough to know that they do not fit and keeps the
        // map small for photographs.
        if (exact.size() <= 256) exact.emplace(c & 0xffffff, 0);
    }
    // One of the 256 entries is given up when index 0 means transparent.
    const int room = transparent == NO_TRANSPARENT_COLOR ? 256 : 255;
    indices.resize(n);
    if (int(exact.size()) <= room) {
        int next = transparent == NO_TRANSPARENT_COLOR ? 0 : 1;
        colours.assign(size_t(next), GifColorType{0, 0, 0});
        // The map is sorted, so indices rise with the RGB value. With transparency, the colours
        // 0x0000ff and 0xff0000 get the indices 1 and 2.
        for (auto& [rgb, index] : exact) {
            index = next++;
            colours.push_back({GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)});
        }
        // Each lookup finds an existing entry, since a map that fits was never cut off while
        // collecting.
        for (size_t i = 0; i < n; ++i)
            indices[i] = (pixels[i] >> 24) < 128 ? 0 : GifPixelType(exact[pixels[i] & 0xffffff]);
        return true;
    }
    std::vector<GifByteType> r(n), g(n), b(n);
    for (size_t i = 0; i < n; ++i) {
        r[i] = GifByteType(pixels[i] >> 16);
        g[i] = GifByteType(pixels[i] >> 8);
        b[i] = GifByteType(pixels[i]);
    }
    // On the way in this is the largest number of colours allowed, on the way out the number
    // giflib produced.
    int size = room;
    std::vector<GifColorType> map(256);
    if (GifQuantizeBuffer(unsigned(w), unsigned(h), &size, r.data(), g.data(), b.data(), indices.data(),
                          map.data()) == GIF_ERROR)
        return false;
    if (transparent == NO_TRANSPARENT_COLOR) {
        colours.assign(map.begin(), map.begin() + size);
        return true;
    }
    // Index 0 is the transparent colour; the reduced colours follow.
    colours.assign(1, GifColorType{0, 0, 0});
    colours.insert(colours.end(), map.begin(), map.begin() + size);
    // Indices move up by one to make way for entry 0. At most 255 colours were asked for, so the
    // highest index goes from 254 to 255 and still fits a byte.
    for (size_t i = 0; i < n; ++i)
        indices[i] = (pixels[i] >> 24) < 128 ? 0 : GifPixelType(indices[i] + 1);
    return true;
}

} // namespace

// The stream is handed over as UserData, where ReadData finds it. Failures to open or to read a
// frame are both reported as OutOfMemory.
GpStatus DecodeGif(IStream* stream, GpBitmap** bitmap) {
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(stream, ReadData, &error));
    if (!gif) return OutOfMemory;
    return ReadFirstFrame(gif.get(), bitmap);
}

// Gets colours, indices and the transparent index, from the picture itself or from Quantise, and
// then writes screen, control block, image descriptor and lines, in the order the format requires.
GpStatus EncodeGif(GpImage* image, IStream* stream, const EncoderParameters* /*params*/) {
    std::vector<GifColorType> colours;
    std::vector<GifPixelType> indices;
    int transparent = NO_TRANSPARENT_COLOR;
    const INT w = image->FWidth, h = image->FHeight;
    // GIF stores width and height in 16 bits.
    if (w > 0xffff || h > 0xffff) return InvalidParameter;
    if (image->FPixelFormat & PixelFormatIndexed) {
        for (size_t i = 0; i < image->FPalette.size() && i < 256; ++i) {
            const ARGB c = image->FPalette[i];
            colours.push_back({GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)});
            // GIF has a single transparent index, so the first entry with alpha 0 is taken.
            // Entries with partial alpha are written as opaque colours.
            if (transparent == NO_TRANSPARENT_COLOR && (c >> 24) == 0) transparent = int(i);
        }
        indices.resize(size_t(w) * h);
        for (INT y = 0; y < h; ++y) {
            // The indices themselves, unpacked to a byte each.
            const BYTE* row = image->FScan0 + ptrdiff_t(y) * image->FStride;
            const UINT bpp = GetPixelFormatSize(image->FPixelFormat);
            // The leftmost pixel is in the highest bits: at 1 bit, x = 10 is byte 1 shifted right
            // by 5; at 4 bits, an even x is the high nibble.
            for (INT x = 0; x < w; ++x)
                indices[size_t(y) * w + x] = bpp == 8   ? row[x]
                                             : bpp == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0f
                                                        : (row[x / 8] >> (7 - x % 8)) & 1;
        }
    } else if (!Quantise(image, colours, indices, transparent)) {
        return OutOfMemory;
    }
    // giflib wants a colour table of a power of two entries.
    int tableSize = 2;
    while (tableSize < int(colours.size()))
        tableSize *= 2;
    colours.resize(size_t(tableSize), GifColorType{0, 0, 0});

    int error = 0;
    GifFileType* gif = EGifOpen(stream, WriteData, &error);
    if (!gif) return OutOfMemory;
    // giflib copies the colours into the map, and copies the map again for the screen, so this one
    // stays ours and is freed below.
    ColorMapObject* map = GifMakeMapObject(tableSize, colours.data());
    bool ok = map != nullptr;
    // The control block belongs to the 89a version of the format. The version has to be chosen
    // before the screen descriptor, as the signature is written with it.
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, w, h, GifBitSize(tableSize), 0, map) == GIF_OK;
    // The control block applies to the image that follows it, so it comes before the image
    // descriptor.
    if (ok && transparent != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
        GifByteType block[4];
        const size_t length = EGifGCBToExtension(&control, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_OK;
    }
    // No colour table of its own: the frame uses the one written with the screen.
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (INT y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * w, w) == GIF_OK;
    if (map) GifFreeMapObject(map);
    // Closing is done after a failure too, because it releases gif. It also writes the trailer, so
    // an error here means the file is incomplete.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
    return ok ? Ok : Win32Error;
}

} // namespace zf
