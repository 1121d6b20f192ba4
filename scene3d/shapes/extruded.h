#pragma once
// Extruded shapes: a flat 2D outline (the 2D kit's path in the rectangle (0, 0)-(Width, Height), centred on
// the object) flattened and extruded over Depth, with front, back and side materials. TdxShape3D turns 3D
// mouse events into 2D ones in outline coordinates; TdxRectangle3D, TdxEllipse3D, TdxText3D and TdxPath3D
// build the outlines.

#include <string>

#include "rtl/set.h"
#include "scene3d/shapes/shapes.h"
#include "vector/core/canvas.h"
#include "vector/core/path_data.h"
#include "vector/scene/path_object.h"

namespace zf {

enum TdxShape3DSide { dxShape3DFront, dxShape3DBack, dxShape3DLeft };
ZF_ENUM_NAMES(TdxShape3DSide, "dxShape3DFront", "dxShape3DBack", "dxShape3DLeft")
using TdxShape3DSides = Set<TdxShape3DSide>;

class TdxShape3D : public TdxShape {
    ZF_CLASS(TdxShape3D, TdxShape)
public:
    explicit TdxShape3D(TComponent* AOwner = nullptr);
    ~TdxShape3D() override;

    float Flatness() const { return FFlatness; }
    // At least 0.05.
    void SetFlatness(float Value);
    TdxShape3DSides Sides() const { return FSides; }
    void SetSides(TdxShape3DSides Value);
    TdxMaterial* MaterialBack() const { return FMaterialBack; }
    void SetMaterialBack(TdxMaterial* Value) { FMaterialBack->Assign(Value); }
    TdxMaterial* MaterialLeft() const { return FMaterialLeft; }
    void SetMaterialLeft(TdxMaterial* Value) { FMaterialLeft->Assign(Value); }

    // The outline rectangle is centred on the object.
    void BeforePaint() override;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                   const TdxVector& RayDir) override;
    void MouseMove(TShiftState Shift, float X, float Y, float DX, float DY, const TdxVector& RayPos,
                   const TdxVector& RayDir) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                 const TdxVector& RayDir) override;

    // Outline coordinates: X from the left edge, Y along the depth from the +Z face.
    virtual void MouseMove2D(TShiftState Shift, float X, float Y) { (void)Shift, (void)X, (void)Y; }
    virtual void MouseDown2D(TMouseButton Button, TShiftState Shift, float X, float Y) {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void MouseUp2D(TMouseButton Button, TShiftState Shift, float X, float Y) {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }

protected:
    // Flattens APath and extrudes each side in its material: ARect widens the polygon's bounds (empty: none),
    // AExtent is the size the bounds take, ACenter the middle in outline coordinates.
    void Extrude(const TvxPathData& APath, const TvxRect& ARect, TvxPoint AExtent, TvxPoint ACenter);
    void Extrude(const TvxPolygon& APolygon, const TvxRect& ARect, TvxPoint AExtent, TvxPoint ACenter);
    // The object's box in design mode, unless locked.
    void DrawDesignFrame();

private:
    // The 2D point of a hit, or false.
    bool Hit2D(const TdxVector& RayPos, const TdxVector& RayDir, float& AX, float& AY);

    float FFlatness = 1;
    TdxShape3DSides FSides{dxShape3DFront, dxShape3DBack, dxShape3DLeft};
    TdxMaterial* FMaterialLeft;
    TdxMaterial* FMaterialBack;
};

class TdxRectangle3D : public TdxShape3D {
    ZF_CLASS(TdxRectangle3D, TdxShape3D)
public:
    explicit TdxRectangle3D(TComponent* AOwner = nullptr) : TdxShape3D(AOwner) {}

    float xRadius() const { return FxRadius; }
    void SetxRadius(float Value);
    float yRadius() const { return FyRadius; }
    void SetyRadius(float Value);
    TvxCorners Corners() const { return FCorners; }
    void SetCorners(TvxCorners Value);
    TvxCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TvxCornerType Value);

    void Render() override;

private:
    float FyRadius = 0, FxRadius = 0;
    TvxCorners FCorners = AllCorners;
    TvxCornerType FCornerType = vxCornerRound;
};

class TdxEllipse3D : public TdxShape3D {
    ZF_CLASS(TdxEllipse3D, TdxShape3D)
public:
    explicit TdxEllipse3D(TComponent* AOwner = nullptr) : TdxShape3D(AOwner) {}
    void Render() override;
};

class TdxText3D : public TdxShape3D {
    ZF_CLASS(TdxText3D, TdxShape3D)
public:
    explicit TdxText3D(TComponent* AOwner = nullptr);
    ~TdxText3D() override;

    TdxFont* Font() const { return FFont; }
    void SetFont(TdxFont* Value) { FFont->Assign(Value); }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    bool WordWrap() const { return FWordWrap; }
    // Shows at the next frame.
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    TvxTextAlign HorzTextAlign() const { return FHorzTextAlign; }
    void SetHorzTextAlign(TvxTextAlign Value);
    TvxTextAlign VertTextAlign() const { return FVertTextAlign; }
    void SetVertTextAlign(TvxTextAlign Value);

    // Laid out at ten times the object's size and scaled back; Stretch fills the whole front.
    void Render() override;
    // The outline's extent as Render places it: (0, 0, 0) without text or a 2D canvas.
    TdxPoint TextExtent();

private:
    // The laid-out outline and the rectangle and extent Render extrudes it with; false for nothing to draw.
    bool Layout(TvxPathData& APath, TvxRect& ARect, TvxPoint& AExtent);

    TdxFont* FFont;
    std::string FText;
    bool FWordWrap = true, FStretch = false;
    TvxTextAlign FVertTextAlign = vxTextAlignCenter, FHorzTextAlign = vxTextAlignCenter;
};

class TdxPath3D : public TdxShape3D {
    ZF_CLASS(TdxPath3D, TdxShape3D)
public:
    explicit TdxPath3D(TComponent* AOwner = nullptr);
    ~TdxPath3D() override;

    TvxPathData* Path() const { return FPath; }
    void SetPath(TvxPathData* Value) { FPath->Assign(Value); }
    TvxPathWrap WrapMode() const { return FWrapMode; }
    void SetWrapMode(TvxPathWrap Value);

    void Render() override;

private:
    TvxPathData* FPath;
    TvxPathWrap FWrapMode = vxPathStretch;
};

// The start of the shape units: streaming, the designer's "Shapes" and "3D" lists and the scenes' design grid.
void dxShapesStart();

} // namespace zf
