#pragma once
// IvxScene: the interface through which every scene object reaches the host of its tree (the scene
// window). The scene host implements it; objects and canvases hold it as a plain pointer, since the host
// is a component whose lifetime its owner decides, not the count of references to it.
//
// The scene objects, the style resources and the host belong to the scene layer above this library; they
// appear here by name only.

#include "rtl/component.h"
#include "vector/core/types.h"

namespace zf {

class TvxBitmap;
class TvxCanvas;
class TvxObject;    // a scene object
class TvxResources; // a style resource component

class IvxScene {
public:
    virtual ~IvxScene() = default;

    // Root objects: appended to (created on first use) or removed from the scene's root list.
    virtual void AddObject(TvxObject* AObject) = 0;
    virtual void RemoveObject(TvxObject* AObject) = 0;
    virtual void BeginDrag() = 0;
    virtual void BeginResize() = 0;
    // Scene coordinates, rounded to whole pixels; ignored while updates are suppressed, while loading,
    // without a window or for an empty rectangle.
    virtual void AddUpdateRect(const TvxRect& R) = 0;
    virtual void InsertObject(TvxObject* AObject) = 0;
    virtual TvxObject* GetActiveControl() = 0;
    virtual bool GetDisableUpdate() = 0;
    virtual void SetDisableUpdate(bool Value) = 0;
    virtual bool GetDesignTime() = 0;
    // The scene's off-screen canvas.
    virtual TvxCanvas* GetCanvas() = 0;
    // The first root object, or nil.
    virtual TvxObject* GetRoot() = 0;
    // The scene host's Owner (the form), and the scene host itself.
    virtual TComponent* GetOwnerComponent() = 0;
    virtual TComponent* GetComponent() = 0;
    virtual TvxResources* GetStyle() = 0;
    virtual void SetStyle(TvxResources* Value) = 0;
    virtual bool GetTransparency() = 0;
    // Re-applies the styles and resources of every object; nothing without a root.
    virtual void UpdateResource() = 0;
    // With opRemove: the scene drops every reference it holds to the object.
    virtual void Notification(TComponent* AComponent, TOperation Operation) = 0;
    virtual TvxObject* GetSelected() = 0;
    virtual TvxObject* GetDesignPlaceTarget() = 0;
    // The pending update rectangles (scene coordinates) of the paint in progress.
    virtual int GetUpdateRectsCount() = 0;
    virtual TvxRect GetUpdateRect(int Index) = 0;
    virtual void SetCaptured(TvxObject* Value) = 0;
    virtual TvxObject* GetCaptured() = 0;
    virtual void SetFocused(TvxObject* Value) = 0;
    virtual TvxObject* GetFocused() = 0;
    virtual void SetDesignDblClicked(TvxObject* Value) = 0;
    // The last mouse position in scene coordinates.
    virtual TvxPoint GetMousePos() = 0;
    virtual TvxPoint LocalToScreen(const TvxPoint& P) = 0;
    virtual TvxPoint ScreenToLocal(const TvxPoint& P) = 0;
    virtual void BeginDragWithBitmap(TvxObject* AObject, TvxBitmap* ABitmap) = 0;
    virtual void DesignSelect(TvxObject* AObject) = 0;
    virtual bool GetAnimatedCaret() = 0;
    virtual bool GetAllowClosePopupsClick() = 0;
    virtual void TextControlEntered(TvxObject* AObject) = 0;
    virtual void TextControlLeft(TvxObject* AObject) = 0;
};

} // namespace zf
