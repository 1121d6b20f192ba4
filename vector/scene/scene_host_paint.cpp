// The scene host's painting: update rectangles, the deferred paint, the window's draw handler and the
// render of the pending rectangles into the canvas.

#include <algorithm>

#include "rtl/main_queue.h"
#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/scene/scene_host.h"

namespace zf {

// Collects the parts of a scene that need repainting and renders them into the canvas. With a
// flush handler or a layered scene, rectangles gather in FUpdateRects until one queued paint takes
// them; otherwise the window is invalidated and its draw handler supplies the rectangles through
// WMPaint. Both routes end in PaintScene, which clips to the pending rectangles, lays the
// background, paints the roots they touch and hands the result on. FIsDrawing blocks nested
// painting, and FPaintDC is set only while WMPaint runs.
void TvxCustomScene::AddUpdateRect(const TvxRect& R) {
    if (FDisableUpdate || IsLoading() || IsDestroying() || !FCanvas) return;
    if (!HandleAllocated() && !FOnFlush) return;
    if (FCanvas->Buffered() && !FCanvas->BufferBits()) return;
    if (R.Right - R.Left == 0 || R.Bottom - R.Top == 0) return;
    // Grows to whole pixels: (10.2, 5, 20, 8.7) becomes (10, 5, 21, 9), so a partly touched pixel
    // is repainted too.
    const TvxRect r{static_cast<float>(Trunc(R.Left)), static_cast<float>(Trunc(R.Top)),
                    static_cast<float>(Trunc(R.Right) + 1), static_cast<float>(Trunc(R.Bottom) + 1)};
    if (!vxRectIntersects(r, {0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight)})) return;
    if (FOnFlush || IsLayered()) {
        FUpdateRects.push_back(r);
        // One queued paint serves every rectangle added before it runs.
        if (!FDeferredPaintQueued) {
            FDeferredPaintQueued = true;
            ForceQueue([this] { WMDeferredPaint(); }, this);
        }
        return;
    }
    FWindow->InvalidateArea(static_cast<int>(r.Left), static_cast<int>(r.Top), static_cast<int>(r.Right),
                            static_cast<int>(r.Bottom));
}

void TvxCustomScene::UpdateBuffer() {
    FUpdateRects = {{0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight)}};
    PaintScene();
}

void TvxCustomScene::WMDeferredPaint() {
    // Cleared before painting, so an exception from PaintScene can't leave it set and keep later
    // paints from being queued.
    FDeferredPaintQueued = false;
    PaintScene();
}

void TvxCustomScene::WMPaint(TvxHandle DC, const std::vector<TvxRect>& Rects) {
    if (FIsDrawing || !FCanvas) return;
    // A layered scene was painted by its deferred paint: the window only shows the canvas.
    if (IsLayered()) {
        FCanvas->FlushBuffer(0, 0, DC);
        return;
    }
    FUpdateRects = Rects;
    FPaintDC = DC;
    try {
        PaintScene();
    } catch (...) {
        // The handle belongs to this one draw call; left set, a later paint outside the handler
        // would draw through it.
        FPaintDC = 0;
        throw;
    }
    FPaintDC = 0;
}

void TvxCustomScene::PaintScene() {
    if ((FContentFrame && !FDesignTime) || FIsDrawing || FUpdateRects.empty()) return;
    FIsDrawing = true;
    // Runs on every exit from here on, exceptions and the missing canvas included; a scene left
    // marked as drawing would never paint again.
    struct TDrawingScope {
        TvxCustomScene* Scene;
        ~TDrawingScope() {
            Scene->FUpdateRects.clear();
            Scene->FIsDrawing = false;
        }
    } scope{this};

    // Clipping to and copying many small rectangles costs more than one larger area.
    if (FUpdateRects.size() > vxMaxSeparateUpdateRects) {
        TvxRect all = FUpdateRects.front();
        for (const TvxRect& r : FUpdateRects) all = vxUnionRect(all, r);
        FUpdateRects.assign(1, all);
    }
    if (!FCanvas) return;

    if (FCanvas->BeginScene()) {
        FCanvas->ResetClipRect();
        FCanvas->SetMatrix(IdentityMatrix);
        FCanvas->SetClipRects(FUpdateRects);
        PaintBackground();

        // Set after the background, because filling it assigns the scene's own brush to the
        // canvas.
        FCanvas->SetStrokeThickness(1);
        FCanvas->SetStrokeCap(vxCapFlat);
        FCanvas->SetStrokeJoin(vxJoinMiter);
        FCanvas->SetStrokeDash(vxDashSolid);
        FCanvas->Stroke()->SetStyle(vxBrushSolid);
        FCanvas->Fill()->SetStyle(vxBrushSolid);

        for (size_t i = 0; i < FChildren.size(); ++i) {
            TvxVisualObject* root = FChildren[i]->Visual();
            if (!root || !root->Visible()) continue;
            const TvxRect update = root->UpdateRect();
            if (std::any_of(FUpdateRects.begin(), FUpdateRects.end(),
                            [&](const TvxRect& r) { return vxRectIntersects(update, r); }))
                PaintRoot(root);
        }

        PaintDesignOverlay();
        FCanvas->EndScene();
    }

    // Comes after EndScene, while the rectangles still exist: the scope guard empties them only on
    // return.
    if (FOnFlush) {
        FOnFlush(this);
    } else if (IsLayered()) {
        UpdateLayered();
    } else if (FPaintDC) {
        for (const TvxRect& r : FUpdateRects) FCanvas->FlushBufferRect(0, 0, FPaintDC, r);
    }
}

void TvxCustomScene::PaintBackground() {
    const TvxRect whole{-1, -1, static_cast<float>(FWidth + 1), static_cast<float>(FHeight + 1)};
    auto fillWhole = [&] {
        FCanvas->Fill()->Assign(FFill);
        FCanvas->FillRect(whole, 0, 0, AllCorners, 1, vxCornerRound);
    };
    if (FTransparency && FParent && !ParentIsForm()) {
        if (FFill->Style() == vxBrushNone)
            PaintParentBackground(FCanvas->Handle());
        else
            fillWhole();
        return;
    }
    // The top byte is alpha: 0x80FF0000 is filled, while a solid 0x00FF0000 falls through to
    // clearing. Other styles fill whatever their SolidColor holds.
    if (FFill->Style() != vxBrushNone && ((FFill->SolidColor() >> 24) != 0 || FFill->Style() != vxBrushSolid)) {
        fillWhole();
        return;
    }
    const TvxColor clear = FTransparency ? 0 : (FFill->SolidColor() & 0x00FFFFFF);
    // What a root will cover with opaque pixels whatever lies under it needs no clearing first.
    TvxRect cover{};
    bool covered = false;
    // Searches from the last child back and stops at the first visible root that reports a cover;
    // only that one is used.
    for (size_t i = FChildren.size(); !covered && i-- > 0;)
        if (TvxVisualObject* root = FChildren[i]->Visual()) covered = root->Visible() && root->OpaqueCover(cover);
    for (const TvxRect& r : FUpdateRects) {
        TvxRect parts[4];
        // An update of (0, 0, 100, 100) around a cover of (20, 20, 80, 80) leaves four strips to
        // clear; one wholly inside the cover leaves none.
        const int n = covered ? vxRectsOutside(r, cover, parts) : 0;
        if (!covered) FCanvas->ClearRect(r, clear);
        for (int k = 0; k < n; ++k) FCanvas->ClearRect(parts[k], clear);
    }
}

void TvxCustomScene::PaintRoot(TvxVisualObject* ARoot) {
    FCanvas->SetMatrix(ARoot->AbsoluteMatrix());
    ARoot->BeforePaint();
    const int uncovered = ARoot->SaveCanvasWithoutCover(FCanvas);
    ARoot->Paint();
    // A negative value means there is no saved state to restore. Restoring here keeps the reduced
    // clip away from the children.
    if (uncovered >= 0) FCanvas->RestoreCanvas(uncovered);
    ARoot->AfterPaint();
    ARoot->PostPaint();
    ARoot->PaintChildren();
    if (const TOnPaintEvent& onPaint = ARoot->OnPaint()) {
        // Painting the children may have changed the matrix, and the handler draws in the root's
        // own coordinates.
        FCanvas->SetMatrix(ARoot->AbsoluteMatrix());
        onPaint(ARoot, FCanvas, {0, 0, ARoot->Width(), ARoot->Height()});
    }
}

void TvxCustomScene::UpdateLayered() {
    // Only invalidates the window; the draw that follows reaches WMPaint, which copies the
    // finished canvas.
    if (FWindow && FParent) FWindow->PresentLayered();
}

} // namespace zf
