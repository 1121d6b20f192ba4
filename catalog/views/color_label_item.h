#pragma once
// TvxColorLabelItem: a small rounded chip filled with a colour label's colour. The "no label" chip is
// hollow; with ShowCross it is crossed out, the look of the choice that removes a label.

#include "controls/unit_services.h"
#include "vector/scene/shapes.h"

namespace zf {

// The fill colour of a label as #AARRGGBB text; transparent for clcNone and values out of range.
const char* ColorLabelFill(TvxColorLabelColor Value);

class TvxColorLabelItem : public TvxRectangle {
    ZF_CLASS(TvxColorLabelItem, TvxRectangle)
public:
    using TvxRectangle::TvxRectangle;
    void AfterConstruction() override;
    void Paint() override;

    TvxColorLabelColor ColorLabel() const { return FColorLabel; }
    void SetColorLabel(TvxColorLabelColor Value);
    bool ShowCross() const { return FShowCross; }
    void SetShowCross(bool Value);

private:
    TvxColorLabelColor FColorLabel = clcNone;
    bool FShowCross = false;
};

} // namespace zf
