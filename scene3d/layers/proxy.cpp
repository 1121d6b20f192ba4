/*
 * Draws a source object at the proxy's own place and size by passing the proxy's matrix and
 * dimensions to PaintStandIn. The source is a plain pointer kept valid by free notifications:
 * SetSourceObject subscribes, the destructor unsubscribes, and Notification clears it on removal.
 * Picking never asks the source.
 */
#include "scene3d/layers/proxy.h"

#include "scene3d/core/camera.h"

namespace zf {

ZF_PUBLISHED(TdxProxyObject) {
    using P = TdxProxyObject;
    c.Property("SourceObject", &P::SourceObject, &P::SetSourceObject);
    dxPublishPlacement<TdxProxyObject>(c);
}

TdxProxyObject::~TdxProxyObject() {
    if (FSourceObject) FSourceObject->RemoveFreeNotification(this);
}

void TdxProxyObject::SetSourceObject(TdxVisualObject* Value) {
    if (FSourceObject == Value) return;
    // The walk ends at null without matching it, so a null Value clears the source.
    for (TdxObject* o = this; o; o = o->Parent())
        if (o == Value) return;
    if (FSourceObject) FSourceObject->RemoveFreeNotification(this);
    FSourceObject = Value;
    if (FSourceObject) FSourceObject->FreeNotification(this);
    Repaint();
}

void TdxProxyObject::Notification(TComponent* AComponent, TOperation Operation) {
    TdxVisualObject::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSourceObject) {
        FSourceObject = nullptr;
        Repaint();
    }
}

void TdxProxyObject::Render() {
    // A source whose children hold this proxy would draw it again from inside its own drawing.
    if (!FSourceObject || FDrawing) return;
    FDrawing = true;
    try {
        FSourceObject->PaintStandIn(GetAbsoluteMatrix(), Width(), Height(), Depth());
    } catch (...) {
        // Left set, the flag would stop every later drawing.
        FDrawing = false;
        throw;
    }
    FDrawing = false;
}

bool TdxProxyObject::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    return !IsDesigning() && dxDesignBoxIntersect(this, RayPos, RayDir, Intersection);
}

} // namespace zf
