/*
 * Draws and runs a dark tool bar, its separator and its press-and-stay buttons. Many property
 * setters store a value and then lead to ApplyStyle, which copies brushes, padding and picture
 * into the parts of the loaded style, or to Repaint for what Paint draws straight on the canvas. A
 * press goes through UpdatePathFill, which recolours the glyph, releases grouped neighbours
 * through the parent bar and restyles the caption. The owned brushes, bounds and bitmap live from
 * AfterConstruction to BeforeDestruction, so style code tests for them first. The shared gradients
 * of controls/unit_services.cpp may still be null, and then the same stops are built here.
 */
#include "controls/tool_bar.h"

#include <algorithm>

#include "controls/unit_services.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color_text.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/scene/image_object.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_PUBLISHED(TvxMacToolBar) {
    using C = TvxMacToolBar;
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness);
    c.Property("ToggleStyle", &C::ToggleStyle, &C::SetToggleStyle).Default(false);
    // The default is tbsBlack although the field starts as tbsCustom, because AfterConstruction
    // switches the style to tbsBlack.
    c.Property("ToolbarStyle", &C::ToolbarStyle, &C::SetToolbarStyle).Default(tbsBlack);
}
ZF_IMPLEMENT_CLASS(TvxMacToolDivider)
ZF_PUBLISHED(TvxMacToolButton) {
    using C = TvxMacToolButton;
    c.Property("AllowHover", &C::AllowHover, &C::SetAllowHover);
    c.Property("AutoPress", &C::AutoPress, &C::SetAutoPress).Default(true);
    c.Property("Bitmap", &C::Bitmap, &C::SetBitmap);
    c.Property("BitmapLayout", &C::BitmapLayout, &C::SetBitmapLayout).Default(vxGlyphLeft);
    c.Property("BitmapSpacing", &C::BitmapSpacing, &C::SetBitmapSpacing);
    c.Property("BitmapSize", &C::BitmapSize, &C::SetBitmapSize);
    c.Property("BitmapOpacity", &C::BitmapOpacity, &C::SetBitmapOpacity);
    c.Property("BitmapPadding", &C::BitmapPadding, &C::SetBitmapPadding);
    c.Property("FontFillPressed", &C::FontFillPressed, &C::SetFontFillPressed);
    c.Property("Group", &C::Group, &C::SetGroup).Default(0);
    c.Property("HasPopup", &C::HasPopup, &C::SetHasPopup).Default(false);
    c.Property("ShowSides", &C::ShowSides, &C::SetShowSides).Default(false);
    c.Property("Sides", &C::Sides, &C::SetSides);
    c.Property("TextPadding", &C::TextPadding, &C::SetTextPadding);
    c.Property("Transparent", &C::Transparent, &C::SetTransparent).Default(true);
    c.Property("HoldClickDelay", &C::HoldClickDelay, &C::SetHoldClickDelay);
    // Align, CanFocused, PathLayout and StaysPressed are inherited properties. Their defaults here
    // repeat what AfterConstruction sets, so a change in one place needs the same change in the
    // other.
    c.Property("Align", &C::Align, &C::SetAlign).Default(vaLeft);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(false);
    c.Property("PathLayout", &C::PathLayout, &C::SetPathLayout).Default(vxGlyphTop);
    c.Property("StaysPressed", &C::StaysPressed, &C::SetStaysPressed).Default(true);
}

namespace {

// Appends to the stops already there, so callers clear the points first. The pairs hold the offset
// first, while AddPoint takes the colour first.
void AddStops(TvxGradient* gradient, std::initializer_list<std::pair<float, const char*>> stops) {
    for (auto [offset, color] : stops) gradient->AddPoint(color, offset);
}

} // namespace

// =====================================================================================================
// TvxMacToolBar
// =====================================================================================================

TvxMacToolBar::TvxMacToolBar(TComponent* AOwner) : TvxToolBar(AOwner) {}
TvxMacToolBar::~TvxMacToolBar() = default;

// Both brushes must exist before SetToolbarStyle runs, since it writes straight into FFill's
// gradient without a null test.
void TvxMacToolBar::AfterConstruction() {
    TvxToolBar::AfterConstruction();
    FFill = new TvxBrush(vxBrushGradient, 0xFF000000);
    FFill->AfterConstruction();
    FFill->Gradient()->SetStyle(vxLinearGradient);
    SetTopToBottom(FFill->Gradient());
    // Hooked up after the gradient's own set-up, so that later edits made through the Fill
    // property reach the background of the style.
    FFill->SetOnChanged([this](TObject*) { ApplyStyle(); });
    FStroke = NewSolidBrush("#FFFFFFFF");
    FStroke->SetOnChanged([this](TObject*) { ApplyStyle(); });
    // FToolbarStyle still holds tbsCustom here, so the call gets past the equality test and fills
    // in the stops. With tbsBlack as the initial value it would return early and leave the
    // gradient unfilled.
    SetToolbarStyle(tbsBlack);
}

// FreeAndNil leaves the pointers null, which is what ApplyStyle tests before it copies FFill.
void TvxMacToolBar::BeforeDestruction() {
    TvxToolBar::BeforeDestruction();
    FreeAndNil(FFill);
    FreeAndNil(FStroke);
}

// The thickness is read in Paint alone, so a repaint is enough and the style need not be applied
// again.
void TvxMacToolBar::SetStrokeThickness(int Value) {
    if (FStrokeThickness == Value) return;
    FStrokeThickness = Value;
    Repaint();
}

// Swaps the stops of FFill for those of the preset, then pushes the brush into the style. The old
// stops are cleared first because AddStops appends.
void TvxMacToolBar::SetToolbarStyle(TvxToolbarStyle Value) {
    if (FToolbarStyle == Value) return;
    FToolbarStyle = Value;
    FFill->Gradient()->Points()->Clear();
    switch (Value) {
    case tbsBlack:
        // gBlackGradient exists between ControlSetInit and ControlSetDone. A bar styled outside
        // that time gets the same four stops from the other branch.
        if (gBlackGradient) {
            FFill->Assign(gBlackGradient);
        } else {
            AddStops(FFill->Gradient(), {{0, "#FF2F2F2F"}, {0.5f, "#FF151515"}, {0.51f, "#FF000000"}, {1, "#FF000000"}});
            FFill->Change();
        }
        break;
    case tbsBlue:
        AddStops(FFill->Gradient(), {{0, "#FFB4BFCD"}, {0.5f, "#FF899BB2"}, {0.51f, "#FF7F94B0"}, {1, "#FF6E84A1"}});
        FFill->Change();
        break;
    case tbsSilver:
        AddStops(FFill->Gradient(), {{0, "#FF555555"}, {0.065f, "#FF979797"}, {0.95f, "#FFC4C4C4"}, {1, "#FFE4E4E4"}});
        FFill->Change();
        break;
    // The custom style adds no stops, and the old ones are already cleared. Choose tbsCustom first
    // and set Fill afterwards, or the stops of that fill are lost.
    case tbsCustom:
        FFill->Change();
        break;
    }
    ApplyStyle();
    Repaint();
}

// Copies FFill into the background rectangle of the loaded style, so it has to run again whenever
// the brush or the preset changes.
void TvxMacToolBar::ApplyStyle() {
    TvxToolBar::ApplyStyle();
    auto* background = dynamic_cast<TvxSidesRectangle*>(FindResource("toolbarstyle"));
    // When the style has no part named "toolbarstyle", its root object serves as the background,
    // provided it is a TvxSidesRectangle.
    if (!background) background = dynamic_cast<TvxSidesRectangle*>(FStyleObject);
    if (!background || !FFill) return;
    background->Fill()->Assign(FFill);
    // Black, blue and custom get a fully transparent border of thickness 1 on all sides. For
    // silver the stroke and sides of the rectangle are left as they stand.
    if (FToolbarStyle != tbsSilver) {
        background->Stroke()->SetStyle(vxBrushSolid);
        background->Stroke()->SetColor("#00000000");
        background->SetStrokeThickness(1);
        background->SetSides(AllSides);
    }
}

void TvxMacToolBar::MouseEnter() {
    TvxToolBar::MouseEnter();
    Repaint();
}

void TvxMacToolBar::MouseLeave() {
    TvxToolBar::MouseLeave();
    Repaint();
}

// The base paints first, so the three lines along the top edge lie over the background. A disabled
// bar gets none of them.
void TvxMacToolBar::Paint() {
    TvxToolBar::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas || !AbsoluteEnabled()) return;
    const float opacity = AbsoluteOpacity();
    const float right = Width() - 1;
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#FF000000");
    canvas->SetStrokeThickness(1);
    // A dark line at y 0, then two lines in the Stroke brush at y 1 and y 2 with falling opacity.
    // At an absolute opacity of 0.5 they are drawn at 0.35, 0.15 and 0.1.
    canvas->DrawLine({1, 0}, {right, 0}, 0.7f * opacity);
    canvas->Stroke()->Assign(FStroke);
    canvas->SetStrokeThickness(static_cast<float>(FStrokeThickness));
    canvas->DrawLine({1, 1}, {right, 1}, 0.3f * opacity);
    canvas->DrawLine({1, 2}, {right, 2}, 0.2f * opacity);
}

// =====================================================================================================
// TvxMacToolDivider
// =====================================================================================================

TvxMacToolDivider::TvxMacToolDivider(TComponent* AOwner) : TvxLine(AOwner) {}

// These values come after the base set-up and so replace whatever it chose for the same
// properties.
void TvxMacToolDivider::AfterConstruction() {
    TvxLine::AfterConstruction();
    SetWidth(12);
    SetOpacity(0.3f);
    Stroke()->SetColor("#99999999");
    SetStrokeDash(vxDashDash);
    SetStrokeThickness(1);
    Padding()->SetTop(2);
    Padding()->SetBottom(2);
    SetLineType(vxLineVertical);
    SetAlign(vaLeft);
}

// Replaces the base painting with a single line through the middle of the shape, across or down. A
// line type other than those two is drawn as a diagonal from the top left to the bottom right.
void TvxMacToolDivider::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TvxRect s = ShapeRect();
    const float cx = (s.Right - s.Left) / 2, cy = (s.Bottom - s.Top) / 2;
    switch (LineType()) {
    case vxLineHorizontal:
        canvas->DrawLine({s.Right, cy}, {s.Left, cy}, AbsoluteOpacity());
        break;
    case vxLineVertical:
        canvas->DrawLine({cx, s.Top}, {cx, s.Bottom}, AbsoluteOpacity());
        break;
    default:
        canvas->DrawLine({s.Left, s.Top}, {s.Right, s.Bottom}, AbsoluteOpacity());
        break;
    }
}

// =====================================================================================================
// TvxMacToolButton
// =====================================================================================================

TvxMacToolButton::TvxMacToolButton(TComponent* AOwner) : TvxToolPathButton(AOwner) {}
TvxMacToolButton::~TvxMacToolButton() = default;

// The order matters: UpdatePathFill and the font fill can lead to ApplyStyle while the bitmap,
// bounds and pressed brush are still null. FBuilt stays false until they exist and holds back the
// button's part of ApplyStyle.
void TvxMacToolButton::AfterConstruction() {
    TvxToolPathButton::AfterConstruction();
    SetResource("toolbuttonstyle");
    SetCanFocused(false);
    SetAlign(vaLeft);
    SetPathLayout(vxGlyphTop);
    PathStroke()->SetStyle(vxBrushNone);
    SetPathSize(24);
    SetPathPadding(4);
    SetStaysPressed(true);
    UpdatePathFill(false);
    FTextPadding = Create<TvxBounds>(TvxRect{0, 0, 0, 0});
    FTextPadding->SetOnChange([this](TObject*) { Restyle(); });
    // The 1 by 1 bitmap is a placeholder for "no picture". ActionChange and UpdateImage both
    // recognise it by its size.
    FBitmap = Create<TvxBitmap>(1, 1);
    FBitmap->SetOnChange([this](TObject*) { UpdateImage(); });
    FontFill()->SetStyle(vxBrushSolid);
    FontFill()->SetColor("#FFCCCCCC");
    FFontFillPressed = NewSolidBrush("#FFCCCCCC");
    FFontFillPressed->SetOnChanged([this](TObject*) { Restyle(); });
    FBuilt = true;
    SetWidth(32);
    // Needed because the earlier calls to ApplyStyle stopped at the FBuilt test. This one puts the
    // picture, caption padding and caption colour into the style.
    ApplyStyle();
}

void TvxMacToolButton::BeforeDestruction() {
    // The hold callback captures this button, so it is stopped before anything it could use is
    // torn down.
    FHold.Stop();
    TvxToolPathButton::BeforeDestruction();
    FreeAndNil(FBitmap);
    FreeAndNil(FFontFillPressed);
    FreeAndNil(FTextPadding);
}

TvxMacToolBar* TvxMacToolButton::ToolBar() const {
    return dynamic_cast<TvxMacToolBar*>(Parent());
}

void TvxMacToolButton::Restyle() {
    ApplyStyle();
    Repaint();
}

// Shared by the setters for spacing, size, padding and opacity, with Field naming the member to
// change. While the component is loading, the value is stored and a repaint requested, but the
// style is not applied for each value.
void TvxMacToolButton::ChangeBitmapValue(float& Field, float Value) {
    if (Field == Value) return;
    Field = Value;
    if (!IsLoading()) ApplyStyle();
    Repaint();
}

void TvxMacToolButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TvxToolPathButton::ActionChange(Sender, CheckDefaults);
    // An action can change before AfterConstruction has made the bitmap, hence the null test. A
    // width above 1 means the button has its own picture, which the action must not replace.
    if (!FBitmap || FBitmap->Width() > 1) return;
    float size = 0;
    if (TvxBitmap* image = ActionListImage(Sender, size)) {
        // ActionListImage returns the image width through size. The size is set before the
        // picture, so the new picture is placed at the right size when SetBitmap applies the
        // style.
        SetBitmapSize(size);
        SetBitmap(image);
    }
}

void TvxMacToolButton::SetBitmap(TvxBitmap* Value) {
    // Copies into the owned bitmap and does not keep the pointer, so the caller's bitmap stays the
    // caller's.
    FBitmap->Assign(Value);
    ApplyStyle();
}

void TvxMacToolButton::SetBitmapLayout(TvxButtonLayout Value) {
    if (FBitmapLayout != Value) {
        FBitmapLayout = Value;
        ApplyStyle();
    }
    Repaint();
}

void TvxMacToolButton::SetBitmapOpacity(float Value) {
    // Clamped before the comparison, so setting 1.4 on a button already at 1 counts as no change.
    ChangeBitmapValue(FBitmapOpacity, std::clamp(Value, 0.0f, 1.0f));
}

void TvxMacToolButton::SetShowSides(bool Value) {
    if (FShowSides == Value) return;
    FShowSides = Value;
    Repaint();
}

void TvxMacToolButton::SetSides(TvxSides Value) {
    if (FSides == Value) return;
    FSides = Value;
    Repaint();
}

void TvxMacToolButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Restyle();
}

// Resets the glyph brush completely, so the result does not depend on the previous state. It ends
// in ApplyStyle because the caption colour follows the pressed state too.
void TvxMacToolButton::UpdatePathFill(bool Down) {
    TvxBrush* fill = PathFill();
    fill->SetStyle(vxBrushGradient);
    fill->SetColor("#FFAAAAAA");
    TvxGradient* gradient = fill->Gradient();
    gradient->SetStyle(vxLinearGradient);
    gradient->Points()->Clear();
    // The gradient line runs from the bottom to the top, so offset 0 is the lower end of the
    // glyph. When pressed, #FF10C0F7 is at the bottom and the pale #FFD9E6F9 at the top.
    gradient->StartPosition()->SetPoint({0.634f, 1});
    gradient->StopPosition()->SetPoint({0.366f, 0});
    if (Down) {
        if (gBlueGradient) {
            fill->Assign(gBlueGradient);
        } else {
            AddStops(gradient, {{0, "#FF10C0F7"}, {0.51f, "#FF0091E6"}, {0.53f, "#FF77B6EC"}, {1, "#FFD9E6F9"}});
            fill->Change();
        }
        UpdateGroup();
    } else {
        AddStops(gradient, {{0, "#FF777777"}, {1, "#FFAAAAAA"}});
        fill->Change();
    }
    ApplyStyle();
}

// Group 0 means no group. With two buttons in group 2 and one in group 3 on the same bar, pressing
// one of group 2 releases the other and leaves group 3 alone. The release calls
// UpdatePathFill(false), which does not come back here, so there is no recursion.
void TvxMacToolButton::UpdateGroup() {
    TvxMacToolBar* bar = ToolBar();
    if (FGroup == 0 || !bar) return;
    for (int i = 0; i < bar->ChildrenCount(); ++i) {
        auto* other = dynamic_cast<TvxMacToolButton*>(bar->Children(i));
        if (other && other != this && other->FGroup == FGroup) other->SetIsPressed(false);
    }
}

void TvxMacToolButton::SetIsPressed(bool Value) {
    TvxToolPathButton::SetIsPressed(Value);
    // Reads the state back from the base instead of using Value, so the glyph matches what the
    // base accepted.
    UpdatePathFill(IsPressed());
}

void TvxMacToolButton::PathChanged() {
    TvxToolPathButton::PathChanged();
    // Setting or clearing the path switches between the two resting styles, the one with a glyph
    // and the one without.
    ChooseStyle(false);
}

void TvxMacToolButton::FontFillChanged() {
    Restyle();
}

// Two questions pick one of four styles: whether the pointer is over the button and whether the
// path is empty. With a path and no hover the name is "toolpathbuttonstyle". An unchanged name is
// not set again, which saves reloading the style.
void TvxMacToolButton::ChooseStyle(bool Hover) {
    const bool empty = Path()->IsEmpty();
    const char* name = Hover ? (empty ? "bitmapbuttonstyle" : "pathbuttonstyle")
                             : (empty ? "toolbuttonstyle" : "toolpathbuttonstyle");
    if (Resource() != name) SetResource(name);
}

// Finds the style parts by name on each call and does not keep pointers to them, since SetResource
// can change the style. A style without a "text" part is accepted.
void TvxMacToolButton::ApplyStyle() {
    TvxToolPathButton::ApplyStyle();
    if (!FBuilt) return;
    UpdateImage();
    if (auto* text = dynamic_cast<TvxText*>(FindResource("text"))) {
        text->Padding()->Assign(FTextPadding);
        text->Fill()->Assign(IsPressed() ? FFontFillPressed : FontFill());
    }
}

void TvxMacToolButton::UpdateImage() {
    auto* image = dynamic_cast<TvxImage*>(FindResource("image"));
    if (!FBitmap || !image) return;
    image->Bitmap()->Assign(FBitmap);
    image->Padding()->SetRect({FBitmapPadding, FBitmapPadding, FBitmapPadding, FBitmapPadding});
    image->SetOpacity(FBitmapOpacity);
    // The placeholder, or a picture one pixel wide or high, is taken out of the layout so that it
    // claims no room beside the caption.
    if (image->Bitmap()->Width() <= 1 || image->Bitmap()->Height() <= 1) {
        image->SetAlign(vaNone);
        return;
    }
    PlaceImagePart(image, FBitmapLayout, FBitmapSize, FBitmapSpacing);
}

void TvxMacToolButton::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // On a toggle bar a pressed button ignores further presses, so clicking it again cannot
    // release it. The hold timer is not started either.
    if (TvxMacToolBar* bar = ToolBar(); bar && bar->ToggleStyle() && IsPressed()) return;
    TvxToolPathButton::MouseDown(Button, Shift, X, Y);
    if (FOnHoldClick) FHold.Start([this] { DoHoldClick(); });
    // Runs after the base has handled the press, so IsPressed gives the new state. If it is
    // pressed, this also releases the rest of the group.
    if (StaysPressed() && FAutoPress) UpdatePathFill(IsPressed());
}

void TvxMacToolButton::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // Stopped before the base handles the release, so an ordinary click does not also count as a
    // hold.
    FHold.Stop();
    TvxToolPathButton::MouseUp(Button, Shift, X, Y);
}

void TvxMacToolButton::DoHoldClick() {
    if (!FOnHoldClick) return;
    FOnHoldClick(this);
    // Puts the button back in its resting look and stops the hold timer, as if the pointer had
    // left.
    MouseLeave();
    // The release that follows is no click.
    FIsMouseDown = false;
}

void TvxMacToolButton::MouseEnter() {
    TvxToolPathButton::MouseEnter();
    if (FAllowHover) ChooseStyle(true);
}

void TvxMacToolButton::MouseLeave() {
    TvxToolPathButton::MouseLeave();
    if (FAllowHover) ChooseStyle(false);
    // Moving off the button cancels a hold that is still waiting.
    FHold.Stop();
}

// Paints in layers: the pressed background goes under the glyph and caption, while the side lines
// and the popup caret go on top after the base has painted.
void TvxMacToolButton::Paint() {
    TvxCanvas* canvas = Canvas();
    if (canvas && !FTransparent && IsPressed()) {
        ApplyGradientLook(canvas->Fill(), vxGradientGraphite);
        canvas->FillRect({1, 2, Width() - 1, Height() - 1}, 0, 0, AllCorners, 0.3f, vxCornerRound);
    }
    TvxToolPathButton::Paint();
    if (!canvas) return;
    if (FShowSides) {
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetSolidColor(FontFill()->SolidColor());
        canvas->SetStrokeThickness(1);
        canvas->DrawRectSides({0, 0, Width(), Height()}, 0, 0, AllCorners, 0.15f * AbsoluteOpacity(), FSides,
                              vxCornerRound);
    }
    if (FHasPopup) {
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(PathFill()->SolidColor());
        const float pad = PathPadding();
        // On a button 32 wide and 40 high with a path padding of 4, the caret fills x 20 to 27 and
        // y 12 to 20. Its opacity is 0.2 below the button's and stops at 0, so a very faint button
        // does not pass a negative value.
        DrawCaretOnCanvas(canvas, {Width() - 12, Height() / 2 - 4 - pad, Width() - 5, Height() / 2 + 4 - pad},
                          dirDown, std::max(0.0f, AbsoluteOpacity() - 0.2f));
    }
}

} // namespace zf
