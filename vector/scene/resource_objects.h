#pragma once
// Named drawing resources: non-visual scene objects that each carry one brush, path or bitmap, so that styles
// and scenes can share it. A brush of style vxBrushResource, or a path whose Resource is such an object,
// draws with what the object holds and is told when the object goes. Inside a style tree they are found by
// their ResourceName (TvxObject::FindResource); naming an object gives it that resource name unless it has
// one already.

#include <string>

#include "vector/scene/object.h"

namespace zf {

class TvxBitmap;
class TvxBrush;
class TvxPathData;

class TvxBrushObject : public TvxObject {
    ZF_CLASS(TvxBrushObject, TvxObject)
public:
    // A solid white brush.
    explicit TvxBrushObject(TComponent* AOwner = nullptr);
    ~TvxBrushObject() override;
    // Also becomes the resource name while that is empty.
    void SetName(const std::string& NewName) override;

    TvxBrush* Brush() const { return FBrush; }
    // Copies the brush.
    void SetBrush(TvxBrush* Value);

private:
    TvxBrush* FBrush; // owned
};

class TvxPathObject : public TvxObject {
    ZF_CLASS(TvxPathObject, TvxObject)
public:
    // An empty path.
    explicit TvxPathObject(TComponent* AOwner = nullptr);
    ~TvxPathObject() override;
    void SetName(const std::string& NewName) override;

    TvxPathData* Path() const { return FPath; }
    // Copies the path.
    void SetPath(TvxPathData* Value);

private:
    TvxPathData* FPath; // owned
};

class TvxBitmapObject : public TvxObject {
    ZF_CLASS(TvxBitmapObject, TvxObject)
public:
    // A 1 x 1 transparent bitmap.
    explicit TvxBitmapObject(TComponent* AOwner = nullptr);
    ~TvxBitmapObject() override;
    void SetName(const std::string& NewName) override;

    TvxBitmap* Bitmap() const { return FBitmap; }
    // Copies the bitmap.
    void SetBitmap(TvxBitmap* Value);

private:
    TvxBitmap* FBitmap; // owned
};

// ABitmap's resource bitmap: that of the TvxBitmapObject linked to it, or found by its ResourceName in the
// global resource registry (which finds nothing: named resources live in style trees); nullptr when none.
TvxBitmap* vxResourceBitmap(TvxBitmap* ABitmap);

// The start of the scene's painting layer, once on the main thread after VxSceneKitInit: installs the hooks
// through which the vector core's paths, brushes and canvas reach the scene's resource objects and visual
// objects, and registers the resource, image, effect and hotspot classes for streaming.
void VxScenePaintInit();

} // namespace zf
