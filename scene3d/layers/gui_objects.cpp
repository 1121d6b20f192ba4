/*
 * Implements the flat interface layers of a 3D scene: planes, pictures, text, a selection frame
 * dragged with the mouse, and layers painted by a handler through cairo. Most constructors choose
 * screen projection and a starting size in pixels. Painting goes through the canvas's one shared
 * material, so each layer sets what it depends on before drawing and must not leave its own bitmap
 * behind. Canvas() may be null, so the paint methods test it first. Mouse handlers change size,
 * position and highlight flags, and the next paint shows them.
 */
#include "scene3d/layers/gui_objects.h"

#include <cmath>
#include <random>

#include "scene3d/core/camera.h"
#include "scene3d/core/maths.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_classes.h"
#include "scene3d/core/scene_interface.h"
#include "vector/core/geometry.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_PUBLISHED(TdxGUILayout) {
    using T = TdxGUILayout;
    c.Property("LayerAlign", &T::LayerAlign, &T::SetLayerAlign);
    // The declared default has to agree with OnScreen, which switches ZWrite off; change both
    // together.
    c.Property("ZWrite", &T::ZWrite, &T::SetZWrite).Default(false);
}

ZF_PUBLISHED(TdxGUIPlane) {
    using T = TdxGUIPlane;
    c.Property("Material", &T::Material, &T::SetMaterial);
    c.Property("LayerAlign", &T::LayerAlign, &T::SetLayerAlign);
    c.Property("ZWrite", &T::ZWrite, &T::SetZWrite).Default(false);
}

ZF_PUBLISHED(TdxGUIImage) {
    using T = TdxGUIImage;
    c.Property("LayerAlign", &T::LayerAlign, &T::SetLayerAlign);
    c.Property("Bitmap", &T::Bitmap, &T::SetBitmap);
    c.Property("WrapMode", &T::WrapMode, &T::SetWrapMode);
    c.Property("HitTest", &T::HitTest, &T::SetHitTest);
    c.Property("ZWrite", &T::ZWrite, &T::SetZWrite).Default(false);
}

ZF_PUBLISHED(TdxGUIText) {
    using T = TdxGUIText;
    c.Property("LayerAlign", &T::LayerAlign, &T::SetLayerAlign);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
    c.Property("HitTest", &T::HitTest, &T::SetHitTest);
    c.Property("ZWrite", &T::ZWrite, &T::SetZWrite).Default(false);
}

ZF_PUBLISHED(TdxGUISelection) {
    using T = TdxGUISelection;
    c.Property("GripSize", &T::GripSize, &T::SetGripSize);
    c.Property("MinSize", &T::MinSize, &T::SetMinSize);
}

ZF_PUBLISHED(TdxCustomCanvasLayer) {
    using T = TdxCustomCanvasLayer;
    c.Property("Resolution", &T::Resolution, &T::SetResolution);
}

ZF_PUBLISHED(TdxCanvasLayer) {
    using T = TdxCanvasLayer;
    dxPublishPlacement<T>(c);
}

ZF_PUBLISHED(TdxGUICanvasLayer) {
    using T = TdxGUICanvasLayer;
    c.Property("LayerAlign", &T::LayerAlign, &T::SetLayerAlign);
}

ZF_IMPLEMENT_CLASS(TdxScreenImage)
ZF_IMPLEMENT_CLASS(TdxScreenDummy)

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// Whole-pixel centres keep unscaled pictures steady on the pixel grid.
float NearestPixel(float V) { return std::nearbyint(V); }

// Screen projection, 256 x 256 pixels, no depth writes: the settings every GUI object starts with.
void OnScreen(TdxCustomLayer* L) {
    L->SetProjection(dxProjectionScreen);
    L->SetZWrite(false);
    L->SetWidth(256);
    L->SetHeight(256);
}

} // namespace

// --- layout and plane ---------------------------------------------------------------------------------------

TdxGUILayout::TdxGUILayout(TComponent* AOwner) : TdxCustomLayer(AOwner) {
    OnScreen(this);
}

TdxGUIPlane::TdxGUIPlane(TComponent* AOwner) : TdxCustomLayer(AOwner), FMesh(new TdxMeshData), FMaterial(new TdxMaterial) {
    dxAddLayerQuad(*FMesh, false);
    // One generator serves all planes and is seeded once, on the first construction.
    static std::mt19937 random{std::random_device{}()};
    // The alpha is forced to opaque, and the upper bound is inclusive, so pure white is the one
    // colour never picked.
    FMaterial->SetDiffuseColor(0xFF000000u | std::uniform_int_distribution<uint32_t>(0, 0xFFFFFE)(random));
    // The handler captures this, which holds because the layer owns the material and frees it in
    // its destructor.
    FMaterial->SetOnChange([this](TObject*) { Repaint(); });
    OnScreen(this);
}

TdxGUIPlane::~TdxGUIPlane() {
    FreeAndNil(FMesh);
    FreeAndNil(FMaterial);
}

// Render sets no material of its own; it relies on the one handed to the canvas here.
void TdxGUIPlane::BeforePaint() {
    TdxCustomLayer::BeforePaint();
    if (TdxCanvas* canvas = Canvas()) canvas->SetMaterial(FMaterial);
}

void TdxGUIPlane::Render() {
    if (TdxCanvas* canvas = Canvas())
        canvas->FillMesh({0, 0, 0, 1}, {Width(), Height(), Depth(), 1}, FMesh, GetAbsoluteOpacity());
}

// Returns the canvas to solid filling and smooth shading, so that a mode used for this plane does
// not carry over to what is drawn next.
void TdxGUIPlane::AfterPaint() {
    TdxCustomLayer::AfterPaint();
    if (TdxCanvas* canvas = Canvas()) {
        canvas->SetRenderState(rsSolid);
        canvas->SetRenderState(rsGouraud);
    }
}

// --- image --------------------------------------------------------------------------------------------

TdxGUIImage::TdxGUIImage(TComponent* AOwner)
    : TdxCustomLayer(AOwner), FBitmap(new TdxBitmap(1, 1)), FMesh(new TdxMeshData) {
    OnScreen(this);
    SetHitTest(false);
    FBitmap->SetOnChange([this](TObject*) { Repaint(); });
    dxAddLayerQuad(*FMesh, false);
}

TdxGUIImage::~TdxGUIImage() {
    FreeAndNil(FMesh);
    FreeAndNil(FBitmap);
}

void TdxGUIImage::SetWrapMode(TvxImageWrap Value) {
    if (FWrapMode == Value) return;
    FWrapMode = Value;
    Repaint();
}

namespace {
constexpr int kImageTiles = 256;
} // namespace

void TdxGUIImage::Render() {
    TdxCanvas* canvas = Canvas();
    const float bw = float(FBitmap->Width()), bh = float(FBitmap->Height());
    // A bitmap without pixels has nothing to draw, and the tile counts below divide by its sides.
    if (!canvas || bw * bh <= 0) return;
    const float opacity = GetAbsoluteOpacity(), w = Width(), h = Height();
    TdxMaterial* m = canvas->Material();
    m->SetTexture(FBitmap);
    m->SetDiffuseColor(dxOpacity(0xFFFFFFFF, opacity));
    // The shared material may still hold another object's lighting, mode and tiling, so each of
    // them is set again here.
    m->SetLighting(false);
    m->SetBitmapMode(dxTexReplace);
    m->SetBitmapTileX(1);
    m->SetBitmapTileY(1);
    // x and y give the quad's centre, measured from the layer's centre.
    const auto quad = [&](float x, float y, float sx, float sy) { canvas->FillMesh({x, y, 0, 1}, {sx, sy, 0, 1}, FMesh, opacity); };
    switch (FWrapMode) {
    case vxImageOriginal:
        canvas->SetRenderState(rsTexNearest);
        // Puts the picture's left and top edges on the layer's: 100 pixels in a layer of 256 give
        // a centre of 50 - 128 = -78, so the left edge lies at -128.
        quad(NearestPixel(bw / 2 - w / 2), NearestPixel(bh / 2 - h / 2), bw, bh);
        break;
    case vxImageFit: {
        canvas->SetRenderState(rsTexLinear);
        TvxRect r{0, 0, bw, bh};
        vxFitRect(r, {0, 0, w, h});
        // Only the fitted size is used; drawing at 0, 0 centres the picture wherever vxFitRect
        // placed the rectangle.
        quad(0, 0, r.Right - r.Left, r.Bottom - r.Top);
        break;
    }
    case vxImageStretch:
        canvas->SetRenderState(rsTexLinear);
        quad(0, 0, w, h);
        break;
    case vxImageTile:
        canvas->SetRenderState(rsTexNearest);
        // Leaves the switch, not the method, so the texture is still taken off the material below.
        // The 1 x 1 bitmap the constructor makes draws nothing in this mode.
        if (bw <= 1 || bh <= 1) break;
        // Whole tiles: the last column and row may reach past the edges.
        // A picture far smaller than the layer repeats at most kImageTiles times each way.
        for (int i = 0, nx = dxBoundedCount(std::trunc(double(w) / bw), kImageTiles); i <= nx; ++i)
            for (int j = 0, ny = dxBoundedCount(std::trunc(double(h) / bh), kImageTiles); j <= ny; ++j) {
                // Tiles start at the layer's top left corner. A 100 pixel picture in a layer of
                // 256 gives nx = 2 and columns starting at -128, -28 and 72; the last one ends at
                // 172, past the edge at 128.
                const float left = -w / 2 + float(i) * bw, top = -h / 2 + float(j) * bh;
                quad(NearestPixel(left + bw / 2), NearestPixel(top + bh / 2), bw, bh);
            }
        break;
    }
    // The material outlives this call and the layer owns the bitmap, so a pointer left here could
    // dangle once the layer is gone.
    m->SetTexture(nullptr);
}

// --- text ---------------------------------------------------------------------------------------------

TdxGUIText::TdxGUIText(TComponent* AOwner) : TdxCustomObjectLayer(AOwner) {
    SetProjection(dxProjectionScreen);
    SetWidth(256);
    SetHeight(256);
    SetZWrite(false);
    SetHitTest(false);
    SetDesignInteractive(false);
    // Neither selectable nor stored: the layer's own properties carry its font, fill and text.
    FTextObject = Create<TvxText>(this);
    FTextObject->SetLocked(true);
    FTextObject->SetStored(false);
    AddObject(FTextObject);
}

// These accessors pass straight through to the text object, which holds the only copy of font,
// fill and text; it must therefore exist from the constructor on.
TvxFont* TdxGUIText::Font() const { return FTextObject->Font(); }
void TdxGUIText::SetFont(TvxFont* Value) { FTextObject->SetFont(Value); }
TvxBrush* TdxGUIText::Fill() const { return FTextObject->Fill(); }
void TdxGUIText::SetFill(TvxBrush* Value) { FTextObject->SetFill(Value); }
std::string TdxGUIText::Text() const { return FTextObject->Text(); }
void TdxGUIText::SetText(const std::string& Value) { FTextObject->SetText(Value); }

// --- selection frame ------------------------------------------------------------------------------------

TdxGUISelection::TdxGUISelection(TComponent* AOwner) : TdxCustomLayer(AOwner) {
    SetProjection(dxProjectionScreen);
    // A captured mouse keeps a drag alive outside the frame; RayCastIntersect tests for that
    // capture.
    SetAutoCapture(true);
    SetWidth(100);
    SetHeight(100);
    SetDepth(1);
}

void TdxGUISelection::SetGripSize(float Value) {
    if (FGripSize == Value) return;
    FGripSize = Value;
    Repaint();
}

// Raises a side that is now too short but never shrinks one: a minimum of 50 turns 30 x 80 into 50
// x 80. The sides are checked even when the value is unchanged.
void TdxGUISelection::SetMinSize(int Value) {
    if (FMinSize != Value) FMinSize = Value;
    if (Width() < float(Value)) SetWidth(float(Value));
    if (Height() < float(Value)) SetHeight(float(Value));
}

// Index runs from 0 to 3: its low bit picks the right edge, its high bit the bottom one.
// Coordinates start at the frame's top left corner, unlike those in Render. With a grip size of 3,
// grip 3 of a 100 x 80 frame is {97, 77, 103, 83}.
TvxRect TdxGUISelection::Grip(int Index) const {
    const float g = FGripSize, x = Index % 2 ? Width() : 0, y = Index / 2 ? Height() : 0;
    return {x - g, y - g, x + g, y + g};
}

bool TdxGUISelection::RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) {
    // Grips stick out of the frame by their own size, so the box grows by one on each side: a
    // width of 100 with grips of 3 is tested as 106.
    const TdxVector size{Width() + 2 * FGripSize, Height() + 2 * FGripSize, Depth(), 0};
    if (dxBoxIntersect(this, size, 0.503f, RayPos, RayDir, Intersection)) return true;
    // A drag holding the mouse goes on hitting the frame well outside it.
    return Scene() && Scene()->Captured() == this &&
           dxBoxIntersect(this, {size.X * 10, size.Y * 10, size.Z * 10, 0}, 0.503f, RayPos, RayDir, Intersection);
}

void TdxGUISelection::LayerMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TdxCustomLayer::LayerMouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // With FMoving set and no grip marked, the drag moves the whole frame. In a very small frame
    // several grips can be marked; LayerMouseMove then takes the lowest index.
    for (int i = 0; i < 4; ++i) FDown[i] = vxPtInRect({X, Y}, Grip(i));
    FMoving = true;
    FDownPos = {X, Y};
}

// Highlights are updated before the drag test, so grips also light up when no button is held. A
// drag then resizes or moves the frame by the pointer's distance from FDownPos.
void TdxGUISelection::LayerMouseMove(TShiftState Shift, float X, float Y) {
    TdxCustomLayer::LayerMouseMove(Shift, X, Y);
    for (int i = 0; i < 4; ++i) {
        const bool hot = vxPtInRect({X, Y}, Grip(i));
        if (hot == FHot[i]) continue;
        FHot[i] = hot;
        Repaint();
    }
    if (!FMoving) return;
    const float dx = X - FDownPos.X, dy = Y - FDownPos.Y;
    TdxPosition* p = Position();
    const float w = Width(), h = Height(), min = float(FMinSize);
    // The far edge moves under the pointer, so its grip takes the pointer as its new reference.
    if (FDown[0]) {
        // Position is the frame's centre, so it shifts by half the change to hold the opposite
        // edge still: dx = 10 turns a width of 100 into 90 and moves the centre by 5. The left
        // edge, and with it the origin of X, follows the pointer, so FDownPos stays valid. A step
        // that would go below the minimum is skipped whole, and each axis is tested on its own.
        if (w - dx >= min) {
            SetWidth(w - dx);
            p->SetX(p->X() + dx / 2);
        }
        if (h - dy >= min) {
            SetHeight(h - dy);
            p->SetY(p->Y() + dy / 2);
        }
    } else if (FDown[1]) {
        if (w + dx >= min) {
            p->SetX(p->X() + dx / 2);
            SetWidth(w + dx);
            // Moves on only with an accepted step. After a refused one the old reference stands,
            // so the edge waits until the pointer has come back far enough.
            FDownPos.X = X;
        }
        if (h - dy >= min) {
            p->SetY(p->Y() + dy / 2);
            SetHeight(h - dy);
        }
    } else if (FDown[2]) {
        if (w - dx >= min) {
            p->SetX(p->X() + dx / 2);
            SetWidth(w - dx);
        }
        if (h + dy >= min) {
            p->SetY(p->Y() + dy / 2);
            SetHeight(h + dy);
            FDownPos.Y = Y;
        }
    } else if (FDown[3]) {
        if (w + dx >= min) {
            p->SetX(p->X() + dx / 2);
            SetWidth(w + dx);
            FDownPos.X = X;
        }
        if (h + dy >= min) {
            p->SetY(p->Y() + dy / 2);
            SetHeight(h + dy);
            FDownPos.Y = Y;
        }
    } else {
        // Local coordinates travel with the frame, so the pointer reads FDownPos again after the
        // move and the reference needs no update.
        p->SetX(p->X() + dx);
        p->SetY(p->Y() + dy);
    }
}

// Releasing any button ends the drag. With no drag under way there is nothing to reset and no
// repaint.
void TdxGUISelection::LayerMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TdxCustomLayer::LayerMouseUp(Button, Shift, X, Y);
    if (!FMoving && !FDown[0] && !FDown[1] && !FDown[2] && !FDown[3]) return;
    FMoving = false;
    for (bool& d : FDown) d = false;
    Repaint();
}

void TdxGUISelection::MouseLeave() {
    TdxCustomLayer::MouseLeave();
    // FDown is left alone, so a grip being dragged stays red while the pointer is off the frame.
    for (bool& hot : FHot) hot = false;
    Repaint();
}

void TdxGUISelection::Render() {
    TdxCanvas* canvas = Canvas();
    if (!canvas) return;
    const float opacity = GetAbsoluteOpacity(), w = Width() / 2, h = Height() / 2, g = FGripSize;
    TdxMaterial* m = canvas->Material();
    m->SetLighting(false);
    m->SetBitmap("");
    // Same order as Grip, so FHot[i] and FDown[i] belong to corner i; here the coordinates are
    // measured from the frame's centre.
    const TdxVector corners[4] = {{-w, -h, 0, 1}, {w, -h, 0, 1}, {-w, h, 0, 1}, {w, h, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        m->SetDiffuseColor(FHot[i] || FDown[i] ? 0xFFFF0000 : 0xFFFFFFFF);
        canvas->FillCube(corners[i], {2 * g, 2 * g, 1, 1}, opacity);
        // Back to white for the grip's outline and, after the last grip, for the frame lines.
        m->SetDiffuseColor(0xFFFFFFFF);
        canvas->DrawCube(corners[i], {2 * g, 2 * g, 1, 1}, opacity);
    }
    // Walks the outline as 0, 1, 3, 2, 0. The corners are stored row by row, so going from 1 to 2
    // would draw a diagonal.
    for (const auto& [from, to] : {std::pair{0, 1}, std::pair{1, 3}, std::pair{3, 2}, std::pair{2, 0}})
        canvas->DrawLine(corners[from], corners[to], opacity);
}

// --- canvas layers --------------------------------------------------------------------------------------

void TdxCustomCanvasLayer::BeforePaint() {
    TdxCustomBufferLayer::BeforePaint();
    TdxBitmap* buffer = Buffer();
    uint32_t* bits = nullptr;
    // The lock comes last in the condition, so an early return never leaves the buffer locked.
    if (!OnLayerPaint || !buffer || buffer->Width() <= 0 || buffer->Height() <= 0 || !buffer->LockBitmapBits(bits, false))
        return;
    const int w = buffer->Width(), h = buffer->Height();
    // The surface draws directly into the locked pixels without a copy, so it must be destroyed
    // before the buffer is unlocked.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bits), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(surface);
    bool update = true;
    try {
        OnLayerPaint(this, cr, {0, 0, w, h}, update);
    } catch (...) {
        // A throwing handler must not leak the cairo objects or leave the buffer locked; the
        // exception then goes on to the caller.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        buffer->UnlockBitmapBits();
        throw;
    }
    cairo_destroy(cr);
    // Finishes any pending drawing into the pixels while they are still locked.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    buffer->UnlockBitmapBits();
    // A handler that sets update to false leaves the buffer unmarked, which spares a needless
    // refresh when nothing was drawn.
    if (update) buffer->SetNeedUpdate(true);
}

TdxGUICanvasLayer::TdxGUICanvasLayer(TComponent* AOwner) : TdxCustomCanvasLayer(AOwner) {
    SetProjection(dxProjectionScreen);
    SetWidth(256);
    SetHeight(256);
}

void dxGUIObjectsStart() {
    RegisterSceneClasses("GUI", {TdxGUILayout::StaticClass(), TdxGUIImage::StaticClass(), TdxGUIPlane::StaticClass(),
                                 TdxGUIText::StaticClass(), TdxGUISelection::StaticClass()});
    // These two are registered by class alone, without a group name such as GUI or Shapes.
    RegisterClasses({TdxScreenImage::StaticClass(), TdxScreenDummy::StaticClass()});
    RegisterSceneClasses("Shapes", {TdxCanvasLayer::StaticClass()});
    RegisterSceneClasses("GUI", {TdxGUICanvasLayer::StaticClass()});
}

} // namespace zf
