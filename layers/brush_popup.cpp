/*
 * Builds a popup that edits a brush tip with three tracks and shows it in a preview. FBrush holds
 * the state: a moved track writes to it, its change handler runs BrushChanged, and that sets the
 * tracks again, repaints the preview and reports to the owner's OnChange. The update lock around
 * setting the tracks keeps this circle from running on. Font and text colour take a separate path
 * through FontChanged. The controls exist only after AfterConstruction has built them, so the
 * handlers that touch them are connected after that.
 */
#include "layers/brush_popup.h"

#include <algorithm>
#include <cmath>

#include "framework/translation.h"
#include "rtl/format.h"
#include "rtl/numbers.h"
#include "controls/mac_list_box.h"
#include "vector/controls/number_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxLayerBrushPopup)

std::string BrushPreviewScaleText(float Ratio) {
    // Ratios up to 1 give an empty text, which PaintPreview takes as no note. A ratio of 2.5 gives
    // "scale: 2.50" when the caption is not translated.
    if (Ratio <= 1) return {};
    return Format(TranslateText("scale: %s"), {Format("%.2f", {double(Ratio)})});
}

namespace {

// A part of the popup's own layout: owned by the popup, placed in parent, never stored, never edited.
template <class T> T* Part(TvxLayerBrushPopup* popup, TvxObject* parent) {
    T* part = Create<T>(popup);
    part->SetParent(parent);
    part->SetStored(false);
    part->SetLocked(true);
    return part;
}

} // namespace

TvxLayerBrushPopup::TvxLayerBrushPopup(TComponent* AOwner)
    : TvxPopup(AOwner), FBrush(Create<TvxLayerBrush>()), FFontColor(Create<TvxBrush>(vxBrushSolid, TvxColor(0xFF606060))),
      FFont(Create<TvxFont>()) {}

TvxLayerBrushPopup::~TvxLayerBrushPopup() {
    // Just the three objects created in the constructor are freed here; the layout parts have the
    // popup as their owner.
    FFont->Free();
    FFontColor->Free();
    FBrush->Free();
}

void TvxLayerBrushPopup::AfterConstruction() {
    TvxPopup::AfterConstruction();
    // The starting values are set while FBrush has no change handler yet, because BrushChanged
    // would reach for tracks and a preview that BuildLayout has still to create.
    FBrush->SetRadius(15);
    FBrush->SetFeather(0.1f);
    FBrush->SetOpacity(1);
    SetWidth(316);
    SetHeight(250);
    SetPlacement(vxPlacementMouse);
    BuildLayout();
    FBrush->SetOnChange([this](TObject*) { BrushChanged(); });
    FFontColor->SetOnChanged([this](TObject*) { FontChanged(); });
    FFont->SetOnChanged([this](TObject*) { FontChanged(); });
    // Nothing has told the tracks about the starting values, so they are set by hand: size 15,
    // softness 0.1 * 100 = 10, opacity 1 * 100 = 100.
    UpdateControls();
    // Needs the finished layout, since it shows the presets panel and derives the popup's height
    // from the parts.
    SetShowPresets(true);
    SetupDone();
}

void TvxLayerBrushPopup::BuildLayout() {
    FBackground = Part<TvxRectangle>(this, this);
    FBackground->SetAlign(vaClient);
    FBackground->SetxRadius(5);
    FBackground->SetyRadius(5);
    FBackground->Fill()->SetSolidColor(0xFF202020);
    FBackground->Stroke()->SetSolidColor(0xFF505050);

    FUpperArea = Part<TvxLayout>(this, FBackground);
    FUpperArea->SetAlign(vaMostTop);
    FUpperArea->SetHeight(100);
    FPreviewArea = Part<TvxLayout>(this, FUpperArea);
    FPreviewArea->SetAlign(vaLeft);
    FPreviewArea->SetWidth(96);
    FControlsArea = Part<TvxLayout>(this, FUpperArea);
    FControlsArea->SetAlign(vaClient);

    FPreview = Part<TvxRectangle>(this, FPreviewArea);
    FPreview->SetBounds(12, 12, 80, 80);
    FPreview->SetxRadius(5);
    FPreview->SetyRadius(5);
    FPreview->Fill()->SetSolidColor(0xFF26292C);
    FPreview->Stroke()->Assign(FFontColor);
    FPreview->SetOnPaint([this](TObject*, TvxCanvas* Canvas, const TvxRect& ARect) { PaintPreview(Canvas, ARect); });

    const char* captions[] = {"Size", "Softness", "Opacity"};
    // Addresses of the members, so that the loop can fill in the three track fields; the order
    // must match the captions.
    TvxTrackBar** tracks[] = {&FSizeTrack, &FSoftnessTrack, &FOpacityTrack};
    for (int i = 0; i < 3; ++i) {
        // Rows are 28 apart: 15, 43 and 71.
        const float y = 15 + 28.0f * i;
        auto* label = Part<TvxLabel>(this, FControlsArea);
        label->Position()->SetPoint({12, y});
        label->SetText(TranslateText(captions[i]));
        label->SetTextAlign(vxTextAlignNear);
        TvxTrackBar* track = Part<TvxTrackBar>(this, FControlsArea);
        track->Position()->SetPoint({64, y});
        track->SetWidth(100);
        // The size starts at 1, so the track cannot ask for a radius of 0; softness and opacity
        // are percentages and may be 0.
        track->SetMin(i == 0 ? 1 : 0);
        track->SetMax(100);
        track->SetTrackbarStyle(vxTrackOSX);
        // Connected after the range is set, so that setting the range does not arrive in
        // TrackChanged before the track's field is filled.
        track->SetOnChange([this](TObject* Sender) { TrackChanged(Sender); });
        *tracks[i] = track;
        auto* number = Part<TvxNumberBox>(this, FControlsArea);
        number->SetBounds(168, y - 1, 37, 18);
        number->Font()->SetSize(10);
        // The number box takes over the track's range and value first and is bound to it
        // afterwards, so both start out equal.
        number->SetMin(track->Min());
        number->SetMax(track->Max());
        number->SetValue(track->Value());
        number->SetBindingSource(track);
        number->SetTextAlign(vxTextAlignCenter);
    }
    // The new labels and boxes do not have the popup's font and colour yet, and the font's change
    // handlers are not connected at this point.
    FontChanged();

    FPresetsPanel = Part<TvxRectangle>(this, FBackground);
    FPresetsPanel->SetAlign(vaClient);
    FPresetsPanel->SetClipChildren(true);
    FPresetsPanel->SetVisible(false);
    FPresetsPanel->Fill()->SetStyle(vxBrushGradient);
    TvxGradient* gradient = FPresetsPanel->Fill()->Gradient();
    // The default points go first, so that the three below are the whole gradient. The shade
    // changes over the first 30 percent and stays even from there, as the last two colours are
    // equal.
    gradient->Points()->Clear();
    gradient->AddPoint("#FF2A2A2A", 0);
    gradient->AddPoint("#FF242424", 0.3f);
    gradient->AddPoint("#FF242424", 1);
    gradient->Change();
    FPresetsPanel->Padding()->SetRect({1, 0, 1, 1});
    FPresetsPanel->Stroke()->SetSolidColor(0xFF303030);
    FPresetsPanel->SetStrokeThickness(2);
    FPresetsPanel->SetxRadius(4);
    FPresetsPanel->SetyRadius(4);
    // The panel lies directly under the upper area, so just its lower corners are rounded, to
    // follow the background.
    FPresetsPanel->SetCorners(TvxCorners{vxCornerBottomLeft, vxCornerBottomRight});
    auto* divider = Part<TvxLine>(this, FPresetsPanel);
    divider->SetAlign(vaTop);
    divider->SetHeight(1);
    divider->Fill()->SetSolidColor(0xFF000000);
    divider->SetLineType(vxLineHorizontal);
    FPresetsList = Part<TvxMacListBox>(this, FPresetsPanel);
    FPresetsList->SetAlign(vaClient);
    FPresetsList->SetUseSmallScrollBars(true);
    FPresetsList->Fill()->SetStyle(vxBrushNone);
    FPresetsList->Stroke()->SetStyle(vxBrushNone);
    FPresetsList->SetItemWidth(32);
    FPresetsList->SetItemHeight(32);
    FPresetsList->Padding()->SetRect({5, 3, 3, 3});
}

int TvxLayerBrushPopup::PopupModal() {
    // The result is held so that the tracks can be set to the brush's current values before the
    // caller continues.
    const int result = TvxPopup::PopupModal();
    UpdateControls();
    return result;
}

void TvxLayerBrushPopup::DoChange() {
    // Silent during an update and when nobody listens.
    if (!IsUpdating() && FOnChange) FOnChange(this);
}

void TvxLayerBrushPopup::UpdateControls() {
    // Setting a track can call TrackChanged, which returns while the lock is on. Without it the
    // first track would write back to the brush while the others still show old values.
    BeginUpdate();
    FOpacityTrack->SetValue(FBrush->Opacity() * 100);
    FSizeTrack->SetValue(FBrush->Radius());
    FSoftnessTrack->SetValue(FBrush->Feather() * 100);
    EndUpdate();
}

void TvxLayerBrushPopup::TrackChanged(TObject* Sender) {
    if (IsUpdating()) return;
    // The sender decides which brush value is written. Softness and opacity turn from percent into
    // fractions, so 40 becomes 0.4, while the size is used as it is.
    if (Sender == FSizeTrack)
        FBrush->SetRadius(FSizeTrack->Value());
    else if (Sender == FSoftnessTrack)
        FBrush->SetFeather(FSoftnessTrack->Value() / 100);
    else if (Sender == FOpacityTrack)
        FBrush->SetOpacity(FOpacityTrack->Value() / 100);
}

void TvxLayerBrushPopup::BrushChanged() {
    // The controls are brought in line before the listener is called, so it finds them matching
    // the brush. UpdateControls has closed its own lock by then, so DoChange is not held back by
    // it.
    UpdateControls();
    FPreview->Repaint();
    DoChange();
}

void TvxLayerBrushPopup::FontChanged() {
    // Before the layout exists there is nothing to restyle.
    if (!FControlsArea) return;
    for (int i = 0; i < FControlsArea->ChildrenCount(); ++i) {
        if (auto* text = dynamic_cast<TvxTextControl*>(FControlsArea->Children(i))) {
            text->Font()->Assign(FFont);
            text->FontFill()->Assign(FFontColor);
        } else if (auto* box = dynamic_cast<TvxNumberBox*>(FControlsArea->Children(i))) {
            // Takes over the family alone: the boxes are narrow and keep the size 10 that
            // BuildLayout gave them, while the labels take the whole font.
            box->Font()->SetFamily(FFont->Family());
            box->FontFill()->Assign(FFontColor);
        }
    }
    if (FPreview) FPreview->Stroke()->Assign(FFontColor);
    FControlsArea->Repaint();
}

void TvxLayerBrushPopup::SetShowPresets(bool Value) {
    if (FShowPresets == Value) return;
    FShowPresets = Value;
    FPresetsPanel->SetVisible(Value);
    // The presets count with at most 150: an upper area of 100 and a panel of 300 give 100 + 150 +
    // 4 = 254, and without presets the popup is 104 high.
    SetHeight(FUpperArea->Height() + (Value ? std::min(FPresetsPanel->Height(), 150.0f) : 0) + 4);
    Repaint();
}

void TvxLayerBrushPopup::PaintPreview(TvxCanvas* Canvas, const TvxRect& ARect) {
    // Passed to each drawing call below, so the hand-painted content fades together with the
    // popup.
    const float opacity = AbsoluteOpacity();
    Canvas->Stroke()->Assign(FPreview->Stroke());
    Canvas->SetStrokeThickness(1);
    const float w = FPreview->Width();
    const float h = FPreview->Height();
    // The half pixel puts a line of thickness 1 onto one pixel column or row instead of across
    // two. A preview of 80 x 80 has its centre at 40.5 and arms of 34, so the cross runs from 6.5
    // to 74.5.
    const TvxPoint c{float(Round(w / 2)) + 0.5f, h / 2 + 0.5f};
    const float arm = w / 2 - 6;
    Canvas->DrawLine({c.X, c.Y - arm}, {c.X, c.Y + arm}, 0.6f * opacity);
    Canvas->DrawLine({c.X - arm, c.Y}, {c.X + arm, c.Y}, 0.6f * opacity);

    TvxBitmap* tip = FBrush->Bitmap();
    TvxRect target = tip->BoundsRect();
    // Fits target into ARect in place and returns the ratio used; target is the rectangle to draw
    // into, the ratio goes into the note.
    const float ratio = vxFitRect(target, ARect);
    Canvas->DrawBitmap(tip, tip->BoundsRect(), target, opacity, false, 1);

    const std::string note = BrushPreviewScaleText(ratio);
    if (note.empty()) return;
    Canvas->Font()->Assign(FFont);
    Canvas->Font()->SetSize(FFont->Size() - 2);
    Canvas->Fill()->SetStyle(vxBrushSolid);
    Canvas->Fill()->SetSolidColor(0xCCCCCCCC);
    // A strip 16 high in the lower left, 4 in from the edges: with ARect from 0 to 80 it lies
    // between 60 and 76.
    const TvxRect r{ARect.Left + 4, ARect.Bottom - 20, ARect.Right, ARect.Bottom - 4};
    Canvas->FillText(r, r, note, false, opacity, vxTextAlignNear, vxTextAlignCenter);
}

} // namespace zf
