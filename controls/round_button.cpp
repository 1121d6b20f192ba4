/*
 * Paints the button and turns mouse input into a pressed state, a click or an open popup.
 * SetButtonStyle bakes the current pressed and hover state into the fill gradient, so the mouse
 * handlers call it again whenever that state changes; Paint then just uses the fill. A press
 * starts a delay timer when a popup is attached, and DropDownTimer, OpenDropDown and Click settle
 * between them whether the gesture ends as a click or as a popup. Paint also computes the arrow
 * area that MouseMove tests, so hit testing relies on the latest paint. AfterConstruction creates
 * the helper objects that most setters need.
 */
#include "controls/round_button.h"

#include <algorithm>
#include <array>

#include "controls/unit_services.h"
#include "vector/controls/popups.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color_text.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/scene/kit_timers.h"

namespace zf {

// Each Default here repeats the value a new button has after AfterConstruction, for instance 500
// for the delay and mbsBlack for the style. Change both places together.
ZF_PUBLISHED(TvxMacRoundButton) {
    using C = TvxMacRoundButton;
    c.Property("ButtonStyle", &C::ButtonStyle, &C::SetButtonStyle).Default(mbsBlack);
    c.Property("DropDownDelay", &C::DropDownDelay, &C::SetDropDownDelay).Default(500u);
    c.Property("IsDown", &C::IsDown, &C::SetIsDown).Default(false);
    c.Property("StayDown", &C::StayDown, &C::SetStayDown).Default(false);
    c.Property("Group", &C::Group, &C::SetGroup).Default(0);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("FontColor", &C::FontColor, &C::SetFontColor);
    c.Property("FontShadowColor", &C::FontShadowColor, &C::SetFontShadowColor);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("TextPadding", &C::TextPadding, &C::SetTextPadding);
    c.Property("Bitmap", &C::Bitmap, &C::SetBitmap);
    c.Property("BitmapSettings", &C::BitmapSettings, &C::SetBitmapSettings);
    c.Property("PathLayout", &C::PathLayout, &C::SetPathLayout).Default(vxGlyphLeft);
    c.Property("PathSize", &C::PathSize, &C::SetPathSize);
    c.Property("PathPadding", &C::PathPadding, &C::SetPathPadding);
    c.Property("PathSpacing", &C::PathSpacing, &C::SetPathSpacing);
    c.Property("PathStrokeThickness", &C::PathStrokeThickness, &C::SetPathStrokeThickness).Default(1.0f);
}

namespace {

// Point colours of a scheme: pressed, hover, normal.
struct TStop {
    // Position along the gradient, from 0 at its start to 1 at its end. The tables list their
    // stops in ascending order.
    float Offset;
    // Indexed by the variant that SetButtonStyle computes, so the order of the three colours must
    // stay as it is.
    std::array<const char*, 3> Colors;
};
// The outline has one colour for all three states; only the body reacts to the mouse.
struct TScheme {
    const char* Stroke;
    std::vector<TStop> Stops;
};

// The tables are static locals, built when first needed, so the returned reference stays valid
// after the call. Stops that nearly coincide, such as 0.4565 and 0.46 or 0.5 and 0.51, give a
// sharp break near the middle instead of a smooth blend. Any style without a table of its own gets
// black; mbsCustom is filtered out by SetButtonStyle before it comes here.
const TScheme& Scheme(TvxMacRoundButtonStyle style) {
    static const TScheme silver{"#FF2E3036",
                                {{0, {"#FFC5C7CA", "#FFC3C5C8", "#FFD9DADB"}},
                                 {0.1f, {"#FFA8ACB0", "#FFAFB3B6", "#FFC7C9CB"}},
                                 {0.4565f, {"#FF999DA3", "#FFA0A4AB", "#FFC1C3C7"}},
                                 {0.46f, {"#FF788085", "#FF888C92", "#FFAEB3B6"}},
                                 {0.6f, {"#FF818A90", "#FF94989F", "#FFB4B7BB"}},
                                 {1, {"#FFACB9C1", "#FFB3B7BF", "#FFCBCFD4"}}}};
    static const TScheme black{"#FF1F1F1F",
                               {{0, {"#FF3E3E3E", "#FF333333", "#FF2F2F2F"}},
                                {0.5f, {"#FF252525", "#FF222222", "#FF151515"}},
                                {0.51f, {"#FF151515", "#FF101010", "#FF000000"}},
                                {1, {"#FF1A1A1A", "#FF151515", "#FF000000"}}}};
    static const TScheme graphite{"#FF1F1F1F",
                                  {{0, {"#FF9E9E9E", "#FF8E8E8E", "#FF7E7E7E"}},
                                   {0.4565f, {"#FF656565", "#FF555555", "#FF454545"}},
                                   {0.46f, {"#FF4A4A4A", "#FF3A3A3A", "#FF313131"}},
                                   {1, {"#FF505050", "#FF3F3F3F", "#FF333332"}}}};
    static const TScheme blue{"#FF1F1F1F",
                              {{0, {"#FF9AA6B5", "#FFA3AFBF", "#FFB4BFCD"}},
                               {0.5f, {"#FF7E8EA3", "#FF8495AC", "#FF899BB2"}},
                               {0.51f, {"#FF71859F", "#FF7B8EA8", "#FF7F94B0"}},
                               {1, {"#FF576982", "#FF617590", "#FF6E84A1"}}}};
    switch (style) {
    case mbsSilver:
        return silver;
    case mbsGraphite:
        return graphite;
    case mbsBlue:
        return blue;
    default:
        return black;
    }
}

// "#55" and the colour's last six digits: the look of a disabled caption.
std::string DisabledColor(TvxColor color) {
    // Position 3 skips the hash sign and the two alpha digits: "#FF000000" becomes "#55000000",
    // the same colour at about a third of full opacity.
    return "#55" + vxColorToStr(color).substr(3);
}

} // namespace

TvxMacRoundButton::TvxMacRoundButton(TComponent* AOwner) : TvxShape(AOwner) {}
TvxMacRoundButton::~TvxMacRoundButton() = default;

// Builds the owned objects before their change handlers are attached, so creating them does not
// trigger a repaint. SetWidth and SetHeight already call the virtual SizeChanged at a point where
// the font, bitmap, timer and path are still null, which an override has to allow for.
void TvxMacRoundButton::AfterConstruction() {
    TvxShape::AfterConstruction();
    SetRotateAngle(0);
    SetWidth(70);
    SetHeight(30);
    Stroke()->SetStyle(vxBrushSolid);
    SetStrokeJoin(vxJoinRound);
    const TvxRect shape = ShapeRect();
    // Half the shape's height gives fully round ends. It is computed here for the starting size;
    // the size setters below leave the radius alone.
    FRadius = (shape.Bottom - shape.Top) / 2;
    FText = Name();
    FFont = Create<TvxFont>();
    FFont->SetOnChanged([this](TObject*) { Repaint(); });
    // A bitmap of 1 by 1 stands for "no picture": Paint draws one only when both sides are larger
    // than 1.
    FBitmap = Create<TvxBitmap>(1, 1);
    FBitmap->SetOnChange([this](TObject*) {
        if (!IsLoading()) Repaint();
    });
    FBitmapSettings = Create<TvxBitmapSettings>();
    FBitmapSettings->SetOnChange([this](TObject*) {
        if (!IsLoading()) Repaint();
    });
    // The timer has no owner, so BeforeDestruction must free it. It stays disabled until a press
    // starts it.
    FDropDownTimer = Create<TvxTimer>(nullptr);
    FDropDownTimer->SetEnabled(false);
    FDropDownTimer->SetInterval(500);
    FDropDownTimer->SetOnTimer([this](TObject*) { DropDownTimer(); });
    FTextPadding = Create<TvxBounds>(TvxRect{0, 0, 0, 0});
    FTextPadding->SetOnChange([this](TObject*) { Repaint(); });
    // Shared by the path and its two brushes, so a change made directly on one of these objects
    // also reaches the screen and the focus effect.
    const auto pathChanged = [this](TObject*) {
        Repaint();
        PathChanged();
    };
    FPath = Create<TvxPathData>();
    FPath->SetOnChanged(pathChanged);
    FPathFill = NewSolidBrush("#FFFFFFFF");
    FPathFill->SetOnChanged(pathChanged);
    FPathStroke = NewSolidBrush("#FF000000");
    FPathStroke->SetOnChanged(pathChanged);
    SetButtonStyle(mbsBlack);
}

// Detaches from the popup first, so that it no longer holds a free notification for this button.
// The helper objects are freed after the inherited step, which can therefore still find them in
// place.
void TvxMacRoundButton::BeforeDestruction() {
    SetDropDown(nullptr);
    FOnDropDown = nullptr;
    FOnBeforeDropDown = nullptr;
    TvxShape::BeforeDestruction();
    FreeAndNil(FPath);
    FreeAndNil(FPathFill);
    FreeAndNil(FPathStroke);
    FreeAndNil(FFont);
    FreeAndNil(FBitmap);
    FreeAndNil(FBitmapSettings);
    FreeAndNil(FDropDownTimer);
    FreeAndNil(FTextPadding);
}

// Has no early exit for an unchanged value, because callers pass the current style to refresh the
// colours after a press or hover change. With mbsCustom the fill and outline are left as the user
// set them and only a repaint follows.
void TvxMacRoundButton::SetButtonStyle(TvxMacRoundButtonStyle Value) {
    FButtonStyle = Value;
    if (Value != mbsCustom) {
        const TScheme& scheme = Scheme(Value);
        // Pressed wins over hover: a held button under the mouse gets column 0, a hovered one
        // column 1, an idle one column 2.
        const int variant = FIsDown ? 0 : IsMouseOver() ? 1 : 2;
        Fill()->SetStyle(vxBrushGradient);
        TvxGradient* gradient = Fill()->Gradient();
        gradient->SetStyle(vxLinearGradient);
        SetTopToBottom(gradient);
        // Old points have to go first, or each refresh would add another set of stops to the
        // gradient.
        gradient->Points()->Clear();
        for (const TStop& stop : scheme.Stops) gradient->AddPoint(stop.Colors[static_cast<size_t>(variant)], stop.Offset);
        Fill()->Change();
        Stroke()->SetColor(scheme.Stroke);
    }
    Repaint();
}

// Siblings are released before this button raises OnChange. If B is pressed while A is down in the
// same group, A reports its release first and then B reports its press. The flag is already set by
// then, so a handler that sets the same value again returns at once.
void TvxMacRoundButton::SetIsDown(bool Value) {
    if (FIsDown == Value) return;
    FIsDown = Value;
    if (Value) UpdateGroup();
    DoChange();
    Repaint();
}

void TvxMacRoundButton::UpdateGroup() {
    // Group 0 means "no group". Only direct children of the same parent are considered, so equal
    // group numbers under different parents do not affect each other.
    if (FGroup == 0 || !Parent()) return;
    TvxObject* parent = Parent();
    for (int i = 0; i < parent->ChildrenCount(); ++i) {
        auto* other = dynamic_cast<TvxMacRoundButton*>(parent->Children(i));
        // This does not recurse back, since SetIsDown calls UpdateGroup only when a button goes
        // down. Siblings that are already up return without an event.
        if (other && other != this && other->FGroup == FGroup) other->SetIsDown(false);
    }
}

void TvxMacRoundButton::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxMacRoundButton::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    if (!IsLoading()) Repaint();
}

void TvxMacRoundButton::SetTextAlign(TvxTextAlign Value) {
    if (FTextAlign == Value) return;
    FTextAlign = Value;
    Repaint();
}

std::string TvxMacRoundButton::FontColor() const {
    return vxColorToStr(FFontColor);
}

void TvxMacRoundButton::SetFontColor(const std::string& Value) {
    // Compared after parsing, so a different spelling of the same colour causes no repaint.
    const TvxColor color = vxStrToColor(Value);
    if (FFontColor == color) return;
    FFontColor = color;
    Repaint();
}

std::string TvxMacRoundButton::FontShadowColor() const {
    return vxColorToStr(FFontShadowColor);
}

void TvxMacRoundButton::SetFontShadowColor(const std::string& Value) {
    const TvxColor color = vxStrToColor(Value);
    if (FFontShadowColor == color) return;
    FFontShadowColor = color;
    Repaint();
}

void TvxMacRoundButton::SetCorners(TvxCorners Value) {
    if (FCorners == Value) return;
    FCorners = Value;
    Repaint();
}

void TvxMacRoundButton::SetBitmap(TvxBitmap* Value) {
    FBitmap->Assign(Value);
}

void TvxMacRoundButton::SetPath(TvxPathData* Value) {
    FPath->Assign(Value);
    Repaint();
}

void TvxMacRoundButton::SetPathStroke(TvxBrush* Value) {
    if (Value != FPathStroke) FPathStroke->Assign(Value);
    Repaint();
}

// Restarts the "IsFocused" effect and animation, so that a focus effect drawn around the button
// follows its new look. FRecalcUpdateRect is set before the repaint so that the area is worked out
// anew. Does nothing unless the button has the focus and focus effects are enabled both here and
// globally.
void TvxMacRoundButton::PathChanged() {
    if (IsFocused() && CanFocused() && !DisableFocusEffect() && !GlobalDisableFocusEffect) {
        FRecalcUpdateRect = true;
        Repaint();
        ApplyTriggerEffect(this, "IsFocused");
        StartTriggerAnimation(this, "IsFocused");
    }
}

uint32_t TvxMacRoundButton::DropDownDelay() const {
    // The interval of the timer is the only store for the delay; 500 answers while the timer does
    // not exist.
    return FDropDownTimer ? FDropDownTimer->Interval() : 500;
}

// Stopping the timer cancels an opening that is still pending; the new delay applies from the next
// press.
void TvxMacRoundButton::SetDropDownDelay(uint32_t Value) {
    FDropDownTimer->SetEnabled(false);
    FDropDownTimer->SetInterval(Value);
}

// The popup is referenced, not owned. The free notification lets Notification clear the pointer
// when the popup is destroyed first, so the old registration must be removed before the pointer is
// replaced. The popup is also told to open below this button.
void TvxMacRoundButton::SetDropDown(TvxPopup* Value) {
    if (FDropDown) FDropDown->RemoveFreeNotification(this);
    FDropDown = Value;
    if (!FDropDown) return;
    FDropDown->FreeNotification(this);
    FDropDown->SetPlacementTarget(this);
    FDropDown->SetPlacement(vxPlacementBottom);
}

void TvxMacRoundButton::Notification(TComponent* AComponent, TOperation Operation) {
    TvxShape::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDown && !IsDestroying()) FDropDown = nullptr;
}

void TvxMacRoundButton::SetVisible(bool Value) {
    TvxShape::SetVisible(Value);
    // An open popup would otherwise stay on screen without the button it belongs to.
    if (!Value && FDropDown && FDropDown->IsOpen()) FDropDown->ClosePopup();
}

void TvxMacRoundButton::SetWidth(float Value) {
    TvxShape::SetWidth(Value);
    SizeChanged();
}

void TvxMacRoundButton::SetHeight(float Value) {
    TvxShape::SetHeight(Value);
    SizeChanged();
}

void TvxMacRoundButton::SetBoundsRect(const TvxRect& R) {
    TvxShape::SetBoundsRect(R);
    SizeChanged();
}

// Draws from back to front: body, caption, arrow, picture or glyph, then the silver rim. The
// canvas state is saved around the whole and again around the caption; both catch blocks restore
// it before passing the exception on, so a failed paint does not leave a clip or brush behind.
void TvxMacRoundButton::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const float w = Width(), h = Height(), cx = w / 2, cy = h / 2, op = AbsoluteOpacity();
    const TvxRect shape = ShapeRect();
    const int outer = canvas->SaveCanvas();
    try {
        canvas->FillRect(shape, FRadius, FRadius, FCorners, op, vxCornerRound);
        canvas->DrawRect(shape, FRadius, FRadius, FCorners, op, vxCornerRound);
        canvas->Font()->Assign(FFont);
        canvas->Fill()->SetStyle(vxBrushSolid);

        TvxRect r{1 + FTextPadding->Left(), 1 + FTextPadding->Top(), w - 1 - FTextPadding->Right(), h - 1};
        // First the 8 by 8 box of the arrow glyph, later widened to the clickable area. At 70 by
        // 30 it is {54, 11, 62, 19}, and with a popup the caption then ends at 54 instead of 69.
        FCaretRect = {w - 16, cy - 4, w - 8, cy + 4};
        if (FDropDown && FCaretRect.Left < r.Right) r.Right = FCaretRect.Left;
        r.Bottom -= FTextPadding->Bottom();
        // Large paddings could turn the rectangle inside out; clamping makes it empty instead.
        r.Right = std::max(r.Left, r.Right);
        r.Bottom = std::max(r.Top, r.Bottom);

        const int caption = canvas->SaveCanvas();
        try {
            canvas->IntersectClipRect(r);
            const float textOpacity = op * FFontOpacity;
            // The shadow copy of the caption sits a thirtieth of the height higher, 1 unit at
            // height 30, which gives the engraved look. It is drawn first so that the real caption
            // covers it, and clamped to stay inside the control.
            TvxRect highlight{r.Left, r.Top - h / 30, r.Right, r.Bottom - h / 30};
            highlight = {std::max(highlight.Left, 0.0f), std::max(highlight.Top, 0.0f), std::min(highlight.Right, w),
                         std::min(highlight.Bottom, h)};
            canvas->Fill()->SetSolidColor(FFontShadowColor);
            canvas->FillText(highlight, highlight, FText, false, textOpacity, FTextAlign, vxTextAlignCenter);
            if (AbsoluteEnabled())
                canvas->Fill()->SetSolidColor(FFontColor);
            else
                canvas->Fill()->SetColor(DisabledColor(FFontColor));
            canvas->FillText(r, r, FText, false, textOpacity, FTextAlign, vxTextAlignCenter);
        } catch (...) {
            canvas->RestoreCanvas(caption);
            throw;
        }
        canvas->RestoreCanvas(caption);

        if (FDropDown) {
            Owned<TvxPathData> arrow(Create<TvxPathData>());
            arrow->SetData(cPathCaret);
            canvas->Fill()->SetSolidColor(FFontColor);
            // The arrow has 60 percent of the button's opacity, and the full value while the mouse
            // is over it.
            canvas->FillPath(arrow.get(), FCaretRect, op * 0.6f + (FArrowHot ? op * 0.4f : 0));
            canvas->Stroke()->SetStyle(vxBrushSolid);
            canvas->SetStrokeThickness(1);
            // With the arrow's left edge at 54, x is 47.5: a dark line at 46.5 and a faint light
            // one at 47.5 form the separator. The half unit centres a line of thickness 1 on a
            // pixel column at normal scale.
            const float x = FCaretRect.Left - 6 - 0.5f;
            canvas->Stroke()->SetColor("#C0000000");
            canvas->DrawLine({x - 1, 3}, {x - 1, h - 3}, op);
            canvas->Stroke()->SetSolidColor(FFontColor);
            canvas->DrawLine({x, 3}, {x, h - 3}, op * 0.3f);
            // Must follow the drawing of the glyph, which still needs the small box. At 70 by 30
            // the area for MouseMove becomes {48.5, 3, 67, 27}.
            FCaretRect = {x + 1, 3, w - 3, h - 3};
        }

        // A picture takes precedence: with a real bitmap set, the glyph is skipped even if a path
        // exists. A disabled button shows neither of the two in that case.
        if (FBitmap->Width() > 1 && FBitmap->Height() > 1) {
            const float p = FBitmapSettings->Padding();
            Padding()->SetRect({p, p, p, p});
            if (AbsoluteEnabled())
                canvas->DrawBitmap(FBitmap, {0, 0, float(FBitmap->Width()), float(FBitmap->Height())},
                                   FBitmapSettings->TargetRect(w, h), op * FBitmapSettings->Opacity(), false, 0);
        } else if (!FPath->IsEmpty()) {
            // The size includes the spacing, which narrows the glyph from both sides. For a 70 by
            // 30 button with size 16, padding 4 and spacing 1, the left layout gives {5, 7, 19,
            // 23} and the right one {51, 7, 65, 23}. In the centre layout the padding shrinks the
            // height instead of moving the glyph: {28, 11, 42, 19}.
            const float s = FPathSize, p = FPathPadding, q = FPathSpacing;
            TvxRect g;
            switch (FPathLayout) {
            case vxGlyphRight:
                g = {w - p - s + q, cy - s / 2, w - p - q, cy + s / 2};
                break;
            case vxGlyphTop:
                g = {cx - s / 2 + q, p, cx + s / 2 - q, p + s};
                break;
            case vxGlyphBottom:
                g = {cx - s / 2 + q, h - p - s, cx + s / 2 - q, h - p};
                break;
            case vxGlyphCenter:
                g = {cx - s / 2 + q, cy - s / 2 + p, cx + s / 2 - q, cy + s / 2 - p};
                break;
            default:
                g = {p + q, cy - s / 2, p + s - q, cy + s / 2};
                break;
            }
            if (FPathFill->Style() != vxBrushNone) {
                canvas->Fill()->Assign(FPathFill);
                canvas->FillPath(FPath, g, op * FPathOpacity * (AbsoluteEnabled() ? 1 : 0.5f));
            }
            if (FPathStroke->Style() != vxBrushNone) {
                canvas->Stroke()->Assign(FPathStroke);
                canvas->SetStrokeCap(FPathStrokeCap);
                canvas->SetStrokeDash(FPathStrokeDash);
                canvas->SetStrokeJoin(FPathStrokeJoin);
                canvas->SetStrokeThickness(FPathStrokeThickness);
                canvas->DrawPath(FPath, g, op);
            }
        }

        // Two outlines half a line apart, a dark one shifted up and a white one extended down,
        // make the silver button look sunk into its background. The offset uses the thickness the
        // canvas holds at this point.
        if (FButtonStyle == mbsSilver) {
            const float t = canvas->StrokeThickness();
            canvas->Stroke()->SetStyle(vxBrushSolid);
            canvas->Stroke()->SetColor("#FF000000");
            canvas->DrawRect({0, -t / 2, w, h}, h / 2, h / 2, FCorners, op * 0.5f, vxCornerRound);
            canvas->Stroke()->SetColor("#FFFFFFFF");
            canvas->DrawRect({0, 0, w, h + t / 2}, h / 2, h / 2, FCorners, op, vxCornerRound);
        }
    } catch (...) {
        canvas->RestoreCanvas(outer);
        throw;
    }
    canvas->RestoreCanvas(outer);
}

void TvxMacRoundButton::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxShape::MouseMove(Shift, X, Y, Dx, Dy);
    // Tests against the area left by the last paint, and repaints just that area when the answer
    // changes.
    const bool hot = FDropDown && vxPtInRect({X, Y}, FCaretRect);
    if (hot != FArrowHot) {
        FArrowHot = hot;
        InvalidateRect(FCaretRect);
    }
}

void TvxMacRoundButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (!AbsoluteEnabled()) return;
    // A push button goes down on each press; one with StayDown toggles, so a second press releases
    // it.
    SetIsDown(!(FStayDown && FIsDown));
    // SetIsDown does not touch the gradient, so the colours are rebuilt here.
    SetButtonStyle(FButtonStyle);
    // Pressing the button while its popup is open closes it. Returning here starts no timer, so
    // the same press cannot open it again.
    if (FDropDown && FDropDown->IsOpen()) {
        FDropDown->SetIsOpen(false);
        return;
    }
    TvxShape::MouseDown(Button, Shift, X, Y);
    if (FStayDown || IsDesigning() || !FDropDown) return;
    if (DropDownDelay() > 0) {
        // Switching off and on restarts the count, giving this press the full delay. A delay of 0
        // skips the timer and opens at once.
        FDropDownTimer->SetEnabled(false);
        FDropDownTimer->SetEnabled(true);
    } else {
        DropDownTimer();
    }
}

void TvxMacRoundButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxShape::MouseUp(Button, Shift, X, Y);
    if (AbsoluteEnabled() && !FStayDown) {
        // Written directly instead of through SetIsDown, so releasing a push button raises no
        // OnChange.
        FIsDown = false;
        SetButtonStyle(FButtonStyle);
    }
}

void TvxMacRoundButton::MouseEnter() {
    if (!AbsoluteEnabled()) return;
    if (FDropDown) FDropDown->SetStaysOpen(true);
    TvxShape::MouseEnter();
    // Comes after the inherited handler because the colour choice reads IsMouseOver().
    if (!(FStayDown && FIsDown) && !IsDesigning()) SetButtonStyle(FButtonStyle);
}

void TvxMacRoundButton::MouseLeave() {
    if (!AbsoluteEnabled()) return;
    if (FDropDown && FDropDown->IsOpen()) FDropDown->SetStaysOpen(false);
    TvxShape::MouseLeave();
    SetButtonStyle(FButtonStyle);
    // Dragging off the button counts as a release, so a push button does not stay down when the
    // real release happens elsewhere.
    MouseUp(mbLeft, {}, 0, 0);
}

// One shot per press. A long press on the body opens the popup only when no OnClick is assigned;
// over the arrow it opens either way.
void TvxMacRoundButton::DropDownTimer() {
    FDropDownTimer->SetEnabled(false);
    if (FArrowHot || !OnClick()) OpenDropDown();
}

void TvxMacRoundButton::OpenDropDown() {
    if (IsDesigning() || !FDropDown) return;
    if (FDropDown->IsOpen())
        FDropDown->ClosePopup();
    else
        DoDropDown();
    // Tells the Click that ends this gesture that the popup has already reacted.
    FToggled = true;
}

// Opens only, and does nothing when already open. The popup is read again after OnBeforeDropDown,
// so that handler can fill it but must not detach it.
void TvxMacRoundButton::DoDropDown() {
    if (!FDropDown || FDropDown->IsOpen()) return;
    if (FOnBeforeDropDown) FOnBeforeDropDown(this);
    FDropDown->SetIsOpen(true);
    if (FOnDropDown) FOnDropDown(this);
}

// Released after 100 ms of a 500 ms delay, the timer is still enabled, so a press on the arrow
// opens the popup now rather than later. Held for 600 ms, the timer has already opened it and
// FToggled suppresses the click. Either way the timer and the flag are reset for the next press.
void TvxMacRoundButton::Click() {
    if (!FArrowHot && !FToggled) TvxShape::Click();
    if (FDropDownTimer->Enabled() && (FArrowHot || !OnClick())) DropDownTimer();
    FDropDownTimer->SetEnabled(false);
    FToggled = false;
}

// Fields written directly rely on the Repaint at the end. The popup is shared with the source, and
// SetDropDown makes this button its placement target. SetIsDown can raise OnChange and release
// siblings in this button's own group; the group number and event handlers are not taken over.
void TvxMacRoundButton::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TvxMacRoundButton*>(Source);
    if (!source) {
        TvxShape::Assign(Source);
        return;
    }
    SetAlign(source->Align());
    SetBitmap(source->FBitmap);
    SetBitmapSettings(source->FBitmapSettings);
    SetButtonStyle(source->FButtonStyle);
    SetCorners(source->FCorners);
    SetDropDown(source->FDropDown);
    SetDropDownDelay(source->DropDownDelay());
    SetFont(source->FFont);
    FFontColor = source->FFontColor;
    FFontShadowColor = source->FFontShadowColor;
    SetIsDown(source->FIsDown);
    Padding()->Assign(source->Padding());
    SetHeight(source->Height());
    SetWidth(source->Width());
    SetPath(source->FPath);
    FPathLayout = source->FPathLayout;
    FPathSpacing = source->FPathSpacing;
    FPathSize = source->FPathSize;
    FPathPadding = source->FPathPadding;
    SetPathFill(source->FPathFill);
    SetPathStroke(source->FPathStroke);
    FPathStrokeThickness = source->FPathStrokeThickness;
    FPathStrokeCap = source->FPathStrokeCap;
    FPathStrokeDash = source->FPathStrokeDash;
    FPathStrokeJoin = source->FPathStrokeJoin;
    FRadius = source->FRadius;
    FStayDown = source->FStayDown;
    SetText(source->FText);
    SetTextAlign(source->FTextAlign);
    Repaint();
}

} // namespace zf
