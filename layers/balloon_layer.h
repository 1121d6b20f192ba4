/*
 * Declares two layers of which the second builds on the first: the path layer holds an outline
 * with its brushes and stroke settings, and the balloon layer adds a text with its own font,
 * brushes and padding. Both override RenderContent, and UpdateLayer starts as a virtual of the
 * path layer so that the balloon layer can replace that step. The setters for brushes, font and
 * path assign into the object the layer already holds, so a pointer taken from a getter still
 * refers to the layer's object after a set.
 */
#pragma once
// TvxPathLayer: a layer whose picture is a vector outline, filled with one brush and outlined with another;
// the outline's bounding box is fitted into the layer. TvxBalloonLayer: a path layer whose outline is a
// speech balloon and which writes a word-wrapped text into the balloon's inner box.

#include <string>

#include "layers/layer_base.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"

namespace zf {

// A forward declaration is enough because the preset appears below just as a pointer parameter;
// code that calls LoadFromPreset with a preset of its own includes balloon_presets.h itself.
class TvxBalloonPreset;

class TvxPathLayer : public TvxLayer {
    ZF_CLASS(TvxPathLayer, TvxLayer)
public:
    explicit TvxPathLayer(TComponent* AOwner = nullptr);
    ~TvxPathLayer() override;

    void Assign(TPersistent* Source) override;
    void RenderContent() override;
    void SetBoundsRect(const TvxRect& R) override;
    // Takes OwnRect without a scale argument, where the bitmap layer passes its drawing scale.
    TvxRect PicturePlace() const override { return OwnRect(); }
    void SetHeight(float value) override;
    void SetRotateAngle(float value) override;
    void SetWidth(float value) override;
    void EndUpdate() override;
    TvxLayerFxShape FxShape() override { return {FPath, FPathRect, false}; }
    virtual void UpdateLayer();

    TvxBrush* Fill() const { return FFill; }
    // Assigns into FFill and does not keep the pointer passed in, so the caller still has to look
    // after its own brush. FFill must exist by then.
    void SetFill(TvxBrush* value) { FFill->Assign(value); }
    float FillOpacity() const { return FFillOpacity; }
    void SetFillOpacity(float value);
    TvxPathData* Path() const { return FPath; }
    // Same pattern as SetFill: the outline is taken over into FPath, and FPath itself is not
    // exchanged.
    void SetPath(TvxPathData* value) { FPath->Assign(value); }
    const TvxRect& PathRect() const { return FPathRect; }
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* value) { FStroke->Assign(value); }
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap value);
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash value);
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin value);
    float StrokeOpacity() const { return FStrokeOpacity; }
    void SetStrokeOpacity(float value);
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float value);
    const TNotifyEvent& OnPathChange() const { return FOnPathChange; }
    void SetOnPathChange(TNotifyEvent v) { FOnPathChange = std::move(v); }

protected:
    void Changed(TvxLayerAction AAction);

    TvxBrush* FFill;
    float FFillOpacity = 1;
    TvxPathData* FPath;
    // Readable through PathRect but without a setter; FxShape hands it out together with FPath, so
    // the two have to describe the same outline.
    TvxRect FPathRect;
    TvxBrush* FStroke;
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    float FStrokeOpacity = 1;
    float FStrokeThickness = 1;
    TNotifyEvent FOnPathChange;
};

class TvxBalloonLayer : public TvxPathLayer {
    ZF_CLASS(TvxBalloonLayer, TvxPathLayer)
public:
    explicit TvxBalloonLayer(TComponent* AOwner = nullptr);
    ~TvxBalloonLayer() override;

    void Assign(TPersistent* Source) override;
    void DoFxChange() override;
    void DoMaskChange() override;
    void DoTrack(float DX, float DY, float DW, float DH) override;
    void RenderContent() override;
    void SetScale(float value) override;
    void UpdateLayer() override;

    // Applies the preset's text style, fill and outline; its effects stay with the preset.
    void LoadFromPreset(TvxBalloonPreset* APreset);
    // Mirror the outline (and so the tail) and the text padding.
    void FlipHorizontal();
    void FlipVertical();

    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* value) { FFont->Assign(value); }
    TvxTextAlign FontAlign() const { return FFontAlign; }
    void SetFontAlign(TvxTextAlign value);
    TvxBrush* FontFill() const { return FFontFill; }
    void SetFontFill(TvxBrush* value) { FFontFill->Assign(value); }
    TvxBrush* FontStroke() const { return FFontStroke; }
    void SetFontStroke(TvxBrush* value) { FFontStroke->Assign(value); }
    float FontStrokeThickness() const { return FFontStrokeThickness; }
    // A plain store: unlike the setters that are defined out of line, it visibly starts no update,
    // so a caller that wants the new thickness drawn has to see to that.
    void SetFontStrokeThickness(float value) { FFontStrokeThickness = value; }
    const std::string& Text() const { return FText; }
    // Stores the text without rendering; callers wrap it in BeginUpdate/EndUpdate.
    void SetText(const std::string& value);
    const TvxRect& TextRect() const { return FTextRect; }
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* value);

private:
    void Flip(bool Horizontal);

    TvxFont* FFont;
    TvxTextAlign FFontAlign = vxTextAlignCenter;
    TvxBrush* FFontFill;
    TvxBrush* FFontStroke;
    float FFontStrokeThickness = 1;
    bool FLoading = false;
    std::string FText;
    TvxRect FTextRect;
    float FTextInset = 0.05f;
    // Margins as fractions of the balloon's size, not pixels. The built-in padding {0, 0, 0.02,
    // 0.18} on a balloon of 200 x 100 keeps 4 free at the right and 18 at the bottom, where the
    // tail is.
    TvxBounds* FTextPadding;
};

} // namespace zf
