#pragma once
// The drawable objects of a 3D scene. TdxShape draws with one material of its own (a random opaque colour
// when made); TdxCustomMesh scales its unit-box mesh by Width x Height x Depth, and its descendants are a
// free mesh and the six primitives (primitive_meshes.h). TdxGrid draws lines in its XY plane, TdxStrokeCube
// the edges of its box, TdxText one line of text centred on its origin, TdxImage a picture flat in its XZ
// plane.

#include <string>

#include "scene3d/core/bitmap.h"
#include "scene3d/core/material.h"
#include "scene3d/core/mesh_data.h"
#include "scene3d/core/visual_object.h"
#include "scene3d/shapes/primitive_meshes.h"

namespace zf {

// The box test of shapes: the first face of the extent ASize (centred on the origin, a hair of tolerance)
// whose plane the ray enters from outside, in front of the ray's origin. Hit in scene coordinates.
bool dxShapeBoxIntersect(TdxVisualObject* AObject, const TdxVector& ASize, const TdxVector& RayPos,
                         const TdxVector& RayDir, TdxVector& Hit);

class TdxShape : public TdxVisualObject {
    ZF_CLASS(TdxShape, TdxVisualObject)
public:
    explicit TdxShape(TComponent* AOwner = nullptr);
    ~TdxShape() override;

    TdxMaterial* Material() const { return FMaterial; }
    void SetMaterial(TdxMaterial* Value) { FMaterial->Assign(Value); }

    // Hands the material, its alpha scaled by the absolute opacity, to the canvas.
    void BeforePaint() override;
    // Solid fill and smooth shading again for whatever is drawn next.
    void AfterPaint() override;

private:
    TdxMaterial* FMaterial;
};

class TdxGrid : public TdxVisualObject {
    ZF_CLASS(TdxGrid, TdxVisualObject)
public:
    explicit TdxGrid(TComponent* AOwner = nullptr);

    uint32_t LineColorValue() const { return FLineColor; }
    std::string LineColor() const;
    // Parsed; takes effect at the next frame (no repaint of its own).
    void SetLineColor(const std::string& Value);
    float Frequency() const { return FFrequency; }
    // At or below 0: 0.01.
    void SetFrequency(float Value);
    // Every line at a whole multiple of Marks is a major line; 0: none is.
    float Marks() const { return FMarks; }
    void SetMarks(float Value);
    // Always 0.01.
    void SetDepth(float Value) override;

    void Render() override;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

private:
    uint32_t FLineColor = 0x50505050;
    float FFrequency = 1, FMarks = 4;
};

class TdxStrokeCube : public TdxShape {
    ZF_CLASS(TdxStrokeCube, TdxShape)
public:
    explicit TdxStrokeCube(TComponent* AOwner = nullptr);
    void Render() override;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;
};

class TdxCustomMesh : public TdxShape {
    ZF_CLASS(TdxCustomMesh, TdxShape)
public:
    explicit TdxCustomMesh(TComponent* AOwner = nullptr);
    ~TdxCustomMesh() override;

    TdxMeshData* Data() const { return FData; }
    void SetData(TdxMeshData* Value) { FData->Assign(Value); }

    void Render() override;
    // The box first; then the first triangle the ray meets. An empty mesh is hit only while designing.
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

protected:
    void LoadPrimitive(TdxPrimitive AKind);

private:
    TdxMeshData* FData;
};

class TdxMesh : public TdxCustomMesh {
    ZF_CLASS(TdxMesh, TdxCustomMesh)
public:
    explicit TdxMesh(TComponent* AOwner = nullptr) : TdxCustomMesh(AOwner) {}
};

class TdxPlane : public TdxCustomMesh {
    ZF_CLASS(TdxPlane, TdxCustomMesh)
public:
    explicit TdxPlane(TComponent* AOwner = nullptr);
    void SetDepth(float Value) override;
    // The box; while the plane holds the mouse capture, a box ten times wider and higher.
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;
};

class TdxCube : public TdxCustomMesh {
    ZF_CLASS(TdxCube, TdxCustomMesh)
public:
    explicit TdxCube(TComponent* AOwner = nullptr);
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;
};

class TdxSphere : public TdxCustomMesh {
    ZF_CLASS(TdxSphere, TdxCustomMesh)
public:
    explicit TdxSphere(TComponent* AOwner = nullptr);
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;
    void CreateBody() override;
};

class TdxCylinder : public TdxCustomMesh {
    ZF_CLASS(TdxCylinder, TdxCustomMesh)
public:
    explicit TdxCylinder(TComponent* AOwner = nullptr);
    void CreateBody() override;
};

class TdxRoundCube : public TdxCustomMesh {
    ZF_CLASS(TdxRoundCube, TdxCustomMesh)
public:
    explicit TdxRoundCube(TComponent* AOwner = nullptr);
};

class TdxCone : public TdxCustomMesh {
    ZF_CLASS(TdxCone, TdxCustomMesh)
public:
    explicit TdxCone(TComponent* AOwner = nullptr);
    void CreateBody() override;
};

class TdxText : public TdxShape {
    ZF_CLASS(TdxText, TdxShape)
public:
    explicit TdxText(TComponent* AOwner = nullptr);
    ~TdxText() override;

    TdxFont* Font() const { return FFont; }
    void SetFont(TdxFont* Value) { FFont->Assign(Value); }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);

    // Centred on the origin at the size the canvas measures; the extent only shapes the hit box.
    void Render() override;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

private:
    TdxFont* FFont;
    std::string FText;
};

class TdxImage : public TdxCustomMesh {
    ZF_CLASS(TdxImage, TdxCustomMesh)
public:
    explicit TdxImage(TComponent* AOwner = nullptr);
    ~TdxImage() override;

    TdxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TdxBitmap* Value) { FBitmap->Assign(Value); }
    // 0.1 in screen projection.
    void SetDepth(float Value) override;

    void Render() override;
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

private:
    TdxMeshData* FQuad;
    TdxBitmap* FBitmap;
};

} // namespace zf
