#pragma once
// The brush the user paints on layers with: its settings and the round tip they render (TvxLayerBrush), the
// recorder of one stroke that turns the points of a drag into a stroke bitmap (TvxLayerBrushTrace), and the
// strokes a layer keeps (TvxLayerBrushItems). A mask stroke paints black or white into a layer's mask; a
// paint stroke paints the brush's fill. Stroke bitmaps are not streamed: a trace read back from text is
// rendered again by Refresh.

#include <functional>

#include "rtl/collection.h"
#include "rtl/persistent.h"
#include "vector/core/blend_modes.h"
#include "vector/core/types.h"

namespace zf {

class TvxBitmap;
class TvxBounds;
class TvxBrush;
class TvxPathData;
class TvxPosition;

enum TvxLayeredImageShape { vxShapeNone, vxShapeLine, vxShapeRect, vxShapeEllipse, vxShapePolygon, vxShapeCustom };
ZF_ENUM_NAMES(TvxLayeredImageShape, "vxShapeNone", "vxShapeLine", "vxShapeRect", "vxShapeEllipse",
              "vxShapePolygon", "vxShapeCustom")

class TvxLayerBrush : public TPersistent {
    ZF_CLASS(TvxLayerBrush, TPersistent)
public:
    TvxLayerBrush();
    ~TvxLayerBrush() override;

    virtual void Change();
    // Renders the tip anew from the settings (one dab: the path filled at Opacity, blurred by the feather).
    virtual void UpdateBitmap();
    // Everything but Scale, with one Change and one rendering of the tip at the end.
    void Assign(TPersistent* Source) override;

    TvxBitmap* Bitmap() const { return FBitmap; }
    // Where the tip shape lies in the tip bitmap.
    TvxRect ShapeRect() const { return FShapeRect; }

    TvxBlendMode BlendMode() const { return FBlendMode; }
    void SetBlendMode(TvxBlendMode Value);
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    float Feather() const { return FFeather; }
    void SetFeather(float Value);
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value);
    TvxPathData* Path() const { return FPath; }
    void SetPath(TvxPathData* Value);
    float Pinch() const { return FPinch; }
    void SetPinch(float Value);
    float Pressure() const { return FPressure; }
    void SetPressure(float Value);
    float Radius() const { return FRadius; }
    void SetRadius(float Value);
    float Scale() const { return FScale; }
    void SetScale(float Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    void SetRenderingValue(float& Field, float Value);
    void PartChanged();

    TvxBitmap* FBitmap; // owned
    TvxBlendMode FBlendMode = vxBlendNone;
    TvxRect FShapeRect{};
    TvxBrush* FFill;    // owned
    float FFeather = 0;
    float FOpacity = 1;
    TvxPathData* FPath; // owned
    float FPinch = 0;
    float FPressure = 1;
    float FRadius = 100;
    float FScale = 1;
    TvxBrush* FStroke;  // owned
    TNotifyEvent FOnChange;
    bool FAssigning = false;
};

class TvxLayerBrushPoint : public TCollectionItem {
    ZF_CLASS(TvxLayerBrushPoint, TCollectionItem)
public:
    explicit TvxLayerBrushPoint(TCollection* ACollection = nullptr);
    ~TvxLayerBrushPoint() override;

    virtual void Changed();
    void Assign(TPersistent* Source) override;

    TvxPosition* Position() const { return FPosition; }
    void SetPosition(TvxPosition* Value);
    float X() const;
    void SetX(float Value);
    float Y() const;
    void SetY(float Value);
    TvxPoint Point() const;
    void SetPoint(const TvxPoint& Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    TvxPosition* FPosition; // owned
    TNotifyEvent FOnChange;
};

class TvxLayerBrushTrace;

class TvxLayerBrushPoints : public TOwnedCollection {
    ZF_CLASS(TvxLayerBrushPoints, TOwnedCollection)
public:
    explicit TvxLayerBrushPoints(TvxLayerBrushTrace* ATrace = nullptr);

    TvxLayerBrushPoint* Points(int Index) const;
    // Every new point reports through the list's change operation; Add reports the new point at once.
    TvxLayerBrushPoint* Add() override;
    TvxLayerBrushPoint* AddXY(float X, float Y);
    TvxLayerBrushPoint* AddPoint(const TvxPoint& P);
    void Assign(TPersistent* Source) override;
    // Raises OnChange with the changed point as sender.
    virtual void PointChanged(TObject* Sender);

    TvxLayerBrushTrace* Trace() const { return FTrace; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    TvxLayerBrushTrace* FTrace;
    TNotifyEvent FOnChange;
};

class TvxLayerBrushTrace : public TPersistent {
    ZF_CLASS(TvxLayerBrushTrace, TPersistent)
public:
    TvxLayerBrushTrace();
    ~TvxLayerBrushTrace() override;

    // Raises OnChange unless updating.
    virtual void Change();
    // Paints one dab of the tip centred on (X, Y) into the stroke bitmap, spaced from the last one.
    virtual void PaintAt(float X, float Y);
    // The brush, the mask flag, the rotation, the shape, the update rectangle and the points; the stroke
    // bitmap stays empty, BrushInverted and Scale stay as they were.
    void Assign(TPersistent* Source) override;

    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    // Records a point (un-rotated by the layer's rotation) and, for freehand strokes, paints it.
    TvxLayerBrushPoint* AddPoint(float X, float Y);
    TvxLayerBrushPoint* AddPoint(const TvxPoint& P) { return AddPoint(P.X, P.Y); }
    // Renders the stroke bitmap anew from the points, at the size of UpdateRect.
    void Refresh();
    // What one dab or shape edge around a point may touch, centred on (0, 0).
    TvxRect BrushRect() const;

    TvxBitmap* Bitmap() const { return FBitmap; }
    TvxPoint LastDab() const { return FLastDab; }
    // A mask dab of this stroke went down white (inverted, or with Alt held) since the last Clear.
    bool PaintedWhite() const { return FPaintedWhite; }
    TvxLayerBrush* Brush() const { return FBrush; }
    void SetBrush(TvxLayerBrush* Value);
    bool BrushInverted() const { return FBrushInverted; }
    void SetBrushInverted(bool Value) { FBrushInverted = Value; }
    bool IsMask() const { return FIsMask; }
    void SetIsMask(bool Value) { FIsMask = Value; }
    TvxLayerBrushPoints* Points() const { return FPoints; }
    void SetPoints(TvxLayerBrushPoints* Value);
    float RotateAngle() const { return FRotateAngle; }
    void SetRotateAngle(float Value) { FRotateAngle = Value; }
    TvxPosition* RotateCenter() const { return FRotateCenter; }
    void SetRotateCenter(TvxPosition* Value);
    float Scale() const { return FScale; }
    void SetScale(float Value);
    TvxLayeredImageShape Shape() const { return FShape; }
    void SetShape(TvxLayeredImageShape Value) { FShape = Value; }
    TvxBounds* UpdateRect() const { return FUpdateRect; }
    void SetUpdateRect(TvxBounds* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    void DrawShape();

    TvxBitmap* FBitmap; // owned
    TvxLayerBrush* FBrush; // owned
    bool FBrushInverted = false;
    bool FIsMask = false;
    TvxPoint FLastDab{-999, -999};
    bool FPaintedWhite = false;
    bool FReplaying = false; // Refresh paints the recorded points again: the keyboard has no say then
    TvxLayerBrushPoints* FPoints; // owned
    float FRotateAngle = 0;
    TvxPosition* FRotateCenter; // owned
    float FScale = 1;
    TvxLayeredImageShape FShape = vxShapeNone;
    int FUpdateCount = 0;
    TvxBounds* FUpdateRect; // owned
    TNotifyEvent FOnChange;
};

// Whether the Alt key is held now; the desktop's keyboard state unless a test gives its own answer (nullptr
// restores the desktop's).
void SetBrushAltKeyQuery(std::function<bool()> Query);

class TvxLayerBrushItem : public TCollectionItem {
    ZF_CLASS(TvxLayerBrushItem, TCollectionItem)
public:
    explicit TvxLayerBrushItem(TCollection* ACollection = nullptr);
    ~TvxLayerBrushItem() override;

    virtual void Changed();
    void Assign(TPersistent* Source) override;

    TvxLayerBrushTrace* Trace() const { return FTrace; }
    void SetTrace(TvxLayerBrushTrace* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    TvxLayerBrushTrace* FTrace; // owned
    TNotifyEvent FOnChange;
};

class TvxLayerBrushItems : public TOwnedCollection {
    ZF_CLASS(TvxLayerBrushItems, TOwnedCollection)
public:
    explicit TvxLayerBrushItems(TPersistent* AOwner = nullptr);
    ~TvxLayerBrushItems() override;

    TvxLayerBrushItem* Add() override;
    TvxLayerBrushItem* Items(int Index) const;
    // A new item holding a copy of Trace with its rendered pixels, turned as the list; reported at once.
    TvxLayerBrushItem* AddTrace(TvxLayerBrushTrace* Trace);
    void Assign(TPersistent* Source) override;

    // Raises OnChange with the given sender.
    virtual void ItemChanged(TObject* Sender);
    // Every item's trace takes the list's rotation.
    virtual void UpdateRotation();
    // Then OnChange with the list as sender.
    void Clear() override;

    float RotateAngle() const { return FRotateAngle; }
    void SetRotateAngle(float Value);
    TvxPosition* RotateCenter() const { return FRotateCenter; }
    void SetRotateCenter(TvxPosition* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    float FRotateAngle = 0;
    TvxPosition* FRotateCenter; // owned
    TNotifyEvent FOnChange;
};

} // namespace zf
