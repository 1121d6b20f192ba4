/*
 * Draws a picture's white-balance setting as a small rounded frame holding an icon. A fixed table
 * pairs each setting with its hint, icon size and outline. AfterConstruction builds the icon child
 * once and then calls SetWhiteBalance, which does the later switching too: it picks a table row,
 * sets the hint and reshapes the same icon object.
 */
#include "colour/white_balance.h"

#include "framework/translation.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"
#include "vector/scene/path_object.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxMacWhiteBalance)

namespace {

// One row of the badge table. SetWhiteBalance uses the enum value as the row index, so rows must
// stay in the order of TvxWhiteBalance, and a new value needs its row at the same place.
struct TBadge {
    const char* Hint;
    float Width, Height;
    const char* Path;
};

// The outlines are fitted into the icon's rectangle, so only their proportions matter.
const TBadge cBadges[] = {
    {"Auto White Balance", 18, 11,
     "M0,11 L2,0 L3,0 L5,11 L4,11 L3.4,8 L1.6,8 L1,11 Z M1.8,7 L2.5,3 L3.2,7 Z "
     "M6,0 L7,0 L8,8 L9.2,0 L9.8,0 L11,8 L12,0 L13,0 L11.5,11 L10.5,11 L9.5,4 L8.5,11 L7.5,11 Z "
     "M14,0 L16.5,0 C18,0 18,5 16.8,5.3 C18.3,5.7 18.3,11 16.5,11 L14,11 Z "
     "M15,1 L16.2,1 C17,1 17,5 16.2,5 L15,5 Z M15,6 L16.3,6 C17.3,6 17.3,10 16.3,10 L15,10 Z"},
    {"Daylight", 13, 13,
     "M3.5,6.5 A3,3 0 1 0 9.5,6.5 A3,3 0 1 0 3.5,6.5 Z M6,0 H7 V2.5 H6 Z M6,10.5 H7 V13 H6 Z "
     "M0,6 H2.5 V7 H0 Z M10.5,6 H13 V7 H10.5 Z M1.7,2.4 L2.4,1.7 L4.2,3.5 L3.5,4.2 Z "
     "M8.8,3.5 L10.6,1.7 L11.3,2.4 L9.5,4.2 Z M1.7,10.6 L3.5,8.8 L4.2,9.5 L2.4,11.3 Z "
     "M8.8,9.5 L9.5,8.8 L11.3,10.6 L10.6,11.3 Z"},
    {"Shade", 18, 11, "M9,0 L18,5.5 L16,5.5 L16,11 L2,11 L2,5.5 L0,5.5 Z M7.5,11 L10.5,11 L10.5,7 L7.5,7 Z"},
    {"Cloudy, twilight, sunset", 16, 10,
     "M3.5,10 A3.5,3.5 0 0 1 3,3 A4,4 0 0 1 10.5,1.5 A3.5,3.5 0 0 1 13,5 A2.5,2.5 0 0 1 12.5,10 Z"},
    {"Tungsten light", 14, 12,
     "M7,0 A4.5,4.5 0 0 1 9.5,8.2 L9.5,10 L4.5,10 L4.5,8.2 A4.5,4.5 0 0 1 7,0 Z "
     "M5,10.6 L9,10.6 L9,11.2 L8,12 L6,12 L5,11.2 Z M0,4 H2 V5 H0 Z M12,4 H14 V5 H12 Z"},
    {"White fluorescent light", 13, 12,
     "M0,5 H13 V7.5 H0 Z M2,0 H3 V3.5 H2 Z M6,0 H7 V3.5 H6 Z M10,0 H11 V3.5 H10 Z "
     "M2,9 H3 V12 H2 Z M6,9 H7 V12 H6 Z M10,9 H11 V12 H10 Z"},
    {"White Balance: Flash", 7, 11,
     "M 315,286.575 L 326.094,287.200 L 315.625,306.575 L 340.313,306.575 L 309.063,349.075 L 325.469,316.575 "
     "L 298.594,316.575 L 315,286.575 Z"},
    {"White Balance in degrees Kelvin", 11, 11,
     "M165.106,187.5h-5.61l-5.903-10.078l-3.516,3.589v6.489h-4.336v-21.475h4.336v9.536l8.76-9.536h5.83l-8.086,"
     "8.364\tL165.106,187.5z"},
    {"Custom White Balance", 21, 10,
     "M0,1 H21 V2 H0 Z M0,5 H21 V6 H0 Z M0,8.5 H21 V9.5 H0 Z M4,0 H7 V3 H4 Z M13,3.5 H16 V7.5 H13 Z "
     "M8,7 H11 V10 H8 Z"},
};

} // namespace

TvxMacWhiteBalance::TvxMacWhiteBalance(TComponent* AOwner) : TvxRectangle(AOwner) {}

// The base class runs first, then the frame is styled and the icon is built, because the closing
// SetWhiteBalance call writes to the icon.
void TvxMacWhiteBalance::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    SetWidth(25);
    SetHeight(16);
    SetxRadius(3);
    SetyRadius(3);
    Fill()->SetStyle(vxBrushNone);
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor("#FF000000");
    SetShowHint(true);
    // A stored value other than wbAuto makes the closing assignment take effect.
    FWhiteBalance = wbFlash;
    FIcon = Create<TvxPath>(this);
    FIcon->SetStored(false);
    FIcon->SetLocked(true);
    FIcon->Fill()->SetStyle(vxBrushSolid);
    FIcon->Fill()->SetColor("#FF000000");
    FIcon->Stroke()->SetStyle(vxBrushNone);
    FIcon->SetWrapMode(vxPathFit);
    FIcon->SetWidth(14);
    FIcon->SetHeight(14);
    FIcon->SetAlign(vaCenter);
    AddObject(FIcon);
    // Fills in the hint and outline, and replaces the 14 by 14 size above with the first row's 18
    // by 11.
    SetWhiteBalance(wbAuto);
}

void TvxMacWhiteBalance::BeforeDestruction() {
    // The icon is a child: the tree frees it.
    FIcon = nullptr;
    TvxRectangle::BeforeDestruction();
}

void TvxMacWhiteBalance::SetWhiteBalance(TvxWhiteBalance Value) {
    // An equal value ends here, so the hint keeps the language it was translated into until a
    // different value arrives.
    if (Value == FWhiteBalance) return;
    FWhiteBalance = Value;
    // Keeps the index inside the table: wbKelvin (7) uses row 7, while 42 uses row 8, the custom
    // badge. FWhiteBalance still holds 42.
    const int row = Value < wbAuto || Value > wbKelvin ? int(wbCustom) : int(Value);
    const TBadge& badge = cBadges[row];
    SetHint(TranslateText(badge.Hint));
    // The pointer is null once BeforeDestruction has run; the value and hint are still updated
    // then.
    if (FIcon) {
        FIcon->SetWidth(badge.Width);
        FIcon->SetHeight(badge.Height);
        FIcon->Data()->SetData(badge.Path);
    }
    Repaint();
}

} // namespace zf
