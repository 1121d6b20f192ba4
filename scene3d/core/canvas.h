#pragma once
// TdxCanvas: the drawing interface of the 3D kit. It keeps what every back end shares (size, the optional
// off-screen image, the current material and font, the world matrix, the camera with its view matrix, the
// lights of the frame, a cache of render states and the textures made from bitmaps) and computes the
// projections and pick rays itself; drawing and device work are a back end's (dxDefaultCanvasClass).
// TdxBitmapObject: a scene object that offers its bitmap under a name.

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/persistent.h"
#include "scene3d/core/bitmap.h"
#include "scene3d/core/bitmap_list.h"
#include "scene3d/core/material.h"
#include "scene3d/core/mesh_data.h"
#include "scene3d/core/object.h"
#include "vector/core/types.h"

namespace zf {

class IdxScene;
class TdxCamera;
class TdxLight;

enum TdxQuality { dxLowQuality, dxHighQuality, dxSuperHighQuality };
ZF_ENUM_NAMES(TdxQuality, "dxLowQuality", "dxHighQuality", "dxSuperHighQuality")

// The order is the back end's: it records one device state block per value. Setting a state clears the
// others of its group.
enum TdxRenderState {
    rsScreenMatrix, rsCameraMatrix,
    rsLightOn, rsLightOff,
    rsZTestOn, rsZTestOff,
    rsZWriteOn, rsZWriteOff,
    rsCullCCW, rsCullCW, rsCullNone,
    rsBlendAdditive, rsBlendNormal,
    rsTexNearest, rsTexLinear,
    rsTexDisable, rsTexReplace, rsTexModulate,
    rsFrame, rsSolid,
    rsFlat, rsGouraud
};
ZF_ENUM_NAMES(TdxRenderState, "rsScreenMatrix", "rsCameraMatrix", "rsLightOn", "rsLightOff", "rsZTestOn",
              "rsZTestOff", "rsZWriteOn", "rsZWriteOff", "rsCullCCW", "rsCullCW", "rsCullNone", "rsBlendAdditive",
              "rsBlendNormal", "rsTexNearest", "rsTexLinear", "rsTexDisable", "rsTexReplace", "rsTexModulate",
              "rsFrame", "rsSolid", "rsFlat", "rsGouraud")
inline constexpr int dxRenderStateCount = 22;

// The other states of a state's group.
std::vector<TdxRenderState> dxRenderStateGroup(TdxRenderState AState);

class TdxCanvas : public TPersistent, public IdxBitmapHandleOwner {
    ZF_CLASS(TdxCanvas, TPersistent)
public:
    TdxCanvas();
    ~TdxCanvas() override;
    // Drops every texture through the back end while it is still whole.
    void BeforeDestruction() override;

    // The two ways a canvas starts (after construction by class): for a window of the given size, with an
    // off-screen image when ABuffered, or drawing into a bitmap. A buffer that cannot be made raises
    // Exception "Can't allocate the DIB handle".
    virtual void CreateFromWindow(void* AParent, int AWidth, int AHeight, bool ABuffered, TdxQuality AQuality);
    virtual void CreateFromBitmap(TdxBitmap* ABitmap);

    // --- state ---
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Buffered() const { return FBuffered; }
    TdxQuality Quality() const { return FQuality; }
    virtual void SetQuality(TdxQuality Value) { FQuality = Value; }
    void* Parent() const { return FParent; }
    TdxBitmap* Bitmap() const { return FBitmap; }
    IdxScene* Scene() const { return FScene; }
    void SetScene(IdxScene* Value) { FScene = Value; }
    bool Lighting() const { return FLighting; }
    void SetLighting(bool Value) { FLighting = Value; }
    uint32_t AmbientColor() const { return FAmbientColor; }
    void SetAmbientColor(uint32_t Value) { FAmbientColor = Value; }
    TdxMaterial* Material() const { return FMaterial; }
    TdxFont* Font() const { return FFont; }
    // The off-screen image: Width x Height pixels, rows from the top; nullptr without one.
    uint32_t* BufferBits() { return FBuffer.empty() ? nullptr : FBuffer.data(); }
    const TdxMatrix& CurrentMatrix() const { return FCurrentMatrix; }
    const TdxMatrix& CameraMatrix() const { return FCameraMatrix; }
    const TdxMatrix& CameraInvMatrix() const { return FCameraInvMatrix; }
    TdxCamera* Camera() const { return FCamera; }
    const std::vector<TdxLight*>& Lights() const { return FLights; }
    bool RenderStateSet(TdxRenderState AState) const { return FRenderStates[AState]; }

    // --- frames ---
    virtual void MaterialChanged(TObject* Sender) { (void)Sender; }
    virtual TdxMatrix GetProjectionMatrix();
    // A projection under which the plane z = 0 shows one unit per pixel, x right and y down from the top left.
    virtual TdxMatrix GetScreenMatrix();
    virtual bool BeginScene() { return false; }
    virtual void EndScene() {}
    virtual void FreeBuffer();
    // Nothing for the current size; a side not above 0 counts as 1. A buffered canvas makes a new image.
    virtual void ResizeBuffer(int AWidth, int AHeight);
    virtual void SetMatrix(const TdxMatrix& M) { FCurrentMatrix = M; }
    // The view of the camera (looking along its +Y, or at its Target); nullptr: no camera, identity view.
    virtual void SetCamera(TdxCamera* ACamera);
    virtual void AddLight(TdxLight* ALight) { FLights.push_back(ALight); }
    // Nothing when already set; else sets it, clears its group and applies it.
    virtual void SetRenderState(TdxRenderState AState);
    // All states unset, identity matrices, no lights, the material's colours and name dropped quietly.
    void ResetScene();
    void SetMaterial(TdxMaterial* AMaterial);
    // With AMaterial's diffuse alpha scaled by AOpacity; AMaterial is left as it was.
    void SetMaterial(TdxMaterial* AMaterial, float AOpacity);
    // The ray through pixel (AX, AY): AProjection 0 through the camera, 1 in screen projection.
    void Pick(float AX, float AY, uint8_t AProjection, TdxVector& ARayPos, TdxVector& ARayDir);
    // The rectangle as an extruded polygon of depth ADepth.
    void FillRect(const TvxRect& ARect, float ADepth, float AOpacity);

    // --- textures ---
    // The canvas registers with the bitmap so it hears of reallocation and destruction; a back end extends
    // it to make or refresh the texture and keeps it with AddBitmapHandle.
    virtual void UpdateBitmapHandle(TdxBitmap* ABitmap);
    // The bitmap's texture goes (the bitmap reallocates or dies): the back end frees it, the canvas forgets.
    void DestroyBitmapHandle(TdxBitmap* ABitmap) final;
    void AddBitmapHandle(TdxBitmap* ABitmap, void* AHandle);
    void RemoveBitmapHandle(TdxBitmap* ABitmap);
    void* GetBitmapHandle(TdxBitmap* ABitmap) const;

    // --- the back end's ---
    virtual void InitRenderState(TdxRenderState AState) = 0;
    virtual void ApplyRenderState(TdxRenderState AState) = 0;
    // Frees the texture made for a bitmap (AHandle may be nullptr when none was made).
    virtual void FreeBitmapTexture(TdxBitmap* ABitmap, void* AHandle) = 0;
    virtual void Clear(uint32_t AColor) = 0;
    virtual void CopyBufferToBits(uint32_t A, uint32_t B, void* ABits) = 0;
    // Width x Height pixels of the current image into ABits.
    virtual void CopyToBits(void* ABits) = 0;
    virtual void DrawLine(const TdxVector& AStart, const TdxVector& AEnd, float AOpacity) = 0;
    virtual void DrawRect(const TdxVector& ACenter, const TdxVector& ASize, float AOpacity) = 0;
    virtual void DrawCube(const TdxVector& ACenter, const TdxVector& ASize, float AOpacity) = 0;
    virtual void FillCube(const TdxVector& ACenter, const TdxVector& ASize, float AOpacity) = 0;
    // Positions scaled by ASize and moved by ACenter; indices at or above the vertex count are skipped.
    virtual void FillMesh(const TdxVector& ACenter, const TdxVector& ASize, TdxMeshData* AMeshData,
                          float AOpacity) = 0;
    virtual void FillTriangles(const std::vector<TdxColorTexVertexNormal>& Vertices,
                               const std::vector<uint16_t>& Indices, float AOpacity) = 0;
    // A 2D polygon in ARect's coordinates (outlines split by points at 65535 or beyond) extruded to ASize.
    virtual void FillPolygon(const TdxVector& ACenter, const TdxVector& ASize, const TvxRect& ARect,
                             const TvxPolygon& APoints, float AOpacity, bool AFront, bool ABack, bool ALeft) = 0;
    virtual void FillText(const std::string& AText, float AX, float AY, float AOpacity) = 0;
    virtual TdxPoint MeasureText(const std::string& AText) = 0;

protected:
    void AssignTo(TPersistent* Dest) override;
    void MakeBuffer();

    int FWidth = 0, FHeight = 0;
    bool FBuffered = false;
    TdxQuality FQuality = dxLowQuality;
    void* FParent = nullptr;
    TdxBitmap* FBitmap = nullptr;
    IdxScene* FScene = nullptr;
    bool FLighting = true;
    uint32_t FAmbientColor = 0;
    TdxMaterial* FMaterial = nullptr;
    TdxFont* FFont = nullptr;
    std::vector<uint32_t> FBuffer;
    bool FRenderStates[dxRenderStateCount] = {};
    TdxCamera* FCamera = nullptr;
    TdxMatrix FCameraMatrix{}, FCameraInvMatrix{}, FCurrentMatrix{};
    std::vector<TdxLight*> FLights;

private:
    void Start();

    std::vector<TdxBitmap*> FBitmapList;
    std::vector<void*> FHandleList;
    // Bitmaps this canvas is registered with.
    std::vector<TdxBitmap*> FWatched;
};

// The canvas class a scene makes (a back end sets it); nullptr: scenes paint nothing.
extern TClass dxDefaultCanvasClass;

// A canvas of class ACanvasClass for a window or a bitmap; the caller owns it. nullptr for no class.
TdxCanvas* dxNewCanvasFromWindow(TClass ACanvasClass, void* AParent, int AWidth, int AHeight, bool ABuffered,
                                 TdxQuality AQuality);
TdxCanvas* dxNewCanvasFromBitmap(TClass ACanvasClass, TdxBitmap* ABitmap);

class TdxBitmapObject : public TdxObject, public IdxNamedBitmap {
    ZF_CLASS(TdxBitmapObject, TdxObject)
public:
    explicit TdxBitmapObject(TComponent* AOwner = nullptr);
    ~TdxBitmapObject() override;

    TdxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TdxBitmap* Value) { FBitmap->Assign(Value); }
    TdxBitmap* NamedBitmap() override { return FBitmap; }
    void SetResourceName(const std::string& Value) override;

protected:
    void ChangeName(const std::string& NewName) override;

private:
    TdxBitmap* FBitmap;
};

} // namespace zf
