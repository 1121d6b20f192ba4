// The scene host: creation and destruction, the root objects, the control's bounds and properties, the
// window handle, and the clearing of references to components that go away.

#include "vector/scene/scene_host.h"

#include <algorithm>

#include "platform/lcl/menus.h"
#include "rtl/main_queue.h"
#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/path_object.h"

namespace zf {

// Scenes between AfterConstruction and BeforeDestruction. The step back to zero ends the animation
// thread, so each increment needs exactly one decrement.
int LiveSceneCount = 0;

// A static inside the function is built on first use, whatever the order in which other static
// objects start up. Hooks may be empty, and the scene tests each one before calling it.
TvxSceneHostHooks& VxSceneHostHooks() {
    static TvxSceneHostHooks hooks;
    return hooks;
}

// Has to run before a scene is created, since AfterConstruction asks for the balloon once; scenes
// made earlier stay without one and show their hints as text. The scene owns the balloon, which
// has no parent until CMHintShow puts it under the root.
void InstallHintCalloutHook() {
    VxSceneHostHooks().MakeHintCallout = [](TComponent* Scene) -> TvxVisualObject* {
        // A rounded balloon with its pointer at the lower left, fitted into the hinted object's rectangle.
        auto* callout = Create<TvxPath>(Scene);
        callout->SetStored(false);
        callout->SetLocked(true);
        callout->SetOpacity(1);
        callout->SetVisible(true);
        callout->Fill()->SetStyle(vxBrushSolid);
        callout->Fill()->SetColor("#FFFFFFFF");
        callout->SetWidth(50);
        callout->SetHeight(150);
        callout->Data()->SetData(
            "M -13099.600,-1859 L -786.300,-1859 C -545.200,-1859 -350,-2108.600 -350,-2416.700 L -350,-2416.700 "
            "L -350,-4623.600 C -350,-4931.400 -545.300,-5180.600 -786.300,-5180.600 L -786.300,-5180.600 "
            "L -18882.100,-5180.600 C -19122.900,-5180.600 -19318.400,-4931.400 -19318.400,-4623.600 "
            "L -19318.400,-4623.600 L -19318.400,-2416.700 C -19318.500,-2108.600 -19123,-1859 -18882.100,-1859 "
            "L -18882.100,-1859 L -15676.100,-1859 L -14387.600,-570.800 Z ");
        callout->BringToFront();
        return callout;
    };
}

ZF_PUBLISHED(TvxCustomScene) {
    using S = TvxCustomScene;
    c.Property("AllowClosePopupsClick", &S::AllowClosePopupsClick, &S::SetAllowClosePopupsClick).NoDefault();
    c.Property("EnableTouchInterface", &S::EnableTouchInterface, &S::SetEnableTouchInterface).NoDefault();
    c.Property("EnableGesturesInterface", &S::EnableGesturesInterface, &S::SetEnableGesturesInterface)
        .NoDefault();
    c.Property("OnExtraMouseButtonClick", &S::OnExtraMouseButtonClick, &S::SetOnExtraMouseButtonClick);
    c.Property("OnSceneKeyDown", &S::OnSceneKeyDown, &S::SetOnSceneKeyDown);
    c.Property("OnSceneKeyUp", &S::OnSceneKeyUp, &S::SetOnSceneKeyUp);
}

// Style joins the list once the style container class exists.
ZF_PUBLISHED(TvxScene) {
    using S = TvxScene;
    c.Property("Align", &S::Align, &S::SetAlign).Default(alNone);
    c.Property("AllowDrag", &S::AllowDrag, &S::SetAllowDrag).Default(false);
    c.Property("AnimatedCaret", &S::AnimatedCaret, &S::SetAnimatedCaret).Default(true);
    c.Property("Fill", &S::Fill, &S::SetFill);
    c.Property("Transparency", &S::Transparency, &S::SetTransparency).Default(false);
    c.Property("TabStop", &S::TabStop, &S::SetTabStop).Default(false);
    c.Property("ActiveControl", &S::ActiveControl, &S::SetActiveControl);
}

// Both classes are registered, but the kit's scene class is the descendant TvxScene, not its base.
void VxSceneHostInit() {
    RegisterClasses({TvxCustomScene::StaticClass(), TvxScene::StaticClass()});
    VxKitClasses().Scene = TvxScene::StaticClass();
}

// --- creation and destruction ----------------------------------------------------------------------------

TvxCustomScene::TvxCustomScene(TComponent* AOwner) : TComponent(AOwner) {}

// The teardown is done in BeforeDestruction, while the object is still whole and virtual calls
// still reach the descendant's overrides.
TvxCustomScene::~TvxCustomScene() = default;

void TvxCustomScene::AfterConstruction() {
    TComponent::AfterConstruction();
    RegisterScene(this);
    FShowHint = true;
    // Read once and kept: hit testing and layering go by this copy, not by the component state.
    FDesignTime = ComponentState().Contains(csDesigning);
    // A scene without a canvas class is allowed, so FCanvas can be null and the other methods test
    // it.
    if (DefaultCanvasClass) {
        FCanvas = DefaultCanvasClass->Create(FWidth, FHeight);
        FCanvas->SetScene(this);
    }
    FFill = Create<TvxBrush>(vxBrushSolid, 0xFF000000);
    // From here on a change to the brush repaints the whole scene through FillChanged.
    FFill->SetOnChanged([this](TObject* Sender) { FillChanged(Sender); });
    SetBounds(FLeft, FTop, 100, 100);
    if (auto& make = VxSceneHostHooks().MakeHintCallout) FHintCallout = make(this);
    if (auto& add = VxSceneHostHooks().DesignerAddScene) add(this);
    ++LiveSceneCount;
    FOnExtraMouseButtonClick = nullptr;
    FOnSceneKeyDown = nullptr;
    FOnSceneKeyUp = nullptr;
}

void TvxCustomScene::BeforeDestruction() {
    TComponent::BeforeDestruction();
    // Queued events go first, so that none of them is delivered to a scene that is half taken
    // down.
    RemoveQueuedEvents(this);
    // The timer is still there when the scene dies before its first tick. Its handler holds a
    // pointer to this scene, so it must not outlive it.
    if (FLoadedTimer) {
        FLoadedTimer->Free();
        FLoadedTimer = nullptr;
    }
    ReleaseDragControl();
    SetParent(nullptr);
    // The objects may live longer than the scene. Without this they would keep it in their
    // notification lists and call a freed object later.
    if (FHovered) FHovered->RemoveFreeNotify(this);
    if (FFocused) FFocused->RemoveFreeNotify(this);
    FHovered = nullptr;
    FFocused = nullptr;
    if (FStyle) {
        if (auto& leave = VxSceneHostHooks().StyleRemoveScene) leave(FStyle, this);
        FStyle = nullptr;
    }
    if (FDesignPopupMenu) FreeAndNil(FDesignPopupMenu);
    if (auto& remove = VxSceneHostHooks().DesignerRemoveScene) remove(this);
    if (--LiveSceneCount == 0) FreeAniThread();
    // The field is emptied before the hook runs, so code called during the release no longer finds
    // the frame here.
    if (FContentFrame) {
        TvxObject* frame = FContentFrame;
        FContentFrame = nullptr;
        if (auto& release = VxSceneHostHooks().ReleaseContentFrame) release(frame);
    }
    // The children go while the fill and canvas still exist, since their removal can call back
    // into the scene.
    DeleteChildren();
    // The balloon was freed with the root it was shown in; otherwise the component ownership frees it.
    FHintCallout = nullptr;
    FFill->Free();
    FFill = nullptr;
    if (FCanvas) {
        FCanvas->Free();
        FCanvas = nullptr;
    }
    UnregisterScene(this);
}

void TvxCustomScene::Loaded() {
    TComponent::Loaded();
    FDefaultCursor = FCursor;
    // The two snapping modes exclude each other, and lines win when both were loaded.
    if (FDesignSnapToLines) FDesignSnapToGrid = false;
    // The first full paint after streaming happens from the main loop.
    if (!FLoadedTimer) {
        // The timer has no owner, so the scene frees it: in LoadedTimerTick after the single tick,
        // or in BeforeDestruction. The test above keeps a second Loaded call from making another.
        FLoadedTimer = Create<TvxTimer>(nullptr);
        FLoadedTimer->SetInterval(1);
        FLoadedTimer->SetOnTimer([this](TObject* Sender) { LoadedTimerTick(Sender); });
    }
}

void TvxCustomScene::LoadedTimerTick(TObject*) {
    TvxTimer* timer = FLoadedTimer;
    // The field is cleared first, so BeforeDestruction cannot free the same timer again. The
    // rectangle is far larger than a usual scene and stands for all of it.
    FLoadedTimer = nullptr;
    timer->SetEnabled(false);
    AddUpdateRect({0, 0, 65535, 65535});
    timer->Free();
}

void TvxCustomScene::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TComponent::GetChildren(Proc, Root);
    for (TvxObject* child : FChildren)
        if (child->Stored()) Proc(child);
}

// --- roots ---------------------------------------------------------------------------------------------

void TvxCustomScene::AddObject(TvxObject* AObject) {
    if (!AObject) return;
    // An object moves here from its old parent. A root of this scene has no parent to leave, so
    // adding it twice is caught by the search below.
    if (AObject->Parent()) AObject->SetParent(nullptr);
    if (std::find(FChildren.begin(), FChildren.end(), AObject) != FChildren.end()) return;
    FChildren.push_back(AObject);
    AObject->SetNewScene(this);
    // A non-visual root is listed but needs no layout. During destruction the layout is skipped
    // too, as nothing will be painted any more.
    if (TvxVisualObject* visual = AObject->Visual(); visual && !IsDestroying()) {
        visual->RecalcUpdateRect();
        visual->RecalcAbsolute();
        visual->Repaint();
        RealignRoot();
    }
}

void TvxCustomScene::RemoveObject(TvxObject* AObject) {
    auto it = std::find(FChildren.begin(), FChildren.end(), AObject);
    if (it == FChildren.end()) return;
    Invalidate();
    AObject->SetNewScene(nullptr);
    // The scene is told directly because the object lives on: focus, hover, capture and the other
    // pointers to it are dropped as if it had been freed. Freeing it is left to the caller.
    Notification(AObject, opRemove);
    // The notification may have changed the list.
    it = std::find(FChildren.begin(), FChildren.end(), AObject);
    if (it != FChildren.end()) FChildren.erase(it);
}

void TvxCustomScene::DeleteChildren() {
    // Each child leaves the list before it is freed, so callbacks during Free do not find it. The
    // front is read afresh every round because freeing one child may remove others.
    while (!FChildren.empty()) {
        TvxObject* child = FChildren.front();
        FChildren.erase(FChildren.begin());
        child->SetParent(nullptr);
        child->SetNewScene(nullptr);
        child->Free();
    }
}

TvxObject* TvxCustomScene::Children(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return FChildren[static_cast<size_t>(Index)];
}

TvxVisualObject* TvxCustomScene::ObjectByPoint(float X, float Y) {
    // The search runs backwards, so where roots overlap the one added last is hit first. In the
    // designer hidden roots can be hit too.
    for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it) {
        TvxVisualObject* root = (*it)->Visual();
        if (!root) return nullptr;
        if (!root->Visible() && !FDesignTime) continue;
        if (TvxVisualObject* hit = root->ObjectByPoint(X, Y)) return hit;
    }
    return nullptr;
}

void TvxCustomScene::RealignRoot() {
    TvxVisualObject* root = Root() ? Root()->Visual() : nullptr;
    if (!root) return;
    const float w = static_cast<float>(FWidth), h = static_cast<float>(FHeight);
    const float angle = root->RotateAngle();
    const TvxPosition* scale = root->Scale();
    // A quarter turn swaps the sides. For a scene of 300 by 200 at scale 1 the root gets 200 by
    // 300 at (50, -50), centred on (150, 100) like the scene, and covers it once turned about its
    // middle.
    if (angle == 90 || angle == -90 || angle == 270 || angle == -270)
        root->SetBounds((w - h) / 2, (h - w) / 2, h / scale->Y(), w / scale->X());
    else
        root->SetBounds(0, 0, w / scale->X(), h / scale->Y());
}

void TvxCustomScene::UpdateResource() {
    if (TvxObject* root = Root()) root->UpdateResource();
}

// --- bounds and the window --------------------------------------------------------------------------------

void TvxCustomScene::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FLeft = ALeft;
    FTop = ATop;
    // Negative sizes become 0 before they reach the window and the buffer.
    FWidth = std::max(AWidth, 0);
    FHeight = std::max(AHeight, 0);
    if (FWindow) FWindow->SceneBoundsChanged();
    // An off-screen scene (OnFlush) paints without a window, so its buffer follows the size as well.
    if (FCanvas && (HandleAllocated() || FOnFlush)) {
        FCanvas->ResizeBuffer(FWidth, FHeight);
        RealignRoot();
    }
}

void TvxCustomScene::SetWindow(IvxSceneWindow* AWindow) {
    if (AWindow == FWindow) return;
    // The old window is let go completely before the new one is set, so the canvas and touch state
    // never mix the two. The scene does not free the window.
    if (FWindow) DestroyWnd();
    FWindow = AWindow;
    if (FWindow) {
        CreateWnd();
        CreateHandle();
    }
}

void TvxCustomScene::CreateWnd() {
    FTouchRegistered = false;
    UpdateTouchRegistration();
}

void TvxCustomScene::CreateHandle() {
    // The buffer gets its size before the root is aligned and the first area queued. Resizes made
    // without a window were not passed to it unless the scene paints off-screen, so this catches
    // up.
    if (FCanvas) {
        FCanvas->SetParent(reinterpret_cast<TvxHandle>(FWindow));
        FCanvas->ResizeBuffer(FWidth, FHeight);
    }
    RealignRoot();
    AddUpdateRect({0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight)});
    if (FTransparency && !FDesignTime && ParentIsForm() && FWindow) {
        FWindow->SetLayered(true);
        UpdateLayered();
        AddUpdateRect({0, 0, 65535, 65535});
    }
}

void TvxCustomScene::DestroyWnd() {
    // The canvas's Handle is its own buffer's device context here, not the window's: only the window goes.
    if (FCanvas) FCanvas->SetParent(0);
    if (FTouchRegistered) FTouchRegistered = false;
    FWindow = nullptr;
}

// Without a handle nothing changes; CreateWnd calls this again once a window is there. The gesture
// setter calls it too, but the touch setting alone decides the result.
void TvxCustomScene::UpdateTouchRegistration() {
    // The platform offers no touch-window registration: touch arrives as ordinary events.
    if (!HandleAllocated()) return;
    FTouchRegistered = FEnableTouchInterface;
}

void TvxCustomScene::Invalidate() {
    // Off-screen and layered scenes collect the area themselves; otherwise the window is asked to
    // repaint, and a scene being destroyed no longer asks.
    if (FOnFlush || IsLayered()) {
        AddUpdateRect({0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight)});
        return;
    }
    if (HandleAllocated() && !IsDestroying()) FWindow->InvalidateArea(0, 0, FWidth, FHeight);
}

void TvxCustomScene::CMShowingChanged() {
    AddUpdateRect({0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight)});
}

void TvxCustomScene::CMMouseLeave() {
    if (!FHovered) return;
    TvxVisualObject* hovered = FHovered;
    hovered->SetHovered(false);
    hovered->MouseLeave();
    hovered->RemoveFreeNotify(this);
    FHovered = nullptr;
}

std::string TvxCustomScene::CMHintShow(const TvxPoint& CursorPos, TvxRect& CursorRect) {
    TvxVisualObject* obj = ObjectByPoint(CursorPos.X, CursorPos.Y);
    if (!obj || !obj->ShowHint()) return {};
    obj->BeforeShowHint();
    std::string text;
    // The balloon needs a hint that wants it, a balloon and a root to hold it; if one is missing
    // the text is returned instead. With the balloon the text stays empty. CursorRect is written
    // only when an object shows a hint.
    if (obj->HintAsCallout() && FHintCallout && Root()) {
        FHintCallout->SetParent(Root());
        FHintCallout->Position()->SetPoint({0, 0});
        FHintCallout->SetVisible(true);
        FHintCallout->AnimateFloat("Opacity", 1, 0.2f);
        FHintCallout->BringToFront();
    } else {
        text = obj->GetHint();
    }
    const TvxRect r = obj->AbsoluteRect();
    CursorRect = {static_cast<float>(Trunc(r.Left)), static_cast<float>(Trunc(r.Top)),
                  static_cast<float>(Trunc(r.Right)), static_cast<float>(Trunc(r.Bottom))};
    return text;
}

void TvxCustomScene::InitiateAction() {
    TvxVisualObject* root = Root() ? Root()->Visual() : nullptr;
    if (!root || !root->CheckParentVisible()) return;
    auto& update = VxSceneHostHooks().InitiateAction;
    if (!update) return;
    // Depth first over every visual object, visible or not; only visible ones are offered to the hook.
    std::vector<TvxVisualObject*> stack{root};
    while (!stack.empty()) {
        TvxVisualObject* v = stack.back();
        stack.pop_back();
        if (v->Visible()) update(v);
        // Children are pushed last to first, so they are popped first to last: for A, B, C the
        // hook gets A and everything below it before B.
        for (int i = v->ChildrenCount() - 1; i >= 0; --i)
            if (TvxVisualObject* child = v->Children(i)->Visual()) stack.push_back(child);
    }
}

bool TvxCustomScene::IsLayered() const {
    return FTransparency && !FDesignTime && ParentIsForm();
}

// --- properties ------------------------------------------------------------------------------------------

void TvxCustomScene::SetCanvas(TvxCanvas* AValue) {
    if (AValue == FCanvas) return;
    // The scene owns its canvas: the old one is freed here and the last one in BeforeDestruction,
    // so a caller must not free what it passes in.
    if (FCanvas) FCanvas->Free();
    FCanvas = AValue;
    if (FCanvas) FCanvas->SetScene(this);
}

void TvxCustomScene::FillChanged(TObject*) {
    // The whole scene is repainted next, which makes the smaller areas waiting in the list
    // needless.
    FUpdateRects.clear();
    Invalidate();
}

void TvxCustomScene::SetFill(TvxBrush* Value) {
    // The values are taken over into the scene's own brush, so the change handler set in
    // AfterConstruction stays in place.
    FFill->Assign(Value);
}

void TvxCustomScene::SetTransparency(bool Value) {
    FTransparency = Value;
    AddUpdateRect({0, 0, 10000, 10000});
}

void TvxCustomScene::SetStyle(TvxResources* Value) {
    if (Value == FStyle) return;
    auto& hooks = VxSceneHostHooks();
    // The scene leaves the old style before joining the new one, and resources are looked up again
    // last, when FStyle already holds the new value.
    if (FStyle && hooks.StyleRemoveScene) hooks.StyleRemoveScene(FStyle, this);
    FStyle = Value;
    if (FStyle && hooks.StyleAddScene) hooks.StyleAddScene(FStyle, this);
    UpdateResource();
}

void TvxCustomScene::SetActiveControl(TvxObject* Value) {
    FActiveControl = Value;
    // While loading, the control is just remembered and no focus is moved.
    if (!IsLoading() && Value && Value->Visual()) Value->Visual()->SetFocus();
}

void TvxCustomScene::SetCursor(TCursor Value) {
    FCursor = Value;
    if (FWindow) FWindow->SetWindowCursor(Value);
}

void TvxCustomScene::SetEnableGesturesInterface(bool Value) {
    FEnableGesturesInterface = Value;
    UpdateTouchRegistration();
}

void TvxCustomScene::SetEnableTouchInterface(bool Value) {
    FEnableTouchInterface = Value;
    UpdateTouchRegistration();
}

void TvxCustomScene::SetFocused(TvxObject* Value) {
    TvxVisualObject* visual = Value ? Value->Visual() : nullptr;
    if (visual == FFocused) return;
    if (TvxVisualObject* old = FFocused) {
        // The field is emptied before KillFocus, so a handler that asks sees no focused object.
        // The new object is registered for notification before EnterFocus, so its removal inside
        // that handler is noticed as well.
        FFocused = nullptr;
        old->RemoveFreeNotify(this);
        old->KillFocus();
    }
    FFocused = visual;
    if (visual) {
        visual->AddFreeNotify(this);
        visual->EnterFocus();
    }
}

void TvxCustomScene::SetCaptured(TvxObject* Value) {
    // Null or a non-visual object releases the capture.
    FCaptured = Value ? Value->Visual() : nullptr;
    if (!FOnFlush && HandleAllocated()) FWindow->CaptureMouse(FCaptured != nullptr);
}

void TvxCustomScene::SetFocus() {
    // The top-level form's activation comes with the window's focus on this platform.
    if (HandleAllocated()) FWindow->FocusWindow();
}

// --- references ------------------------------------------------------------------------------------------

void TvxCustomScene::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The component may be partly destroyed by now, so it is compared by address with each stored
    // pointer. A new field that points at a component needs its own line here, or it would dangle.
    if (Operation != opRemove || !AComponent) return;
    if (AComponent == FActiveControl.Get()) FActiveControl = nullptr;
    if (AComponent == FCaptured) FCaptured = nullptr;
    DesignForget(AComponent);
    // The object may only be moving to another scene (a popup's own window and back): it must not keep
    // this scene as a client to notify once the scene is gone.
    if (AComponent == FHovered) {
        FHovered->RemoveFreeNotify(this);
        FHovered = nullptr;
    }
    if (AComponent == FFocused) {
        FFocused->RemoveFreeNotify(this);
        FFocused = nullptr;
    }
    if (AComponent == FContentFrame) FContentFrame = nullptr;
    if (AComponent == FGestureObject) FGestureObject = nullptr;
    if (AComponent == FDesignDblClicked) FDesignDblClicked = nullptr;
    if (AComponent == FHintCallout) FHintCallout = nullptr;
    if (AComponent == FParent) FParent = nullptr;
    if (AComponent == FWindowControl) FWindowControl = nullptr;
    if (CurrentDropTarget() == AComponent) SetCurrentDropTarget(nullptr);
}

} // namespace zf
