/*
 * Copies each button's picture settings onto the parts of its style: a bitmap goes to "image",
 * path data to "path" and its placement to "pathowner", and padding to "text". Layout and size
 * setters, and the change callbacks of the owned bitmap, path, brushes and bounds, lead to
 * ApplyStyle or UpdateImage, which look the parts up afresh and skip those the style lacks. The
 * fields therefore hold the settings and the parts only mirror them. The tool buttons reuse this
 * code with other defaults for focus and layout, and the bitmap one also swaps its style on hover.
 */
#include "vector/controls/picture_buttons.h"

#include "platform/lcl/actions.h"
#include "vector/scene/image_list.h"

#include "vector/core/brush.h"
#include "vector/scene/image_object.h"
#include "vector/scene/path_object.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_PUBLISHED(TvxBitmapButton) {
    using C = TvxBitmapButton;
    c.Property("Bitmap", &C::Bitmap, &C::SetBitmap);
    c.Property("BitmapLayout", &C::BitmapLayout, &C::SetBitmapLayout).Default(vxGlyphLeft);
    c.Property("BitmapSpacing", &C::BitmapSpacing, &C::SetBitmapSpacing);
    c.Property("BitmapSize", &C::BitmapSize, &C::SetBitmapSize);
    c.Property("BitmapPadding", &C::BitmapPadding, &C::SetBitmapPadding);
}
ZF_PUBLISHED(TvxToolButton) {
    using C = TvxToolButton;
    c.Property("ShadowColor", &C::ShadowColor, &C::SetShadowColor);
    c.Property("ShowShadow", &C::ToolShowShadow, &C::SetToolShowShadow).Default(false);
    c.Property("Transparent", &C::Transparent, &C::SetTransparent).Default(false);
    c.Property("TextPadding", &C::TextPadding, &C::SetTextPadding);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(false);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    // Published again because this class starts with vxGlyphTop, while the inherited declaration
    // gives vxGlyphLeft as the default.
    c.Property("BitmapLayout", &C::BitmapLayout, &C::SetBitmapLayout).Default(vxGlyphTop);
}
ZF_PUBLISHED(TvxPathButton) {
    using C = TvxPathButton;
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("Path", &C::Path, &C::SetPath);
    c.Property("PathLayout", &C::PathLayout, &C::SetPathLayout).Default(vxGlyphLeft);
    // The defaults from here on repeat the field initialisers in the header and must change
    // together with them.
    c.Property("PathOpacity", &C::PathOpacity, &C::SetPathOpacity).Default(1.0f);
    c.Property("PathSize", &C::PathSize, &C::SetPathSize).Default(32.0f);
    c.Property("PathSpacing", &C::PathSpacing, &C::SetPathSpacing).Default(0.0f);
    c.Property("PathPadding", &C::PathPadding, &C::SetPathPadding).Default(2.0f);
    c.Property("PathSqueeze", &C::PathSqueeze, &C::SetPathSqueeze).Default(0.0f);
    c.Property("PathStrokeThickness", &C::PathStrokeThickness, &C::SetPathStrokeThickness).Default(1.0f);
    c.Property("PathFill", &C::PathFill, &C::SetPathFill);
    c.Property("PathStroke", &C::PathStroke, &C::SetPathStroke);
    c.Property("PathStrokeCap", &C::PathStrokeCap, &C::SetPathStrokeCap).Default(vxCapFlat);
    c.Property("PathStrokeDash", &C::PathStrokeDash, &C::SetPathStrokeDash).Default(vxDashSolid);
    c.Property("PathStrokeJoin", &C::PathStrokeJoin, &C::SetPathStrokeJoin).Default(vxJoinMiter);
}
ZF_PUBLISHED(TvxToolPathButton) {
    using C = TvxToolPathButton;
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(false);
    c.Property("PathLayout", &C::PathLayout, &C::SetPathLayout).Default(vxGlyphTop);
}

namespace {
// Replaces all four sides, so a caller that wants one side to differ calls this first and sets
// that side afterwards.
void AllSidesPadding(TvxVisualObject* o, float v) { o->Padding()->SetRect({v, v, v, v}); }
} // namespace

// --- TvxBitmapButton --------------------------------------------------------------------------------------

TvxBitmapButton::TvxBitmapButton(TComponent* AOwner) : TvxCustomButton(AOwner) {
    // A 1 by 1 bitmap stands for "no picture"; UpdateImage and ActionChange both test for it.
    FBitmap = Create<TvxBitmap>(1, 1);
    FBitmap->SetOnChange([this](TObject*) { UpdateImage(); });
    SetWidth(50);
    SetHeight(60);
}

TvxBitmapButton::~TvxBitmapButton() { FreeAndNil(FBitmap); }

// FBitmap keeps pointing to the object made in the constructor, the one that carries the change
// callback; only its content is assigned.
void TvxBitmapButton::SetBitmap(TvxBitmap* Value) { FBitmap->Assign(Value); }

void TvxBitmapButton::SetBitmapLayout(TvxButtonLayout Value) {
    if (FBitmapLayout == Value) return;
    FBitmapLayout = Value;
    ApplyStyle();
}

// While loading, the value is stored but the restyle is skipped, so a run of properties does not
// restyle the button one by one. A later ApplyStyle picks the values up.
void TvxBitmapButton::Restyle(float& Field, float Value) {
    if (Field == Value) return;
    Field = Value;
    if (!IsLoading()) ApplyStyle();
}

void TvxBitmapButton::SetBitmapSpacing(float Value) { Restyle(FBitmapSpacing, Value); }
void TvxBitmapButton::SetBitmapSize(float Value) { Restyle(FBitmapSize, Value); }
void TvxBitmapButton::SetBitmapPadding(float Value) { Restyle(FBitmapPadding, Value); }

// Runs from ApplyStyle and also directly from the bitmap's change callback, so a new picture does
// not need a whole restyle.
void TvxBitmapButton::UpdateImage() {
    auto* image = dynamic_cast<TvxImage*>(FindResource("image"));
    if (!image) return;
    image->SetDisableInterpolation(false);
    image->SetBitmap(FBitmap);
    // Must come before PlaceImagePart, which then overwrites the side toward the caption. With
    // padding 2, spacing 6 and the left layout the part ends with 6 on the right and 2 on the
    // other sides.
    AllSidesPadding(image, FBitmapPadding);
    TvxBitmap* b = image->Bitmap();
    // A width or height of 1 counts as no picture unless the bitmap has a resource name. The part
    // then gets no alignment and keeps its size, so it takes no side away from the caption.
    if ((b->Width() == 1 || b->Height() == 1) && b->ResourceName().empty()) {
        image->SetAlign(vaNone);
        return;
    }
    PlaceImagePart(image, FBitmapLayout, FBitmapSize, FBitmapSpacing);
}

void PlaceImagePart(TvxImage* image, TvxButtonLayout layout, float size, float spacing) {
    // Left and right set only the width, top and bottom only the height; the other dimension is
    // left to the alignment. Apart from the centre, the three sides not named here keep the
    // padding the caller gave them.
    switch (layout) {
    case vxGlyphLeft:
        image->SetAlign(vaLeft);
        image->SetWidth(size);
        image->Padding()->SetRight(spacing);
        break;
    case vxGlyphRight:
        image->SetAlign(vaRight);
        image->SetWidth(size);
        image->Padding()->SetLeft(spacing);
        break;
    case vxGlyphTop:
        image->SetAlign(vaTop);
        image->SetHeight(size);
        image->Padding()->SetBottom(spacing);
        break;
    case vxGlyphBottom:
        image->SetAlign(vaBottom);
        image->SetHeight(size);
        image->Padding()->SetTop(spacing);
        break;
    case vxGlyphCenter:
        image->SetAlign(vaCenter);
        image->SetWidth(size);
        image->SetHeight(size);
        AllSidesPadding(image, spacing);
        break;
    }
}

// Size is written only when a picture is returned, so callers give it a value first. A null or
// foreign Action fails the cast and yields nullptr, as does an index outside the list: with 8
// images only 0 to 7 pass.
TvxBitmap* ActionListImage(TObject* Action, float& Size) {
    auto* action = dynamic_cast<TCustomAction*>(Action);
    if (!action || !action->ActionList()) return nullptr;
    auto* images = dynamic_cast<TvxImageList*>(action->ActionList()->Images());
    if (!images || action->ImageIndex() < 0 || action->ImageIndex() >= images->Count()) return nullptr;
    Size = static_cast<float>(images->Width());
    return images->Images(action->ImageIndex());
}

void TvxBitmapButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TvxCustomButton::ActionChange(Sender, CheckDefaults);
    // A picture wider than 1 stays, whether it was set directly or taken from an action earlier.
    if (FBitmap->Width() > 1) return;
    float size = 0;
    if (TvxBitmap* image = ActionListImage(Sender, size)) {
        // The size goes first because assigning the bitmap fires its callback, and UpdateImage
        // then already places the picture with the list's width.
        SetBitmapSize(size);
        FBitmap->Assign(image);
    }
}

void TvxBitmapButton::ApplyStyle() {
    TvxCustomButton::ApplyStyle();
    UpdateImage();
    if (auto* t = dynamic_cast<TvxVisualObject*>(FindResource("text"))) AllSidesPadding(t, FBitmapPadding);
}

// --- TvxToolButton ----------------------------------------------------------------------------------------

TvxToolButton::TvxToolButton(TComponent* AOwner) : TvxBitmapButton(AOwner) {
    FTextPadding = Create<TvxBounds>(TvxRect{});
    FTextPadding->SetOnChange([this](TObject*) { TextPaddingChanged(); });
    SetCanFocused(false);
    // Written to the field, not through the setter, so that construction does not run ApplyStyle
    // for it.
    FBitmapLayout = vxGlyphTop;
}

TvxToolButton::~TvxToolButton() { FreeAndNil(FTextPadding); }

// The inherited pass pads the "text" part with FBitmapPadding. Assigning FTextPadding after it
// makes the tool button's own padding the one that remains when TextComponent gives that same
// part.
void TvxToolButton::ApplyStyle() {
    TvxBitmapButton::ApplyStyle();
    if (auto* t = TextComponent()) {
        t->Padding()->Assign(FTextPadding);
        t->SetShowShadow(FToolShowShadow);
        t->SetShadowColor(FToolShadowColor);
    }
}

void TvxToolButton::SetShadowColor(const std::string& Value) {
    if (FToolShadowColor == Value) return;
    FToolShadowColor = Value;
    ApplyStyle();
}

void TvxToolButton::SetToolShowShadow(bool Value) {
    if (FToolShowShadow == Value) return;
    FToolShowShadow = Value;
    ApplyStyle();
}

// Transparent suppresses only this switch to the full button look. MouseLeave sets the tool style
// in either case, so a button made transparent while hovered still returns to it.
void TvxToolButton::MouseEnter() {
    TvxBitmapButton::MouseEnter();
    if (!FTransparent) SetResource("bitmapbuttonstyle");
}

void TvxToolButton::MouseLeave() {
    TvxBitmapButton::MouseLeave();
    SetResource("toolbuttonstyle");
}

// --- TvxPathButton ----------------------------------------------------------------------------------------

TvxPathButton::TvxPathButton(TComponent* AOwner) : TvxCustomButton(AOwner) {
    // The path and both brushes report to PathChanged, so editing one in place restyles the button
    // just as assigning a new value does.
    FPath = Create<TvxPathData>();
    FPath->SetOnChanged([this](TObject*) { PathChanged(); });
    FPathFill = Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    FPathFill->SetOnChanged([this](TObject*) { PathChanged(); });
    FPathStroke = Create<TvxBrush>(vxBrushSolid, 0xFF000000);
    FPathStroke->SetOnChanged([this](TObject*) { PathChanged(); });
    SetWidth(50);
    SetHeight(60);
}

TvxPathButton::~TvxPathButton() {
    FreeAndNil(FPathFill);
    FreeAndNil(FPathStroke);
    FreeAndNil(FPath);
}

// ApplyStyle assigns from the owned objects into the part's own ones, so it does not trigger these
// callbacks again.
void TvxPathButton::PathChanged() {
    Repaint();
    ApplyStyle();
}

void TvxPathButton::FontFillChanged() {
    Repaint();
    ApplyStyle();
}

void TvxPathButton::SetPathLayout(TvxButtonLayout Value) {
    if (FPathLayout == Value) return;
    FPathLayout = Value;
    ApplyStyle();
}

// Restyle holds back the style while loading; SetPathLayout above applies it in either case.
void TvxPathButton::SetPathStrokeCap(TvxStrokeCap Value) { Restyle(FPathStrokeCap, Value); }
void TvxPathButton::SetPathStrokeDash(TvxStrokeDash Value) { Restyle(FPathStrokeDash, Value); }
void TvxPathButton::SetPathStrokeJoin(TvxStrokeJoin Value) { Restyle(FPathStrokeJoin, Value); }

void TvxPathButton::ApplyStyle() {
    TvxCustomButton::ApplyStyle();
    auto* path = dynamic_cast<TvxPath*>(FindResource("path"));
    if (path) {
        path->SetAlign(vaCenter);
        path->Data()->Assign(FPath);
        path->SetDisableFocusEffect(DisableFocusEffect());
        path->Fill()->Assign(FPathFill);
        path->Stroke()->Assign(FPathStroke);
        path->SetStrokeThickness(FPathStrokeThickness);
        path->SetStrokeCap(FPathStrokeCap);
        path->SetStrokeJoin(FPathStrokeJoin);
        path->SetStrokeDash(FPathStrokeDash);
        path->SetOpacity(FPathOpacity);
        // The path starts as a square of FPathSize; the side layouts below then shorten one
        // dimension by the squeeze.
        path->SetWidth(FPathSize);
        path->SetHeight(FPathSize);
    }
    if (auto* owner = dynamic_cast<TvxVisualObject*>(FindResource("pathowner"))) {
        AllSidesPadding(owner, FPathPadding);
        // Without path data the owner gets no alignment and keeps its size, so the caption is not
        // pushed aside.
        if (FPath->IsEmpty()) {
            owner->SetAlign(vaNone);
        } else {
            // Measured across the layout's direction: with size 32 and squeeze 4 it is 28, so the
            // left layout makes the path 32 wide and 28 high, and the top layout 28 wide and 32
            // high.
            const float across = FPathSize - FPathSqueeze;
            switch (FPathLayout) {
            case vxGlyphLeft:
                owner->SetAlign(vaLeft);
                owner->SetWidth(FPathSize);
                // Replaces the even padding set above: FPathPadding on the outer edge,
                // FPathSpacing toward the caption and 0 on the other two sides. Padding 2 and
                // spacing 6 give {2, 0, 6, 0}.
                owner->Padding()->SetRect({FPathPadding, 0, FPathSpacing, 0});
                if (path) path->SetHeight(across);
                break;
            case vxGlyphRight:
                owner->SetAlign(vaRight);
                owner->SetWidth(FPathSize);
                owner->Padding()->SetRect({FPathSpacing, 0, FPathPadding, 0});
                if (path) path->SetHeight(across);
                break;
            case vxGlyphTop:
                owner->SetAlign(vaTop);
                owner->SetHeight(FPathSize);
                owner->Padding()->SetRect({0, FPathPadding, 0, FPathSpacing});
                if (path) path->SetWidth(across);
                break;
            case vxGlyphBottom:
                owner->SetAlign(vaBottom);
                owner->SetHeight(FPathSize);
                owner->Padding()->SetRect({0, FPathSpacing, 0, FPathPadding});
                if (path) path->SetWidth(across);
                break;
            case vxGlyphCenter: {
                owner->SetAlign(vaCenter);
                owner->SetWidth(FPathSize);
                owner->SetHeight(FPathSize);
                // Here the squeeze acts through the padding and the path stays square. The result
                // is negative when the squeeze exceeds the spacing: spacing 0 and squeeze 4 give
                // -4 on each side.
                const float p = FPathSpacing - FPathSqueeze;
                owner->Padding()->SetRect({p, p, p, p});
                break;
            }
            }
        }
    }
    if (auto* t = dynamic_cast<TvxVisualObject*>(FindResource("text"))) {
        AllSidesPadding(t, FPathPadding);
        // The padding suits any visual part, but the font fill needs a real text object, hence the
        // second cast.
        if (auto* text = dynamic_cast<TvxText*>(t)) text->Fill()->Assign(FFontFill);
    }
}

TvxToolPathButton::TvxToolPathButton(TComponent* AOwner) : TvxPathButton(AOwner) {
    SetCanFocused(false);
    // Set directly, as in TvxToolButton, so that no restyle runs during construction.
    FPathLayout = vxGlyphTop;
}

} // namespace zf
