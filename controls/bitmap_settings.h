#pragma once
// TvxBitmapSettings: where a button places its picture (layout, size, padding, spacing) and how opaque it is.

#include "rtl/persistent.h"
#include "vector/controls/picture_buttons.h"

namespace zf {

class TvxBitmapSettings : public TPersistent {
    ZF_CLASS(TvxBitmapSettings, TPersistent)
public:
    TvxBitmapSettings() = default;
    void Assign(TPersistent* Source) override;

    TvxButtonLayout Layout() const { return FLayout; }
    void SetLayout(TvxButtonLayout Value) { Change(FLayout, Value); }
    // Kept within 0..1.
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value);
    float Spacing() const { return FSpacing; }
    void SetSpacing(float Value) { Change(FSpacing, Value); }
    float Size() const { return FSize; }
    void SetSize(float Value) { Change(FSize, Value); }
    float Padding() const { return FPadding; }
    void SetPadding(float Value) { Change(FPadding, Value); }
    // The target of a picture of this size in a Width x Height button.
    TvxRect TargetRect(float Width, float Height) const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    template <class V> void Change(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        if (FOnChange) FOnChange(this);
    }

    TvxButtonLayout FLayout = vxGlyphLeft;
    float FOpacity = 0.9f;
    float FSpacing = 0;
    float FSize = 32;
    float FPadding = 2;
    TNotifyEvent FOnChange;
};

} // namespace zf
