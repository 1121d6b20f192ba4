/*
 * Draws the bookmark ribbon and switches it; creation and each change of state end in UpdateLook,
 * which sets the fill.
 */
#include "catalog/views/bookmark.h"

#include "controls/unit_services.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"

namespace zf {

ZF_PUBLISHED(TvxBookmark) {
    c.Property("IsBookmarked", &TvxBookmark::IsBookmarked, &TvxBookmark::SetIsBookmarked).Default(false);
}

void TvxBookmark::AfterConstruction() {
    TvxMacPath::AfterConstruction();
    if (gBookmarkPath) Data()->Assign(gBookmarkPath);
    Stroke()->SetColor("#FFFFFFFF");
    SetStrokeThickness(1);
    UpdateLook();
}

void TvxBookmark::Click() {
    // Toggled before the inherited Click, which runs even while disabled, so whatever that calls
    // sees the new state.
    if (Enabled()) SetIsBookmarked(!FIsBookmarked);
    TvxMacPath::Click();
}

void TvxBookmark::SetIsBookmarked(bool Value) {
    if (Value == FIsBookmarked) return;
    FIsBookmarked = Value;
    UpdateLook();
}

void TvxBookmark::UpdateLook() {
    Fill()->SetStyle(vxBrushSolid);
    // The brush stays solid; zero alpha makes the ribbon hollow.
    Fill()->SetColor(FIsBookmarked ? "#FF3C8CDC" : "#00000000");
    Repaint();
}

} // namespace zf
