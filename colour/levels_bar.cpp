/*
 * Lets the user set a black, a midtone and a white point by dragging three handles along one
 * track. The setters keep the points in order, recompute the handle rectangles and report through
 * OnChange. MouseDown records which handle was hit and where the points stood, MouseMove works
 * from that record, and EndDrag sends the report that black and white hold back during a drag.
 * Dragging an outer handle also carries the midtone along in proportion.
 */
#include "colour/levels_bar.h"

#include <algorithm>

#include "framework/translation.h"
#include "platform/lcl/cursors.h"
#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"

namespace zf {

ZF_PUBLISHED(TvxHistogramTrackbar) {
    using T = TvxHistogramTrackbar;
    c.Property("PosBlack", &T::PosBlack, &T::SetPosBlack).Default(0);
    c.Property("PosGray", &T::PosGray, &T::SetPosGray).Default(128);
    c.Property("PosWhite", &T::PosWhite, &T::SetPosWhite).Default(255);
    c.Property("ThumbBlack", &T::ThumbBlack, &T::SetThumbBlack);
    c.Property("ThumbGray", &T::ThumbGray, &T::SetThumbGray);
    c.Property("ThumbWhite", &T::ThumbWhite, &T::SetThumbWhite);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}

namespace {

// The right half of a drop, the left half, and a whole drop.
constexpr const char* BlackThumbPath =
    "M347.335,324.683c0,7.199-2.682,13.377-8.047,18.532c-5.363,5.156-11.793,7.731-19.281,7.731v-79.492 "
    "c1.771,7.309,3.783,13.129,6.031,17.46c2.25,4.333,5.682,9.023,10.289,14.068l1.99,2.148 "
    "C344.331,311.651,347.335,318.17,347.335,324.683z";
constexpr const char* WhiteThumbPath =
    "M329.024,305.132l1.99-2.148c4.607-5.045,8.039-9.735,10.289-14.068c2.248-4.331,4.26-10.151,6.031-17.46 "
    "v79.492c-7.488,0-13.918-2.575-19.281-7.731c-5.365-5.155-8.047-11.333-8.047-18.532 "
    "C320.007,318.17,323.011,311.651,329.024,305.132z";
constexpr const char* GrayThumbPath =
    "M 319.072,276.575 C 320.739,283.971 322.835,289.711 325.167,294.002 C 327.499,298.293 331.059,302.938 "
    "335.838,307.935 C 342.073,314.39 345.188,320.844 345.188,327.296 C 345.188,334.424 342.407,340.541 "
    "336.842,345.647 C 331.279,350.752 324.69,353.304 317.076,353.304 C 309.462,353.304 302.873,350.752 "
    "297.309,345.647 C 291.745,340.541 288.964,334.424 288.964,327.296 C 288.964,320.844 292.079,314.39 "
    "298.314,307.935 C 303.093,302.938 306.653,298.293 308.985,294.002 C 311.317,289.711 317.405,283.971 "
    "319.072,276.575 Z";

// Clamps before narrowing: 200 + 100 becomes 255, where a plain cast to a byte would give 44.
uint8_t Level(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

} // namespace

TvxHistogramTrackbar::TvxHistogramTrackbar(TComponent* AOwner) : TvxControl(AOwner) {}

// Creates the three owned handle shapes and brings the points to their starting values through the
// setters.
void TvxHistogramTrackbar::AfterConstruction() {
    TvxControl::AfterConstruction();
    SetHitTest(true);
    SetWidth(255);
    // Placeholders that differ from the values set at the end. The setters return at once when
    // nothing changes, so equal values here would skip their work.
    FPosBlack = 1;
    FPosGray = 126;
    FPosWhite = 254;
    FHandleWidth = 8;
    FHandleHeight = 12;
    // The handle size must be known before the height and the rectangles are derived from it.
    SetHeight(FHandleHeight);
    UpdateHandleRects();
    FThumbBlack = Create<TvxPathData>();
    FThumbBlack->SetData(BlackThumbPath);
    FThumbGray = Create<TvxPathData>();
    FThumbGray->SetData(GrayThumbPath);
    FThumbWhite = Create<TvxPathData>();
    FThumbWhite->SetData(WhiteThumbPath);
    SetPosBlack(0);
    SetPosGray(127);
    SetPosWhite(255);
}

void TvxHistogramTrackbar::BeforeDestruction() {
    TvxControl::BeforeDestruction();
    FOnChange = nullptr;
    FreeAndNil(FThumbBlack);
    FreeAndNil(FThumbGray);
    FreeAndNil(FThumbWhite);
}

// Copies into the owned path instead of taking over the pointer, so the caller keeps its object.
// The path must exist, which holds from AfterConstruction until BeforeDestruction.
void TvxHistogramTrackbar::SetThumbBlack(TvxPathData* Value) {
    FThumbBlack->Assign(Value);
}
void TvxHistogramTrackbar::SetThumbGray(TvxPathData* Value) {
    FThumbGray->Assign(Value);
}
void TvxHistogramTrackbar::SetThumbWhite(TvxPathData* Value) {
    FThumbWhite->Assign(Value);
}

// --- the three points

void TvxHistogramTrackbar::SetPosBlack(uint8_t Value) {
    if (Value == FPosBlack) return;
    FPosBlack = static_cast<uint8_t>(std::clamp<int>(std::min({Value, FPosGray, FPosWhite}), 0, 253));
    UpdateHandleRects();
    Repaint();
    // A drag reports its end once instead of every step.
    if (FDragBlack)
        FDragMoved = true;
    else
        DoChange();
}

// Held between the two outer points. There is no drag test here, so each change is reported at
// once, including the steps in which the midtone follows a black or white drag.
void TvxHistogramTrackbar::SetPosGray(uint8_t Value) {
    if (Value == FPosGray) return;
    FPosGray = static_cast<uint8_t>(std::clamp<int>(std::min(std::max(Value, FPosBlack), FPosWhite), 1, 254));
    UpdateHandleRects();
    Repaint();
    DoChange();
}

// The mirror of SetPosBlack: a request below the midtone ends on it, and during a white drag the
// report waits for EndDrag.
void TvxHistogramTrackbar::SetPosWhite(uint8_t Value) {
    if (Value == FPosWhite) return;
    FPosWhite = static_cast<uint8_t>(std::clamp<int>(std::max({Value, FPosBlack, FPosGray}), 2, 255));
    UpdateHandleRects();
    Repaint();
    if (FDragWhite)
        FDragMoved = true;
    else
        DoChange();
}

void TvxHistogramTrackbar::Reset() {
    BeginUpdate();
    SetPosBlack(0);
    SetPosGray(127);
    SetPosWhite(255);
    EndUpdate();
    Repaint();
    // The setters stay silent for points that do not change, so this call makes sure a reset is
    // reported at least once.
    DoChange();
}

void TvxHistogramTrackbar::DoChange() {
    if (FOnChange) FOnChange(this);
}

// Keeps a copy, because MouseMove replaces the visible hint with handle texts and needs the
// control's own text to go back to.
void TvxHistogramTrackbar::SetHint(const std::string& Value) {
    FSavedHint = Value;
    TvxControl::SetHint(Value);
}

// --- painting

void TvxHistogramTrackbar::UpdateHandleRects() {
    const float w = Width(), hw = FHandleWidth, hh = FHandleHeight;
    auto x = [w](uint8_t p) { return p / 255.0f * w; };
    FBlackRect = {x(FPosBlack), 0, x(FPosBlack) + hw / 2, hh};
    FGrayRect = {x(FPosGray) - hw / 2, 0, x(FPosGray) + hw / 2, hh};
    FWhiteRect = {x(FPosWhite) - hw / 2, 0, x(FPosWhite), hh};
}

void TvxHistogramTrackbar::DrawHandle(TvxCanvas* ACanvas, TvxPathData* Path, const TvxRect& R, bool Dragged,
                                      TvxColor FillColor, TvxColor OutlineColor, float OutlineOpacity,
                                      float Opacity) {
    ACanvas->Fill()->SetSolidColor(Dragged ? 0x772598C7 : FillColor);
    // Twice, for a denser edge.
    ACanvas->FillPath(Path, R, Opacity);
    ACanvas->FillPath(Path, R, Opacity);
    ACanvas->Stroke()->SetSolidColor(OutlineColor);
    ACanvas->DrawPath(Path, R, OutlineOpacity * Opacity);
}

void TvxHistogramTrackbar::Paint() {
    TvxControl::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // The width may have changed without any point moving, so the rectangles are worked out
    // afresh.
    UpdateHandleRects();
    const float w = Width(), hh = FHandleHeight, opacity = AbsoluteOpacity();
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->SetStrokeThickness(1);
    canvas->SetStrokeDash(vxDashSolid);

    const TvxRect track{0, hh / 2, w, hh / 2 + 3};
    canvas->Fill()->SetSolidColor(0xFFFFFFFF);
    canvas->Stroke()->SetSolidColor(0xFFFFFFFF);
    canvas->FillRect(track, 1.5f, 1.5f, AllCorners, 0.2f * opacity, vxCornerRound);
    canvas->DrawRect(track, 1.5f, 1.5f, AllCorners, 0.2f * opacity, vxCornerRound);
    // The track's inner line is filled black from the left end to the middle of the black handle,
    // and white from the middle of the white handle to the right end.
    canvas->Fill()->SetSolidColor(0xFF000000);
    canvas->FillRect({0, track.Top + 1, (FBlackRect.Left + FBlackRect.Right) / 2, track.Bottom - 1}, 0, 0,
                     AllCorners, 0.8f * opacity, vxCornerRound);
    canvas->Fill()->SetSolidColor(0xFFFFFFFF);
    canvas->FillRect({(FWhiteRect.Left + FWhiteRect.Right) / 2, track.Top + 1, w, track.Bottom - 1}, 0, 0,
                     AllCorners, 0.8f * opacity, vxCornerRound);

    // The midtone is drawn first and so lies under the outer handles where they overlap. MouseDown
    // follows the same order by giving black and white precedence.
    DrawHandle(canvas, FThumbGray, FGrayRect, FDragGray, 0xFF444444, 0xFFFFFFFF, 0.2f, opacity);
    DrawHandle(canvas, FThumbBlack, FBlackRect, FDragBlack, 0xFF000000, 0xFFFFFFFF, 0.3f, opacity);
    DrawHandle(canvas, FThumbWhite, FWhiteRect, FDragWhite, 0xFFFFFFFF, 0xFF666666, 0.8f, opacity);
}

// --- the pointer

void TvxHistogramTrackbar::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    // Moves are measured from this press and not from the previous move, so rounding does not add
    // up over a long drag.
    FPressX = X;
    FGrayAtPress = FPosGray;
    FDragMoved = false;
    FDragBlack = vxPtInRect({X, Y}, FBlackRect);
    FDragWhite = vxPtInRect({X, Y}, FWhiteRect);
    // The midtone gets the press only where neither outer handle is hit; otherwise it could cover
    // a handle that is painted above it.
    FDragGray = vxPtInRect({X, Y}, FGrayRect) && !FDragBlack && !FDragWhite;
    if (FDragBlack) FPressValue = FPosBlack;
    if (FDragGray) FPressValue = FPosGray;
    if (FDragWhite) FPressValue = FPosWhite;
    if (FDragBlack || FDragGray || FDragWhite) Capture();
    Repaint();
}

void TvxHistogramTrackbar::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!Shift.Empty()) {
        const float w = Width() > 0 ? Width() : 1;
        // Converts the distance to levels: on a 510 wide track, 20 units are 10 levels. The
        // fallback width of 1 avoids a division by zero, and the clamp comes before the narrowing
        // to int.
        const int d = static_cast<int>(std::clamp<int64_t>(Round((X - FPressX) * 255 / w), -255, 255));
        if (FDragBlack) {
            SetPosBlack(Level(FPressValue + d));
            // Against the white point; a black point held on it leaves the midtone where it is.
            const int span = FPosWhite - FPressValue;
            if (span != 0) {
                // Moves the midtone by its share of the distance to white. From 0, 127, 255 with d
                // = 50 the black point goes to 50 and g is 128 / 255 * 50, rounded to 25, so the
                // midtone lands on 152, close to the middle of 50..255. The floor of 127 applies
                // throughout a black drag.
                const int g = static_cast<int>(
                    std::clamp<int64_t>(Round(double(FPosWhite - FGrayAtPress) / span * d), -255, 255));
                SetPosGray(Level(std::max(FGrayAtPress + g, 127)));
            }
        } else if (FDragGray) {
            SetPosGray(Level(FPressValue + d));
        } else if (FDragWhite) {
            SetPosWhite(Level(FPressValue + d));
            const int span = FPressValue - FPosBlack;
            if (span != 0) {
                // The same share measured from the black point. From 0, 127, 255 with d = -50
                // white goes to 205 and g is -25, so the midtone lands on 102. Here 127 is the
                // ceiling.
                const int g = static_cast<int>(
                    std::clamp<int64_t>(Round(double(FGrayAtPress - FPosBlack) / span * d), -255, 255));
                SetPosGray(Level(std::min(FGrayAtPress + g, 127)));
            }
        }
        // Hover flags, cursor and hint stay frozen while a button or modifier key is held.
        return;
    }
    // A move with nothing held means no drag is going on, so leftover flags are dropped before the
    // hover test.
    FDragBlack = FDragGray = FDragWhite = false;
    UpdateHandleRects();
    FOverBlack = vxPtInRect({X, Y}, FBlackRect);
    FOverGray = vxPtInRect({X, Y}, FGrayRect);
    FOverWhite = vxPtInRect({X, Y}, FWhiteRect);
    SetCursor(FOverBlack || FOverGray || FOverWhite ? lcl::crHandPoint : lcl::crDefault);
    if (!ShowHint()) return;
    // The base setter: the saved hint stays the control's own.
    if (FOverBlack)
        TvxControl::SetHint(TranslateText("black point, double click to reset"));
    else if (FOverGray)
        TvxControl::SetHint(TranslateText("midtones, double click to reset"));
    else if (FOverWhite)
        TvxControl::SetHint(TranslateText("white point, double click to reset"));
    else
        TvxControl::SetHint(FSavedHint);
}

// Shared by MouseUp and MouseLeave. The pending report is cleared here, so when both arrive the
// second finds nothing to send.
void TvxHistogramTrackbar::EndDrag() {
    const bool report = FDragMoved;
    FDragBlack = FDragGray = FDragWhite = false;
    FDragMoved = false;
    FPressValue = 0;
    FPressX = 0;
    FGrayAtPress = 0;
    // Sent after the drag flags are down, so a handler that moves a point gets an immediate report
    // and does not mark a drag that has ended.
    if (report) DoChange();
}

void TvxHistogramTrackbar::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    EndDrag();
    if (Captured()) ReleaseCapture();
    Repaint();
}

void TvxHistogramTrackbar::MouseLeave() {
    TvxControl::MouseLeave();
    EndDrag();
    FOverBlack = FOverGray = FOverWhite = false;
    Repaint();
}

// Uses the hover flags from the last move made with nothing held, so the pointer must have passed
// over the handle first. If the second press has already begun a drag, the black and white changes
// are reported on release.
void TvxHistogramTrackbar::DblClick() {
    TvxControl::DblClick();
    if (FOverBlack) SetPosBlack(0);
    if (FOverGray) SetPosGray(127);
    if (FOverWhite) SetPosWhite(255);
}

} // namespace zf
