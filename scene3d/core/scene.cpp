#include "scene3d/core/scene.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/lcl/application.h"
#include "platform/lcl/screen.h"
#include "scene3d/core/animation.h"
#include "scene3d/core/camera.h"
#include "vector/scene/kit_timers.h"

namespace zf {

int dxSceneCount = 0;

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
    // The design rig: the scene's own objects, locked, not stored, tagged so picking and cameras skip them.
    const auto rig = [this](TdxVisualObject* o) {
        o->SetTag(dxDesignObjectTag);
        o->SetLocked(true);
        o->SetStored(false);
        return o;
    };
    FDesignPivot = static_cast<TdxDummy*>(rig(Create<TdxDummy>()));
    AddObject(FDesignPivot);
    auto* tilt = static_cast<TdxDummy*>(rig(Create<TdxDummy>()));
    tilt->SetParent(FDesignPivot);
    tilt->RotateAngle()->SetX(20);
    FDesignCamera = static_cast<TdxCamera*>(rig(Create<TdxCamera>()));
    FDesignCamera->SetParent(tilt);
    FDesignCamera->Position()->SetPoint({0, -20, 0});
    ++dxSceneCount;
}

TdxScene::~TdxScene() = default;

void TdxScene::BeforeDestruction() {
    FDestroying = true;
    --dxSceneCount;
    if (FRealTime && Application) Application->OnIdle = nullptr;
    TCustomControl::BeforeDestruction();
    FCaptured = FHovered = FFocused = FActiveControl = FDragTarget = FDragged = nullptr;
    FCamera = nullptr;
    DeleteChildren();
    FDesignCamera = nullptr;
    FDesignPivot = nullptr;
    FreeAndNil(FCanvas);
    FreeAndNil(FPhysics);
}

void TdxScene::Loaded() {
    TCustomControl::Loaded();
}

// --- roots --------------------------------------------------------------------------------------------

void TdxScene::AddObject(TdxObject* Obj) {
    if (!Obj) return;
    if (Obj->Parent()) Obj->SetParent(nullptr);
    if (std::find(FRoots.begin(), FRoots.end(), Obj) == FRoots.end()) FRoots.push_back(Obj);
    Obj->SetScene(this);
    Obj->UpdateScene();
    auto* visual = dynamic_cast<TdxVisualObject*>(Obj);
    if (visual && !FDestroying) visual->Repaint();
    if (auto* camera = dynamic_cast<TdxCamera*>(Obj); camera && FDesigning && camera->Tag() != dxDesignObjectTag)
        SetCamera(camera);
}

void TdxScene::RemoveObject(TdxObject* Obj) {
    FRoots.erase(std::remove(FRoots.begin(), FRoots.end(), Obj), FRoots.end());
    if (!FDestroying) Invalidate();
}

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
    return Index >= 0 && Index < Count() ? FRoots[static_cast<size_t>(Index)] : nullptr;
}

TdxVisualObject* TdxScene::Root() const {
    for (size_t i = FRoots.size(); i-- > 0;)
        if (auto* visual = dynamic_cast<TdxVisualObject*>(FRoots[i]); visual && !visual->Locked()) return visual;
    return nullptr;
}

void TdxScene::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    (void)Root;
    for (TdxObject* o : FRoots)
        if (o->Stored()) Proc(o);
}

void TdxScene::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    for (TdxVisualObject** ref : {&FCaptured, &FHovered, &FFocused, &FActiveControl, &FDragTarget, &FDragged})
        if (*ref == AComponent) *ref = nullptr;
    if (FCamera == AComponent) FCamera = nullptr;
    if (FDesignCamera == AComponent) FDesignCamera = nullptr;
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
        if (!ComponentState().Contains(csLoading)) Value->SetFocus();
    }
}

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
    if (HandleAllocated()) SetMouseCapture(AObject != nullptr);
}

void TdxScene::SetFillColor(const std::string& Value) {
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
    if (FCanvas) FCanvas->SetQuality(Value);
}

void TdxScene::SetRealTime(bool Value) {
    if (FRealTime == Value) return;
    FRealTime = Value;
    if (FDesigning || !Application) return;
    // The idle loop keeps drawing while real time is on.
    Application->OnIdle = [this](TObject*) {
        if (FRealTime) RealTimeTick();
    };
}

void TdxScene::CreatePhysics() {
    if (FPhysics || !DefaultPhysicsClass) return;
    FPhysics = As<TdxPhysics>(CreateInstance(DefaultPhysicsClass, this));
}

bool TdxScene::BeginDragObject(TdxVisualObject* AObject) {
    if (!HandleAllocated() || !AObject) return false;
    if (!DetectDrag(this, ScreenToClient(GetCursorPos()))) return false;
    SetCaptured(nullptr);
    SetMouseCapture(false);
    // The scene itself carries the drag; DragOver and DragDrop hand the object on as the source.
    if (FDragged) FDragged->RemoveFreeNotification(this);
    FDragged = AObject;
    AObject->FreeNotification(this);
    TCustomControl::BeginDrag(true);
    return Dragging();
}

void TdxScene::DoEndDrag(TObject* Target, int X, int Y) {
    TCustomControl::DoEndDrag(Target, X, Y);
    if (TdxVisualObject* dragged = std::exchange(FDragged, nullptr)) {
        dragged->RemoveFreeNotification(this);
        dragged->DragEnd();
    }
    if (TdxVisualObject* target = std::exchange(FDragTarget, nullptr)) {
        target->RemoveFreeNotification(this);
        target->DragEnd();
    }
}

TvxPoint TdxScene::SceneToScreen(const TvxPoint& APoint) const {
    const lcl::TPoint p = ClientToScreen({int(APoint.X), int(APoint.Y)});
    return {float(p.X), float(p.Y)};
}

// --- window -------------------------------------------------------------------------------------------

void TdxScene::CreateWnd() {
    TCustomControl::CreateWnd();
    if (FDesigning || !FInvisibleAtRuntime) {
        FCanvas = dxNewCanvasFromWindow(dxDefaultCanvasClass, Handle(), Width(), Height(), FTransparency, FQuality);
        if (FCanvas) FCanvas->SetScene(this);
    }
    SetDropTarget(true);
}

void TdxScene::DestroyWnd() {
    if (dxSceneCount <= 0) dxFreeAniThread();
    FreeAndNil(FCanvas);
    TCustomControl::DestroyWnd();
}

void TdxScene::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FCanvas && HandleAllocated()) {
        FCanvas->ResizeBuffer(AWidth, AHeight);
        if (TdxVisualObject* root = Root()) root->Realign();
    }
}

// --- frames -------------------------------------------------------------------------------------------

void TdxScene::RepaintScene() {
    // A frame brings the cached matrices up to date, which asks for frames: those the frame itself asks for
    // are already in it.
    if (FRendering || ComponentState().Contains(csLoading) || !HandleAllocated() || FDestroying) return;
    Invalidate();
}

void TdxScene::Render() {
    if (FRendering || !FCanvas) return;
    FRendering = true;
    try {
        ++FFrames;
        FCanvas->ResetScene();
        FCanvas->SetLighting(FLighting);
        FCanvas->SetAmbientColor(FAmbientColor);
        if (FCamera) FCanvas->SetCamera(FCamera);
        if ((FDesigning || FUsingDesignCamera) && FDesignCamera) FCanvas->SetCamera(FDesignCamera);
        std::vector<TdxVisualObject*> visible;
        for (TdxObject* o : FRoots)
            if (auto* visual = dynamic_cast<TdxVisualObject*>(o); visual && visual->Visible()) visible.push_back(visual);
        for (TdxVisualObject* v : visible) {
            FCanvas->SetMatrix(v->GetAbsoluteMatrix());
            v->CollectLights();
        }
        if (FCanvas->BeginScene()) {
            for (TdxRenderState s : {rsGouraud, rsCameraMatrix, rsZWriteOn, rsLightOn, rsTexLinear, rsCullCCW})
                FCanvas->SetRenderState(s);
            FCanvas->Clear(FFillColor);
            for (TdxVisualObject* v : visible) {
                FCanvas->SetMatrix(v->GetAbsoluteMatrix());
                v->BeforePaint();
                v->Render();
                v->RenderChildren();
            }
            if (FDesigning) DrawDesignHints();
        }
        FCanvas->EndScene();
    } catch (...) {
        FRendering = false;
        throw;
    }
    FRendering = false;
}

void TdxScene::DrawDesignHints() {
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

void TdxScene::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    (void)Rect;
    Render();
    uint32_t* bits = FCanvas ? FCanvas->BufferBits() : nullptr;
    if (!bits) return;
    // The off-screen picture (premultiplied ARGB, rows from the top) onto the window.
    const int w = FCanvas->Width(), h = FCanvas->Height();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bits),
                                                                   CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
}

void TdxScene::RealTimeTick() {
    const float now = float(double(TimerClockNow()) / 1000.0);
    if (FLastTick == 0) FLastTick = now;
    float delta = now - FLastTick;
    if (delta <= 0) delta = 0.001f;
    FLastTick = now;
    for (size_t i = 0; i < FRoots.size(); ++i) FRoots[i]->ProcessTick(now, delta);
    if (FPhysics) {
        if (FPhysics->CameraWorld) FPhysics->Update(FPhysics->CameraWorld, delta);
        if (FPhysics->ScreenWorld) FPhysics->Update(FPhysics->ScreenWorld, delta);
    }
    Render();
    if (FRealTimeSleep > 0) std::this_thread::sleep_for(std::chrono::milliseconds(FRealTimeSleep));
}

} // namespace zf
