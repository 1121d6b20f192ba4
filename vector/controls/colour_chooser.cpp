/*
 * Paints and drives a colour choice made by linked controls. Data flows one way: a new hue in the
 * picker goes to its quad, and the quad turns hue, saturation, lightness and alpha into one colour
 * for its box. Nothing flows back, so a hue set on the quad does not move the picker's marker. The
 * links are plain pointers, cleared through free notifications when their target goes. Quad and
 * picker each paint from a bitmap that is built when Paint finds none and then stretched to the
 * control's current size.
 */
#include "vector/controls/colour_chooser.h"

#include <cmath>

#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxColorBox)
ZF_PUBLISHED(TvxColorQuad) {
    using C = TvxColorQuad;
    // These defaults repeat the initial values of the fields in the class, so the two must change
    // together.
    c.Property("Hue", &C::Hue, &C::SetHue).Default(0.0f);
    c.Property("Sat", &C::Sat, &C::SetSat).Default(0.0f);
    c.Property("Lum", &C::Lum, &C::SetLum).Default(0.0f);
    c.Property("Alpha", &C::Alpha, &C::SetAlpha).Default(1.0f);
    c.Property("ColorBox", [](const C& o) -> TComponent* { return o.ColorBox(); },
               [](C& o, TComponent* v) { o.SetColorBox(As<TvxColorBox>(v)); });
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}
ZF_PUBLISHED(TvxColorPicker) {
    using C = TvxColorPicker;
    c.Property("Hue", &C::Hue, &C::SetHue).Default(0.0f);
    c.Property("ColorQuad", [](const C& o) -> TComponent* { return o.ColorQuad(); },
               [](C& o, TComponent* v) { o.SetColorQuad(As<TvxColorQuad>(v)); });
}

namespace {
float Limit01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// The marker both draw: a black ring, a white ring inside it, filled with the colour.
void DrawMarker(TvxCanvas* c, const TvxPoint& at, TvxColor fill, float opacity) {
    // Each ring is one unit further in, the same as the stroke thickness, so they touch without
    // overlapping. Around (20, 20) the black ring spans 15 to 25, the white one 16 to 24 and the
    // filled disc 17 to 23.
    TvxRect r{at.X - 5, at.Y - 5, at.X + 5, at.Y + 5};
    c->Stroke()->SetStyle(vxBrushSolid);
    c->SetStrokeThickness(1);
    c->Stroke()->SetSolidColor(0xFF000000);
    c->DrawEllipse(r, opacity);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    c->Stroke()->SetSolidColor(0xFFFFFFFF);
    c->DrawEllipse(r, opacity);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    c->Fill()->SetStyle(vxBrushSolid);
    c->Fill()->SetSolidColor(fill);
    c->FillEllipse(r, opacity);
}

void DrawStretched(TvxCanvas* c, TvxBitmap* b, const TvxRect& to, float opacity) {
    c->DrawBitmap(b, {0, 0, float(b->Width()), float(b->Height())}, to, opacity, false, 0);
}
} // namespace

// --- TvxColorBox ------------------------------------------------------------------------------------------

void TvxColorBox::SetColor(TvxColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Repaint();
}

void PaintCheckerboard(TvxCanvas* C, const TvxRect& R, float Opacity) {
    const int state = C->SaveCanvas();
    // The cells below run past the edges of R, so the clip has to be set before any of them is
    // filled.
    C->IntersectClipRect(R);
    C->Stroke()->SetStyle(vxBrushNone);
    C->Fill()->SetStyle(vxBrushSolid);
    C->Fill()->SetSolidColor(0xFFFFFFFF);
    C->FillRect(R, 0, 0, AllCorners, Opacity, vxCornerRound);
    C->Fill()->SetSolidColor(0xFFD3D3D3);
    // The bounds leave more than 5 units to spare: a width of 50 gives columns 0 to 11, which
    // reach 60. That still covers a rectangle that starts at 2.5, as the combo's swatch does.
    for (int i = 0; i <= static_cast<int>((R.Right - R.Left) / 5) + 1; ++i)
        for (int j = 0; j <= static_cast<int>((R.Bottom - R.Top) / 5) + 1; ++j)
            if ((i + j) % 2 == 1)
                C->FillRect({5.f * i, 5.f * j, 5.f * i + 5, 5.f * j + 5}, 0, 0, AllCorners, Opacity, vxCornerRound);
    C->RestoreCanvas(state);
}

void TvxColorBox::Paint() {
    TvxCanvas* c = Canvas();
    if (!c) return;
    const float o = AbsoluteOpacity();
    PaintCheckerboard(c, LocalRect(), o);
    c->Fill()->SetStyle(vxBrushSolid);
    c->Fill()->SetSolidColor(FColor);
    c->FillRect(LocalRect(), 0, 0, AllCorners, o, vxCornerRound);
}

// --- TvxColorQuad -----------------------------------------------------------------------------------------

TvxColorQuad::TvxColorQuad(TComponent* AOwner) : TvxControl(AOwner) { SetAutoCapture(true); }

TvxColorQuad::~TvxColorQuad() { FreeAndNil(FBitmap); }

void TvxColorQuad::Notification(TComponent* AComponent, TOperation Operation) {
    TvxControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FColorBox) FColorBox = nullptr;
}

void TvxColorQuad::PushColor() {
    if (!FColorBox) return;
    const TvxColor rgb = vxHSLtoRGB(FHue, FSat, FLum);
    // Rounded to the nearest step: an alpha of 0.5 gives 127.5, which becomes 128, or 80 in hex.
    // The top byte of the converted colour is masked out first, so FAlpha alone decides the
    // transparency.
    const auto alpha = static_cast<TvxColor>(std::lround(FAlpha * 255));
    FColorBox->SetColor((rgb & 0x00FFFFFF) | (alpha << 24));
}

bool TvxColorQuad::Change(float& Field, float Value) {
    // The new value is compared before it is limited: writing 1.5 twice reports twice.
    if (Field == Value) return false;
    Field = Limit01(Value);
    return true;
}

void TvxColorQuad::SetHue(float Value) {
    if (!Change(FHue, Value)) return;
    // The bitmap holds the square for one hue, so it is dropped here and Paint builds it again.
    // Saturation and lightness only move the marker and keep it.
    FreeAndNil(FBitmap);
    PushColor();
    if (FOnChange) FOnChange(this);
    Repaint();
}

void TvxColorQuad::SetSat(float Value) {
    if (!Change(FSat, Value)) return;
    PushColor();
    if (FOnChange) FOnChange(this);
    Repaint();
}

void TvxColorQuad::SetLum(float Value) {
    if (!Change(FLum, Value)) return;
    PushColor();
    if (FOnChange) FOnChange(this);
    Repaint();
}

void TvxColorQuad::SetAlpha(float Value) {
    // No repaint follows, because neither the square nor its marker is drawn with FAlpha; only the
    // box shows it.
    if (!Change(FAlpha, Value)) return;
    PushColor();
    if (FOnChange) FOnChange(this);
}

void TvxColorQuad::SetColorBox(TvxColorBox* Value) {
    if (FColorBox == Value) return;
    if (FColorBox) FColorBox->RemoveFreeNotification(this);
    FColorBox = Value;
    if (Value) {
        Value->FreeNotification(this);
        // A newly linked box shows the current colour at once, without waiting for the next
        // change.
        PushColor();
    }
}

TvxRect TvxColorQuad::AbsoluteRect() {
    TvxRect r = TvxControl::AbsoluteRect();
    // The marker is centred on the chosen point and reaches 5 units past the square at its edges,
    // so the control claims more room than its own size.
    return {r.Left - 11, r.Top - 11, r.Right + 11, r.Bottom + 11};
}

bool TvxColorQuad::PointInObject(float X, float Y) {
    // The 5-unit rim lets the outer half of a marker at the edge be grabbed. Positions out there
    // are brought back to 0 or 1 by the setters.
    return X > -5 && X < Width() + 5 && Y > -5 && Y < Height() + 5;
}

void TvxColorQuad::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!IsMouseDown()) return;
    // Lightness runs upwards: with a height of 200, Y = 50 gives 0.75. Each setter reports for
    // itself, so one diagonal move can fire OnChange twice, the first time with the old
    // saturation. The zero tests avoid a division by an empty size.
    if (Height() != 0) SetLum(1 - Y / Height());
    if (Width() != 0) SetSat(X / Width());
}

void TvxColorQuad::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // Takes the release point as the last drag position. It runs before the inherited MouseUp
    // because MouseMove does nothing unless IsMouseDown holds.
    if (IsMouseDown()) MouseMove({ssLeft}, X, Y, 0, 0);
    TvxControl::MouseUp(Button, Shift, X, Y);
}

void TvxColorQuad::Paint() {
    TvxCanvas* c = Canvas();
    if (!c) return;
    if (!FBitmap) {
        const int w = static_cast<int>(Width()), h = static_cast<int>(Height());
        FBitmap = Create<TvxBitmap>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                FBitmap->SetPixels(x, y, vxHSLtoRGB(FHue, float(x) / float(w), 1 - float(y) / float(h)));
    }
    const float o = AbsoluteOpacity();
    DrawStretched(c, FBitmap, LocalRect(), o);
    // The inverse of the mapping in MouseMove, so the marker sits under the pointer.
    DrawMarker(c, {FSat * Width(), (1 - FLum) * Height()}, vxHSLtoRGB(FHue, FSat, FLum), o);
}

// --- TvxColorPicker ---------------------------------------------------------------------------------------

TvxColorPicker::TvxColorPicker(TComponent* AOwner) : TvxControl(AOwner) { SetAutoCapture(true); }

TvxColorPicker::~TvxColorPicker() { FreeAndNil(FBitmap); }

void TvxColorPicker::Notification(TComponent* AComponent, TOperation Operation) {
    TvxControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FColorQuad) FColorQuad = nullptr;
}

void TvxColorPicker::SetColorQuad(TvxColorQuad* Value) {
    if (FColorQuad == Value) return;
    if (FColorQuad) FColorQuad->RemoveFreeNotification(this);
    FColorQuad = Value;
    // Linking sends nothing: the quad keeps its own hue until the picker's next change.
    if (Value) Value->FreeNotification(this);
}

void TvxColorPicker::SetHue(float Value) {
    if (FHue == Value) return;
    // Stored before the quad is told, so a handler of the quad's OnChange that reads the picker
    // finds the new hue.
    FHue = Limit01(Value);
    if (FColorQuad) FColorQuad->SetHue(FHue);
    Repaint();
}

TvxColor TvxColorPicker::Color() const { return vxHSLtoRGB(FHue, 1, 0.5f); }

void TvxColorPicker::SetColor(TvxColor Value) {
    float h, s, l;
    vxRGBtoHSL(Value, h, s, l);
    SetHue(h);
    if (!FColorQuad) return;
    FColorQuad->SetAlpha(static_cast<float>(Value >> 24) / 255);
    // SetHue above returns early when the picker already had this hue, yet the quad may hold
    // another one, so it is set here directly. The quad reports each of its values that changes,
    // so its handler can see mixed colours on the way.
    FColorQuad->SetHue(h);
    FColorQuad->SetSat(s);
    FColorQuad->SetLum(l);
}

TvxRect TvxColorPicker::AbsoluteRect() {
    TvxRect r = TvxControl::AbsoluteRect();
    return {r.Left, r.Top - 5, r.Right, r.Bottom + 5};
}

bool TvxColorPicker::PointInObject(float X, float Y) { return X > 0 && X < Width() && Y > -5 && Y < Height() + 5; }

void TvxColorPicker::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    // The top is hue 0 and the bottom 1; a drag beyond either end is limited by SetHue.
    if (IsMouseDown() && Height() != 0) SetHue(Y / Height());
}

void TvxColorPicker::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (IsMouseDown()) MouseMove({ssLeft}, X, Y, 0, 0);
    TvxControl::MouseUp(Button, Shift, X, Y);
}

void TvxColorPicker::Paint() {
    TvxCanvas* c = Canvas();
    if (!c) return;
    if (!FBitmap) {
        const int w = static_cast<int>(Width()), h = static_cast<int>(Height());
        FBitmap = Create<TvxBitmap>(w, h);
        for (int y = 0; y < h; ++y) {
            // The hue depends on the row alone, so it is converted once for each row. With 100
            // rows they run from 0 to 0.99.
            const TvxColor row = vxHSLtoRGB(float(y) / float(h), 0.9f, 0.5f);
            for (int x = 0; x < w; ++x) FBitmap->SetPixels(x, y, row);
        }
    }
    const float o = AbsoluteOpacity();
    DrawStretched(c, FBitmap, LocalRect(), o);
    // Uses the saturation and lightness of the strip, not those of Color(), so that the marker's
    // fill matches the row beneath it.
    DrawMarker(c, {Width() * 0.5f, Height() * FHue}, vxHSLtoRGB(FHue, 0.9f, 0.5f), o);
}

} // namespace zf
