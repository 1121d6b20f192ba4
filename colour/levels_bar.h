#pragma once
// TvxHistogramTrackbar: the input-levels slider under a histogram. Three handles on one track set the black
// point, the midtone and the white point (levels 0..255, black <= grey <= white). Dragging the black or the
// white handle carries the midtone along in proportion; double-clicking a handle resets it.

#include <string>

#include "vector/core/types.h"
#include "vector/scene/control.h"

namespace zf {

class TvxPathData;

class TvxHistogramTrackbar : public TvxControl {
    ZF_CLASS(TvxHistogramTrackbar, TvxControl)
public:
    explicit TvxHistogramTrackbar(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    uint8_t PosBlack() const { return FPosBlack; }
    // At most PosGray and PosWhite, within 0..253.
    void SetPosBlack(uint8_t Value);
    uint8_t PosGray() const { return FPosGray; }
    // Between PosBlack and PosWhite, within 1..254.
    void SetPosGray(uint8_t Value);
    uint8_t PosWhite() const { return FPosWhite; }
    // At least PosBlack and PosGray, within 2..255.
    void SetPosWhite(uint8_t Value);
    // Back to 0, 127 and 255, with one more OnChange at the end.
    void Reset();

    TvxPathData* ThumbBlack() const { return FThumbBlack; }
    void SetThumbBlack(TvxPathData* Value);
    TvxPathData* ThumbGray() const { return FThumbGray; }
    void SetThumbGray(TvxPathData* Value);
    TvxPathData* ThumbWhite() const { return FThumbWhite; }
    void SetThumbWhite(TvxPathData* Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    // Where the handles are drawn and hit; they follow every change of a point and every paint.
    const TvxRect& BlackRect() const { return FBlackRect; }
    const TvxRect& GrayRect() const { return FGrayRect; }
    const TvxRect& WhiteRect() const { return FWhiteRect; }
    bool DraggingBlack() const { return FDragBlack; }
    bool DraggingGray() const { return FDragGray; }
    bool DraggingWhite() const { return FDragWhite; }

    virtual void DoChange();

    // The hint shown away from the handles.
    void SetHint(const std::string& Value) override;
    void DblClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseLeave() override;
    void Paint() override;

private:
    void UpdateHandleRects();
    void EndDrag();
    void DrawHandle(TvxCanvas* ACanvas, TvxPathData* Path, const TvxRect& R, bool Dragged, TvxColor FillColor,
                    TvxColor OutlineColor, float OutlineOpacity, float Opacity);

    uint8_t FPosBlack = 0;
    uint8_t FPosGray = 127;
    uint8_t FPosWhite = 255;
    TvxRect FBlackRect, FGrayRect, FWhiteRect;
    bool FDragBlack = false, FDragGray = false, FDragWhite = false;
    std::string FSavedHint;
    float FPressX = 0;
    uint8_t FPressValue = 0;
    uint8_t FGrayAtPress = 0;
    // The held black or white point moved: told once when the drag ends.
    bool FDragMoved = false;
    bool FOverBlack = false, FOverGray = false, FOverWhite = false;
    TvxPathData* FThumbBlack = nullptr;
    TvxPathData* FThumbGray = nullptr;
    TvxPathData* FThumbWhite = nullptr;
    float FHandleWidth = 8;
    float FHandleHeight = 12;
    TNotifyEvent FOnChange;
};

} // namespace zf
