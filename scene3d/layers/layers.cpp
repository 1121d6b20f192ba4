/*
 * Turns 3D rays into 2D mouse events on flat layers, and draws a bitmap buffer as a textured quad.
 * A mouse call runs the inherited handler, then casts the ray, takes the hit as fractions of the
 * layer and scales them by LayerSpace before the layer event fires. Descendants change the result
 * by overriding RayCastIntersect or LayerSpace. In the buffer layer the size setters just record
 * the wanted pixel size; BeforePaint brings the bitmap to it, so it has to run before Render draws
 * with that bitmap.
 */
#include "scene3d/layers/layers.h"

#include <cmath>

#include "scene3d/core/camera.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_interface.h"

namespace zf {

namespace {

// The nearest whole number, halves to the even one.
int Nearest(float V) {
    return int(std::nearbyint(V));
}

} // namespace

void dxAddLayerQuad(TdxMeshData& AMesh, bool ACamera) {
    // Vertices are numbered 2 * row + col, the order the index lists below rely on. For the
    // camera, row 1 (Z = +0.5) gets texture v = 0, so the top of the picture lies at +Z, in
    // agreement with LayerFraction; for the screen v grows with Y.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            AMesh.VertexBuffer.push_back(ACamera ? dxTexVertexNormal(col - 0.5f, 0, row - 0.5f, 0, -1, 0, float(col), float(1 - row))
                                                 : dxTexVertexNormal(col - 0.5f, row - 0.5f, 0, 0, 0, 1, float(col), float(row)));
    AMesh.IndexBuffer = ACamera ? std::vector<uint16_t>{0, 2, 1, 2, 3, 1} : std::vector<uint16_t>{0, 1, 2, 2, 1, 3};
    if (ACamera) AMesh.CalcNormals();
}

// --- TdxCustomLayer -----------------------------------------------------------------------------------

ZF_PUBLISHED(TdxCustomLayer) {}

TdxCustomLayer::TdxCustomLayer(TComponent* AOwner) : TdxVisualObject(AOwner) {
    SetTwoSide(true);
    SetWidth(4);
    SetDepth(3);
    SetHeight(1);
}

void TdxCustomLayer::SetLayerAlign(TdxLayerAlign Value) {
    if (FLayerAlign == Value) return;
    FLayerAlign = Value;
    // The new value is stored first, so the parent's Realign already sees it. A parent that is not
    // a visual object is left alone.
    if (auto* parent = dynamic_cast<TdxVisualObject*>(Parent())) parent->Realign();
}

void TdxCustomLayer::SetVisible(bool Value) {
    // Taken before the inherited call, which changes Visible(). Hiding a layer, or showing one
    // already visible, therefore causes no realign here.
    const bool showing = Value && !Visible();
    TdxVisualObject::SetVisible(Value);
    if (showing && FLayerAlign != dxLayerNone && !IsLoading())
        if (auto* parent = dynamic_cast<TdxVisualObject*>(Parent())) parent->Realign();
}

bool TdxCustomLayer::BoxIntersect(const TdxVector& RayPos, const TdxVector& RayDir, float AScale,
                                  TdxVector& Intersection) {
    return dxBoxIntersect(this, {Width() * AScale, Height() * AScale, Depth() * AScale, 0}, 0.503f, RayPos, RayDir,
                          Intersection);
}

bool TdxCustomLayer::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    if (BoxIntersect(RayPos, RayDir, 1, Intersection)) return true;
    // Lets a drag go on after the pointer has left the layer. The hit may then lie outside the
    // layer, so the fractions made from it can be below 0 or above 1.
    return Scene() && Scene()->Captured() == this && BoxIntersect(RayPos, RayDir, 10, Intersection);
}

void TdxCustomLayer::LayerSpace(float& AWidth, float& AHeight) {
    AWidth = Width();
    AHeight = Projection() == dxProjectionScreen ? Height() : Depth();
}

bool TdxCustomLayer::LayerFraction(const TdxVector& RayPos, const TdxVector& RayDir, float& AU, float& AV) {
    TdxVector hit;
    if (!RayCastIntersect(RayPos, RayDir, hit)) return false;
    const TdxVector p = AbsoluteToLocalVector(hit);
    // The origin is the layer's centre, so half the size moves it to the edge. With Width 4, local
    // X = 1 gives (2 + 1) / 4 = 0.75. In camera projection 2D y runs against Z: with Depth 3, Z =
    // 0.75 gives (1.5 - 0.75) / 3 = 0.25.
    AU = (Width() / 2 + p.X) / Width();
    AV = Projection() == dxProjectionScreen ? (Height() / 2 + p.Y) / Height() : (Depth() / 2 - p.Z) / Depth();
    return true;
}

void TdxCustomLayer::LayerMouse(TMouseKind AKind, TMouseButton Button, TShiftState Shift, float X, float Y,
                                const TdxVector& RayPos, const TdxVector& RayDir) {
    if (FDisableLayerEvent) return;
    float u = 0, v = 0, x = X, y = Y;
    // RayCastIntersect is virtual, so the hit area is the one the actual class defines. A buffer
    // of 240 x 180 turns the fractions 0.75 and 0.25 into the point 180, 45.
    if (LayerFraction(RayPos, RayDir, u, v)) {
        float w = 0, h = 0;
        LayerSpace(w, h);
        x = u * w;
        // A release is passed on even when the ray misses, so a handler that began something on
        // the press can end it. It then carries the X and Y the caller gave, not layer
        // coordinates.
        y = v * h;
    } else if (AKind != TMouseKind::Up) {
        return;
    }
    switch (AKind) {
    case TMouseKind::Down: LayerMouseDown(Button, Shift, x, y); break;
    case TMouseKind::Move: LayerMouseMove(Shift, x, y); break;
    case TMouseKind::Up: LayerMouseUp(Button, Shift, x, y); break;
    }
}

void TdxCustomLayer::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                               const TdxVector& RayDir) {
    TdxVisualObject::MouseDown(Button, Shift, X, Y, RayPos, RayDir);
    LayerMouse(TMouseKind::Down, Button, Shift, X, Y, RayPos, RayDir);
}

void TdxCustomLayer::MouseMove(TShiftState Shift, float X, float Y, float DX, float DY, const TdxVector& RayPos,
                               const TdxVector& RayDir) {
    TdxVisualObject::MouseMove(Shift, X, Y, DX, DY, RayPos, RayDir);
    // The button is a filler here: LayerMouse does not use it for a move.
    LayerMouse(TMouseKind::Move, mbLeft, Shift, X, Y, RayPos, RayDir);
}

void TdxCustomLayer::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                             const TdxVector& RayDir) {
    TdxVisualObject::MouseUp(Button, Shift, X, Y, RayPos, RayDir);
    LayerMouse(TMouseKind::Up, Button, Shift, X, Y, RayPos, RayDir);
}

void TdxCustomLayer::LayerMouseMove(TShiftState Shift, float X, float Y) {
    // Truncation maps a point slightly outside, such as -0.4, to 0, the same as a point just
    // inside the edge.
    if (OnLayerMouseMove) OnLayerMouseMove(this, Shift, int(std::trunc(X)), int(std::trunc(Y)));
}

void TdxCustomLayer::LayerMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (OnLayerMouseDown) OnLayerMouseDown(this, Button, Shift, int(std::trunc(X)), int(std::trunc(Y)));
}

void TdxCustomLayer::LayerMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (OnLayerMouseUp) OnLayerMouseUp(this, Button, Shift, int(std::trunc(X)), int(std::trunc(Y)));
}

// --- TdxCustomBufferLayer -----------------------------------------------------------------------------

ZF_PUBLISHED(TdxCustomBufferLayer) {
    c.Property("ModulationColor", &TdxCustomBufferLayer::ModulationColor, &TdxCustomBufferLayer::SetModulationColor);
}

TdxCustomBufferLayer::TdxCustomBufferLayer(TComponent* AOwner) : TdxCustomLayer(AOwner) {
    SetTwoSide(true);
    // Must come before the sizes below, which multiply by it: 60 with a 4 x 3 layer gives a 240 x
    // 180 buffer outside screen projection.
    FResolution = 60;
    FModulationColor = 0xFFFFFFFF;
    // The base constructor has set these sizes already, but virtual calls made there do not reach
    // this class's setters. Repeating them computes the buffer size, which the bitmap created
    // below needs.
    SetWidth(4);
    SetDepth(3);
    SetHeight(1);
    FCameraMesh = new TdxMeshData;
    dxAddLayerQuad(*FCameraMesh, true);
    FScreenMesh = new TdxMeshData;
    dxAddLayerQuad(*FScreenMesh, false);
    FBuffer = new TdxBitmap(FBufferWidth, FBufferHeight);
    dxEnterBitmapRegistry(this);
    dxRenameInBitmapRegistry(this, Name());
}

TdxCustomBufferLayer::~TdxCustomBufferLayer() {
    // Leaves the registry first, so that the buffer cannot be found by name once it is freed.
    dxLeaveBitmapRegistry(this);
    FreeAndNil(FCameraMesh);
    FreeAndNil(FScreenMesh);
    FreeAndNil(FBuffer);
}

void TdxCustomBufferLayer::ChangeName(const std::string& NewName) {
    if (NewName == Name()) return;
    TdxCustomLayer::ChangeName(NewName);
    dxRenameInBitmapRegistry(this, NewName);
}

std::string TdxCustomBufferLayer::ModulationColor() const {
    return dxColorToStr(FModulationColor);
}

void TdxCustomBufferLayer::SetModulationColor(const std::string& Value) {
    const uint32_t c = dxStrToColor(Value);
    // Compares the parsed colours, so another spelling of the same colour causes no repaint.
    if (c == FModulationColor) return;
    FModulationColor = c;
    Repaint();
}

void TdxCustomBufferLayer::SetResolution(int Value) {
    if (FResolution == Value) return;
    FResolution = Value;
    // In screen projection the buffer follows the layer's pixel size, so the resolution is just
    // remembered. Otherwise a change to 100 makes a 4 x 3 layer's buffer 400 x 300.
    if (Projection() != dxProjectionScreen) {
        FBufferWidth = Nearest(float(FResolution) * Width());
        FBufferHeight = Nearest(float(FResolution) * Depth());
    }
    Repaint();
}

void TdxCustomBufferLayer::SetWidth(float Value) {
    TdxCustomLayer::SetWidth(Value);
    // Reads Width() back instead of using Value, so the buffer follows what the inherited setter
    // stored.
    FBufferWidth = Projection() == dxProjectionScreen ? Nearest(Width()) : Nearest(float(FResolution) * Width());
}

void TdxCustomBufferLayer::SetDepth(float Value) {
    TdxCustomLayer::SetDepth(Value);
    // Depth is the 2D height in camera projection, while in screen projection Height takes that
    // part; each of the two setters leaves the buffer alone in the other's case.
    if (Projection() != dxProjectionScreen) FBufferHeight = Nearest(float(FResolution) * Depth());
}

void TdxCustomBufferLayer::SetHeight(float Value) {
    TdxCustomLayer::SetHeight(Value);
    if (Projection() == dxProjectionScreen) FBufferHeight = Nearest(Height());
}

void TdxCustomBufferLayer::LayerSpace(float& AWidth, float& AHeight) {
    // Makes the layer events report buffer pixels, so a handler can paint at the reported point
    // without converting it.
    AWidth = float(FBufferWidth);
    AHeight = float(FBufferHeight);
}

void TdxCustomBufferLayer::BeforePaint() {
    if (!FBuffer) FBuffer = new TdxBitmap(FBufferWidth, FBufferHeight);
    else if (FBuffer->Width() != FBufferWidth || FBuffer->Height() != FBufferHeight) FBuffer->SetSize(FBufferWidth, FBufferHeight);
    TdxCustomLayer::BeforePaint();
}

void TdxCustomBufferLayer::Render() {
    TdxCanvas* canvas = Canvas();
    if (!canvas) return;
    // Runs before the texture is handed to the canvas, so what the handler paints shows in this
    // same drawing.
    if (FBuffer && OnUpdateBuffer) OnUpdateBuffer(this);
    TdxMaterial m;
    m.SetBitmap("");
    m.SetDiffuseColor(dxOpacity(FModulationColor, GetAbsoluteOpacity()));
    m.SetLighting(false);
    m.SetBitmapMode(dxTexModulate);
    m.SetShadeMode(dxGouraud);
    m.SetFillMode(dxSolid);
    canvas->SetMaterial(&m);
    // The texture object itself does not travel with Assign.
    canvas->Material()->SetTexture(GetBuffer());
    canvas->SetRenderState(rsTexModulate);
    canvas->SetRenderState(rsTexLinear);
    const float opacity = GetAbsoluteOpacity();
    if (Projection() != dxProjectionScreen) {
        canvas->FillMesh({0, 0, 0, 1}, {Width(), Height(), Depth(), 1}, FCameraMesh, opacity);
    } else {
        // Whole pixels, and half a pixel off for odd sizes, so texels fall on pixels.
        TdxMatrix m2 = GetAbsoluteMatrix();
        // Row 3 of the matrix holds the translation; dropping its fraction puts the layer's centre
        // on a whole pixel.
        m2(3, 0) = std::trunc(m2(3, 0));
        m2(3, 1) = std::trunc(m2(3, 1));
        canvas->SetMatrix(m2);
        // A width of 101 gives hw = 50.5 and a shift of 0.5, moving the edges from -50.5 and 50.5
        // to -50 and 51. A width of 100 gives no shift, as its edges are whole already.
        const float hw = float(FBufferWidth) / 2, hh = float(FBufferHeight) / 2;
        canvas->FillMesh({hw - std::trunc(hw), hh - std::trunc(hh), 0, 1},
                         {float(FBufferWidth), float(FBufferHeight), Depth(), 1}, FScreenMesh, opacity);
    }
    // The canvas material outlives this call, so the buffer is taken out again; otherwise later
    // drawing could still refer to it.
    canvas->Material()->SetTexture(nullptr);
}

bool TdxCustomBufferLayer::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    // Kept apart from Intersection, because a ray can meet the box and still miss the quad.
    TdxVector boxHit;
    if (BoxIntersect(RayPos, RayDir, 1, boxHit)) {
        const TdxMeshData* mesh = Projection() == dxProjectionScreen ? FScreenMesh : FCameraMesh;
        const auto& vb = mesh->VertexBuffer;
        const auto& ib = mesh->IndexBuffer;
        if (vb.empty() || ib.empty()) {
            if (IsDesigning()) return true;
        } else {
            // The mesh is a unit quad, so its corners are scaled to the layer's current size in
            // local space.
            auto at = [&](uint16_t i) { return TdxVector{vb[i].X * Width(), vb[i].Y * Height(), vb[i].Z * Depth(), 1}; };
            // The bound skips an incomplete triangle at the end: six indices give k = 0 and 1.
            for (size_t k = 0; 3 * k + 2 < ib.size(); ++k) {
                if (!mesh->TriangleValid(k)) continue;
                TdxVector p;
                if (dxRayCastTriangleIntersect(RayPos, RayDir, at(ib[3 * k]), at(ib[3 * k + 1]), at(ib[3 * k + 2]), &p)) {
                    // Marks p as a point, so that the translation applies when it is taken to
                    // absolute space.
                    p.W = 1;
                    Intersection = LocalToAbsoluteVector(p);
                    return true;
                }
            }
        }
    }
    // Also reached when the box was hit but no triangle was, so a captured layer still gets its
    // moves.
    return Scene() && Scene()->Captured() == this && BoxIntersect(RayPos, RayDir, 10, Intersection);
}

// --- TdxBufferLayer -----------------------------------------------------------------------------------

ZF_PUBLISHED(TdxBufferLayer) {
    // The base class publishes just the tint, so its other descendants do not stream a resolution
    // unless they publish it themselves.
    c.Property("Resolution", &TdxBufferLayer::Resolution, &TdxBufferLayer::SetResolution);
}

} // namespace zf
