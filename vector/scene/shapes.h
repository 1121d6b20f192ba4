#pragma once
// The basic shapes of a scene: TvxShape owns a fill brush, a stroke brush and the stroke settings, and the
// concrete shapes draw themselves in local coordinates with the object's absolute opacity: line, ellipse,
// circle, pie, arc, rectangle (corner kinds, corner and side selection, an inverted mode), the sides
// rectangle of the styles, the rounded rectangle and the soft (blurred) rectangles.

#include "vector/core/canvas.h"
#include "vector/core/path_data.h"
#include "vector/scene/object.h"

namespace zf {

class TvxBrush;

class TvxShape : public TvxVisualObject {
    ZF_CLASS(TvxShape, TvxVisualObject)
public:
    explicit TvxShape(TComponent* AOwner = nullptr);
    ~TvxShape() override;

    // The local rectangle, inset by half the stroke when the stroke shows: the outline stays inside.
    virtual TvxRect ShapeRect();
    // Grown by half the scaled stroke when the stroke shows.
    TvxRect UpdateRect() override;
    // The canvas takes the brushes and the stroke settings.
    void BeforePaint() override;
    void AfterPaint() override;
    virtual void FillChanged();
    virtual void StrokeChanged();

    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value);
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap Value);
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin Value);
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value);

protected:
    bool StrokeShows() const;
    // Stores a value that changes the picture: effect image out of date, repaint.
    template <class V> void ChangeLook(V& field, const V& value, bool effects = true) {
        if (field == value) return;
        field = value;
        if (effects) UpdateEffects();
        Repaint();
    }

    float FStrokeThickness = 1;
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    TvxBrush* FFill = nullptr;   // owned
    TvxBrush* FStroke = nullptr; // owned
};

enum TvxLineType { vxLineNormal, vxLineHorizontal, vxLineVertical };
ZF_ENUM_NAMES(TvxLineType, "vxLineNormal", "vxLineHorizontal", "vxLineVertical")

class TvxLine : public TvxShape {
    ZF_CLASS(TvxLine, TvxShape)
public:
    explicit TvxLine(TComponent* AOwner = nullptr);
    ~TvxLine() override;
    void Paint() override;

    bool Shadow() const { return FShadow; }
    void SetShadow(bool Value) { ChangeLook(FShadow, Value, false); }
    TvxLineType LineType() const { return FLineType; }
    void SetLineType(TvxLineType Value) { ChangeLook(FLineType, Value, false); }
    TvxBrush* ShadowFill() const { return FShadowFill; }
    void SetShadowFill(TvxBrush* Value);
    TvxPosition* ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(TvxPosition* Value);

private:
    void DrawLineIn(TvxCanvas* ACanvas, const TvxRect& R);

    bool FShadow = false;
    TvxLineType FLineType = vxLineNormal;
    TvxBrush* FShadowFill = nullptr;      // owned
    TvxPosition* FShadowOffset = nullptr; // owned
};

class TvxEllipse : public TvxShape {
    ZF_CLASS(TvxEllipse, TvxShape)
public:
    using TvxShape::TvxShape;
    void Paint() override;
    // Inside the ellipse of the whole local rectangle; never for a zero area.
    bool PointInObject(float X, float Y) override;
};

class TvxCircle : public TvxEllipse {
    ZF_CLASS(TvxCircle, TvxEllipse)
public:
    using TvxEllipse::TvxEllipse;
    void Paint() override;
    // The circle: the square of the larger side fitted and centred into ShapeRect.
    TvxRect CircleRect();
};

class TvxPie : public TvxEllipse {
    ZF_CLASS(TvxPie, TvxEllipse)
public:
    using TvxEllipse::TvxEllipse;
    void Paint() override;
    bool PointInObject(float X, float Y) override;
    // The outline: centre, arc from StartAngle sweeping EndAngle - StartAngle, back to the centre.
    void BuildPath(TvxPathData& APath);

    float StartAngle() const { return FStartAngle; }
    void SetStartAngle(float Value) { ChangeLook(FStartAngle, Value, false); }
    float EndAngle() const { return FEndAngle; }
    void SetEndAngle(float Value) { ChangeLook(FEndAngle, Value, false); }

private:
    float FStartAngle = 0;
    float FEndAngle = -90;
};

// EndAngle is the sweep here.
class TvxArc : public TvxEllipse {
    ZF_CLASS(TvxArc, TvxEllipse)
public:
    explicit TvxArc(TComponent* AOwner = nullptr);
    void Paint() override;

    float StartAngle() const { return FStartAngle; }
    void SetStartAngle(float Value) { ChangeLook(FStartAngle, Value, false); }
    float EndAngle() const { return FEndAngle; }
    void SetEndAngle(float Value) { ChangeLook(FEndAngle, Value, false); }

private:
    float FStartAngle = 0;
    float FEndAngle = -90;
};

class TvxRectangle : public TvxShape {
    ZF_CLASS(TvxRectangle, TvxShape)
public:
    using TvxShape::TvxShape;
    void Paint() override;

    bool Inverted() const { return FInverted; }
    void SetInverted(bool Value) { ChangeLook(FInverted, Value, false); }
    float xRadius() const { return FxRadius; }
    virtual void SetxRadius(float Value) { ChangeLook(FxRadius, Value); }
    float yRadius() const { return FyRadius; }
    virtual void SetyRadius(float Value) { ChangeLook(FyRadius, Value); }
    TvxCorners Corners() const { return FCorners; }
    virtual void SetCorners(TvxCorners Value) { ChangeLook(FCorners, Value, false); }
    TvxCornerType CornerType() const { return FCornerType; }
    virtual void SetCornerType(TvxCornerType Value) { ChangeLook(FCornerType, Value); }
    TvxSides Sides() const { return FSides; }
    virtual void SetSides(TvxSides Value) { ChangeLook(FSides, Value); }

protected:
    // Fill and stroke of the rectangle settings into ACanvas at AOpacity.
    void DrawShape(TvxCanvas* ACanvas, float AOpacity);

    bool FInverted = false;
    float FyRadius = 0;
    float FxRadius = 0;
    TvxCorners FCorners = AllCorners;
    TvxCornerType FCornerType = vxCornerRound;
    TvxSides FSides = AllSides;
};

class TvxSidesRectangle : public TvxRectangle {
    ZF_CLASS(TvxSidesRectangle, TvxRectangle)
public:
    using TvxRectangle::TvxRectangle;
};

// The soft shapes draw into a cached bitmap, blurred by trunc(15 * Softness) pixels and inset by as much;
// the cache is redrawn only when the fill or the geometry changed.
class TvxBlurRectangle : public TvxRectangle {
    ZF_CLASS(TvxBlurRectangle, TvxRectangle)
public:
    explicit TvxBlurRectangle(TComponent* AOwner = nullptr);
    ~TvxBlurRectangle() override;
    void Paint() override;
    void FillChanged() override;
    void SetxRadius(float Value) override;
    void SetyRadius(float Value) override;
    void SetCorners(TvxCorners Value) override;
    void SetCornerType(TvxCornerType Value) override;

    float Softness() const { return FSoftness; }
    void SetSoftness(float Value);
    TvxBitmap* Cache() const { return FCache; }

private:
    TvxBitmap* FCache = nullptr; // owned
    float FSoftness = 0;
    bool FDirty = true;
};

class TvxRoundRect : public TvxShape {
    ZF_CLASS(TvxRoundRect, TvxShape)
public:
    using TvxShape::TvxShape;
    void Paint() override;

    TvxCorners Corners() const { return FCorners; }
    virtual void SetCorners(TvxCorners Value) { ChangeLook(FCorners, Value, false); }

protected:
    TvxCorners FCorners = AllCorners;
};

class TvxBlurRoundRect : public TvxRoundRect {
    ZF_CLASS(TvxBlurRoundRect, TvxRoundRect)
public:
    explicit TvxBlurRoundRect(TComponent* AOwner = nullptr);
    ~TvxBlurRoundRect() override;
    void Paint() override;
    void FillChanged() override;
    void SetCorners(TvxCorners Value) override;

    float Softness() const { return FSoftness; }
    void SetSoftness(float Value);
    TvxBitmap* Cache() const { return FCache; }

private:
    TvxBitmap* FCache = nullptr; // owned
    float FSoftness = 0;
    bool FDirty = true;
};

} // namespace zf
