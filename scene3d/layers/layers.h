#pragma once
// Layers: flat objects of the 3D scene carrying 2D content. In camera projection a layer lies in its XZ
// plane (2D x along +X, y along -Z); in screen projection in its XY plane, in pixels (x along +X, y along +Y).
// TdxCustomLayer reports the mouse in those coordinates; TdxCustomBufferLayer shows a bitmap buffer tinted by
// ModulationColor and reports buffer pixels, and offers its buffer to materials under its name;
// TdxBufferLayer publishes Resolution and OnUpdateBuffer, in which the application paints the buffer.

#include <cstdint>
#include <functional>

#include "scene3d/core/bitmap.h"
#include "scene3d/core/bitmap_list.h"
#include "scene3d/core/mesh_data.h"
#include "scene3d/core/visual_object.h"

namespace zf {


using TdxLayerMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TdxLayerMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// The unit quad of a layer, centred on the origin: in the XZ plane for the camera (texture y up), else in the
// XY plane (texture y down).
void dxAddLayerQuad(TdxMeshData& AMesh, bool ACamera);

class TdxCustomLayer : public TdxVisualObject {
    ZF_CLASS(TdxCustomLayer, TdxVisualObject)
public:
    explicit TdxCustomLayer(TComponent* AOwner = nullptr);

    TdxLayerAlign LayerAlign() const override { return FLayerAlign; }
    bool IsLayer() const override { return true; }
    // A new value realigns a visual parent.
    void SetLayerAlign(TdxLayerAlign Value);
    bool DisableLayerEvent() const { return FDisableLayerEvent; }
    void SetDisableLayerEvent(bool Value) { FDisableLayerEvent = Value; }
    // Showing an aligned layer realigns its parent.
    void SetVisible(bool Value) override;

    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                   const TdxVector& RayDir) override;
    void MouseMove(TShiftState Shift, float X, float Y, float DX, float DY, const TdxVector& RayPos,
                   const TdxVector& RayDir) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y, const TdxVector& RayPos,
                 const TdxVector& RayDir) override;
    // The box (0.3 % tolerance); while the layer holds the mouse capture, a box ten times larger.
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

    // Fire the layer events with the coordinates truncated towards zero.
    virtual void LayerMouseMove(TShiftState Shift, float X, float Y);
    virtual void LayerMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
    virtual void LayerMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);

    TdxLayerMouseMoveEvent OnLayerMouseMove;
    TdxLayerMouseEvent OnLayerMouseDown, OnLayerMouseUp;

protected:
    // The box scan with the sizes multiplied by AScale.
    bool BoxIntersect(const TdxVector& RayPos, const TdxVector& RayDir, float AScale, TdxVector& Intersection);
    // Where the ray meets the layer, as fractions (0..1 inside) across its 2D x and y.
    bool LayerFraction(const TdxVector& RayPos, const TdxVector& RayDir, float& AU, float& AV);
    // Size (for the layer events) of the 2D space: the layer's own in units or pixels.
    virtual void LayerSpace(float& AWidth, float& AHeight);

private:
    enum class TMouseKind { Down, Move, Up };
    void LayerMouse(TMouseKind AKind, TMouseButton Button, TShiftState Shift, float X, float Y,
                    const TdxVector& RayPos, const TdxVector& RayDir);

    TdxLayerAlign FLayerAlign = dxLayerNone;
    bool FDisableLayerEvent = false;
};

class TdxCustomBufferLayer : public TdxCustomLayer, public IdxNamedBitmap {
    ZF_CLASS(TdxCustomBufferLayer, TdxCustomLayer)
public:
    explicit TdxCustomBufferLayer(TComponent* AOwner = nullptr);
    ~TdxCustomBufferLayer() override;

    int Resolution() const { return FResolution; }
    void SetResolution(int Value);
    uint32_t ModulationColorValue() const { return FModulationColor; }
    std::string ModulationColor() const;
    void SetModulationColor(const std::string& Value);
    int BufferWidth() const { return FBufferWidth; }
    int BufferHeight() const { return FBufferHeight; }
    TdxBitmap* Buffer() const { return FBuffer; }
    virtual TdxBitmap* GetBuffer() { return FBuffer; }
    TdxBitmap* NamedBitmap() override { return GetBuffer(); }
    TdxMeshData* CameraMesh() const { return FCameraMesh; }
    TdxMeshData* ScreenMesh() const { return FScreenMesh; }

    void SetWidth(float Value) override;
    void SetHeight(float Value) override;
    void SetDepth(float Value) override;
    // The buffer takes BufferWidth x BufferHeight before every drawing.
    void BeforePaint() override;
    void Render() override;
    // The quad of the projection (the box first); while capturing, the tenfold box.
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;

    TNotifyEvent OnUpdateBuffer;

protected:
    void ChangeName(const std::string& NewName) override;
    void LayerSpace(float& AWidth, float& AHeight) override;

private:
    int FResolution = 0;
    uint32_t FModulationColor = 0xFFFFFFFF;
    int FBufferWidth = 0, FBufferHeight = 0;
    TdxBitmap* FBuffer = nullptr;
    TdxMeshData* FCameraMesh = nullptr;
    TdxMeshData* FScreenMesh = nullptr;
};

class TdxBufferLayer : public TdxCustomBufferLayer {
    ZF_CLASS(TdxBufferLayer, TdxCustomBufferLayer)
public:
    explicit TdxBufferLayer(TComponent* AOwner = nullptr) : TdxCustomBufferLayer(AOwner) {}
};

} // namespace zf
