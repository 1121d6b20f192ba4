#pragma once
// Dragging in and out of scenes (scene_dragdrop.cpp implements the drag operations of TvxCustomScene):
// the drag window that carries a scene object and its image from one scene to another, and the reading of
// what another program drops (files or text) into the kit's drag record.

#include <string>
#include <vector>

#include "platform/lcl/controls.h"
#include "platform/lcl/dragdrop.h"
#include "vector/scene/object.h"

namespace zf {

class TExternalDragData;
class TvxBitmap;

// The platform drag a scene starts: it shows a kit bitmap under the pointer.
class TvxCustomDragObject : public TDragObject {
    ZF_CLASS(TvxCustomDragObject, TDragObject)
public:
    explicit TvxCustomDragObject(TControl* AControl = nullptr);
    ~TvxCustomDragObject() override;

    // The kit's own bitmap, emptied by every SetDragBitmap.
    TvxBitmap* Bitmap() const { return FBitmap; }
    // Nothing more for nil or an empty bitmap (the image shown stays); else ABitmap becomes the one image
    // under the pointer with the hot spot (1, 1).
    void SetDragBitmap(TvxBitmap* ABitmap);

private:
    TvxBitmap* FBitmap = nullptr; // owned
};

// The one drag window of the program: it holds the scene object being dragged and its image while the
// platform drag runs. Made on the first drag of an object; freed with the scene it belongs to.
class TvxCustomDragControl : public TCustomControl {
    ZF_CLASS(TvxCustomDragControl, TCustomControl)
public:
    explicit TvxCustomDragControl(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // A copy of the image, scaled down so that its longer side is at most DragImageSize; empty for none.
    TvxBitmap* DragBitmap() const { return FDragBitmap; }
    void SetDragBitmap(TvxBitmap* Value);
    // The dragged scene object; nullptr between drags and once it was freed.
    TvxObject* DragObject() const { return FDragObject; }
    void SetDragObject(TvxObject* Value);
    int DragImageSize() const { return FDragImageSize; }
    void SetDragImageSize(int Value) { FDragImageSize = Value; }
    // The scene whose drag the window carries now.
    TComponent* SceneOwner() const { return FSceneOwner; }
    void SetSceneOwner(TComponent* Value) { FSceneOwner = Value; }

    // The platform drag of this window shows the image under the pointer (hot spot (1, 1)).
    void DoStartDrag(TDragObject*& DragObject) override;

private:
    TvxBitmap* FDragBitmap = nullptr; // owned
    TvxObject* FDragObject = nullptr;
    int FDragImageSize = 256;
    TComponent* FSceneOwner = nullptr;
};

// The drag window, nullptr before the first object drag.
TvxCustomDragControl* VxDragControl();

// What a drop from another program carries, as scene objects receive it: every file name whole (any
// length, any script) with the first also in Data; else the text in Data.
TvxDragObject VxDragDataFromExternal(const TExternalDragData& AData);

} // namespace zf
