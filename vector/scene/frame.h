#pragma once
// TvxFrame: shows the root object of another scene inside this one. The frame borrows the root (it
// becomes the frame's child, aligned to fill it) and gives it back when it lets the scene go; a scene
// whose root another frame already shows is shown through a second instance of its form. The borrowed
// root is never streamed with the frame.

#include "vector/scene/object.h"

namespace zf {

class TvxBitmap;
class TvxCustomScene;

class TvxFrame : public TvxVisualObject {
    ZF_CLASS(TvxFrame, TvxVisualObject)
public:
    explicit TvxFrame(TComponent* AOwner = nullptr);
    ~TvxFrame() override;
    // Gives the borrowed root back while the frame is still whole.
    void BeforeDestruction() override;

    // Finishes a pending attach; at design time draws a preview of the scene's root.
    void Paint() override;
    // Lists nothing: the borrowed root belongs to its scene.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TvxCustomScene* SceneObject() const { return FSceneObject; }
    void SetSceneObject(TvxCustomScene* Value);
    // Design time only: the last preview.
    TvxBitmap* Preview() const { return FPreview; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Attach(TvxCustomScene* AScene);
    void Release(TvxCustomScene* AScene);
    void ShowInNewForm();
    void PaintPreview();

    bool FAttachPending = false;
    bool FHolding = false; // the first child is the scene's root
    TvxCustomScene* FSceneObject = nullptr;
    TvxBitmap* FPreview = nullptr; // owned
};

// Lets a scene that goes give the root back to the frame showing it.
void InstallFrameHooks();

} // namespace zf
