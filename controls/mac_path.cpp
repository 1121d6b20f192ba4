/*
 * Implements a path-shaped control and two buttons built on it: one draws a caption, a picture and
 * a gloss over a fixed outline, the other switches a linked label on and off. A linked action
 * fills a control through ActionChange, and single later changes come through the link class,
 * which first compares the control's value with the action's. Helper objects are made in
 * AfterConstruction and not in the constructors, so setters that reach them need a fully
 * constructed object. Opacity is shared between the fades and the callers: FBusy marks a running
 * Show or Hide, and FSavedOpacity keeps the value to fade back to.
 */
#include "controls/mac_path.h"

#include <algorithm>

#include "controls/mac_label.h"
#include "controls/unit_services.h"
#include "platform/lcl/actions.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color_text.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/control_action_link.h"
#include "vector/scene/property_animations.h"

namespace zf {

// The link of a path control to its action: later changes of the action reach the path only while it still
// shows what the action showed.
class TvxMacPathActionLink : public TActionLink {
    ZF_CLASS(TvxMacPathActionLink, TActionLink)
public:
    using TActionLink::TActionLink;
    TvxMacPath* Client() const { return FClient; }

    // A path control that is not a button has no caption and reports false here. SetCaption relies
    // on that for its static_cast.
    bool IsCaptionLinked() override {
        auto* button = dynamic_cast<TvxMacButton*>(FClient);
        return TActionLink::IsCaptionLinked() && button && button->Text() == Custom()->Caption();
    }
    bool IsEnabledLinked() override {
        return TActionLink::IsEnabledLinked() && FClient->Enabled() == Custom()->Enabled();
    }
    bool IsHintLinked() override { return TActionLink::IsHintLinked() && FClient->GetHint() == Custom()->Hint(); }
    bool IsVisibleLinked() override {
        return TActionLink::IsVisibleLinked() && FClient->Visible() == Custom()->Visible();
    }
    // A click handler assigned by hand no longer matches the action's, so a later change of the
    // action's handler leaves it in place.
    bool IsOnExecuteLinked() override {
        return TActionLink::IsOnExecuteLinked() && VxSameHandler(FClient->OnClick(), FAction->OnExecute());
    }
    void SetCaption(const std::string& Value) override {
        if (IsCaptionLinked()) static_cast<TvxMacButton*>(FClient)->SetText(Value);
    }
    // The test compares with the value the action holds at this moment, so this has to run before
    // the action stores the new one. Afterwards a control showing the old value would count as
    // unlinked. The same goes for the other setters here.
    void SetEnabled(bool Value) override {
        if (IsEnabledLinked()) FClient->SetEnabled(Value);
    }
    void SetHint(const std::string& Value) override {
        if (IsHintLinked()) FClient->SetHint(Value);
    }
    void SetVisible(bool Value) override {
        if (IsVisibleLinked()) FClient->SetVisible(Value);
    }
    void SetOnExecute(const TNotifyEvent& Value) override {
        if (IsOnExecuteLinked()) FClient->SetOnClick(Value);
    }
    // The action may edit HintStr in place; the result of DoHint is dropped and the answer is true
    // in each case.
    bool DoShowHint(std::string& HintStr) override {
        if (TCustomAction* action = Custom()) action->DoHint(HintStr);
        return true;
    }

protected:
    void AssignClient(TObject* AClient) override { FClient = As<TvxMacPath>(AClient); }

private:
    // Null when the action is not a TCustomAction. The linked tests dereference it only after the
    // base test has passed.
    TCustomAction* Custom() const { return dynamic_cast<TCustomAction*>(FAction); }
    TvxMacPath* FClient = nullptr;
};

TClass MacPathActionLinkClass() { return TvxMacPathActionLink::StaticClass(); }

ZF_IMPLEMENT_CLASS(TvxMacPathActionLink)
ZF_PUBLISHED(TvxMacPath) {
    using C = TvxMacPath;
    c.Property("Spacing", &C::Spacing, &C::SetSpacing);
}
ZF_PUBLISHED(TvxMacButton) {
    using C = TvxMacButton;
    c.Property("Shape", &C::Shape, &C::SetShape);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign);
    c.Property("FontColor", &C::FontColor, &C::SetFontColor);
    c.Property("ShadowColor", &C::ShadowColor, &C::SetShadowColor);
    c.Property("ShowShadow", &C::ShowShadow, &C::SetShowShadow);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("Bitmap", &C::Bitmap, &C::SetBitmap);
    c.Property("BitmapSettings", &C::BitmapSettings, &C::SetBitmapSettings);
    c.Property("HoldClickDelay", &C::HoldClickDelay, &C::SetHoldClickDelay);
}
ZF_PUBLISHED(TvxInfoButton) {
    using C = TvxInfoButton;
    c.Property("Active", &C::Active, &C::SetActive);
    c.Property("ActivateOnClick", &C::ActivateOnClick, &C::SetActivateOnClick);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
}

namespace {

// Holds the flag for one scope, so an exception out of a waiting animation still clears it. It
// clears to false instead of restoring the earlier value and so cannot be nested; Show and Hide
// return early when the flag is already set.
struct TBusyFlag {
    bool& Flag;
    explicit TBusyFlag(bool& flag) : Flag(flag) { Flag = true; }
    ~TBusyFlag() { Flag = false; }
};

struct TShapePaths {
    const char* Button;
    float GlyphOpacity;
    const char* Glyph;
};

// The tables are local statics, so the returned reference stays valid after the call. A value that
// is neither arrow gets the rounded rectangle.
const TShapePaths& ShapePaths(TvxMacButtonShape shape) {
    static const TShapePaths roundRect{
        "M 148,436.390 C 146.070,436.390 144.500,434.820 144.500,432.890 L 144.500,411.890 C 144.500,409.960 "
        "146.070,408.390 148,408.390 L 170,408.390 C 171.930,408.390 173.500,409.960 173.500,411.890 L 173.500,"
        "432.890 C 173.500,434.820 171.930,436.390 170,436.390 L 148,436.390 Z",
        0.2f,
        "M 170,408.890 C 171.656,408.890 173,410.234 173,411.890 L 173,432.890 C 173,434.546 171.656,435.890 "
        "170,435.890 L 148,435.890 C 146.344,435.890 145,434.546 145,432.890 L 145,411.890 C 145,410.234 146.344,"
        "408.890 148,408.890 L 170,408.890 M 170,407.890 L 148,407.890 C 145.794,407.890 144,409.684 144,411.890 "
        "L 144,432.890 C 144,435.096 145.794,436.890 148,436.890 L 170,436.890 C 172.206,436.890 174,435.096 174,"
        "432.890 L 174,411.890 C 174,409.684 172.206,407.890 170,407.890 L 170,407.890 Z"};
    static const TShapePaths arrowLeft{
        "M 317,430.146 C 317,432.249 315.201,433.954 312.980,433.954 L 289.059,433.954 C 286.985,433.954 277,"
        "421.475 277,420.643 C 277,419.781 286.666,406.857 289.059,406.857 L 312.980,406.857 C 315.201,406.857 "
        "317,408.562 317,410.665 L 317,430.146 Z",
        0.3f,
        "M 182.793,435.844 C 182.530,435.895 182.258,435.922 181.980,435.922 L 158.059,435.922 C 157.503,435.922 "
        "156.202,435.922 150.481,429.228 C 149.015,427.513 145.829,423.692 145.139,422.123 C 145.052,422.325 "
        "145.000,422.493 145.000,422.612 C 145.000,423.670 148.832,428.267 150.480,430.196 C 156.201,436.890 "
        "157.502,436.890 158.058,436.890 L 181.979,436.890 C 184.747,436.890 186.999,434.747 186.999,432.115 L "
        "186.999,431.147 C 187,433.515 185.173,435.471 182.793,435.844 Z"};
    // The button outline mirrors the left arrow about x = 297: each x becomes 594 - x, so the tip
    // at 277 moves to 317. A change to one outline needs the same change in the other.
    static const TShapePaths arrowRight{
        "M 277,430.146 C 277,432.249 278.799,433.954 281.020,433.954 L 304.941,433.954 C 307.015,433.954 317.000,"
        "421.475 317.000,420.643 C 317.000,419.781 307.334,406.857 304.941,406.857 L 281.020,406.857 C 278.799,"
        "406.857 277,408.562 277,410.665 L 277,430.146 Z",
        0.3f,
        "M 280.206,426.844 C 280.469,426.895 280.741,426.922 281.019,426.922 L 304.940,426.922 C 305.496,426.922 "
        "306.797,426.922 312.518,420.228 C 313.984,418.513 317.170,414.692 317.860,413.123 C 317.947,413.325 "
        "317.999,413.493 317.999,413.612 C 317.999,414.670 314.167,419.267 312.519,421.196 C 306.798,427.890 "
        "305.497,427.890 304.941,427.890 L 281.020,427.890 C 278.252,427.890 276,425.747 276,423.115 L 276,422.147 "
        "C 276,424.515 277.826,426.471 280.206,426.844 Z"};
    switch (shape) {
    case mbsArrowLeft:
        return arrowLeft;
    case mbsArrowRight:
        return arrowRight;
    default:
        return roundRect;
    }
}

const char* const InfoPath =
    "M22.938,4.99 C11.387,4.99 1.991,14.386 1.991,25.937 C1.991,37.488 11.387,46.884 22.938,46.884 "
    "C34.489,46.884 43.885,37.488 43.885,25.937 C43.885,14.386 34.488,4.99 22.938,4.99 z M21.974,13.952 "
    "C22.563,13.358 23.302,13.049 24.131,13.053 C24.959,13.049 25.7,13.359 26.289,13.952 C26.887,14.537 "
    "27.192,15.281 27.192,16.124 C27.192,16.955 26.886,17.697 26.289,18.29 C25.704,18.884 24.971,19.193 "
    "24.147,19.193 L24.13,19.193 C23.301,19.197 22.562,18.887 21.969,18.29 C21.373,17.697 21.066,16.955 "
    "21.07,16.124 C21.066,15.281 21.374,14.538 21.974,13.952 z M28.35,32.953 C26.818,36.254 24.581,37.99 "
    "21.734,37.99 L21.713,37.99 C20.569,37.99 19.671,37.75 19.045,37.226 C18.417,36.705 18.107,35.915 "
    "18.11,34.945 C18.114,34.347 18.327,33.394 18.739,32.029 L20.639,25.827 C20.79,25.357 20.857,25.038 "
    "20.853,24.968 C20.853,24.857 20.831,24.83 20.831,24.83 C20.827,24.83 20.8,24.804 20.693,24.804 "
    "C20.311,24.769 19.564,25.46 18.76,27.01 L18.689,27.142 L16.403,27.142 L16.577,26.781 C18.128,23.386 "
    "20.405,21.61 23.321,21.618 C24.348,21.618 25.191,21.872 25.799,22.403 C26.41,22.938 26.71,23.696 "
    "26.706,24.595 C26.706,25.268 26.48,26.271 26.043,27.636 L24.194,33.321 C23.928,34.112 23.804,34.636 "
    "23.808,34.759 C23.812,34.85 23.83,34.865 23.844,34.883 C23.865,34.902 23.9,34.923 24.004,34.929 "
    "C24.163,34.938 24.543,34.73 25.009,34.206 C25.483,33.682 25.838,33.186 26.077,32.725 L26.147,32.589 "
    "L28.517,32.589 L28.35,32.953 z";

} // namespace

// =====================================================================================================
// TvxMacPath
// =====================================================================================================

TvxMacPath::TvxMacPath(TComponent* AOwner) : TvxPath(AOwner) {}
TvxMacPath::~TvxMacPath() = default;

void TvxMacPath::AfterConstruction() {
    TvxPath::AfterConstruction();
    FSpacing = Create<TvxBounds>(TvxRect{0, 0, 0, 0});
    // Changing an inset realigns the parent's visual, if there is one, before the control
    // repaints.
    FSpacing->SetOnChange([this](TObject*) {
        if (auto* parent = Parent() ? Parent()->Visual() : nullptr) parent->Realign();
        Repaint();
    });
}

// The action is unlinked first, while the object is still whole. FSpacing goes last, so a
// ShapeRect call during the base teardown still finds it.
void TvxMacPath::BeforeDestruction() {
    SetAction(nullptr);
    TvxPath::BeforeDestruction();
    FreeAndNil(FSpacing);
}

void TvxMacPath::SetSpacing(TvxBounds* Value) {
    FSpacing->Assign(Value);
}

// Insets the base rectangle: 0,0,50,50 with a spacing of 2,3,4,5 gives 2,3,46,45. Before
// AfterConstruction has made the insets, the base rectangle is returned as it is. The insets are
// not clamped to the size.
TvxRect TvxMacPath::ShapeRect() {
    TvxRect r = TvxPath::ShapeRect();
    if (!FSpacing) return r;
    r.Left += FSpacing->Left();
    r.Top += FSpacing->Top();
    r.Right -= FSpacing->Right();
    r.Bottom -= FSpacing->Bottom();
    return r;
}

// Without a canvas, or with fewer than two entries in the path data, no point counts as inside.
bool TvxMacPath::PointInObject(float X, float Y) {
    if (!Canvas() || Data()->Count() <= 1) return false;
    return vxPtInRect({X, Y}, ShapeRect());
}

void TvxMacPath::MouseEnter() {
    TvxPath::MouseEnter();
    FHovering = true;
    Repaint();
}

void TvxMacPath::MouseLeave() {
    TvxPath::MouseLeave();
    FHovering = false;
    Repaint();
}

void TvxMacPath::SetOpacity(float Value) {
    TvxPath::SetOpacity(Value);
    // While FBusy is set, opacity writes belong to a fade and must not replace the value Show
    // returns to. Opacity() is read back so that the stored value is the one the base class kept.
    if (!FBusy) FSavedOpacity = Opacity();
}

void TvxMacPath::RecalcOpacity() {
    TvxPath::RecalcOpacity();
    // A negative value means that nothing has been recorded yet. The first call outside a fade
    // takes the current opacity, and later calls leave it alone.
    if (!FBusy && FSavedOpacity < 0) FSavedOpacity = Opacity();
}

void TvxMacPath::Show(float Duration) {
    if (FBusy) return;
    // This must precede the busy flag, because RecalcOpacity records nothing while busy, and the
    // fade would then run towards -1.
    if (FSavedOpacity < 0) RecalcOpacity();
    TBusyFlag busy(FBusy);
    SetVisible(true);
    // Comes after SetVisible because the button's override of that sets the opacity to 1; in the
    // other order the fade would not start from zero.
    SetOpacity(0);
    BringToFront();
    // Waits for the end of the fade with FBusy still set. A Show or Hide arriving meanwhile
    // returns at once and is not queued.
    AnimateFloatWait("Opacity", FSavedOpacity, Duration);
}

void TvxMacPath::Hide(float Duration) {
    if (FBusy) return;
    // The flag also covers the SetVisible call at the end, so opacity writes on the way out leave
    // FSavedOpacity intact for the next Show.
    TBusyFlag busy(FBusy);
    AnimateFloatWait("Opacity", 0, Duration);
    SetVisible(false);
}

TBasicAction* TvxMacPath::GetAction() {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TvxMacPath::SetAction(TBasicAction* Value) {
    VxLinkAction(this, FActionLink, Value, [this](TObject* Sender, bool CheckDefaults) {
        // The sender is checked against the current link, so a notice from an action that has
        // since been replaced is ignored.
        if (FActionLink && Sender == FActionLink->Action()) ActionChange(Sender, CheckDefaults);
    });
}

// Copies the action's values into the control. With CheckDefaults, a property is overwritten only
// while it looks untouched: text empty or equal to the action's name, enabled, hint empty,
// visible, no click handler. For example, a button with the text "Save" keeps it when the action's
// caption is "Store", but takes "Store" when CheckDefaults is false.
void TvxMacPath::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (auto* button = dynamic_cast<TvxMacButton*>(this))
        if (!CheckDefaults || button->Text().empty() || button->Text() == action->Name())
            button->SetText(action->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || GetHint().empty()) SetHint(action->Hint());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick()) SetOnClick(action->OnExecute());
}

void TvxMacPath::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

void TvxMacPath::Notification(TComponent* AComponent, TOperation Operation) {
    TvxPath::Notification(AComponent, Operation);
    // An action that is being removed is unlinked here; otherwise the link would go on pointing at
    // a destroyed object.
    if (Operation == opRemove && FActionLink && AComponent == FActionLink->Action()) SetAction(nullptr);
}

// =====================================================================================================
// TvxMacButton
// =====================================================================================================

TvxMacButton::TvxMacButton(TComponent* AOwner) : TvxMacPath(AOwner) {}
TvxMacButton::~TvxMacButton() = default;

// The order matters: the size setters used below already call UpdateGlyph, which skips the gloss
// until FGlyph exists, and SetShape comes last because it loads the outline into both paths.
void TvxMacButton::AfterConstruction() {
    TvxMacPath::AfterConstruction();
    FText = Name();
    FFont = Create<TvxFont>();
    FFont->SetOnChanged([this](TObject*) { Repaint(); });
    // A bitmap of 1 by 1 means no picture; Paint draws it only when both sides are larger than 1.
    FBitmap = Create<TvxBitmap>(1, 1);
    FBitmap->SetOnChange([this](TObject*) { Repaint(); });
    FBitmapSettings = Create<TvxBitmapSettings>();
    FBitmapSettings->SetOnChange([this](TObject*) { Repaint(); });
    FHoverAnimation = Create<TvxColorAnimation>(this);
    // The animations and the gloss are marked as not stored, since each button builds its own set
    // here.
    FHoverAnimation->SetStored(false);
    FHoverAnimation->SetPropertyName("Stroke.Color");
    FHoverAnimation->SetStartValue("#FF3F3F3F");
    FHoverAnimation->SetStopValue("#FF242424");
    FHoverAnimation->SetDuration(0.3);
    AddObject(FHoverAnimation);
    FFadeAnimation = Create<TvxFloatAnimation>(this);
    FFadeAnimation->SetStored(false);
    FFadeAnimation->SetPropertyName("Opacity");
    // Starts at 1 because SetVisible puts the opacity there just before it starts the fade.
    FFadeAnimation->SetStartValue(1);
    FFadeAnimation->SetStopValue(0);
    FFadeAnimation->SetDuration(0.5);
    // The fade ends the visibility directly, without the visibility steps that would fade again.
    FFadeAnimation->SetOnFinish([this](TObject*) { TvxMacPath::SetVisible(false); });
    AddObject(FFadeAnimation);
    SetWidth(50);
    SetHeight(50);
    SetLocked(false);
    SetCanFocused(true);
    SetHitTest(true);
    SetRotateAngle(0);
    Stroke()->SetColor("#FF242424");
    SetStrokeJoin(vxJoinRound);
    SetStrokeThickness(1);
    // The shared gradient may be null; the fill then stays as the base class set it up.
    if (gGrayGradient) Fill()->Assign(gGrayGradient);
    FGlyph = Create<TvxMacPath>(this);
    FGlyph->SetStored(false);
    FGlyph->SetLocked(true);
    // The gloss is a child lying over the button. If it took part in hit testing, it would catch
    // mouse events meant for the button.
    FGlyph->SetHitTest(false);
    FGlyph->SetCanFocused(false);
    FGlyph->SetBounds(0, 0, Width(), Height());
    FGlyph->Fill()->SetStyle(vxBrushGradient);
    FGlyph->Fill()->SetColor("#FF656565");
    TvxGradient* gradient = FGlyph->Fill()->Gradient();
    // Existing points are cleared so that the gradient has exactly two, black at 0 and white at 1.
    gradient->Points()->Clear();
    gradient->AddPoint("#FF000000", 0);
    gradient->AddPoint("#FFFFFFFF", 1);
    FGlyph->Fill()->Change();
    FGlyph->Stroke()->SetStyle(vxBrushNone);
    AddObject(FGlyph);
    // SetShape returns early for an equal value. Starting from another shape makes the call below
    // load the path data.
    FShape = mbsArrowLeft;
    SetShape(mbsRoundRect);
}

// The hold timer stops first, so that it cannot call into a button being torn down. The font,
// bitmap and settings are not child objects and are freed by hand, after the base teardown.
void TvxMacButton::BeforeDestruction() {
    FHold.Stop();
    TvxMacPath::BeforeDestruction();
    FreeAndNil(FFont);
    FreeAndNil(FBitmap);
    FreeAndNil(FBitmapSettings);
}

void TvxMacButton::SetShape(TvxMacButtonShape Value) {
    if (FShape == Value) return;
    FShape = Value;
    const TShapePaths& paths = ShapePaths(Value);
    Data()->SetData(paths.Button);
    if (FGlyph) {
        FGlyph->Data()->SetData(paths.Glyph);
        FGlyph->SetOpacity(paths.GlyphOpacity);
        FGlyph->SetRotateAngle(0);
        FGlyph->Stroke()->SetStyle(vxBrushNone);
    }
    // The width follows from the height: at a height of 50 the rounded shape becomes 50 wide and
    // an arrow 100. A width set before a change of shape is lost, so a caller that wants its own
    // must set it afterwards.
    SetWidth(Value == mbsRoundRect ? Height() : 2 * Height());
    SetBoundsRect(BoundsRect());
}

void TvxMacButton::UpdateGlyph() {
    // The outline is a 25th of the shorter side, held between 1 and 2: a side of 16 gives 1, 40
    // gives 1.6, and 50 or more gives 2.
    SetStrokeThickness(std::clamp(std::min(Width(), Height()) / 25, 1.0f, 2.0f));
    if (!FGlyph) return;
    // The rounded shape has its gloss over the whole area, the arrows over the lower half: at 100
    // by 50 it starts at y = 25 and is 25 high.
    if (FShape == mbsRoundRect)
        FGlyph->SetBounds(0, 0, Width(), Height());
    else
        FGlyph->SetBounds(0, Height() / 2, Width(), Height() / 2);
}

// This and the next three setters each end in UpdateGlyph, so the gloss and the stroke follow the
// size whichever one a caller uses.
void TvxMacButton::SetWidth(float Value) {
    TvxMacPath::SetWidth(Value);
    UpdateGlyph();
}

void TvxMacButton::SetHeight(float Value) {
    TvxMacPath::SetHeight(Value);
    UpdateGlyph();
}

void TvxMacButton::SetBounds(float X, float Y, float AWidth, float AHeight) {
    TvxMacPath::SetBounds(X, Y, AWidth, AHeight);
    UpdateGlyph();
}

void TvxMacButton::SetBoundsRect(const TvxRect& R) {
    TvxMacPath::SetBoundsRect(R);
    UpdateGlyph();
}

void TvxMacButton::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    Repaint();
}

void TvxMacButton::SetTextAlign(TvxTextAlign Value) {
    if (FTextAlign == Value) return;
    FTextAlign = Value;
    Repaint();
}

std::string TvxMacButton::FontColor() const {
    return vxColorToStr(FFontColor);
}

void TvxMacButton::SetFontColor(const std::string& Value) {
    const TvxColor color = vxStrToColor(Value);
    // Parsed colors are compared, so another spelling of the same color causes no repaint.
    if (FFontColor == color) return;
    FFontColor = color;
    Repaint();
}

void TvxMacButton::SetShadowColor(const std::string& Value) {
    // The shadow color is kept as text but compared as a color. A different spelling of the
    // current color therefore leaves the old string in place.
    if (vxStrToColor(FShadowColor) == vxStrToColor(Value)) return;
    FShadowColor = Value;
    Repaint();
}

void TvxMacButton::SetShowShadow(bool Value) {
    if (FShowShadow == Value) return;
    FShowShadow = Value;
    Repaint();
}

void TvxMacButton::SetFont(TvxFont* Value) {
    FFont->Assign(Value);
}

void TvxMacButton::SetBitmap(TvxBitmap* Value) {
    FBitmap->Assign(Value);
}

void TvxMacButton::Paint() {
    TvxMacPath::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const float w = Width(), h = Height(), op = AbsoluteOpacity();
    // The font and fill set below belong to the canvas, so its state is restored on both ways out,
    // normal or by exception.
    const int state = canvas->SaveCanvas();
    try {
        canvas->Font()->Assign(FFont);
        // The size is derived from the height and replaces the one in Font: a button 50 high gets
        // about 18.4.
        canvas->Font()->SetSize(h / 2.72f);
        canvas->Fill()->SetStyle(vxBrushSolid);
        // Leaves a tenth of the width free on each side, so 100 wide gives 10 to 90.
        TvxRect r{w / 10, 0, w - w / 10, h};
        if (FTextAlign == vxTextAlignCenter && FShape != mbsRoundRect) {
            // Moves centered text away from the tip of the arrow by 6 percent of the width: on a
            // left arrow 100 wide, 10 to 90 becomes 16 to 96.
            const float shift = FShape == mbsArrowLeft ? 0.06f * w : -0.06f * w;
            r.Left += shift;
            r.Right += shift;
        }
        // The shadow is drawn first so that the caption covers it, and sits a 30th of the height
        // above it. The margins serve as text offsets here: Right and Bottom move the shadow, Left
        // and Top the caption.
        if (FShowShadow) {
            const TvxRect r2{r.Left, r.Top - h / 30, r.Right, r.Bottom - h / 30};
            const TvxRect shadow = vxOffsetRectRect(r2, Margins()->Right(), Margins()->Bottom());
            canvas->Fill()->SetColor(FShadowColor);
            canvas->FillText(shadow, r2, FText, false, op, FTextAlign, vxTextAlignCenter);
        }
        // For a disabled button the alpha digits are swapped: substr(3) drops "#" and two digits,
        // so "#FFD3D3D3" becomes "#55D3D3D3". This needs vxColorToStr to return the form with
        // alpha.
        if (AbsoluteEnabled())
            canvas->Fill()->SetSolidColor(FFontColor);
        else
            canvas->Fill()->SetColor("#55" + vxColorToStr(FFontColor).substr(3));
        canvas->FillText(vxOffsetRectRect(r, Margins()->Left(), Margins()->Top()), {0, 0, w, h}, FText, false, op,
                         FTextAlign, vxTextAlignCenter);
        if (FBitmap->Width() > 1 && FBitmap->Height() > 1) {
            const float p = FBitmapSettings->Padding();
            Padding()->SetRect({p, p, p, p});
            // The picture goes over the caption. Its opacity is a product: 1 for the control, 0.8
            // in the settings and 0.5 for being disabled give 0.4.
            canvas->DrawBitmap(FBitmap, {0, 0, float(FBitmap->Width()), float(FBitmap->Height())},
                               FBitmapSettings->TargetRect(w, h),
                               op * FBitmapSettings->Opacity() * (AbsoluteEnabled() ? 1 : 0.5f), false, 0);
        }
    } catch (...) {
        canvas->RestoreCanvas(state);
        throw;
    }
    canvas->RestoreCanvas(state);
}

void TvxMacButton::MouseEnter() {
    TvxMacPath::MouseEnter();
    if (Visible() && AbsoluteEnabled()) FHoverAnimation->Start();
}

void TvxMacButton::MouseLeave() {
    TvxMacPath::MouseLeave();
    // The animation is stopped before the resting color is set, because it may have left the
    // stroke anywhere between its two colors.
    FHoverAnimation->Stop();
    Stroke()->SetColor("#FF242424");
    FHold.Stop();
}

void TvxMacButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxMacPath::MouseDown(Button, Shift, X, Y);
    if (!Visible() || !AbsoluteEnabled()) return;
    Stroke()->SetColor("#FF3F3F3F");
    // The timer runs only if a hold handler is present at the moment of the press. Leaving the
    // button or releasing it stops the timer.
    if (FOnHoldClick) FHold.Start([this] { DoHoldClick(); });
}

// The handler runs first and must not free the button, whose members are used afterwards.
// MouseLeave then restores the resting look and stops the timer.
void TvxMacButton::DoHoldClick() {
    if (FOnHoldClick) FOnHoldClick(this);
    MouseLeave();
    // The release that follows is no click.
    FIsMouseDown = false;
}

void TvxMacButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // Stopped before the base class handles the release, so a short press cannot raise a hold
    // event during that work.
    FHold.Stop();
    TvxMacPath::MouseUp(Button, Shift, X, Y);
    Stroke()->SetColor("#FF242424");
}

void TvxMacButton::Click() {
    if (AbsoluteEnabled()) TvxMacPath::Click();
}

void TvxMacButton::SetVisible(bool Value) {
    // While loading or designing, or before the fade animation has been made, visibility changes
    // at once.
    if (IsLoading() || IsDesigning() || !FFadeAnimation) {
        TvxMacPath::SetVisible(Value);
        return;
    }
    // An earlier fade leaves the opacity at 0, so without this reset a button shown again would
    // stay transparent.
    SetOpacity(1);
    if (!Value) {
        // Only starts the fade: Visible() remains true until the animation finishes half a second
        // later. A button that is already hidden starts none.
        if (Visible()) FFadeAnimation->Start();
    } else {
        TvxMacPath::SetVisible(true);
    }
}

// =====================================================================================================
// TvxInfoButton
// =====================================================================================================

TvxInfoButton::TvxInfoButton(TComponent* AOwner) : TvxMacPath(AOwner) {}

void TvxInfoButton::AfterConstruction() {
    TvxMacPath::AfterConstruction();
    FGlow = Create<TvxGlowEffect>(this);
    FGlow->SetStored(false);
    FGlow->SetGlowColor("#FFFFFFFF");
    FGlow->SetOpacity(0.7f);
    FGlow->SetSoftness(0.3f);
    // The glow starts disabled and the fill below uses the inactive color, to agree with FActive
    // being false; SetActive returns early for an equal value and would not correct a mismatch.
    FGlow->SetEnabled(false);
    AddObject(FGlow);
    SetWidth(16);
    SetHeight(16);
    SetOpacity(1);
    SetEnabled(true);
    Stroke()->SetStyle(vxBrushNone);
    Fill()->SetStyle(vxBrushSolid);
    Fill()->SetColor("#FF818181");
    Data()->SetData(InfoPath);
}

void TvxInfoButton::BeforeDestruction() {
    // Both links are dropped through their setters, which also withdraw the free notifications
    // held on the other objects.
    SetInfoControl(nullptr);
    SetInfoLabel(nullptr);
    TvxMacPath::BeforeDestruction();
}

void TvxInfoButton::SetActive(bool Value) {
    if (FActive == Value) return;
    FActive = Value;
    FGlow->SetEnabled(Value);
    Fill()->SetColor(Value ? "#FFE0E0E0" : "#FF818181");
    if (FInfoLabel) FInfoLabel->SetVisible(Value);
    Repaint();
}

// Copies the hint as it is now. A hint changed later shows up only after the control or the label
// is set again.
void TvxInfoButton::ShowInfo() {
    if (FInfoControl && FInfoLabel) FInfoLabel->SetText(FInfoControl->GetHint());
}

void TvxInfoButton::SetInfoControl(TvxVisualObject* Value) {
    // The notification on the old control has to be withdrawn before the pointer is overwritten.
    if (FInfoControl) FInfoControl->RemoveFreeNotification(this);
    FInfoControl = Value;
    if (FInfoControl) FInfoControl->FreeNotification(this);
    ShowInfo();
    if (FOnInfoControlChanged && !IsDestroying()) FOnInfoControlChanged(this);
}

void TvxInfoButton::SetInfoLabel(TvxMacLabel* Value) {
    if (FInfoLabel) FInfoLabel->RemoveFreeNotification(this);
    FInfoLabel = Value;
    if (!FInfoLabel) return;
    FInfoLabel->FreeNotification(this);
    // Without an info control the label keeps its own text and visibility until SetActive changes
    // the state.
    if (FInfoControl) {
        ShowInfo();
        FInfoLabel->SetVisible(FActive);
    }
}

void TvxInfoButton::Click() {
    // The base click runs first, so code called from it still sees the old Active value.
    TvxMacPath::Click();
    if (!IsDesigning() && FActivateOnClick) SetActive(!FActive);
}

void TvxInfoButton::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove) {
        // The two tests are independent, so an object used in both roles is released from both.
        if (AComponent == FInfoControl) SetInfoControl(nullptr);
        if (AComponent == FInfoLabel) SetInfoLabel(nullptr);
    }
    TvxMacPath::Notification(AComponent, Operation);
}

} // namespace zf
