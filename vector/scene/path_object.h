#pragma once
// TvxCustomPath draws a vector path inside its rectangle (at its own size, fitted, stretched or tiled) with
// the fill and stroke of a shape, hit-tests by the outline, and can render through a process-wide bitmap
// cache so that one path at one size with one set of brushes is rasterised once. TvxPath publishes it; the
// scroll arrows are paths with fixed data. TvxPaintBox hands its painting to an event.

#include "vector/scene/shapes.h"

namespace zf {

class TvxPathData;

enum TvxPathWrap { vxPathOriginal, vxPathFit, vxPathStretch, vxPathTile };
ZF_ENUM_NAMES(TvxPathWrap, "vxPathOriginal", "vxPathFit", "vxPathStretch", "vxPathTile")

class TvxCustomPath : public TvxShape {
    ZF_CLASS(TvxCustomPath, TvxShape)
public:
    explicit TvxCustomPath(TComponent* AOwner = nullptr);
    ~TvxCustomPath() override;
    void Paint() override;
    bool PointInObject(float X, float Y) override;

    TvxPathData* Data() const { return FData; }
    using TvxShape::SetData;
    virtual void SetData(TvxPathData* Value);
    virtual void LoadDataStream(TStream* S) { (void)S; }
    TvxPathWrap WrapMode() const { return FWrapMode; }
    void SetWrapMode(TvxPathWrap Value) { ChangeLook(FWrapMode, Value, false); }
    bool Buffered() const { return FBuffered; }
    void SetBuffered(bool Value) { FBuffered = Value; }
    bool UsePathShape() const { return FUsePathShape; }
    void SetUsePathShape(bool Value) { FUsePathShape = Value; }
    // The path drawn: the resource path Data names, else Data.
    TvxPathData* DrawnPath();

private:
    void DrawInto(TvxCanvas* ACanvas, TvxPathData* APath, const TvxRect& ATarget);
    void DrawCached(TvxCanvas* ACanvas, TvxPathData* APath, const TvxRect& ATarget);

    bool FBuffered = false;
    TvxPathData* FData = nullptr; // owned
    bool FUsePathShape = true;
    TvxPathWrap FWrapMode = vxPathStretch;
};

class TvxPath : public TvxCustomPath {
    ZF_CLASS(TvxPath, TvxCustomPath)
public:
    using TvxCustomPath::TvxCustomPath;
};

class TvxScrollArrowLeft : public TvxCustomPath {
    ZF_CLASS(TvxScrollArrowLeft, TvxCustomPath)
public:
    explicit TvxScrollArrowLeft(TComponent* AOwner = nullptr);
};

class TvxScrollArrowRight : public TvxCustomPath {
    ZF_CLASS(TvxScrollArrowRight, TvxCustomPath)
public:
    explicit TvxScrollArrowRight(TComponent* AOwner = nullptr);
};

class TvxPaintBox : public TvxVisualObject {
    ZF_CLASS(TvxPaintBox, TvxVisualObject)
public:
    // Draws nothing itself: the painting pass calls its OnPaint (sender, the scene canvas, the local
    // rectangle) after Paint, as for every visual object.
    using TvxVisualObject::TvxVisualObject;
};

// ATo takes AFrom's fill, stroke and stroke settings (cap, dash, join, thickness).
void vxCopyCanvasBrushes(TvxCanvas* AFrom, TvxCanvas* ATo);

// The number of rasterised paths the cache holds.
int PathBitmapCacheCount();

} // namespace zf
