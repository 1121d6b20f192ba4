/*
 * Paints and hit-tests vector paths. Paint asks DrawnPath for the path, turns the wrap mode into
 * one or more target rectangles and passes them to DrawInto, which draws straight onto the canvas
 * or, for a buffered object, through DrawCached. DrawCached keeps its bitmaps in one cache shared
 * by the whole process, so an entry belongs to its key and not to the object that made it. The
 * scroll arrows load fixed data and use the same painting.
 */
#include "vector/scene/path_object.h"

#include <cmath>
#include <string>

#include "framework/cache.h"
#include "framework/lazy_global.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"

namespace zf {

ZF_PUBLISHED(TvxCustomPath) {
    using P = TvxCustomPath;
    c.Property("Buffered", &P::Buffered, &P::SetBuffered).Default(false);
    c.Property("UsePathShape", &P::UsePathShape, &P::SetUsePathShape).Default(true);
}
ZF_PUBLISHED(TvxPath) {
    // SetData is overloaded, since the header also brings in the one from TvxShape; the cast picks
    // the overload that takes path data.
    c.Property("Data", &TvxPath::Data, static_cast<void (TvxCustomPath::*)(TvxPathData*)>(&TvxPath::SetData));
    c.Property("WrapMode", &TvxPath::WrapMode, &TvxPath::SetWrapMode).Default(vxPathStretch);
}
ZF_IMPLEMENT_CLASS(TvxScrollArrowLeft)
ZF_IMPLEMENT_CLASS(TvxScrollArrowRight)
ZF_IMPLEMENT_CLASS(TvxPaintBox)

namespace {

TLazyGlobal<TCache> gPathBitmaps;

// Rasterised paths by their look; the process keeps them until its end.
TCache* PathBitmaps() {
    return gPathBitmaps.Get([] { return Create<TCache>(nullptr, 500); });
}

constexpr TvxColor DesignFrameColor = 0xA0909090;

} // namespace

int PathBitmapCacheCount() { return PathBitmaps()->Count(); }

// DrawCached builds its key from these same settings. One added here has to go into the key too,
// or a bitmap drawn with another value would be reused.
void vxCopyCanvasBrushes(TvxCanvas* AFrom, TvxCanvas* ATo) {
    ATo->Fill()->Assign(AFrom->Fill());
    ATo->Stroke()->Assign(AFrom->Stroke());
    ATo->SetStrokeCap(AFrom->StrokeCap());
    ATo->SetStrokeDash(AFrom->StrokeDash());
    ATo->SetStrokeJoin(AFrom->StrokeJoin());
    ATo->SetStrokeThickness(AFrom->StrokeThickness());
}

TvxCustomPath::TvxCustomPath(TComponent* AOwner) : TvxShape(AOwner) {
    FData = Create<TvxPathData>();
    FData->SetOnChanged([this](TObject*) { Repaint(); });
}

TvxCustomPath::~TvxCustomPath() { FreeAndNil(FData); }

void TvxCustomPath::SetData(TvxPathData* Value) { FData->Assign(Value); }

TvxPathData* TvxCustomPath::DrawnPath() {
    if (TvxPathData* resource = FData->ResourcePath()) return resource;
    return FData;
}

// Uses the fill and stroke the canvas already holds; Paint does not set them beforehand. The
// stroke goes last so that the outline lies over the edge of the fill.
void TvxCustomPath::DrawInto(TvxCanvas* ACanvas, TvxPathData* APath, const TvxRect& ATarget) {
    if (FBuffered) {
        DrawCached(ACanvas, APath, ATarget);
        return;
    }
    ACanvas->FillPath(APath, ATarget, AbsoluteOpacity());
    ACanvas->DrawPath(APath, ATarget, AbsoluteOpacity());
}

void TvxCustomPath::DrawCached(TvxCanvas* ACanvas, TvxPathData* APath, const TvxRect& ATarget) {
    // Opacity is left out of the key: the bitmap is drawn at 1 and AbsoluteOpacity is applied when
    // it is copied, so a fading object keeps using one entry.
    const std::string key = "PAINT" + APath->Data() + vxRectToString(ATarget, 3) + ACanvas->Fill()->AsString() +
                            ACanvas->Stroke()->AsString() + std::to_string(int(ACanvas->StrokeCap())) +
                            std::to_string(int(ACanvas->StrokeDash())) + std::to_string(int(ACanvas->StrokeJoin())) +
                            std::to_string(ACanvas->StrokeThickness());
    TCache* cache = PathBitmaps();
    TCacheItem* item = cache->FindItem(key);
    if (!item) {
        item = cache->AddItem(key);
        auto* bitmap = Create<TvxBitmap>(int(Round(vxRectWidth(ATarget))), int(Round(vxRectHeight(ATarget))));
        item->SetData(bitmap);
        // The cache item frees the bitmap, so nothing here may free it.
        item->SetOwnsData(true);
        bitmap->Clear(0);
        if (TvxCanvas* own = bitmap->Canvas()) {
            own->BeginScene();
            vxCopyCanvasBrushes(ACanvas, own);
            own->FillPath(APath, bitmap->BoundsRect(), 1);
            own->DrawPath(APath, bitmap->BoundsRect(), 1);
            own->EndScene();
        }
    }
    auto* bitmap = static_cast<TvxBitmap*>(item->Data());
    ACanvas->DrawBitmap(bitmap, bitmap->BoundsRect(), ATarget, AbsoluteOpacity(), false, 1);
}

void TvxCustomPath::Paint() {
    TvxCanvas* canvas = Canvas();
    TvxPathData* path = DrawnPath();
    if (canvas && !path->IsEmpty()) {
        const TvxRect s = ShapeRect();
        const TvxRect b = path->GetBounds();
        switch (FWrapMode) {
            case vxPathOriginal: {
                const int state = canvas->SaveCanvas();
                canvas->IntersectClipRect(LocalRect());
                DrawInto(canvas, path, vxOffsetRectRect(b, s.Left, s.Top));
                canvas->RestoreCanvas(state);
                break;
            }
            case vxPathFit: {
                // The smaller ratio wins, so the whole path fits: bounds of 50 by 20 in a shape of
                // 100 by 100 give min(2, 5) = 2 and a target of 100 by 40, centred. The 1e-6 floor
                // keeps a straight line, whose bounds lack width or height, from dividing by zero.
                TvxRect target = b;
                // Fitted in both directions: a small path grows to the object's size as well.
                const float scale = std::min(vxRectWidth(s) / std::max(vxRectWidth(b), 1e-6f),
                                             vxRectHeight(s) / std::max(vxRectHeight(b), 1e-6f));
                target = {0, 0, vxRectWidth(b) * scale, vxRectHeight(b) * scale};
                DrawInto(canvas, path, vxCenteredRect(target, s));
                break;
            }
            case vxPathStretch: DrawInto(canvas, path, s); break;
            case vxPathTile: {
                const int state = canvas->SaveCanvas();
                canvas->IntersectClipRect(LocalRect());
                const float bw = vxRectWidth(b), bh = vxRectHeight(b);
                if (bw > 0 && bh > 0) {
                    // The count is inclusive to cover the far edge: a width of 100 and a path 30
                    // wide give Round(3.33) = 3, so columns 0 to 3, and the clip cuts off what
                    // sticks out.
                    for (int i = 0; i <= int(Round(Width() / bw)); ++i)
                        for (int j = 0; j <= int(Round(Height() / bh)); ++j) {
                            TvxRect t = vxOffsetRectRect(b, s.Left, s.Top);
                            vxOffsetRect(t, (2 * s.Left + bw) * i, (2 * s.Top + bh) * j);
                            DrawInto(canvas, path, t);
                        }
                }
                canvas->RestoreCanvas(state);
                break;
            }
        }
    }
    if (canvas && SceneDesignTime() && !FLocked && !FPaintingElsewhere) {
        canvas->SetStrokeThickness(1);
        canvas->SetStrokeDash(vxDashDash);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetSolidColor(DesignFrameColor);
        canvas->DrawRect(vxInflatedRect(LocalRect(), -0.5f, -0.5f), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
        // The canvas goes on to paint other objects, which must not inherit the dashes.
        canvas->SetStrokeDash(vxDashSolid);
    }
}

// An unlocked object at design time is hit by the shape's own test instead of the outline, so a
// thin or empty path can still be picked. A path of fewer than two points has no outline to test
// and goes the same way.
bool TvxCustomPath::PointInObject(float X, float Y) {
    if (!FUsePathShape || (SceneDesignTime() && !FLocked)) return TvxShape::PointInObject(X, Y);
    TvxCanvas* canvas = Canvas();
    TvxPathData* path = DrawnPath();
    if (canvas && path->Count() > 1) return canvas->PtInPath({X, Y}, ShapeRect(), path);
    return TvxShape::PointInObject(X, Y);
}

namespace {

void SetUpArrow(TvxCustomPath* arrow, const char* data) {
    arrow->Data()->SetData(data);
    // The unit-square data becomes 100 by 100, and vxPathFit then keeps the arrow's proportions in
    // a rectangle of another shape.
    arrow->Data()->Scale(100, 100);
    arrow->SetWrapMode(vxPathFit);
}

} // namespace

TvxScrollArrowLeft::TvxScrollArrowLeft(TComponent* AOwner) : TvxCustomPath(AOwner) {
    SetUpArrow(this, "M 1,0 L 1,1 L 0,0.500 L 1,0 Z");
}

TvxScrollArrowRight::TvxScrollArrowRight(TComponent* AOwner) : TvxCustomPath(AOwner) {
    SetUpArrow(this, "M 0,0 L 0,1 L 1,0.500 Z");
}

} // namespace zf
