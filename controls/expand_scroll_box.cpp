/*
 * Stacks collapsible sections in a scroll box and keeps their open states in step. Collecting the
 * sections gives each Mac section a pointer to its box; through it a section reports a change, and
 * the box then opens or closes others and scrolls. Two flags, one for state changes and one for
 * layout, stop these calls from re-entering. A section keeps its header and brushes for life,
 * while its background, caption and check box last only as long as the applied style and are found
 * or built again when the next one is applied.
 */
#include "controls/expand_scroll_box.h"

#include "controls/unit_services.h"
#include "platform/lcl/screen.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/tracks.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {

ZF_PUBLISHED(TvxMacExpandScrollBox) {
    using C = TvxMacExpandScrollBox;
    c.Property("ExpanderType", &C::ExpanderType, &C::SetExpanderType).Default(etNormal);
    c.Property("ShowFrame", &C::ShowFrame, &C::SetShowFrame).Default(true);
    c.Property("Spacing", &C::Spacing, &C::SetSpacing).Default(4.0f);
}

ZF_PUBLISHED(TvxMacScrollBoxExpander) {
    using C = TvxMacScrollBoxExpander;
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("HeaderFill", &C::HeaderFill, &C::SetHeaderFill);
    c.Property("HeaderStroke", &C::HeaderStroke, &C::SetHeaderStroke);
    c.Property("ShowHeader", &C::ShowHeader, &C::SetShowHeader).Default(true);
}

namespace {

// Also the content's top padding under a visible header, and the room counted for each section in
// full-size mode.
constexpr float HeaderHeight = 25;

} // namespace

// --- the box ----------------------------------------------------------------------------------------------

TvxMacExpandScrollBox::TvxMacExpandScrollBox(TComponent* AOwner) : TvxMacScrollBox(AOwner) {
    FExpanders = Create<TList>();
    SetWidth(150);
    SetHeight(100);
    Padding()->SetRect({1, 1, 1, 1});
}

TvxMacExpandScrollBox::~TvxMacExpandScrollBox() { FreeAndNil(FExpanders); }

TList* TvxMacExpandScrollBox::Expanders() {
    // The same list object is refilled and returned each time, so a caller must not free it or
    // expect it to stay unchanged.
    CollectExpanders();
    return FExpanders;
}

// Any TvxExpander is stacked, but only a TvxMacScrollBoxExpander learns its box, so only that kind
// reports changes back. Alignment is switched off at run time because Realign sets the positions
// itself; a new section is not linked until this has run.
void TvxMacExpandScrollBox::CollectExpanders() {
    FExpanders->Clear();
    if (!FContent) return;
    for (int i = 0; i < FContent->ChildrenCount(); ++i) {
        auto* expander = dynamic_cast<TvxExpander*>(FContent->Children(i));
        if (!expander) continue;
        if (!IsDesigning()) expander->SetAlign(vaNone);
        FExpanders->Add(expander);
        if (auto* mac = dynamic_cast<TvxMacScrollBoxExpander*>(expander)) mac->SetScrollBox(this);
    }
}

void TvxMacExpandScrollBox::SetShowFrame(bool Value) {
    if (FShowFrame == Value) return;
    FShowFrame = Value;
    Repaint();
}

void TvxMacExpandScrollBox::SetSpacing(float Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Realign();
}

void TvxMacExpandScrollBox::SetAllExpanded(bool Value) {
    // The flag makes ExpanderStateChanged ignore the sections changed here. The earlier value is
    // put back, not false, because ExpanderStateChanged calls this with the flag already set and
    // still needs it.
    const bool was = F_InStateChange;
    F_InStateChange = true;
    try {
        if (!was) CollectExpanders();
        for (int i = 0; i < FExpanders->Count(); ++i)
            static_cast<TvxExpander*>(FExpanders->Items(i))->SetIsExpanded(Value);
    } catch (...) {
        F_InStateChange = was;
        throw;
    }
    F_InStateChange = was;
}

// Call this with F_InStateChange set, as ExpanderStateChanged does; otherwise each section closed
// here would start its own round of state handling.
void TvxMacExpandScrollBox::CollapseOthers(TvxExpander* Except) {
    CollectExpanders();
    for (int i = 0; i < FExpanders->Count(); ++i)
        if (auto* other = dynamic_cast<TvxMacScrollBoxExpander*>(static_cast<TObject*>(FExpanders->Items(i)));
            other && other != Except)
            other->SetIsExpanded(false);
}

// Carries over just these three keys, so the caller can compare whole sets: Ctrl alone equals
// {ssCtrl}, Ctrl with Shift does not.
TShiftState TvxMacExpandScrollBox::CurrentShiftState() {
    const lcl::TShiftState held = KeyboardShiftState();
    TShiftState shift;
    if (held.Contains(lcl::ssShift)) shift.Include(ssShift);
    if (held.Contains(lcl::ssCtrl)) shift.Include(ssCtrl);
    if (held.Contains(lcl::ssAlt)) shift.Include(ssAlt);
    return shift;
}

// In etNormal, Ctrl gives all sections the changed one's state, and Alt on opening closes the
// others: with three sections, opening the second under Ctrl opens all three. In the other two
// modes opening one closes the rest, while closing one leaves the rest alone, so all may be
// closed.
void TvxMacExpandScrollBox::ExpanderStateChanged(TvxExpander* Expander) {
    if (F_InStateChange || !Expander) return;
    F_InStateChange = true;
    try {
        if (FExpanderType == etNormal) {
            const TShiftState shift = CurrentShiftState();
            if (shift == TShiftState{ssCtrl}) SetAllExpanded(Expander->IsExpanded());
            else if (shift == TShiftState{ssAlt} && Expander->IsExpanded()) CollapseOthers(Expander);
        } else if (Expander->IsExpanded()) {
            CollapseOthers(Expander);
        }
        ScrollIntoView(Expander);
    } catch (...) {
        // Plain false is right here, since a call that finds the flag set has already returned.
        F_InStateChange = false;
        throw;
    }
    F_InStateChange = false;
}

void TvxMacExpandScrollBox::Realign() {
    if (IsDestroying() || FArranging) return;
    // Moving and sizing sections can ask for another layout; the flag turns such nested calls into
    // no-ops.
    FArranging = true;
    try {
        CollectExpanders();
        const TvxRect pad = Padding()->Rect(), margins = Margins()->Rect();
        const bool barShown = FVScrollBar && FVScrollBar->Visible();
        const float bar = barShown ? FVScrollBar->Width() : 0;
        // With no margins, padding 1 and spacing 4 the first section starts at 5; if it is 25 high
        // with no bottom padding, the next starts at 5 + 25 + 4 = 34.
        float y = margins.Top + pad.Top + FSpacing;
        for (int i = 0; i < FExpanders->Count(); ++i) {
            auto* section = static_cast<TvxExpander*>(FExpanders->Items(i));
            if (!section->Visible()) continue;
            // Inset by Spacing on both sides: a width reaching the box's edge from an indented left would
            // push every section's right border out of sight.
            section->Position()->SetPoint({FSpacing + pad.Left, y});
            // A box 150 wide with padding 1, spacing 4, no margin and no bar gives 150 - 2 - 8 =
            // 140.
            section->SetWidth(Width() - pad.Left - pad.Right - 2 * FSpacing - margins.Right - bar);
            // The open section gets what the headers leave: a client height of 300 with three
            // sections, padding 1 and spacing 4 gives 300 - 8 - 2 - 75 = 215.
            if (FExpanderType == etMutExFullSize && section->IsExpanded())
                section->SetHeight(ClientHeight() - 2 * FSpacing - pad.Top - pad.Bottom -
                                   HeaderHeight * float(FExpanders->Count()));
            y += section->Height() + section->Padding()->Bottom() + FSpacing;
        }
        TvxMacScrollBox::Realign();
        if (FHScrollBar) FHScrollBar->SetVisible(false);
        // The bar may have appeared during the base layout, after the widths above were set
        // without it. A bar 16 wide then narrows the 140 of the example to 124.
        if (FVScrollBar && FVScrollBar->Visible())
            for (int i = 0; i < FExpanders->Count(); ++i)
                static_cast<TvxExpander*>(FExpanders->Items(i))
                    ->SetWidth(Width() - pad.Left - pad.Right - FVScrollBar->Width() - 2 * FSpacing);
    } catch (...) {
        FArranging = false;
        throw;
    }
    FArranging = false;
}

void TvxMacExpandScrollBox::Paint() {
    TvxMacScrollBox::Paint();
    TvxCanvas* canvas = Canvas();
    if (!FShowFrame || !canvas) return;
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#FF404040");
    canvas->SetStrokeThickness(1);
    canvas->DrawRect(BoundsRect(), 0, 0, AllCorners, 1, vxCornerRound);
}

// --- a section --------------------------------------------------------------------------------------------

void TvxMacScrollBoxExpander::AfterConstruction() {
    TvxExpander::AfterConstruction();
    SetClipChildren(true);
    SetTextAlign(vxTextAlignNear);
    FFontFill->SetColor("#CCCCCCCC");
    FFill = Create<TvxBrush>(vxBrushSolid, 0xFF303030);
    // The brush is the lasting copy of the colour: changes go on to the background if there is
    // one, and ApplyStyle assigns the brush to a background found later.
    FFill->SetOnChanged([this](TObject*) {
        if (FBackground) FBackground->Fill()->Assign(FFill);
    });
    FStroke = Create<TvxBrush>(vxBrushSolid, 0xFF202020);
    FStroke->SetOnChanged([this](TObject*) {
        if (FBackground) FBackground->Stroke()->Assign(FStroke);
    });
    FHeaderFill = Create<TvxBrush>(vxBrushSolid, 0xFF303030);
    // The gradient must be assigned before OnChanged is set, because that handler uses FHeader,
    // which is created only further down.
    if (gGrayGradient) FHeaderFill->Assign(gGrayGradient);
    FHeaderFill->SetOnChanged([this](TObject*) { FHeader->Fill()->Assign(FHeaderFill); });
    FHeaderStroke = Create<TvxBrush>(vxBrushSolid, 0xFF202020);
    FHeaderStroke->SetOnChanged([this](TObject*) { FHeader->Stroke()->Assign(FHeaderStroke); });

    FHeader = Create<TvxRectangle>(nullptr);
    FHeader->SetLocked(true);
    FHeader->SetStored(false);
    FHeader->SetAlign(vaTop);
    FHeader->SetStrokeThickness(1);
    FHeader->SetHeight(HeaderHeight);
    FHeader->SetOnClick([this](TObject* Sender) { HeaderClick(Sender); });
    FHeader->SetOnDblClick([this](TObject* Sender) { HeaderDblClick(Sender); });
    FHeader->SetOnMouseDown(
        [this](TObject* S, TMouseButton B, TShiftState Sh, float X, float Y) { HeaderMouseDown(S, B, Sh, X, Y); });
    FHeader->SetOnMouseMove(
        [this](TObject* S, TShiftState Sh, float X, float Y, float, float) { HeaderMouseMove(S, Sh, X, Y); });
    FHeader->SetOnMouseUp(
        [this](TObject* S, TMouseButton B, TShiftState Sh, float X, float Y) { HeaderMouseUp(S, B, Sh, X, Y); });
    FHeader->SetOnMouseEnter([this](TObject* Sender) { HeaderMouseEnter(Sender); });
    FHeader->SetOnMouseLeave([this](TObject* Sender) { HeaderMouseLeave(Sender); });
    FHeader->Fill()->Assign(FHeaderFill);
    FHeader->Stroke()->Assign(FHeaderStroke);
}

void TvxMacScrollBoxExpander::BeforeDestruction() {
    // The header lives in the style's background; it leaves before the style goes, and is freed here.
    if (FHeader && FHeader->Parent()) FHeader->Parent()->RemoveObject(FHeader);
    // Cleared before the base teardown so that a state change during it no longer reaches the box.
    // The header is freed after the base because FreeStyle still reads it.
    FScrollBox = nullptr;
    TvxExpander::BeforeDestruction();
    FreeAndNil(FFill);
    FreeAndNil(FStroke);
    FreeAndNil(FHeaderFill);
    FreeAndNil(FHeaderStroke);
    FreeAndNil(FHeader);
}

void TvxMacScrollBoxExpander::FreeStyle() {
    // Taken out first so that the header outlives the style. The null pointers below are what make
    // ApplyStyle look up or build the parts again.
    if (FHeader && FHeader->Parent()) FHeader->Parent()->RemoveObject(FHeader);
    // The own check box is a child of the background and goes with the style.
    if (FCheckBoxPart == FOwnCheckBox) FCheckBoxPart = nullptr;
    FOwnCheckBox = nullptr;
    FBackground = nullptr;
    FCaption = nullptr;
    TvxExpander::FreeStyle();
}

void TvxMacScrollBoxExpander::SetFill(TvxBrush* Value) { FFill->Assign(Value); }
void TvxMacScrollBoxExpander::SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }
void TvxMacScrollBoxExpander::SetHeaderFill(TvxBrush* Value) { FHeaderFill->Assign(Value); }
void TvxMacScrollBoxExpander::SetHeaderStroke(TvxBrush* Value) { FHeaderStroke->Assign(Value); }

bool TvxMacScrollBoxExpander::ShowHeader() const { return FHeader->Visible(); }

// Hiding the header also freezes the section, since SetIsExpanded returns early without it.
// ApplyStyle later takes the header's height from the padding set here.
void TvxMacScrollBoxExpander::SetShowHeader(bool Value) {
    FHeader->SetVisible(Value);
    FContent->Padding()->SetTop(Value ? HeaderHeight : 0);
    if (FButtonPart) FButtonPart->SetVisible(Value);
}

float TvxMacScrollBoxExpander::ContentHeight() const { return FContent->Height(); }

void TvxMacScrollBoxExpander::SetContentHeight(float Value) {
    // An open section is resized as a whole: a content height of 100 under a top padding of 25
    // makes it 125. A closed one keeps its own height.
    if (FIsExpanded) SetHeight(Value + FContent->Padding()->Top());
    else FContent->SetHeight(Value);
}

// With a button 20 wide and a visible check box 25 wide, the box sits at 20, the caption's left
// padding is 45 and the button's is -45; with the check box hidden these are 20 and -20. Nothing
// happens until the style has supplied all three parts.
void TvxMacScrollBoxExpander::LayoutHeader() {
    if (!FButtonPart || !FOwnCheckBox || !FCaption) return;
    FOwnCheckBox->Position()->SetPoint({FButtonPart->Width(), 0});
    const float left = FOwnCheckBox->Visible() ? FOwnCheckBox->Width() + FButtonPart->Width() : FButtonPart->Width();
    FCaption->Padding()->SetLeft(left);
    FButtonPart->Padding()->SetLeft(-left);
}

void TvxMacScrollBoxExpander::SetIsExpanded(bool Value) {
    if (FHeader && !FHeader->Visible()) return;
    // Compared before the base call, which may update FIsExpanded. The header is laid out even
    // without a change, so SetShowCheck and ApplyStyle pass the current state just for that, and
    // the box is not told.
    const bool changed = Value != FIsExpanded;
    TvxExpander::SetIsExpanded(Value);
    LayoutHeader();
    if (changed && FScrollBox) FScrollBox->ExpanderStateChanged(this);
}

void TvxMacScrollBoxExpander::SetShowCheck(bool Value) {
    TvxExpander::SetShowCheck(Value);
    if (FOwnCheckBox) FOwnCheckBox->SetVisible(Value);
    SetIsExpanded(FIsExpanded);
}

void TvxMacScrollBoxExpander::ApplyStyle() {
    TvxExpander::ApplyStyle();
    FHeader->SetHeight(FContent->Padding()->Top());
    if (!FBackground) {
        TvxObject* style = FindResource("expanderstyle");
        if (!style) style = FStyleObject;
        if (auto* layout = dynamic_cast<TvxLayout*>(style)) {
            // There is no break, so the last rectangle among the layout's direct children becomes
            // the background.
            for (int i = 0; i < layout->ChildrenCount(); ++i)
                if (auto* rect = dynamic_cast<TvxRectangle*>(layout->Children(i))) FBackground = rect;
            if (FBackground) {
                FBackground->Fill()->Assign(FFill);
                FBackground->Stroke()->Assign(FStroke);
            }
        }
    }
    if (FBackground && FHeader->Parent() != FBackground) FBackground->AddObject(FHeader);
    if (!FCaption) FCaption = dynamic_cast<TvxText*>(FindResource("text"));
    if (FCaption) {
        FCaption->Font()->Assign(FFont);
        FCaption->Fill()->Assign(FFontFill);
    }
    // The style's check box is replaced once per style by one the section configures itself. The
    // old one is freed, so FCheckBoxPart has to be set to the new box at the end.
    if (FBackground && !FOwnCheckBox) {
        if (auto* part = dynamic_cast<TvxCheckBox*>(FindResource("checkbox"))) {
            if (part->Parent()) part->Parent()->RemoveObject(part);
            part->Free();
            FOwnCheckBox = Create<TvxCheckBox>(nullptr);
            FOwnCheckBox->SetStored(false);
            FOwnCheckBox->SetLocked(true);
            FBackground->AddObject(FOwnCheckBox);
            // In the header row right of the button (LayoutHeader places it): aligned to the left of the
            // background it would land below the header, over the section's content.
            FOwnCheckBox->SetDisableFocusEffect(true);
            FOwnCheckBox->SetCanFocused(false);
            FOwnCheckBox->SetWidth(FHeader->Height());
            FOwnCheckBox->SetHeight(FHeader->Height());
            FOwnCheckBox->ApplyResource();
            // The state is set before OnChange is attached, so this does not count as a user's
            // change.
            FOwnCheckBox->SetIsChecked(FIsChecked);
            FOwnCheckBox->SetVisible(FShowCheck);
            FOwnCheckBox->SetOnChange([this](TObject*) { CheckChange(); });
            // The expander's check handling reads this box from now on.
            FCheckBoxPart = FOwnCheckBox;
        }
    }
    if (FButtonPart) FButtonPart->SetVisible(FHeader->Visible());
    SetIsExpanded(FIsExpanded);
}

// Only the header's own stroke changes, not FHeaderStroke, which HeaderMouseLeave uses to restore
// it.
void TvxMacScrollBoxExpander::HeaderMouseEnter(TObject*) { FHeader->Stroke()->SetColor("#7F000000"); }

void TvxMacScrollBoxExpander::HeaderMouseLeave(TObject*) {
    FHeader->Fill()->Assign(FHeaderFill);
    FHeader->Stroke()->Assign(FHeaderStroke);
}

void TvxMacScrollBoxExpander::HeaderClick(TObject*) {
    // A handler replaces the toggling and gets the section, not the header, as sender; it must
    // call SetIsExpanded itself if the section is to open or close.
    if (OnClick()) OnClick()(this);
    else SetIsExpanded(!FIsExpanded);
}

} // namespace zf
