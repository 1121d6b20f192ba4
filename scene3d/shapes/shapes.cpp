/*
 * Draws the scene's basic shapes and tests rays against them. A painted TdxShape hands its
 * material to the canvas in BeforePaint, draws in Render and resets two render states in
 * AfterPaint. Mesh shapes keep a unit-sized mesh and scale it by Width, Height and Depth, both
 * when drawing and when testing a hit. Rays arrive in the object's own coordinates, with the
 * object's middle at the origin, and the hits computed here are turned into absolute ones before
 * they are returned. Changes to a material, font, mesh or bitmap reach Repaint through the change
 * handlers set in the constructors.
 */
#include "scene3d/shapes/shapes.h"

#include <cmath>
#include <random>

#include "scene3d/core/camera.h"
#include "scene3d/core/maths.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_interface.h"

namespace zf {

namespace {

TdxPoint Point(const TdxVector& V) {
    return {V.X, V.Y, V.Z};
}

// Turns a hit found in the object's own coordinates into the absolute one that callers receive;
// the fourth component 1 marks a point rather than a direction.
TdxVector Absolute(TdxVisualObject* AObject, const TdxVector& ALocal) {
    const TdxPoint p = AObject->LocalToAbsolute(Point(ALocal));
    return {p.X, p.Y, p.Z, 1};
}

// The top byte makes the colour opaque, and the range stops one short of white. The generator is
// seeded once and shared by all calls.
uint32_t RandomOpaqueColour() {
    static std::mt19937 engine{std::random_device{}()};
    return 0xFF000000u | std::uniform_int_distribution<uint32_t>(0, 0xFFFFFE)(engine);
}

// A whole number: no fractional part at all.
bool Whole(float X) {
    return X == std::trunc(X);
}

} // namespace

// The box tests of these shapes all pass through here and so share one size factor. ASize need not
// be the object's own size: a larger one widens the test.
bool dxShapeBoxIntersect(TdxVisualObject* AObject, const TdxVector& ASize, const TdxVector& RayPos,
                         const TdxVector& RayDir, TdxVector& Hit) {
    return dxBoxIntersect(AObject, ASize, 0.501f, RayPos, RayDir, Hit);
}

// --- TdxShape -----------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxShape) {
    using S = TdxShape;
    dxPublishPlacement<TdxShape>(c);
    c.Property("Material", &S::Material, &S::SetMaterial);
}

TdxShape::TdxShape(TComponent* AOwner) : TdxVisualObject(AOwner), FMaterial(new TdxMaterial) {
    // Set before the handler is attached, so the starting colour causes no repaint during
    // construction.
    FMaterial->SetDiffuseColor(RandomOpaqueColour());
    FMaterial->SetOnChange([this](TObject*) { Repaint(); });
}

TdxShape::~TdxShape() {
    FreeAndNil(FMaterial);
}

void TdxShape::BeforePaint() {
    TdxVisualObject::BeforePaint();
    // Has to happen before Render, which draws with whatever material the canvas holds. Without a
    // canvas there is nothing to set up.
    if (TdxCanvas* canvas = Canvas()) canvas->SetMaterial(FMaterial, GetAbsoluteOpacity());
}

void TdxShape::AfterPaint() {
    TdxVisualObject::AfterPaint();
    if (TdxCanvas* canvas = Canvas()) {
        // Puts these two states back, so that a change made while drawing this shape does not
        // carry over to the next object.
        canvas->SetRenderState(rsSolid);
        canvas->SetRenderState(rsGouraud);
    }
}

// --- TdxGrid ------------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxGrid) {
    using G = TdxGrid;
    dxPublishPlacement<TdxGrid>(c);
    c.Property("Marks", &G::Marks, &G::SetMarks);
    c.Property("Frequency", &G::Frequency, &G::SetFrequency);
    c.Property("LineColor", &G::LineColor, &G::SetLineColor);
}

TdxGrid::TdxGrid(TComponent* AOwner) : TdxVisualObject(AOwner) {
    // The argument does not matter: the grid's own SetDepth runs and makes it 0.01.
    SetDepth(0);
}

std::string TdxGrid::LineColor() const {
    return dxColorToStr(FLineColor);
}

void TdxGrid::SetLineColor(const std::string& Value) {
    FLineColor = dxStrToColor(Value);
}

void TdxGrid::SetFrequency(float Value) {
    // Render divides by the frequency, so it must stay above zero. Correcting the value before the
    // comparison also means that setting 0 twice repaints only once.
    if (Value <= 0) Value = 0.01f;
    if (FFrequency == Value) return;
    FFrequency = Value;
    Repaint();
}

void TdxGrid::SetMarks(float Value) {
    if (FMarks == Value) return;
    FMarks = Value;
    Repaint();
}

// The grid is flat, so its thickness is fixed whatever value is asked for.
void TdxGrid::SetDepth(float Value) {
    (void)Value;
    TdxVisualObject::SetDepth(0.01f);
}

namespace {
// Lines each side of the middle, on each axis, that one grid draws at most.
constexpr int kGridLines = 2048;
} // namespace

void TdxGrid::Render() {
    TdxVisualObject::Render();
    TdxCanvas* canvas = Canvas();
    if (!canvas) return;
    // This is the canvas's material, not one owned by the grid. Its colour is changed again for
    // each pair of lines.
    TdxMaterial* m = canvas->Material();
    m->SetLighting(false);
    m->SetBitmap("");
    const float opacity = GetAbsoluteOpacity();
    // A line is major when its position is whole and a whole multiple of Marks. With Marks = 2.5
    // the line at 5 is major, but 2.5 is not, being no whole number itself.
    auto colour = [&](float at) {
        // Marks 0 has no major lines (a whole multiple of nothing).
        const bool major = FMarks != 0 && Whole(at) && Whole(at / FMarks);
        // A major line keeps the red, green and blue of LineColor and takes the fixed alpha 0xA0.
        const uint32_t c = major ? (FLineColor & 0x00FFFFFF) | 0xA0000000 : FLineColor;
        m->SetDiffuseColor(dxOpacity(c, opacity));
    };
    // Lines at whole steps from the middle; a grid far wider than its step draws every n-th line, so a frame
    // ends (and a float position that stops growing cannot hold it).
    const auto lines = [&](float half, auto draw) {
        // Example: a half width of 10000 at frequency 1 wants 10000 lines. That is 4.9 times the
        // limit, so the step becomes 5 and 2000 lines are drawn. A half width of 50 keeps step 1
        // and draws positions 0 to 49.
        const double wanted = std::ceil(double(half) / FFrequency);
        const double step = wanted > kGridLines ? FFrequency * std::ceil(wanted / kGridLines) : FFrequency;
        const int count = dxBoundedCount(std::ceil(double(half) / step), kGridLines);
        // Each position is computed from i instead of being added up, so rounding errors do not
        // grow along the grid.
        for (int i = 0; i < count; ++i) draw(float(i * step));
    };
    // Each call draws the lines at x and -x, so both halves get the same colours.
    lines(Width() / 2, [&](float x) {
        colour(x);
        canvas->DrawLine({x, Height() / 2, 0, 1}, {x, -Height() / 2, 0, 1}, opacity);
        canvas->DrawLine({-x, Height() / 2, 0, 1}, {-x, -Height() / 2, 0, 1}, opacity);
    });
    lines(Height() / 2, [&](float y) {
        colour(y);
        canvas->DrawLine({Width() / 2, y, 0, 1}, {-Width() / 2, y, 0, 1}, opacity);
        canvas->DrawLine({Width() / 2, -y, 0, 1}, {-Width() / 2, -y, 0, 1}, opacity);
    });
}

bool TdxGrid::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    TdxVector p;
    if (!dxRayCastPlaneIntersect(RayPos, RayDir, {0, 0, 0, 1}, {0, 0, 1, 0}, p)) return false;
    // Set as soon as the plane is hit, even outside the grid's edges, so callers may use the point
    // only when the result is true.
    Intersection = Absolute(this, p);
    return std::fabs(p.X) < Width() / 2 && std::fabs(p.Y) < Height() / 2;
}

// --- TdxStrokeCube ------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxStrokeCube) {}

TdxStrokeCube::TdxStrokeCube(TComponent* AOwner) : TdxShape(AOwner) {
    Material()->SetLighting(false);
}

void TdxStrokeCube::Render() {
    TdxShape::Render();
    if (TdxCanvas* canvas = Canvas())
        canvas->DrawCube({0, 0, 0, 1}, {Width(), Height(), Depth(), 1}, GetAbsoluteOpacity());
}

// Tests the whole box, so a ray passing between the drawn edges hits as well.
bool TdxStrokeCube::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    return dxShapeBoxIntersect(this, {Width(), Height(), Depth(), 0}, RayPos, RayDir, Intersection);
}

// --- meshes -------------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxCustomMesh) {}

TdxCustomMesh::TdxCustomMesh(TComponent* AOwner) : TdxShape(AOwner), FData(new TdxMeshData) {
    FData->SetOnChange([this](TObject*) { Repaint(); });
}

TdxCustomMesh::~TdxCustomMesh() {
    FreeAndNil(FData);
}

void TdxCustomMesh::LoadPrimitive(TdxPrimitive AKind) {
    dxLoadPrimitiveMesh(AKind, *FData);
}

// The mesh spans -0.5 to 0.5 on each axis, so passing the object's size as the scale makes it fill
// the object's box.
void TdxCustomMesh::Render() {
    if (TdxCanvas* canvas = Canvas())
        canvas->FillMesh({0, 0, 0, 1}, {Width(), Height(), Depth(), 1}, FData, GetAbsoluteOpacity());
}

// The box test comes first to spare most rays the walk through the triangles; its hit point is
// dropped, because the surface may lie deeper inside.
bool TdxCustomMesh::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    TdxVector boxHit;
    if (!dxShapeBoxIntersect(this, {Width(), Height(), Depth(), 0}, RayPos, RayDir, boxHit)) return false;
    const auto& vb = FData->VertexBuffer;
    const auto& ib = FData->IndexBuffer;
    // A mesh without triangles cannot be hit, except in the designer, where its box stands in so
    // that the object can still be picked.
    if (vb.empty() || ib.empty()) return IsDesigning();
    auto at = [&](uint16_t i) {
        return TdxVector{vb[i].X * Width(), vb[i].Y * Height(), vb[i].Z * Depth(), 1};
    };
    for (size_t k = 0; 3 * k + 2 < ib.size(); ++k) {
        // Must come before the corners are read, since at() uses the indices without checking
        // them.
        if (!FData->TriangleValid(k)) continue;
        TdxVector p;
        // The corners are scaled exactly as in drawing, so the ray meets the shape at its shown
        // size. The first triangle hit in index order ends the search.
        if (dxRayCastTriangleIntersect(RayPos, RayDir, at(ib[3 * k]), at(ib[3 * k + 1]), at(ib[3 * k + 2]), &p)) {
            Intersection = Absolute(this, p);
            return true;
        }
    }
    return false;
}

ZF_PUBLISHED(TdxMesh) {
    c.Property("Data", &TdxMesh::Data, &TdxMesh::SetData);
}

ZF_PUBLISHED(TdxPlane) {}

TdxPlane::TdxPlane(TComponent* AOwner) : TdxCustomMesh(AOwner) {
    LoadPrimitive(TdxPrimitive::Plane);
    // Leads to the override below and gives 0.01. The mesh lies at z = -0.5, so the plane is drawn
    // at z = -0.005.
    SetDepth(0);
}

void TdxPlane::SetDepth(float Value) {
    (void)Value;
    TdxCustomMesh::SetDepth(0.01f);
}

// While the plane holds the mouse capture, a miss is tried again with ten times the width and
// height: a plane 2 wide is then hit up to about 10 from its middle.
bool TdxPlane::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    if (dxShapeBoxIntersect(this, {Width(), Height(), Depth(), 0}, RayPos, RayDir, Intersection)) return true;
    // A drag that started on the plane keeps hitting it well beyond its edges.
    if (Scene() && Scene()->Captured() == this)
        return dxShapeBoxIntersect(this, {10 * Width(), 10 * Height(), Depth(), 0}, RayPos, RayDir, Intersection);
    return false;
}

ZF_PUBLISHED(TdxCube) {}

TdxCube::TdxCube(TComponent* AOwner) : TdxCustomMesh(AOwner) {
    LoadPrimitive(TdxPrimitive::Cube);
}

// The box is the cube's exact form, so the search through the triangles can be skipped.
bool TdxCube::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    return dxShapeBoxIntersect(this, {Width(), Height(), Depth(), 0}, RayPos, RayDir, Intersection);
}

ZF_PUBLISHED(TdxSphere) {}

TdxSphere::TdxSphere(TComponent* AOwner) : TdxCustomMesh(AOwner) {
    LoadPrimitive(TdxPrimitive::Sphere);
}

bool TdxSphere::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    // The sizes are divisors below, and a sphere with a zero side has no volume to hit.
    if (Width() == 0 || Height() == 0 || Depth() == 0) return false;
    // Scales space so that the ellipsoid becomes a sphere of radius 1: with Width 4, x = 2 on the
    // surface becomes 1. The hit is scaled back the same way before it is returned.
    const TdxVector pos{RayPos.X * 2 / Width(), RayPos.Y * 2 / Height(), RayPos.Z * 2 / Depth(), 1};
    // Uneven scaling changes the direction's length, so it is normalised afterwards.
    const TdxVector dir = dxVectorNormalize({RayDir.X * 2 / Width(), RayDir.Y * 2 / Height(), RayDir.Z * 2 / Depth(), 0});
    TdxVector i1, i2;
    if (dxRayCastSphereIntersect(pos, dir, {0, 0, 0, 1}, 1, i1, i2) < 1) return false;
    Intersection = Absolute(this, {i1.X * Width() / 2, i1.Y * Height() / 2, i1.Z * Depth() / 2, 1});
    return true;
}

namespace {

// The round bodies make the engine even for a scene invisible at run time.
TdxPhysics* PhysicsFor(TdxVisualObject* AObject) {
    IdxScene* scene = AObject->Scene();
    if (!scene) return nullptr;
    if (!scene->Physics()) scene->CreatePhysics();
    return scene->Physics();
}

} // namespace

void TdxSphere::CreateBody() {
    // Runs before the test below, so the engine is made even when this object is neither a
    // collider nor dynamic and gets no body.
    TdxPhysics* physics = PhysicsFor(this);
    if ((Collider() || Dynamic()) && physics) SetBody(physics->CreateSphereBody(this, {Width(), Height(), Depth(), 1}));
}

ZF_PUBLISHED(TdxCylinder) {}

TdxCylinder::TdxCylinder(TComponent* AOwner) : TdxCustomMesh(AOwner) {
    LoadPrimitive(TdxPrimitive::Cylinder);
}

void TdxCylinder::CreateBody() {
    TdxPhysics* physics = PhysicsFor(this);
    if ((Collider() || Dynamic()) && physics)
        SetBody(physics->CreateCylinderBody(this, {Width(), Height(), Depth(), 1}));
}

ZF_PUBLISHED(TdxRoundCube) {}

// Keeps the inherited test against triangles, so a ray through the box that passes beside a
// rounded corner misses.
TdxRoundCube::TdxRoundCube(TComponent* AOwner) : TdxCustomMesh(AOwner) {
    LoadPrimitive(TdxPrimitive::RoundCube);
}

ZF_PUBLISHED(TdxCone) {}

TdxCone::TdxCone(TComponent* AOwner) : TdxCustomMesh(AOwner) {
    LoadPrimitive(TdxPrimitive::Cone);
}

void TdxCone::CreateBody() {
    TdxPhysics* physics = PhysicsFor(this);
    if ((Collider() || Dynamic()) && physics) SetBody(physics->CreateConeBody(this, {Width(), Height(), Depth(), 1}));
}

// --- TdxText ------------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxText) {
    c.Property("Font", &TdxText::Font, &TdxText::SetFont);
    c.Property("Text", &TdxText::Text, &TdxText::SetText).Kind(tkWString);
    c.Property("ZWrite", &TdxText::ZWrite, &TdxText::SetZWrite).Default(false);
}

TdxText::TdxText(TComponent* AOwner) : TdxShape(AOwner), FFont(new TdxFont) {
    // The text owns its font, and changing a property of the font repaints just as changing the
    // text does.
    FFont->SetOnChange([this](TObject*) { Repaint(); });
    SetHeight(0.1f);
    SetZWrite(false);
    Material()->SetLighting(false);
}

TdxText::~TdxText() {
    FreeAndNil(FFont);
}

void TdxText::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    Repaint();
}

void TdxText::Render() {
    TdxShape::Render();
    TdxCanvas* canvas = Canvas();
    if (!canvas) return;
    // Must come before measuring, because the canvas measures and draws with its own font.
    canvas->Font()->Assign(FFont);
    const TdxPoint size = canvas->MeasureText(FText);
    // Centres the text on the object: a measured size of 3 by 1 starts at (-1.5, -0.5).
    canvas->FillText(FText, -size.X / 2, -size.Y / 2, GetAbsoluteOpacity());
}

// Uses the object's own size, not the measured text, so text reaching beyond the box is not hit
// there.
bool TdxText::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    return dxShapeBoxIntersect(this, {Width(), Height(), Depth(), 0}, RayPos, RayDir, Intersection);
}

// --- TdxImage -----------------------------------------------------------------------------------------

ZF_PUBLISHED(TdxImage) {
    c.Property("Bitmap", &TdxImage::Bitmap, &TdxImage::SetBitmap);
}

TdxImage::TdxImage(TComponent* AOwner) : TdxCustomMesh(AOwner), FQuad(new TdxMeshData), FBitmap(new TdxBitmap) {
    // An upright rectangle in the XZ plane whose normals point to -Y; V is 0 along the top edge at
    // +Z. The index order below winds both triangles to face -Y too.
    FQuad->VertexBuffer = {dxTexVertexNormal(-0.5f, 0, -0.5f, 0, -1, 0, 0, 1),
                           dxTexVertexNormal(0.5f, 0, -0.5f, 0, -1, 0, 1, 1),
                           dxTexVertexNormal(0.5f, 0, 0.5f, 0, -1, 0, 1, 0),
                           dxTexVertexNormal(-0.5f, 0, 0.5f, 0, -1, 0, 0, 0)};
    FQuad->IndexBuffer = {0, 3, 1, 3, 2, 1};
    FBitmap->SetOnChange([this](TObject*) { Repaint(); });
    SetWidth(4);
    SetHeight(0.1f);
    SetDepth(3);
}

TdxImage::~TdxImage() {
    FreeAndNil(FBitmap);
    FreeAndNil(FQuad);
}

void TdxImage::SetDepth(float Value) {
    // In screen projection the depth is held at 0.1 whatever is asked for; otherwise the value is
    // used as given.
    TdxCustomMesh::SetDepth(Projection() == dxProjectionScreen ? 0.1f : Value);
}

void TdxImage::Render() {
    TdxCanvas* canvas = Canvas();
    // An empty bitmap draws nothing. The product is taken in 64 bits, since 65536 x 65536 would
    // not fit in 32.
    if (!canvas || int64_t(FBitmap->Width()) * FBitmap->Height() < 1) return;
    TdxMaterial* m = canvas->Material();
    m->SetTexture(FBitmap);
    // White leaves the picture's colours untinted, so only the opacity varies.
    m->SetDiffuseColor(dxOpacity(0xFFFFFFFF, GetAbsoluteOpacity()));
    m->SetLighting(false);
    m->SetBitmapMode(dxTexReplace);
    canvas->SetRenderState(rsTexLinear);
    canvas->FillMesh({0, 0, 0, 1}, {Width(), 0, Depth(), 1}, FQuad, GetAbsoluteOpacity());
    // The canvas's material outlasts this call, so it must not keep pointing to a bitmap that the
    // image owns and frees.
    m->SetTexture(nullptr);
}

// The picture's rectangle is in FQuad, while the inherited test searches the mesh data of
// TdxCustomMesh, which the image never fills; hence the box test.
bool TdxImage::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    return dxShapeBoxIntersect(this, {Width(), Height(), Depth(), 0}, RayPos, RayDir, Intersection);
}

} // namespace zf
