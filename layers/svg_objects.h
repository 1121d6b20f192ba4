#pragma once
// What the SVG reader turns a document into: one TvxSvgPath per path element (outline, fill, stroke,
// opacity and its place in the drawing), one TvxSvgGradient per gradient definition, TvxSvgBitmap for
// embedded pictures, each kind in a list that owns its items.

#include <string>

#include "rtl/lists.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"

namespace zf {

class TvxBrush;
class TvxPosition;
class TvxSvgGradient;
class TvxVisualObject;

class TvxSvgPath : public TvxPathData {
    ZF_CLASS(TvxSvgPath, TvxPathData)
public:
    // AOwner (the drawing control) gives the size within which flips mirror; it may be nullptr.
    explicit TvxSvgPath(TvxVisualObject* AOwner = nullptr);
    ~TvxSvgPath() override;

    void Change() override;
    // Mirror the outline and move the rectangle to the mirrored place in the owner.
    void FlipHorizontal() override;
    void FlipVertical() override;

    TvxBrush* Fill() const { return FFill; }
    TvxBrush* Stroke() const { return FStroke; }
    // Where the outline is drawn, relative to the top-left corner of the union of the drawing's paths.
    const TvxRect& Rect() const { return FRect; }
    void SetRect(const TvxRect& Value) { FRect = Value; }
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value);
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap Value);
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin Value);
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value);
    // The gradient the fill came from (not owned; it lives in the same drawing's gradient list).
    TvxSvgGradient* Gradient() const { return FGradient; }
    void SetGradient(TvxSvgGradient* Value) { FGradient = Value; }
    TvxVisualObject* Owner() const { return FOwner; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    virtual void FillChanged(TObject* Sender);
    virtual void StrokeChanged(TObject* Sender);
    // Called by both flips after the outline is mirrored.
    virtual void Flipped() {}

private:
    template <class V> void ChangeValue(V& Field, const V& Value);

    TvxBrush* FFill; // owned
    TvxRect FRect{};
    TNotifyEvent FOnChange;
    float FOpacity = 1;
    TvxVisualObject* FOwner;
    TvxBrush* FStroke; // owned
    float FStrokeThickness = 1;
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    TvxSvgGradient* FGradient = nullptr;
};

class TvxSvgGradient : public TvxGradient {
    ZF_CLASS(TvxSvgGradient, TvxGradient)
public:
    // A gradient with no colour stops.
    TvxSvgGradient();

    // The stops in reverse order, each offset o becoming 1 - o.
    void InvertPoints();

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    // The r, cx and cy attributes of a radial gradient, in document units.
    float SvgRadius() const { return FSvgRadius; }
    void SetSvgRadius(float Value) { FSvgRadius = Value; }
    TvxPoint SvgCenter() const { return FSvgCenter; }
    void SetSvgCenter(const TvxPoint& Value) { FSvgCenter = Value; }

private:
    std::string FName;
    float FSvgRadius = 0;
    TvxPoint FSvgCenter{};
};

class TvxSvgBitmap : public TvxBitmap {
    ZF_CLASS(TvxSvgBitmap, TvxBitmap)
public:
    explicit TvxSvgBitmap(int AWidth = 0, int AHeight = 0);
    ~TvxSvgBitmap() override;

    float Opacity() const { return FOpacity; }
    // Kept within 0..1.
    void SetOpacity(float Value);
    TvxPosition* Position() const { return FPosition; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    virtual void DoChange();

private:
    TNotifyEvent FOnChange;
    float FOpacity = 1;
    TvxPosition* FPosition; // owned
};

class TvxSvgPathList : public TObjectList {
    ZF_CLASS(TvxSvgPathList, TObjectList)
public:
    TvxSvgPathList() : TObjectList(true) {}
    TvxSvgPath* Items(int Index) const { return dynamic_cast<TvxSvgPath*>(TObjectList::Items(Index)); }
    // The union of the outlines' bounds; the empty rectangle for an empty list.
    TvxRect UnionRect() const;
    // New paths with the brushes, the stroke settings and the outline of the source's (not the opacity, the
    // rectangle or the gradient).
    void Assign(TvxSvgPathList* Source);
};

class TvxSvgGradientList : public TObjectList {
    ZF_CLASS(TvxSvgGradientList, TObjectList)
public:
    TvxSvgGradientList() : TObjectList(true) {}
    TvxSvgGradient* Items(int Index) const { return dynamic_cast<TvxSvgGradient*>(TObjectList::Items(Index)); }
    // The first gradient of that name in any letter case; nullptr when none.
    TvxSvgGradient* GradientByName(const std::string& Name) const;
    // New gradients with the kit gradient, the name and the kit radius of the source's.
    void Assign(TvxSvgGradientList* Source);
};

class TvxSvgBitmapList : public TObjectList {
    ZF_CLASS(TvxSvgBitmapList, TObjectList)
public:
    TvxSvgBitmapList() : TObjectList(true) {}
    TvxSvgBitmap* Items(int Index) const { return dynamic_cast<TvxSvgBitmap*>(TObjectList::Items(Index)); }
    // The union of (0, 0, width, height) of every bitmap, positions left out; empty for an empty list.
    TvxRect UnionRect() const;
    // New bitmaps with the pixels and the position of the source's.
    void Assign(TvxSvgBitmapList* Source);
};

} // namespace zf
