#pragma once
// TvxMacSwitch: an on/off switch drawn in code, a track with a knob at one end for off and the other for
// on, in five looks (vertical and horizontal, round and square, and a phone-style slider with ON and OFF).
// A click toggles it; the knob jumps.

#include "vector/scene/control.h"

namespace zf {

class TvxBrush;

enum TvxMacSwitchStyle { ssVertRound, ssVertSquare, ssHorzRound, ssHorzSquare, ssIPhone };
ZF_ENUM_NAMES(TvxMacSwitchStyle, "ssVertRound", "ssVertSquare", "ssHorzRound", "ssHorzSquare", "ssIPhone")

class TvxMacSwitch : public TvxControl {
    ZF_CLASS(TvxMacSwitch, TvxControl)
public:
    using TvxControl::TvxControl;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Click() override;
    void Paint() override;

    virtual void DoChange();
    virtual void PaintRound();
    virtual void PaintSquare();
    virtual void PaintIPhone();

    // The light's two gradient colours for the current state; Dim says whether the style dims while off.
    std::pair<std::string, std::string> LightColors(bool Dim) const;

    bool IsOn() const { return FIsOn; }
    void SetIsOn(bool Value);
    bool ShowLight() const { return FShowLight; }
    void SetShowLight(bool Value);
    bool LightAutoDim() const { return FLightAutoDim; }
    void SetLightAutoDim(bool Value) { FLightAutoDim = Value; }
    const std::string& LightColorStart() const { return FLightColorStart; }
    void SetLightColorStart(const std::string& Value);
    const std::string& LightColorStop() const { return FLightColorStop; }
    void SetLightColorStop(const std::string& Value);
    TvxMacSwitchStyle SwitchStyle() const { return FSwitchStyle; }
    void SetSwitchStyle(TvxMacSwitchStyle Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    // The knob's square inset by A, at the end of the state.
    TvxRect KnobRect(float A) const;
    void PaintTrackAndKnob(bool Round);

    bool FIsOn = false;
    bool FShowLight = true;
    bool FLightAutoDim = true;
    std::string FLightColorStart = "#FF1CA40C";
    std::string FLightColorStop = "#FF77BEAB";
    TvxMacSwitchStyle FSwitchStyle = ssVertRound;
    TNotifyEvent FOnChange;
};

} // namespace zf
