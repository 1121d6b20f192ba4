/*
 * Places clickable areas inside a view and finds the one under a point. A TLvHotSpot stores its
 * rectangle as offsets and sizes; CalcHotRect turns these into view coordinates from the anchors
 * and the scale in percent, and CalcPolygon turns that rectangle about its centre when an angle is
 * set. Nothing computed is kept, so each hit test works the placement out again from the view and
 * scale it is given. TLVHotSpots searches its spots from the last index to the first, so the later
 * one wins where spots overlap.
 */
#include "helpers/files/hot_spots.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rtl/lists.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TLvHotSpot) {
    using T = TLvHotSpot;
    c.Property("HotID", &T::HotID, &T::SetHotID);
    c.Property("Left", &T::Left, &T::SetLeft);
    c.Property("Top", &T::Top, &T::SetTop);
    c.Property("Width", &T::Width, &T::SetWidth);
    c.Property("Height", &T::Height, &T::SetHeight);
    c.Property("Cursor", &T::Cursor, &T::SetCursor);
    c.Property("Alignment", &T::Alignment, &T::SetAlignment);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("Visible", &T::Visible, &T::SetVisible);
    c.Property("Scaled", &T::Scaled, &T::SetScaled);
    c.Property("Tag", &T::Tag, &T::SetTag);
    c.Property("Tag2", &T::Tag2, &T::SetTag2);
    c.Property("Fixed", &T::Fixed, &T::SetFixed);
    c.Property("Angle", &T::Angle, &T::SetAngle);
    c.Property("PrivateHandling", &T::PrivateHandling, &T::SetPrivateHandling);
    c.Property("PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
    c.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth);
    c.Property("BorderColor", &T::BorderColor, &T::SetBorderColor);
    c.Property("Hollow", &T::Hollow, &T::SetHollow);
    c.Property("Hover", &T::Hover, &T::SetHover);
    c.Property("Static", &T::Static, &T::SetStatic);
    c.Property("Bitmap", &T::Bitmap, &T::SetBitmap);
    c.Property("SelectedBitmap", &T::SelectedBitmap, &T::SetSelectedBitmap);
    c.Property("HighlightBitmap", &T::HighlightBitmap, &T::SetHighlightBitmap);
    c.Property("SelectedHighlightBitmap", &T::SelectedHighlightBitmap, &T::SetSelectedHighlightBitmap);
    c.Property("DisabledBitmap", &T::DisabledBitmap, &T::SetDisabledBitmap);
    c.Property("DrawStyle", &T::DrawStyle, &T::SetDrawStyle);
    c.Property("Caption", &T::Caption, &T::SetCaption).Kind(tkWString);
    c.Property("HintText", &T::HintText, &T::SetHintText).Kind(tkWString);
    c.Property("BitmapScaleFactor", &T::BitmapScaleFactor, &T::SetBitmapScaleFactor);
    c.Property("ClickType", &T::ClickType, &T::SetClickType);
    c.Property("ActiveKinds", &T::ActiveKinds, &T::SetActiveKinds);
    // From here on the same member is given for reading and writing: the handlers are plain
    // members without a setter.
    c.Property("OnClick", &T::OnClick, &T::OnClick);
    c.Property("OnRequestGraphic", &T::OnRequestGraphic, &T::OnRequestGraphic);
    c.Property("OnRequestCursor", &T::OnRequestCursor, &T::OnRequestCursor);
    c.Property("OnCustomDraw", &T::OnCustomDraw, &T::OnCustomDraw);
    c.Property("OnCanDraw", &T::OnCanDraw, &T::OnCanDraw);
    c.Property("OnIsEnabled", &T::OnIsEnabled, &T::OnIsEnabled);
    c.Property("OnMouseDown", &T::OnMouseDown, &T::OnMouseDown);
    c.Property("OnMouseUp", &T::OnMouseUp, &T::OnMouseUp);
    c.Property("OnMouseMove", &T::OnMouseMove, &T::OnMouseMove);
    c.Property("OnGetHintText", &T::OnGetHintText, &T::OnGetHintText);
    c.Property("OnHotRectCalculate", &T::OnHotRectCalculate, &T::OnHotRectCalculate);
}

ZF_PUBLISHED(TLVHotSpots) {
    c.Property("Enabled", &TLVHotSpots::Enabled, &TLVHotSpots::SetEnabled);
}

namespace {

// The right and bottom edges lie outside, so two spots that share an edge do not both claim a
// point on it: with Left 0 and Right 10, X = 9 is inside and X = 10 is not.
bool Inside(const TRect& r, TPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// One axis of CalcHotRect: near is alLeft or alTop, far alRight or alBottom.
void PlaceAxis(int& nearEdge, int& farEdge, int viewNear, int viewFar, int offset, int size, bool nearSet,
               bool farSet, bool fills) {
    if (nearSet) {
        nearEdge = viewNear + offset;
        if (!farSet) farEdge = nearEdge + size;
    }
    if (!farSet) return;
    farEdge = viewFar - offset;
    if (!nearSet) {
        nearEdge = farEdge - size;
    } else if (!fills) {
        // anchored to both edges: centred, the offset counted from the centre
        const int middle = nearEdge + (farEdge - nearEdge) / 2;
        nearEdge = middle - size / 2 + offset;
        farEdge = nearEdge + size;
    }
}

} // namespace

// The scale is a percentage: 40 at 150 gives 60. A spot that is not scaled keeps its stored values
// whatever scale the caller passes.
int TLvHotSpot::Scale(int value, double scale) const {
    if (!FScaled) scale = 100;
    return static_cast<int>(Round(value / 100.0 * scale));
}

void TLvHotSpot::SetLeft(int value) {
    // The far edge is set first, while Width() is still asked of the unmoved rectangle, so the
    // spot moves without changing size: with a width of 50, SetLeft(30) puts Right at 80. SetTop
    // follows the same order.
    FRect.Right = value + Width();
    FRect.Left = value;
}

void TLvHotSpot::SetTop(int value) {
    FRect.Bottom = value + Height();
    FRect.Top = value;
}

TRect TLvHotSpot::CalcHotRect(const TRect& View, double Scale) {
    // Works on a copy, so the defaults filled in below do not alter the stored alignment.
    TAlignSet anchors = FAlignment;
    if (anchors.Empty()) anchors = {alTop, alLeft};
    if (anchors.Contains(alClient)) anchors = {alTop, alBottom, alLeft, alRight, alClient};
    // Each axis needs an anchor for PlaceAxis to set both edges: alRight alone becomes top right,
    // alBottom alone bottom left.
    if (!anchors.Contains(alLeft) && !anchors.Contains(alRight)) anchors.Include(alLeft);
    if (!anchors.Contains(alTop) && !anchors.Contains(alBottom)) anchors.Include(alTop);
    const bool fills = anchors.Contains(alClient) || anchors.Contains(alCustom);
    TRect r = FRect;
    // The parameter Scale hides the method of that name, hence this->Scale.
    PlaceAxis(r.Left, r.Right, View.Left, View.Right, this->Scale(FRect.Left, Scale),
              this->Scale(Width(), Scale), anchors.Contains(alLeft), anchors.Contains(alRight), fills);
    PlaceAxis(r.Top, r.Bottom, View.Top, View.Bottom, this->Scale(FRect.Top, Scale),
              this->Scale(Height(), Scale), anchors.Contains(alTop), anchors.Contains(alBottom), fills);
    // The handler comes last and may change the finished rectangle, so hit tests and the polygon
    // follow its version too.
    DoHotRectCalculate(r);
    return r;
}

TRect TLvHotSpot::CalcPolygon(const TRect& View, TPoint (&Corners)[4], double Scale) {
    const TRect r = CalcHotRect(View, Scale);
    auto unturned = [&] {
        Corners[0] = {r.Left, r.Top};
        Corners[1] = {r.Right, r.Top};
        Corners[2] = {r.Right, r.Bottom};
        Corners[3] = {r.Left, r.Bottom};
        return r;
    };
    const int hw = std::abs(r.Left - r.Right) / 2;
    const int hh = std::abs(r.Top - r.Bottom) / 2;
    // too thin to turn about its centre: it keeps its unturned corners
    if (FAngle == 0 || hw == 0 || hh == 0) return unturned();
    const double theta = FAngle * std::numbers::pi / 180;
    // Angle from the centre to the unturned top right corner. An 80 by 60 rectangle has hw 40 and
    // hh 30, so radius is 50 and base about 36.87 degrees.
    const double base = std::atan(static_cast<double>(hh) / hw);
    const double radius = std::sqrt(double(hw) * hw + double(hh) * hh);
    const TPoint center{r.Left + hw, r.Top + hh};
    const double w = r.Right - r.Left;
    const double h = r.Bottom - r.Top;
    const double twoR2 = 2 * radius * radius;
    // By the law of cosines, alpha and beta are the angles that the width and the height span as
    // seen from the centre. For 80 by 60, twoR2 is 5000, the cosines are -0.28 and 0.28, and the
    // angles about 106.26 and 73.74 degrees. In a 3 by 3 rectangle the halves round down to 1,
    // twoR2 is 4 and (4 - 9) / 4 = -1.25 has no arc cosine.
    double alpha = std::acos((twoR2 - w * w) / twoR2);
    double beta = std::acos((twoR2 - h * h) / twoR2);
    if (std::isnan(alpha) || std::isnan(beta)) alpha = beta = 0; // the half sizes were rounded down too far
    // The sine is subtracted because Y grows downward on the screen, so a positive angle turns the
    // spot counterclockwise.
    auto at = [&](double phi) {
        return TPoint{center.X + static_cast<int>(Round(std::cos(phi) * radius)),
                      center.Y - static_cast<int>(Round(std::sin(phi) * radius))};
    };
    // Corners keep the order of the unturned case: top left, top right, bottom right, bottom left.
    // Going counterclockwise from the top right, alpha leads to the top left, beta more to the
    // bottom left and another alpha to the bottom right.
    Corners[0] = at(base + theta + alpha);
    Corners[1] = at(base + theta);
    Corners[2] = at(base + theta + 2 * alpha + beta);
    Corners[3] = at(base + theta + alpha + beta);
    return {std::min(Corners[0].X, Corners[3].X), std::min(Corners[0].Y, Corners[1].Y),
            std::max(Corners[1].X, Corners[2].X), std::max(Corners[2].Y, Corners[3].Y)};
}

TRect TLvHotSpot::CalcBoundsRect(const TRect& View, double Scale) {
    if (FAngle == 0) return CalcHotRect(View, Scale);
    TPoint corners[4];
    return CalcPolygon(View, corners, Scale);
}

void TLvHotSpot::DoHotRectCalculate(TRect& Rect) {
    if (OnHotRectCalculate) OnHotRectCalculate(this, this, Rect);
}

// A turned spot is not hit here whatever the point; BoundsContainPoint is the test that takes an
// angle into account. FEnabled comes first, so a disabled spot does not run its OnHotRectCalculate
// handler.
bool TLvHotSpot::ContainsPoint(const TRect& View, TPoint Point, double Scale) {
    return FEnabled && FAngle == 0 && Inside(CalcHotRect(View, Scale), Point);
}

bool TLvHotSpot::BoundsContainPoint(const TRect& View, TPoint Point, double Scale) {
    return FEnabled && Inside(CalcBoundsRect(View, Scale), Point);
}

bool TLvHotSpot::CanDraw() {
    // The handler vetoes by setting cancel; without a handler the spot may be drawn.
    bool cancel = false;
    if (OnCanDraw) OnCanDraw(this, this, cancel);
    return !cancel;
}

TLVHotSpots::TLVHotSpots(TPersistent* owner, const std::string& name)
    : TXOMClass(TLvHotSpot::StaticClass(), owner, name) {}

TLvHotSpot* TLVHotSpots::Items(int index) const {
    TXOMObject* item = TXOMClass::Items(index);
    auto* hotSpot = dynamic_cast<TLvHotSpot*>(item);
    // A null item is passed on as nullptr, while an item of another class raises, so the two cases
    // stay apart.
    if (item && !hotSpot) throw EInvalidCast("Invalid class typecast");
    return hotSpot;
}

TLvHotSpot* TLVHotSpots::Add() {
    return dynamic_cast<TLvHotSpot*>(TXOMClass::Add());
}

bool TLVHotSpots::HotSpotsAt(const TRect& View, TPoint Point, TList* List, double Scale) {
    if (!List) return false;
    bool found = false;
    // Hits are appended with the highest index first, and what List already held stays in it.
    for (int i = Count() - 1; i >= 0; --i) {
        if (!Items(i)->ContainsPoint(View, Point, Scale)) continue;
        List->Add(Items(i));
        found = true;
    }
    return found;
}

TLvHotSpot* TLVHotSpots::HotSpotAt(const TRect& View, TPoint Point, double Scale) {
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->ContainsPoint(View, Point, Scale)) return Items(i);
    return nullptr;
}

TLvHotSpot* TLVHotSpots::HotSpotAtBounds(const TRect& View, TPoint Point, double Scale) {
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->BoundsContainPoint(View, Point, Scale)) return Items(i);
    return nullptr;
}

// Case is ignored, and of several spots with the same name the one with the highest index is
// returned.
TLvHotSpot* TLVHotSpots::HotSpotByName(const std::string& Name) {
    for (int i = Count() - 1; i >= 0; --i)
        if (AnsiSameText(Items(i)->Name(), Name)) return Items(i);
    return nullptr;
}

} // namespace zf
