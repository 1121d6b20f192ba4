/*
 * Keeps the drawing state that back ends share and turns pixels into pick rays. A canvas is
 * constructed by class and then started by CreateFromWindow or CreateFromBitmap, which make the
 * material and font that later calls rely on. ResetScene forgets the cached render states, camera
 * and lights, after which SetCamera and SetRenderState build them up again. Textures are tracked
 * in two parallel lists, with a third list for the bitmaps to unregister from. The bitmap objects
 * at the end join the named bitmap registry.
 */
#include "scene3d/core/canvas.h"

#include <algorithm>

#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/exceptions.h"
#include "scene3d/core/camera.h"

namespace zf {

TClass dxDefaultCanvasClass = nullptr;

ZF_IMPLEMENT_CLASS(TdxCanvas)

std::vector<TdxRenderState> dxRenderStateGroup(TdxRenderState AState) {
    // Each state belongs to exactly one group. For rsCullCW the result is rsCullCCW and
    // rsCullNone. A new state needs a place here, or setting it would leave its rivals marked as
    // set.
    static const std::vector<std::vector<TdxRenderState>> groups = {
        {rsScreenMatrix, rsCameraMatrix}, {rsLightOn, rsLightOff},   {rsZTestOn, rsZTestOff},
        {rsZWriteOn, rsZWriteOff},        {rsCullCCW, rsCullCW, rsCullNone},
        {rsBlendAdditive, rsBlendNormal}, {rsTexNearest, rsTexLinear},
        {rsTexDisable, rsTexReplace, rsTexModulate}, {rsFrame, rsSolid}, {rsFlat, rsGouraud}};
    for (const auto& group : groups)
        if (std::find(group.begin(), group.end(), AState) != group.end()) {
            std::vector<TdxRenderState> others;
            for (TdxRenderState s : group)
                if (s != AState) others.push_back(s);
            return others;
        }
    return {};
}

TdxCanvas::TdxCanvas() = default;

TdxCanvas::~TdxCanvas() {
    FreeAndNil(FFont);
    FreeAndNil(FMaterial);
}

// Runs before the destructors because FreeBitmapTexture is the back end's virtual method and needs
// the derived object intact.
void TdxCanvas::BeforeDestruction() {
    for (size_t i = FBitmapList.size(); i-- > 0;)
        if (i < FBitmapList.size()) DestroyBitmapHandle(FBitmapList[i]);
    // Bitmaps may be watched without having a texture in the list; these still hold a registration
    // to undo.
    for (TdxBitmap* bitmap : FWatched) bitmap->RemoveNotify(this);
    FWatched.clear();
    FreeBuffer();
    TPersistent::BeforeDestruction();
}

void TdxCanvas::Start() {
    FLights.clear();
    if (!FMaterial) FMaterial = new TdxMaterial;
    // Changes to the canvas's own material reach the virtual MaterialChanged, where a back end can
    // react.
    FMaterial->SetOnChange([this](TObject* sender) { MaterialChanged(sender); });
    if (!FFont) FFont = new TdxFont;
}

void TdxCanvas::CreateFromWindow(void* AParent, int AWidth, int AHeight, bool ABuffered, TdxQuality AQuality) {
    FBuffered = ABuffered;
    FQuality = AQuality;
    FParent = AParent;
    FWidth = AWidth;
    FHeight = AHeight;
    Start();
    // Comes last, since MakeBuffer reads the size fields set above.
    if (FBuffered) MakeBuffer();
}

// Draws into the given bitmap, which the canvas does not own. Buffered is true here although
// FBuffer stays empty, so BufferBits returns nullptr.
void TdxCanvas::CreateFromBitmap(TdxBitmap* ABitmap) {
    FBuffered = true;
    FQuality = dxLowQuality;
    FBitmap = ABitmap;
    FWidth = ABitmap ? ABitmap->Width() : 0;
    FHeight = ABitmap ? ABitmap->Height() : 0;
    Start();
}

void TdxCanvas::MakeBuffer() {
    const int w = FWidth > 0 ? FWidth : 1, h = FHeight > 0 ? FHeight : 1;
    if (!PictureSizeAllowed(w, h)) throw Exception("Can't allocate the DIB handle");
    // The sides are widened before multiplying, so the product is not computed in int. The new
    // image starts as all zeros.
    FBuffer.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
}

void TdxCanvas::FreeBuffer() {
    // clear alone keeps the memory reserved; shrink_to_fit asks for it to be given back.
    FBuffer.clear();
    FBuffer.shrink_to_fit();
}

void TdxCanvas::ResizeBuffer(int AWidth, int AHeight) {
    if (AWidth == FWidth && AHeight == FHeight) return;
    FWidth = AWidth > 0 ? AWidth : 1;
    FHeight = AHeight > 0 ? AHeight : 1;
    if (!FBuffered) return;
    // The old image goes before the new one is made, so the two need not fit in memory together.
    // Its contents are not carried over.
    FreeBuffer();
    MakeBuffer();
}

TdxMatrix TdxCanvas::GetProjectionMatrix() {
    // A vertical field of view of 45 degrees, with the near plane at 1 and the far plane at 1000.
    return dxMatrixPerspectiveFovRH(3.1415927f / 4, float(FWidth) / float(FHeight), 1, 1000);
}

// Combines, in order, centring, scaling, a shift to 2 units before the eye and a 30 degree
// perspective. For 800 x 600, k is 0.0025 / 2.799, about 0.000893. A point at x = 800, y = 0 is
// centred to (400, -300) and lands at (1, 1), the top right corner.
TdxMatrix TdxCanvas::GetScreenMatrix() {
    const float w = float(FWidth), h = float(FHeight);
    const TdxMatrix o = dxMatrixOrthoOffCenterRH(0, w, 0, h, 1, 1000);
    const TdxMatrix p = dxMatrixPerspectiveFovRH(3.1415927f / 6, w / h, 1, 1000);
    TdxMatrix t = dxIdentityMatrix;
    t.M[3] = {0, 0, -2, 1};
    TdxMatrix m = dxMatrixMultiply(t, p);
    const float k = o(0, 0) / m(0, 0);
    TdxMatrix s = dxIdentityMatrix;
    // The factor 2 cancels the perspective division by the distance 2 at z = 0. The minus on Y
    // makes y grow downwards, and the one on Z makes positive z recede from the viewer.
    s(0, 0) = 2 * k;
    s(1, 1) = -2 * k;
    s(2, 2) = -2 * k;
    m = dxMatrixMultiply(s, m);
    TdxMatrix t2 = dxIdentityMatrix;
    t2.M[3] = {-w / 2, -h / 2, 0, 1};
    return dxMatrixMultiply(t2, m);
}

void TdxCanvas::SetCamera(TdxCamera* ACamera) {
    FCamera = ACamera;
    if (!ACamera) {
        FCameraMatrix = dxIdentityMatrix;
        FCameraInvMatrix = dxIdentityMatrix;
        return;
    }
    const TdxMatrix a = ACamera->GetAbsoluteMatrix();
    // Row 3 of the absolute matrix is the position; rows 1 and 2 are the local Y and Z axes, used
    // as view direction and up.
    const TdxVector eye = a.M[3];
    TdxVector direction = a.M[1];
    if (TdxVisualObject* target = ACamera->Target()) direction = dxVectorSubtract(target->AbsolutePosition(), eye);
    FCameraMatrix = dxMatrixLookDirRH(eye, direction, a.M[2]);
    // Pick needs the inverse to bring its ray from view space into the scene.
    FCameraInvMatrix = FCameraMatrix;
    dxInvertMatrix(FCameraInvMatrix);
}

void TdxCanvas::SetRenderState(TdxRenderState AState) {
    // Saves the back end repeated work; this holds only while the flags match the device, which is
    // why ResetScene clears them.
    if (FRenderStates[AState]) return;
    FRenderStates[AState] = true;
    // Without this, going from rsLightOn to rsLightOff and back would skip the last change, as
    // rsLightOn would still be marked as set.
    for (TdxRenderState other : dxRenderStateGroup(AState)) FRenderStates[other] = false;
    ApplyRenderState(AState);
}

void TdxCanvas::ResetScene() {
    std::fill(std::begin(FRenderStates), std::end(FRenderStates), false);
    // A frame names its camera anew; none named, none is kept from an earlier one.
    FCamera = nullptr;
    FCameraMatrix = dxIdentityMatrix;
    SetMatrix(dxIdentityMatrix);
    FLights.clear();
    if (FMaterial) FMaterial->ResetQuietly();
}

void TdxCanvas::SetMaterial(TdxMaterial* AMaterial) {
    FMaterial->Assign(AMaterial);
}

void TdxCanvas::SetMaterial(TdxMaterial* AMaterial, float AOpacity) {
    const uint32_t diffuse = AMaterial->DiffuseColor();
    // Swapped in without events: the source is put back exactly as it was.
    TNotifyEvent saved = AMaterial->OnChange();
    AMaterial->SetOnChange(nullptr);
    AMaterial->SetDiffuseColor(dxOpacity(diffuse, AOpacity));
    FMaterial->Assign(AMaterial);
    AMaterial->SetDiffuseColor(diffuse);
    // The handler returns only after the colour is restored, so the owner sees neither change.
    AMaterial->SetOnChange(std::move(saved));
}

void TdxCanvas::Pick(float AX, float AY, uint8_t AProjection, TdxVector& ARayPos, TdxVector& ARayDir) {
    if (AProjection == 0) {
        const TdxMatrix p = GetProjectionMatrix();
        TdxVector o{0, 0, 0, 1};
        // A point on the pixel's line but behind the eye, at view z = 1, hence the reversed signs.
        // Subtracting it from the eye turns the ray forwards: the centre pixel gives (0, 0, 1) and
        // so the direction (0, 0, -1).
        TdxVector q{(1 - 2 * AX / float(FWidth)) / p(0, 0), (2 * AY / float(FHeight) - 1) / p(1, 1), 1, 1};
        if (FCamera) {
            o = dxVectorTransform(o, FCameraInvMatrix);
            q = dxVectorTransform(q, FCameraInvMatrix);
        }
        ARayPos = o;
        ARayDir = dxVectorNormalize(dxVectorSubtract(o, q));
        return;
    }
    TdxMatrix n = GetScreenMatrix();
    dxInvertMatrix(n);
    // The centre of the near plane taken back to screen coordinates. That plane is 1 from the eye
    // and z = 0 is 2 from it, so twice this depth is the eye itself: for height 600, about -560
    // and -1120.
    const float z0 = dxVectorTransform({0, 0, 0, 1}, n).Z;
    ARayPos = {float(FWidth) / 2, float(FHeight) / 2, 2 * z0, 1};
    ARayDir = dxVectorNormalize(dxVectorSubtract({AX, AY, 0, 1}, ARayPos));
}

void TdxCanvas::FillRect(const TvxRect& ARect, float ADepth, float AOpacity) {
    // The first corner is repeated to close the outline. Left 10, Top 20, Right 110, Bottom 70
    // with depth 5 gives the centre (60, 45, 0) and the size (100, 50, 5).
    const TvxPolygon polygon{{ARect.Left, ARect.Top}, {ARect.Right, ARect.Top}, {ARect.Right, ARect.Bottom},
                             {ARect.Left, ARect.Bottom}, {ARect.Left, ARect.Top}};
    FillPolygon({(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2, 0, 1},
                {ARect.Right - ARect.Left, ARect.Bottom - ARect.Top, ADepth, 1}, ARect, polygon, AOpacity, true, true,
                true);
}

// --- textures -----------------------------------------------------------------------------------------

void TdxCanvas::UpdateBitmapHandle(TdxBitmap* ABitmap) {
    if (!ABitmap) return;
    // Multiplied in 64 bits, since sides such as 65536 x 65536 would overflow int. An empty bitmap
    // has nothing to upload, so its update flag is cleared and it is not watched.
    if (int64_t(ABitmap->Width()) * ABitmap->Height() == 0) {
        ABitmap->SetNeedUpdate(false);
        return;
    }
    if (std::find(FWatched.begin(), FWatched.end(), ABitmap) == FWatched.end()) {
        ABitmap->AddNotify(this);
        FWatched.push_back(ABitmap);
    }
}

void TdxCanvas::DestroyBitmapHandle(TdxBitmap* ABitmap) {
    // The handle must be looked up before the next line forgets it; it is nullptr if no texture
    // was recorded.
    FreeBitmapTexture(ABitmap, GetBitmapHandle(ABitmap));
    RemoveBitmapHandle(ABitmap);
    ABitmap->RemoveNotify(this);
    FWatched.erase(std::remove(FWatched.begin(), FWatched.end(), ABitmap), FWatched.end());
}

// A bitmap already listed keeps its old handle, so replacing one takes RemoveBitmapHandle first.
// Both lists grow together because the same index links bitmap and handle.
void TdxCanvas::AddBitmapHandle(TdxBitmap* ABitmap, void* AHandle) {
    if (std::find(FBitmapList.begin(), FBitmapList.end(), ABitmap) != FBitmapList.end()) return;
    FBitmapList.push_back(ABitmap);
    FHandleList.push_back(AHandle);
}

void TdxCanvas::RemoveBitmapHandle(TdxBitmap* ABitmap) {
    auto it = std::find(FBitmapList.begin(), FBitmapList.end(), ABitmap);
    if (it == FBitmapList.end()) return;
    // The handle goes first, while the iterator into FBitmapList still gives the shared index.
    FHandleList.erase(FHandleList.begin() + (it - FBitmapList.begin()));
    FBitmapList.erase(it);
}

void* TdxCanvas::GetBitmapHandle(TdxBitmap* ABitmap) const {
    auto it = std::find(FBitmapList.begin(), FBitmapList.end(), ABitmap);
    return it == FBitmapList.end() ? nullptr : FHandleList[static_cast<size_t>(it - FBitmapList.begin())];
}

void TdxCanvas::AssignTo(TPersistent* Dest) {
    if (auto* bitmap = dynamic_cast<TdxBitmap*>(Dest)) {
        bitmap->AssignImage(FWidth, FHeight, [this](uint32_t* bits) { CopyToBits(bits); });
        return;
    }
    TPersistent::AssignTo(Dest);
}

TdxCanvas* dxNewCanvasFromWindow(TClass ACanvasClass, void* AParent, int AWidth, int AHeight, bool ABuffered,
                                 TdxQuality AQuality) {
    if (!ACanvasClass) return nullptr;
    // Owned frees the canvas if starting it throws, for example when the buffer is refused;
    // release then passes ownership to the caller.
    Owned<TdxCanvas> canvas(As<TdxCanvas>(CreateInstance(ACanvasClass, nullptr)));
    canvas->CreateFromWindow(AParent, AWidth, AHeight, ABuffered, AQuality);
    return canvas.release();
}

TdxCanvas* dxNewCanvasFromBitmap(TClass ACanvasClass, TdxBitmap* ABitmap) {
    if (!ACanvasClass) return nullptr;
    Owned<TdxCanvas> canvas(As<TdxCanvas>(CreateInstance(ACanvasClass, nullptr)));
    canvas->CreateFromBitmap(ABitmap);
    return canvas.release();
}

// --- TdxBitmapObject ----------------------------------------------------------------------------------

ZF_PUBLISHED(TdxBitmapObject) {
    c.Property("Bitmap", &TdxBitmapObject::Bitmap, &TdxBitmapObject::SetBitmap);
}

TdxBitmapObject::TdxBitmapObject(TComponent* AOwner) : TdxObject(AOwner), FBitmap(new TdxBitmap(0, 0)) {
    dxEnterBitmapRegistry(this);
}

TdxBitmapObject::~TdxBitmapObject() {
    // Leaves the registry while FBitmap still exists, so a lookup cannot return a freed bitmap.
    dxLeaveBitmapRegistry(this);
    FreeAndNil(FBitmap);
}

void TdxBitmapObject::ChangeName(const std::string& NewName) {
    // Compared before the inherited call, which may already update Name().
    const bool changed = NewName != Name();
    TdxObject::ChangeName(NewName);
    if (changed) dxRenameInBitmapRegistry(this, NewName);
}

void TdxBitmapObject::SetResourceName(const std::string& Value) {
    if (Value == ResourceName()) return;
    TdxObject::SetResourceName(Value);
    // The resource name overwrites the same entry that ChangeName writes, so the later of the two
    // calls decides the lookup name. An empty value leaves the entry's name unchanged.
    if (!Value.empty()) dxRenameInBitmapRegistry(this, Value);
}

} // namespace zf
