/*
 * Builds a colour editor from two tracks and a quad, and a combo control that shows it in a popup.
 * The quad holds the panel's colour: the tracks write their hue and alpha into it, its OnChange
 * leads to QuadChanged, and from there the colour box and the panel's own OnChange are served. The
 * combo keeps no colour of its own but passes reads and writes to its panel, and ties a text box
 * to it in both directions. Colours travel between these layers as text.
 */
#include "vector/controls/colour_panel.h"

#include "vector/controls/colour_chooser.h"
#include "vector/controls/colour_tracks.h"
#include "vector/controls/published.h"
#include "vector/controls/text_box.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_registry.h"

namespace zf {

ZF_PUBLISHED(TvxColorPanel) {
    using C = TvxColorPanel;
    c.Property("Color", &C::Color, &C::SetColor);
    c.Property("ColorBox", [](const C& o) -> TComponent* { return o.ColorBox(); },
               [](C& o, TComponent* v) { o.SetColorBox(As<TvxColorBox>(v)); });
    c.Property("UseAlpha", &C::UseAlpha, &C::SetUseAlpha).Default(true);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}
ZF_PUBLISHED(TvxComboColorBox) {
    using C = TvxComboColorBox;
    c.Property("Color", &C::Color, &C::SetColor);
    c.Property("UseAlpha", &C::UseAlpha, &C::SetUseAlpha).Default(true);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("TabOrder", &C::TabOrder, &C::SetTabOrder);
}
ZF_IMPLEMENT_CLASS(TvxHudComboColorBox)

namespace {
template <class T> T* MakePart(TvxControl* Parent) {
    T* part = Create<T>(Parent);
    Parent->AddObject(part);
    // The owner's constructor makes the part anew each time, so it is marked as not stored.
    part->SetStored(false);
    part->SetLocked(true);
    return part;
}
} // namespace

// --- TvxColorPanel ----------------------------------------------------------------------------------------

TvxColorPanel::TvxColorPanel(TComponent* AOwner) : TvxControl(AOwner) {
    SetWidth(150);
    SetHeight(150);
    FAlphaTrack = MakePart<TvxAlphaTrackBar>(this);
    FAlphaTrack->SetAlign(vaBottom);
    FAlphaTrack->SetMin(0);
    FAlphaTrack->SetMax(255);
    // The right padding equals the width of the hue track, so the alpha track ends where that
    // strip begins.
    FAlphaTrack->Padding()->SetRect({0, 0, 15, 0});
    FAlphaTrack->SetHeight(15);
    FAlphaTrack->SetDisableFocusEffect(true);
    // Attached after the range is set: AlphaChanged uses FColorQuad, which is created last, so no
    // track may report before then. The same holds for the hue track below.
    FAlphaTrack->SetOnChange([this](TObject*) { AlphaChanged(); });
    FHueTrack = MakePart<TvxHueTrackBar>(this);
    FHueTrack->SetAlign(vaRight);
    FHueTrack->Padding()->SetRect({0, 0, 0, 0});
    FHueTrack->SetOrientation(vxVertical);
    FHueTrack->SetMin(0);
    FHueTrack->SetMax(255);
    FHueTrack->SetWidth(15);
    FHueTrack->SetDisableFocusEffect(true);
    FHueTrack->SetOnChange([this](TObject*) { HueChanged(); });
    FColorQuad = MakePart<TvxColorQuad>(this);
    FColorQuad->SetAlign(vaClient);
    FColorQuad->Padding()->SetRect({5, 5, 3, 3});
    FColorQuad->SetOnChange([this](TObject*) { QuadChanged(); });
    SetColor("#FFFFFFFF");
}

void TvxColorPanel::Loaded() {
    TvxControl::Loaded();
    // SetColor skips its closing report while the control is loading. Setting the same colour
    // again once the inherited Loaded has run brings the box up to date and fires OnChange.
    SetColor(Color());
}

void TvxColorPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TvxControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FColorBox) FColorBox = nullptr;
}

std::string TvxColorPanel::Color() const {
    const TvxColor c = vxHSLtoRGB(FColorQuad->Hue(), FColorQuad->Sat(), FColorQuad->Lum());
    return vxColorToStr(vxOpacity(c, FColorQuad->Alpha()));
}

void TvxColorPanel::SetColor(const std::string& Value) {
    TvxColor c = 0;
    // Text that cannot be read as a colour is ignored and the present colour stays.
    if (!vxTryStrToColor(Value, c)) return;
    // The handler is set aside because the four writes below would each report a half-changed
    // colour. The user sees a single OnChange from QuadChanged at the end, even if the colour is
    // the same as before. The catch block puts the handler back if a write throws.
    TNotifyEvent aside = std::move(FOnChange);
    FOnChange = nullptr;
    try {
        float h, s, l;
        vxRGBtoHSL(c, h, s, l);
        FColorQuad->SetLum(l);
        FColorQuad->SetSat(s);
        // Hue and alpha go through the tracks, so that their thumbs move too; HueChanged and
        // AlphaChanged then pass them on to the quad. A hue of 1/3 becomes 85 on the track and is
        // divided by 255 again on the way.
        FHueTrack->SetValue(h * 255);
        FAlphaTrack->SetValue(static_cast<float>(vxAlphaComponent(c)));
    } catch (...) {
        FOnChange = std::move(aside);
        throw;
    }
    FOnChange = std::move(aside);
    if (!IsLoading()) QuadChanged();
}

void TvxColorPanel::SetColorBox(TvxColorBox* Value) {
    if (FColorBox == Value) return;
    if (FColorBox) FColorBox->RemoveFreeNotification(this);
    FColorBox = Value;
    if (FColorBox) {
        FColorBox->FreeNotification(this);
        FColorBox->SetColor(vxStrToColor(Color()));
    }
}

void TvxColorPanel::SetUseAlpha(bool Value) {
    if (FUseAlpha == Value) return;
    FUseAlpha = Value;
    // Only the track is hidden. The quad keeps its alpha, and Color() still includes it.
    FAlphaTrack->SetVisible(Value);
}

void TvxColorPanel::AlphaChanged() { FColorQuad->SetAlpha(FAlphaTrack->Value() / 255); }

void TvxColorPanel::HueChanged() { FColorQuad->SetHue(FHueTrack->Value() / 255); }

void TvxColorPanel::QuadChanged() {
    // The box is updated before the handler runs, so the handler finds it showing the new colour.
    if (FColorBox) FColorBox->SetColor(vxStrToColor(Color()));
    if (FOnChange) FOnChange(this);
}

// --- TvxComboColorBox -------------------------------------------------------------------------------------

TvxComboColorBox::TvxComboColorBox(TComponent* AOwner) : TvxControl(AOwner) {
    SetWidth(60);
    SetHeight(22);
    SetCanFocused(true);
    SetAutoCapture(true);
    FPopup = MakePart<TvxPopup>(this);
    FPopup->SetResource("combopopupstyle");
    FPopup->SetPlacementTarget(this);
    FPopup->SetStaysOpen(true);
    FPopup->SetDesignHide(true);
    FPopup->SetWidth(240);
    FPopup->SetHeight(160);
    FPopup->Margins()->SetRect({5, 5, 5, 5});
    FColorBox = Create<TvxColorBox>(this);
    FPopup->AddObject(FColorBox);
    FColorBox->SetStored(false);
    FColorBox->SetWidth(50);
    FColorBox->SetAlign(vaRight);
    FColorBox->Padding()->SetRect({15, 70, 15, 30});
    FTextBox = MakePart<TvxTextBox>(this);
    FPopup->AddObject(FTextBox);
    FTextBox->SetFilterChar("#0123456789abcdefABCDEF");
    FTextBox->SetBounds(160, 20, 70, 22);
    FTextBox->SetAlign(vaTopRight);
    FTextBox->SetDisableFocusEffect(true);
    FTextBox->SetOnChange([this](TObject* S) { DoTextChange(S); });
    FColorPanel = Create<TvxColorPanel>(this);
    FPopup->AddObject(FColorPanel);
    FColorPanel->SetStored(false);
    FColorPanel->SetDisableFocusEffect(true);
    FColorPanel->SetAlign(vaClient);
    // DoColorChange writes to FTextBox, so the text box has to exist before the panel can report.
    FColorPanel->SetOnChange([this](TObject* S) { DoColorChange(S); });
    // Colours the box straight away but does not fire the panel's OnChange.
    FColorPanel->SetColorBox(FColorBox);
    SetResource("comboboxstyle");
}

std::string TvxComboColorBox::Color() const { return FColorPanel->Color(); }
void TvxComboColorBox::SetColor(const std::string& Value) { FColorPanel->SetColor(Value); }
bool TvxComboColorBox::UseAlpha() const { return FColorPanel->UseAlpha(); }
void TvxComboColorBox::SetUseAlpha(bool Value) { FColorPanel->SetUseAlpha(Value); }

void TvxComboColorBox::DoColorChange(TObject*) {
    // Writing the text can lead to DoTextChange, which sets the colour and comes back here. The
    // exchange rests on the text box not reporting text it already holds.
    FTextBox->SetText(Color());
    Repaint();
    if (FOnChange) FOnChange(this);
}

void TvxComboColorBox::DoTextChange(TObject*) {
    const std::string before = Color();
    try {
        // Half-typed text does not throw; the panel ignores it and the text stays as typed. The
        // catch is for exceptions raised while the colour is being applied, and puts the earlier
        // colour back.
        SetColor(FTextBox->Text());
    } catch (const Exception&) {
        SetColor(before);
    }
}

void TvxComboColorBox::DropDown() {
    // Works as a toggle: a second call closes the popup and does nothing else.
    if (FPopup->IsOpen()) {
        FPopup->SetIsOpen(false);
        return;
    }
    FPopup->SetPlacement(FPlacement);
    FColorPanel->ApplyResource();
    // StaysOpen is held true while the popup opens and the focus moves, and goes back to false
    // afterwards, on the exception path as well.
    FPopup->SetStaysOpen(true);
    try {
        FPopup->SetIsOpen(true);
        // Asked again, so the focus moves only if the popup really opened.
        if (FPopup->IsOpen()) FColorPanel->SetFocus();
    } catch (...) {
        FPopup->SetStaysOpen(false);
        throw;
    }
    FPopup->SetStaysOpen(false);
}

void TvxComboColorBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) DropDown();
}

void TvxComboColorBox::KillFocus() {
    TvxControl::KillFocus();
    if (FPopup && FPopup->IsOpen()) FPopup->SetIsOpen(false);
}

void TvxComboColorBox::ApplyStyle() {
    TvxControl::ApplyStyle();
    // Runs again with each applied style, since the handler belongs to the style's own object. If
    // "Content" is absent or of another type, the cast gives null and no swatch is painted.
    if (auto* content = dynamic_cast<TvxContent*>(FindResource("Content")))
        content->SetOnPaint([this](TObject*, TvxCanvas* C, const TvxRect& R) { PaintSwatch(C, R); });
}

void TvxComboColorBox::PaintSwatch(TvxCanvas* Canvas, const TvxRect& R) {
    // The half unit centres the outline inside a pixel: a line one unit wide at 2.5 covers 2 to 3.
    // A rectangle of 60 by 22 leaves a swatch from 2.5 to 57.5 across.
    const TvxRect r{R.Left + 2.5f, R.Top + 2.5f, R.Right - 2.5f, R.Bottom - 2.5f};
    const float opacity = AbsoluteOpacity();
    // Painted first, so that its cells show through a colour that is partly transparent.
    PaintCheckerboard(Canvas, r, opacity);
    Canvas->Fill()->SetStyle(vxBrushSolid);
    Canvas->Fill()->SetColor(Color());
    Canvas->FillRect(r, 0, 0, AllCorners, 1, vxCornerRound);
    Canvas->Stroke()->SetColor("#FF000000");
    Canvas->Stroke()->SetStyle(vxBrushSolid);
    Canvas->DrawRect(r, 0, 0, AllCorners, opacity, vxCornerRound);
}

Variant TvxComboColorBox::GetData() { return Variant(Color()); }

void TvxComboColorBox::SetData(const Variant& Value) {
    // Tested in this order: an event becomes the handler, a string is read as colour text, and
    // integers and Booleans are taken as a number with alpha in the top byte. So 0xFFFF0000 is
    // opaque red. Other types, such as floats, change nothing.
    if (VarIsEvent(Value)) SetOnChange(VariantToEvent(Value));
    else if (VarIsStr(Value)) SetColor(Value.AsString());
    else {
        switch (VarType(Value)) {
        case varShortInt: case varByte: case varSmallint: case varWord: case varInteger: case varLongWord:
        case varInt64: case varQWord: case varBoolean:
            SetColor(vxColorToStr(static_cast<TvxColor>(Value.AsInt64())));
            break;
        default: break;
        }
    }
}

// --- TvxHudComboColorBox ----------------------------------------------------------------------------------

TvxHudComboColorBox::TvxHudComboColorBox(TComponent* AOwner) : TvxComboColorBox(AOwner) {
    // Replaces the style names that the inherited constructor has just set, for the control and
    // for its popup.
    SetResource("hudcomboboxstyle");
    Popup()->SetResource("hudcombopopupstyle");
}

} // namespace zf
