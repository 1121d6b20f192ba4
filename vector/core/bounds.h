#pragma once
// TvxBounds: four edges (margins, paddings). The edges stream together as the defined property "Rect",
// written only when it differs from the default given at creation.

#include "rtl/persistent.h"
#include "vector/core/types.h"

namespace zf {

class TvxBounds : public TPersistent {
    ZF_CLASS(TvxBounds, TPersistent)
public:
    explicit TvxBounds(const TvxRect& defaultValue = {});

    float Left() const { return FLeft; }
    void SetLeft(float value);
    float Top() const { return FTop; }
    void SetTop(float value);
    float Right() const { return FRight; }
    void SetRight(float value);
    float Bottom() const { return FBottom; }
    void SetBottom(float value);
    TvxRect Rect() const { return {FLeft, FTop, FRight, FBottom}; }
    // Reports one change, and only when an edge differs.
    void SetRect(const TvxRect& value);
    const TvxRect& DefaultValue() const { return FDefaultValue; }
    // Only the stored default: the edges stay and nothing is reported.
    void SetDefaultValue(const TvxRect& value) { FDefaultValue = value; }

    // r shrunk by the four edges.
    TvxRect MarginRect(const TvxRect& r) const;
    // r grown by the four edges.
    TvxRect PaddinRect(const TvxRect& r) const;
    float Width() const { return FRight - FLeft; }
    float Height() const { return FBottom - FTop; }
    bool MarginEmpty() const { return FLeft == 0 && FTop == 0 && FRight == 0 && FBottom == 0; }
    bool Empty() const;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    void Assign(TPersistent* source) override;

protected:
    void DefineProperties(TFiler* filer) override;

private:
    void Changed();

    float FRight = 0;
    float FBottom = 0;
    float FTop = 0;
    float FLeft = 0;
    TNotifyEvent FOnChange;
    TvxRect FDefaultValue;
};

} // namespace zf
