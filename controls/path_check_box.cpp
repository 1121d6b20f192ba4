/*
 * Two controls that draw themselves from parts they own. The check box keeps two path shapes, and
 * its style step copies the one that fits the checked state into the style's "checkmark" path. The
 * frame button keeps brush, frame width, margins and bitmap; its mouse methods and setters change
 * flags, start the IsPressed trigger animations and ask for a repaint, and Paint turns the flags
 * into layers. The button's parts exist only between AfterConstruction and BeforeDestruction, so
 * code that runs outside that span has to allow for null.
 */
#include "controls/path_check_box.h"

#include <algorithm>
#include <cmath>

#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/path_object.h"
#include "vector/scene/property_animations.h"

namespace zf {

ZF_PUBLISHED(TvxMacPathCheckBox) {
    using C = TvxMacPathCheckBox;
    c.Property("PathChecked", &C::PathChecked, &C::SetPathChecked);
    c.Property("PathUnchecked", &C::PathUnchecked, &C::SetPathUnchecked);
    c.Property("CheckColor", &C::CheckColor, &C::SetCheckColor);
}

ZF_PUBLISHED(TvxMacFrameButton) {
    using C = TvxMacFrameButton;
    c.Property("Bitmap", &C::Bitmap, &C::SetBitmap);
    c.Property("BitmapMargins", &C::BitmapMargins, &C::SetBitmapMargins);
    c.Property("FrameFill", &C::FrameFill, &C::SetFrameFill);
    // The defaults on this and the next three properties repeat the initial values of the fields
    // in the header, so the two places must change together.
    c.Property("IsPressed", &C::IsPressed, &C::SetIsPressed).Default(false);
    c.Property("ShowHover", &C::ShowHover, &C::SetShowHover).Default(true);
    c.Property("ShowShadow", &C::ShowShadow, &C::SetShowShadow).Default(false);
    c.Property("StaysPressed", &C::StaysPressed, &C::SetStaysPressed).Default(false);
}

namespace {

constexpr const char* CheckMark =
    "M 341.236,311.738 L 309.372,342.676 L 291.667,325.488 L 291.667,304.863 L 309.372,321.997 L 341.236,291.113 Z";
// Relative coordinates that close to a square: 252.13 + 2 x 110.15 = 472.44 wide and 271.80 + 2 x
// 100.32 = 472.44 high.
constexpr const char* RoundedBox =
    "m 139.59114,551.38779 252.13335,0 c 61.02521,0 110.1538,44.74211 110.1538,100.31862 l 0,271.8037 c 0,55.57652 "
    "-49.12859,100.31859 -110.1538,100.31859 l -252.13335,0 c -61.025202,0 -110.153799,-44.74207 "
    "-110.153799,-100.31859 l 0,-271.8037 c 0,-55.57651 49.128597,-100.31862 110.153799,-100.31862 z";

// Offsets run from 0 to 1. The old points are cleared first because Paint comes here with the same
// canvas brush time after time, and the stops would otherwise pile up.
void LinearGradient(TvxBrush* Brush, std::initializer_list<std::pair<const char*, float>> Stops) {
    Brush->SetStyle(vxBrushGradient);
    TvxGradient* g = Brush->Gradient();
    g->SetStyle(vxLinearGradient);
    g->Points()->Clear();
    for (const auto& [color, offset] : Stops) g->AddPoint(color, offset);
}

} // namespace

// --- path check box ------------------------------------------------------------------------------------

TvxMacPathCheckBox::TvxMacPathCheckBox(TComponent* AOwner) : TvxCheckBox(AOwner) {
    FPathChecked = Create<TvxPathData>();
    FPathChecked->SetData(CheckMark);
    // The handler is attached after the first SetData, so filling in the built-in shape does not
    // start a style step from inside the constructor.
    FPathChecked->SetOnChanged([this](TObject*) { ApplyStyle(); });
    FPathUnchecked = Create<TvxPathData>();
    FPathUnchecked->SetData(RoundedBox);
    FPathUnchecked->SetOnChanged([this](TObject*) { ApplyStyle(); });
}

void TvxMacPathCheckBox::AfterConstruction() {
    TvxCheckBox::AfterConstruction();
    // Named once the object is whole, so that the style step that runs at once is this class's.
    SetResource("pathcheckboxstyle");
}

TvxMacPathCheckBox::~TvxMacPathCheckBox() {
    // FreeAndNil also clears the pointers, which ApplyStyle tests before it reads a shape.
    FreeAndNil(FPathChecked);
    FreeAndNil(FPathUnchecked);
}

void TvxMacPathCheckBox::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxMacPathCheckBox::SetPathChecked(TvxPathData* Value) {
    // The owned object stays and takes over the content, so the handler set in the constructor
    // stays attached and the caller's pointer is not kept.
    FPathChecked->Assign(Value);
}

void TvxMacPathCheckBox::SetPathUnchecked(TvxPathData* Value) {
    FPathUnchecked->Assign(Value);
}

void TvxMacPathCheckBox::SetCheckColor(const std::string& Value) {
    if (FCheckColor == Value) return;
    FCheckColor = Value;
    ApplyStyle();
}

// Runs after the base step, since it needs the loaded style to look up "checkmark" in. A style
// without a path of that name leaves the mark alone. The check colour is handed only to the colour
// animations directly under the mark, as their end value, and only while checked; a colour set
// while unchecked waits in FCheckColor for the next check.
void TvxMacPathCheckBox::ApplyStyle() {
    TvxCheckBox::ApplyStyle();
    auto* mark = dynamic_cast<TvxPath*>(FindResource("checkmark"));
    if (!mark) return;
    if (FIsChecked && FPathChecked) {
        mark->Data()->Assign(FPathChecked);
        for (int i = 0; i < mark->ChildrenCount(); ++i)
            if (auto* animation = dynamic_cast<TvxColorAnimation*>(mark->Children(i)))
                animation->SetStopValue(FCheckColor);
    } else if (!FIsChecked && FPathUnchecked) {
        mark->Data()->SetData(FPathUnchecked->Data());
    }
}

void TvxMacPathCheckBox::SetIsChecked(bool Value) {
    if (FIsChecked == Value) return;
    // The field changes first because ApplyStyle chooses the shape from it. The event comes last,
    // so a handler finds the new state and the new mark in place.
    FIsChecked = Value;
    StartTriggerAnimation(this, "IsChecked");
    ApplyStyle();
    DoChange();
}

// --- frame button --------------------------------------------------------------------------------------

TvxMacFrameButton::TvxMacFrameButton(TComponent* AOwner) : TvxRectangle(AOwner) {}

void TvxMacFrameButton::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    // The size must be set before the bitmap is made from it: 100 - 7 by 70 - 6 gives 93 x 64
    // pixels at the start.
    SetWidth(100);
    SetHeight(70);
    SetxRadius(5);
    SetyRadius(5);
    LinearGradient(Fill(), {{"#FF333333", 0}, {"#FF000000", 1}});
    FFrameSize = Create<TvxPosition>();
    FFrameSize->SetPoint({7, 6});
    FFrameSize->SetOnChange([this](TObject*) { Repaint(); });
    FBitmapMargins = Create<TvxBounds>();
    FBitmapMargins->SetOnChange([this](TObject*) { Repaint(); });
    FFrameFill = Create<TvxBrush>(vxBrushGradient, 0xFF666666);
    LinearGradient(FFrameFill, {{"#FF666666", 0}, {"#FF333333", 1}});
    FFrameFill->SetOnChanged([this](TObject*) { Repaint(); });
    FBitmap = Create<TvxBitmap>(static_cast<int>(Width() - FFrameSize->X()), static_cast<int>(Height() - FFrameSize->Y()));
}

void TvxMacFrameButton::BeforeDestruction() {
    // The owner's hook goes first so that nothing calls into the owner during teardown. FFrameFill
    // goes next: Paint returns at once when it is null, and so does not touch FFrameSize and
    // FBitmapMargins, which it reads without a test.
    FOnPaintBitmap = nullptr;
    FreeAndNil(FFrameFill);
    FreeAndNil(FFrameSize);
    FreeAndNil(FBitmapMargins);
    FreeAndNil(FBitmap);
    TvxRectangle::BeforeDestruction();
}

void TvxMacFrameButton::SetBitmap(TvxBitmap* Value) {
    FBitmap->Assign(Value);
    // This class puts no change handler on the bitmap, unlike the brush, margins and frame size,
    // so the repaint is asked for here.
    Repaint();
}

void TvxMacFrameButton::SetBitmapMargins(TvxBounds* Value) {
    FBitmapMargins->Assign(Value);
}

void TvxMacFrameButton::SetFrameSize(const TvxPoint& Value) {
    // A value of (-3, 5) becomes (0, 5). The limit is applied only here, not to changes made
    // directly on the FrameSize object.
    FFrameSize->SetPoint({std::max(Value.X, 0.0f), std::max(Value.Y, 0.0f)});
}

void TvxMacFrameButton::SetFrameFill(TvxBrush* Value) {
    FFrameFill->Assign(Value);
}

void TvxMacFrameButton::SetIsPressed(bool Value) {
    // A button that springs back gets its pressed state from the mouse alone; the mouse methods
    // write FIsPressed directly and do not pass through here.
    if (!FStaysPressed || FIsPressed == Value) return;
    FIsPressed = Value;
    RunPressedTriggers();
    Repaint();
}

void TvxMacFrameButton::SetShowShadow(bool Value) {
    if (FShowShadow == Value) return;
    FShowShadow = Value;
    Repaint();
}

float TvxMacFrameButton::AbsoluteOpacity() {
    // A disabled button with Opacity 0.8 draws at 0.4; the base class is not asked in this case.
    if (!Enabled()) return Opacity() * 0.5f;
    return TvxRectangle::AbsoluteOpacity();
}

// Call it after FIsPressed has its new value. Besides the button itself, only direct children that
// are visual and locked take part, with the button as the object whose property triggers them.
void TvxMacFrameButton::RunPressedTriggers() {
    StartTriggerAnimation(this, "IsPressed");
    for (int i = 0; i < ChildrenCount(); ++i)
        if (TvxObject* child = Children(i); child->IsVisual() && child->Visual()->Locked())
            child->StartTriggerAnimation(this, "IsPressed");
}

void TvxMacFrameButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxRectangle::MouseDown(Button, Shift, X, Y);
    if (!AbsoluteEnabled() || Button != mbLeft) return;
    FPressedByMouse = true;
    // A button that stays pressed flips on each press and ignores the release; the other kind is
    // down until MouseUp.
    FIsPressed = FStaysPressed ? !FIsPressed : true;
    RunPressedTriggers();
    Repaint();
}

void TvxMacFrameButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (!AbsoluteEnabled()) return;
    // A release counts only if the press began on this button. The state is settled before the
    // base class handles the release, so code run from there sees the final state.
    if (FPressedByMouse) {
        FPressedByMouse = false;
        if (!FStaysPressed) {
            FIsPressed = false;
            RunPressedTriggers();
        }
        Repaint();
    }
    TvxRectangle::MouseUp(Button, Shift, X, Y);
}

void TvxMacFrameButton::MouseEnter() {
    TvxRectangle::MouseEnter();
    // The hover look is chosen in Paint and exists only for an enabled button, so a disabled one
    // has nothing to redraw.
    if (AbsoluteEnabled()) Repaint();
}

void TvxMacFrameButton::MouseLeave() {
    TvxRectangle::MouseLeave();
    if (AbsoluteEnabled()) Repaint();
}

void TvxMacFrameButton::DoPaintBitmap(TvxCanvas* ACanvas, const TvxRect& ARect) {
    if (FOnPaintBitmap) FOnPaintBitmap(this, ACanvas, ARect);
}

void TvxMacFrameButton::ApplyPressedFill(TvxCanvas* ACanvas) {
    LinearGradient(ACanvas->Fill(), {{"#FF78CBEB", 0}, {"#FF038DCC", 1}});
}

void TvxMacFrameButton::ApplyShadowFill(TvxCanvas* ACanvas) {
    // Clear down to the middle, then darker toward the bottom. Three quarters down the alpha is
    // about 0.5, which Paint halves again.
    LinearGradient(ACanvas->Fill(), {{"#00000000", 0}, {"#00000000", 0.5f}, {"#FF000000", 1}});
}

void TvxMacFrameButton::Paint() {
    if (!FFrameFill) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const float opacity = AbsoluteOpacity();
    const bool enabled = AbsoluteEnabled();
    const TvxRect all = LocalRect();
    // The frame is taken off on both sides: 100 x 70 with a frame of (7, 6) leaves a picture from
    // (7, 6) to (93, 64).
    TvxRect picture{all.Left + FFrameSize->X(), all.Top + FFrameSize->Y(), all.Right - FFrameSize->X(),
                    all.Bottom - FFrameSize->Y()};
    auto rounded = [&](const TvxRect& r, float o) {
        canvas->FillRect(r, xRadius(), yRadius(), Corners(), o, CornerType());
    };
    canvas->Fill()->Assign(FFrameFill);
    rounded(all, opacity);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#FF000000");
    canvas->SetStrokeThickness(1);
    canvas->DrawRect(all, xRadius(), yRadius(), Corners(), 0.1f * opacity, CornerType());
    // A second faint line half a unit further out softens the outer edge.
    const TvxRect grown{all.Left - 0.5f, all.Top - 0.5f, all.Right + 0.5f, all.Bottom + 0.5f};
    canvas->DrawRect(grown, xRadius(), yRadius(), Corners(), 0.1f * opacity, CornerType());
    if (enabled) {
        // Pressed wins over hover. Both are tints over the whole frame, and the picture's
        // background then covers their middle.
        if (FIsPressed) {
            ApplyPressedFill(canvas);
            rounded(all, 0.8f * opacity);
        } else if (IsMouseOver() && FShowHover) {
            canvas->Fill()->SetStyle(vxBrushSolid);
            canvas->Fill()->SetColor("#FFFFFFFF");
            rounded(all, 0.1f * opacity);
        }
    }
    canvas->Fill()->Assign(Fill());
    canvas->FillRect(picture, 0, 0, {}, opacity, vxCornerRound);
    canvas->DrawRect(picture, 0, 0, {}, 0.5f * opacity, vxCornerRound);
    // The margins narrow the area for bitmap, hook and shadow; the background above has already
    // filled the full picture area.
    picture = {picture.Left + FBitmapMargins->Left(), picture.Top + FBitmapMargins->Top(),
               picture.Right - FBitmapMargins->Right(), picture.Bottom - FBitmapMargins->Bottom()};
    if (FBitmap && !FBitmap->IsEmpty()) {
        const float bw = static_cast<float>(FBitmap->Width()), bh = static_cast<float>(FBitmap->Height());
        const float aw = picture.Right - picture.Left, ah = picture.Bottom - picture.Top;
        // The smaller ratio keeps the proportions and fits both ways, enlarging small bitmaps too.
        // For 93 x 64 in 86 x 58 the ratios are 0.925 and 0.906, so the bitmap is drawn about 84.3
        // x 58 and centred with 0.86 free at each side. The IsEmpty test above keeps an empty
        // bitmap away from the divisions.
        const float scale = std::min(aw / bw, ah / bh);
        const float w = bw * scale, h = bh * scale;
        const float x = picture.Left + (aw - w) / 2, y = picture.Top + (ah - h) / 2;
        canvas->DrawBitmap(FBitmap, {0, 0, bw, bh}, {x, y, x + w, y + h}, enabled ? opacity : opacity - 0.3f, false, 1);
    }
    // After the bitmap, so that the owner paints over it, and before the shadow, which falls on
    // both.
    DoPaintBitmap(canvas, picture);
    if (FShowShadow) {
        ApplyShadowFill(canvas);
        canvas->FillRect(picture, 0, 0, {}, 0.5f * opacity, vxCornerRound);
    }
}

} // namespace zf
