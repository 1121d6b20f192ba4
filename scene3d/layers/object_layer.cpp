/*
 * Shows a live 2D object tree on a plane of the 3D scene. Invalid areas collect in FUpdateRects;
 * BeforePaint fits the 2D canvas to the buffer size, and Render has PaintScene redraw those areas
 * and then copies the canvas into the buffer. Input runs the other way: a pointer position becomes
 * buffer pixels, ObjectAtPoint finds the 2D object there, and the call goes on in that object's
 * own coordinates. The hovered, focused, captured and drop target objects are held as plain
 * pointers, so each has to be cleared when its object goes away. BeforeDestruction, not the
 * destructor, takes all of this apart.
 */
#include "scene3d/layers/object_layer.h"

#include <algorithm>
#include <cmath>

#include "framework/filer.h"
#include "platform/lcl/menus.h"
#include "rtl/main_queue.h"
#include "rtl/numbers.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene.h"
#include "scene3d/core/scene_classes.h"
#include "scene3d/core/scene_interface.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/scene_input.h"
#include "vector/scene/style_resources.h"

namespace zf {

ZF_PUBLISHED(TdxCustomObjectLayer) {
    using L = TdxCustomObjectLayer;
    // The defaults stated here have to agree with what a new layer holds: the constructor sets
    // CanFocused to true and FAnimatedCaret starts as true. Change both places together.
    c.Property("CanFocused", &L::CanFocused, &L::SetCanFocused).Default(true);
    c.Property("AllowClosePopupsClick", &L::AllowClosePopupsClick, &L::SetAllowClosePopupsClick);
    c.Property("ActiveControl", &L::ActiveControl, &L::SetActiveControl);
    c.Property("AnimatedCaret", &L::AnimatedCaret, &L::SetAnimatedCaret).Default(true);
}

ZF_PUBLISHED(TdxObjectLayer) {
    using L = TdxObjectLayer;
    dxPublishPlacement<L>(c);
    c.Property("Fill", &L::Fill, &L::SetFill);
    c.Property("Resolution", &L::Resolution, &L::SetResolution);
}

ZF_PUBLISHED(TdxGUIObjectLayer) {
    using L = TdxGUIObjectLayer;
    c.Property("AllowDrag", &L::AllowDrag, &L::SetAllowDrag).Default(false);
    c.Property("LayerAlign", &L::LayerAlign, &L::SetLayerAlign);
    c.Property("Fill", &L::Fill, &L::SetFill);
    // Matches the SetZWrite(false) in the constructor of this class.
    c.Property("ZWrite", &L::ZWrite, &L::SetZWrite).Default(false);
}

ZF_IMPLEMENT_CLASS(TdxVXLayer)
ZF_IMPLEMENT_CLASS(TdxScreenVXLayer)

namespace {

// A whole-pixel rectangle of the buffer's size.
TvxRect Whole(int W, int H) { return {0, 0, float(W), float(H)}; }

// A 2D object's point in its own space.
TvxPoint LocalOf(TvxVisualObject* O, const TvxPoint& P) { return O->AbsoluteToLocal(P); }

// The 2D object that receives drag-over calls inside any layer.
TvxVisualObject* LayerDropTarget = nullptr;

// The 2D tree has its own drag record type, so DragOver and DragDrop carry the source, the files
// and the data across field by field.
TvxDragObject DragRecordOf(const TdxDragObject& Data) {
    TvxDragObject record;
    record.Source = Data.Source;
    record.Files = Data.Files;
    record.Data = Data.Data;
    return record;
}

} // namespace

// --- life ---------------------------------------------------------------------------------------------

TdxCustomObjectLayer::TdxCustomObjectLayer(TComponent* AOwner) : TdxCustomBufferLayer(AOwner) {
    SetCanFocused(true);
    SetShowHint(true);
    SetDragDisableHighlight(true);
    SetWidth(8);
    SetDepth(8);
    SetAutoCapture(true);
    SetDesignInteractive(true);
    // With no canvas class set, FSceneCanvas stays null. The layer still works as an object then,
    // but AddUpdateRect drops every request and PaintScene draws nothing, so code that uses the
    // canvas has to test it.
    if (DefaultCanvasClass) FSceneCanvas = DefaultCanvasClass->Create(BufferWidth(), BufferHeight());
    FFill = Create<TvxBrush>(vxBrushSolid, 0xFF505050);
    // Any later change of the brush, also one made directly through Fill(), reaches FillChanged
    // and repaints the whole picture.
    FFill->SetOnChanged([this](TObject*) { FillChanged(); });
    FFill->SetStyle(vxBrushNone);
}

TdxCustomObjectLayer::~TdxCustomObjectLayer() = default;

void TdxCustomObjectLayer::AfterConstruction() {
    TdxCustomBufferLayer::AfterConstruction();
    // The owner hands on its design state when the layer joins it, after construction.
    FDesignTime = ComponentState().Contains(csDesigning);
    // Registration, the designer hook and the live count are each undone in BeforeDestruction. A
    // step added here needs its counterpart there.
    RegisterScene(this);
    if (FSceneCanvas) FSceneCanvas->SetScene(this);
    if (auto& add = VxSceneHostHooks().DesignerAddScene) add(this);
    ++LiveSceneCount;
}

// Teardown runs here while the object is still whole. Pointers into the 2D tree are dropped and
// notifications withdrawn before the roots are freed, and the brush and the canvas go only after
// the roots.
void TdxCustomObjectLayer::BeforeDestruction() {
    TdxCustomBufferLayer::BeforeDestruction();
    // PaintScene may have queued a repaint that holds a bare pointer to this layer. It must not
    // run once the layer is gone.
    RemoveQueuedEvents(this);
    // The notification handlers capture this layer, so they are withdrawn before the objects can
    // outlive it or be freed below.
    if (FHovered) FHovered->RemoveFreeNotify(this);
    if (FFocused) FFocused->RemoveFreeNotify(this);
    FHovered = FFocused = nullptr;
    if (FStyle) {
        if (auto& leave = VxSceneHostHooks().StyleRemoveScene) leave(FStyle, this);
        FStyle = nullptr;
    }
    if (auto& remove = VxSceneHostHooks().DesignerRemoveScene) remove(this);
    // The animation thread is shared by the live scenes, and the last one to go shuts it down.
    if (--LiveSceneCount == 0) FreeAniThread();
    if (FRepaintTimer) FreeAndNil(FRepaintTimer);
    DeleteRootObjects();
    FCaptured = FDesignPlaceTarget = nullptr;
    FSelected = nullptr;
    FDesignSnapGuides.clear();
    FDesignMultiSelection.clear();
    FActiveControl = FDesignDblClicked = nullptr;
    FreeAndNil(FFill);
    if (FSceneCanvas) FreeAndNil(FSceneCanvas);
    UnregisterScene(this);
}

void TdxCustomObjectLayer::Loaded() {
    TdxCustomBufferLayer::Loaded();
    // The cursor the layer was loaded with. LayerMouseMove goes back to it where no 2D object lies
    // under the pointer.
    FSavedCursor = Cursor();
    // Only one kind of snapping stays on after loading. If both were stored as true, the lines
    // win.
    if (FDesignSnapToLines) FDesignSnapToGrid = false;
    // One full paint shortly after loading, from the main loop.
    if (!FRepaintTimer) {
        FRepaintTimer = Create<TvxTimer>(nullptr);
        FRepaintTimer->SetInterval(1);
        FRepaintTimer->SetOnTimer([this](TObject*) { RepaintTimerTick(); });
        FRepaintTimer->SetEnabled(true);
    }
}

// A one-shot tick. The field is cleared first, so BeforeDestruction cannot free the same timer
// again. The rectangle is simply larger than the buffer is expected to be, because its size may
// still change before the paint.
void TdxCustomObjectLayer::RepaintTimerTick() {
    TvxTimer* timer = FRepaintTimer;
    FRepaintTimer = nullptr;
    timer->SetEnabled(false);
    AddUpdateRect({0, 0, 65535, 65535});
    timer->Free();
}

// AddObject leaves a root without a parent, so the layer itself has to hand the roots to the
// writer. Roots that are not marked as stored are left out.
void TdxCustomObjectLayer::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TdxCustomBufferLayer::GetChildren(Proc, Root);
    for (TvxObject* o : FRoots)
        if (o->Stored()) Proc(o);
}

void TdxCustomObjectLayer::DefineProperties(TFiler* Filer) {
    TdxCustomBufferLayer::DefineProperties(Filer);
    // Outside design time the grid is never shown, whatever was stored.
    Filer->DefineProperty(
        "DesignSnapGridShow", [this](TReader* r) { FDesignSnapGridShow = r->ReadBoolean() && FDesignTime; },
        [this](TWriter* w) { w->WriteBoolean(FDesignSnapGridShow); }, true);
    // The grid and line flags are read independently, in whatever combination was stored. Loaded
    // settles a conflict afterwards.
    Filer->DefineProperty(
        "DesignSnapToGrid", [this](TReader* r) { FDesignSnapToGrid = r->ReadBoolean(); },
        [this](TWriter* w) { w->WriteBoolean(FDesignSnapToGrid); }, true);
    Filer->DefineProperty(
        "DesignSnapToLines", [this](TReader* r) { FDesignSnapToLines = r->ReadBoolean(); },
        [this](TWriter* w) { w->WriteBoolean(FDesignSnapToLines); }, true);
}

void TdxCustomObjectLayer::Notification(TComponent* AComponent, TOperation Operation) {
    TdxCustomBufferLayer::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    DesignForget(AComponent);
    // The object is already on its way out, so the pointers are only cleared. No MouseLeave or
    // KillFocus is sent to it.
    for (TvxVisualObject** ref : {&FCaptured, &FHovered, &FFocused})
        if (*ref && static_cast<TComponent*>(*ref) == AComponent) *ref = nullptr;
    if (FActiveControl == AComponent) FActiveControl = nullptr;
    if (FDesignDblClicked == AComponent) FDesignDblClicked = nullptr;
    // Goes through SetStyle instead of clearing the field, so the style hook is told and the 2D
    // tree drops the resources it took from the style.
    if (FStyle && static_cast<TComponent*>(FStyle) == AComponent) SetStyle(nullptr);
}

// --- roots --------------------------------------------------------------------------------------------

void TdxCustomObjectLayer::AddObject(TvxObject* AObject) {
    if (!AObject) return;
    // An object is either a root or a child of another object, never both, so it leaves its old
    // parent before it joins the list.
    if (AObject->Parent()) AObject->SetParent(nullptr);
    // Adding a root a second time keeps its place in the list, and with it its place in the
    // painting order.
    if (std::find(FRoots.begin(), FRoots.end(), AObject) == FRoots.end()) FRoots.push_back(AObject);
    AObject->SetNewScene(this);
    if (TvxVisualObject* visual = AObject->Visual(); visual && !IsDestroying()) visual->Repaint();
    // Only the first root is fitted to the buffer. Further roots keep the bounds they came with.
    RealignRoot();
}

// Takes the object out of the list without freeing it, so the caller decides what becomes of it.
// An object that is not a root is ignored.
void TdxCustomObjectLayer::RemoveObject(TvxObject* AObject) {
    const auto it = std::find(FRoots.begin(), FRoots.end(), AObject);
    if (it == FRoots.end()) return;
    Repaint();
    FRoots.erase(it);
}

TvxObject* TdxCustomObjectLayer::RootObject(int Index) const {
    return Index >= 0 && Index < RootObjectCount() ? FRoots[size_t(Index)] : nullptr;
}

void TdxCustomObjectLayer::DeleteRootObjects() {
    while (!FRoots.empty()) {
        TvxObject* o = FRoots.front();
        // The entry leaves the list before the object is freed, so a RemoveObject call made during
        // its destruction finds nothing to erase. Taking the front anew on each pass also copes
        // with a list that changes meanwhile.
        FRoots.erase(FRoots.begin());
        o->SetParent(nullptr);
        o->SetNewScene(nullptr);
        o->Free();
    }
}

// The root's size is divided by its scale, so that it covers the buffer after scaling: at scale 2
// a buffer 400 wide gives a root 200 wide.
void TdxCustomObjectLayer::RealignRoot() {
    TvxVisualObject* root = Root() ? Root()->Visual() : nullptr;
    if (!root) return;
    const double w = BufferWidth(), h = BufferHeight();
    const float sx = root->Scale()->X(), sy = root->Scale()->Y();
    const float angle = root->RotateAngle();
    const auto nearest = [](double v) { return float(Round(v)); };
    // A quarter turn swaps the sides, and the offset keeps the centres together. For a 400 x 200
    // buffer at scale 1 the bounds are left 100, top -100, width 200, height 400. Their centre is
    // (200, 100), as in the buffer, so a turn about the centre covers it exactly.
    if (angle == 90 || angle == -90 || angle == 270 || angle == -270)
        root->SetBounds(nearest((w - h) / 2), -nearest((w - h) / 2), nearest(h / sy), nearest(w / sx));
    else
        root->SetBounds(0, 0, nearest(w / sx), nearest(h / sy));
}

TvxVisualObject* TdxCustomObjectLayer::ObjectAtPoint(float X, float Y) {
    // Searched from the last root to the first, because PaintScene draws the last one on top.
    for (auto it = FRoots.rbegin(); it != FRoots.rend(); ++it) {
        TvxVisualObject* root = (*it)->Visual();
        if (!root) return nullptr;
        // In design state hidden roots can still be hit, so that they can be selected.
        if (!root->Visible() && !FDesignTime) continue;
        if (TvxVisualObject* hit = root->ObjectByPoint(X, Y)) return hit;
    }
    return nullptr;
}

void TdxCustomObjectLayer::UpdateResource() {
    if (TvxObject* root = Root()) root->UpdateResource();
}

// --- properties ---------------------------------------------------------------------------------------

void TdxCustomObjectLayer::SetFill(TvxBrush* Value) {
    FFill->Assign(Value);
}

void TdxCustomObjectLayer::FillChanged() {
    // The background lies under everything, so one rectangle for the whole buffer replaces the
    // smaller ones.
    FUpdateRects.clear();
    AddUpdateRect(Whole(BufferWidth(), BufferHeight()));
}

// The old style is told to let go before the new one learns of the layer. The layer only refers to
// a style and does not free the old one.
void TdxCustomObjectLayer::SetStyle(TvxResources* Value) {
    if (Value == FStyle) return;
    auto& hooks = VxSceneHostHooks();
    if (FStyle && hooks.StyleRemoveScene) hooks.StyleRemoveScene(FStyle, this);
    FStyle = Value;
    if (FStyle && hooks.StyleAddScene) hooks.StyleAddScene(FStyle, this);
    UpdateResource();
}

void TdxCustomObjectLayer::SetActiveControl(TvxObject* Value) {
    if (FActiveControl == Value) return;
    FActiveControl = Value;
    // While loading, the control is only remembered. Focus moves only when the property is set
    // later.
    if (Value && !IsLoading() && Value->Visual()) Value->Visual()->SetFocus();
}

void TdxCustomObjectLayer::SetVisible(bool Value) {
    TdxCustomBufferLayer::SetVisible(Value);
    if (Visible()) AddUpdateRect(Whole(BufferWidth(), BufferHeight()));
}

void TdxCustomObjectLayer::DesignSelect(TvxObject* AObject) {
    TvxVisualObject* visual = AObject ? AObject->Visual() : nullptr;
    // Objects that belong to another scene, or to none, are ignored.
    if (!visual || !visual->Scene() || visual->Scene()->GetComponent() != this) return;
    DesignSetSelected(visual);
    visual->DesignSelect();
    visual->Repaint();
}

TvxRect TdxCustomObjectLayer::GetUpdateRect(int Index) {
    return Index >= 0 && Index < GetUpdateRectsCount() ? FUpdateRects[size_t(Index)] : TvxRect{};
}

// --- painting -----------------------------------------------------------------------------------------

void TdxCustomObjectLayer::AddUpdateRect(const TvxRect& R) {
    // Requests made before the canvas has pixels are dropped. BeforePaint makes up for them with a
    // whole repaint once it has resized the canvas.
    if (FDisableUpdate || IsDestroying() || !FSceneCanvas || !FSceneCanvas->BufferBits()) return;
    // PaintScene reads FUpdateRects while it paints and empties it at the end, so a request made
    // meanwhile would be lost there. It waits in FDeferredRects until the paint is over.
    if (FPainting && !FFlushingDeferred) {
        FDeferredRects.push_back(R);
        return;
    }
    // Widened to whole pixels, with at least part of a pixel to spare at the right and bottom:
    // {10.4, 5, 20, 30.2} becomes {10, 5, 21, 31}.
    const TvxRect r{float(Trunc(R.Left)), float(Trunc(R.Top)), float(Trunc(R.Right) + 1),
                    float(Trunc(R.Bottom) + 1)};
    if (!vxRectIntersects(r, Whole(BufferWidth(), BufferHeight()))) return;
    const bool contained = std::any_of(FUpdateRects.begin(), FUpdateRects.end(), [&](const TvxRect& e) {
        return e.Left <= r.Left && e.Right >= r.Right && e.Top <= r.Top && e.Bottom >= r.Bottom;
    });
    if (!contained) {
        FUpdateRects.push_back(r);
        // Past the limit the list shrinks to the one rectangle around all of them. That may paint
        // more pixels than asked for but keeps the clip list short.
        if (FUpdateRects.size() > vxMaxSeparateUpdateRects) {
            TvxRect all = FUpdateRects.front();
            for (const TvxRect& e : FUpdateRects) all = vxUnionRect(all, e);
            FUpdateRects.assign(1, all);
        }
    }
    // While PaintScene flushes its deferred requests FPainting is still set, so no repaint is
    // asked for here. PaintScene queues one itself.
    if (!FUpdateRects.empty() && !FPainting) Repaint();
}

void TdxCustomObjectLayer::BeforePaint() {
    // Render copies only between a canvas and a buffer of equal size, so a buffer of the wrong
    // size also calls for a whole new picture, even when the canvas already fits.
    bool whole = Buffer() && (Buffer()->Width() != BufferWidth() || Buffer()->Height() != BufferHeight());
    if (FSceneCanvas && (FSceneCanvas->Width() != BufferWidth() || FSceneCanvas->Height() != BufferHeight())) {
        FSceneCanvas->ResizeBuffer(BufferWidth(), BufferHeight());
        RealignRoot();
        // Requests that came before the canvas had its new pixels are covered by one whole repaint.
        whole = true;
    }
    if (whole) AddUpdateRect(Whole(BufferWidth(), BufferHeight()));
    TdxCustomBufferLayer::BeforePaint();
}

void TdxCustomObjectLayer::Render() {
    // With nothing waiting the buffer keeps its last picture, and neither the 2D paint nor the
    // copy takes place.
    if (Buffer() && !FUpdateRects.empty()) {
        PaintScene();
        uint32_t* bits = nullptr;
        // SaveToBits is given no size, so both sizes have to match before it writes. The lock
        // comes last in the test: it is taken only when the copy will follow, and each successful
        // lock meets its unlock.
        if (FSceneCanvas && FSceneCanvas->BufferBits() && FSceneCanvas->Width() == Buffer()->Width() &&
            FSceneCanvas->Height() == Buffer()->Height() && Buffer()->LockBitmapBits(bits, true)) {
            FSceneCanvas->SaveToBits(bits);
            Buffer()->UnlockBitmapBits();
        }
    }
    TdxCustomBufferLayer::Render();
}

void TdxCustomObjectLayer::PaintScene() {
    // A paint that leads back here must not start a second pass over the same canvas.
    if (FPainting || FUpdateRects.empty()) return;
    FPainting = true;
    // Whatever a 2D object's paint raises, the list is emptied and the deferred requests queued again.
    struct TFinally {
        TdxCustomObjectLayer* L;
        ~TFinally() {
            L->FUpdateRects.clear();
            L->FFlushingDeferred = true;
            const std::vector<TvxRect> deferred = std::move(L->FDeferredRects);
            L->FDeferredRects.clear();
            for (const TvxRect& r : deferred) L->AddUpdateRect(r);
            L->FFlushingDeferred = false;
            L->FPainting = false;
            L->FDeferredRects.clear();
            // Asked for after the 3D frame that paints this one, which takes no requests of its own.
            if (!L->FUpdateRects.empty()) ForceQueue([layer = L] { layer->Repaint(); }, L);
        }
    } finally{this};
    // DesignUpdateRects hands the list out by reference, so it can grow without passing through
    // AddUpdateRect and its limit is checked again.
    if (FUpdateRects.size() > vxMaxSeparateUpdateRects) {
        TvxRect all = FUpdateRects.front();
        for (const TvxRect& e : FUpdateRects) all = vxUnionRect(all, e);
        FUpdateRects.assign(1, all);
    }
    TvxCanvas* c = FSceneCanvas;
    if (!c || !c->BeginScene()) return;
    c->ResetClipRect();
    // The waiting rectangles are in buffer pixels, so the matrix has to be neutral before they
    // become the clip.
    c->SetMatrix(IdentityMatrix);
    c->SetClipRects(FUpdateRects);
    // Painting with a transparent brush would leave the old pixels in place, so these areas are
    // cleared instead. The mask takes away the alpha: 0xFF505050 becomes 0x00505050.
    if (FFill->Style() == vxBrushNone || (FFill->Style() == vxBrushSolid && (FFill->SolidColor() >> 24) == 0)) {
        for (const TvxRect& r : FUpdateRects) c->ClearRect(r, FFill->SolidColor() & 0x00FFFFFF);
    } else {
        c->Fill()->Assign(FFill);
        // Reaches one pixel past the buffer on each side, so the fill's own edge lies outside the
        // picture. The clip still confines it to the waiting rectangles.
        c->FillRect({-1, -1, float(BufferWidth() + 1), float(BufferHeight() + 1)}, 0, 0, AllCorners, 1,
                    vxCornerRound);
    }
    // The 2D objects start from known pen and brush settings, whatever the previous paint left in
    // the canvas.
    c->SetStrokeThickness(1);
    c->SetStrokeCap(vxCapFlat);
    c->SetStrokeJoin(vxJoinMiter);
    c->SetStrokeDash(vxDashSolid);
    c->Stroke()->SetStyle(vxBrushSolid);
    c->Fill()->SetStyle(vxBrushSolid);
    // Goes by index and reads the size anew each time, because an object's paint may add or remove
    // roots and would invalidate an iterator.
    for (size_t i = 0; i < FRoots.size(); ++i) {
        TvxVisualObject* root = FRoots[i]->Visual();
        if (!root || !root->Visible()) continue;
        const TvxRect update = root->UpdateRect();
        if (!std::any_of(FUpdateRects.begin(), FUpdateRects.end(),
                         [&](const TvxRect& r) { return vxRectIntersects(update, r); }))
            continue;
        c->SetMatrix(root->AbsoluteMatrix());
        root->BeforePaint();
        root->Paint();
        root->PaintChildren();
    }
    // Drawn last, so the selection marks lie above the 2D objects.
    if (FDesignTime) PaintDesignOverlay();
    c->EndScene();
}

// --- input --------------------------------------------------------------------------------------------

bool TdxCustomObjectLayer::BufferPoint(const TdxVector& RayPos, const TdxVector& RayDir, TvxPoint& P) {
    TdxVector hit;
    // Must name the base class: this class's own RayCastIntersect calls BufferPoint, so an
    // unqualified call would never end.
    if (!TdxCustomBufferLayer::RayCastIntersect(RayPos, RayDir, hit)) return false;
    const TdxVector local = AbsoluteToLocalVector(hit);
    const float w = Width(), h = Height(), d = Depth();
    // The plane's origin is its centre and the buffer's is the top left corner. With width 8, a
    // buffer 400 wide and local X 2, the result is (4 + 2) / 8 * 400 = 300.
    P.X = (w / 2 + local.X) / w * float(BufferWidth());
    // A screen layer spans X and Y with Y running down. A layer in the camera's space spans X and
    // Z with Z running up, so the sign turns: depth 8, local Z 2 and a buffer 400 high give (4 -
    // 2) / 8 * 400 = 100.
    P.Y = Projection() == dxProjectionScreen ? (h / 2 + local.Y) / h * float(BufferHeight())
                                             : (d / 2 - local.Z) / d * float(BufferHeight());
    return true;
}

bool TdxCustomObjectLayer::BufferPointAt(float X, float Y, TvxPoint& P) {
    TdxCanvas* canvas = Canvas();
    if (!canvas) return false;
    TdxVector pos, dir;
    canvas->Pick(X, Y, Projection(), pos, dir);
    // The pick ray comes in absolute space, while BufferPoint expects it in the layer's own.
    return BufferPoint(AbsoluteToLocalVector(pos), AbsoluteToLocalVector(dir), P);
}

bool TdxCustomObjectLayer::ShowCustomHint(const TvxPoint& CursorPos, std::string& AHint, TvxRect& CursorRect) {
    if (TdxCustomBufferLayer::ShowCustomHint(CursorPos, AHint, CursorRect)) return true;
    TvxPoint p;
    if (!BufferPointAt(CursorPos.X, CursorPos.Y, p)) return false;
    TvxVisualObject* o = ObjectAtPoint(p.X, p.Y);
    if (!o || !o->ShowHint()) return false;
    AHint = o->GetHint();
    const TdxPoint a = LocalToAbsolute({o->Position()->X(), o->Position()->Y(), 0});
    CursorRect = {std::trunc(a.X), std::trunc(a.Y), std::trunc(a.X + o->Width()), std::trunc(a.Y + o->Height())};
    return true;
}

// A drop the base class accepts is left to it. Otherwise the point goes from the layer to absolute
// space and on to buffer pixels, and the 2D tree is asked for a target there.
void TdxCustomObjectLayer::DragOver(const TdxDragObject& Data, const TdxPoint& Point, bool& Accept) {
    TdxCustomBufferLayer::DragOver(Data, Point, Accept);
    if (Accept) return;
    const TdxPoint a = LocalToAbsolute(Point);
    TvxPoint p;
    if (!BufferPointAt(a.X, a.Y, p)) return;
    const TvxDragObject record = DragRecordOf(Data);
    TvxVisualObject* root = Root() ? Root()->Visual() : nullptr;
    TvxVisualObject* target = root ? root->FindDropTarget(p, record) : nullptr;
    // Enter and leave are sent only when the target changes. The old target is forgotten before
    // its DragLeave runs, so a call back into the layer does not find it still set.
    if (target != LayerDropTarget) {
        if (TvxVisualObject* old = LayerDropTarget) {
            LayerDropTarget = nullptr;
            old->RemoveFreeNotify(this);
            old->DragLeave();
        }
        LayerDropTarget = target;
        if (target) {
            // The target pointer is shared by the layers and outlives this call, so it has to be
            // cleared if the object is freed in the middle of a drag.
            target->AddFreeNotify(this, [](TvxObject* gone) {
                if (LayerDropTarget == gone) LayerDropTarget = nullptr;
            });
            target->DragEnter(record, target->AbsoluteToLocal(p));
        }
    }
    Accept = target != nullptr;
}

void TdxCustomObjectLayer::DragDrop(const TdxDragObject& Data, const TdxPoint& Point) {
    TdxCustomBufferLayer::DragDrop(Data, Point);
    const TdxPoint a = LocalToAbsolute(Point);
    TvxPoint p;
    // Drops on the target the last DragOver chose. The target stays set here; DragEnd releases it.
    if (LayerDropTarget && BufferPointAt(a.X, a.Y, p)) LayerDropTarget->DragDrop(DragRecordOf(Data), p);
}

void TdxCustomObjectLayer::DragLeave() {
    if (TvxVisualObject* old = LayerDropTarget) {
        LayerDropTarget = nullptr;
        old->RemoveFreeNotify(this);
        old->DragLeave();
    }
    TdxCustomBufferLayer::DragLeave();
}

void TdxCustomObjectLayer::DragEnd() {
    TdxCustomBufferLayer::DragEnd();
    if (TvxVisualObject* old = LayerDropTarget) {
        LayerDropTarget = nullptr;
        old->RemoveFreeNotify(this);
        old->DragLeave();
    }
}

bool TdxCustomObjectLayer::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    if (!TdxCustomBufferLayer::RayCastIntersect(RayPos, RayDir, Intersection)) return false;
    // In these cases the whole plane counts as hit. A layer with the capture must keep getting the
    // mouse off its 2D content, and with AllowDrag its empty parts must take the press that starts
    // a drag.
    if (IsDesigning() || !Scene() || Scene()->Captured() == this || FAllowDrag) return true;
    TvxPoint p;
    return BufferPoint(RayPos, RayDir, p) && ObjectAtPoint(p.X, p.Y) != nullptr;
}

// The old object is left before the new one is entered. FHovered is cleared before the old one's
// handlers run, so a nested call does not send them twice.
void TdxCustomObjectLayer::Hover(TvxVisualObject* O) {
    if (O == FHovered) return;
    if (TvxVisualObject* old = FHovered) {
        FHovered = nullptr;
        old->SetHovered(false);
        old->MouseLeave();
        old->RemoveFreeNotify(this);
    }
    if (!O) return;
    FHovered = O;
    O->SetHovered(true);
    O->MouseEnter();
    // Entering may have freed it.
    if (FHovered == O) O->AddFreeNotify(this, [this](TvxObject* gone) {
        if (FHovered == gone) FHovered = nullptr;
    });
}

void TdxCustomObjectLayer::LayerMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TdxCustomBufferLayer::LayerMouseDown(Button, Shift, X, Y);
    // At run time the layer takes the focus before the 2D object sees the press, so a control that
    // focuses itself on the press comes last and wins.
    if (Scene() && !Scene()->IsDesigning() && !IsDesigning()) SetFocus();
    FMousePos = {X, Y};
    FSnappedMousePos = {SnapToGrid(X), SnapToGrid(Y)};
    FDownPos = FSnappedMousePos;
    FDesignSnapGuides.clear();
    if (FDesignTime) {
        if (Button == mbRight) FDesignPopupPoint = FSnappedMousePos;
        DesignMouseDown(Button, Shift);
        return;
    }
    TvxVisualObject* o = ObjectAtPoint(FSnappedMousePos.X, FSnappedMousePos.Y);
    // A size grip does not receive the press: it resizes the layer instead. A press on no object
    // at all moves the layer, when AllowDrag permits it.
    if (o && !dynamic_cast<IvxSizeGrip*>(o)) {
        const TvxPoint local = LocalOf(o, FSnappedMousePos);
        o->MouseDown(Button, Shift, local.X, local.Y);
        if (o->DragMode() == vxDragAutomatic) o->BeginAutoDrag();
    } else if (o) {
        BeginResize();
    } else if (FAllowDrag) {
        BeginDrag();
    }
}

void TdxCustomObjectLayer::LayerMouseMove(TShiftState Shift, float X, float Y) {
    TdxCustomBufferLayer::LayerMouseMove(Shift, X, Y);
    TCursor cursor = FSavedCursor;
    if (FLayerDragging) {
        // The press point stays under the mouse: X and Y are measured on the layer, which moves along.
        TdxVector v = LocalToAbsoluteVector({X - FDownPos.X, Y - FDownPos.Y, 0, 0});
        // Position is measured in the parent's space, so the absolute movement is converted to it.
        // X and Y are measured from FDownPos, which stays fixed during the drag: pressed at 10 and
        // now at 14, the layer moves by 4.
        if (auto* parent = dynamic_cast<TdxVisualObject*>(Parent())) v = parent->AbsoluteToLocalVector(v);
        Position()->SetPoint({Position()->X() + v.X, Position()->Y() + v.Y, Position()->Z()});
        return;
    }
    if (FLayerResizing) {
        // The top left corner stays where it is while the layer grows to the right and down.
        FResizeSize.X += X - FSnappedMousePos.X;
        FResizeSize.Y += Y - FSnappedMousePos.Y;
        SetWidth(float(Round(FResizeSize.X)));
        SetHeight(float(Round(FResizeSize.Y)));
        // Position is the layer's centre, so it has to follow by half the growth: with the left
        // edge at 0, a width going from 256 to 258 moves X from 128 to 129.
        if (Position()->X() - Width() / 2 != FResizeOrigin.X) Position()->SetX(FResizeOrigin.X + Width() / 2);
        if (Position()->Y() - Height() / 2 != FResizeOrigin.Y) Position()->SetY(FResizeOrigin.Y + Height() / 2);
        FSnappedMousePos = {X, Y};
        return;
    }
    FSnappedMousePos = {SnapToGrid(X), SnapToGrid(Y)};
    FMousePos = {X, Y};
    if (FDesignTime) {
        DesignMouseMove(Shift);
        return;
    }
    // The object with the capture gets the moves even when the pointer is outside it. Hover and
    // cursor stay as they are meanwhile.
    if (FCaptured) {
        const TvxPoint local = LocalOf(FCaptured, FSnappedMousePos);
        FCaptured->MouseMove(Shift, local.X, local.Y, 0, 0);
        return;
    }
    TvxVisualObject* o = ObjectAtPoint(FSnappedMousePos.X, FSnappedMousePos.Y);
    Hover(o);
    // The object's MouseEnter may have freed it or changed the hover, so it is used only while it
    // is still the hovered one.
    if (o && FHovered == o) {
        cursor = o->Cursor();
        const TvxPoint local = LocalOf(o, FSnappedMousePos);
        o->MouseMove(Shift, local.X, local.Y, 0, 0);
    }
    // Without a capture the down point follows the pointer. The branch for a captured object
    // returns earlier and leaves it at the press.
    FDownPos = FSnappedMousePos;
    SetCursor(cursor);
}

void TdxCustomObjectLayer::LayerMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TdxCustomBufferLayer::LayerMouseUp(Button, Shift, X, Y);
    DesignMouseUp();
    // Cleared before the tests below, so a drag or resize of the layer ends with any button
    // release, in design state too.
    FLayerDragging = FLayerResizing = false;
    if (IsDesigning() || FDesignTime) return;
    // The object that captured the mouse gets the release wherever the pointer is, so it can
    // finish what its press began.
    TvxVisualObject* o = FCaptured ? FCaptured : ObjectAtPoint(FSnappedMousePos.X, FSnappedMousePos.Y);
    if (!o) return;
    const TvxPoint local = LocalOf(o, FSnappedMousePos);
    o->MouseUp(Button, Shift, local.X, local.Y);
}

void TdxCustomObjectLayer::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TdxCustomBufferLayer::MouseWheel(Shift, WheelDelta, Handled);
    if (IsDesigning()) return;
    // The object with the capture is the only one asked. The turn does not climb to its parents,
    // even when it is left unhandled.
    if (FCaptured) {
        FCaptured->MouseWheel(Shift, WheelDelta, Handled);
        return;
    }
    // Unhandled, the turn goes up the 2D tree.
    for (TvxVisualObject* o = ObjectAtPoint(FSnappedMousePos.X, FSnappedMousePos.Y); o && !Handled;
         o = o->Parent() ? o->Parent()->Visual() : nullptr)
        o->MouseWheel(Shift, WheelDelta, Handled);
}

void TdxCustomObjectLayer::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    // Only the focused 2D object sees keys. With none focused the key is left untouched.
    if (FFocused) FFocused->KeyDown(Key, KeyChar, Shift);
}

void TdxCustomObjectLayer::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (FDesignTime) DesignKeyUp(Key);
    if (FFocused) FFocused->KeyUp(Key, KeyChar, Shift);
}

void TdxCustomObjectLayer::MouseLeave() {
    TdxCustomBufferLayer::MouseLeave();
    Hover(nullptr);
}

void TdxCustomObjectLayer::EnterFocus() {
    TdxCustomBufferLayer::EnterFocus();
    TvxVisualObject* root = Root() ? Root()->Visual() : nullptr;
    if (!root) return;
    std::vector<TvxVisualObject*> list;
    root->GetTabOrderList(list, true);
    // The first control in tab order that can take the focus gets it. Controls inside a hidden
    // parent are passed over.
    for (TvxVisualObject* o : list)
        if (o->CheckParentVisible() && o->CanFocused()) {
            o->SetFocus();
            break;
        }
}

void TdxCustomObjectLayer::AddVisibleToList(std::vector<TObject*>& AList) {
    TvxVisualObject* root = Root() ? Root()->Visual() : nullptr;
    if (!root) return;
    std::vector<TvxVisualObject*> list;
    root->GetTabOrderList(list, true);
    AList.insert(AList.end(), list.begin(), list.end());
}

void TdxCustomObjectLayer::KillFocus() {
    TdxCustomBufferLayer::KillFocus();
    SetFocused(nullptr);
}

void TdxCustomObjectLayer::SetFocused(TvxObject* Value) {
    TvxVisualObject* visual = Value ? Value->Visual() : nullptr;
    if (visual == FFocused) return;
    // The layer takes the 3D focus first: that focuses its first control, which the chosen one then follows.
    if (visual) SetFocus();
    // Tested again because the layer's SetFocus may have run EnterFocus, which can already have
    // focused this very object.
    if (visual == FFocused) return;
    if (TvxVisualObject* old = FFocused) {
        // Cleared before KillFocus runs, so a handler that asks for the focused object does not
        // get the one that is losing the focus.
        FFocused = nullptr;
        old->KillFocus();
        old->RemoveFreeNotify(this);
    }
    FFocused = visual;
    if (!visual) return;
    visual->EnterFocus();
    visual->AddFreeNotify(this, [this](TvxObject* gone) {
        if (FFocused == gone) FFocused = nullptr;
    });
}

void TdxCustomObjectLayer::SetCaptured(TvxObject* Value) {
    // The 2D capture and the layer's capture in the 3D scene change together. Null, or an object
    // without a visual, releases both.
    FCaptured = Value ? Value->Visual() : nullptr;
    if (FCaptured)
        Capture();
    else
        ReleaseCapture();
}

void TdxCustomObjectLayer::BeginDrag() {
    // A layer that fills its scene can also hand the drag to the window, if the scene allows that.
    if (LayerAlign() == dxLayerContents && Scene() && Scene()->AllowWindowDrag()) Scene()->BeginWindowDrag();
    FLayerDragging = true;
    // LayerMouseMove measures the whole drag from this point, and the capture keeps the moves
    // coming past the layer's edge.
    FDownPos = FSnappedMousePos;
    Capture();
}

void TdxCustomObjectLayer::BeginResize() {
    const TdxLayerAlign a = LayerAlign();
    // For these alignments the scene is also asked to resize its window.
    if ((a == dxLayerRight || a == dxLayerBottom || a == dxLayerMostBottom || a == dxLayerMostRight ||
         a == dxLayerContents) &&
        Scene())
        Scene()->BeginWindowResize();
    FLayerResizing = true;
    FDownPos = FSnappedMousePos;
    // The top left corner LayerMouseMove holds in place. Position is the centre: X 128 with width
    // 256 gives 0.
    FResizeOrigin = {float(Round(Position()->X() - Width() / 2)), float(Round(Position()->Y() - Height() / 2))};
    FResizeSize = {Width(), Projection() == dxProjectionScreen ? Height() : Depth()};
    Capture();
}

void TdxCustomObjectLayer::BeginDragWithBitmap(TvxObject* AObject, TvxBitmap* ABitmap) {
    (void)ABitmap; // the 3D scene shows its own drag image
    // Nothing happens when the scene is not a TdxScene or the object has no visual.
    if (auto* scene = dynamic_cast<TdxScene*>(Scene()); scene && AObject && AObject->Visual())
        scene->BeginDragVectorObject(AObject->Visual());
}

TvxPoint TdxCustomObjectLayer::LocalToScreen(const TvxPoint& P) {
    // Buffer points count from the top left corner, the layer's space from its centre: with width
    // 256, X 0 becomes -128. Buffer pixels and layer units are taken as equal, which suits a
    // screen layer.
    const TdxPoint a = LocalToAbsolute({P.X - Width() / 2, P.Y - Height() / 2, 0});
    const TvxPoint client{float(Round(a.X)), float(Round(a.Y))};
    return Scene() ? Scene()->SceneToScreen(client) : client;
}

TvxPoint TdxCustomObjectLayer::ScreenToLocal(const TvxPoint& P) {
    TvxPoint client{float(Round(P.X)), float(Round(P.Y))};
    if (Scene()) client = Scene()->ScreenToScene(client);
    const TdxPoint l = AbsoluteToLocal({client.X, client.Y, 0});
    return {l.X, l.Y};
}

// --- the layers' own settings and the start ---------------------------------------------------------------

TdxGUIObjectLayer::TdxGUIObjectLayer(TComponent* AOwner) : TdxCustomObjectLayer(AOwner) {
    // Runs after the base constructor and replaces its 8 x 8 size. With the screen projection the
    // picture spans width and height, so the height is set here where the base sets the depth.
    SetProjection(dxProjectionScreen);
    SetWidth(256);
    SetHeight(256);
    SetZWrite(false);
}

void dxObjectLayersStart() {
    RegisterSceneClasses("Shapes", {TdxObjectLayer::StaticClass()});
    RegisterSceneClasses("GUI", {TdxGUIObjectLayer::StaticClass()});
    // These classes are registered by name only and get no designer page. Run this before loading
    // a scene that names one of them.
    RegisterClasses({TdxCustomObjectLayer::StaticClass(), TdxVXLayer::StaticClass(), TdxScreenVXLayer::StaticClass()});
}

} // namespace zf
