/*
 * Converts pixels row by row between straight and premultiplied colours, sizing the target first
 * and reporting the change last; a null on either side does nothing.
 */
#include "layout/bitmap/kit_copy.h"

#include "vector/core/bitmap.h"
#include "vector/core/color.h"

namespace zf {

void CopyToVxBitmap(const TBitmap32* Src, TvxBitmap* Dst) {
    if (!Src || !Dst) return;
    Dst->SetSize(Src->Width(), Src->Height());
    for (int y = 0; y < Src->Height(); ++y) {
        const TColor32* s = Src->ScanLine(y);
        TvxColor* d = Dst->Scanline(y);
        for (int x = 0; x < Src->Width(); ++x) d[x] = vxPremultyAlpha(s[x]);
    }
    // The rows were written through raw pointers, so the bitmap has to be told of the change.
    Dst->BitmapChanged();
}

void CopyFromVxBitmap(TvxBitmap* Src, TBitmap32* Dst, bool KeepAlpha) {
    if (!Src || !Dst) return;
    Dst->BeginUpdate();
    Dst->SetSize(Src->Width(), Src->Height());
    for (int y = 0; y < Src->Height(); ++y) {
        const TvxColor* s = Src->Scanline(y);
        TColor32* d = Dst->ScanLine(y);
        // Unpremultiplying needs the real alpha, so 255 is set afterwards.
        for (int x = 0; x < Src->Width(); ++x) d[x] = KeepAlpha ? vxUnpremultyAlpha(s[x]) : SetAlpha(vxUnpremultyAlpha(s[x]), 255);
    }
    Dst->EndUpdate();
    Dst->Changed();
}

} // namespace zf
