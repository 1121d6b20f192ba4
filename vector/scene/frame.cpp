/*
 * Shows another scene's root object inside a frame by reparenting it. SetSceneObject releases the
 * old scene and then attaches the new one at once, or leaves that to Paint when another frame
 * already holds the root; Paint then attaches it or creates a second form. Attach and Release are
 * a pair: FHolding and the scene's ContentFrame record the loan, and Release undoes both. At
 * design time nothing is borrowed, and Paint draws the root into a bitmap instead.
 */
#include "vector/scene/frame.h"

#include <cmath>

#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_PUBLISHED(TvxFrame) {
    c.Property("SceneObject", &TvxFrame::SceneObject, &TvxFrame::SetSceneObject);
}

TvxFrame::TvxFrame(TComponent* AOwner) : TvxVisualObject(AOwner) {}

TvxFrame::~TvxFrame() { FreeAndNil(FPreview); }

void TvxFrame::BeforeDestruction() {
    // Must precede the inherited teardown, while the borrowed root is still a child that can be
    // handed back.
    if (FSceneObject && !IsDesigning()) Release(FSceneObject);
    FSceneObject = nullptr;
    TvxVisualObject::BeforeDestruction();
}

void TvxFrame::GetChildren(const TGetChildProc&, TComponent*) {}

void TvxFrame::Notification(TComponent* AComponent, TOperation Operation) {
    TvxVisualObject::Notification(AComponent, Operation);
    // A scene that goes gave the root back already (through its hook); only the reference is left.
    if (Operation == opRemove && AComponent && AComponent == FSceneObject) {
        FSceneObject = nullptr;
        // Left set, it would make a later Release hand over whatever child comes first as if it
        // were a borrowed root.
        FHolding = false;
        FAttachPending = false;
    }
}

void TvxFrame::SetSceneObject(TvxCustomScene* Value) {
    if (Value == FSceneObject) return;
    // A frame cannot show the scene it lies in: the root would become a child of its own
    // descendant.
    if (Value && static_cast<IvxScene*>(Value) == Scene()) return;
    TvxCustomScene* old = FSceneObject;
    // Cleared before Release, which may free a form and the scene with it; notifications or a
    // nested SetSceneObject(nullptr) arriving meanwhile then find nothing to do.
    FSceneObject = nullptr;
    if (old) {
        old->RemoveFreeNotification(this);
        if (!IsDesigning()) Release(old);
    }
    FSceneObject = Value;
    if (Value) Value->FreeNotification(this);
    if (IsDesigning()) {
        Repaint();
        return;
    }
    if (!Value) return;
    TvxObject* hostedBy = Value->ContentFrame();
    if (hostedBy && hostedBy != this)
        FAttachPending = true; // a second instance of its form is made at the next paint
    else
        Attach(Value);
}

// The root goes back to its scene; a form made to show the scene twice goes with it.
void TvxFrame::Release(TvxCustomScene* AScene) {
    // The root has to leave before the hosting form is freed below.
    if (FHolding && ChildrenCount() > 0) AScene->AddObject(Children(0));
    FHolding = false;
    if (AScene->ContentFrame() == this) AScene->SetContentFrame(nullptr);
    // A scene already being destroyed may be going down with its form, so the form is not freed a
    // second time from here.
    if (TComponent* form = AScene->HostingFrameForm(); form && !AScene->ComponentState().Contains(csDestroying)) {
        AScene->SetHostingFrameForm(nullptr);
        form->Free();
    }
}

void TvxFrame::Attach(TvxCustomScene* AScene) {
    TvxObject* root = AScene->Root();
    if (!root) return;
    AScene->SetContentFrame(this);
    root->SetParent(this);
    FHolding = true;
    if (TvxVisualObject* visual = root->Visual()) visual->SetAlign(vaClient);
    Realign();
}

// Creates another instance of the class of the scene's owner and looks in it for a scene of the
// same name. From then on SceneObject answers that twin, not the scene assigned. If there is no
// such twin, the new form is freed and the frame shows nothing.
void TvxFrame::ShowInNewForm() {
    TvxCustomScene* scene = FSceneObject;
    TComponent* form = scene->Owner();
    TComponent* copy = nullptr;
    if (form) {
        copy = static_cast<TComponent*>(CreateInstance(form->ClassType(), Application));
        if (auto* customForm = dynamic_cast<TCustomForm*>(copy); customForm && Application)
            Application->FormCreated(customForm);
    }
    auto* twin = copy ? dynamic_cast<TvxCustomScene*>(copy->FindComponent(scene->Name())) : nullptr;
    scene->RemoveFreeNotification(this);
    FSceneObject = twin;
    if (!twin) {
        if (copy) copy->Free();
        return;
    }
    twin->FreeNotification(this);
    // Leaves the copy to Release, which frees it when the frame lets the twin go.
    twin->SetHostingFrameForm(copy);
    Attach(twin);
}

void TvxFrame::Paint() {
    if (FAttachPending && !IsDesigning()) {
        FAttachPending = false;
        if (FSceneObject) {
            // Asked again because the other frame may have given the root back since the
            // assignment; then no second form is needed.
            TvxObject* hostedBy = FSceneObject->ContentFrame();
            if (hostedBy && hostedBy != this)
                ShowInNewForm();
            else
                Attach(FSceneObject);
        }
    }
    if (IsDesigning()) PaintPreview();
}

void TvxFrame::PaintPreview() {
    TvxVisualObject* root = FSceneObject && FSceneObject->Root() ? FSceneObject->Root()->Visual() : nullptr;
    TvxCanvas* canvas = Canvas();
    if (!root || !canvas) return;
    const int w = static_cast<int>(std::lround(Width())), h = static_cast<int>(std::lround(Height()));
    if (!FPreview) FPreview = Create<TvxBitmap>(w, h);
    FPreview->SetSize(w, h);
    if (FPreview->IsEmpty()) return;
    FPreview->Clear(0);
    // The root stays in its own scene, so it is resized to the frame only for the rendering and
    // gets its old bounds back afterwards.
    const TvxRect saved = root->ParentedRect();
    root->SetBounds(0, 0, Width(), Height());
    if (TvxCanvas* previewCanvas = FPreview->Canvas()) root->PaintTo(previewCanvas, {0, 0, Width(), Height()});
    canvas->DrawBitmap(FPreview, TvxRect{0, 0, float(w), float(h)}, TvxRect{0, 0, float(w - 1), float(h - 1)}, 1.0f,
                       false, 1);
    root->SetBounds(saved.Left, saved.Top, saved.Right - saved.Left, saved.Bottom - saved.Top);
}

void InstallFrameHooks() {
    VxSceneHostHooks().ReleaseContentFrame = [](TvxObject* Frame) {
        if (auto* frame = dynamic_cast<TvxFrame*>(Frame)) frame->SetSceneObject(nullptr);
    };
}

} // namespace zf
