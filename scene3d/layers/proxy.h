#pragma once
// TdxProxyObject: shows another visual object of the scene (its source) in its own place and at its own
// size, repeating the source's drawing and its children's, without copying it. For picking it is a box of
// its own size, and not pickable while designing. A source that is the proxy or one of its ancestors is
// refused (the drawing would re-enter itself); a freed source is forgotten whoever owned it.

#include "scene3d/core/visual_object.h"

namespace zf {

class TdxProxyObject : public TdxVisualObject {
    ZF_CLASS(TdxProxyObject, TdxVisualObject)
public:
    explicit TdxProxyObject(TComponent* AOwner = nullptr) : TdxVisualObject(AOwner) {}
    ~TdxProxyObject() override;

    TdxVisualObject* SourceObject() const { return FSourceObject; }
    // A new source repaints the proxy; the proxy itself or an ancestor of it is refused (nothing changes).
    void SetSourceObject(TdxVisualObject* Value);

    void Render() override;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TdxVisualObject* FSourceObject = nullptr;
    bool FDrawing = false;
};

} // namespace zf
