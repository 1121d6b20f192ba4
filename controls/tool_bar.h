#pragma once
// The dark tool bars: TvxMacToolBar (a kit tool bar with four gradient presets and three highlight lines on
// top), TvxMacToolButton (caption under a glyph or picture, a framed hover look, stays pressed with a blue
// glyph, exclusive groups, press-and-hold) and TvxMacToolDivider (a dashed vertical separator).

#include "controls/hold_click.h"
#include "vector/controls/panels.h"
#include "vector/controls/picture_buttons.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxBitmap;
class TvxText;

enum TvxToolbarStyle : uint8_t { tbsBlack, tbsBlue, tbsSilver, tbsCustom };
ZF_ENUM_NAMES(TvxToolbarStyle, "tbsBlack", "tbsBlue", "tbsSilver", "tbsCustom")

class TvxMacToolBar : public TvxToolBar {
    ZF_CLASS(TvxMacToolBar, TvxToolBar)
public:
    explicit TvxMacToolBar(TComponent* AOwner = nullptr);
    ~TvxMacToolBar() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Paint() override;
    void ApplyStyle() override;

    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value) { FFill->Assign(Value); }
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }
    int StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(int Value);
    bool ToggleStyle() const { return FToggleStyle; }
    void SetToggleStyle(bool Value) { FToggleStyle = Value; }
    TvxToolbarStyle ToolbarStyle() const { return FToolbarStyle; }
    void SetToolbarStyle(TvxToolbarStyle Value);

private:
    TvxBrush* FFill = nullptr;   // owned
    TvxBrush* FStroke = nullptr; // owned
    int FStrokeThickness = 1;
    bool FToggleStyle = false;
    TvxToolbarStyle FToolbarStyle = tbsCustom; // the set-up sets tbsBlack
};

class TvxMacToolDivider : public TvxLine {
    ZF_CLASS(TvxMacToolDivider, TvxLine)
public:
    explicit TvxMacToolDivider(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void Paint() override;
};

class TvxMacToolButton : public TvxToolPathButton {
    ZF_CLASS(TvxMacToolButton, TvxToolPathButton)
public:
    explicit TvxMacToolButton(TComponent* AOwner = nullptr);
    ~TvxMacToolButton() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Paint() override;
    void ApplyStyle() override;
    void SetIsPressed(bool Value) override;
    void PathChanged() override;
    void FontFillChanged() override;
    // The kit's handling; then a button without a picture takes its action's image from the action list's
    // kit image list, at the list's image width.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

    // The glyph in the pressed (blue) or normal (grey) gradient; pressed also releases the group.
    virtual void UpdatePathFill(bool Down);
    virtual void DoHoldClick();
    virtual void UpdateGroup();

    // The parent when it is a tool bar of the set, else nullptr.
    TvxMacToolBar* ToolBar() const;

    bool AllowHover() const { return FAllowHover; }
    void SetAllowHover(bool Value) { FAllowHover = Value; }
    bool AutoPress() const { return FAutoPress; }
    void SetAutoPress(bool Value) { FAutoPress = Value; }
    TvxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TvxBitmap* Value);
    TvxButtonLayout BitmapLayout() const { return FBitmapLayout; }
    void SetBitmapLayout(TvxButtonLayout Value);
    float BitmapOpacity() const { return FBitmapOpacity; }
    void SetBitmapOpacity(float Value);
    float BitmapSpacing() const { return FBitmapSpacing; }
    void SetBitmapSpacing(float Value) { ChangeBitmapValue(FBitmapSpacing, Value); }
    float BitmapSize() const { return FBitmapSize; }
    void SetBitmapSize(float Value) { ChangeBitmapValue(FBitmapSize, Value); }
    float BitmapPadding() const { return FBitmapPadding; }
    void SetBitmapPadding(float Value) { ChangeBitmapValue(FBitmapPadding, Value); }
    int Group() const { return FGroup; }
    void SetGroup(int Value) { FGroup = Value; }
    TvxBrush* FontFillPressed() const { return FFontFillPressed; }
    void SetFontFillPressed(TvxBrush* Value) { FFontFillPressed->Assign(Value); }
    bool HasPopup() const { return FHasPopup; }
    void SetHasPopup(bool Value) { FHasPopup = Value; }
    int HoldClickDelay() const { return FHold.Delay(); }
    void SetHoldClickDelay(int Value) { FHold.SetDelay(Value); }
    const TNotifyEvent& OnHoldClick() const { return FOnHoldClick; }
    void SetOnHoldClick(TNotifyEvent Value) { FOnHoldClick = std::move(Value); }
    bool ShowSides() const { return FShowSides; }
    void SetShowSides(bool Value);
    TvxSides Sides() const { return FSides; }
    void SetSides(TvxSides Value);
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* Value) { FTextPadding->Assign(Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    const THoldClick& Hold() const { return FHold; }

protected:
    void UpdateImage();
    // The style name for the current path and hover state.
    void ChooseStyle(bool Hover);
    void Restyle();
    void ChangeBitmapValue(float& Field, float Value);

    bool FAllowHover = true;
    THoldClick FHold;
    bool FAutoPress = true;
    TvxBitmap* FBitmap = nullptr; // owned
    TvxButtonLayout FBitmapLayout = vxGlyphLeft;
    float FBitmapOpacity = 1;
    float FBitmapSpacing = 0;
    float FBitmapSize = 32;
    float FBitmapPadding = 2;
    int FGroup = 0;
    TvxBrush* FFontFillPressed = nullptr; // owned
    bool FHasPopup = false;
    TNotifyEvent FOnHoldClick;
    bool FShowSides = false;
    TvxSides FSides = AllSides;
    TvxBounds* FTextPadding = nullptr; // owned
    bool FTransparent = true;
    bool FBuilt = false; // the set-up has made the brushes, picture and padding
};

} // namespace zf
