/*
 * Keeps a fill pattern as one bitmap object, created with the part and freed with it, plus a wrap
 * mode; the setters copy into these, and FOnChanged carries reports to the owner.
 */
#include "vector/core/brush_bitmap.h"

#include "vector/core/bitmap.h"
#include "vector/core/notify_persistent.h"

namespace zf {

ZF_PUBLISHED(TvxBrushBitmap) {
    c.Property("Bitmap", &TvxBrushBitmap::Bitmap, &TvxBrushBitmap::SetBitmap);
    c.Property("WrapMode", &TvxBrushBitmap::WrapMode, &TvxBrushBitmap::SetWrapMode);
}

TvxBrushBitmap::TvxBrushBitmap() : FBitmap(Create<TvxBitmap>(0, 0)) {}

TvxBrushBitmap::~TvxBrushBitmap() {
    FBitmap->Free();
}

void TvxBrushBitmap::Changed() {
    if (FOnChanged) FOnChanged(this);
}

void TvxBrushBitmap::SetBitmap(TvxBitmap* value) {
    FBitmap->Assign(value);
}

void TvxBrushBitmap::SetWrapMode(TvxWrapMode value) {
    if (UpdateValue(FWrapMode, value)) Changed();
}

void TvxBrushBitmap::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TvxBrushBitmap*>(source)) {
        // Written directly, not through SetWrapMode, so one Assign makes a single report, even
        // when nothing differs.
        FWrapMode = other->FWrapMode;
        FBitmap->Assign(other->FBitmap);
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

} // namespace zf
