/*
 * Extends the text box with an optional size grip, a separate object placed in the box's parent,
 * and with a mode that draws the text as a path stretched over the box. Bounds flow both ways:
 * changes of the box are copied to the grip, and dragging the grip sets the box's bounds, while
 * FTracking keeps SetText from resizing it. Fill, stroke and transparency take effect in
 * ApplyStyle, which writes them to the style's background rectangle. Editing starts in DblClick
 * and ends in EndEditing; EnterFocus keeps the text that Escape puts back.
 */
#include "controls/text_edit_box.h"

#include "controls/selection_frame.h"
#include "platform/lcl/keys.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/background.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/shapes.h"

namespace zf {

// FontStyle defaults to the empty set, which SetFontStyle maps to vxFontRegular.
ZF_PUBLISHED(TvxMacTextEditBox) {
    using C = TvxMacTextEditBox;
    c.Property("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
    c.Property("AutoDeselect", &C::AutoDeselect, &C::SetAutoDeselect).Default(false);
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("FontStyle", &C::FontStyle, &C::SetFontStyle).Default(TvxMacFontStyle{});
    c.Property("IsPathText", &C::IsPathText, &C::SetIsPathText).Default(false);
    c.Property("ShowSizeGrip", &C::ShowSizeGrip, &C::SetShowSizeGrip).Default(false);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness).Default(1.0f);
    c.Property("StrokeCap", &C::StrokeCap, &C::SetStrokeCap).Default(vxCapFlat);
    c.Property("StrokeDash", &C::StrokeDash, &C::SetStrokeDash).Default(vxDashSolid);
    c.Property("StrokeJoin", &C::StrokeJoin, &C::SetStrokeJoin).Default(vxJoinMiter);
    c.Property("Transparent", &C::Transparent, &C::SetTransparent).Default(false);
    c.Property("OnRemove", &C::OnRemove, &C::SetOnRemove);
    c.Property("OnResize", &C::OnResize, &C::SetOnResize);
    c.Property("OnFontChange", &C::OnFontChange, &C::SetOnFontChange);
}

TvxMacTextEditBox::TvxMacTextEditBox(TComponent* AOwner) : TvxTextBox(AOwner) {}

void TvxMacTextEditBox::AfterConstruction() {
    TvxTextBox::AfterConstruction();
    FFill = Create<TvxBrush>(vxBrushSolid, TvxColor{0xFF303030});
    // A change inside the brush restyles the box, so SetFill and SetStroke need only Assign and
    // never replace the object.
    FFill->SetOnChanged([this](TObject*) { ApplyStyle(); });
    FStroke = Create<TvxBrush>(vxBrushSolid, TvxColor{0xFF000000});
    FStroke->SetOnChanged([this](TObject*) { ApplyStyle(); });
}

// FreeAndNil leaves the brushes null, which ApplyStyle tests for. A grip that its owner freed
// earlier is already null here through Notification, so it is not freed twice.
void TvxMacTextEditBox::BeforeDestruction() {
    TvxTextBox::BeforeDestruction();
    FreeAndNil(FFill);
    FreeAndNil(FStroke);
    FreeAndNil(FSizeGrip);
}

// --- properties ---------------------------------------------------------------------------------------------

void TvxMacTextEditBox::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    // Setting the same text again runs the measuring in SetText. Switching AutoSize off keeps the
    // last size.
    SetText(Text());
}

void TvxMacTextEditBox::SetFill(TvxBrush* Value) {
    FFill->Assign(Value);
}

void TvxMacTextEditBox::SetStroke(TvxBrush* Value) {
    FStroke->Assign(Value);
}

// Only bold and italic exist in the font itself; underline, strikeout and outline are drawn by
// PaintText in path mode. Going from the empty set to underline leaves the font regular, so no
// change notice would come and FontChanged is called directly.
void TvxMacTextEditBox::SetFontStyle(TvxMacFontStyle Value) {
    if (FFontStyle == Value) return;
    FFontStyle = Value;
    const bool bold = Value.Contains(mfsBold), italic = Value.Contains(mfsItalic);
    const TvxFontStyle style = bold && italic ? vxFontBoldItalic : bold ? vxFontBold : italic ? vxFontItalic : vxFontRegular;
    // A new font style reaches FontChanged through the font's own change notice.
    if (Font()->Style() != style)
        Font()->SetStyle(style);
    else
        FontChanged();
}

void TvxMacTextEditBox::SetIsPathText(bool Value) {
    if (FIsPathText == Value) return;
    FIsPathText = Value;
    ApplyStyle();
    Repaint();
}

void TvxMacTextEditBox::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    if (FTransparent) {
        // The early return above matters here: a second switch to transparent would otherwise save
        // the forced true and lose the caller's setting.
        FSavedDisableFocusEffect = DisableFocusEffect();
        SetDisableFocusEffect(true);
    } else {
        SetDisableFocusEffect(FSavedDisableFocusEffect);
    }
    ApplyStyle();
}

void TvxMacTextEditBox::SetShowSizeGrip(bool Value) {
    if (FShowSizeGrip == Value) return;
    FShowSizeGrip = Value;
    FreeAndNil(FSizeGrip);
    if (!FShowSizeGrip) return;
    FSizeGrip = Create<TvxMacSelection>(Owner());
    // Its owner may free it first.
    FSizeGrip->FreeNotification(this);
    // The grip can take the focus, which EndEditing and MouseUp hand to it. It is not stored, as
    // this setter builds it anew.
    FSizeGrip->SetLocked(true);
    FSizeGrip->SetCanFocused(true);
    FSizeGrip->SetStored(false);
    if (Parent()) Parent()->AddObject(FSizeGrip);
    FSizeGrip->SetBounds(Position()->X(), Position()->Y(), Width(), Height());
    FSizeGrip->SetRotateAngle(RotateAngle());
    FSizeGrip->SetOnTrack([this](TObject*) {
        // Sets FTracking for the length of the handler and clears it on the way out, also when a
        // callback throws. A SetText made meanwhile then changes the text but leaves the dragged
        // size alone.
        struct TTracking {
            bool& Flag;
            explicit TTracking(bool& flag) : Flag(flag) { Flag = true; }
            ~TTracking() { Flag = false; }
        } tracking(FTracking);
        const TvxRect r = FSizeGrip->BoundsRect();
        SetBounds(FSizeGrip->Position()->X(), FSizeGrip->Position()->Y(), r.Right - r.Left, r.Bottom - r.Top);
        if (OnChangeTracking()) OnChangeTracking()(this);
    });
    FSizeGrip->SetOnChange([this](TObject*) {
        if (FOnResize) FOnResize(this);
    });
    FSizeGrip->SetOnDblClick([this](TObject*) { DblClick(); });
    // The grip covers the box and gets its mouse events, so a release in the inner part is passed
    // on to start editing; one near the edge only ends a drag.
    FSizeGrip->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, float X, float Y) {
        if (InInnerRect(X, Y)) DblClick();
    });
    FSizeGrip->BringToFront();
}

bool TvxMacTextEditBox::InInnerRect(float X, float Y) const {
    const float w = Width(), h = Height();
    // The inner part leaves out a tenth at each side, edges included: a box of 100 by 40 answers
    // true for X from 10 to 90 and Y from 4 to 36.
    return X >= w / 10 && X <= w - w / 10 && Y >= h / 10 && Y <= h - h / 10;
}

// --- following the box --------------------------------------------------------------------------------------

void TvxMacTextEditBox::UpdateSizeGrip() {
    // Bounds alone are copied; the angle follows separately in SetRotateAngle and EnterFocus.
    if (FSizeGrip) FSizeGrip->SetBounds(Position()->X(), Position()->Y(), Width(), Height());
}

void TvxMacTextEditBox::SetVisible(bool Value) {
    TvxTextBox::SetVisible(Value);
    // Reads the state back from the box after the inherited call instead of trusting Value.
    if (FSizeGrip) FSizeGrip->SetVisible(Visible());
}

void TvxMacTextEditBox::SetRotateAngle(float Value) {
    TvxTextBox::SetRotateAngle(Value);
    if (FSizeGrip) FSizeGrip->SetRotateAngle(RotateAngle());
}

void TvxMacTextEditBox::MatrixChanged(TObject* Sender) {
    TvxTextBox::MatrixChanged(Sender);
    UpdateSizeGrip();
}

void TvxMacTextEditBox::SetBounds(float X, float Y, float AWidth, float AHeight) {
    TvxTextBox::SetBounds(X, Y, AWidth, AHeight);
    UpdateSizeGrip();
}

void TvxMacTextEditBox::Realign() {
    TvxTextBox::Realign();
    UpdateSizeGrip();
}

// --- look -----------------------------------------------------------------------------------------------------

void TvxMacTextEditBox::ApplyStyle() {
    // Path mode goes past the text box's own styling to TvxControl, so the paint handler and the
    // selection brush have to be connected here.
    if (!FIsPathText) {
        TvxTextBox::ApplyStyle();
    } else {
        TvxControl::ApplyStyle();
        if (auto* content = dynamic_cast<TvxContent*>(FindResource("content")))
            content->SetOnPaint(
                [this](TObject* Sender, TvxCanvas* Canvas, const TvxRect& R) { PaintText(Sender, Canvas, R); });
        if (auto* sel = dynamic_cast<TvxBrushObject*>(FindResource("selection")))
            SelectionFill()->Assign(sel->Brush());
    }
    // The brushes exist only from AfterConstruction to BeforeDestruction; styling outside that
    // span stops before the background.
    if (!FFill || !FStroke) return;
    if (auto* background = dynamic_cast<TvxRectangle*>(FindResource("background"))) {
        if (FTransparent) {
            background->Fill()->SetStyle(vxBrushNone);
            background->Stroke()->SetStyle(vxBrushNone);
        } else {
            background->Fill()->Assign(FFill);
            background->Stroke()->Assign(FStroke);
        }
    }
}

void TvxMacTextEditBox::SetText(const std::string& Value) {
    TvxTextBox::SetText(Value);
    if (FTracking) return;
    // Ten units are added to each measure: text 80 wide and 20 high gives a box of 90 by 30.
    if (FAutoSize) {
        SetWidth(vxTextWidth(Text(), Font(), vxNormal) + 10);
        SetHeight(vxTextHeight(Text(), Font(), vxNormal) + 10);
    }
    UpdateSizeGrip();
}

// New glyph widths call for a new size, so an auto-sized box is measured again before OnFontChange
// is told.
void TvxMacTextEditBox::FontChanged() {
    TvxTextBox::FontChanged();
    if (FAutoSize) SetText(Text());
    if (FOnFontChange) FOnFontChange(this);
}

// Scales the natural offset of a character to the box's width. With a whole text of 50, a box of
// 100 and 20 before the character, the answer is 40. Text without width goes to the inherited
// method, which avoids a division by zero; an index past the end counts as the end.
float TvxMacTextEditBox::GetCharX(int Index) {
    if (Index == 0 || FText.empty()) return TvxTextBox::GetCharX(Index);
    const float whole = SpanWidth(0, TextLength());
    if (whole <= 0) return TvxTextBox::GetCharX(Index);
    // Spread over the whole box, as the path is stretched to it.
    return SpanWidth(0, std::min(Index, TextLength())) * Width() / whole;
}

void TvxMacTextEditBox::PaintText(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect) {
    if (!FIsPathText) {
        TvxTextBox::PaintText(Sender, Canvas, ARect);
        return;
    }
    Owned<TvxPathData> path(Create<TvxPathData>());
    Canvas->Font()->Assign(Font());
    Canvas->Fill()->Assign(FontFill());
    Canvas->Stroke()->Assign(FontFill());
    // When no path can be made, nothing is painted, neither lines nor selection.
    if (!Canvas->TextToPath(path.get(), ARect, Text(), false, TextAlign(), vxTextAlignCenter)) return;
    const float opacity = AbsoluteOpacity();
    // The line's thickness is a 36th of the height. For a height of 72 it is 2, so the underline's
    // rectangle spans 68 to 70 and the strikeout's, measured from the middle at 36, spans 32 to
    // 34.
    auto line = [&](float Bottom) {
        const float t = Height() / 36;
        Canvas->SetStrokeThickness(t);
        Canvas->DrawRect({0, Bottom - 2 * t, Width(), Bottom - t}, 0, 0, AllCorners, opacity, vxCornerRound);
    };
    if (FFontStyle.Contains(mfsStrikeout)) line(Height() / 2);
    if (FFontStyle.Contains(mfsUnderline)) line(Height());
    if (FFontStyle.Contains(mfsOutline))
        Canvas->DrawPath(path.get(), ARect, opacity);
    else
        Canvas->FillPath(path.get(), ARect, opacity);
    if (IsFocused() && SelLength() > 0) {
        const TvxRect content = ContentRect();
        TvxRect r{GetCharX(SelStart()), content.Top, GetCharX(SelStart() + SelLength()), content.Bottom};
        // Moves the rectangle from the box's coordinates to those of the content: with the content
        // starting at 5, an edge at 40 becomes 35. It is filled after the text and so lies over
        // it.
        r = {r.Left - content.Left, r.Top - content.Top, r.Right - content.Left, r.Bottom - content.Top};
        Canvas->Fill()->Assign(SelectionFill());
        Canvas->FillRect(r, 0, 0, AllCorners, opacity, vxCornerRound);
    }
}

// --- editing --------------------------------------------------------------------------------------------------

bool TvxMacTextEditBox::Editing() {
    // A visible caret is what counts as editing; KeyUp uses this to tell what Delete means.
    TvxVisualObject* caret = Caret();
    return caret && caret->Visible();
}

void TvxMacTextEditBox::DblClick() {
    TvxTextBox::DblClick();
    SetCanEdit(true);
    ShowCaretProc();
    // A box that already has the focus keeps its caret and selection. Otherwise the caret goes to
    // the character under the pointer, with nothing selected.
    if (!IsFocused()) {
        SetFocus();
        if (Scene()) {
            const TvxPoint p = AbsoluteToLocal(Scene()->GetMousePos());
            SetCaretPosition(GetPointPosition(p.X));
        }
        SetSelLength(0);
    }
}

void TvxMacTextEditBox::EndEditing() {
    SetCanEdit(false);
    HideCaret();
    if (!FSizeGrip) return;
    // An empty box hides its grip, and only a visible grip is given the focus.
    FSizeGrip->SetVisible(!Text().empty());
    if (FSizeGrip->Visible()) {
        FSizeGrip->BringToFront();
        FSizeGrip->SetFocus();
    }
}

void TvxMacTextEditBox::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxTextBox::KeyUp(Key, KeyChar, Shift);
    if (IsLoading()) return;
    switch (Key) {
        case VK_RETURN: EndEditing(); break;
        case VK_ESCAPE:
            // Restores the text kept by EnterFocus, before EndEditing decides from it whether the
            // grip shows.
            SetText(FFocusText);
            EndEditing();
            break;
        case VK_DELETE:
            // While the caret shows, Delete belongs to the text; otherwise it asks the OnRemove
            // handler to remove the box.
            if (!Editing()) DoRemove();
            break;
        default: break;
    }
}

void TvxMacTextEditBox::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxTextBox::MouseUp(Button, Shift, X, Y);
    // A release near the edge selects the box for sizing rather than for typing.
    if (FSizeGrip && !InInnerRect(X, Y)) FSizeGrip->SetFocus();
}

void TvxMacTextEditBox::EnterFocus() {
    TvxTextBox::EnterFocus();
    // While loading or at design time no text is kept for Escape and the grip stays as it is.
    if (IsLoading() || (Scene() && Scene()->GetDesignTime())) return;
    FFocusText = Text();
    if (!FSizeGrip) return;
    FSizeGrip->SetBounds(Position()->X(), Position()->Y(), Width(), Height());
    FSizeGrip->SetRotateAngle(RotateAngle());
    FSizeGrip->SetVisible(true);
    FSizeGrip->BringToFront();
}

void TvxMacTextEditBox::KillFocus() {
    TvxTextBox::KillFocus();
    // During destruction the grip is left alone.
    if (IsDestroying() || ComponentState().Contains(csDestroying)) return;
    if (FAutoDeselect && FSizeGrip) FSizeGrip->SetVisible(false);
}

void TvxMacTextEditBox::Notification(TComponent* AComponent, TOperation Operation) {
    TvxTextBox::Notification(AComponent, Operation);
    // Drops the pointer when the grip is freed elsewhere, which SetShowSizeGrip asked to be told
    // about; the null tests on FSizeGrip rely on it.
    if (Operation == opRemove && AComponent == FSizeGrip) FSizeGrip = nullptr;
}

void TvxMacTextEditBox::DoRemove() {
    if (FOnRemove) FOnRemove(this);
}

} // namespace zf
