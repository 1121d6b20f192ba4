/*
 * Builds a row of numbered markers between a Prev and a Next button and keeps one marker current.
 * The markers sit on FStrip, which can be wider than FClip and slides inside it, so that a limited
 * window of pages is visible. Clicks on markers and buttons all go through SetItemIndex, which
 * restyles the markers, enables the buttons, scrolls the strip and then raises OnChange. SetPages
 * rebuilds the markers and starts again at the first page. UpdateSize derives the control's width
 * from its height, the spacing and the window size.
 */
#include "controls/page_navigator.h"

#include <algorithm>
#include <string>

#include "controls/mac_text_box.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"

namespace zf {

ZF_PUBLISHED(TvxMacPageNavigator) {
    using C = TvxMacPageNavigator;
    c.Property("ActiveItem", &C::ActiveItem, &C::SetActiveItem);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(0);
    c.Property("Pages", &C::Pages, &C::SetPages).Default(10);
    c.Property("Radius", &C::Radius, &C::SetRadius).Default(3.0f);
    c.Property("Spacing", &C::Spacing, &C::SetSpacing).Default(2.0f);
    c.Property("ShowShadow", &C::ShowShadow, &C::SetShowShadow).Default(false);
    c.Property("WindowSize", &C::WindowSize, &C::SetWindowSize).Default(10);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

void TvxMacPageNavigator::AfterConstruction() {
    TvxLayout::AfterConstruction();
    SetHeight(22);
    FRadius = 3;
    FSpacing = 2;
    FItemIndex = 1;
    FShowShadow = false;
    FWindowSize = 10;
    FFont = Create<TvxFont>();
    FFont->SetSize(12);
    // This handler is connected before the buttons exist, which is why FontChanged tests its
    // pointers.
    FFont->SetOnChanged([this](TObject*) { FontChanged(); });
    FFontFill = Create<TvxBrush>(vxBrushSolid, 0xFF000000);
    FFontFill->SetOnChanged([this](TObject*) { FontChanged(); });
    FActiveItem = Create<TvxBrush>(vxBrushGradient, 0xFFFFFFFF);
    FActiveItem->Gradient()->SetStyle(vxLinearGradient);
    FActiveItem->Gradient()->Points()->Clear();
    FActiveItem->Gradient()->AddPoint("#7FFE9001", 0);
    FActiveItem->Gradient()->AddPoint("#FFC48433", 1);
    FActiveItem->SetOnChanged([this](TObject*) {
        // The current marker holds its own fill, so a change to the shared brush has to be passed
        // on to it.
        if (FItemIndex >= 0 && FItemIndex < int(FMarkers.size())) FMarkers[FItemIndex]->Fill()->Assign(FActiveItem);
    });

    FPrev = MakeBox(this);
    FPrev->SetAlign(vaMostLeft);
    FPrev->SetWidth(50);
    FPrev->SetText("Prev");
    // Stepping past either end is harmless because SetItemIndex limits the value.
    FPrev->SetOnClick([this](TObject*) { SetItemIndex(FItemIndex - 1); });
    FNext = MakeBox(this);
    FNext->SetAlign(vaMostRight);
    FNext->SetWidth(50);
    FNext->Padding()->SetLeft(FSpacing);
    FNext->SetText("Next");
    FNext->SetOnClick([this](TObject*) { SetItemIndex(FItemIndex + 1); });
    for (TvxMacTextBox* button : {FPrev, FNext}) {
        button->Stroke()->SetStyle(vxBrushNone);
        button->Stroke()->SetColor("#1FFFFFFF");
    }

    FClip = Create<TvxLayout>(this);
    FClip->SetStored(false);
    FClip->SetLocked(true);
    FClip->SetSubComponent(true);
    AddObject(FClip);
    FClip->SetAlign(vaClient);
    FClip->SetClipChildren(true);
    FClip->SetVisible(true);
    FStrip = Create<TvxLayout>(this);
    FStrip->SetStored(false);
    FStrip->SetLocked(true);
    FStrip->SetSubComponent(true);
    FClip->AddObject(FStrip);
    // The strip is left out of alignment so that ScrollToCurrent can set its X freely.
    FStrip->SetAlign(vaNone);
    FStrip->SetHeight(Height());
    FStrip->SetWidth(100);
    FStrip->SetClipChildren(false);
    FStrip->SetVisible(true);

    FOnChange = nullptr;
    SetPages(FWindowSize);
}

TvxMacTextBox* TvxMacPageNavigator::MakeBox(TvxLayout* Parent) {
    auto* box = Create<TvxMacTextBox>(this);
    box->SetStored(false);
    box->SetLocked(true);
    box->SetSubComponent(true);
    Parent->AddObject(box);
    box->SetVisible(true);
    box->SetHorzTextAlign(vxTextAlignCenter);
    box->SetVertTextAlign(vxTextAlignCenter);
    box->TextPadding()->SetTop(1);
    // FFont and FFontFill must exist by now, so AfterConstruction creates them before the first
    // box.
    box->SetFont(FFont);
    box->SetFontFill(FFontFill);
    box->SetAutoScale(false);
    box->SetShowShadow(FShowShadow);
    box->SetShadowColor("#99CCCCCC");
    box->SetxRadius(FRadius);
    box->SetyRadius(FRadius);
    box->SetSides(AllSides);
    // The fill colour is set although the style is none: hovering just switches the style to solid
    // and the colour is ready.
    box->Fill()->SetStyle(vxBrushNone);
    box->Fill()->SetColor("#0FFFFFFF");
    box->SetOnMouseEnter([this](TObject* Sender) { HoverEnter(Sender); });
    box->SetOnMouseLeave([this](TObject* Sender) { HoverLeave(Sender); });
    return box;
}

void TvxMacPageNavigator::BeforeDestruction() {
    // Taken out of the child lists first, so that the base tear-down does not free them a second time.
    for (TvxMacTextBox* marker : FMarkers) {
        if (marker->Parent()) marker->Parent()->RemoveObject(marker);
        marker->Free();
    }
    FMarkers.clear();
    for (TvxVisualObject* part : std::initializer_list<TvxVisualObject*>{FStrip, FClip, FPrev, FNext})
        if (part && part->Parent()) part->Parent()->RemoveObject(part);
    TvxLayout::BeforeDestruction();
    // The strip, clip and buttons were taken out of their parents above, so they are still ours to
    // free after the base call.
    FreeAndNil(FStrip);
    FreeAndNil(FClip);
    FreeAndNil(FFont);
    FreeAndNil(FFontFill);
    FreeAndNil(FPrev);
    FreeAndNil(FNext);
    FreeAndNil(FActiveItem);
}

void TvxMacPageNavigator::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxMacPageNavigator::AddPage() {
    TvxMacTextBox* marker = MakeBox(FStrip);
    marker->SetAlign(vaLeft);
    marker->SetWidth(Height());
    marker->Padding()->SetLeft(FSpacing);
    marker->Stroke()->SetStyle(vxBrushSolid);
    marker->Stroke()->SetColor("#1FFFFFFF");
    // Markers are created from last to first. With FPages = 3 the tags come out as 2, 1, 0, and
    // inserting each at the front leaves 0, 1, 2. This needs FPages at its final value and an
    // empty list before the first call.
    const int tag = FPages - int(FMarkers.size()) - 1;
    marker->SetTag(tag);
    marker->SetText(std::to_string(tag + 1));
    marker->SetOnClick([this](TObject* Sender) {
        // The tag is the zero-based page index, while the text shows it counted from 1.
        if (auto* box = dynamic_cast<TvxMacTextBox*>(Sender)) SetItemIndex(int(box->Tag()));
    });
    FMarkers.insert(FMarkers.begin(), marker);
    OrderMarkers();
}

void TvxMacPageNavigator::RemovePage() {
    if (FMarkers.empty()) return;
    TvxMacTextBox* marker = FMarkers.back();
    FMarkers.pop_back();
    // Detached before it is freed, so the strip keeps no pointer to it.
    if (marker->Parent()) marker->Parent()->RemoveObject(marker);
    marker->Free();
}

void TvxMacPageNavigator::OrderMarkers() {
    // Makes the child order in the strip follow FMarkers. Going upwards, each marker is put in
    // place without disturbing those already settled before it.
    for (size_t i = 0; i < FMarkers.size(); ++i)
        if (FMarkers[i]->Index() != int(i)) FMarkers[i]->SetIndex(int(i));
}

void TvxMacPageNavigator::SetPages(int Value) {
    if (FPages == Value) return;
    // There is at least one page: 0 or a negative count becomes 1. Set before the loop because
    // AddPage computes its tags from it.
    FPages = std::max(Value, 1);
    BeginUpdate();
    try {
        while (!FMarkers.empty()) RemovePage();
        for (int i = 0; i < FPages; ++i) AddPage();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    UpdateSize();
    // A value other than 0, so that SetItemIndex does not return early as unchanged. The new
    // markers then get their styles, and OnChange is raised for each rebuild.
    FItemIndex = 1;
    SetItemIndex(0);
}

void TvxMacPageNavigator::SetItemIndex(int Value) {
    if (FItemIndex == Value) return;
    // With 10 markers, 12 becomes 9 and -3 becomes 0; with no markers the outer max still gives 0.
    FItemIndex = std::max(0, std::min(Value, int(FMarkers.size()) - 1));
    BeginUpdate();
    try {
        // Every marker is restyled, not just the old and new current one, so the result is right
        // for freshly built markers too.
        for (size_t i = 0; i < FMarkers.size(); ++i) {
            TvxMacTextBox* marker = FMarkers[i];
            if (int(i) == FItemIndex) {
                marker->Fill()->Assign(FActiveItem);
                marker->Stroke()->SetColor("#CC000000");
                marker->FontFill()->SetColor("#FF000000");
                marker->Font()->SetStyle(vxFontBold);
            } else {
                marker->Fill()->SetStyle(vxBrushNone);
                marker->Fill()->SetColor("#0FFFFFFF");
                marker->Stroke()->SetColor("#1FFFFFFF");
                marker->Font()->SetStyle(vxFontRegular);
                // Gives back the shared text brush in place of the black used for the current
                // marker.
                marker->SetFontFill(FFontFill);
            }
        }
        FPrev->SetEnabled(FItemIndex > 0);
        FNext->SetEnabled(FItemIndex < int(FMarkers.size()) - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // Follows EndUpdate because it reads marker positions, which the layout has to have settled.
    ScrollToCurrent();
    // Comes last, so a handler sees the new index with styles, buttons and scrolling already done.
    DoChange();
}

void TvxMacPageNavigator::SetActiveItem(TvxBrush* Value) { FActiveItem->Assign(Value); }
void TvxMacPageNavigator::SetFont(TvxFont* Value) { FFont->Assign(Value); }
void TvxMacPageNavigator::SetFontFill(TvxBrush* Value) { FFontFill->Assign(Value); }

void TvxMacPageNavigator::FontChanged() {
    // The font and brush handlers can fire while the control is only partly built or partly torn
    // down.
    if (!FPrev || !FNext || !FFont || !FFontFill) return;
    FPrev->SetFont(FFont);
    FPrev->SetFontFill(FFontFill);
    FNext->SetFont(FFont);
    FNext->SetFontFill(FFontFill);
    for (TvxMacTextBox* marker : FMarkers) {
        marker->SetFont(FFont);
        marker->SetFontFill(FFontFill);
    }
}

void TvxMacPageNavigator::SetRadius(float Value) {
    if (FRadius == Value) return;
    FRadius = Value;
    for (TvxMacTextBox* box : {FPrev, FNext}) {
        box->SetxRadius(Value);
        box->SetyRadius(Value);
    }
    for (TvxMacTextBox* marker : FMarkers) {
        marker->SetxRadius(Value);
        marker->SetyRadius(Value);
    }
}

void TvxMacPageNavigator::SetShowShadow(bool Value) {
    if (FShowShadow == Value) return;
    FShowShadow = Value;
    FPrev->SetShowShadow(Value);
    FNext->SetShowShadow(Value);
    for (TvxMacTextBox* marker : FMarkers) marker->SetShowShadow(Value);
}

void TvxMacPageNavigator::SetSpacing(float Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    FNext->Padding()->SetLeft(Value);
    for (TvxMacTextBox* marker : FMarkers) marker->Padding()->SetLeft(Value);
    UpdateSize();
}

void TvxMacPageNavigator::SetWindowSize(int Value) {
    if (FWindowSize == Value) return;
    FWindowSize = Value;
    UpdateSize();
    ScrollToCurrent();
}

void TvxMacPageNavigator::Realign() {
    TvxLayout::Realign();
    // The width set there does not depend on the present width, so a repeated pass arrives at the
    // same result.
    UpdateSize();
}

void TvxMacPageNavigator::UpdateSize() {
    if (!FPrev || !FNext || !FStrip || IsLoading()) return;
    FStrip->SetHeight(Height());
    float sum = 0;
    for (TvxMacTextBox* marker : FMarkers) {
        // At height 22 and spacing 2 a marker is 24 wide and takes up 26 with its gap, so ten of
        // them give a strip of 260.
        marker->SetWidth(FSpacing + marker->Height());
        sum += marker->Width() + FSpacing;
    }
    FStrip->SetWidth(sum);
    // The same 26 per page times the window size. For 30 pages the strip is 780 but the window
    // stays 260, and with two buttons of 50 the control is 50 + 260 + 50 + 2 = 362 wide.
    const float window = (FSpacing + (FSpacing + Height())) * float(FWindowSize);
    SetWidth(FPrev->Width() + std::min(sum, window) + FNext->Width() + FSpacing);
}

void TvxMacPageNavigator::ScrollToCurrent() {
    if (!FStrip || !FClip || FItemIndex < 0 || FItemIndex >= int(FMarkers.size())) return;
    TvxMacTextBox* marker = FMarkers[FItemIndex];
    // The marker's place as seen through the clip, with the strip's scroll offset included.
    const float left = marker->Position()->X() + FStrip->Position()->X();
    const float right = left + marker->Width();
    // A marker that is fully in view causes no scrolling, so nearby pages can be picked without
    // the row jumping.
    if (left >= 0 && right <= FClip->Width()) return;
    const float pitch = 2 * FSpacing + Height();
    // Brings the current marker to the left edge, or returns the strip to its start when all pages
    // fit the window.
    const float target = FPages <= FWindowSize ? 0 : -float(FItemIndex) * pitch;
    // The furthest scroll, where the strip's end meets the right edge. With 30 pages at 26 each
    // and a clip of 260 it is -520: index 12 scrolls to -312, while index 25 would need -650 and
    // stops at -520.
    const float lowest = -float(FPages) * pitch + FClip->Width();
    FStrip->Position()->SetX(std::max(lowest, std::min(target, 0.0f)));
}

bool TvxMacPageNavigator::IsCurrent(TObject* Sender) const {
    return FItemIndex >= 0 && FItemIndex < int(FMarkers.size()) && Sender == FMarkers[FItemIndex];
}

void TvxMacPageNavigator::HoverEnter(TObject* Sender) {
    auto* box = dynamic_cast<TvxMacTextBox*>(Sender);
    // The current marker keeps its active look, and a disabled button does not light up.
    if (!box || !box->Enabled() || IsCurrent(Sender)) return;
    box->Fill()->SetStyle(vxBrushSolid);
    box->Stroke()->SetStyle(vxBrushSolid);
}

void TvxMacPageNavigator::HoverLeave(TObject* Sender) {
    auto* box = dynamic_cast<TvxMacTextBox*>(Sender);
    // Enabled is not tested here: a click on Prev that reaches the first page disables the button
    // under the pointer, and its highlight still has to go.
    if (!box || IsCurrent(Sender)) return;
    box->Fill()->SetStyle(vxBrushNone);
    // Only the two buttons lose their border; markers have a solid one at rest.
    FPrev->Stroke()->SetStyle(vxBrushNone);
    FNext->Stroke()->SetStyle(vxBrushNone);
}

} // namespace zf
