#pragma once
// TvxMacTextEditBox: a one-line caption on a picture surface. It shows its text on its own background, is
// selected with a move-and-resize frame around it, edited in place after a double click, resized with the
// frame and removed with Delete; it can draw its text as a vector outline with underline, strikeout and
// outline styles.

#include "controls/mac_font_style.h"
#include "vector/controls/text_box.h"

namespace zf {

class TvxMacSelection;

class TvxMacTextEditBox : public TvxTextBox {
    ZF_CLASS(TvxMacTextEditBox, TvxTextBox)
public:
    explicit TvxMacTextEditBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void SetVisible(bool Value) override;
    void SetRotateAngle(float Value) override;
    void DblClick() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void EnterFocus() override;
    void KillFocus() override;
    void MatrixChanged(TObject* Sender) override;
    void SetBounds(float X, float Y, float AWidth, float AHeight) override;
    void Realign() override;
    void ApplyStyle() override;
    void SetText(const std::string& Value) override;
    void FontChanged() override;
    void PaintText(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect) override;
    float GetCharX(int Index) override;

    // Places the grip over the box.
    virtual void UpdateSizeGrip();
    virtual void DoRemove();

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool AutoDeselect() const { return FAutoDeselect; }
    void SetAutoDeselect(bool Value) { FAutoDeselect = Value; }
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxMacFontStyle FontStyle() const { return FFontStyle; }
    void SetFontStyle(TvxMacFontStyle Value);
    bool IsPathText() const { return FIsPathText; }
    void SetIsPathText(bool Value);
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    void SetShowSizeGrip(bool Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    // Stored and streamed; the background keeps its own stroke settings.
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value) { FStrokeThickness = Value; }
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap Value) { FStrokeCap = Value; }
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value) { FStrokeDash = Value; }
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin Value) { FStrokeJoin = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TvxMacSelection* SizeGrip() const { return FSizeGrip; }
    // Whether the caret shows: the box is being edited.
    bool Editing();

    const TNotifyEvent& OnRemove() const { return FOnRemove; }
    void SetOnRemove(TNotifyEvent Value) { FOnRemove = std::move(Value); }
    const TNotifyEvent& OnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent Value) { FOnResize = std::move(Value); }
    const TNotifyEvent& OnFontChange() const { return FOnFontChange; }
    void SetOnFontChange(TNotifyEvent Value) { FOnFontChange = std::move(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Inside the box by a tenth of its width and height from each side.
    bool InInnerRect(float X, float Y) const;
    void EndEditing();

    TvxBrush* FFill = nullptr; // owned
    TvxMacFontStyle FFontStyle;
    TNotifyEvent FOnRemove;
    TNotifyEvent FOnResize;
    TvxBrush* FStroke = nullptr; // owned
    float FStrokeThickness = 1;
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    bool FAutoSize = false;
    bool FAutoDeselect = false;
    bool FTransparent = false;
    bool FIsPathText = false;
    bool FSavedDisableFocusEffect = false;
    bool FTracking = false;
    bool FShowSizeGrip = false;
    TvxMacSelection* FSizeGrip = nullptr; // owned
    std::string FFocusText;
    TNotifyEvent FOnFontChange;
};

} // namespace zf
