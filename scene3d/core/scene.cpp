/*
 * Manages the scene control's lifetime, its list of roots, its object references and drags, and
 * the drawing of frames. RepaintScene just invalidates the window; Paint then calls Render, which
 * draws into the canvas, and copies the canvas buffer to the window. In real time the
 * application's idle loop runs RealTimeTick instead, which ticks the roots, steps physics and
 * renders at once, leaving Paint the copying. Setters such as SetCamera and SetCaptured ask for
 * free notifications, and Notification clears a reference when its object goes. FDestroying,
 * FRendering and FRenderLock hold back frames at moments when drawing must not start.
 */
#include "scene3d/core/scene.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "platform/lcl/application.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/window_alpha.h"
#include "scene3d/core/animation.h"
#include "scene3d/core/camera.h"
#include "vector/scene/kit_timers.h"

namespace zf {

// Raised in the constructor and lowered in BeforeDestruction ahead of the inherited part, so a
// window torn down from there on sees the count without its own scene.
int dxSceneCount = 0;
TdxDesignGridFactory dxDesignGridFactory = nullptr;
float dxDesignHandleSize = 0, dxDesignHandleOffset = 0;

ZF_PUBLISHED(TdxScene) {
    using S = TdxScene;
    c.Property("ActiveControl", &S::GetActiveControl, &S::SetActiveControl);
    c.Property("AllowDrag", &S::AllowDrag, &S::SetAllowDrag).Default(false);
    c.Property("Lighting", &S::Lighting, &S::SetLighting).Default(true);
    c.Property("Quality", &S::Quality, &S::SetQuality);
    c.Property("FillColor", &S::FillColor, &S::SetFillColor);
    c.Property("AmbientColor", &S::AmbientColor, &S::SetAmbientColor);
    c.Property("Camera", &S::Camera, &S::SetCamera);
    c.Property("Transparency", &S::Transparency, &S::SetTransparency).Default(false);
    c.Property("RealTime", &S::GetRealTime, &S::SetRealTime).Default(false);
    c.Property("RealTimeSleep", &S::RealTimeSleep, &S::SetRealTimeSleep);
    c.Property("InvisibleAtRuntime", &S::GetInvisibleAtRuntime, &S::SetInvisibleAtRuntime).Default(false);
    c.Property("UsingDesignCamera", &S::UsingDesignCamera, &S::SetUsingDesignCamera).Default(true);
}

TdxScene::TdxScene(TComponent* AOwner) : TCustomControl(AOwner) {
    SetShowHint(true);
    SetBounds(0, 0, 100, 100);
    FDesigning = ComponentState().Contains(csDesigning);
    ModeChanged();
    // The design rig: the scene's own objects, locked, not stored, tagged so picking and cameras skip them.
    const auto rig = [](TdxVisualObject* o) {
        o->SetTag(dxDesignObjectTag);
        o->SetLocked(true);
        o->SetStored(false);
        return o;
    };
    // Pivot, tilt and camera form a chain: the pivot's Z angle turns the view around, the tilt's X
    // angle raises it, and the camera's Y of -20 is its distance from the pivot. Each value sits
    // on its own object, so DefineProperties can store it as one number.
    FDesignPivot = static_cast<TdxDummy*>(rig(Create<TdxDummy>()));
    AddObject(FDesignPivot);
    FDesignTilt = static_cast<TdxDummy*>(rig(Create<TdxDummy>()));
    FDesignTilt->SetParent(FDesignPivot);
    FDesignTilt->RotateAngle()->SetX(20);
    FDesignCamera = static_cast<TdxCamera*>(rig(Create<TdxCamera>()));
    FDesignCamera->SetParent(FDesignTilt);
    FDesignCamera->Position()->SetPoint({0, -20, 0});
    // Without a factory FDesignGrid stays null, which is why its users test it first.
    if (dxDesignGridFactory) {
        FDesignGrid = rig(dxDesignGridFactory(this));
        FDesignGrid->SetVisible(FDesigning);
        AddObject(FDesignGrid);
    }
    ++dxSceneCount;
}

TdxScene::~TdxScene() = default;

void TdxScene::AfterConstruction() {
    TCustomControl::AfterConstruction();
    FDesigning = ComponentState().Contains(csDesigning);
    ModeChanged();
    if (FDesignGrid) FDesignGrid->SetVisible(FDesigning);
}

// FDestroying is set first, so objects leaving the scene ask for no more frames. The idle handler
// captures this scene and must be gone before it is. The references are emptied before
// DeleteChildren frees the objects behind them, and the physics engine is freed after the roots,
// so it still exists while they leave.
void TdxScene::BeforeDestruction() {
    FDestroying = true;
    --dxSceneCount;
    if (FRealTime && Application) Application->OnIdle = nullptr;
    TCustomControl::BeforeDestruction();
    FCaptured = FHovered = FFocused = FActiveControl = FDragTarget = FDragged = nullptr;
    if (FDraggedVector) FDraggedVector->RemoveFreeNotify(this);
    FDraggedVector = nullptr;
    FCamera = nullptr;
    DeleteChildren();
    FDesignCamera = nullptr;
    FDesignPivot = FDesignTilt = nullptr;
    FDesignGrid = FSelected = nullptr;
    FreeAndNil(FCanvas);
    FreeAndNil(FPhysics);
}

void TdxScene::Loaded() {
    TCustomControl::Loaded();
    // A loaded scene snaps to lines or to the grid, not both; lines win. As FDesignSnapToLines
    // starts true, a stored grid snap survives only when the line flag was stored as false.
    if (FDesignSnapToLines) FDesignSnapToGrid = false;
}

// The design view and the editor's switches, so a scene reopened in the designer shows the same view.
void TdxScene::DefineProperties(TFiler* Filer) {
    TCustomControl::DefineProperties(Filer);
    // Defines one float property on a position or angle of a rig object, picked by a member
    // pointer. Axis 1 is Y, 2 is Z and any other value X.
    const auto number = [Filer](const char* name, TdxPosition* (TdxVisualObject::*part)() const, TdxVisualObject* o,
                                int axis) {
        Filer->DefineProperty(
            name,
            [o, part, axis](TReader* reader) {
                // Read before the null test: the value has to leave the stream even when no object
                // can take it, or the next property would be read from the wrong place.
                const float v = float(reader->ReadFloat());
                if (!o) return;
                TdxPosition* p = (o->*part)();
                if (axis == 1) p->SetY(v); else if (axis == 2) p->SetZ(v); else p->SetX(v);
            },
            [o, part, axis](TWriter* writer) {
                const TdxPosition* p = o ? (o->*part)() : nullptr;
                writer->WriteFloat(!p ? 0 : axis == 1 ? p->Y() : axis == 2 ? p->Z() : p->X());
            },
            true);
    };
    // Only the camera's Y is stored, as its X and Z stay 0 in the rig; the two angles come from
    // the pivot and the tilt.
    number("DesignCameraPos", &TdxVisualObject::Position, FDesignCamera, 1);
    number("DesignCameraZAngle", &TdxVisualObject::RotateAngle, FDesignPivot, 2);
    number("DesignCameraXAngle", &TdxVisualObject::RotateAngle, FDesignTilt, 0);
    // At run time the grid stays hidden, whatever was stored.
    Filer->DefineProperty(
        "DesignSnapGridShow", [this](TReader* reader) { SetDesignSnapGridShow(reader->ReadBoolean() && FDesigning); },
        [this](TWriter* writer) { writer->WriteBoolean(FDesignSnapGridShow); }, true);
    // The field is captured by reference, so these callbacks must not outlive the scene. Loading
    // writes it directly, past setters such as SetDesignShowHint and their repaint.
    const auto flag = [Filer](const char* name, bool& field) {
        Filer->DefineProperty(
            name, [&field](TReader* reader) { field = reader->ReadBoolean(); },
            [&field](TWriter* writer) { writer->WriteBoolean(field); }, true);
    };
    flag("DesignSnapToGrid", FDesignSnapToGrid);
    flag("DesignSnapToLines", FDesignSnapToLines);
    flag("DesignShowHint", FDesignShowHint);
}

// Works through opacity, because the grid's Visible flag is set again from FDesigning in every
// frame and would lose a choice kept there.
void TdxScene::SetDesignSnapGridShow(bool Value) {
    FDesignSnapGridShow = Value;
    if (FDesignGrid) FDesignGrid->SetOpacity(Value ? 1 : 0);
}

void TdxScene::SetDesignShowHint(bool Value) {
    FDesignShowHint = Value;
    Invalidate();
}

// With the default step of 0.25, 0.6 gives 0.5 (2.4 steps cut to 2) and -0.6 gives -0.5. A step of
// 0 would divide by zero, so it returns V unchanged.
float TdxScene::SnapToGrid(float V) const {
    if (!FDesignSnapToGrid || FDesignGridStep == 0) return V;
    return FDesignGridStep * std::trunc(V / FDesignGridStep);
}

// Changes the reference and its notification only; no repaint is asked for here.
void TdxScene::SetSelected(TdxVisualObject* Value) {
    if (FSelected == Value) return;
    if (FSelected) FSelected->RemoveFreeNotification(this);
    FSelected = Value;
    if (Value) Value->FreeNotification(this);
}

// --- roots --------------------------------------------------------------------------------------------

void TdxScene::AddObject(TdxObject* Obj) {
    if (!Obj) return;
    if (Obj->Parent()) Obj->SetParent(nullptr);
    // The search keeps a root listed once, so adding it again only refreshes its scene. List order
    // is also drawing order: a new root is drawn last.
    if (std::find(FRoots.begin(), FRoots.end(), Obj) == FRoots.end()) FRoots.push_back(Obj);
    Obj->SetScene(this);
    Obj->UpdateScene();
    auto* visual = dynamic_cast<TdxVisualObject*>(Obj);
    if (visual && !FDestroying) visual->Repaint();
    // While designing, a camera added as a root becomes the scene's camera at once; the tag test
    // keeps the rig's own objects from taking that place.
    if (auto* camera = dynamic_cast<TdxCamera*>(Obj); camera && FDesigning && camera->Tag() != dxDesignObjectTag)
        SetCamera(camera);
}

// Takes the object off the list without freeing it or clearing its scene. It calls Invalidate
// rather than RepaintScene, so the request is made even while rendering is locked.
void TdxScene::RemoveObject(TdxObject* Obj) {
    FRoots.erase(std::remove(FRoots.begin(), FRoots.end(), Obj), FRoots.end());
    if (!FDestroying) Invalidate();
}

// Each root leaves the list before it is detached and freed, so a RemoveObject call made on the
// way finds nothing to erase. Taking the front afresh on every pass keeps the loop valid if
// freeing one root changes the list.
void TdxScene::DeleteChildren() {
    while (!FRoots.empty()) {
        TdxObject* o = FRoots.front();
        FRoots.erase(FRoots.begin());
        o->SetParent(nullptr);
        o->SetScene(nullptr);
        o->Free();
    }
}

TdxObject* TdxScene::Children(int Index) const {
    // An index outside 0 to Count() - 1 gives nullptr instead of reading past the list.
    return Index >= 0 && Index < Count() ? FRoots[static_cast<size_t>(Index)] : nullptr;
}

TdxVisualObject* TdxScene::Root() const {
    // The index is unsigned, so it is tested before it is lowered: three roots are visited as 2,
    // 1, 0, and an empty list ends the loop at once.
    for (size_t i = FRoots.size(); i-- > 0;)
        if (auto* visual = dynamic_cast<TdxVisualObject*>(FRoots[i]); visual && !visual->Locked()) return visual;
    return nullptr;
}

void TdxScene::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    (void)Root;
    // Only roots are handed on here. The design rig is marked as not stored, which keeps it out of
    // a saved scene.
    for (TdxObject* o : FRoots)
        if (o->Stored()) Proc(o);
}

void TdxScene::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // One object can fill several of these roles at once, for example focused and hovered, so the
    // loop goes through them all instead of stopping at the first match.
    for (TdxVisualObject** ref :
         {&FCaptured, &FHovered, &FFocused, &FActiveControl, &FDragTarget, &FDragged, &FSelected, &FDesignGrid})
        if (*ref == AComponent) *ref = nullptr;
    if (FCamera == AComponent) FCamera = nullptr;
    if (FDesignCamera == AComponent) FDesignCamera = nullptr;
    // The canvas keeps the camera it last drew with, for picking: it must not outlive it there.
    if (FCanvas && FCanvas->Camera() == AComponent) FCanvas->SetCamera(nullptr);
    if (FDesignPivot == AComponent) FDesignPivot = nullptr;
    if (FDesignTilt == AComponent) FDesignTilt = nullptr;
}

// The objects a scene refers to may have other owners: it asks to hear of their end.
void TdxScene::SetCamera(TdxCamera* Value) {
    if (FCamera == Value) return;
    if (FCamera) FCamera->RemoveFreeNotification(this);
    FCamera = Value;
    if (FCamera) FCamera->FreeNotification(this);
    RepaintScene();
}

void TdxScene::SetActiveControl(TdxVisualObject* Value) {
    if (FActiveControl == Value) return;
    if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
    FActiveControl = Value;
    if (Value) {
        Value->FreeNotification(this);
        // While loading, the reference is only recorded and the object does not take the focus.
        if (!ComponentState().Contains(csLoading)) Value->SetFocus();
    }
}

// FFocused already holds the new object when KillFocus and EnterFocus run, so handlers that ask
// for the focused object see the final state, and a nested call with the same object returns at
// once.
void TdxScene::SetFocusedObject(TdxVisualObject* AObject) {
    if (FFocused == AObject) return;
    TdxVisualObject* old = FFocused;
    if (old) old->RemoveFreeNotification(this);
    FFocused = AObject;
    if (AObject) AObject->FreeNotification(this);
    if (old) old->KillFocus();
    if (AObject) AObject->EnterFocus();
}

void TdxScene::SetCaptured(TdxVisualObject* AObject) {
    if (FCaptured == AObject) return;
    if (FCaptured) FCaptured->RemoveFreeNotification(this);
    FCaptured = AObject;
    if (AObject) AObject->FreeNotification(this);
    // The window holds the mouse exactly while an object is captured; without a window handle only
    // the reference changes.
    if (HandleAllocated()) SetMouseCapture(AObject != nullptr);
}

void TdxScene::SetFillColor(const std::string& Value) {
    // The parsed colours are compared, not the strings, so another spelling of the same colour
    // causes no repaint.
    const uint32_t c = dxStrToColor(Value);
    if (c == FFillColor) return;
    FFillColor = c;
    Invalidate();
}

void TdxScene::SetAmbientColor(const std::string& Value) {
    const uint32_t c = dxStrToColor(Value);
    if (c == FAmbientColor) return;
    FAmbientColor = c;
    Invalidate();
}

void TdxScene::SetQuality(TdxQuality Value) {
    if (FQuality == Value) return;
    FQuality = Value;
    // Without a canvas the value just waits in FQuality, which CreateWnd passes on.
    if (FCanvas) FCanvas->SetQuality(Value);
}

void TdxScene::SetRealTime(bool Value) {
    if (FRealTime == Value) return;
    FRealTime = Value;
    ModeChanged();
    if (FDesigning || !Application) return;
    // The idle loop keeps drawing while real time is on; off, the loop no longer refers to this scene.
    if (!FRealTime) {
        Application->OnIdle = nullptr;
        return;
    }
    // Setting Done to false tells the application that idle work remains, so it calls again
    // without waiting for a message. Once real time is off, Done is left alone and the application
    // may rest.
    Application->OnIdle = [this](TObject*, bool& Done) {
        if (!FRealTime) return;
        RealTimeTick();
        Done = false;
    };
}

// The engine is made on the first request and then kept. With no class set, FPhysics stays null,
// so callers must test Physics() afterwards.
void TdxScene::CreatePhysics() {
    if (FPhysics || !DefaultPhysicsClass) return;
    FPhysics = As<TdxPhysics>(CreateInstance(DefaultPhysicsClass, this));
}

bool TdxScene::StartObjectDrag() {
    if (!HandleAllocated() || !DetectDrag(this, ScreenToClient(GetCursorPos()))) return false;
    SetCaptured(nullptr);
    // SetCaptured returns early when no object was captured, so the window's own hold on the mouse
    // is released here as well.
    SetMouseCapture(false);
    return true;
}

bool TdxScene::BeginDragObject(TdxVisualObject* AObject) {
    if (!AObject || !StartObjectDrag()) return false;
    // The scene itself carries the drag; DragOver and DragDrop hand the object on as the source.
    if (FDragged) FDragged->RemoveFreeNotification(this);
    FDragged = AObject;
    AObject->FreeNotification(this);
    // True starts the drag at once, since StartObjectDrag has already waited for the pointer to
    // pass the threshold.
    TCustomControl::BeginDrag(true);
    return Dragging();
}

bool TdxScene::BeginDragVectorObject(TvxVisualObject* AObject) {
    if (!AObject || !StartObjectDrag()) return false;
    if (FDraggedVector) FDraggedVector->RemoveFreeNotify(this);
    FDraggedVector = AObject;
    // A 2D object reports its end through a callback registered under this scene, not through
    // Notification. RemoveFreeNotify must be called with the same key when the drag ends or
    // another object takes its place.
    AObject->AddFreeNotify(this, [this](TvxObject* gone) {
        if (FDraggedVector == gone) FDraggedVector = nullptr;
    });
    TCustomControl::BeginDrag(true);
    return Dragging();
}

void TdxScene::DoEndDrag(TObject* Target, int X, int Y) {
    TCustomControl::DoEndDrag(Target, X, Y);
    // Each reference is emptied before its DragEnd runs, so a handler that looks at the scene
    // finds that drag over, and a nested call cannot end it twice. The source hears of the end
    // before the target.
    if (TdxVisualObject* dragged = std::exchange(FDragged, nullptr)) {
        dragged->RemoveFreeNotification(this);
        dragged->DragEnd();
    }
    if (TvxVisualObject* dragged = std::exchange(FDraggedVector, nullptr)) {
        dragged->RemoveFreeNotify(this);
        dragged->DragEnd();
    }
    if (TdxVisualObject* target = std::exchange(FDragTarget, nullptr)) {
        target->RemoveFreeNotification(this);
        target->DragEnd();
    }
}

TvxPoint TdxScene::SceneToScreen(const TvxPoint& APoint) const {
    // The platform works in whole pixels, so fractions are cut off: 10.7 is converted as 10.
    const lcl::TPoint p = ClientToScreen({int(APoint.X), int(APoint.Y)});
    return {float(p.X), float(p.Y)};
}

TvxPoint TdxScene::ScreenToScene(const TvxPoint& APoint) const {
    const lcl::TPoint p = ScreenToClient({int(APoint.X), int(APoint.Y)});
    return {float(p.X), float(p.Y)};
}

// --- window -------------------------------------------------------------------------------------------

void TdxScene::CreateWnd() {
    TCustomControl::CreateWnd();
    // A transparent scene that fills a form shows its picture's alpha through the form's window.
    if (FTransparency && !FDesigning && Parent() && GetParentForm(this) == Parent())
        SetWindowPerPixelAlpha(GetParentForm(this));
    // A scene invisible at run time gets no canvas, and Render and Paint then draw nothing.
    // Transparency is read at this point only: changing it later does not alter a canvas already
    // made.
    if (FDesigning || !FInvisibleAtRuntime) {
        FCanvas = dxNewCanvasFromWindow(dxDefaultCanvasClass, Handle(), Width(), Height(), FTransparency, FQuality);
        if (FCanvas) FCanvas->SetScene(this);
    }
    SetDropTarget(true);
}

void TdxScene::DestroyWnd() {
    // BeforeDestruction has already taken a dying scene off the count. A living scene whose window
    // is being remade still counts itself, so the animation thread stays.
    if (dxSceneCount <= 0) dxFreeAniThread();
    // The canvas was made on this window's handle, so it goes before the window does.
    FreeAndNil(FCanvas);
    TCustomControl::DestroyWnd();
}

void TdxScene::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The constructor calls this before any canvas exists; CreateWnd later makes the buffer at the
    // size held then. Afterwards the buffer follows each change, and the root is aligned anew to
    // the new size.
    if (FCanvas && HandleAllocated()) {
        FCanvas->ResizeBuffer(AWidth, AHeight);
        if (TdxVisualObject* root = Root()) root->Realign();
    }
}

// --- frames -------------------------------------------------------------------------------------------

void TdxScene::RepaintScene() {
    // A frame brings the cached matrices up to date, which asks for frames: those the frame itself asks for
    // are already in it.
    if (FRendering || FRenderLock || ComponentState().Contains(csLoading) || !HandleAllocated() || FDestroying)
        return;
    Invalidate();
}

// Goes over the visible roots twice: lights are collected from all of them before any is painted,
// so a light in the last root also reaches the first. FRendering blocks nested frames and is
// cleared on an exception too, or the scene would never draw again.
void TdxScene::Render() {
    if (FRendering || FRenderLock || !FCanvas) return;
    FRendering = true;
    try {
        ++FFrames;
        FCanvas->ResetScene();
        FCanvas->SetLighting(FLighting);
        FCanvas->SetAmbientColor(FAmbientColor);
        if (FCamera) FCanvas->SetCamera(FCamera);
        // The later call wins: the design camera replaces FCamera while designing, and also at run
        // time as long as FUsingDesignCamera keeps its default of true.
        if ((FDesigning || FUsingDesignCamera) && FDesignCamera) FCanvas->SetCamera(FDesignCamera);
        if (FDesignGrid) FDesignGrid->SetVisible(FDesigning);
        // The list is built once per frame, after the grid's visibility is settled. A root added
        // while painting waits for the next frame and does not disturb the loops.
        std::vector<TdxVisualObject*> visible;
        for (TdxObject* o : FRoots)
            if (auto* visual = dynamic_cast<TdxVisualObject*>(o); visual && visual->Visible()) visible.push_back(visual);
        for (TdxVisualObject* v : visible) {
            FCanvas->SetMatrix(v->GetAbsoluteMatrix());
            v->CollectLights();
        }
        if (FCanvas->BeginScene()) {
            // Set afresh for each frame, because the overlays below change states; the hints, for
            // one, leave the screen matrix selected.
            for (TdxRenderState s : {rsGouraud, rsCameraMatrix, rsZWriteOn, rsLightOn, rsTexLinear, rsCullCCW})
                FCanvas->SetRenderState(s);
            FCanvas->Clear(FFillColor);
            for (TdxVisualObject* v : visible) {
                FCanvas->SetMatrix(v->GetAbsoluteMatrix());
                v->BeforePaint();
                v->Render();
                v->RenderChildren();
            }
            // The handles are drawn after the objects. The root itself gets none, and a camera is
            // needed to work out their size.
            if (FSelected && FSelected != Root() && FCanvas->Camera()) DrawSelection();
            if (FDesigning && FDesignShowHint) DrawDesignHints();
        }
        FCanvas->EndScene();
        // FRendering is still set here, so a repaint the handler asks for through RepaintScene is
        // dropped.
        if (FAfterFrame) FAfterFrame(this);
    } catch (...) {
        FRendering = false;
        throw;
    }
    FRendering = false;
}

void TdxScene::DrawDesignHints() {
    // With the screen projection and an identity matrix, the text stays in the corner however the
    // camera stands.
    FCanvas->SetRenderState(rsScreenMatrix);
    FCanvas->SetMatrix(dxIdentityMatrix);
    TdxMaterial m;
    m.SetDiffuse("#8091DE5B");
    m.SetLighting(false);
    FCanvas->SetMaterial(&m);
    FCanvas->Font()->SetSize(9);
    FCanvas->Font()->SetStyle(dxFontRegular);
    const char* lines[] = {"Alt+mouse - rotate scene | Shift+mouse - move scene",
                           "Mouse - move object in (XoY) | Ctrl + Mouse - move object in (XoZ)",
                           "Shift+mouse - move layer object in (XoY) | Hold Shift to use DX Menu in ObjectLayers"};
    for (int i = 0; i < 3; ++i) FCanvas->FillText(lines[i], 0, float(10 * i), 1);
}

void TdxScene::DrawSelection() {
    TdxVisualObject* o = FSelected;
    const TdxMatrix p = FCanvas->GetProjectionMatrix();
    // The projection's two scales and the distance to the camera give a factor that grows as the
    // object recedes, so the handles stay usable far away.
    const float k = p(0, 0) * p(1, 1);
    const float r = dxVectorLength(dxVectorSubtract(o->AbsolutePosition(), FCanvas->Camera()->AbsolutePosition())) / k;
    if (o->Projection() == dxProjectionScreen) {
        dxDesignHandleOffset = 10;
        dxDesignHandleSize = 3;
        FCanvas->SetRenderState(rsScreenMatrix);
    } else {
        dxDesignHandleOffset = 1.8f;
        // Scales of 1.5 and 2 make k 3; a distance of 30 then gives r = 10 and a handle size of
        // 0.252.
        dxDesignHandleSize = r * 0.14f * 0.18f;
        FCanvas->SetRenderState(rsCameraMatrix);
    }
    const float hs = dxDesignHandleSize, d = dxDesignHandleOffset;
    const float w = o->Width(), h = o->Height(), dp = o->Depth();
    // From here on coordinates are the object's own, with its centre at the origin, so the handles
    // turn and move with it.
    FCanvas->SetMatrix(o->GetAbsoluteMatrix());
    FCanvas->SetRenderState(rsZWriteOn);
    TdxMaterial m;
    m.SetLighting(false);
    // One material serves all parts, so it must be handed to the canvas again after each colour
    // change.
    const auto colour = [&](uint32_t c) {
        m.SetDiffuseColor(c);
        FCanvas->SetMaterial(&m);
    };
    const auto box = [&](const TdxVector& centre, const TdxVector& size, uint32_t fill) {
        colour(fill);
        FCanvas->FillCube(centre, size, 1);
        colour(0xAA000000);
        FCanvas->DrawCube(centre, size, 1);
    };
    const uint32_t tracked = 0xFFFF5010;
    colour(0xFF5B91DE);
    FCanvas->DrawCube({0, 0, 0, 1}, {w, h, dp, 1}, 1);
    if (o->ScaleHandles()) {
        box({w / 2, -h / 2, dp / 2, 1}, {3 * hs, hs, 3 * hs, 1}, FTrackedHandle == dxHandleScaleA ? tracked : 0xFF5B91DE);
        box({-w / 2, h / 2, dp / 2, 1}, {3 * hs, 3 * hs, hs, 1}, FTrackedHandle == dxHandleScaleB ? tracked : 0xFF5B91DE);
    }
    if (!o->RotateHandles()) return;
    const auto rotation = [&](int handle, const TdxVector& from, const TdxVector& at, const TdxVector& size) {
        const uint32_t c = FTrackedHandle == handle ? tracked : 0xFF5BDE91;
        colour(c);
        FCanvas->DrawLine(from, at, 1);
        box(at, size, c);
    };
    // The handle sits beyond the middle of an edge, joined to it by a line: with a height of 4 and
    // an offset of 1.8, the line runs from y = -2 to -3.8.
    rotation(dxHandleRotateZ, {0, -h / 2, 0, 1}, {0, -h / 2 - d, 0, 1}, {5 * hs, 1.5f * hs, 1.5f * hs, 1});
    // An object in screen projection can only be turned about Z, so the other two handles are left
    // out.
    if (o->Projection() == dxProjectionScreen) return;
    rotation(dxHandleRotateY, {w / 2, 0, 0, 1}, {w / 2 + d, 0, 0, 1}, {1.5f * hs, 1.5f * hs, 5 * hs, 1});
    rotation(dxHandleRotateX, {0, 0, dp / 2, 1}, {0, 0, dp / 2 + d, 1}, {1.5f * hs, 5 * hs, 1.5f * hs, 1});
}

// Uses FCanvas without a test, so the caller must have made sure there is one; ObjectPicture does
// so by asking for the buffer first.
TvxPoint TdxScene::ProjectToClient(const TdxVector& World, uint8_t AProjection) {
    const TdxMatrix m = AProjection == dxProjectionScreen
                            ? FCanvas->GetScreenMatrix()
                            : dxMatrixMultiply(FCanvas->CameraMatrix(), FCanvas->GetProjectionMatrix());
    // The whole row-vector product, W included: the perspective divide needs it.
    float c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = World.X * m.M[0].V(i) + World.Y * m.M[1].V(i) + World.Z * m.M[2].V(i) + World.W * m.M[3].V(i);
    const float w = c[3] != 0 ? c[3] : 1;
    // Maps -1..1 to pixels and turns Y over, since client rows count downwards. On an 800 by 600
    // canvas, (0.5, 0.5) lands at (600, 150).
    return {(c[0] / w + 1) * float(FCanvas->Width()) / 2, (1 - c[1] / w) * float(FCanvas->Height()) / 2};
}

bool TdxScene::ObjectPicture(TdxVisualObject* AObject, lcl::TRect& Rect, std::vector<uint32_t>& Pixels) {
    // Emptied first, so a false result leaves no pixels behind; Rect may still have been changed
    // by then.
    Pixels.clear();
    uint32_t* bits = FCanvas ? FCanvas->BufferBits() : nullptr;
    if (!bits || !AObject) return false;
    const TdxMatrix a = AObject->GetAbsoluteMatrix();
    const float w = AObject->Width() / 2, h = AObject->Height() / 2, d = AObject->Depth() / 2;
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the sides, so the eight values cover all the corners: i = 5
        // is right, -h, and +d.
        const TdxVector corner{i & 1 ? w : -w, i & 2 ? h : -h, i & 4 ? d : -d, 1};
        const TvxPoint p = ProjectToClient(dxVectorTransform(corner, a), AObject->Projection());
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    const int cw = FCanvas->Width(), ch = FCanvas->Height();
    // Edges are rounded outwards so no partly covered pixel is lost: 10.6 to 20.2 becomes 10 to
    // 21. Clamping makes an object outside the canvas an empty rectangle, caught below.
    Rect.Left = std::clamp(int(std::floor(left)), 0, cw);
    Rect.Top = std::clamp(int(std::floor(top)), 0, ch);
    Rect.Right = std::clamp(int(std::ceil(right)), 0, cw);
    Rect.Bottom = std::clamp(int(std::ceil(bottom)), 0, ch);
    if (Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top) return false;
    for (int y = Rect.Top; y < Rect.Bottom; ++y) {
        // Rows follow one another without padding, cw pixels each. The copy holds whatever the
        // frame shows there, including other objects in front or behind.
        const uint32_t* row = bits + size_t(y) * size_t(cw);
        Pixels.insert(Pixels.end(), row + Rect.Left, row + Rect.Right);
    }
    return true;
}

void TdxScene::DoStartDrag(TDragObject*& DragObject) {
    TCustomControl::DoStartDrag(DragObject);
    lcl::TRect rect;
    std::vector<uint32_t> pixels;
    if (!FDragged || !ObjectPicture(FDragged, rect, pixels)) return;
    // A drag object already supplied by the inherited call is kept, and only the picture is added
    // to it.
    if (!DragObject) DragObject = Create<TDragObject>(this);
    const lcl::TPoint at = ScreenToClient(GetCursorPos());
    // The last two arguments are the pointer's place within the picture: a pointer at x = 120 over
    // a picture starting at 100 gives 20, so the picture does not jump when the drag starts.
    DragObject->SetDragImage(pixels.data(), rect.Right - rect.Left, rect.Bottom - rect.Top, at.X - rect.Left,
                             at.Y - rect.Top);
}

void TdxScene::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    (void)Rect;
    if (!FPaintBypass && !FFrameWaiting) Render();
    // The waiting mark covers one paint only; the next one draws a new frame unless another tick
    // has set it again.
    FFrameWaiting = false;
    // The after-frame handler takes the picture of a transparent scene in place of the window.
    if (FAfterFrame && FTransparency && !FDesigning && GetParentForm(this) == Parent()) return;
    uint32_t* bits = FCanvas ? FCanvas->BufferBits() : nullptr;
    if (!bits) return;
    // The off-screen picture (premultiplied ARGB, rows from the top) onto the window.
    const int w = FCanvas->Width(), h = FCanvas->Height();
    // Cairo uses the canvas's own memory here without copying it, so the buffer must stay in place
    // until the surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bits),
                                                                   CAIRO_FORMAT_ARGB32, w, h, w * 4);
    // SOURCE replaces the window's pixels, alpha included. The default operator would blend over
    // the old picture, and transparent parts would keep showing it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
}

void TdxScene::RealTimeTick() {
    const double now = double(TimerClockNow()) / 1000.0;
    if (FLastTick == 0) FLastTick = now;
    // Subtracted as doubles and only then narrowed, so a large clock value does not swallow a step
    // of a few milliseconds.
    float delta = float(now - FLastTick);
    // The first tick, or two within one clock reading, would give a step of 0; a millisecond keeps
    // time moving for animation and physics.
    if (delta <= 0) delta = 0.001f;
    FLastTick = now;
    // The size is read again on each pass, because a tick may add or remove roots, which would
    // invalidate an iterator.
    for (size_t i = 0; i < FRoots.size(); ++i) FRoots[i]->ProcessTick(float(now), delta);
    if (FPhysics) {
        // Each world is stepped only once it has been made; until then its handle is null.
        if (FPhysics->CameraWorld) FPhysics->Update(FPhysics->CameraWorld, delta);
        if (FPhysics->ScreenWorld) FPhysics->Update(FPhysics->ScreenWorld, delta);
    }
    Render();
    // The frame is drawn off screen: the window shows it at its next paint.
    FFrameWaiting = true;
    Invalidate();
    // Sleeps in the idle handler itself, so input waits as well: a value of 10 keeps the rate
    // below 100 frames a second.
    if (FRealTimeSleep > 0) std::this_thread::sleep_for(std::chrono::milliseconds(FRealTimeSleep));
}

} // namespace zf
