#pragma once
// Balloon presets: style bundles (balloon fill and outline, text font and colours) that a balloon takes with
// TvxBalloonLayer::LoadFromPreset. A preset is a full effect set; its overlay brush stands for the balloon's
// fill and its stroke settings for the balloon's outline.

#include "layers/effects_layer_fx.h"
#include "layers/layer_lists.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"

namespace zf {

class TvxBalloonPreset : public TvxLayerFX {
    ZF_CLASS(TvxBalloonPreset, TvxLayerFX)
public:
    explicit TvxBalloonPreset(TvxLayer* ALayer = nullptr);
    ~TvxBalloonPreset() override;

    TvxFont* Font() const { return FFont; }
    TvxBrush* FontFill() const { return FFontFill; }
    TvxBrush* FontStroke() const { return FFontStroke; }
    float FontStrokeThickness() const { return FFontStrokeThickness; }
    void SetFontStrokeThickness(float value);

private:
    TvxFont* FFont;
    TvxBrush* FFontFill;
    TvxBrush* FFontStroke;
    float FFontStrokeThickness = 1;
};

class TvxBalloonPresets : public TvxObjectList {
    ZF_CLASS(TvxBalloonPresets, TvxObjectList)
public:
    // nullptr outside the list; another kind of object raises EInvalidCast.
    TvxBalloonPreset* Items(int i) const;
    void SetItems(int i, TvxBalloonPreset* value) { TvxObjectList::SetItems(i, value); }
    // Appends the preset and reports its changes through OnPresetChange.
    int Add(TObject* Obj) override;
    virtual void DoPresetChange(TvxBalloonPreset* APreset);
    // A new preset (ALayer may be nullptr), added.
    virtual TvxBalloonPreset* AddPreset(TvxLayer* ALayer);

    const TNotifyEvent& OnPresetChange() const { return FOnPresetChange; }
    void SetOnPresetChange(TNotifyEvent v) { FOnPresetChange = std::move(v); }

private:
    TNotifyEvent FOnPresetChange;
};

} // namespace zf
