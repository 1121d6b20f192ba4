#pragma once
// TvxMacMessagePopup: a dark panel that drops from the top edge of its parent (sliding down, or unfolding
// in height), rests there until hidden, and can carry a small close icon and a drop shadow. Its owner fills
// it with the children it needs.

#include "vector/scene/shapes.h"

namespace zf {

class TvxMacPath;
class TvxShadowEffect;

enum TvxMacPlacement { mpCenter, mpLeft, mpRight, mpAbsolute };
ZF_ENUM_NAMES(TvxMacPlacement, "mpCenter", "mpLeft", "mpRight", "mpAbsolute")

class TvxMacMessagePopup : public TvxRectangle {
    ZF_CLASS(TvxMacMessagePopup, TvxRectangle)
public:
    explicit TvxMacMessagePopup(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Loaded() override;
    void DoAnimationFinish(TvxObject* Animation) override;
    void SetPosition(TvxPosition* Value) override;
    void SetVisible(bool Value) override;
    void SetHeight(float Value) override;
    void SetWidth(float Value) override;

    virtual void UpdatePlacement();
    virtual void DoShowing();
    // Drops the popup in from above its parent's top edge (again from the start when already shown).
    virtual void Show();
    // Rolls it up and hides it; returns when done.
    virtual void Hide();

    bool Animate3D() const { return FAnimate3D; }
    void SetAnimate3D(bool Value);
    TvxMacPlacement Placement() const { return FPlacement; }
    void SetPlacement(TvxMacPlacement Value);
    bool ShowCloseButton() const { return FShowCloseButton; }
    void SetShowCloseButton(bool Value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value);
    // The value of the animated property while the popup rests.
    float RestValue() const { return FRestValue; }
    TvxMacPath* CloseIcon() const { return FCloseIcon; }
    TvxShadowEffect* Shadow() const { return FShadow; }

    // Raised once each time a Show has brought the popup to rest.
    const TNotifyEvent& OnShowing() const { return FOnShowing; }
    void SetOnShowing(TNotifyEvent Value) { FOnShowing = std::move(Value); }

private:
    bool FAnimate3D = false;
    float FRestValue = -1;
    TvxMacPath* FCloseIcon = nullptr; // owned
    TvxMacPlacement FPlacement = mpCenter;
    TNotifyEvent FOnShowing;
    TvxShadowEffect* FShadow = nullptr; // owned
    bool FShowCloseButton = false;
    bool FShowShadow = true;
    TvxPoint FLoadedPosition{};
    bool FShowPending = false;
};

} // namespace zf
