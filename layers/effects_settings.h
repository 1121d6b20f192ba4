/*
 * Declares five independent holders of effect parameters in two families. Bevel, glow and shadow
 * derive from TPersistent and keep one listener of their own; overlay and stroke derive from
 * TvxBrush, so one object is both the paint and its parameters. In both families a public setter
 * writes the field and then calls the private Changed, so a listener called from there already
 * reads the new value through the getters.
 */
#pragma once
// The settings of the single layer effects: bevel, glow, shadow, colour overlay and outline stroke. Each
// setter acts only on a changed value, marks the change with its action code and reports it; Action keeps the
// code of the latest change (a plain Change or Assign marks the class's base code). The effect set (TvxLayerFX)
// listens and recomputes the layer's effect bitmap.

#include <string>

#include "layers/layer_action.h"
#include "rtl/object.h"
#include "rtl/persistent.h"
#include "vector/core/blend_modes.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"

namespace zf {

enum TvxGlowPosition { vxGlowOuter, vxGlowInner };
// The names stand in enumerator order; a new position needs its name at the same place in this
// list.
ZF_ENUM_NAMES(TvxGlowPosition, "vxGlowOuter", "vxGlowInner")
enum TvxShadowPosition { vxShadowOuter, vxShadowInner };
ZF_ENUM_NAMES(TvxShadowPosition, "vxShadowOuter", "vxShadowInner")
enum TvxStrokePosition { vxStrokeOutside, vxStrokeCenter, vxStrokeInside };
ZF_ENUM_NAMES(TvxStrokePosition, "vxStrokeOutside", "vxStrokeCenter", "vxStrokeInside")

class TvxBevelSettings : public TPersistent {
    ZF_CLASS(TvxBevelSettings, TPersistent)
public:
    TvxLayerAction Action() const { return FAction; }
    float Angle() const { return FAngle; }
    void SetAngle(float value);
    int32_t Size() const { return FSize; }
    void SetSize(int32_t value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    // One listener is held: a new one replaces the old, and an empty function turns reporting off.
    // Setting it reports nothing by itself.
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    void Assign(TPersistent* Source) override;
    // Lets a caller force a report without a changed value. The setters go straight to Changed, so
    // an override of Change does not see their changes.
    virtual void Change();

private:
    void Changed(TvxLayerAction AAction);

    // Starts at the base code, so Action names the bevel even before the first change.
    TvxLayerAction FAction = vxLayerBevel;
    float FAngle = 45;
    int32_t FSize = 10;
    TNotifyEvent FOnChange;
};

// Built like the bevel settings but sharing no code with them: a change to the notification scheme
// has to be made in both classes, and in the shadow's as well.
class TvxGlowSettings : public TPersistent {
    ZF_CLASS(TvxGlowSettings, TPersistent)
public:
    TvxLayerAction Action() const { return FAction; }
    const std::string& Color() const { return FColor; }
    void SetColor(const std::string& value);
    float Opacity() const { return FOpacity; }
    // Not clamped: the effect set's own opacity multiplies it, and 1 or more draws at full strength.
    void SetOpacity(float value);
    TvxGlowPosition Position() const { return FPosition; }
    void SetPosition(TvxGlowPosition value);
    float Size() const { return FSize; }
    void SetSize(float value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    void Assign(TPersistent* Source) override;
    virtual void Change();

private:
    void Changed(TvxLayerAction AAction);

    TvxLayerAction FAction = vxLayerGlow;
    // Kept as the text it was given; SetColor does not check the format, so whoever reads Color
    // has to parse it.
    std::string FColor = "#FFFFFFBE";
    float FOpacity = 1;
    TvxGlowPosition FPosition = vxGlowOuter;
    float FSize = 20;
    TNotifyEvent FOnChange;
};

// The one class here that limits its opacity on entry; glow, overlay and stroke store theirs as
// given.
class TvxShadowSettings : public TPersistent {
    ZF_CLASS(TvxShadowSettings, TPersistent)
public:
    TvxLayerAction Action() const { return FAction; }
    float Angle() const { return FAngle; }
    void SetAngle(float value);
    const std::string& Color() const { return FColor; }
    void SetColor(const std::string& value);
    float Distance() const { return FDistance; }
    void SetDistance(float value);
    float Opacity() const { return FOpacity; }
    // Clamped to 0..1.
    void SetOpacity(float value);
    TvxShadowPosition Position() const { return FPosition; }
    void SetPosition(TvxShadowPosition value);
    float Size() const { return FSize; }
    void SetSize(float value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    void Assign(TPersistent* Source) override;
    virtual void Change();

private:
    void Changed(TvxLayerAction AAction);

    TvxLayerAction FAction = vxLayerShadow;
    float FAngle = -60;
    std::string FColor = "#FF000000";
    float FDistance = 5;
    float FOpacity = 0.75f;
    TvxShadowPosition FPosition = vxShadowOuter;
    float FSize = 5;
    TNotifyEvent FOnChange;
};

// The brush is the overlay's paint; its own changes report vxLayerOverlay.
class TvxOverlaySettings : public TvxBrush {
    ZF_CLASS(TvxOverlaySettings, TvxBrush)
public:
    // Sets the first paint, a solid brush of 0xFFFF0000, through the base constructor; the other
    // starting values are the initialisers below.
    TvxOverlaySettings();
    TvxLayerAction Action() const { return FAction; }
    TvxBlendMode BlendMode() const { return FBlendMode; }
    void SetBlendMode(TvxBlendMode value);
    float Opacity() const { return FOpacity; }
    void SetOpacity(float value);

    // Accepts a plain brush too, which then supplies the paint alone.
    void Assign(TPersistent* Source) override;
    void Change() override;

private:
    // Ends in the base class's Change, not in the override above, so a further subclass that
    // overrides Change is not reached by the setters of this class.
    void Changed(TvxLayerAction AAction);

    TvxLayerAction FAction = vxLayerOverlay;
    TvxBlendMode FBlendMode = vxBlendNormal;
    float FOpacity = 0.75f;
};

// The brush paints the outline; its own changes report vxLayerStroke.
class TvxStrokeSettings : public TvxBrush {
    ZF_CLASS(TvxStrokeSettings, TvxBrush)
public:
    // Starts as a solid 0xFF000000 brush.
    TvxStrokeSettings();
    TvxLayerAction Action() const { return FAction; }
    TvxBlendMode BlendMode() const { return FBlendMode; }
    void SetBlendMode(TvxBlendMode value);
    TvxStrokeCap Cap() const { return FCap; }
    void SetCap(TvxStrokeCap value);
    TvxStrokeDash Dash() const { return FDash; }
    void SetDash(TvxStrokeDash value);
    TvxStrokeJoin Join() const { return FJoin; }
    void SetJoin(TvxStrokeJoin value);
    float Opacity() const { return FOpacity; }
    void SetOpacity(float value);
    TvxStrokePosition Position() const { return FPosition; }
    void SetPosition(TvxStrokePosition value);
    float Thickness() const { return FThickness; }
    void SetThickness(float value);

    void Assign(TPersistent* Source) override;
    void Change() override;

private:
    void Changed(TvxLayerAction AAction);

    TvxLayerAction FAction = vxLayerStroke;
    TvxBlendMode FBlendMode = vxBlendNormal;
    TvxStrokeCap FCap = vxCapFlat;
    TvxStrokeDash FDash = vxDashSolid;
    TvxStrokeJoin FJoin = vxJoinMiter;
    // Full strength at the start, where the overlay begins at 0.75.
    float FOpacity = 1;
    TvxStrokePosition FPosition = vxStrokeOutside;
    float FThickness = 1;
};

} // namespace zf
