#pragma once
// A scene host for tests: it stands in for the window that hosts a scene. It records every update
// rectangle asked for, holds the captured, focused, selected and hovered state, a mouse position in scene
// coordinates, and a canvas: a recording canvas (the default, no drawing library involved) or the kit's real
// canvas drawing into a bitmap (after VxKitInit and VxKitInitGdiPlus).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rtl/component.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/object.h"

namespace zf::testing {

// Records what is drawn: the operation, the canvas matrix at the time, the rectangle and the opacity.
class TRecordingSceneCanvas : public TvxCanvas {
public:
    struct Call {
        std::string Name;
        TvxMatrix Matrix;
        TvxRect Rect;
        float Opacity = 1;
    };

    TRecordingSceneCanvas(int AWidth, int AHeight) : TvxCanvas(AWidth, AHeight) { FBuffered = true; }

    std::vector<Call> Calls;

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& c : Calls) names.push_back(c.Name);
        return names;
    }

    void FlushBuffer(int, int, TvxHandle) override {}
    void FlushBufferRect(int, int, TvxHandle, const TvxRect&) override {}
    void FreeBuffer() override {
        FBuffer.clear();
        FBufferBits = nullptr;
    }
    void ResizeBuffer(int AWidth, int AHeight) override {
        FWidth = AWidth;
        FHeight = AHeight;
        FBuffer.assign(static_cast<size_t>(AWidth) * static_cast<size_t>(AHeight), 0);
        FBufferBits = FBuffer.data();
        FResized = true;
    }
    void Clear(TvxColor) override { Record("Clear", {}); }
    void ClearRect(const TvxRect& r, TvxColor) override { Record("ClearRect", r); }

    // Only the matrix is kept per slot: enough to check that painting restores what it changed.
    int SaveCanvas() override {
        FSlots.push_back(FMatrix);
        Record("SaveCanvas", {});
        return static_cast<int>(FSlots.size()) - 1;
    }
    void RestoreCanvas(int Index) override {
        Record("RestoreCanvas", {});
        if (Index < 0 || static_cast<size_t>(Index) >= FSlots.size()) return;
        FMatrix = FSlots[static_cast<size_t>(Index)];
        FSlots.resize(static_cast<size_t>(Index));
    }
    void SetMatrix(const TvxMatrix& M) override { FMatrix = M; }
    void SetClipRects(const std::vector<TvxRect>&) override { Record("SetClipRects", {}); }
    void IntersectClipRect(const TvxRect& r) override { Record("IntersectClipRect", r); }
    void ExcludeClipRect(const TvxRect& r) override { Record("ExcludeClipRect", r); }
    void ResetClipRect() override { Record("ResetClipRect", {}); }

    void DrawLine(const TvxPoint& p1, const TvxPoint& p2, float o) override {
        Record("DrawLine", {p1.X, p1.Y, p2.X, p2.Y}, o);
    }
    void FillRect(const TvxRect& r, float, float, TvxCorners, float o, TvxCornerType) override {
        Record("FillRect", r, o);
    }
    void DrawRect(const TvxRect& r, float, float, TvxCorners, float o, TvxCornerType) override {
        Record("DrawRect", r, o);
    }
    void FillEllipse(const TvxRect& r, float o) override { Record("FillEllipse", r, o); }
    void DrawEllipse(const TvxRect& r, float o) override { Record("DrawEllipse", r, o); }
    bool PtInPath(const TvxPoint&, const TvxRect&, TvxPathData*) override { return false; }
    void FillPath(TvxPathData*, const TvxRect& r, float o) override { Record("FillPath", r, o); }
    void DrawPath(TvxPathData*, const TvxRect& r, float o) override { Record("DrawPath", r, o); }
    void DrawBitmap(TvxBitmap*, const TvxRect&, const TvxRect& dst, float o, bool, uint32_t) override {
        Record("DrawBitmap", dst, o);
    }
    void DrawThumbnail(TvxBitmap*, float w, float h) override { Record("DrawThumbnail", {0, 0, w, h}); }
    void FillText(const TvxRect& r, const TvxRect&, const std::string&, bool, float o, TvxTextAlign,
                  TvxTextAlign) override {
        Record("FillText", r, o);
    }
    void MeasureText(TvxRect& r, const TvxRect&, const std::string& text, bool, TvxTextAlign,
                     TvxTextAlign) override {
        r.Right = r.Left + 7.0f * static_cast<float>(text.size());
        r.Bottom = r.Top + 12.0f;
    }
    bool TextToPath(TvxPathData*, const TvxRect&, const std::string&, bool, TvxTextAlign, TvxTextAlign) override {
        return false;
    }

private:
    void Record(std::string name, const TvxRect& r, float o = 1) { Calls.push_back({std::move(name), FMatrix, r, o}); }

    std::vector<uint32_t> FBuffer;
    std::vector<TvxMatrix> FSlots;
};

// The scene host. Roots are not owned: the test frees its objects, and the host lets go of the roots that
// are left when it is freed.
class TTestScene : public TComponent, public IvxScene {
public:
    // A recording canvas of the given size.
    explicit TTestScene(int AWidth = 200, int AHeight = 200) : TComponent(nullptr) {
        FCanvas = Create<TRecordingSceneCanvas>(AWidth, AHeight);
        FCanvas->SetScene(this);
    }
    // The kit's default canvas drawing into Bitmap (DefaultCanvasClass must be set).
    explicit TTestScene(TvxBitmap* ABitmap) : TComponent(nullptr), Bitmap(ABitmap) {
        FCanvas = DefaultCanvasClass->CreateFromBitmap(ABitmap);
        FCanvas->SetScene(this);
    }
    ~TTestScene() override {
        while (!Roots.empty()) RemoveObject(Roots.back());
        if (FCanvas) FCanvas->Free();
    }

    // --- state the test reads and sets ---
    std::vector<TvxObject*> Roots;
    std::vector<TvxRect> UpdateRects;  // every rectangle asked for, in order
    std::vector<TvxRect> PendingRects; // what GetUpdateRect answers during a paint
    std::vector<TComponent*> Removed;  // objects the scene was told have left it
    TvxBitmap* Bitmap = nullptr;
    TvxObject* Captured = nullptr;
    TvxObject* Focused = nullptr;
    TvxObject* Selected = nullptr;
    TvxObject* DesignPlaceTarget = nullptr;
    TvxObject* ActiveControl = nullptr;
    TvxObject* DesignDblClicked = nullptr;
    TvxObject* Dragged = nullptr;
    TvxPoint MousePos{-1, -1};
    TvxPoint ScreenOrigin{1000, 500}; // the scene's top-left corner on the screen
    bool DisableUpdate = false;
    bool DesignTime = false;
    bool AnimatedCaret = false;
    bool AllowClosePopupsClick = true;
    int ResourceUpdates = 0;
    TvxResources* Style = nullptr; // not owned
    bool Transparency = false;

    TvxCanvas* Canvas() const { return FCanvas; }
    TRecordingSceneCanvas* Recording() const { return dynamic_cast<TRecordingSceneCanvas*>(FCanvas); }

    // --- IvxScene ---
    void AddObject(TvxObject* AObject) override {
        if (std::find(Roots.begin(), Roots.end(), AObject) == Roots.end()) Roots.push_back(AObject);
        AObject->SetNewScene(this);
        for (TvxObject* root : Roots)
            if (root->IsVisual()) root->Visual()->Realign();
    }
    void RemoveObject(TvxObject* AObject) override {
        auto it = std::find(Roots.begin(), Roots.end(), AObject);
        if (it == Roots.end()) return;
        Roots.erase(it);
        AObject->SetNewScene(nullptr);
    }
    void BeginDrag() override {}
    void BeginResize() override {}
    void AddUpdateRect(const TvxRect& R) override {
        if (DisableUpdate || R.Right <= R.Left || R.Bottom <= R.Top) return;
        UpdateRects.push_back(R);
    }
    void InsertObject(TvxObject* AObject) override { AddObject(AObject); }
    TvxObject* GetActiveControl() override { return ActiveControl; }
    bool GetDisableUpdate() override { return DisableUpdate; }
    void SetDisableUpdate(bool Value) override { DisableUpdate = Value; }
    bool GetDesignTime() override { return DesignTime; }
    TvxCanvas* GetCanvas() override { return FCanvas; }
    TvxObject* GetRoot() override { return Roots.empty() ? nullptr : Roots.front(); }
    TComponent* GetOwnerComponent() override { return Owner(); }
    TComponent* GetComponent() override { return this; }
    TvxResources* GetStyle() override { return Style; }
    void SetStyle(TvxResources* Value) override { Style = Value; }
    bool GetTransparency() override { return Transparency; }
    void UpdateResource() override {
        ++ResourceUpdates;
        for (TvxObject* root : Roots) root->UpdateResource();
    }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove) return;
        Removed.push_back(AComponent);
        for (TvxObject** slot : {&Captured, &Focused, &Selected, &DesignPlaceTarget, &ActiveControl,
                                 &DesignDblClicked, &Dragged})
            if (*slot == AComponent) *slot = nullptr;
    }
    TvxObject* GetSelected() override { return Selected; }
    TvxObject* GetDesignPlaceTarget() override { return DesignPlaceTarget; }
    int GetUpdateRectsCount() override { return static_cast<int>(PendingRects.size()); }
    TvxRect GetUpdateRect(int Index) override { return PendingRects[static_cast<size_t>(Index)]; }
    void SetCaptured(TvxObject* Value) override { Captured = Value; }
    TvxObject* GetCaptured() override { return Captured; }
    void SetFocused(TvxObject* Value) override {
        if (Focused == Value) return;
        TvxObject* old = Focused;
        Focused = Value;
        if (old && old->IsVisual()) old->Visual()->KillFocus();
        if (Value && Value->IsVisual()) Value->Visual()->EnterFocus();
    }
    TvxObject* GetFocused() override { return Focused; }
    void SetDesignDblClicked(TvxObject* Value) override { DesignDblClicked = Value; }
    TvxPoint GetMousePos() override { return MousePos; }
    TvxPoint LocalToScreen(const TvxPoint& P) override { return {P.X + ScreenOrigin.X, P.Y + ScreenOrigin.Y}; }
    TvxPoint ScreenToLocal(const TvxPoint& P) override { return {P.X - ScreenOrigin.X, P.Y - ScreenOrigin.Y}; }
    void BeginDragWithBitmap(TvxObject* AObject, TvxBitmap*) override { Dragged = AObject; }
    void DesignSelect(TvxObject* AObject) override { Selected = AObject; }
    bool GetAnimatedCaret() override { return AnimatedCaret; }
    bool GetAllowClosePopupsClick() override { return AllowClosePopupsClick; }
    void TextControlEntered(TvxObject*) override {}
    void TextControlLeft(TvxObject*) override {}

    // The host's own paint: every root that meets the pending rectangles, as the window would draw it.
    void PaintRoots() {
        for (TvxObject* root : Roots) {
            TvxVisualObject* v = root->Visual();
            if (!v) continue;
            FCanvas->SetMatrix(v->AbsoluteMatrix());
            v->BeforePaint();
            const int uncovered = v->SaveCanvasWithoutCover(FCanvas);
            v->Paint();
            if (uncovered >= 0) FCanvas->RestoreCanvas(uncovered);
            v->AfterPaint();
            v->PostPaint();
            v->PaintChildren();
        }
    }

    // ===== input routing (added by the input helper) ==========================================================
    // What the window does with mouse and key messages: the object under the mouse (roots last to first),
    // the hovered object (A's MouseLeave before B's MouseEnter), the captured object taking all mouse
    // input, dialog keys offered to the root first, Tab moving the focus in tab order, other keys to the
    // focused object. Coordinates are scene coordinates.
    static constexpr uint16_t VK_TAB = 9;
    // Kept as a live-object handle, so that a freed hovered object simply reads as none.
    int64_t HoveredHandle = 0;
    TvxVisualObject* Hovered() {
        try {
            return dynamic_cast<TvxVisualObject*>(ObjectFromHandle(HoveredHandle));
        } catch (const EInvalidCast&) {
            return nullptr;
        }
    }

    TvxVisualObject* ObjectAt(const TvxPoint& P) {
        for (auto it = Roots.rbegin(); it != Roots.rend(); ++it)
            if ((*it)->IsVisual())
                if (TvxVisualObject* hit = (*it)->Visual()->ObjectByPoint(P.X, P.Y)) return hit;
        return nullptr;
    }
    void SetHoveredObject(TvxVisualObject* AObject) {
        TvxVisualObject* old = Hovered();
        if (old == AObject) return;
        HoveredHandle = 0;
        if (old) {
            old->SetHovered(false);
            old->MouseLeave();
        }
        HoveredHandle = ObjectHandle(AObject);
        if (AObject) {
            AObject->SetHovered(true);
            AObject->MouseEnter();
        }
    }
    TvxVisualObject* MouseTarget() {
        if (Captured && Captured->IsVisual()) return Captured->Visual();
        return ObjectAt(MousePos);
    }
    void MouseMoveTo(float X, float Y, TShiftState Shift = {}) {
        TvxPoint old = MousePos;
        MousePos = {X, Y};
        if (!Captured) SetHoveredObject(ObjectAt(MousePos));
        if (TvxVisualObject* target = MouseTarget()) {
            TvxPoint p = target->AbsoluteToLocal(MousePos);
            TvxPoint d = target->AbsoluteToLocalVector({X - old.X, Y - old.Y});
            target->MouseMove(Shift, p.X, p.Y, d.X, d.Y);
        }
    }
    void MouseDownAt(TMouseButton Button, float X, float Y, TShiftState Shift = {}) {
        MousePos = {X, Y};
        TvxVisualObject* target = MouseTarget();
        if (!target) return;
        TvxPoint p = target->AbsoluteToLocal(MousePos);
        target->MouseDown(Button, Shift, p.X, p.Y);
        if (target->DragMode() == vxDragAutomatic) target->BeginAutoDrag();
    }
    void MouseUpAt(TMouseButton Button, float X, float Y, TShiftState Shift = {}) {
        MousePos = {X, Y};
        if (TvxVisualObject* target = MouseTarget()) {
            TvxPoint p = target->AbsoluteToLocal(MousePos);
            target->MouseUp(Button, Shift, p.X, p.Y);
        }
    }
    void KeyDown(uint16_t Key, char32_t KeyChar = 0, TShiftState Shift = {}) {
        if (TvxObject* root = GetRoot(); root && root->IsVisual()) root->Visual()->DialogKeyChildren(Key, Shift);
        if (Key == 0) return;
        if (Key == VK_TAB) {
            MoveFocus(!Shift.Contains(ssShift));
            return;
        }
        if (Focused && Focused->IsVisual()) Focused->Visual()->KeyDown(Key, KeyChar, Shift);
    }
    // The next (or previous) object of the root's recursive tab order that can take the focus, wrapping.
    void MoveFocus(bool Forward) {
        TvxObject* root = GetRoot();
        if (!root || !root->IsVisual()) return;
        std::vector<TvxVisualObject*> all, list;
        root->Visual()->GetTabOrderList(all, true);
        for (TvxVisualObject* v : all)
            if (v->CanFocused() && v->CheckParentVisible() && v->AbsoluteEnabled()) list.push_back(v);
        if (list.empty()) return;
        auto it = std::find(list.begin(), list.end(), Focused);
        int n = static_cast<int>(list.size());
        int i = it == list.end() ? (Forward ? 0 : n - 1)
                                 : (static_cast<int>(it - list.begin()) + (Forward ? 1 : n - 1)) % n;
        list[static_cast<size_t>(i)]->SetFocus();
    }
    // ===== end of input routing ==============================================================================

private:
    TvxCanvas* FCanvas = nullptr;
};

} // namespace zf::testing
