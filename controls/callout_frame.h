/*
 * Declares a call-out panel that wraps a hosted form and a bar of buttons. The base panel drives
 * it through virtual calls: a change of width or height arrives in Resized, and pointer changes
 * arrive in the two callout setters. Size also travels the other way, from the loaded form to the
 * panel.
 */
#pragma once
// TvxMacCalloutFrame: a movable call-out panel hosting a dialog frame form, with "Apply", "Cancel" and
// "Save As..." buttons in a bar and small close and reset icons. The buttons only raise events; the owner
// decides what they do.

#include "controls/callout_panel.h"

namespace zf {

class TvxFrameFormFrame;
class TvxHudCornerButton;
class TvxMacPath;
class TvxRectangle;
class TvxShadowEffect;

// The name strings below stand in the same order as these values, so extend both together.
enum TvxMacCalloutFrameOption { cfoAllowSave, cfoAllowReset };
ZF_ENUM_NAMES(TvxMacCalloutFrameOption, "cfoAllowSave", "cfoAllowReset")
using TvxMacCalloutFrameOptions = Set<TvxMacCalloutFrameOption>;

class TvxMacCalloutFrame : public TvxMacCallOut {
    ZF_CLASS(TvxMacCalloutFrame, TvxMacCallOut)
public:
    explicit TvxMacCalloutFrame(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;
    // The base class calls this too: its AfterConstruction sets 12, a drag away from home sets 0,
    // and a snap home restores the saved length. An override therefore runs on every step of a
    // drag.
    void SetCalloutLength(float Value) override;
    // The base AfterConstruction also calls this one, with vxCalloutTop, so it can run before the
    // panel has been given its final side.
    void SetCalloutPosition(TvxCalloutPosition Value) override;

    TvxMacCalloutFrameOptions Options() const { return FOptions; }
    void SetOptions(TvxMacCalloutFrameOptions Value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value);
    TvxFrameFormFrame* Frame() const { return FFrame; }
    TvxRectangle* ButtonBar() const { return FBar; }
    TvxMacPath* CloseIcon() const { return FCloseIcon; }
    TvxMacPath* ResetIcon() const { return FResetIcon; }
    TvxHudCornerButton* ApplyButton() const { return FApply; }
    TvxHudCornerButton* CancelButton() const { return FCancel; }
    TvxHudCornerButton* SaveButton() const { return FSave; }
    TvxShadowEffect* ShadowEffect() const { return FShadow; }

    // The getters return a reference to the stored handler, not a copy, so a reference kept across
    // a setter call sees the new handler.
    const TNotifyEvent& OnApply() const { return FOnApply; }
    void SetOnApply(TNotifyEvent Value) { FOnApply = std::move(Value); }
    const TNotifyEvent& OnCancel() const { return FOnCancel; }
    void SetOnCancel(TNotifyEvent Value) { FOnCancel = std::move(Value); }
    const TNotifyEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TNotifyEvent Value) { FOnClose = std::move(Value); }
    const TNotifyEvent& OnReset() const { return FOnReset; }
    void SetOnReset(TNotifyEvent Value) { FOnReset = std::move(Value); }
    const TNotifyEvent& OnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent Value) { FOnResize = std::move(Value); }
    const TNotifyEvent& OnSave() const { return FOnSave; }
    void SetOnSave(TNotifyEvent Value) { FOnSave = std::move(Value); }

protected:
    // Called by the base SetWidth and SetHeight, once for each, so setting both runs it twice, the
    // first time with the old height still in place.
    void Resized() override;
    virtual void DoApply();
    virtual void DoCancel();
    virtual void DoClose();
    virtual void DoReset();
    virtual void DoSave();
    // The content frame's OnInitialize: the panel takes the loaded form's size.
    void FrameInitialized(TObject* Sender);

private:
    void LayoutForSide();
    TvxMacPath* NewIcon(const char* PathData, float Size);
    TvxHudCornerButton* NewButton(const char* Text, TvxAlign Align, float Width);

    TvxShadowEffect* FShadow = nullptr; // owned when shown
    TNotifyEvent FOnApply, FOnCancel, FOnClose, FOnReset, FOnResize, FOnSave;
    bool FShowShadow = false;
    TvxMacCalloutFrameOptions FOptions{cfoAllowSave, cfoAllowReset};
    // The child pointers start as null, and the getters above hand them out unchecked.
    TvxRectangle* FBar = nullptr;
    TvxFrameFormFrame* FFrame = nullptr;
    TvxMacPath* FCloseIcon = nullptr;
    TvxMacPath* FResetIcon = nullptr;
    TvxHudCornerButton* FApply = nullptr;
    TvxHudCornerButton* FCancel = nullptr;
    TvxHudCornerButton* FSave = nullptr;
};

} // namespace zf
