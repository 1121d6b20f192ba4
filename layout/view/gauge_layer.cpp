/*
 * Draws sliders, switches and buttons over the image viewer and turns mouse input on them into
 * positions and events. Each gauge has five hot spots (bar, gutter, thumb and two nav buttons)
 * that live in the layer's hot spot list. Painting places these spots, and both hit testing and
 * the conversion between mouse X and position read them back, so the geometry is that of the last
 * paint. A press picks the active gauge, moves drag it, and a held nav button repeats through the
 * timer; a change of position goes from SetPosition through OnChange to the layer, which repaints
 * and reports it.
 */
#include "layout/view/gauge_layer.h"

#include <algorithm>
#include <cmath>

#include "layout/view/layout_viewer.h"
#include "framework/translation.h"
#include "layout/view/view_rects.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/timers.h"
#include "rtl/numbers.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvRepeatTimer)
ZF_IMPLEMENT_CLASS(TcvGauge)
ZF_IMPLEMENT_CLASS(TcvGauges)
ZF_IMPLEMENT_CLASS(TcvGaugeLayer)

namespace {

// An empty rectangle is not treated specially: joining with {} would stretch the result to the
// point (0, 0). Unite keeps its First flag for that reason.
TRect Union(const TRect& A, const TRect& B) {
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

// Color (a component-library colour) at Opacity blended over R, cut to the clip rectangle.
void FillBlend(TBitmap32* B, const TRect& R, int32_t Color, uint8_t Opacity) {
    TRect c = B->ClipRect();
    TColor32 f = ColorWithAlpha(Color, Opacity);
    // Starting from the larger of both edges and ending at the smaller one cuts R to the clip;
    // where they do not meet, the loops run no turn.
    for (int y = std::max(R.Top, c.Top); y < std::min(R.Bottom, c.Bottom); ++y)
        for (int x = std::max(R.Left, c.Left); x < std::min(R.Right, c.Right); ++x)
            B->SetPixel(x, y, BlendColor32(f, B->Pixel(x, y)));
}

// The clip test is made for each pixel, so Edge and Line may be given coordinates outside the
// bitmap, as happens when a bar is wider than the view.
void BlendPixel(TBitmap32* B, int X, int Y, TColor32 F) {
    TRect c = B->ClipRect();
    if (X >= c.Left && X < c.Right && Y >= c.Top && Y < c.Bottom) B->SetPixel(X, Y, BlendColor32(F, B->Pixel(X, Y)));
}

// A raised (positive contrast) or sunken (negative) edge: light on the top and left, dark on the bottom and
// right, or the other way round.
void Edge(TBitmap32* B, const TRect& R, int Contrast) {
    // The contrast sets the strength of the edge: 20 gives alpha 120, 5 gives 30, and large values
    // stop at 255 instead of wrapping in the byte.
    uint8_t a = uint8_t(std::min(255, std::abs(Contrast) * 6));
    TColor32 light = SetAlpha(clWhite32, a), dark = SetAlpha(clBlack32, a);
    if (Contrast < 0) std::swap(light, dark);
    for (int x = R.Left; x < R.Right; ++x) {
        BlendPixel(B, x, R.Top, light);
        BlendPixel(B, x, R.Bottom - 1, dark);
    }
    // The corner rows were drawn by the loop above; leaving them out here keeps the corners from
    // being blended twice.
    for (int y = R.Top + 1; y < R.Bottom - 1; ++y) {
        BlendPixel(B, R.Left, y, light);
        BlendPixel(B, R.Right - 1, y, dark);
    }
}

// A horizontal or vertical line without its last pixel.
void Line(TBitmap32* B, int X1, int Y1, int X2, int Y2, TColor32 C) {
    if (Y1 == Y2) {
        for (int x = std::min(X1, X2); x < std::max(X1, X2); ++x) BlendPixel(B, x, Y1, C);
    } else {
        // Lines that are not horizontal are taken as vertical at X1, and X2 is ignored.
        for (int y = std::min(Y1, Y2); y < std::max(Y1, Y2); ++y) BlendPixel(B, X1, y, C);
    }
}

void SetupFont(TFont32* F, const char* Name, int Points, int32_t Color) {
    TFontSpec spec = F->Spec();
    spec.Name = Name;
    // Points become pixels at 96 to the inch, so 9 points give 12. The negative sign asks for the
    // height of the characters and not of the whole cell.
    spec.Height = -MulDiv(Points, 96, 72);
    F->SetSpec(spec);
    F->SetColor(Color);
}

} // namespace

// --- TcvRepeatTimer -------------------------------------------------------------------------------

TcvRepeatTimer::~TcvRepeatTimer() {
    // The timer was created without an owner, so it is freed here, and its handler, which holds
    // this object, goes with it.
    if (FTimer) FTimer->Free();
}

// The value is remembered even before there is a timer; Start hands it over.
void TcvRepeatTimer::SetInterval(uint32_t Value) {
    FInterval = Value;
    if (FTimer) FTimer->SetInterval(Value);
}

// The platform timer is made at the first start, so a layer whose nav buttons are never held does
// not need one. A second Start on a running timer only sets the interval and enables it again.
void TcvRepeatTimer::Start() {
    FRunning = true;
    if (!FTimer) {
        FTimer = Create<TTimer>(nullptr);
        // Kept off until the handler and the interval are in place.
        FTimer->SetEnabled(false);
        FTimer->SetOnTimer([this](TObject*) { Tick(); });
    }
    FTimer->SetInterval(FInterval);
    FTimer->SetEnabled(true);
}

void TcvRepeatTimer::Stop() {
    FRunning = false;
    if (FTimer) FTimer->SetEnabled(false);
}

// --- TcvGauge -------------------------------------------------------------------------------------

TcvGauge::TcvGauge(TCollection* Collection) : TCollectionItem(Collection) {
    FTitleFont.reset(Create<TFont32>());
    SetupFont(FTitleFont.get(), "Tahoma", 11, 0x00FF00);
}

// The gauge frees its spots although they sit in the layer's list, so it must be destroyed while
// that list still exists.
TcvGauge::~TcvGauge() {
    for (TLvHotSpot*& s : FSpots)
        if (s) {
            s->Free();
            s = nullptr;
        }
}

// The null test matters: slots without a spot hold null, and a null argument would otherwise be
// found among them.
bool TcvGauge::OwnsSpot(const TLvHotSpot* H) const { return H && std::find(std::begin(FSpots), std::end(FSpots), H) != std::end(FSpots); }

// Clamped on reading as well, since MinValue and MaxValue can change after the position was
// stored. The inner max keeps the bounds in order for std::clamp: with a maximum below the minimum
// the result is MinValue.
int TcvGauge::Position() const { return std::clamp(FPosition, MinValue, std::max(MinValue, MaxValue)); }

void TcvGauge::SetPosition(int Value) {
    Value = std::clamp(Value, MinValue, std::max(MinValue, MaxValue));
    // An unchanged position gives no notice, so dragging within one step neither repaints nor
    // fires events.
    if (Value == FPosition) return;
    FPosition = Value;
    DoChange();
}

void TcvGauge::DoChange() {
    if (OnChange) OnChange(this);
}

void TcvGauge::SetVisible(bool Value) {
    FVisible = Value;
    // Only the bar, gutter and thumb; the nav spots, 3 and 4, follow SetShowNavButtons.
    for (int i = 0; i < 3; ++i)
        if (FSpots[i]) FSpots[i]->SetVisible(Value);
}

void TcvGauge::SetEnabled(bool Value) {
    FEnabled = Value;
    // The nav spots are left alone here as well; the layer's MouseDown asks the gauge itself
    // whether it is enabled before it reacts.
    for (int i = 0; i < 3; ++i)
        if (FSpots[i]) FSpots[i]->SetEnabled(Value);
}

void TcvGauge::SetShowNavButtons(bool Value) {
    FShowNavButtons = Value;
    for (int i = 3; i < 5; ++i)
        if (FSpots[i]) {
            // Hiding alone would not stop clicks, because the layer's PanelSpotAt looks at Enabled
            // and not at Visible.
            FSpots[i]->SetVisible(Value);
            FSpots[i]->SetEnabled(Value);
        }
}

void TcvGauge::GetPositionName(std::string& Text) {
    if (OnPositionName) {
        OnPositionName(this, Text);
        return;
    }
    // The sign is written by hand and the digits come from the absolute value: 5 gives +5, -5
    // gives -5 and 0 gives +0.
    int p = Position();
    Text = (p < 0 ? "-" : "+") + std::to_string(std::abs(p));
}

// Without a layer only the ten digits are accepted.
bool TcvGauge::IsValidChar(char Ch) { return FLayer ? FLayer->IsValidChar(Ch) : (Ch >= '0' && Ch <= '9'); }

// Read back from the gutter's spot, so it holds what Paint or SetGutterRect placed last.
// XFromPosition and PositionFromX depend on it and work on an empty rectangle before that.
TRect TcvGauge::GutterRect() const {
    TLvHotSpot* g = FSpots[1];
    if (!g) return {};
    return {g->Left(), g->Top(), g->Left() + g->Width(), g->Top() + g->Height()};
}

void TcvGauge::PlaceSpot(TLvHotSpot* Spot, const TRect& R) {
    if (!Spot) return;
    Spot->SetLeft(R.Left);
    Spot->SetTop(R.Top);
    Spot->SetWidth(R.Right - R.Left);
    Spot->SetHeight(R.Bottom - R.Top);
}

void TcvGauge::SetGutterRect(const TRect& R) { PlaceSpot(FSpots[1], R); }

// Gives the left edge of the step of P. The gutter is shared out among MaxValue - MinValue + 1
// steps: for 0 to 1 on a gutter from 100 to 180, position 0 starts at 100 and position 1 at 100 +
// 1 / 0.02 / 100 * 80 = 140. The two factors of 100 cancel out.
int TcvGauge::XFromPosition(int P) {
    TRect g = GutterRect();
    double span = double(MaxValue - MinValue + 1) / 100;
    int x = g.Left + int(Trunc(double(P - MinValue) / span / 100 * (g.Right - g.Left)));
    return std::clamp(x, g.Left, std::max(g.Left, g.Right));
}

// The stretch of the gutter that belongs to P, with the last step ending at the gutter's right
// edge. In the example of XFromPosition, position 1 reaches from 140 to 180.
void TcvGauge::PositionBounds(int P, int& Lo, int& Hi) {
    P = std::clamp(P, MinValue, std::max(MinValue, MaxValue));
    Lo = XFromPosition(P);
    Hi = P < MaxValue ? XFromPosition(P + 1) : GutterRect().Right;
}

// The reverse of XFromPosition: on a gutter from 100 to 180 with positions 0 to 1, X 139 gives 0
// and X 140 gives 1. X equal to the right edge works out as MaxValue + 1, which the final clamp
// brings back. A gutter without width gives MinValue and avoids a division by zero.
int TcvGauge::PositionFromX(int X) {
    TRect g = GutterRect();
    int p;
    if (X < g.Left) p = MinValue;
    else if (X > g.Right) p = MaxValue;
    else if (g.Right == g.Left) p = MinValue;
    else
        p = MinValue + int(Trunc(double(MaxValue - MinValue + 1) / 100 *
                                 (double(X - g.Left) / double(g.Right - g.Left) * 100)));
    return std::clamp(p, MinValue, std::max(MinValue, MaxValue));
}

// The bar may take half the bitmap's width, less if MaxBarWidth is positive, and is placed upwards
// from the bottom of the view. Compact leaves out the gauge's own BarWidth, so PaintPanel can line
// up its buttons with the full room.
void TcvGauge::CalcBarRect(const TRect& View, TBitmap32* Bitmap, TRect& R, bool Compact, int BottomOffset) {
    int w = Bitmap->Width() / 2;
    if (MaxBarWidth > 0 && MaxBarWidth < w) w = MaxBarWidth;
    R.Bottom = View.Bottom - (int(Offset) + BottomOffset);
    R.Top = R.Bottom - BarHeight;
    switch (Align) {
        case galLeft: R.Left = View.Left + 17, R.Right = View.Left + w + 17; break;
        case galRight: R.Left = View.Right - w - 35, R.Right = View.Right - 35; break;
        case galCenter: {
            int cx = (View.Left + View.Right) / 2;
            R.Left = cx - w / 2;
            R.Right = w / 2 + cx;
            break;
        }
    }
    if (!Compact && BarWidth >= 0) {
        // A fixed width is centred in the room found above: 80 in a room from 200 to 600 gives 360
        // to 440. Right is worked out from the new Left, so the order of these two lines counts.
        R.Left = (R.Right - R.Left) / 2 + R.Left - BarWidth / 2;
        R.Right = R.Left + BarWidth;
    }
}

// The painter gets its own bitmap of the part's size and draws from (0, 0); the result is blended
// into place. True means the part is done, even if the painter drew nothing, and the callers then
// leave out their standard look.
bool TcvGauge::CustomPaint(const TcvGaugePainter& Painter, TBitmap32* Bitmap, const TRect& R) {
    if (!Painter) return false;
    auto part = MakeOwned<TcvBitmap32>();
    part->SetSize(R.Right - R.Left, R.Bottom - R.Top);
    Painter(this, part.get());
    part->SetDrawMode(dmBlend);
    part->DrawTo(Bitmap, R.Left, R.Top);
    return true;
}

void TcvGauge::PaintBar(TBitmap32* Bitmap, const TRect& R) {
    if (CustomPaint(OnPaintBar, Bitmap, R)) return;
    // A disabled bar keeps only a faint edge, so the picture shows through it.
    if (FEnabled) FillBlend(Bitmap, R, BarColor, BarOpacity);
    Edge(Bitmap, R, FEnabled ? 20 : 5);
}

void TcvGauge::PaintGutter(TBitmap32* Bitmap, const TRect& R) {
    if (CustomPaint(OnPaintGutter, Bitmap, R)) return;
    if (GutterStyle == ggsSolid) FillBlend(Bitmap, R, GutterColor, GutterOpacity);
    Edge(Bitmap, R, FEnabled ? -20 : -5);
}

void TcvGauge::PaintThumb(TBitmap32* Bitmap, const TRect& R) {
    if (CustomPaint(OnPaintThumb, Bitmap, R)) return;
    // The fill and the grip lines need an enabled thumb spot; the edge is drawn in either case.
    if (FSpots[2] && FSpots[2]->Enabled()) {
        FillBlend(Bitmap, R, ThumbColor, ThumbOpacity);
        int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
        Line(Bitmap, cx + 1, cy - 4, cx + 1, cy + 5, clBlack32);
        Line(Bitmap, cx, cy - 3, cx, cy + 4, 0xFF7F7F7F);
    }
    Edge(Bitmap, R, 20);
}

void TcvGauge::PaintNavButtons(TBitmap32* Bitmap, const TRect& Left, const TRect& Right) {
    for (const TRect* r : {&Left, &Right}) {
        FillBlend(Bitmap, *r, BarColor, BarOpacity);
        Edge(Bitmap, *r, FEnabled ? 20 : 5);
        int cx = (r->Left + r->Right) / 2, cy = (r->Top + r->Bottom) / 2;
        Line(Bitmap, cx - 2, cy - 1, cx + 5, cy - 1, clBlack32);
        Line(Bitmap, cx - 3, cy, cx + 4, cy, 0xFF7F7F7F);
        // Both buttons get a horizontal stroke and the right one a vertical stroke too, which
        // makes a minus and a plus. Comparing addresses tells the buttons apart whatever their
        // rectangles hold.
        if (r == &Right) {
            Line(Bitmap, cx + 1, cy - 4, cx + 1, cy + 3, clBlack32);
            Line(Bitmap, cx, cy - 3, cx, cy + 4, 0xFF7F7F7F);
        }
    }
}

// Works out the layout, moves the five spots to it and then paints from back to front.
// BottomOffset lifts the gauge above a row of buttons.
void TcvGauge::Paint(const TRect& View, TBitmap32* Bitmap, int BottomOffset) {
    TRect r;
    CalcBarRect(View, Bitmap, r, false, BottomOffset);
    PlaceSpot(FSpots[0], r);
    // The gutter is inset by at least half a thumb and two pixels, so a thumb centred on either
    // end of the gutter stays inside the bar.
    int gy = GutterMargin, gx = std::max(GutterMargin, ThumbWidth / 2 + 2);
    TRect gutter{r.Left + gx, r.Top + gy, r.Right - gx, r.Bottom - gy};
    // Has to come before PositionBounds below, which reads the gutter back from this spot.
    PlaceSpot(FSpots[1], gutter);
    TRect navLeft{r.Left - BarHeight, r.Top, r.Left, r.Bottom}, navRight{r.Right, r.Top, r.Right + BarHeight, r.Bottom};
    PlaceSpot(FSpots[3], navLeft);
    PlaceSpot(FSpots[4], navRight);
    int lo, hi;
    PositionBounds(Position(), lo, hi);
    // A negative width makes the thumb as wide as one step.
    int tw = ThumbWidth < 0 ? hi - lo : ThumbWidth;
    int centre;
    // Outside the middle position the thumb sits on the outer edge of its step, so it can reach
    // both ends. For 0 to 4 on a gutter from 100 to 180 the steps are 16 wide: position 0 is
    // centred at 100, position 4 at 180 and position 2 at 140, the middle of 132 to 148.
    if (ThumbAlign == talCenter || Position() == (MinValue + MaxValue) / 2) centre = (lo + hi) / 2;
    else centre = (gutter.Left + gutter.Right) / 2 < (lo + hi) / 2 ? hi : lo;
    TRect thumb{centre - tw / 2, r.Top + 2, centre - tw / 2 + tw, r.Bottom - 2};
    PlaceSpot(FSpots[2], thumb);
    PaintBar(Bitmap, r);
    PaintGutter(Bitmap, gutter);
    PaintThumb(Bitmap, thumb);
    if (FShowNavButtons) PaintNavButtons(Bitmap, navLeft, navRight);
    std::string name;
    GetPositionName(name);
    std::string label = Title.empty() ? name : Title + " " + name;
    // Takes in the nav buttons' places even when they are not shown; PaintPanel joins these areas
    // to find where the caption goes.
    FPaintedArea = Union(Union(r, navLeft), navRight);
    if (!label.empty()) {
        int w = 0, h = 0;
        FTitleFont->MeasureText(label, w, h);
        int cx = (r.Left + r.Right) / 2;
        TRect lr{cx - w / 2, r.Top - h, cx - w / 2 + w, r.Top};
        if (FEnabled) {
            // A copy is recoloured for the shadow, so the title font keeps the colour its user
            // gave it.
            TFont32 shadow;
            shadow.Assign(FTitleFont.get());
            shadow.SetColor(0);
            shadow.RenderText(Bitmap, lr.Left + 1, lr.Top - 1, label);
            FTitleFont->RenderText(Bitmap, lr.Left, lr.Top, label);
        } else {
            // The disabled look borrows the title font itself, so its opacity is saved here and
            // put back after the text.
            uint8_t opacity = FTitleFont->Opacity();
            FTitleFont->SetOpacity(128);
            FTitleFont->RenderText(Bitmap, lr.Left, lr.Top, label);
            FTitleFont->SetOpacity(opacity);
        }
        FPaintedArea = Union(FPaintedArea, lr);
    }
}

TcvGauges::TcvGauges() : TCollection(TcvGauge::StaticClass()) {}

// --- TcvGaugeLayer --------------------------------------------------------------------------------

TcvGaugeLayer::TcvGaugeLayer(TcvImageViewer* Viewer) : TcvHotSpotSelectionLayer(Viewer) {
    FTimer.reset(Create<TcvRepeatTimer>());
    FTimer->OnTick = [this] { RepeatTick(); };
    FCaptionFont.reset(Create<TFont32>());
    SetupFont(FCaptionFont.get(), "Tahoma", 14, 0xFFFFFF);
    FButtonFont.reset(Create<TFont32>());
    SetupFont(FButtonFont.get(), "Tahoma", 10, 0xFFFFFF);
    FGauges.reset(Create<TcvGauges>());
    HotSpotOrigin = 1;
    SetHandles({});
    FLocation = {};
    // AddGauge needs the gauge collection made above, so the first gauge comes after it. The layer
    // starts with one untitled gauge and two buttons.
    AddGauge("");
    FApplyButton = AddButton("pbApply", TranslateText("Apply"));
    FCancelButton = AddButton("pbCancel", TranslateText("Cancel"));
}

TcvGaugeLayer::~TcvGaugeLayer() {
    // Stopped first, as its tick calls back into this layer.
    FTimer->Stop();
    // The gauges free their hot spots, so they go now, while the base class and its hot spot list
    // are still alive.
    FGauges.reset();
}

// The layer takes ownership of Timer, which must not be null. The old timer is stopped and
// destroyed; a repeat in progress is not carried over.
void TcvGaugeLayer::SetRepeatTimer(TcvRepeatTimer* Timer) {
    if (FTimer) FTimer->Stop();
    FTimer.reset(Timer);
    FTimer->OnTick = [this] { RepeatTick(); };
}

TcvGauge* TcvGaugeLayer::AddGauge(const std::string& Title) {
    auto* g = static_cast<TcvGauge*>(FGauges->Add());
    g->FLayer = this;
    g->Title = Title;
    g->Align = GaugeAlign;
    // This handler is how the layer learns of a change. Code that puts another one in its place
    // cuts off the repaint and OnGaugeChange for this gauge.
    g->OnChange = [this, g](TObject*) { GaugeChanged(g); };
    // The order is bar, gutter, thumb, left nav, right nav. PanelSpotAt searches from the last
    // spot to the first, so the thumb wins over the gutter and the gutter over the bar that
    // contains both. The sizes set here last until Paint places the spots.
    for (int i = 0; i < 5; ++i) {
        TLvHotSpot* s = HotSpots()->Add();
        s->SetHotID(GaugeHotID);
        s->SetWidth(10);
        s->SetHeight(50);
        s->SetPrivateHandling(true);
        s->OnClick = [](TLvHotSpot*, TObject*) {};
        if (i == 0) s->SetCursor(lcl::crDefault);
        g->FSpots[i] = s;
    }
    return g;
}

// A switch is a gauge with the two positions 0 and 1 and painters of its own. The thumb is one
// step wide, half the gutter, so a click on either half of the gutter picks that state.
TcvGauge* TcvGaugeLayer::AddSwitch(const std::string& Title) {
    TcvGauge* g = AddGauge(Title);
    g->BarHeight = 22;
    g->MinValue = 0;
    g->MaxValue = 1;
    g->SetPosition(0);
    g->BarWidth = 80;
    g->SetShowNavButtons(false);
    g->ShowEditor = false;
    g->ThumbWidth = -1;
    g->ThumbAlign = talCenter;
    // The right half stands for on and the left for off; the active half is green or red and the
    // other grey.
    g->OnPaintGutter = [](TcvGauge* G, TcvBitmap32* B) {
        bool on = G->Position() != 0;
        int half = B->Width() / 2;
        B->FillRectS(half, 0, B->Width(), B->Height(), on ? 0xFF007F00 : 0xFFC0C0C0);
        B->FillRectS(0, 0, half, B->Height(), on ? 0xFFC0C0C0 : 0xFFFF0000);
        TFont32 font;
        TFontSpec spec = font.Spec();
        spec.Name = "Arial";
        spec.Height = -12;
        font.SetSpec(spec);
        auto text = [&](const std::string& S, int Left, int Width) {
            int w = 0, h = 0;
            font.MeasureText(S, w, h);
            int x = Left + (Width - w) / 2, y = (B->Height() - h) / 2;
            font.SetColor(on ? 0 : 0xFFFFFF);
            font.RenderText(B, x + 1, y - 1, S);
            font.SetColor(on ? 0xFFFFFF : 0);
            font.RenderText(B, x, y, S);
        };
        text(TranslateText("ON"), half, B->Width() - half);
        text(TranslateText("OFF"), 0, half);
        // Halves the alpha of the finished picture, 255 to 127, text included, so the image stays
        // visible behind the switch.
        for (int i = 0; i < B->Width() * B->Height(); ++i) B->Bits()[i] = SetAlpha(B->Bits()[i], AlphaComponent(B->Bits()[i]) / 2);
    };
    // Clears to transparent: the coloured halves already show the state, and having a painter at
    // all keeps the standard thumb from being drawn.
    g->OnPaintThumb = [](TcvGauge*, TcvBitmap32* B) { B->Clear(0); };
    g->OnPositionName = [](TcvGauge* G, std::string& Text) {
        Text = G->Position() != 0 ? TranslateText("ON") : TranslateText("OFF");
    };
    return g;
}

TLvHotSpot* TcvGaugeLayer::AddButton(const std::string& Name, const std::string& Caption) {
    TLvHotSpot* s = HotSpots()->Add();
    s->SetHotID(ButtonHotID);
    s->SetName(Name);
    s->SetCaption(Caption);
    s->OnClick = [this](TLvHotSpot* H, TObject*) {
        ButtonClicked(H);
        if (FViewer) {
            // Assigning replaces the whole set with the left button, unlike the Include calls in
            // MouseDown, which add to it.
            FViewer->PressSwallow() = {lcl::mbLeft};
            FViewer->ReleaseSwallow() = {lcl::mbLeft};
        }
    };
    return s;
}

// Removes every button of that name and tells whether there was one. Gauge spots are passed over
// even if they carry the same name.
bool TcvGaugeLayer::RemoveButton(const std::string& Name) {
    bool removed = false;
    // Runs downwards because a freed spot leaves the list and moves the later ones up.
    for (int i = HotSpots()->Count() - 1; i >= 0; --i) {
        TLvHotSpot* s = HotSpots()->Items(i);
        if (s->HotID() == ButtonHotID && s->Name() == Name) {
            if (s == FApplyButton) FApplyButton = nullptr;
            if (s == FCancelButton) FCancelButton = nullptr;
            // The hover state is left while the spot still exists, so that it does not go on
            // pointing to a freed one.
            if (s == HoverHotSpot()) LeaveHotSpot();
            s->Free();
            removed = true;
        }
    }
    return removed;
}

void TcvGaugeLayer::RemoveButtons() {
    for (int i = HotSpots()->Count() - 1; i >= 0; --i) {
        TLvHotSpot* s = HotSpots()->Items(i);
        if (s->HotID() != ButtonHotID) continue;
        if (s == HoverHotSpot()) LeaveHotSpot();
        s->Free();
    }
    FApplyButton = FCancelButton = nullptr;
}

void TcvGaugeLayer::ButtonClicked(TLvHotSpot* Button) {
    if (Button->Name() == "pbApply") {
        // The checks run in order and stop at the first refusal: OnApplied fires only after
        // OnCanApply has agreed and Apply has succeeded.
        if (DoCanApply() && Apply()) DoApplied();
    } else if (Button->Name() == "pbCancel") {
        Cancel();
    } else {
        DoButtonClick(Button);
    }
}

bool TcvGaugeLayer::DoCanApply() {
    bool can = true;
    if (OnCanApply) OnCanApply(this, can);
    return can;
}

void TcvGaugeLayer::DoApplied() {
    if (OnApplied) OnApplied(this);
}

void TcvGaugeLayer::Cancel() {
    if (OnCancel) OnCancel(this);
}

void TcvGaugeLayer::DoButtonClick(TLvHotSpot* Button) {
    if (OnButtonClick) OnButtonClick(this, Button);
}

// The repaint is asked for before the event, so it is under way whatever the handler does.
void TcvGaugeLayer::GaugeChanged(TcvGauge* Gauge) {
    if (FViewer) FViewer->Invalidate();
    DoGaugeChange(Gauge);
}

void TcvGaugeLayer::DoGaugeChange(TcvGauge* Gauge) {
    if (OnGaugeChange) OnGaugeChange(this, Gauge);
}

// Null for a button or another spot that belongs to no gauge, and for a null argument.
TcvGauge* TcvGaugeLayer::GaugeOfSpot(const TLvHotSpot* H) const {
    for (int i = 0; i < FGauges->Count(); ++i)
        if (FGauges->Items(i)->OwnsSpot(H)) return FGauges->Items(i);
    return nullptr;
}

// Finds the topmost enabled gauge or button spot. They are tested against the viewport at 100
// percent, so they stay in place and size when the picture is zoomed.
TLvHotSpot* TcvGaugeLayer::PanelSpotAt(TPoint P) {
    TRect view = FViewer ? FViewer->GetViewportRect() : TRect{};
    for (int i = HotSpots()->Count() - 1; i >= 0; --i) {
        TLvHotSpot* s = HotSpots()->Items(i);
        if ((s->HotID() == GaugeHotID || s->HotID() == ButtonHotID) && s->Enabled() &&
            view::Contains(s->CalcHotRect(view, 100), P.X, P.Y))
            return s;
    }
    return nullptr;
}

// The panel lies over the picture, so its spots are asked first. The rest are tested against the
// picture's reference rectangle and zoom, a factor that becomes a percentage for ContainsPoint.
// Panel spots are skipped there, or a disabled one could be matched in the wrong coordinates.
TLvHotSpot* TcvGaugeLayer::HotSpotAt(TPoint P) {
    if (TLvHotSpot* s = PanelSpotAt(P)) return s;
    TRect r;
    double zoom;
    GetHotSpotReference(r, zoom);
    for (int i = HotSpots()->Count() - 1; i >= 0; --i) {
        TLvHotSpot* s = HotSpots()->Items(i);
        if (s->HotID() == GaugeHotID || s->HotID() == ButtonHotID) continue;
        if (s->ContainsPoint(r, P, zoom * 100)) return s;
    }
    return nullptr;
}

bool TcvGaugeLayer::IsOverHotSpot(TPoint P) {
    if (TcvHotSpotSelectionLayer::IsOverHotSpot(P)) return true;
    TRect view = FViewer ? FViewer->GetViewportRect() : TRect{};
    return Visible() && HotSpots()->HotSpotAt(view, P, 100) != nullptr;
}

bool TcvGaugeLayer::IsOverPanel(TPoint P) {
    return ShowGauges && (TcvSelectionLayer::DoHitTest(P.X, P.Y) || TcvHotSpotSelectionLayer::IsOverHotSpot(P));
}

// A hidden layer takes no hits; a visible one takes those in its frame or, while the gauges are
// shown, on the panel.
bool TcvGaugeLayer::DoHitTest(int X, int Y) {
    if (!Visible()) return false;
    TRect frame = ControlRect();
    return view::Contains(frame, X, Y) || IsOverPanel({X, Y});
}

void TcvGaugeLayer::VisibilityChanged() {
    TcvHotSpotSelectionLayer::VisibilityChanged();
    if (FViewer) FViewer->InvalidateCache();
}

// The first rectangle replaces the area left from the previous paint; later ones extend it.
void TcvGaugeLayer::Unite(const TRect& R, bool& First) {
    FPaintedArea = First ? R : Union(FPaintedArea, R);
    First = false;
}

// The button's size follows from its caption: text of 40 by 16 gives 56 by 22. It is written back
// to the spot at the end, where hit testing and the next button's place in PaintPanel read it.
void TcvGaugeLayer::PaintButton(TBitmap32* Bitmap, TLvHotSpot* Button) {
    int w = 0, h = 0;
    FButtonFont->MeasureText(Button->Caption(), w, h);
    int x = Button->Left(), y = Button->Top();
    TRect r{x, y, x + w + 16, y + h + 6};
    if (Button->Enabled()) FillRoundRectOn(Bitmap, r, 5, Color32(0x7F, 0x7F, 0x7F, 180), clWhite32, 5);
    else FillRoundRectOn(Bitmap, r, 5, Color32(0x7F, 0x7F, 0x7F, 0), 0xFF7F7F7F, 5);
    TFont32 shadow;
    shadow.Assign(FButtonFont.get());
    shadow.SetColor(0);
    shadow.RenderText(Bitmap, x + 9, y + 2, Button->Caption());
    if (Button->Enabled()) FButtonFont->RenderText(Bitmap, x + 8, y + 3, Button->Caption());
    else {
        TFont32 grey;
        grey.Assign(FButtonFont.get());
        grey.SetColor(0x7F7F7F);
        grey.RenderText(Bitmap, x + 8, y + 3, Button->Caption());
    }
    Button->SetWidth(r.Right - r.Left);
    Button->SetHeight(r.Bottom - r.Top);
}

// Lays out and paints from the bottom up: the button row, the gauges above it, then the caption
// over the area painted so far.
void TcvGaugeLayer::PaintPanel(TBitmap32* Buffer) {
    if (!ShowGauges || !FViewer) return;
    TRect v = FViewer->GetViewportRect();
    TRect oldClip = Buffer->ClipRect();
    // The panel may draw anywhere on the bitmap; Restore puts the old clip back on every way out,
    // the early return below included.
    Buffer->SetClipRect(Buffer->BoundsRect());
    struct Restore {
        TBitmap32* B;
        TRect R;
        ~Restore() { B->SetClipRect(R); }
    } restore{Buffer, oldClip};
    // Without a gauge the buttons and caption are left out too, since the layout is taken from the
    // first gauge.
    if (FGauges->Count() == 0) {
        FPaintedArea = {};
        return;
    }
    bool first = true, gaugesPainted = false;
    int bottomOffset = 0;
    if (AutoLayout) {
        std::vector<TLvHotSpot*> buttons;
        for (int i = 0; i < HotSpots()->Count(); ++i)
            if (HotSpots()->Items(i)->HotID() == ButtonHotID) buttons.push_back(HotSpots()->Items(i));
        int x;
        TcvGauge* g0 = FGauges->Items(0);
        if (!buttons.empty()) {
            TRect compact;
            g0->CalcBarRect(v, Buffer, compact, true, 0);
            x = compact.Left;
        } else {
            int quarter = Buffer->Width() / 4;
            x = GaugeAlign == galLeft ? 17 : GaugeAlign == galRight ? v.Right - quarter - 17 : (v.Left + v.Right) / 2 - quarter;
        }
        int y = v.Bottom - int(g0->Offset);
        for (TLvHotSpot* b : buttons) {
            b->SetLeft(x);
            b->SetTop(y);
            // A hidden button is not painted but still takes up its width in the row.
            if (b->Visible()) {
                PaintButton(Buffer, b);
                Unite({b->Left(), b->Top(), b->Left() + b->Width(), b->Top() + b->Height()}, first);
            }
            x += b->Width() + ButtonSpacing;
            if (v.Bottom - b->Top() > bottomOffset) bottomOffset = b->Height();
        }
    }
    for (int i = 0; i < FGauges->Count(); ++i) {
        TcvGauge* g = FGauges->Items(i);
        if (!g->Visible()) continue;
        // The offset raises the gauges above the buttons: with the view's bottom at 600, an Offset
        // of 40 and a button height of 22 the bar ends at 600 - (40 + 22) = 538.
        g->Paint(v, Buffer, bottomOffset);
        Unite(g->PaintedArea(), first);
        gaugesPainted = true;
    }
    if (!Caption.empty()) {
        int w = 0, h = 0;
        FCaptionFont->MeasureText(Caption, w, h);
        // While nothing has been painted, FPaintedArea still holds the previous paint's area, so 0
        // is used instead.
        int x = first ? 0 : FPaintedArea.Left;
        int top = (first ? 0 : FPaintedArea.Top) + (gaugesPainted ? 20 : -5) - h;
        bool anyEnabled = false;
        // One enabled gauge is enough for the full caption; otherwise it is drawn faint and
        // without a shadow.
        for (int i = 0; i < FGauges->Count(); ++i) anyEnabled |= FGauges->Items(i)->Enabled();
        if (anyEnabled) {
            TFont32 shadow;
            shadow.Assign(FCaptionFont.get());
            shadow.SetColor(0);
            shadow.RenderText(Buffer, x + 1, top - 1, Caption);
            FCaptionFont->RenderText(Buffer, x, top, Caption);
        } else {
            TFont32 faint;
            faint.Assign(FCaptionFont.get());
            faint.SetOpacity(48);
            faint.RenderText(Buffer, x, top, Caption);
        }
        Unite({x, top - 2, x + w, top + h}, first);
    }
}

void TcvGaugeLayer::PaintOverlay(TBitmap32* Buffer) {
    TcvHotSpotSelectionLayer::PaintOverlay(Buffer);
    PaintPanel(Buffer);
}

// A press on a gauge is kept from the base class, and the viewer is told to swallow it; other
// presses, those on buttons included, go on to the base class. RepeatTick calls this as well for
// each repeated step.
void TcvGaugeLayer::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TLvHotSpot* part = PanelSpotAt({X, Y});
    if (part && part->HotID() == GaugeHotID) {
        if (FViewer) {
            FViewer->PressSwallow().Include(lcl::mbLeft);
            FViewer->PressSwallow().Include(lcl::mbRight);
        }
    } else {
        TcvHotSpotSelectionLayer::MouseDown(Button, Shift, X, Y);
    }
    // From here the spot under the tracked hover decides, not the one found at the press.
    TLvHotSpot* hover = HoverHotSpot();
    if (Button != lcl::mbLeft || !hover || hover->HotID() != GaugeHotID) return;
    TcvGauge* g = GaugeOfSpot(hover);
    if (!g) return;
    if (!g->Enabled()) {
        ActiveGauge = nullptr;
        return;
    }
    ActiveGauge = g;
    bool nav = false;
    if (hover == g->ThumbSpot()) Dragging = true;
    else if (hover == g->GutterSpot()) {
        // A press in the gutter jumps there at once and goes on as a drag, while a press on the
        // thumb moves nothing until the mouse does.
        g->SetPosition(g->PositionFromX(X));
        Dragging = true;
    } else if (hover == g->LeftNavSpot()) {
        g->SetPosition(g->Position() - g->Increment);
        nav = true;
    } else if (hover == g->RightNavSpot()) {
        g->SetPosition(g->Position() + g->Increment);
        nav = true;
    }
    if (nav && (!FViewer || FViewer->LeftButtonDown())) {
        // The first repeat waits 200 ms. Tag is 1 once repeating has begun, and the short interval
        // set by RepeatTick is then kept.
        if (FTimer->Tag != 1) FTimer->SetInterval(200);
        FTimer->Start();
    }
}

// Each tick stops the timer and plays a new press at the cursor. Only MouseDown starts it again,
// and only on a nav button with the left button held, so repeating ends by itself when the button
// is released or the press no longer counts.
void TcvGaugeLayer::RepeatTick() {
    FTimer->Stop();
    FTimer->Tag = 1;
    FTimer->SetInterval(10);
    if (FViewer && FViewer->LeftButtonDown()) {
        TPoint p = FViewer->CursorClientPos();
        MouseDown(lcl::mbLeft, {lcl::ssLeft}, p.X, p.Y);
    }
}

void TcvGaugeLayer::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    // While a gauge is held the base class sees no moves. A drag may leave the gutter;
    // PositionFromX then gives the nearest end.
    if (!ActiveGauge) TcvHotSpotSelectionLayer::MouseMove(Shift, X, Y);
    if (Dragging && ActiveGauge) ActiveGauge->SetPosition(ActiveGauge->PositionFromX(X));
}

void TcvGaugeLayer::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (!PanelSpotAt({X, Y})) TcvHotSpotSelectionLayer::MouseUp(Button, Shift, X, Y);
    FTimer->Stop();
    // Makes the next press wait the long first interval again.
    FTimer->Tag = 0;
    if (Button == lcl::mbLeft) {
        // Ends the drag wherever the button is released, also outside the panel.
        Dragging = false;
        ActiveGauge = nullptr;
    }
}

} // namespace zf
