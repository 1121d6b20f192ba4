/*
 * Reads picture files into layout rasters through a temporary imaging bitmap, and covers
 * rectangles with repeated copies of a raster.
 */
#include "layout/graphics/bitmap_tiling.h"

#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "layout/bitmap/kit_copy.h"

namespace zf {

void LoadGraphicToBitmap32(TBitmap32* Bitmap, const std::string& FileName, bool Transparent) {
    Owned<TvxBitmap32> picture(NewVxBitmap(FileName));
    picture->LoadFromFile(FileName);
    CopyFromVxBitmap(picture.get(), Bitmap, Transparent);
}

void TileBitmap(TBitmap32* Dst, const TRect& R, const TBitmap32* Tile) {
    if (!Dst || !Tile || Tile->Empty()) return;
    const int w = Tile->Width(), h = Tile->Height();
    const int n = (R.Right - R.Left) / w;
    const int m = (R.Bottom - R.Top) / h;
    // For width 100 and tiles of 30, n is 3 and the last column starts at 90. For width 90, column
    // 3 would start at R.Right and is skipped.
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= n; ++i) {
            const int x = R.Left + i * w, y = R.Top + j * h;
            if (x < R.Right && y < R.Bottom) Tile->DrawTo(Dst, x, y);
        }
}

} // namespace zf
