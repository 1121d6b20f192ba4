#pragma once
// TvxLayerFX: the effect set every layer owns. It turns the layer's rendered picture into an effect bitmap:
// a hue, saturation and lightness shift, a colour overlay, an outline stroke, a bevel, a glow and a drop
// shadow applied in that order, on a bitmap that grows as far as the stroke, glow and shadow reach.

#include <functional>

#include "layers/effects_settings.h"
#include "layers/layer_action.h"
#include "rtl/object.h"
#include "rtl/persistent.h"
#include "vector/core/bitmap.h"
#include "vector/core/types.h"

namespace zf {

class TvxLayer;

class TvxLayerFX : public TPersistent {
    ZF_CLASS(TvxLayerFX, TPersistent)
public:
    using TCreateArg = TvxLayer*;
    // ALayer may be nullptr (balloon presets stand alone).
    explicit TvxLayerFX(TvxLayer* ALayer = nullptr);
    ~TvxLayerFX() override;
    void BeforeDestruction() override;
    // Only another effect set is taken; ShowBevel and the bevel settings stay.
    void Assign(TPersistent* Source) override;

    virtual void Change();
    virtual void ApplyBevel();
    virtual void ApplyOuterGlow();
    virtual void ApplyHSL();
    virtual void ApplyInnerGlow();
    virtual void ApplyOuterShadow();
    virtual void ApplyInnerShadow();
    virtual void ApplyOverlay();
    virtual void ApplyStroke();
    virtual void Refresh();

    // An effect that paints is switched on (the bevel alone does not count).
    bool HasEffects() const;

    TvxLayer* Layer() const { return FLayer; }
    TvxLayerAction Action() const { return FAction; }
    TvxBevelSettings* BevelSettings() const { return FBevelSettings; }
    void SetBevelSettings(TvxBevelSettings* value) { FBevelSettings->Assign(value); }
    TvxBitmap* Bitmap() const { return FBitmap; }
    const TvxRect& BitmapRect() const { return FBitmapRect; }
    // Where the effect bitmap lies; a layer that moves without rendering again moves it along.
    void SetBitmapRect(const TvxRect& value) { FBitmapRect = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    TvxGlowSettings* GlowSettings() const { return FGlowSettings; }
    void SetGlowSettings(TvxGlowSettings* value) { FGlowSettings->Assign(value); }
    float Hue() const { return FHue; }
    void SetHue(float value);
    float Luminance() const { return FLuminance; }
    void SetLuminance(float value);
    float Opacity() const { return FOpacity; }
    void SetOpacity(float value);
    TvxOverlaySettings* OverlaySettings() const { return FOverlaySettings; }
    void SetOverlaySettings(TvxOverlaySettings* value) { FOverlaySettings->Assign(value); }
    float Saturation() const { return FSaturation; }
    void SetSaturation(float value);
    TvxShadowSettings* ShadowSettings() const { return FShadowSettings; }
    void SetShadowSettings(TvxShadowSettings* value) { FShadowSettings->Assign(value); }
    bool ShowBevel() const { return FShowBevel; }
    void SetShowBevel(bool value);
    bool ShowGlow() const { return FShowGlow; }
    void SetShowGlow(bool value);
    bool ShowOverlay() const { return FShowOverlay; }
    void SetShowOverlay(bool value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool value);
    bool ShowStroke() const { return FShowStroke; }
    void SetShowStroke(bool value);
    TvxStrokeSettings* StrokeSettings() const { return FStrokeSettings; }
    void SetStrokeSettings(TvxStrokeSettings* value) { FStrokeSettings->Assign(value); }
    // How far the effect bitmap reaches beyond the layer picture: left, top, right, bottom.
    const TvxRect& Margins() const { return FMargins; }
    void SetMargins(const TvxRect& value) { FMargins = value; }
    // Marks both shape caches stale (the layer's InvalidateBuffers).
    void InvalidateCaches();
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    // Called with the effect set at the start of its destruction.
    const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(TNotifyEvent value) { FOnDestroy = std::move(value); }

protected:
    // Takes over a settings object's action code and recomputes.
    void SettingsChanged(TvxLayerAction AAction);
    void SetSwitch(bool& field, bool value, TvxLayerAction AAction);
    void SetValue(float& field, float value, TvxLayerAction AAction);

private:
    TvxLayer* FLayer;
    TNotifyEvent FOnDestroy;
    TvxBitmap* FOverlayCache;
    TvxBitmap* FStrokeCache;
    TvxRect FLastLayerRect;
    bool FOverlayDirty = true;
    bool FStrokeDirty = true;
    TvxLayerAction FAction = vxLayerFX;
    TvxBevelSettings* FBevelSettings;
    TvxBitmap* FBitmap;
    TvxRect FBitmapRect;
    bool FEnabled = true;
    TvxGlowSettings* FGlowSettings;
    float FHue = 0;
    float FLuminance = 0;
    float FOpacity = 1;
    TvxOverlaySettings* FOverlaySettings;
    TvxRect FMargins;
    float FSaturation = 0;
    TvxShadowSettings* FShadowSettings;
    bool FShowBevel = false, FShowGlow = false, FShowOverlay = false, FShowShadow = false, FShowStroke = false;
    TvxStrokeSettings* FStrokeSettings;
    TNotifyEvent FOnChange;
};

// The target's silhouette in the brush's paint: covered pixels take the paint at their coverage, uncovered
// ones ABackground when it is not 0.
void FillCoverage(TvxBitmap* ATarget, TvxBrush* ABrush, TvxColor ABackground);

} // namespace zf
