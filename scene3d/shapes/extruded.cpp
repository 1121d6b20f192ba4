/*
 * Draws flat outlines (rectangles, ellipses, text and free paths) as solids with a front, a back
 * and sides, and registers the shape classes. Before painting, the origin moves by half the width
 * and height, so each Render works in coordinates from 0 to Width and Height. Render builds or
 * takes a path, Extrude flattens it to a polygon and the canvas fills the chosen sides over the
 * object's depth. The outline is flattened again at each paint, so the setters here only store a
 * value and ask for a repaint. Mouse input is tested against the object's box and passed on in 2D
 * coordinates.
 */
#include "scene3d/shapes/extruded.h"

#include <cmath>

#include "scene3d/core/canvas.h"
#include "scene3d/core/maths.h"
#include "scene3d/core/scene.h"
#include "scene3d/core/scene_classes.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"

namespace zf {

// --- TdxShape3D ---------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxShape3D) {
    using S = TdxShape3D;
    c.Property("Flatness", &S::Flatness, &S::SetFlatness);
    c.Property("Sides", &S::Sides, &S::SetSides);
    c.Property("MaterialBack", &S::MaterialBack, &S::SetMaterialBack);
    c.Property("MaterialLeft", &S::MaterialLeft, &S::SetMaterialLeft);
    c.Property("TwoSide", &S::TwoSide, &S::SetTwoSide).Default(true);
}

TdxShape3D::TdxShape3D(TComponent* AOwner)
    : TdxShape(AOwner), FMaterialLeft(new TdxMaterial), FMaterialBack(new TdxMaterial) {
    // Both materials start with the front material's colour as it is now. The handler is set after
    // the colour, so this first assignment asks for no repaint through it.
    for (TdxMaterial* m : {FMaterialLeft, FMaterialBack}) {
        m->SetDiffuseColor(Material()->DiffuseColor());
        m->SetOnChange([this](TObject*) { Repaint(); });
    }
    // Keep this the same as the Default(true) published for TwoSide.
    SetTwoSide(true);
    SetWidth(4);
    SetHeight(4);
    SetDepth(1);
}

TdxShape3D::~TdxShape3D() {
    FreeAndNil(FMaterialBack);
    FreeAndNil(FMaterialLeft);
}

// Values under 0.05 are stored as 0.05, so the tolerance handed to the flattening can't reach zero
// or go negative: 0.01 becomes 0.05.
void TdxShape3D::SetFlatness(float Value) {
    if (FFlatness == Value) return;
    FFlatness = std::max(Value, 0.05f);
    Repaint();
}

void TdxShape3D::SetSides(TdxShape3DSides Value) {
    if (FSides == Value) return;
    FSides = Value;
    Repaint();
}

// Runs after the base so that this matrix replaces any the base has set. The shift is the first
// factor and so applies in the object's own space, before its rotation and scale. With Width 4 and
// Height 2 it is (-2, -1), and a point drawn at (2, 1) lands on the object's position. Z is not
// shifted.
void TdxShape3D::BeforePaint() {
    TdxShape::BeforePaint();
    if (TdxCanvas* canvas = Canvas()) {
        TdxMatrix t = dxIdentityMatrix;
        t.M[3] = {-Width() / 2, -Height() / 2, 0, 1};
        canvas->SetMatrix(dxMatrixMultiply(t, GetAbsoluteMatrix()));
    }
}

// Tests the whole box, not the outline, so a ray through the gap between two letters still counts
// as a hit.
bool TdxShape3D::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    return dxShapeBoxIntersect(this, {Width(), Height(), Depth(), 0}, RayPos, RayDir, Intersection);
}

// Turns a ray into 2D coordinates on the object. AX counts from the left edge: with Width 4, a
// local X of 1 gives 3. On a miss it returns false and leaves AX and AY untouched, which MouseUp
// relies on.
bool TdxShape3D::Hit2D(const TdxVector& RayPos, const TdxVector& RayDir, float& AX, float& AY) {
    TdxVector hit;
    if (!RayCastIntersect(RayPos, RayDir, hit)) return false;
    const TdxVector p = AbsoluteToLocalVector(hit);
    AX = Width() / 2 + p.X;
    AY = Depth() / 2 - p.Z;
    return true;
}

void TdxShape3D::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                           const TdxVector& RayDir) {
    TdxShape::MouseDown(Button, Shift, X, Y, RayPos, RayDir);
    float x, y;
    if (Hit2D(RayPos, RayDir, x, y)) MouseDown2D(Button, Shift, x, y);
}

void TdxShape3D::MouseMove(TShiftState Shift, float X, float Y, float DX, float DY, const TdxVector& RayPos,
                           const TdxVector& RayDir) {
    TdxShape::MouseMove(Shift, X, Y, DX, DY, RayPos, RayDir);
    float x, y;
    if (Hit2D(RayPos, RayDir, x, y)) MouseMove2D(Shift, x, y);
}

void TdxShape3D::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                         const TdxVector& RayDir) {
    TdxShape::MouseUp(Button, Shift, X, Y, RayPos, RayDir);
    // Unlike a press or a move, a release is passed on even when the ray misses, so a drag that
    // ends outside the object still gets its MouseUp2D. On a miss x and y keep the incoming X and
    // Y, which is why they are initialised here.
    float x = X, y = Y;
    Hit2D(RayPos, RayDir, x, y);
    MouseUp2D(Button, Shift, x, y);
}

// A negative AExtent.X asks for the flattened path's own size in both directions; only X is
// tested. A path without width or height, such as a straight horizontal line, draws nothing.
void TdxShape3D::Extrude(const TvxPathData& APath, const TvxRect& ARect, TvxPoint AExtent, TvxPoint ACenter) {
    TvxPolygon polygon;
    TvxPoint size{};
    APath.FlattenToPolygon(polygon, size, FFlatness);
    if (size.X <= 0 || size.Y <= 0) return;
    if (AExtent.X < 0) AExtent = size;
    Extrude(polygon, ARect, AExtent, ACenter);
}

// Takes AExtent as it is: the negative value that stands for the path's own size is understood
// only by the overload above.
void TdxShape3D::Extrude(const TvxPolygon& APolygon, const TvxRect& ARect, TvxPoint AExtent, TvxPoint ACenter) {
    TdxCanvas* canvas = Canvas();
    if (!canvas) return;
    const float opacity = GetAbsoluteOpacity();
    const TdxVector center{ACenter.X, ACenter.Y, 0, 1}, size{AExtent.X, AExtent.Y, Depth(), 1};
    // The front sets no material and takes the one the canvas holds, so it comes before the back
    // and left sides, which replace it.
    if (FSides.Contains(dxShape3DFront))
        canvas->FillPolygon(center, size, ARect, APolygon, opacity, true, false, false);
    if (FSides.Contains(dxShape3DBack)) {
        canvas->SetMaterial(FMaterialBack, opacity);
        canvas->FillPolygon(center, size, ARect, APolygon, opacity, false, true, false);
    }
    if (FSides.Contains(dxShape3DLeft)) {
        canvas->SetMaterial(FMaterialLeft, opacity);
        canvas->FillPolygon(center, size, ARect, APolygon, opacity, false, false, true);
    }
}

// Changes the colour of the canvas's current material, so callers draw it after their own shape.
// The centre is half the size because BeforePaint has moved the origin.
void TdxShape3D::DrawDesignFrame() {
    TdxCanvas* canvas = Canvas();
    if (!canvas || !IsDesigning() || Locked()) return;
    canvas->Material()->SetDiffuseColor(0x8060A799);
    canvas->DrawCube({Width() / 2, Height() / 2, 0, 1}, {Width(), Height(), Depth(), 1}, GetAbsoluteOpacity());
}

// --- outlines -----------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxRectangle3D) {
    using R = TdxRectangle3D;
    c.Property("xRadius", &R::xRadius, &R::SetxRadius);
    c.Property("yRadius", &R::yRadius, &R::SetyRadius);
    c.Property("Corners", &R::Corners, &R::SetCorners).Default(AllCorners);
    c.Property("CornerType", &R::CornerType, &R::SetCornerType);
}

void TdxRectangle3D::SetxRadius(float Value) {
    if (FxRadius == Value) return;
    FxRadius = Value;
    Repaint();
}

void TdxRectangle3D::SetyRadius(float Value) {
    if (FyRadius == Value) return;
    FyRadius = Value;
    Repaint();
}

void TdxRectangle3D::SetCorners(TvxCorners Value) {
    if (FCorners == Value) return;
    FCorners = Value;
    Repaint();
}

void TdxRectangle3D::SetCornerType(TvxCornerType Value) {
    if (FCornerType == Value) return;
    FCornerType = Value;
    Repaint();
}

void TdxRectangle3D::Render() {
    TvxPathData path;
    path.AddRectangle({0, 0, Width(), Height()}, FxRadius, FyRadius, FCorners, FCornerType);
    // The extent of -1 picks the path's own size, and the centre is the middle of the object in
    // the shifted coordinates.
    Extrude(path, {}, {-1, -1}, {Width() / 2, Height() / 2});
}

ZF_PUBLISHED(TdxEllipse3D) {}

void TdxEllipse3D::Render() {
    TvxPathData path;
    path.AddEllipse({0, 0, Width(), Height()});
    Extrude(path, {}, {-1, -1}, {Width() / 2, Height() / 2});
}

// --- TdxText3D ----------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxText3D) {
    using T = TdxText3D;
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
    c.Property("Stretch", &T::Stretch, &T::SetStretch).Default(false);
    c.Property("HorzTextAlign", &T::HorzTextAlign, &T::SetHorzTextAlign);
    c.Property("VertTextAlign", &T::VertTextAlign, &T::SetVertTextAlign);
    c.Property("ZWrite", &T::ZWrite, &T::SetZWrite).Default(true);
}

TdxText3D::TdxText3D(TComponent* AOwner) : TdxShape3D(AOwner), FFont(new TdxFont) {
    FFont->SetOnChange([this](TObject*) { Repaint(); });
    // Text is flattened while still at ten times its size, so this tolerance applies to the
    // enlarged outline.
    SetFlatness(1);
    SetDepth(0.3f);
    SetWidth(3);
    SetHeight(1);
    SetZWrite(true);
}

TdxText3D::~TdxText3D() {
    FreeAndNil(FFont);
}

void TdxText3D::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    Repaint();
}

void TdxText3D::SetStretch(bool Value) {
    if (FStretch == Value) return;
    FStretch = Value;
    Repaint();
}

void TdxText3D::SetHorzTextAlign(TvxTextAlign Value) {
    if (FHorzTextAlign == Value) return;
    FHorzTextAlign = Value;
    Repaint();
}

void TdxText3D::SetVertTextAlign(TvxTextAlign Value) {
    if (FVertTextAlign == Value) return;
    FVertTextAlign = Value;
    Repaint();
}

namespace {
// The width TvxCanvas::TextToPath adds to the layout box of a line without wrapping.
constexpr float kUnwrappedExtra = 10000;
} // namespace

// Lays the text out at ten units to one object unit and returns the path and its rectangle in
// those units, but AExtent in object units. Returns false, with nothing to draw, for an empty
// text, without a canvas class or when the canvas yields no path. The 1 x 1 canvas serves only for
// layout and measuring.
bool TdxText3D::Layout(TvxPathData& APath, TvxRect& ARect, TvxPoint& AExtent) {
    if (FText.empty() || !DefaultCanvasClass) return false;
    Owned<TvxCanvas> canvas(DefaultCanvasClass->Create(1, 1));
    canvas->Font()->SetFamily(FFont->Family());
    canvas->Font()->SetStyle(TvxFontStyle(FFont->Style()));
    canvas->Font()->SetSize(FFont->Size());
    // Width 3 and Height 1 give a 30 x 10 box. Unwrapped it becomes 10030 wide: a centred line has
    // its middle at 5015 and is moved by -5000 to 15, and a far-aligned one ends at 10030 and is
    // moved by -10000 to 30.
    const TvxRect layout{0, 0, 10 * Width(), 10 * Height()};
    if (!canvas->TextToPath(&APath, layout, FText, FWordWrap, FHorzTextAlign, FVertTextAlign)) return false;
    // Unwrapped, the kit lays the line out in a box 10000 wider than asked: a centred or far-aligned line
    // would land thousands of units right of the object. Bring it back into the box asked for.
    if (!FWordWrap && FHorzTextAlign != vxTextAlignNear)
        APath.Offset(FHorzTextAlign == vxTextAlignCenter ? -kUnwrappedExtra / 2 : -kUnwrappedExtra, 0);
    // Stretched text takes the object's size whatever its length, so measuring is skipped.
    if (FStretch) {
        ARect = {};
        AExtent = {Width(), Height()};
        return true;
    }
    TvxRect measured = layout;
    canvas->MeasureText(measured, layout, FText, FWordWrap, FHorzTextAlign, FVertTextAlign);
    TvxRect t = measured;
    if (!FWordWrap) {
        const float w = measured.Right - measured.Left, h = measured.Bottom - measured.Top;
        t = FHorzTextAlign == vxTextAlignFar ? TvxRect{10 * Width() - w, 0, 10 * Width(), h} : TvxRect{0, 0, 10 * Width(), h};
    }
    // The union keeps the rectangle at least as large as the layout box. The line from -20 to 30
    // gives a width of 50 and an extent of 5, while a short one keeps the object's 3.
    ARect = vxUnionRect(t, layout);
    AExtent = {(ARect.Right - ARect.Left) / 10, (ARect.Bottom - ARect.Top) / 10};
    return true;
}

// Repeats the whole layout at each call. Stretched text reports the object's own Width and Height,
// and text that can't be laid out reports zeros.
TdxPoint TdxText3D::TextExtent() {
    TvxPathData path;
    TvxRect r{};
    TvxPoint e{};
    if (!Layout(path, r, e)) return {0, 0, 0};
    return {e.X, e.Y, 0};
}

void TdxText3D::Render() {
    TvxPathData path;
    TvxRect r{};
    TvxPoint e{};
    if (Layout(path, r, e)) Extrude(path, r, e, {Width() / 2, Height() / 2});
    DrawDesignFrame();
}

// --- TdxPath3D ----------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxPath3D) {
    c.Property("Path", &TdxPath3D::Path, &TdxPath3D::SetPath);
    c.Property("WrapMode", &TdxPath3D::WrapMode, &TdxPath3D::SetWrapMode);
}

TdxPath3D::TdxPath3D(TComponent* AOwner) : TdxShape3D(AOwner), FPath(new TvxPathData) {
    FPath->SetOnChanged([this](TObject*) { Repaint(); });
    SetFlatness(2);
}

TdxPath3D::~TdxPath3D() {
    FreeAndNil(FPath);
}

void TdxPath3D::SetWrapMode(TvxPathWrap Value) {
    if (FWrapMode == Value) return;
    FWrapMode = Value;
    Repaint();
}

namespace {
constexpr int kPathTiles = 64;
} // namespace

void TdxPath3D::Render() {
    if (!FPath->IsEmpty()) {
        TvxPolygon polygon;
        TvxPoint size{};
        FPath->FlattenToPolygon(polygon, size, Flatness());
        // Also guards the tile case, which divides by both sizes.
        if (size.X > 0 && size.Y > 0) {
            const TvxPoint middle{Width() / 2, Height() / 2};
            switch (FWrapMode) {
            // The outline at its own size, centred.
            case vxPathOriginal: Extrude(polygon, {}, size, middle); break;
            case vxPathFit: {
                TvxRect r{0, 0, size.X, size.Y};
                // Only the fitted size is used; the position comes from middle.
                vxFitRect(r, {0, 0, Width(), Height()});
                Extrude(polygon, {}, {r.Right - r.Left, r.Bottom - r.Top}, middle);
                break;
            }
            case vxPathStretch: Extrude(polygon, {}, {Width(), Height()}, middle); break;
            case vxPathTile: {
                // A path far smaller than the object repeats at most kPathTiles times each way.
                const int nx = dxBoundedCount(std::round(double(Width()) / size.X), kPathTiles);
                // The quotient stays a double until it is bounded: Height 50 over a path 1e-9 high
                // is 5e10, too large for an int.
                const int ny = dxBoundedCount(std::round(double(Height()) / size.Y), kPathTiles);
                // The bounds are inclusive, so even a count of 0 draws one tile. Extrude takes
                // centres, hence the added half: a path 2 wide is centred at 1, 3, 5 and so on.
                for (int i = 0; i <= nx; ++i)
                    for (int j = 0; j <= ny; ++j)
                        Extrude(polygon, {}, size, {float(i) * size.X + size.X / 2, float(j) * size.Y + size.Y / 2});
                break;
            }
            }
        }
    }
    // Outside the test for an empty path, so that an object without an outline still shows its
    // frame in the designer.
    DrawDesignFrame();
}

void dxShapesStart() {
    // Scenes made from now on show a 50 x 50 grid in design mode.
    dxDesignGridFactory = [](TComponent* AOwner) -> TdxVisualObject* {
        auto* grid = Create<TdxGrid>(AOwner);
        grid->SetWidth(50);
        grid->SetHeight(50);
        grid->SetMarks(1);
        grid->SetFrequency(4);
        return grid;
    };
    // These two base classes are registered without a group name, unlike the concrete shapes
    // below.
    RegisterClasses({TdxShape::StaticClass(), TdxShape3D::StaticClass()});
    RegisterSceneClasses("Shapes", {TdxPlane::StaticClass(), TdxCube::StaticClass(), TdxMesh::StaticClass(),
                                    TdxSphere::StaticClass(), TdxCylinder::StaticClass(), TdxRoundCube::StaticClass(),
                                    TdxCone::StaticClass(), TdxText::StaticClass(), TdxImage::StaticClass(),
                                    TdxGrid::StaticClass(), TdxStrokeCube::StaticClass()});
    RegisterSceneClasses("3D", {TdxText3D::StaticClass(), TdxPath3D::StaticClass(), TdxRectangle3D::StaticClass(),
                                TdxEllipse3D::StaticClass()});
}

} // namespace zf
