/*
 * Declares an image control that keeps its corner and outline settings as plain fields, which
 * Paint reads afresh each time. The setters for plain values go through Change, which stores a new
 * value and asks for a repaint, so a setting takes effect with the next drawing and needs no other
 * update. The outline brush is different: it is an object made in AfterConstruction and freed in
 * BeforeDestruction.
 */
#pragma once
// TvxRoundImage: the kit's image control drawn through a rounded-rectangle clip, with an optional outline.

#include "vector/core/canvas.h"
#include "vector/core/path_data.h"
#include "vector/scene/image_object.h"

namespace zf {

class TvxBrush;

class TvxRoundImage : public TvxImage {
    ZF_CLASS(TvxRoundImage, TvxImage)
public:
    using TvxImage::TvxImage;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;

    TvxCorners Corners() const { return FCorners; }
    void SetCorners(TvxCorners Value) { Change(FCorners, Value); }
    TvxCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TvxCornerType Value) { Change(FCornerType, Value); }
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value) { FStroke = Value; }
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap Value) { Change(FStrokeCap, Value); }
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value) { Change(FStrokeDash, Value); }
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin Value) { Change(FStrokeJoin, Value); }
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value) { Change(FStrokeThickness, Value); }
    float xRadius() const { return FxRadius; }
    void SetxRadius(float Value) { Change(FxRadius, Value); }
    float yRadius() const { return FyRadius; }
    void SetyRadius(float Value) { Change(FyRadius, Value); }

private:
    // An equal value returns early, so setting xRadius to 5 when it is already 5 costs no repaint.
    template <class V> void Change(V& Field, const V& Value) {
        if (Field == Value) return;
        Field = Value;
        Repaint();
    }

    TvxCorners FCorners = AllCorners;
    TvxCornerType FCornerType = vxCornerRound;
    // Null until AfterConstruction has run; Paint reads its style without a null test.
    TvxBrush* FStroke = nullptr; // owned
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    float FStrokeThickness = 1;
    float FxRadius = 5;
    float FyRadius = 5;
    bool FRendering = false; // drawing the picture the plain image's way into the off-screen bitmap
};

} // namespace zf
