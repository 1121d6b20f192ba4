#pragma once
// The PNG readers read pixels, resolution and colour profile only. libpng would still buffer every text,
// palette-suggestion and calibration chunk whole, zeroing a block as large as the chunk's declared length
// (hundreds of megabytes from a few hundred bytes of file): such chunks are skipped unread instead.

#include <png.h>

namespace zf {

inline void SkipUnusedPngChunks(png_structp png) {
    static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0sPLT\0pCAL\0sCAL\0eXIf\0hIST\0tIME\0sTER\0oFFs";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof(unused) / 5));
}

} // namespace zf
