#pragma once
// TvxMacLabel: the kit label with a one-colour shadow copy of its text drawn a little higher underneath,
// the engraved look of light captions on dark panels; it pads its style's text part and measures its text at
// each paint. TvxMacPanel: the kit panel with its own fill, stroke and corners handed to the canvas, and
// fades in and out with Show and Hide.

#include <string>

#include "vector/controls/panels.h"
#include "vector/controls/text_control.h"

namespace zf {

class TvxBounds;
class TvxText;

class TvxMacLabel : public TvxLabel {
    ZF_CLASS(TvxMacLabel, TvxLabel)
public:
    explicit TvxMacLabel(TComponent* AOwner = nullptr);
    ~TvxMacLabel() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void FontChanged() override;

    // The colour of FontFill; "#FFFFFFFF" without one.
    std::string FontColor() const;
    void SetFontColor(const std::string& Value);
    bool Shadow() const { return FShadow; }
    void SetShadow(bool Value);
    float ShadowSize() const { return FShadowSize; }
    void SetShadowSize(float Value);
    // Kept within 0..1.
    float ShadowOpacity() const { return FShadowOpacity; }
    void SetShadowOpacity(float Value);
    const std::string& ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const std::string& Value);
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* Value);
    // Measured at each paint; 0 before the first.
    float TextWidth() const { return FTextWidth; }
    float TextHeight() const { return FTextHeight; }

private:
    TvxText* FTextPart = nullptr;
    std::string FShadowColor = "#FF000000";
    float FShadowOpacity = 1;
    float FShadowSize = 1;
    bool FShadow = true;
    float FTextHeight = 0;
    TvxBounds* FTextPadding = nullptr; // owned
    float FTextWidth = 0;
};

class TvxMacPanel : public TvxPanel {
    ZF_CLASS(TvxMacPanel, TvxPanel)
public:
    explicit TvxMacPanel(TComponent* AOwner = nullptr);
    ~TvxMacPanel() override;
    void BeforePaint() override;

    virtual void FillChanged();
    virtual void StrokeChanged();
    // Fades in from the current opacity to 1 (when hidden); returns at once.
    virtual void Show();
    // Fades out to 0 and then hides (when visible); returns when the fade has ended.
    virtual void Hide();

    TvxCorners Corners() const { return FCorners; }
    void SetCorners(TvxCorners Value) { Change(FCorners, Value, false); }
    TvxCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TvxCornerType Value) { Change(FCornerType, Value, false); }
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value) { FFill->Assign(Value); }
    float Radius() const { return FRadius; }
    void SetRadius(float Value) { Change(FRadius, Value, true); }
    TvxSides Sides() const { return FSides; }
    void SetSides(TvxSides Value) { Change(FSides, Value, false); }
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap Value) { Change(FStrokeCap, Value, true); }
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value) { Change(FStrokeDash, Value, true); }
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin Value) { Change(FStrokeJoin, Value, true); }
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value) { FStrokeThickness = Value; }

private:
    template <class V> void Change(V& Field, V Value, bool Effects) {
        if (Field == Value) return;
        Field = Value;
        if (Effects) UpdateEffects();
        Repaint();
    }

    TvxCorners FCorners{};
    TvxCornerType FCornerType = vxCornerRound;
    TvxBrush* FFill = nullptr; // owned
    float FRadius = 0;
    TvxSides FSides{};
    TvxBrush* FStroke = nullptr; // owned
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    float FStrokeThickness = 1;
};

} // namespace zf
