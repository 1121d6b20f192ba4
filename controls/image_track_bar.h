#pragma once
// TvxMacTrackbar: a horizontal slider drawn entirely from small pictures: two caps, a one-pixel middle
// piece stamped along the track (one for the filled part left of the thumb, one for the rest) and a thumb
// with a normal and a dragged picture. Seven looks choose the pictures. The value is a whole number between
// PosMin and PosMax, snapped to multiples of Frequency counted from zero; dragging, a click on the track, the
// arrow keys and a double click (to DblClickSetsTo) change it, and every accepted write fires OnValueChanged.

#include <cstdint>

#include "vector/scene/control.h"

namespace zf {

class TvxBitmap;

enum TvxMacTrackbarStyle : uint8_t {
    tbsITunes, tbsIPhone, tbsCorvanta, tbsAmber, tbsLarge, tbsSimple, tbsSimpleReversed
};
ZF_ENUM_NAMES(TvxMacTrackbarStyle, "tbsITunes", "tbsIPhone", "tbsCorvanta", "tbsAmber", "tbsLarge", "tbsSimple",
              "tbsSimpleReversed")

// The pictures of one look.
class TvxMacTrackbarImages : public TPersistent {
    ZF_CLASS(TvxMacTrackbarImages, TPersistent)
public:
    TvxMacTrackbarImages();
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TvxMacTrackbarStyle Style() const { return FStyle; }
    // Loads the look's six pictures and its Offset, always; an unknown look loads the first look's pictures
    // and keeps Offset.
    void SetStyle(TvxMacTrackbarStyle Value);
    TvxBitmap* Thumb() const { return bmpToff; }

    TvxBitmap* bmpL = nullptr;    // owned: left cap
    TvxBitmap* bmpR = nullptr;    // owned: right cap
    TvxBitmap* bmpM = nullptr;    // owned: middle piece of the filled part
    TvxBitmap* bmpMoff = nullptr; // owned: middle piece of the empty part
    TvxBitmap* bmpToff = nullptr; // owned: thumb
    TvxBitmap* bmpTon = nullptr;  // owned: thumb while dragged
    // How far the caps reach under the thumb's half width.
    int32_t Offset = 0;

private:
    TvxMacTrackbarStyle FStyle = tbsITunes;
};

inline constexpr int32_t cNoDblClickValue = -999999999;

class TvxMacTrackbar : public TvxControl {
    ZF_CLASS(TvxMacTrackbar, TvxControl)
public:
    explicit TvxMacTrackbar(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Paint() override;

    virtual void DoValueChanged();

    int32_t Value() const { return FValue; }
    void SetValue(int32_t Value);
    int32_t PosMin() const { return FPosMin; }
    void SetPosMin(int32_t Value);
    int32_t PosMax() const { return FPosMax; }
    void SetPosMax(int32_t Value);
    int32_t Frequency() const { return FFrequency; }
    void SetFrequency(int32_t Value);
    bool Flooded() const { return FFlooded; }
    void SetFlooded(bool Value);
    int32_t DblClickSetsTo() const { return FDblClickSetsTo; }
    void SetDblClickSetsTo(int32_t Value) { FDblClickSetsTo = Value; }
    TvxMacTrackbarStyle TrackbarStyle() const;
    void SetTrackbarStyle(TvxMacTrackbarStyle Value);
    TvxMacTrackbarImages* Images() const { return FImages; }
    bool Dragging() const { return FDragging; }
    // Width less the thumb's width, as of the last paint (Width until then).
    float TrackLength() const { return FTrackLength; }

    const TNotifyEvent& OnValueChanged() const { return FOnValueChanged; }
    void SetOnValueChanged(TNotifyEvent Value) { FOnValueChanged = std::move(Value); }

private:
    // Snaps, clamps, tells and repaints (the value write after its same-value check).
    void Validate();
    bool OnThumb(TShiftState Shift, float X, float Y);
    float Range() const { return static_cast<float>(FPosMax) - static_cast<float>(FPosMin); }

    bool FFlooded = true;
    bool FDragging = false;
    int32_t FPosMin = 0;
    int32_t FPosMax = 100;
    int32_t FFrequency = 1;
    int32_t FDblClickSetsTo = cNoDblClickValue;
    TNotifyEvent FOnValueChanged;
    TvxMacTrackbarImages* FImages = nullptr; // owned
    int32_t FValue = 25;
    bool FDblClicked = false;
    float FTrackLength = 0;
};

} // namespace zf
