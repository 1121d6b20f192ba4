/*
 * Draws a draggable magnifier over its parent viewer and turns mouse input into movement, zoom
 * steps and closing. A paint asks LensSource which pixels of the view bitmap lie under the lens,
 * draws them into an off-screen buffer and fills the round lens with it; the frame picture,
 * buttons and cross-hair go on top. The same scaled rectangles serve painting and hit testing, so
 * the two agree. The view bitmap is filled through SetViewBitmap, and while it is empty the lens
 * is not painted. AfterConstruction has to run first, since it creates the bitmaps and outlines
 * the other methods use.
 */
#include "viewer/loupe.h"

#include <algorithm>
#include <cmath>

#include "controls/unit_services.h"
#include "platform/lcl/forms.h"
#include "imaging/bitmap32.h"
#include "platform/lcl/screen.h"
#include "rtl/format.h"
#include "vector/controls/text_control.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/color_text.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/core/scene_interface.h"
#include "rtl/format_settings.h"
#include "viewer/image32_viewer.h"

namespace zf {

ZF_PUBLISHED(TvxLoupe) {
    using T = TvxLoupe;
    c.Property("GlassColor", &T::GlassColor, &T::SetGlassColor).Default(0u);
    c.Property("ShowCenter", &T::ShowCenter, &T::SetShowCenter).Default(true);
    c.Property("ShowGlassFX", &T::ShowGlassFX, &T::SetShowGlassFX).Default(false);
    c.Property("ShowCoordinates", &T::ShowCoordinates, &T::SetShowCoordinates).Default(false);
    c.Property("ZoomScale", &T::ZoomScale, &T::SetZoomScale).Default(200);
}

namespace {

constexpr TCursor crHandPoint = -21;
// The outlines use small units of their own and are drawn into the button rectangles by Paint.
// Their proportions match: the minus is 10 by 3 and ZoomOutRect is 20 by 6 at factor 1.
constexpr char PlusOutline[] = "M 4,0 L 6,0 L 6,4 L 10,4 L 10,6 L 6,6 L 6,10 L 4,10 L 4,6 L 0,6 L 0,4 L 4,4 Z";
constexpr char MinusOutline[] = "M 0,0 L 10,0 L 10,3 L 0,3 Z";
constexpr char CrossOutline[] = "M 5,0 A 5,5 0 1 1 5,10 A 5,5 0 1 1 5,0 Z M 3,2 L 5,4 L 7,2 L 8,3 L 6,5 L 8,7 L 7,8 "
                                "L 5,6 L 3,8 L 2,7 L 4,5 L 2,3 Z";

TvxPathData* NewOutline(const char* Text) {
    auto* path = Create<TvxPathData>();
    path->SetData(Text);
    return path;
}

} // namespace

void TvxLoupe::AfterConstruction() {
    TvxImage::AfterConstruction();
    const float s = ScreenFactor();
    SetWidth(387 * s);
    SetHeight(453 * s);
    auto* own = Create<TvxBitmap>(1, 1);
    if (bmpMagnifier && !bmpMagnifier->IsEmpty()) own->Assign(bmpMagnifier);
    SetBitmap(own);
    own->Free();
    // The buffer gets its size once, from the screen factor at this moment: 259 by 256 at factor
    // 1. LensSource reads the buffer's real size later, so a changed factor does not shift the
    // picture.
    const TvxRect lens = LensRect();
    FLensBuffer = Create<TvxBitmap>(int(std::ceil(vxRectWidth(lens))), int(std::ceil(vxRectHeight(lens))));
    FViewBitmap = Create<TvxBitmap>(0, 0);
    FPlus = NewOutline(PlusOutline);
    FMinus = NewOutline(MinusOutline);
    FCross = NewOutline(CrossOutline);
    FMessage = Create<TvxLabel>(this);
    FMessage->SetLocked(true);
    FMessage->SetStored(false);
    FMessage->SetText("");
    FMessage->SetOpacity(0);
    FMessage->SetHitTest(false);
    FMessage->SetBounds(130 * s, 210 * s, 100, 30);
    AddObject(FMessage);
    SetWrapMode(s == 1 ? vxImageOriginal : vxImageFit);
    SetCursor(crHandPoint);
}

void TvxLoupe::BeforeDestruction() {
    // The handlers go first, so that nothing raised during the inherited teardown calls out to an
    // owner. DoChange, DoClose and the zoom steps all test for an empty handler.
    FOnClose = FOnZoomIn = FOnZoomOut = nullptr;
    FOnChange = nullptr;
    TvxImage::BeforeDestruction();
    FreeAndNil(FPlus);
    FreeAndNil(FMinus);
    FreeAndNil(FCross);
    FreeAndNil(FLensBuffer);
    FreeAndNil(FGlassFX);
    FreeAndNil(FViewBitmap);
    FMessage = nullptr;
}

// The loupe must be a direct child of the viewer. Under another parent this is null, and the lens
// then shows plain background.
TvxImage32Viewer* TvxLoupe::Viewer() const { return dynamic_cast<TvxImage32Viewer*>(Parent()); }

// Without a form to ask, for example before the loupe is in a scene, monitor 0 is used. A monitor
// 1920 wide gives 0.75, which makes the 387-wide loupe 290.25 wide.
float TvxLoupe::ScreenFactor() const {
    if (DisplayMonitorCount() <= 0) return 1;
    int monitor = 0;
    if (Scene() && Scene()->GetComponent())
        if (auto* form = dynamic_cast<TCustomForm*>(Scene()->GetComponent()->Owner()))
            monitor = DisplayMonitorOfForm(form);
    const float width = float(DisplayMonitorBounds(monitor).Width());
    return width > 0 ? width / 2560 : 1;
}

// The factor is read again on each call, so the rectangles follow when the form moves to a monitor
// of another width.
TvxRect TvxLoupe::Scaled(float L, float T, float R, float B) const {
    const float s = ScreenFactor();
    return {L * s, T * s, R * s, B * s};
}

TvxRect TvxLoupe::ZoomInRect() const { return Scaled(250, 232, 270, 252); }
TvxRect TvxLoupe::ZoomOutRect() const { return Scaled(195, 280, 215, 286); }
TvxRect TvxLoupe::CloseRect() const { return Scaled(215, 10, 235, 30); }
TvxRect TvxLoupe::LensRect() const { return Scaled(16, 21, 275, 277); }

// --- values -------------------------------------------------------------------------------------------------

void TvxLoupe::SetViewBitmap(TvxBitmap* Value) {
    if (Value) FViewBitmap->Assign(Value);
    else FViewBitmap->SetSize(0, 0);
    Repaint();
}

void TvxLoupe::SetGlassColor(uint32_t Value) {
    if (Value == FGlassColor) return;
    FGlassColor = Value;
    Repaint();
}

void TvxLoupe::SetShowCenter(bool Value) {
    if (Value == FShowCenter) return;
    FShowCenter = Value;
    Repaint();
}

void TvxLoupe::SetShowGlassFX(bool Value) {
    if (Value == FShowGlassFX) return;
    FShowGlassFX = Value;
    FreeAndNil(FGlassFX);
    if (Value) {
        FGlassFX = Create<TvxBitmap>(0, 0);
        if (bmpGlassFX1) FGlassFX->Assign(bmpGlassFX1);
    }
    Repaint();
}

void TvxLoupe::SetShowCoordinates(bool Value) {
    if (Value == FShowCoordinates) return;
    FShowCoordinates = Value;
    Repaint();
}

void TvxLoupe::SetZoomScale(int Value) {
    // Clamping comes before the comparison, so a further step at either limit changes nothing and
    // shows no message.
    Value = std::clamp(Value, MinZoom, MaxZoom);
    if (Value == FZoomScale) return;
    FZoomScale = Value;
    ShowZoomMessage();
    Repaint();
}

void TvxLoupe::ShowZoomMessage() {
    if (!FMessage) return;
    // One decimal in its shortest form: 200 is "2x", 250 is "2.5x".
    const double x = std::round(FZoomScale / 10.0) / 10;
    std::string text = Format("%.1f", {x});
    if (text.size() > 2 && text.substr(text.size() - 2) == ".0") text.resize(text.size() - 2);
    const char separator = DefaultFormatSettings().DecimalSeparator;
    for (char& ch : text)
        if (ch == '.') ch = separator;
    // An earlier fade may still be running and would pull the new message's opacity down, so it is
    // stopped before the opacity is set.
    FMessage->KillAnimation("Opacity");
    FMessage->SetText(text + "x");
    FMessage->SetOpacity(0.9f);
    FMessage->AnimateFloatDelay("Opacity", 0, 0.2f, 1);
}

void TvxLoupe::ZoomIn() {
    if (FOnZoomIn) FOnZoomIn(this);
    // Integer division steps to the next whole hundred: 200 becomes 300, and 250 becomes (2 + 1) *
    // 100 = 300 as well.
    SetZoomScale((FZoomScale / 100 + 1) * 100);
}

void TvxLoupe::ZoomOut() {
    if (FOnZoomOut) FOnZoomOut(this);
    // Adding 99 rounds up before the step down: 250 gives (349 / 100 - 1) * 100 = 200, and 200
    // gives 100. At 100 the result is 0, which SetZoomScale raises to MinZoom.
    SetZoomScale(((FZoomScale + 99) / 100 - 1) * 100);
}

void TvxLoupe::FitZoomToScale() {
    TvxImage32Viewer* viewer = Viewer();
    // Two quick clicks on a zoom button also arrive as a double click. The hover flags keep those
    // as plain zoom steps instead of jumping to the fitted zoom.
    if (!viewer || FOverIn || FOverOut || viewer->BitmapScale() <= 0) return;
    const double x = 100.0 / viewer->BitmapScale();
    // A picture shown at scale 0.5 gives 200, and 0.3 gives 333 after truncation. At scale 1 the
    // result would be 100, which enlarges nothing, so 200 is used instead.
    SetZoomScale(x == 100 ? 200 : int(x));
    DoChange();
}

void TvxLoupe::Show() {
    SetVisible(true);
    AnimateFloat("Opacity", 1, 0.2f);
}

void TvxLoupe::Hide() {
    AnimateFloat("Opacity", 0, 0.2f);
    DoClose();
}

void TvxLoupe::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxLoupe::DoClose() {
    if (FOnClose) FOnClose(this);
}

void TvxLoupe::SetEnabled(bool Value) {
    TvxImage::SetEnabled(Value);
    Repaint();
}

// Visibility follows opacity, so 0 hides the loupe and any value above 0 shows it. Hide depends on
// this, as it does not change the visibility itself.
void TvxLoupe::SetOpacity(float Value) {
    TvxImage::SetOpacity(Value);
    TvxImage::SetVisible(Value > 0);
}

// --- painting -----------------------------------------------------------------------------------------------

bool TvxLoupe::LensSource(TvxRect& SourceRect, TvxRect& DestRect) {
    TvxImage32Viewer* viewer = Viewer();
    TvxVisualObject* image = viewer ? viewer->Image() : nullptr;
    if (!image || FViewBitmap->IsEmpty() || image->Width() <= 0) return false;
    const TvxRect lens = LensRect();
    // The hot spot is the lens centre (where the cross-hair is), in the image's coordinates.
    const TvxPoint hot = image->AbsoluteToLocal(
        LocalToAbsolute({(lens.Left + lens.Right) / 2, (lens.Top + lens.Bottom) / 2}));
    const float toBitmap = float(FViewBitmap->Width()) / image->Width();
    const float zoom = float(FZoomScale) / 100;
    // The part under the lens, in bitmap pixels: at factor 1 and zoom 200, a bitmap 1000 wide
    // shown 500 wide gives w = 259 / 2 * 2 = 259. The ratio of the widths also serves h, so the
    // bitmap must have the image's proportions.
    const float w = vxRectWidth(lens) / zoom * toBitmap, h = vxRectHeight(lens) / zoom * toBitmap;
    const TvxRect wanted{hot.X * toBitmap - w / 2, hot.Y * toBitmap - h / 2, hot.X * toBitmap + w / 2,
                         hot.Y * toBitmap + h / 2};
    TvxRect visible;
    if (!vxIntersectRect(visible, wanted, {0, 0, float(FViewBitmap->Width()), float(FViewBitmap->Height())}))
        return false;
    SourceRect = visible;
    // The uncovered part of the lens keeps the background: the destination moves with the missing part.
    const float bw = float(FLensBuffer->Width()) / w, bh = float(FLensBuffer->Height()) / h;
    // With w 259 and a buffer 259 wide, bw is 1. If the lens centre lies on the picture's left
    // edge, wanted.Left is -129.5 and visible.Left is 0, so the picture starts at 129.5 in the
    // buffer and the left half stays empty.
    DestRect = {(visible.Left - wanted.Left) * bw, (visible.Top - wanted.Top) * bh,
                (visible.Right - wanted.Left) * bw, (visible.Bottom - wanted.Top) * bh};
    return true;
}

void TvxLoupe::PaintLens() {
    TvxCanvas* canvas = Canvas();
    if (!canvas || !Bitmap() || Bitmap()->IsEmpty() || FViewBitmap->IsEmpty()) return;
    const float a = AbsoluteOpacity();
    const TvxRect lens = LensRect();
    // Zero is fully transparent. Where the picture does not reach, the background ellipse painted
    // below shows through, and nothing is left from the last paint.
    FLensBuffer->Clear(0);
    TvxImage32Viewer* viewer = Viewer();
    const TvxColor background = viewer && viewer->BackgroundFill()->Style() == vxBrushSolid
                                    ? viewer->BackgroundFill()->SolidColor()
                                    : 0xFF000000;
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(background);
    canvas->FillEllipse(lens, a);
    TvxRect source, dest;
    if (LensSource(source, dest)) FLensBuffer->Canvas()->DrawBitmap(FViewBitmap, source, dest, 1, true, 0);
    auto fillWith = [&](TvxBitmap* Picture, float Opacity) {
        canvas->Fill()->SetStyle(vxBrushBitmap);
        canvas->Fill()->Bitmap()->SetBitmap(Picture);
        canvas->Fill()->Bitmap()->SetWrapMode(vxWrapTileStretch);
        canvas->FillEllipse(lens, Opacity);
    };
    fillWith(FLensBuffer, a);
    if (FShowGlassFX && FGlassFX && !FGlassFX->IsEmpty()) fillWith(FGlassFX, a);
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(FGlassColor);
    canvas->FillEllipse(lens, a * 0.3f);
}

void TvxLoupe::Paint() {
    if (!Visible()) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // The lens goes below the inherited picture, so the magnifier's frame covers the edge of the
    // lens. The buttons and cross-hair follow, to lie on top of both.
    PaintLens();
    TvxImage::Paint();
    const float a = AbsoluteOpacity();
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#FF000000");
    canvas->SetStrokeThickness(0.75f);
    // An inactive button, such as plus at MaxZoom, gets a transparent fill but keeps its outline.
    // Hovering raises the fill's opacity from 0.3 to 0.8 of the loupe's own.
    auto button = [&](TvxPathData* Outline, const TvxRect& R, bool Active, bool Hover) {
        canvas->Fill()->SetColor(Active ? "#FFFFFFFF" : "#00000000");
        canvas->FillPath(Outline, R, a * (0.3f + (Hover ? 0.5f : 0)));
        canvas->DrawPath(Outline, R, a * 0.5f);
    };
    button(FPlus, ZoomInRect(), FZoomScale < MaxZoom, FOverIn);
    button(FMinus, ZoomOutRect(), FZoomScale > MinZoom, FOverOut);
    button(FCross, CloseRect(), true, FOverClose);
    if (FShowCenter) {
        const TvxRect lens = LensRect();
        const TvxPoint c{(lens.Left + lens.Right) / 2, (lens.Top + lens.Bottom) / 2};
        // The black pass, shifted by one unit, lies under the white one, so the cross-hair can be
        // seen on light and dark pictures.
        for (int pass = 0; pass < 2; ++pass) {
            const float d = pass == 0 ? 1.0f : 0.0f;
            canvas->Stroke()->SetColor(pass == 0 ? "#FF000000" : "#FFFFFFFF");
            canvas->DrawLine({c.X - 10 + d, c.Y + d}, {c.X + 10 + d, c.Y + d}, a * 0.2f);
            canvas->DrawLine({c.X + d, c.Y - 10 + d}, {c.X + d, c.Y + 10 + d}, a * 0.2f);
        }
    }
}

// --- mouse --------------------------------------------------------------------------------------------------

void TvxLoupe::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxImage::MouseDown(Button, Shift, X, Y);
    // The press is kept in absolute coordinates because the loupe moves during a drag, which would
    // shift local ones. Pressed at (500, 400) and now at (520, 390), the loupe stands 20 right of
    // and 10 above FPressPosition.
    FPressPoint = LocalToAbsolute({X, Y});
    FPressPosition = Position()->Point();
    FDragging = Button == mbLeft;
    Capture();
    const TvxPoint p{X, Y};
    if (vxPtInRect(p, ZoomOutRect())) {
        ZoomOut();
        DoChange();
    } else if (vxPtInRect(p, ZoomInRect())) {
        ZoomIn();
        DoChange();
    } else if (vxPtInRect(p, CloseRect())) {
        FDragging = false;
        Hide();
    }
}

void TvxLoupe::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    // Taken before the position changes, so that the parent can repaint the area the loupe leaves
    // behind.
    const TvxRect before = ParentedRect();
    if (FDragging && Shift.Contains(ssLeft)) {
        const TvxPoint now = LocalToAbsolute({X, Y});
        Position()->SetPoint({FPressPosition.X + now.X - FPressPoint.X, FPressPosition.Y + now.Y - FPressPoint.Y});
        FOverIn = FOverOut = FOverClose = false;
        DoChange();
    } else {
        const TvxPoint p{X, Y};
        FOverIn = vxPtInRect(p, ZoomInRect());
        FOverOut = vxPtInRect(p, ZoomOutRect());
        FOverClose = vxPtInRect(p, CloseRect());
        // The message restarts only once it has faded out; otherwise each small move over a button
        // would begin it again.
        if ((FOverIn || FOverOut) && FMessage && FMessage->Opacity() <= 0) ShowZoomMessage();
        Repaint();
    }
    if (auto* parent = dynamic_cast<TvxVisualObject*>(Parent())) parent->InvalidateRect(before);
    TvxImage::MouseMove(Shift, X, Y, Dx, Dy);
}

void TvxLoupe::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    FDragging = false;
    ReleaseCapture();
    TvxImage::MouseUp(Button, Shift, X, Y);
}

void TvxLoupe::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TvxImage::MouseWheel(Shift, WheelDelta, Handled);
    if (WheelDelta > 0) ZoomOut();
    else if (WheelDelta < 0) ZoomIn();
    Handled = true;
}

void TvxLoupe::MouseLeave() {
    FOverIn = FOverOut = FOverClose = false;
    TvxImage::MouseLeave();
}

void TvxLoupe::DblClick() {
    TvxImage::DblClick();
    FitZoomToScale();
}

} // namespace zf
