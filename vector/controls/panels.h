#pragma once
// Plain styled containers: a panel, a panel with a call-out pointer, a status bar with an optional size grip,
// a tool bar and a selection item. Their look is their style; they only size themselves and pass a few
// values to it.

#include "vector/scene/callout_rectangle.h"
#include "vector/scene/control.h"

namespace zf {

class TvxSelectionItem : public TvxControl {
    ZF_CLASS(TvxSelectionItem, TvxControl)
public:
    explicit TvxSelectionItem(TComponent* AOwner = nullptr);
    // Its children are not painted while it is being designed.
    void PaintChildren() override;
};

class TvxPanel : public TvxControl {
    ZF_CLASS(TvxPanel, TvxControl)
public:
    explicit TvxPanel(TComponent* AOwner = nullptr);
};

class TvxCalloutPanel : public TvxPanel {
    ZF_CLASS(TvxCalloutPanel, TvxPanel)
public:
    explicit TvxCalloutPanel(TComponent* AOwner = nullptr);
    void ApplyStyle() override;
    float CalloutWidth() const { return FCalloutWidth; }
    void SetCalloutWidth(float Value);
    float CalloutLength() const { return FCalloutLength; }
    void SetCalloutLength(float Value);
    TvxCalloutPosition CalloutPosition() const { return FCalloutPosition; }
    void SetCalloutPosition(TvxCalloutPosition Value);
    float CalloutOffset() const { return FCalloutOffset; }
    void SetCalloutOffset(float Value);

private:
    float FCalloutWidth = 23;
    float FCalloutLength = 11;
    TvxCalloutPosition FCalloutPosition = vxCalloutTop;
    float FCalloutOffset = 0;
};

class TvxStatusBar : public TvxControl {
    ZF_CLASS(TvxStatusBar, TvxControl)
public:
    explicit TvxStatusBar(TComponent* AOwner = nullptr);
    void ApplyStyle() override;
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    void SetShowSizeGrip(bool Value);

private:
    bool FShowSizeGrip = true;
};

class TvxToolBar : public TvxControl {
    ZF_CLASS(TvxToolBar, TvxControl)
public:
    explicit TvxToolBar(TComponent* AOwner = nullptr);
};

class TvxHudPanel : public TvxPanel {
    ZF_CLASS(TvxHudPanel, TvxPanel)
public:
    using TvxPanel::TvxPanel;
};

class TvxHudStatusBar : public TvxStatusBar {
    ZF_CLASS(TvxHudStatusBar, TvxStatusBar)
public:
    using TvxStatusBar::TvxStatusBar;
};

} // namespace zf
