/*
 * Builds a brush tip as a small bitmap, stamps it along the points of a stroke and keeps the
 * finished strokes of a layer. A change climbs from a point or brush to its trace, then to the
 * item and the collection, whose listener hears of it last. A trace's bitmap must have a size
 * before points are added, or no pixels are painted. Copying a trace takes its settings and points
 * but not its pixels, so these are copied apart or painted anew by Refresh. Rotation is set on the
 * collection and handed down to each trace, which uses it to turn incoming points back.
 */
#include "layers/mask_brush.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/flag_scope.h"
#include "layers/layer_text.h"
#include "platform/lcl/screen.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"

namespace zf {

ZF_PUBLISHED(TvxLayerBrush) {
    using B = TvxLayerBrush;
    c.Property("BlendMode", &B::BlendMode, &B::SetBlendMode).Default(vxBlendNone);
    c.Property("Fill", &B::Fill, &B::SetFill);
    c.Property("Feather", &B::Feather, &B::SetFeather).Default(0.0f);
    c.Property("Opacity", &B::Opacity, &B::SetOpacity).Default(1.0f);
    c.Property("Path", &B::Path, &B::SetPath);
    c.Property("Pinch", &B::Pinch, &B::SetPinch).Default(0.0f);
    c.Property("Pressure", &B::Pressure, &B::SetPressure).Default(1.0f);
    c.Property("Radius", &B::Radius, &B::SetRadius).Default(100.0f);
    c.Property("Scale", &B::Scale, &B::SetScale).Default(1.0f);
    c.Property("Stroke", &B::Stroke, &B::SetStroke);
    c.Property("OnChange", &B::OnChange, &B::SetOnChange);
}
ZF_PUBLISHED(TvxLayerBrushPoint) {
    c.Property("Position", &TvxLayerBrushPoint::Position, &TvxLayerBrushPoint::SetPosition);
    c.Property("OnChange", &TvxLayerBrushPoint::OnChange, &TvxLayerBrushPoint::SetOnChange);
}
ZF_IMPLEMENT_CLASS(TvxLayerBrushPoints)
ZF_PUBLISHED(TvxLayerBrushTrace) {
    using T = TvxLayerBrushTrace;
    c.Property("Brush", &T::Brush, &T::SetBrush);
    c.Property("BrushInverted", &T::BrushInverted, &T::SetBrushInverted).Default(false);
    c.Property("IsMask", &T::IsMask, &T::SetIsMask).Default(false);
    c.Property("Points", &T::Points, &T::SetPoints);
    c.Property("RotateAngle", &T::RotateAngle, &T::SetRotateAngle).Default(0.0f);
    c.Property("RotateCenter", &T::RotateCenter, &T::SetRotateCenter);
    c.Property("Scale", &T::Scale, &T::SetScale).Default(1.0f);
    c.Property("Shape", &T::Shape, &T::SetShape).Default(vxShapeNone);
    c.Property("UpdateRect", &T::UpdateRect, &T::SetUpdateRect);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}
ZF_PUBLISHED(TvxLayerBrushItem) {
    c.Property("Trace", &TvxLayerBrushItem::Trace, &TvxLayerBrushItem::SetTrace);
    c.Property("OnChange", &TvxLayerBrushItem::OnChange, &TvxLayerBrushItem::SetOnChange);
}
ZF_PUBLISHED(TvxLayerBrushItems) {
    using L = TvxLayerBrushItems;
    c.Property("RotateAngle", &L::RotateAngle, &L::SetRotateAngle).Default(0.0f);
    c.Property("RotateCenter", &L::RotateCenter, &L::SetRotateCenter);
    c.Property("OnChange", &L::OnChange, &L::SetOnChange);
}

namespace {

// A circle; only its shape counts, it is fitted into the shape rectangle.
constexpr const char* CirclePath =
    "M250.5,500.5 C112.429,500.5 0.5,388.571 0.5,250.5 C0.5,112.429 112.429,0.5 250.5,0.5 "
    "C388.571,0.5 500.5,112.429 500.5,250.5 C500.5,388.571 388.571,500.5 250.5,500.5 z";

// The query lives inside the function so that it exists on first use, whatever the order in which
// static objects are built. It is returned by reference because SetBrushAltKeyQuery writes to the
// same object.
std::function<bool()>& AltKeyQuery() {
    static std::function<bool()> query;
    return query;
}

// A query that has been set replaces the keyboard state altogether; the two are not combined.
bool AltKeyHeld() {
    if (AltKeyQuery()) return AltKeyQuery()();
    return KeyboardShiftState().Contains(lcl::ssAlt);
}

// Runs a canvas drawing on the bitmap inside one scene bracket; nothing without a canvas back end.
template <class F> void DrawOn(TvxBitmap* ABitmap, F draw) {
    TvxCanvas* canvas = ABitmap->Canvas();
    if (!canvas || ABitmap->IsEmpty()) return;
    canvas->BeginScene();
    draw(canvas);
    canvas->EndScene();
}

} // namespace

// Passing an empty function brings back the real keyboard state.
void SetBrushAltKeyQuery(std::function<bool()> Query) {
    AltKeyQuery() = std::move(Query);
}

// --- the brush -----------------------------------------------------------------------------------------

TvxLayerBrush::TvxLayerBrush()
    : FBitmap(Create<TvxBitmap>(100, 100)), FFill(Create<TvxBrush>(vxBrushSolid, TvxColor(0xFF000000))),
      FPath(Create<TvxPathData>()), FStroke(Create<TvxBrush>(vxBrushNone, TvxColor(0xFF000000))) {
    // The circle is loaded before the path gets its handler, so it does not cause a rebuild of its
    // own. The call at the end makes the first tip once all parts are in place.
    FPath->SetData(CirclePath);
    FFill->SetOnChanged([this](TObject*) { PartChanged(); });
    FStroke->SetOnChanged([this](TObject*) { PartChanged(); });
    FPath->SetOnChanged([this](TObject*) { PartChanged(); });
    UpdateBitmap();
}

TvxLayerBrush::~TvxLayerBrush() {
    FStroke->Free();
    FPath->Free();
    FFill->Free();
    FBitmap->Free();
}

void TvxLayerBrush::Change() {
    if (FOnChange) FOnChange(this);
}

// Handler for the fill, the stroke and the path. During Assign each of these parts may report in
// turn; the flag holds them back so that the tip is built once, from a complete set of values.
void TvxLayerBrush::PartChanged() {
    if (FAssigning) return;
    UpdateBitmap();
    Change();
}

// Renders the tip: the path fitted into a square, then blurred for the feather. With radius 100,
// feather 0.5 and scale 1 the blur b is 36, the side is 2 * (36 + 100) = 272 and the inset is 36 /
// 0.72 = 50, so the shape fills 50 to 222 and the margin gives the blur room to fade out. With
// feather 0 the inset is 0 and the shape fills the whole 200 pixels.
void TvxLayerBrush::UpdateBitmap() {
    if (FAssigning) return;
    // The lower bound keeps a zero or negative scale from dividing by zero or turning the side
    // negative.
    const double s = std::max(double(FScale), 1e-5);
    const double b = double(Round(0.72 * FRadius * FFeather / s));
    // A scale read from text may ask for any size: the side is checked before it is made a number of pixels.
    const double side = 2 * (b + FRadius) / s;
    CheckLayerPictureSize(side, side);
    const int n = int(Ceil(side));
    const float inset = float(b / 0.72);
    FShapeRect = {inset, inset, n - inset, n - inset};
    FBitmap->SetSize(0, 0);
    FBitmap->SetSize(n, n);
    DrawOn(FBitmap, [this](TvxCanvas* canvas) {
        canvas->Fill()->Assign(FFill);
        canvas->FillPath(FPath, FShapeRect, FOpacity);
    });
    if (FFeather != 0) FBitmap->Blur(int(b));
}

// Shared by the setters whose value calls for a new tip. They clamp first, so a value beyond a
// limit that is already in force counts as unchanged: setting feather 3 when it is 1 does nothing.
// The tip is rebuilt before the listener is told, so the listener can read the new bitmap.
void TvxLayerBrush::SetRenderingValue(float& Field, float Value) {
    if (Field == Value) return;
    Field = Value;
    UpdateBitmap();
    if (!FAssigning) Change();
}

// The blend mode plays no part in the tip's pixels, so nothing is rebuilt. The listener still has
// to know, since a trace copies the mode to its own bitmap.
void TvxLayerBrush::SetBlendMode(TvxBlendMode Value) {
    if (FBlendMode == Value) return;
    FBlendMode = Value;
    if (!FAssigning) Change();
}
// Copies into the owned brush and leaves the rebuild and the report to the handler set in the
// constructor. SetPath and SetStroke work the same way.
void TvxLayerBrush::SetFill(TvxBrush* Value) {
    FFill->Assign(Value);
}
void TvxLayerBrush::SetFeather(float Value) {
    SetRenderingValue(FFeather, std::clamp(Value, 0.0f, 1.0f));
}
void TvxLayerBrush::SetOpacity(float Value) {
    SetRenderingValue(FOpacity, Value);
}
void TvxLayerBrush::SetPath(TvxPathData* Value) {
    FPath->Assign(Value);
}
void TvxLayerBrush::SetPinch(float Value) {
    SetRenderingValue(FPinch, std::clamp(Value, -1.0f, 1.0f));
}
void TvxLayerBrush::SetPressure(float Value) {
    SetRenderingValue(FPressure, std::clamp(Value, 0.0f, 1.0f));
}
void TvxLayerBrush::SetRadius(float Value) {
    SetRenderingValue(FRadius, std::clamp(Value, 1.0f, 999.0f));
}
// Unlike the setters above, this rebuilds the tip without reporting a change, so a trace that
// passes its scale on does not raise its own OnChange.
void TvxLayerBrush::SetScale(float Value) {
    if (FScale == Value) return;
    FScale = Value;
    UpdateBitmap();
}
void TvxLayerBrush::SetStroke(TvxBrush* Value) {
    FStroke->Assign(Value);
}

// Copies all values under the flag, then rebuilds and reports once. The scale is not copied: the
// tip is made at the scale this brush already has.
void TvxLayerBrush::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TvxLayerBrush*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    FAssigning = true;
    FBlendMode = source->FBlendMode;
    FPath->SetData(source->FPath->Data());
    FFeather = source->FFeather;
    FFill->Assign(source->FFill);
    FOpacity = source->FOpacity;
    FPressure = source->FPressure;
    FPinch = source->FPinch;
    FRadius = source->FRadius;
    FStroke->Assign(source->FStroke);
    // The flag must be down before the next call, as UpdateBitmap returns at once while it is set.
    FAssigning = false;
    UpdateBitmap();
    Change();
}

// --- points --------------------------------------------------------------------------------------------

TvxLayerBrushPoint::TvxLayerBrushPoint(TCollection* ACollection)
    : TCollectionItem(ACollection), FPosition(Create<TvxPosition>(TvxPoint{0, 0})) {
    FPosition->SetOnChange([this](TObject*) { Changed(); });
}

TvxLayerBrushPoint::~TvxLayerBrushPoint() {
    FPosition->Free();
}

void TvxLayerBrushPoint::Changed() {
    if (FOnChange) FOnChange(this);
}

void TvxLayerBrushPoint::Assign(TPersistent* Source) {
    if (auto* point = dynamic_cast<TvxLayerBrushPoint*>(Source))
        FPosition->Assign(point->FPosition);
    else
        TCollectionItem::Assign(Source);
}

void TvxLayerBrushPoint::SetPosition(TvxPosition* Value) {
    FPosition->Assign(Value);
}
float TvxLayerBrushPoint::X() const {
    return FPosition->X();
}
void TvxLayerBrushPoint::SetX(float Value) {
    FPosition->SetX(Value);
}
float TvxLayerBrushPoint::Y() const {
    return FPosition->Y();
}
void TvxLayerBrushPoint::SetY(float Value) {
    FPosition->SetY(Value);
}
TvxPoint TvxLayerBrushPoint::Point() const {
    return FPosition->Point();
}
void TvxLayerBrushPoint::SetPoint(const TvxPoint& Value) {
    FPosition->SetPoint(Value);
}

TvxLayerBrushPoints::TvxLayerBrushPoints(TvxLayerBrushTrace* ATrace)
    : TOwnedCollection(ATrace, TvxLayerBrushPoint::StaticClass()), FTrace(ATrace) {}

TvxLayerBrushPoint* TvxLayerBrushPoints::Points(int Index) const {
    return dynamic_cast<TvxLayerBrushPoint*>(Items(Index));
}

// The listener is told of the new point here, while it still lies at (0, 0). AddXY sets the
// position afterwards, and the position's own handler reports that.
TvxLayerBrushPoint* TvxLayerBrushPoints::Add() {
    auto* point = static_cast<TvxLayerBrushPoint*>(TOwnedCollection::Add());
    point->SetOnChange([this](TObject* Sender) { PointChanged(Sender); });
    PointChanged(point);
    return point;
}

TvxLayerBrushPoint* TvxLayerBrushPoints::AddXY(float X, float Y) {
    TvxLayerBrushPoint* point = Add();
    point->SetPoint({X, Y});
    return point;
}

TvxLayerBrushPoint* TvxLayerBrushPoints::AddPoint(const TvxPoint& P) {
    return AddXY(P.X, P.Y);
}

// Points are made through Add so that each copy gets this collection's handler; the source's
// handlers are not taken over.
void TvxLayerBrushPoints::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TvxLayerBrushPoints*>(Source);
    if (!source) {
        TOwnedCollection::Assign(Source);
        return;
    }
    Clear();
    for (int i = 0; i < source->Count(); ++i)
        Add()->Assign(source->Items(i));
}

void TvxLayerBrushPoints::PointChanged(TObject* Sender) {
    if (FOnChange) FOnChange(Sender);
}

// --- one stroke ----------------------------------------------------------------------------------------

TvxLayerBrushTrace::TvxLayerBrushTrace()
    : FBitmap(Create<TvxBitmap>(0, 0)), FBrush(Create<TvxLayerBrush>()), FPoints(Create<TvxLayerBrushPoints>(this)),
      FRotateCenter(Create<TvxPosition>(TvxPoint{-1, -1})), FUpdateRect(Create<TvxBounds>(TvxRect{})) {
    // The bitmap takes over the brush's blend mode, but the pixels already painted stay as they
    // are. Refresh paints them again with the changed brush.
    FBrush->SetOnChange([this](TObject*) {
        FBitmap->SetBlendMode(FBrush->BlendMode());
        Change();
    });
    FPoints->SetOnChange([this](TObject*) { Change(); });
}

TvxLayerBrushTrace::~TvxLayerBrushTrace() {
    FUpdateRect->Free();
    FRotateCenter->Free();
    FPoints->Free();
    FBrush->Free();
    FBitmap->Free();
}

// Reports are dropped, not queued, while an update is open; EndUpdate makes up for them with a
// single one.
void TvxLayerBrushTrace::Change() {
    if (!IsUpdating() && FOnChange) FOnChange(this);
}

// Only the outermost call reports, and it does so whether or not anything changed. A call without
// a matching begin is ignored, so the count cannot fall below zero.
void TvxLayerBrushTrace::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) Change();
}

// Leaves the bitmap empty, so it needs a size again before the next stroke. The listener is told
// only if there were points to remove.
void TvxLayerBrushTrace::Clear() {
    FBitmap->SetSize(0, 0);
    // A place far outside the picture, so that the first dab passes the distance test in PaintAt.
    // For a dab at (0, 0) with a tip 200 wide, the distance 999 is well over the spacing of 28.
    FLastDab = {-999, -999};
    FPaintedWhite = false;
    FUpdateRect->SetRect({});
    if (FPoints->Count() > 0) {
        FPoints->Clear();
        Change();
    }
}

// The setters for the owned parts copy the value into the existing object. The caller keeps its
// own object, and the handlers set in the constructor stay attached.
void TvxLayerBrushTrace::SetBrush(TvxLayerBrush* Value) {
    FBrush->Assign(Value);
}
void TvxLayerBrushTrace::SetPoints(TvxLayerBrushPoints* Value) {
    FPoints->Assign(Value);
}
void TvxLayerBrushTrace::SetRotateCenter(TvxPosition* Value) {
    FRotateCenter->Assign(Value);
}
void TvxLayerBrushTrace::SetUpdateRect(TvxBounds* Value) {
    FUpdateRect->Assign(Value);
}
// The brush needs the scale too, because its tip is rendered at that size.
void TvxLayerBrushTrace::SetScale(float Value) {
    FScale = Value;
    FBrush->SetScale(Value);
}

// Records a point and, for a freehand stroke, paints its dab. For a shape, entry 0 holds the start
// and entry 1 the current end, the two that DrawShape reads. Dragging through 10, 20 and 30 gives
// 10, 10, then 10, 20, 20, then 10, 30, 20, 30. Shapes are not drawn here; that is left to
// DrawShape or Refresh.
TvxLayerBrushPoint* TvxLayerBrushTrace::AddPoint(float X, float Y) {
    TvxPoint p{X, Y};
    const TvxPoint centre = FRotateCenter->Point();
    // The point is turned back by the layer's angle so that it lands in the unrotated bitmap. The
    // centre is a fraction of the bitmap's size: (0.5, 0.5) on 200 by 100 is the pixel (100, 50).
    // A centre of (-1, -1) means none is set. Inside an update, or with an empty bitmap, the point
    // is taken as it is.
    if (!IsUpdating() && !FBitmap->IsEmpty() && FRotateAngle != 0 && !(centre.X == -1 && centre.Y == -1))
        p = vxRotatePoint(p, {FBitmap->Width() * centre.X, FBitmap->Height() * centre.Y}, -FRotateAngle);
    TvxLayerBrushPoint* point = FPoints->AddPoint(p);
    if (FShape == vxShapeNone) {
        PaintAt(p.X, p.Y);
    } else {
        if (FPoints->Count() < 2)
            FPoints->AddPoint(p);
        else
            FPoints->Points(1)->SetPoint(p);
        FLastDab = p;
    }
    return point;
}

// Stamps the tip centred on a point, unless it is too close to the last painted dab. A tip 200
// wide gives a spacing of 0.28 * 200 / 2 = 28 pixels, and moving that far on either axis is
// enough.
void TvxLayerBrushTrace::PaintAt(float X, float Y) {
    TvxBitmap* tip = FBrush->Bitmap();
    const int w = tip->Width();
    const int h = tip->Height();
    const float spacing = 0.28f * w / 2;
    if (!(std::fabs(X - FLastDab.X) >= spacing || std::fabs(Y - FLastDab.Y) >= spacing)) return;

    // Alt counts while the stroke is recorded; painting the recorded points again keeps to BrushInverted.
    const bool white = FIsMask && (FBrushInverted || (!FReplaying && AltKeyHeld()));
    // A mask ignores the fill and is painted in pure white or black.
    const TvxColor color = !FIsMask ? FBrush->Fill()->SolidColor() : white ? 0xFFFFFFFF : 0xFF000000;

    // Ceil and Floor turn the dab's edges into whole pixels: a tip 4 wide at X = 10.5 gives left 9
    // and right 12. The right and bottom edges serve the overlap test alone; the loops below go by
    // the tip's own size.
    const int left = int(Ceil(X - w / 2.0));
    const int top = int(Ceil(Y - h / 2.0));
    const int right = int(Floor(X + w / 2.0));
    const int bottom = int(Floor(Y + h / 2.0));
    // A dab larger than the whole bitmap covers it too (no edge of the dab lies inside then).
    if (!vxRectOverlaps(TvxRect{float(left), float(top), float(right), float(bottom)}, FBitmap->BoundsRect()))
        return;

    // Once set, this stays until Clear, so one white dab marks the whole stroke. AddTrace reads
    // it.
    FPaintedWhite = FPaintedWhite || white;
    // The highest coverage a pixel may reach, however often the stroke crosses it. Opacity 0.5
    // gives 127, so a pixel at 100 under a tip value of 60 ends at 127, not 160.
    const int cap = int(Trunc(FBrush->Opacity() * 255.0));
    const int colorAlpha = vxAlphaComponent(color);
    // The loops are clipped to the part of the tip that lies on the bitmap. With left = -5 the
    // columns start at 5, so row[5] below is the bitmap's first pixel; with left = 30 on a bitmap
    // 32 wide they stop at 2.
    const int firstRow = std::max(0, -top);
    const int lastRow = std::min(h, FBitmap->Height() - top);
    const int firstColumn = std::max(0, -left);
    const int lastColumn = std::min(w, FBitmap->Width() - left);
    for (int r = firstRow; r < lastRow; ++r) {
        const TvxColor* tipRow = tip->Scanline(r);
        TvxColor* row = FBitmap->Scanline(top + r) + left;
        for (int c = firstColumn; c < lastColumn; ++c) {
            // Only the coverage adds up, never past the brush's opacity; the colour is replaced.
            const int a = std::min(int(vxAlphaComponent(row[c])) + int(vxAlphaComponent(tipRow[c])), cap);
            if (a <= 0) continue;
            // The colour's own alpha scales the coverage: 127 with a colour alpha of 128 is stored
            // as 63.
            row[c] = vxPremultyAlpha(vxAlphaColor(color, uint8_t(a * colorAlpha / 255)));
        }
    }
    // Reached only by dabs that touch the bitmap. Points that were too close or fell outside do
    // not move the mark, so small steps add up until the spacing is met.
    FLastDab = {X, Y};
}

// Draws the line, rectangle or ellipse between the first two points. The brush's radius serves as
// the line thickness here, and a line takes its colour from the fill, not from the stroke.
void TvxLayerBrushTrace::DrawShape() {
    if (FPoints->Count() < 2) return;
    if (FShape != vxShapeLine && FShape != vxShapeRect && FShape != vxShapeEllipse) return;
    const TvxPoint p0 = FPoints->Points(0)->Point();
    const TvxPoint p1 = FPoints->Points(1)->Point();
    const float t = FBrush->Radius();
    const float opacity = FBrush->Opacity();
    DrawOn(FBitmap, [&](TvxCanvas* canvas) {
        canvas->SetStrokeThickness(t);
        if (FShape == vxShapeLine) {
            canvas->Stroke()->Assign(FBrush->Fill());
            canvas->DrawLine(p0, p1, opacity);
            return;
        }
        canvas->Fill()->Assign(FBrush->Fill());
        canvas->Stroke()->Assign(FBrush->Stroke());
        // Dragged up or to the left, the corners come in the other order.
        const TvxRect r = vxNormalizeRect2(TvxRect{p0.X, p0.Y, p1.X, p1.Y});
        const bool ellipse = FShape == vxShapeEllipse;
        if (FBrush->Stroke()->Style() == vxBrushNone) {
            if (ellipse)
                canvas->FillEllipse(r, opacity);
            else
                canvas->FillRect(r, 0, 0, AllCorners, opacity, vxCornerRound);
            return;
        }
        // The border stays inside the dragged rectangle and the fill stays inside the border, so
        // the two do not overlap. For a rectangle from 0 to 100 with t = 10, the fill covers 10 to
        // 90 and the border's middle runs at 5 and 95, which makes it cover 0 to 10 and 90 to 100.
        const TvxRect inner = vxInflatedRect(r, -t, -t);
        const TvxRect outline = vxInflatedRect(r, -t / 2, -t / 2);
        if (ellipse) {
            canvas->FillEllipse(inner, opacity);
            canvas->DrawEllipse(outline, opacity);
        } else {
            canvas->FillRect(inner, 0, 0, AllCorners, opacity, vxCornerRound);
            canvas->DrawRect(outline, 0, 0, AllCorners, opacity, vxCornerRound);
        }
    });
}

// Paints the stroke anew from its points, on a bitmap as large as the update rectangle with
// fractions cut off. Without points it returns early and leaves the bitmap alone.
void TvxLayerBrushTrace::Refresh() {
    if (FPoints->Count() == 0) return;
    CheckLayerPictureSize(FUpdateRect->Width(), FUpdateRect->Height());
    FBitmap->SetSize(int(Trunc(FUpdateRect->Width())), int(Trunc(FUpdateRect->Height())));
    FBrush->UpdateBitmap();
    if (FShape == vxShapeNone) {
        // PaintAt is called directly, as AddPoint would record the points a second time and might
        // turn them again. The flag keeps an Alt key held at this moment from changing the colour
        // of a recorded mask stroke.
        TFlagScope replaying(FReplaying, true);
        for (int i = 0; i < FPoints->Count(); ++i) {
            const TvxPoint p = FPoints->Points(i)->Point();
            PaintAt(p.X, p.Y);
        }
    } else {
        DrawShape();
    }
}

// The area the brush covers around a point at the origin; the caller has to move it to the
// pointer. A tip 200 wide gives -100 to 100, shapes get a fixed 6 by 6 square, and other values an
// empty rectangle.
TvxRect TvxLayerBrushTrace::BrushRect() const {
    switch (FShape) {
    case vxShapeNone: {
        const float half = FBrush->Bitmap()->Width() / 2.0f;
        return {-half, -half, half, half};
    }
    case vxShapeLine:
    case vxShapeRect:
    case vxShapeEllipse: return {-3, -3, 3, 3};
    default: return {};
    }
}

// The handler is set aside while the parts are copied, so the listener gets one report at the end,
// when the copy is complete.
void TvxLayerBrushTrace::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TvxLayerBrushTrace*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    TNotifyEvent saved = std::exchange(FOnChange, nullptr);
    Clear();
    // The brush reports its change to this trace, which is how the blend mode reaches the bitmap
    // as well.
    FBrush->Assign(source->FBrush);
    FBrush->UpdateBitmap();
    FIsMask = source->FIsMask;
    FRotateAngle = source->FRotateAngle;
    FRotateCenter->Assign(source->FRotateCenter);
    FShape = source->FShape;
    FUpdateRect->Assign(source->FUpdateRect);
    // Clear has left the bitmap empty, so AddPoint neither turns these points again nor paints
    // them. They are already in bitmap coordinates, and a second turn would displace them.
    for (int i = 0; i < source->FPoints->Count(); ++i)
        AddPoint(source->FPoints->Points(i)->Point());
    FOnChange = std::move(saved);
    Change();
}

// --- the strokes of a layer ----------------------------------------------------------------------------

TvxLayerBrushItem::TvxLayerBrushItem(TCollection* ACollection)
    : TCollectionItem(ACollection), FTrace(Create<TvxLayerBrushTrace>()) {
    // Passes a change of the trace on with the item as sender, so the collection's listener learns
    // which stroke changed.
    FTrace->SetOnChange([this](TObject*) { Changed(); });
}

TvxLayerBrushItem::~TvxLayerBrushItem() {
    FTrace->Free();
}

void TvxLayerBrushItem::Changed() {
    if (FOnChange) FOnChange(this);
}

void TvxLayerBrushItem::SetTrace(TvxLayerBrushTrace* Value) {
    FTrace->Assign(Value);
}

// The trace reports once at the end of its own Assign. Parking the handler hides that, and the
// listener hears of the copy through the closing call.
void TvxLayerBrushItem::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TvxLayerBrushItem*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    TNotifyEvent saved = std::exchange(FOnChange, nullptr);
    FTrace->Assign(source->FTrace);
    FOnChange = std::move(saved);
    Changed();
}

TvxLayerBrushItems::TvxLayerBrushItems(TPersistent* AOwner)
    : TOwnedCollection(AOwner, TvxLayerBrushItem::StaticClass()), FRotateCenter(Create<TvxPosition>(TvxPoint{})) {
    // Setting the centre, through the property or on the object itself, passes it on to the
    // traces.
    FRotateCenter->SetOnChange([this](TObject*) { UpdateRotation(); });
}

TvxLayerBrushItems::~TvxLayerBrushItems() {
    FRotateCenter->Free();
}

// Runs for every item that joins the collection, so Add needs no handler code of its own.
void TvxLayerBrushItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    // Items made by the component reader report too.
    if (Action == cnAdded)
        if (auto* item = dynamic_cast<TvxLayerBrushItem*>(Item))
            item->SetOnChange([this](TObject* Sender) { ItemChanged(Sender); });
}

TvxLayerBrushItem* TvxLayerBrushItems::Add() {
    return static_cast<TvxLayerBrushItem*>(TOwnedCollection::Add());
}

TvxLayerBrushItem* TvxLayerBrushItems::Items(int Index) const {
    return dynamic_cast<TvxLayerBrushItem*>(TOwnedCollection::Items(Index));
}

// Stores a copy of a finished stroke, pixels included; the caller keeps its own trace. The stroke
// takes the collection's rotation in place of the one it was drawn with.
TvxLayerBrushItem* TvxLayerBrushItems::AddTrace(TvxLayerBrushTrace* Trace) {
    TvxLayerBrushItem* item = Add();
    // Takes off the handler that Notify has just attached, so that the steps below do not each
    // report a half-filled item.
    item->SetOnChange(nullptr);
    item->Trace()->Assign(Trace);
    // Must come after the Assign above, which empties the item's bitmap.
    item->Trace()->Bitmap()->Assign(Trace->Bitmap());
    item->Trace()->SetRotateAngle(FRotateAngle);
    item->Trace()->RotateCenter()->Assign(FRotateCenter);
    // The stroke's pixels travel with it but are not kept in its text: a mask stroke painted white with Alt
    // held must paint white again when it is drawn anew from its points.
    if (Trace->IsMask() && Trace->PaintedWhite()) item->Trace()->SetBrushInverted(true);
    item->SetOnChange([this](TObject* Sender) { ItemChanged(Sender); });
    ItemChanged(item);
    return item;
}

// Copies the strokes but not the source's rotation: AddTrace gives them the angle and centre of
// this collection.
void TvxLayerBrushItems::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TvxLayerBrushItems*>(Source);
    if (!source) {
        TOwnedCollection::Assign(Source);
        return;
    }
    TNotifyEvent saved = std::exchange(FOnChange, nullptr);
    Clear();
    for (int i = 0; i < source->Count(); ++i)
        AddTrace(source->Items(i)->Trace());
    FOnChange = std::move(saved);
    // A null sender stands for the whole set having changed, so a listener must not rely on
    // getting an item. Clear sends the collection itself, the other reports an item.
    if (FOnChange) FOnChange(nullptr);
}

void TvxLayerBrushItems::ItemChanged(TObject* Sender) {
    if (FOnChange) FOnChange(Sender);
}

// The angle goes to each trace in any case. A centre of (-1, -1) means none is set, so the traces
// then keep the centre they have.
void TvxLayerBrushItems::UpdateRotation() {
    const TvxPoint centre = FRotateCenter->Point();
    for (int i = 0; i < Count(); ++i) {
        TvxLayerBrushTrace* trace = Items(i)->Trace();
        trace->SetRotateAngle(FRotateAngle);
        if (!(centre.X == -1 && centre.Y == -1)) trace->RotateCenter()->SetPoint(centre);
    }
}

// Reports even when there was nothing to remove.
void TvxLayerBrushItems::Clear() {
    TOwnedCollection::Clear();
    ItemChanged(this);
}

void TvxLayerBrushItems::SetRotateAngle(float Value) {
    if (FRotateAngle == Value) return;
    FRotateAngle = Value;
    UpdateRotation();
}

void TvxLayerBrushItems::SetRotateCenter(TvxPosition* Value) {
    FRotateCenter->Assign(Value);
}

} // namespace zf
