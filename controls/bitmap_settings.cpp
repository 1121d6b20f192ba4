/*
 * Keeps a button picture's placement values and reports changes: the setters go through Change,
 * which stores a differing value and then calls OnChange.
 */
#include "controls/bitmap_settings.h"

#include <algorithm>

namespace zf {

ZF_PUBLISHED(TvxBitmapSettings) {
    using C = TvxBitmapSettings;
    c.Property("Layout", &C::Layout, &C::SetLayout).Default(vxGlyphLeft);
    c.Property("Opacity", &C::Opacity, &C::SetOpacity);
    c.Property("Spacing", &C::Spacing, &C::SetSpacing);
    c.Property("Size", &C::Size, &C::SetSize);
    c.Property("Padding", &C::Padding, &C::SetPadding);
}

void TvxBitmapSettings::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TvxBitmapSettings*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    FLayout = source->FLayout;
    FOpacity = source->FOpacity;
    FSpacing = source->FSpacing;
    FSize = source->FSize;
    FPadding = source->FPadding;
    // One notice after all five fields, so the handler never sees a half-copied state; the handler
    // itself is not copied.
    if (FOnChange) FOnChange(this);
}

void TvxBitmapSettings::SetOpacity(float Value) {
    Change(FOpacity, std::clamp(Value, 0.0f, 1.0f));
}

// FSpacing plays no part here. In a 100 x 40 button the default size and padding give (2, 4, 34,
// 36) on the left and (66, 4, 98, 36) on the right.
TvxRect TvxBitmapSettings::TargetRect(float Width, float Height) const {
    const float p = FPadding, s = FSize, cx = Width / 2, cy = Height / 2;
    switch (FLayout) {
    case vxGlyphRight:
        return {Width - p - s, cy - s / 2, Width - p, cy + s / 2};
    case vxGlyphTop:
        return {cx - s / 2, p, cx + s / 2, p + s};
    case vxGlyphBottom:
        return {cx - s / 2, Height - p - s, cx + s / 2, Height - p};
    case vxGlyphCenter:
        return {cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2};
    default:
        return {p, cy - s / 2, p + s, cy + s / 2};
    }
}

} // namespace zf
