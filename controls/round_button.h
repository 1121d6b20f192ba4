/*
 * Holds the look, pressed state and popup link of the button, and decides through its setters what
 * a change sets off. Glyph settings go through ChangePath, which skips equal values and stays
 * quiet while loading. Setters for owned objects copy into the existing object by Assign, so the
 * button keeps its own instance and the handlers attached to it. Those objects exist from
 * AfterConstruction until BeforeDestruction, and such setters may be called only in between. Some
 * plain setters just store a value, which shows at the next paint.
 */
#pragma once
// TvxMacRoundButton: the pill-shaped push button of the set. It draws itself: a gradient body in one of four
// colour schemes (or a custom fill), an engraved caption, an optional picture or vector glyph, an optional
// drop-down arrow that opens a popup, a toggle mode and radio-like groups.

#include <string>

#include "controls/bitmap_settings.h"
#include "vector/core/font.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxBitmap;
class TvxPathData;
class TvxPopup;
class TvxTimer;

// mbsCustom has no colour table; it leaves the fill and outline to the user.
enum TvxMacRoundButtonStyle : uint8_t { mbsSilver, mbsBlack, mbsGraphite, mbsBlue, mbsCustom };
// The names follow the order of the enum, so a new style must be added to both lines at the same
// position.
ZF_ENUM_NAMES(TvxMacRoundButtonStyle, "mbsSilver", "mbsBlack", "mbsGraphite", "mbsBlue", "mbsCustom")

class TvxMacRoundButton : public TvxShape {
    ZF_CLASS(TvxMacRoundButton, TvxShape)
public:
    explicit TvxMacRoundButton(TComponent* AOwner = nullptr);
    // Frees nothing itself: the owned objects are released in BeforeDestruction.
    ~TvxMacRoundButton() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Assign(TPersistent* Source) override;
    void SetVisible(bool Value) override;
    void SetWidth(float Value) override;
    void SetHeight(float Value) override;
    void SetBoundsRect(const TvxRect& R) override;
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Paint() override;

    virtual void PathChanged();
    virtual void DoChange();
    // Hook for derived classes, called after SetWidth, SetHeight and SetBoundsRect. The first
    // calls come from AfterConstruction, before the owned objects exist.
    virtual void SizeChanged() {}
    // Opens the popup and raises the two events around it; it never closes one.
    virtual void DoDropDown();
    virtual void UpdateGroup();
    // Toggles: closes an open popup, otherwise calls DoDropDown. Either way it suppresses the
    // click of the running gesture.
    virtual void OpenDropDown();

    TvxMacRoundButtonStyle ButtonStyle() const { return FButtonStyle; }
    // Always rebuilds the body colours for the current pressed and hover state.
    void SetButtonStyle(TvxMacRoundButtonStyle Value);
    bool IsDown() const { return FIsDown; }
    void SetIsDown(bool Value);
    bool StayDown() const { return FStayDown; }
    void SetStayDown(bool Value) { FStayDown = Value; }
    int Group() const { return FGroup; }
    // Just stores the number. Siblings are released when a button of the group next goes down, not
    // here.
    void SetGroup(int Value) { FGroup = Value; }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TvxTextAlign Value);
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* Value) { FTextPadding->Assign(Value); }
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value) { FFont->Assign(Value); }
    std::string FontColor() const;
    void SetFontColor(const std::string& Value);
    std::string FontShadowColor() const;
    void SetFontShadowColor(const std::string& Value);
    float FontOpacity() const { return FFontOpacity; }
    void SetFontOpacity(float Value) { FFontOpacity = Value; }
    TvxCorners Corners() const { return FCorners; }
    void SetCorners(TvxCorners Value);
    float Radius() const { return FRadius; }
    void SetRadius(float Value) { FRadius = Value; }
    TvxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TvxBitmap* Value);
    TvxBitmapSettings* BitmapSettings() const { return FBitmapSettings; }
    void SetBitmapSettings(TvxBitmapSettings* Value) { FBitmapSettings->Assign(Value); }
    TvxPathData* Path() const { return FPath; }
    void SetPath(TvxPathData* Value);
    TvxBrush* PathFill() const { return FPathFill; }
    void SetPathFill(TvxBrush* Value) { FPathFill->Assign(Value); }
    TvxBrush* PathStroke() const { return FPathStroke; }
    void SetPathStroke(TvxBrush* Value);
    TvxButtonLayout PathLayout() const { return FPathLayout; }
    void SetPathLayout(TvxButtonLayout Value) { ChangePath(FPathLayout, Value); }
    float PathOpacity() const { return FPathOpacity; }
    void SetPathOpacity(float Value) { FPathOpacity = Value; }
    float PathPadding() const { return FPathPadding; }
    void SetPathPadding(float Value) { ChangePath(FPathPadding, Value); }
    float PathSize() const { return FPathSize; }
    void SetPathSize(float Value) { ChangePath(FPathSize, Value); }
    float PathSpacing() const { return FPathSpacing; }
    void SetPathSpacing(float Value) { ChangePath(FPathSpacing, Value); }
    float PathStrokeThickness() const { return FPathStrokeThickness; }
    void SetPathStrokeThickness(float Value) { ChangePath(FPathStrokeThickness, Value); }
    TvxStrokeCap PathStrokeCap() const { return FPathStrokeCap; }
    void SetPathStrokeCap(TvxStrokeCap Value) { ChangePath(FPathStrokeCap, Value); }
    TvxStrokeDash PathStrokeDash() const { return FPathStrokeDash; }
    void SetPathStrokeDash(TvxStrokeDash Value) { ChangePath(FPathStrokeDash, Value); }
    TvxStrokeJoin PathStrokeJoin() const { return FPathStrokeJoin; }
    void SetPathStrokeJoin(TvxStrokeJoin Value) { ChangePath(FPathStrokeJoin, Value); }
    TvxPopup* DropDown() const { return FDropDown; }
    void SetDropDown(TvxPopup* Value);
    uint32_t DropDownDelay() const;
    void SetDropDownDelay(uint32_t Value);
    // The drop-down arrow's area (after a paint: everything right of its separator).
    const TvxRect& CaretRect() const { return FCaretRect; }
    // Follows the mouse moves, so it tells where the mouse was at the last one.
    bool ArrowHot() const { return FArrowHot; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnDropDown() const { return FOnDropDown; }
    void SetOnDropDown(TNotifyEvent Value) { FOnDropDown = std::move(Value); }
    const TNotifyEvent& OnBeforeDropDown() const { return FOnBeforeDropDown; }
    void SetOnBeforeDropDown(TNotifyEvent Value) { FOnBeforeDropDown = std::move(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DropDownTimer();
    // V is deduced from both arguments, so the field and the value must have exactly the same
    // type.
    template <class V> void ChangePath(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        // While loading, properties arrive one by one and the glyph need not react to each.
        if (!IsLoading()) PathChanged();
    }

private:
    float FFontOpacity = 1;
    // Set when a popup was opened or closed during the current press; Click reads and clears it.
    bool FToggled = false;
    TvxCorners FCorners = AllCorners;
    int FGroup = 0;
    TvxPathData* FPath = nullptr;      // owned
    TvxBrush* FPathFill = nullptr;     // owned
    TvxButtonLayout FPathLayout = vxGlyphLeft;
    float FPathOpacity = 1;
    // Distance of the glyph from the edge it is placed at; in the centre layout it is taken off
    // the glyph's height at top and bottom.
    float FPathPadding = 2;
    // Side of the square that holds the glyph. With the defaults on a button 30 high, the left
    // layout gives {2, -1, 34, 31}, slightly taller than the button.
    float FPathSize = 32;
    // Taken off the glyph's width on both sides, so 1 makes it 2 units narrower.
    float FPathSpacing = 0;
    TvxBrush* FPathStroke = nullptr;   // owned
    TvxStrokeCap FPathStrokeCap = vxCapFlat;
    TvxStrokeDash FPathStrokeDash = vxDashSolid;
    TvxStrokeJoin FPathStrokeJoin = vxJoinMiter;
    float FPathStrokeThickness = 1;
    std::string FText;
    // Corner radius of the body. It is set from the starting height and does not follow later size
    // changes by itself.
    float FRadius = 0;
    TvxTextAlign FTextAlign = vxTextAlignCenter;
    bool FArrowHot = false;
    bool FIsDown = false;
    bool FStayDown = false;
    // Rewritten by each paint that has a canvas: the small glyph box first, then, if there is a
    // popup, the whole area right of the separator.
    TvxRect FCaretRect;
    TvxFont* FFont = nullptr;          // owned
    // The top byte is the alpha, so both caption colours start fully opaque.
    TvxColor FFontColor = 0xFF000000;
    TvxColor FFontShadowColor = 0xFFDDDDDD;
    // Not owned; cleared through Notification when the popup is destroyed.
    TvxPopup* FDropDown = nullptr;
    // Stays at 1 by 1 while no picture is set, so it is not null in normal use.
    TvxBitmap* FBitmap = nullptr;      // owned
    TvxBitmapSettings* FBitmapSettings = nullptr; // owned
    TvxMacRoundButtonStyle FButtonStyle = mbsBlack;
    // Its interval doubles as the stored DropDownDelay, and its enabled state tells Click that the
    // delay is still running.
    TvxTimer* FDropDownTimer = nullptr; // owned
    TNotifyEvent FOnChange;
    TNotifyEvent FOnDropDown;
    TNotifyEvent FOnBeforeDropDown;
    TvxBounds* FTextPadding = nullptr; // owned
};

} // namespace zf
