#pragma once
// Flat interface objects lying on the screen: layers in screen projection (pixels, facing the viewer,
// placed by LayerAlign). TdxGUILayout only lays out its children; TdxGUIPlane fills its rectangle with a
// material; TdxGUIImage shows a bitmap by a wrap mode; TdxGUIText shows one 2D text object; TdxGUISelection
// is a frame whose corner grips move and resize it with the mouse. TdxScreenImage and TdxScreenDummy are
// second names for stored scenes. The canvas layers (TdxCanvasLayer in the scene, TdxGUICanvasLayer on the
// screen) are buffer layers painted with Cairo in OnLayerPaint before each drawing.

#include <cairo.h>

#include <functional>

#include "platform/lcl/lcl_types.h"
#include "scene3d/core/material.h"
#include "scene3d/layers/object_layer.h"
#include "vector/scene/image_object.h"

namespace zf {

class TvxText;
class TvxFont;

class TdxGUILayout : public TdxCustomLayer {
    ZF_CLASS(TdxGUILayout, TdxCustomLayer)
public:
    explicit TdxGUILayout(TComponent* AOwner = nullptr);
    void Render() override {}
};

class TdxGUIPlane : public TdxCustomLayer {
    ZF_CLASS(TdxGUIPlane, TdxCustomLayer)
public:
    explicit TdxGUIPlane(TComponent* AOwner = nullptr);
    ~TdxGUIPlane() override;
    TdxMaterial* Material() const { return FMaterial; }
    void SetMaterial(TdxMaterial* Value) { FMaterial->Assign(Value); }
    TdxMeshData* Mesh() const { return FMesh; }
    void BeforePaint() override;
    void Render() override;
    // Solid, smooth drawing again for what follows.
    void AfterPaint() override;

private:
    TdxMeshData* FMesh;
    TdxMaterial* FMaterial;
};

class TdxGUIImage : public TdxCustomLayer {
    ZF_CLASS(TdxGUIImage, TdxCustomLayer)
public:
    explicit TdxGUIImage(TComponent* AOwner = nullptr);
    ~TdxGUIImage() override;
    TdxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TdxBitmap* Value) { FBitmap->Assign(Value); }
    TvxImageWrap WrapMode() const { return FWrapMode; }
    void SetWrapMode(TvxImageWrap Value);
    void Render() override;

private:
    TdxBitmap* FBitmap;
    TdxMeshData* FMesh;
    TvxImageWrap FWrapMode = vxImageStretch;
};

class TdxGUIText : public TdxCustomObjectLayer {
    ZF_CLASS(TdxGUIText, TdxCustomObjectLayer)
public:
    explicit TdxGUIText(TComponent* AOwner = nullptr);
    TvxText* TextObject() const { return FTextObject; }
    TvxFont* Font() const;
    void SetFont(TvxFont* Value);
    TvxBrush* Fill() const;
    void SetFill(TvxBrush* Value);
    std::string Text() const;
    void SetText(const std::string& Value);

private:
    TvxText* FTextObject;
};

class TdxGUISelection : public TdxCustomLayer {
    ZF_CLASS(TdxGUISelection, TdxCustomLayer)
public:
    explicit TdxGUISelection(TComponent* AOwner = nullptr);
    float GripSize() const { return FGripSize; }
    void SetGripSize(float Value);
    int MinSize() const { return FMinSize; }
    // A larger minimum grows the frame around its centre.
    void SetMinSize(int Value);
    bool Moving() const { return FMoving; }
    // Left-top, right-top, left-bottom, right-bottom.
    bool GripHot(int Index) const { return FHot[Index]; }

    void MouseLeave() override;
    void Render() override;
    // The grips stick out of the frame and are hit too.
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override;
    void LayerMouseMove(TShiftState Shift, float X, float Y) override;
    void LayerMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void LayerMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

private:
    TvxRect Grip(int Index) const;

    bool FMoving = false;
    TvxPoint FDownPos{};
    bool FDown[4] = {}, FHot[4] = {};
    float FGripSize = 3;
    int FMinSize = 15;
};

class TdxScreenImage : public TdxGUIImage {
    ZF_CLASS(TdxScreenImage, TdxGUIImage)
public:
    using TdxGUIImage::TdxGUIImage;
};

class TdxScreenDummy : public TdxGUILayout {
    ZF_CLASS(TdxScreenDummy, TdxGUILayout)
public:
    using TdxGUILayout::TdxGUILayout;
};

// Paints a canvas layer's buffer: Canvas draws on its premultiplied pixels, ARect is the whole buffer; Update
// (true on entry) tells whether the texture takes what was painted.
using TdxCanvasPaintEvent =
    std::function<void(TObject* Sender, cairo_t* Canvas, const lcl::TRect& ARect, bool& Update)>;

class TdxCustomCanvasLayer : public TdxCustomBufferLayer {
    ZF_CLASS(TdxCustomCanvasLayer, TdxCustomBufferLayer)
public:
    using TdxCustomBufferLayer::TdxCustomBufferLayer;
    // The buffer at its size, then OnLayerPaint on it.
    void BeforePaint() override;
    TdxCanvasPaintEvent OnLayerPaint;
};

class TdxCanvasLayer : public TdxCustomCanvasLayer {
    ZF_CLASS(TdxCanvasLayer, TdxCustomCanvasLayer)
public:
    using TdxCustomCanvasLayer::TdxCustomCanvasLayer;
};

class TdxGUICanvasLayer : public TdxCustomCanvasLayer {
    ZF_CLASS(TdxGUICanvasLayer, TdxCustomCanvasLayer)
public:
    explicit TdxGUICanvasLayer(TComponent* AOwner = nullptr);
};

// Offers the GUI objects ("GUI") and the canvas layers ("Shapes", "GUI") to the designer; the second names
// are registered for streaming only.
void dxGUIObjectsStart();

} // namespace zf
