/*
 * Adds a text and its look to TvxLayer and decides when the layer must be rendered again.
 * FTextPath and FTextRect are results rather than settings: RenderContent fills them and FxShape
 * hands them out together, so they are as fresh as the last render. The overrides for width,
 * height, angle and EndUpdate call the base first and UpdateLayer after it. The getters of the
 * brushes, the font and the shadow settings give out live objects, whose edits come back through
 * callbacks.
 */
#pragma once
// TvxTextLayer: a free text on the picture, laid out once as a vector outline and fitted into the layer's
// rectangle, so that sizing the layer stretches the lettering; with its own fill, stroke, font style and
// soft drop shadow.

#include <string>

#include "layers/effects_settings.h"
#include "controls/mac_font_style.h"
#include "layers/layer_base.h"
#include "rtl/set.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"

namespace zf {

// The two brushes, the font, the path and the shadow settings are created in the constructor,
// freed in the destructor and not replaced in between, so a pointer from their getters holds as
// long as the layer does.
class TvxTextLayer : public TvxLayer {
    ZF_CLASS(TvxTextLayer, TvxLayer)
public:
    explicit TvxTextLayer(TComponent* AOwner = nullptr);
    ~TvxTextLayer() override;

    void Assign(TPersistent* Source) override;
    void AutoSizeChanged() override;
    void FromString(const std::string& AText) override;
    void RenderContent() override;
    void SetBoundsRect(const TvxRect& R) override;
    // The layer's own rectangle, without the shadow margin that RenderContent adds to BitmapRect.
    TvxRect PicturePlace() const override { return OwnRect(); }
    void SetHeight(float value) override;
    void SetRotateAngle(float value) override;
    void SetScale(float value) override;
    void SetWidth(float value) override;
    void EndUpdate() override;
    // After a completed render the rectangle is in the bitmap's coordinates, margin included.
    TvxLayerFxShape FxShape() override { return {FTextPath, FTextRect, true}; }
    virtual void UpdateLayer();

    TvxBrush* Fill() const { return FFill; }
    // Copies into the brush the layer already has; the caller keeps its own object, and reporting
    // is left to the brush's callback.
    void SetFill(TvxBrush* value) { FFill->Assign(value); }
    float FillOpacity() const { return FFillOpacity; }
    void SetFillOpacity(float value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* value) { FFont->Assign(value); }
    TvxMacFontStyle FontStyle() const { return FFontStyle; }
    void SetFontStyle(TvxMacFontStyle value);
    TvxLayerPaintMode PaintMode() const { return FPaintMode; }
    void SetPaintMode(TvxLayerPaintMode value);
    TvxPathData* TextPath() const { return FTextPath; }
    TvxShadowSettings* ShadowSettings() const { return FShadowSettings; }
    void SetShadowSettings(TvxShadowSettings* value) { FShadowSettings->Assign(value); }
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool value);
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
    const std::string& Text() const { return FText; }
    void SetText(const std::string& value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign value);
    TvxTextAlign TextVAlign() const { return FTextVAlign; }
    void SetTextVAlign(TvxTextAlign value);
    const TvxRect& TextRect() const { return FTextRect; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    // The shadow's offset: (0, 0) unless the shadow shows with some opacity.
    TvxPoint ShadowPos() const;
    const TNotifyEvent& OnFontChange() const { return FOnFontChange; }
    void SetOnFontChange(TNotifyEvent v) { FOnFontChange = std::move(v); }

private:
    void Changed(TvxLayerAction AAction);
    void FontChanged();
    // Width and single-line height of the text in Font.
    TvxPoint MeasuredSize();

    TvxBrush* FFill;
    float FFillOpacity = 1;
    TvxFont* FFont;
    // True only while FontChanged runs.
    bool FFontChanging = false;
    TvxMacFontStyle FFontStyle;
    TvxLayerPaintMode FPaintMode = vxPaintModeStretch;
    TvxPathData* FTextPath;
    TvxShadowSettings* FShadowSettings;
    bool FShowShadow = false;
    TvxBrush* FStroke;
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    float FStrokeOpacity = 1;
    float FStrokeThickness = 1;
    std::string FText;
    TvxTextAlign FTextAlign = vxTextAlignCenter;
    // Starts at the origin and takes the margin at the end of RenderContent: a stretched 100 by 40
    // layer with a margin of 15 and no underline ends with 15, 15, 115, 55.
    TvxRect FTextRect;
    TvxTextAlign FTextVAlign = vxTextAlignCenter;
    bool FWordWrap = false;
    TNotifyEvent FOnFontChange;
};

} // namespace zf
