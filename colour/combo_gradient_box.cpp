/*
 * Shows a gradient in a small swatch and edits it in a panel that is built at the first opening
 * and afterwards shown and hidden. FGradient is the box's value; once the panel exists, edits
 * start in the editor's gradient and reach FGradient through SetGradient, which also updates the
 * panel's controls under FSyncing so that they do not answer back. FGradient's change event
 * repaints the swatch and fires OnChange. Preset tiles use the same path: entering one previews it
 * and keeps a backup, leaving restores the backup, and clicking drops it so that the choice stays.
 */
#include "colour/combo_gradient_box.h"

#include <algorithm>
#include <cmath>

#include "framework/translation.h"
#include "framework/wide_file.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/kit_registry.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/menus.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/dials.h"
#include "vector/controls/gradient_edit.h"
#include "vector/controls/list_box.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/background.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxComboGradientBox) {
    using T = TvxComboGradientBox;
    c.Property("CanFocused", &T::CanFocused, &T::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &T::DisableFocusEffect, &T::SetDisableFocusEffect).Default(false);
    c.Property("CanAddPoints", &T::CanAddPoints, &T::SetCanAddPoints);
    c.Property("Gradient", &T::Gradient, &T::SetGradient);
    c.Property("Presets", &T::Presets, &T::SetPresets);
    c.Property("ShowHover", &T::ShowHover, &T::SetShowHover).Default(true);
    c.Property("ShowPresets", &T::ShowPresets, &T::SetShowPresets).Default(true);
    c.Property("ShowShadow", &T::ShowShadow, &T::SetShowShadow);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}

namespace {

constexpr float PanelWidth = 250;
// The 90 units are split into 40 for the editor section and the remaining 50 for the type and
// angle options above it. With presets the panel is 90 + 100 = 190 high.
constexpr float DetailsHeight = 90;
constexpr float PresetsHeight = 100;
constexpr const char* LabelColor = "#FF8F8F8F";

// A gear wheel: eight teeth around a ring with a hole, 12 units high once scaled.
constexpr const char* GearPath =
    "M 10.5 0 L 13.5 0 L 14 3 L 16.5 4 L 19 2.2 L 21.8 5 L 20 7.5 L 21 10 L 24 10.5 L 24 13.5 L 21 14 "
    "L 20 16.5 L 21.8 19 L 19 21.8 L 16.5 20 L 14 21 L 13.5 24 L 10.5 24 L 10 21 L 7.5 20 L 5 21.8 "
    "L 2.2 19 L 4 16.5 L 3 14 L 0 13.5 L 0 10.5 L 3 10 L 4 7.5 L 2.2 5 L 5 2.2 L 7.5 4 L 10 3 Z "
    "M 12 8 A 4 4 0 1 0 12 16 A 4 4 0 1 0 12 8 Z";

} // namespace

TvxComboGradientBox::TvxComboGradientBox(TComponent* AOwner) : TvxControl(AOwner) {}

// The gradient, the presets and the menus are made before the inherited call and the style are
// run, so code reached from there finds them in place.
void TvxComboGradientBox::AfterConstruction() {
    FGradient = Create<TvxGradient>();
    // Both ends have y = 1, so the gradient starts out horizontal. They are set before the change
    // handler is attached, which keeps OnChange quiet during construction.
    FGradient->StartPosition()->SetPoint({0, 1});
    FGradient->StopPosition()->SetPoint({1, 1});
    FGradient->SetOnChanged([this](TObject*) { GradientChanged(); });
    FPresets = Create<TvxGradientItems>();
    FPresets->OnChange = [this](TObject*) { RebuildTiles(); };
    FPresetsMenu = Create<TPopupMenu>(this);
    FRenameMenu = Create<TPopupMenu>(this);
    TvxControl::AfterConstruction();
    SetWidth(60);
    SetHeight(22);
    SetCanFocused(true);
    SetResource("comboboxstyle");
}

void TvxComboGradientBox::BeforeDestruction() {
    // The handler goes first because it would rebuild tiles inside the panel that is freed next.
    FPresets->OnChange = nullptr;
    // The panel was created without an owner, so the box has to free it. It goes before the
    // presets and the gradient, since its tiles and its editor work with them.
    if (FPanel) {
        FPanel->Free();
        FPanel = nullptr;
    }
    FreeBackup();
    TvxControl::BeforeDestruction();
    FreeAndNil(FPresets);
    FreeAndNil(FGradient);
}

Variant TvxComboGradientBox::GetData() { return ObjectToVariant(FGradient); }

// Takes two kinds of value: an event becomes the OnChange handler, and a gradient object is
// assigned to the box. Other values are ignored without an error.
void TvxComboGradientBox::SetData(const Variant& Value) {
    if (VarIsEvent(Value)) {
        SetOnChange(VariantToEvent(Value));
        return;
    }
    if (!VarIsObject(Value)) return;
    if (auto* gradient = dynamic_cast<TvxGradient*>(VariantToObject(Value))) SetGradient(gradient);
}

// Runs for each change that FGradient reports, so a hover preview can reach OnChange just as an
// edit does.
void TvxComboGradientBox::GradientChanged() {
    Repaint();
    if (FOnChange) FOnChange(this);
}

// The editor's gradient is the working one from the first opening on, even while the panel is
// closed; before that there is only FGradient.
TvxGradient* TvxComboGradientBox::CurrentGradient() const { return FEditor ? FEditor->Gradient() : FGradient; }

void TvxComboGradientBox::SetGradient(TvxGradient* Value) {
    FGradient->Assign(Value);
    // Without a panel there are no controls to update. During a sync the value is still assigned,
    // but the controls are not set a second time.
    if (!FPanel || FSyncing) return;
    // The panel's controls follow without writing back into the gradient.
    FSyncing = true;
    // Setting the angle, the editor or a radio button can call its change handler. Those handlers
    // return while FSyncing is set; without it they would call SetGradient again from inside this
    // one.
    FAngleButton->SetValue(FGradient->Angle());
    FAngleLabel->SetText(std::to_string(static_cast<int>(std::lround(FGradient->Angle()))));
    FEditor->SetGradient(FGradient);
    if (FGradient->Style() == vxLinearGradient)
        FLinear->SetIsChecked(true);
    else
        FRadial->SetIsChecked(true);
    FSyncing = false;
}

float TvxComboGradientBox::GradientAngle() const { return FGradient ? FGradient->Angle() : 0; }

// Changes the working gradient first and then passes it through SetGradient, so the swatch, dial
// and label agree. A selected preset takes the new angle too, so editing the angle also edits that
// preset.
void TvxComboGradientBox::SetGradientAngle(float Value) {
    CurrentGradient()->SetAngle(Value);
    SetGradient(CurrentGradient());
    if (!FPresetList) return;
    if (TvxListBoxItem* tile = FPresetList->Selected()) {
        if (TvxGradientItem* preset = TilePreset(tile)) {
            preset->SetGradient(CurrentGradient());
            tile->Repaint();
        }
    }
}

void TvxComboGradientBox::SetPresets(TvxGradientItems* Value) { FPresets->Assign(Value); }

void TvxComboGradientBox::SetCanAddPoints(bool Value) {
    FCanAddPoints = Value;
    // Before the panel exists only the flag is kept; BuildPanel hands it to the editor later.
    if (FEditor) FEditor->SetCanAddDel(Value);
}

bool TvxComboGradientBox::PanelVisible() const { return FPanel && FPanel->Visible(); }

// --- the swatch

void TvxComboGradientBox::ApplyStyle() {
    TvxControl::ApplyStyle();
    // The content part belongs to the style, so the paint handler is attached again each time a
    // style is applied. A style without a TvxContent named "Content" gets no swatch.
    if (auto* content = dynamic_cast<TvxContent*>(FindResource("Content")))
        content->SetOnPaint([this](TObject* S, TvxCanvas* C, const TvxRect& R) { PaintSwatch(S, C, R); });
}

void TvxComboGradientBox::PaintSwatch(TObject*, TvxCanvas* Canvas, const TvxRect& ARect) {
    FSwatchRect = ARect;
    const TvxRect r{ARect.Left + 2.5f, ARect.Top + 2.5f, ARect.Right - 2.5f, ARect.Bottom - 2.5f};
    const float opacity = AbsoluteOpacity();
    const int state = Canvas->SaveCanvas();
    // The last squares of the checkerboard reach past the edge, so they are clipped to the swatch.
    Canvas->IntersectClipRect(r);
    Canvas->Fill()->SetStyle(vxBrushSolid);
    Canvas->Fill()->SetSolidColor(0xFFFFFFFF);
    Canvas->FillRect(r, 0, 0, AllCorners, opacity, vxCornerRound);
    Canvas->Fill()->SetSolidColor(0xFFD3D3D3);
    // At the initial width of 60 the swatch is 55 wide, so columns is 12; the loop includes 12 and
    // draws 13 columns, 65 units, which covers the edge. Squares with an odd i + j are grey, the
    // others show the white beneath.
    const int columns = static_cast<int>((r.Right - r.Left) / 5) + 1;
    const int rows = static_cast<int>((r.Bottom - r.Top) / 5) + 1;
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j)
            if ((i + j) % 2 == 1)
                Canvas->FillRect({r.Left + 5.0f * i, r.Top + 5.0f * j, r.Left + 5.0f * i + 5, r.Top + 5.0f * j + 5},
                                 0, 0, AllCorners, opacity, vxCornerRound);
    if (state >= 0) Canvas->RestoreCanvas(state);
    // The gradient goes over the checkerboard, so transparent stops let the squares show through.
    Canvas->Fill()->SetStyle(vxBrushGradient);
    Canvas->Fill()->SetGradient(FGradient);
    Canvas->FillRect(r, 0, 0, AllCorners, 1, vxCornerRound);
    // A disabled box is darkened by laying black over the gradient at the control's own opacity.
    if (!AbsoluteEnabled()) {
        Canvas->Fill()->SetStyle(vxBrushSolid);
        Canvas->Fill()->SetColor("#FF000000");
        Canvas->FillRect(r, 0, 0, AllCorners, opacity, vxCornerRound);
    }
    Canvas->Stroke()->SetStyle(vxBrushSolid);
    Canvas->Stroke()->SetColor("#FF000000");
    Canvas->DrawRect(r, 0, 0, AllCorners, opacity, vxCornerRound);
}

// --- opening and closing

void TvxComboGradientBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    // DropDown toggles, so a second left press on the box closes the panel.
    if (Button == mbLeft && !IsDesigning()) DropDown();
}

void TvxComboGradientBox::KillFocus() {
    // Working in the panel can take the focus from the box, so the panel stays while the pointer
    // is over it. Otherwise the working gradient is taken over before closing.
    if (PanelVisible() && !FPanel->IsMouseOver()) {
        SetGradient(CurrentGradient());
        ClosePanel();
    }
    TvxControl::KillFocus();
}

// Makes the dark background strip shared by the panel's sections, with a thin white line on top.
// It sets no alignment; the caller must do that, and the height where one is needed.
TvxRectangle* TvxComboGradientBox::AddSection(TvxObject* Parent) {
    auto* section = Create<TvxRectangle>(this);
    section->SetStored(false);
    section->SetLocked(true);
    TvxGradient* fill = section->Fill()->Gradient();
    // The stops are cleared first so that only the three added here define the shade.
    fill->Points()->Clear();
    fill->AddPoint("#EE272727", 0);
    fill->AddPoint("#EE202020", 0.3f);
    fill->AddPoint("#EE202020", 1);
    section->Fill()->SetStyle(vxBrushGradient);
    section->Stroke()->SetStyle(vxBrushNone);
    section->Padding()->SetRect({1, 0, 1, 0});
    Parent->AddObject(section);
    auto* line = Create<TvxLine>(this);
    line->SetStored(false);
    line->SetAlign(vaMostTop);
    line->SetHeight(1);
    line->Stroke()->SetColor("#FFFFFFFF");
    section->AddObject(line);
    return section;
}

TvxLabel* TvxComboGradientBox::AddLabel(TvxObject* Parent, const std::string& Text, float X, float Y) {
    auto* label = Create<TvxLabel>(this);
    label->SetStored(false);
    // The text is a translation key here, while later SetText calls, such as those for the angle
    // number, set the text as it is.
    label->SetText(TranslateText(Text));
    label->SetTextAlign(vxTextAlignNear);
    label->Font()->SetSize(10);
    label->FontFill()->SetColor(LabelColor);
    label->Position()->SetPoint({X, Y});
    Parent->AddObject(label);
    return label;
}

// Called by DropDown when there is no panel yet. ShowShadow, ShowPresets and the number of presets
// are read at this moment and decide which parts are made. The controls get their values before
// their handlers, because SetGradient tests only FPanel and would otherwise reach controls that
// are still null.
void TvxComboGradientBox::BuildPanel() {
    TvxObject* root = FScene ? FScene->GetRoot() : nullptr;
    // The panel hangs under the scene's root rather than under the box, so it can lie outside the
    // box's small rectangle. Having no owner, it is freed in BeforeDestruction.
    FPanel = Create<TvxRectangle>(nullptr);
    FPanel->SetVisible(false);
    FPanel->SetLocked(true);
    FPanel->SetStored(false);
    FPanel->SetClipChildren(true);
    FPanel->SetWidth(PanelWidth);
    FPanel->SetHeight(DetailsHeight);
    FPanel->Fill()->SetColor("#EE202020");
    FPanel->Stroke()->SetStyle(vxBrushNone);
    FPanel->SetxRadius(6);
    FPanel->SetyRadius(6);
    FPanel->SetCorners({vxCornerBottomLeft, vxCornerBottomRight});
    if (root) root->AddObject(FPanel);

    FDetails = Create<TvxLayout>(this);
    FDetails->SetStored(false);
    FDetails->SetAlign(vaBottom);
    FDetails->SetHeight(DetailsHeight);
    FPanel->AddObject(FDetails);

    TvxRectangle* editorSection = AddSection(FDetails);
    editorSection->SetAlign(vaBottom);
    editorSection->SetHeight(40);
    // This section lies at the bottom of the panel, so it repeats the panel's rounded bottom
    // corners.
    editorSection->SetCorners(FPanel->Corners());
    editorSection->SetxRadius(6);
    editorSection->SetyRadius(6);
    FEditor = Create<TvxGradientEdit>(this);
    FEditor->SetStored(false);
    FEditor->SetAlign(vaBottom);
    FEditor->SetHeight(22);
    FEditor->Margins()->SetRect({0, 0, 0, 6});
    FEditor->SetCanAddDel(FCanAddPoints);
    FEditor->SetGradient(FGradient);
    FEditor->SetOnChange([this](TObject*) { EditorChanged(); });
    FEditor->SetOnSelectPoint([this](TObject*) { EditorSelectPoint(); });
    editorSection->AddObject(FEditor);

    TvxRectangle* options = AddSection(FDetails);
    options->SetAlign(vaClient);
    AddLabel(options, "Gradient Type", 10, 6);
    auto radio = [&](const char* text, float x) {
        auto* button = Create<TvxRadioButton>(this);
        button->SetStored(false);
        // The shared group name makes the two buttons exclude each other.
        button->SetGroupName("GradientType");
        button->SetText(TranslateText(text));
        button->SetTextAlign(vxTextAlignNear);
        button->Font()->SetSize(10);
        button->FontFill()->SetColor(LabelColor);
        button->Position()->SetPoint({x, 28});
        options->AddObject(button);
        return button;
    };
    FLinear = radio("Linear", 8);
    FRadial = radio("Radial", 80);
    (FGradient->Style() == vxLinearGradient ? FLinear : FRadial)->SetIsChecked(true);
    // Switching type changes both buttons; testing IsChecked lets only the newly checked one set
    // the style.
    FLinear->SetOnChange([this](TObject*) {
        if (!FSyncing && FLinear->IsChecked()) SetStyleFromButtons(false);
    });
    FRadial->SetOnChange([this](TObject*) {
        if (!FSyncing && FRadial->IsChecked()) SetStyleFromButtons(true);
    });
    FAngleButton = Create<TvxAngleButton>(this);
    FAngleButton->SetStored(false);
    FAngleButton->Position()->SetPoint({192, 24});
    FAngleButton->SetWidth(24);
    FAngleButton->SetHeight(24);
    FAngleButton->SetValue(GradientAngle());
    options->AddObject(FAngleButton);
    AddLabel(options, "Angle", 160, 31);
    FAngleLabel = AddLabel(options, "", 220, 31);
    FAngleLabel->Font()->SetSize(9);
    FAngleLabel->SetText(std::to_string(static_cast<int>(std::lround(GradientAngle()))));
    FAngleButton->SetOnChange([this](TObject*) {
        // SetGradient also moves the dial. Returning here stops that move from being handled as a
        // new edit.
        if (FSyncing) return;
        FAngleLabel->SetText(std::to_string(static_cast<int>(std::lround(FAngleButton->Value()))));
        SetGradientAngle(FAngleButton->Value());
    });

    if (FShowShadow) {
        FShadow = Create<TvxShadowEffect>(this);
        FShadow->SetStored(false);
        FPanel->AddObject(FShadow);
    }

    // With no presets at the first opening the section is left out and FPresetList stays null,
    // which is why the methods below test it.
    if (FShowPresets && FPresets->Count() > 0) {
        FPresetsSection = AddSection(FPanel);
        FPresetsSection->SetAlign(vaClient);
        FPresetsSection->SetxRadius(6);
        FPresetsSection->SetyRadius(6);
        // The details lie beneath this section, so its corners are square until HideDetails makes
        // it the lowest part.
        FPresetsSection->SetCorners({});
        FPanel->SetHeight(FPanel->Height() + PresetsHeight);

        TvxLabel* title = AddLabel(FPresetsSection, "Gradients", 0, 0);
        title->SetAlign(vaTop);
        title->Font()->SetSize(12);
        title->FontFill()->SetColor("#FFCCCCCC");
        title->Margins()->SetRect({10, 6, 6, 0});
        title->SetHitTest(true);

        FGear = Create<TvxToolPathButton>(this);
        FGear->SetStored(false);
        FGear->SetAlign(vaRight);
        // As wide as the title is high, which makes the button square.
        FGear->SetWidth(title->Height());
        auto gear = MakeOwned<TvxPathData>();
        gear->SetData(GearPath);
        FGear->SetPath(gear.get());
        FGear->SetPathSize(12);
        FGear->PathFill()->SetStyle(vxBrushNone);
        FGear->PathStroke()->SetColor("#FFCCCCCC");
        FGear->SetDisableFocusEffect(true);
        FGear->SetPopupMenu(FPresetsMenu);
        // The menu is filled just before it opens, because its entries depend on the selection and
        // on whether the details are shown. Both ways to open it, the popup event and the click,
        // rebuild it.
        FPresetsMenu->OnPopup = [this](TObject*) { BuildPresetsMenu(); };
        FGear->SetOnClick([this](TObject*) {
            BuildPresetsMenu();
            if (!FScene) return;
            // The lower left corner of the gear, in screen coordinates, so the menu opens beneath
            // it.
            const TvxPoint p = FScene->LocalToScreen(FGear->LocalToAbsolute({0, FGear->Height()}));
            FPresetsMenu->Popup(static_cast<int>(p.X), static_cast<int>(p.Y));
        });
        title->AddObject(FGear);

        FPresetList = Create<TvxListBox>(this);
        FPresetList->SetStored(false);
        FPresetList->SetAlign(vaClient);
        FPresetList->SetUseSmallScrollBars(true);
        FPresetList->SetItemWidth(33);
        FPresetList->SetItemHeight(33);
        FPresetList->SetListStyle(vxListHorizontal);
        FPresetList->Fill()->SetStyle(vxBrushNone);
        FPresetList->Stroke()->SetStyle(vxBrushNone);
        FPresetList->Margins()->SetRect({5, 0, 0, 0});
        FPresetsSection->AddObject(FPresetList);
    }
    // Taken when all parts are in, as the height ShowDetails returns to and HideDetails subtracts
    // from: 190 with presets, 90 without.
    FFullHeight = FPanel->Height();
    RebuildTiles();
}

void TvxComboGradientBox::DropDown() {
    if (IsDesigning()) return;
    if (!FPanel) BuildPanel();
    // An open panel is closed instead, after the working gradient has been taken over.
    if (FPanel->Visible()) {
        SetGradient(CurrentGradient());
        ClosePanel();
        return;
    }
    const TvxRect box = AbsoluteRect();
    // Right edges line up and the panel overlaps the box by one unit. A box ending at 300 puts the
    // 250 wide panel at 50; one ending at 100 would give -150, which is raised to 0 to keep the
    // panel inside the left edge.
    FPanel->Position()->SetPoint({std::max(box.Right - FPanel->Width(), 0.0f), box.Bottom - 1});
    FPanel->SetVisible(true);
    FPanel->BringToFront();
}

// Updates of the list and the details are held while the panel fades, and each BeginUpdate has its
// EndUpdate after it.
void TvxComboGradientBox::ClosePanel() {
    if (!PanelVisible()) return;
    if (FPresetList) FPresetList->BeginUpdate();
    FDetails->BeginUpdate();
    FPanel->AnimateFloatWait("Opacity", 0, 0.2f);
    FPanel->SetVisible(false);
    // The fade ended at 0; without this the next DropDown would show an invisible panel.
    FPanel->SetOpacity(1);
    FDetails->EndUpdate();
    if (FPresetList) FPresetList->EndUpdate();
    TvxRect r = FPanel->AbsoluteRect();
    // The shadow is drawn outside the panel, so the area to repaint is 8 units larger on each
    // side.
    if (FShowShadow) r = {r.Left - 8, r.Top - 8, r.Right + 8, r.Bottom + 8};
    if (FScene) FScene->AddUpdateRect(r);
}

// --- editing

void TvxComboGradientBox::EditorChanged() {
    if (FSyncing) return;
    SetGradient(FEditor->Gradient());
    // While the pointer is over the list, changes come from previewing or choosing tiles, and the
    // selected preset must not be overwritten by them. Otherwise an edit goes into that preset as
    // well.
    if (!FPresetList || FPresetList->IsMouseOver()) return;
    if (TvxListBoxItem* tile = FPresetList->Selected()) {
        if (TvxGradientItem* preset = TilePreset(tile)) {
            preset->SetGradient(FGradient);
            tile->Repaint();
        }
    }
}

void TvxComboGradientBox::EditorSelectPoint() {
    TvxGradientPoint* stop = FEditor->Gradient()->Points()->Points(FEditor->CurrentPoint());
    // Without a current stop there is nothing to colour, and no dialog opens.
    if (!stop) return;
    auto dialog = MakeOwned<TColorDialog>(nullptr);
    // The dialog keeps colours as 0x00BBGGRR.
    const TvxColor argb = stop->IntColor();
    // Red and blue change places and the alpha is dropped: 0xFF112233 becomes 0x00332211.
    dialog->SetColor(((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF));
    if (!dialog->Execute()) return;
    const uint32_t bgr = dialog->Color();
    // The same swap back, with the alpha set to 255: 0x00332211 becomes 0xFF112233. Cancelling the
    // dialog returns earlier and leaves the stop as it was.
    stop->SetIntColor(0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
    SetGradient(FEditor->Gradient());
}

// Sets the type on the working gradient and sends it through SetGradient, where FSyncing keeps the
// buttons' handlers from calling this again.
void TvxComboGradientBox::SetStyleFromButtons(bool Radial) {
    CurrentGradient()->SetStyle(Radial ? vxRadialGradient : vxLinearGradient);
    SetGradient(CurrentGradient());
}

// --- preset tiles

TvxGradientItem* TvxComboGradientBox::TilePreset(TvxListBoxItem* Tile) const {
    if (!Tile) return nullptr;
    auto* preset = dynamic_cast<TvxGradientItem*>(Tile->TagObject());
    // The tile may outlive its preset while a load replaces the list.
    for (int i = 0; preset && i < FPresets->Count(); ++i)
        if (FPresets->Items(i) == preset) return preset;
    return nullptr;
}

TvxListBoxItem* TvxComboGradientBox::AddTile(TvxGradientItem* Preset) {
    auto* tile = Create<TvxListBoxItem>(this);
    tile->SetStored(false);
    tile->SetHitTest(true);
    tile->SetShowHint(true);
    tile->SetHint(Preset->Caption());
    tile->SetCursor(crHandPoint);
    // The tag links the tile to its preset; the handlers go through TilePreset each time instead
    // of capturing the preset, and do nothing when it gives null.
    tile->SetTagObject(Preset);
    tile->SetOnPaint([this, tile](TObject*, TvxCanvas* Canvas, const TvxRect& R) {
        TvxGradientItem* preset = TilePreset(tile);
        if (!preset) return;
        Canvas->Fill()->SetStyle(vxBrushGradient);
        Canvas->Fill()->SetGradient(preset->Gradient());
        // The 4 unit inset leaves a gap between neighbours: a 33 wide tile shows a 25 wide swatch.
        Canvas->FillRect({R.Left + 4, R.Top + 4, R.Right - 4, R.Bottom - 4}, 5, 5, AllCorners,
                         tile->AbsoluteOpacity(), vxCornerRound);
    });
    tile->SetOnMouseEnter([this, tile](TObject*) { TileEnter(tile); });
    tile->SetOnMouseLeave([this](TObject*) { TileLeave(); });
    tile->SetOnClick([this, tile](TObject*) { TileClick(tile); });
    tile->SetOnMouseUp([this, tile](TObject*, TMouseButton Button, TShiftState, float X, float Y) {
        // Renaming needs a way to ask for the name, so without a query function the right button
        // opens no menu.
        if (Button != mbRight || !GradientPresetNameQuery() || !FScene) return;
        // A fresh menu each time: the tile it names may be gone by the next release.
        TMenuItem* root = FRenameMenu->Items();
        root->Clear();
        auto* item = Create<TMenuItem>(FRenameMenu);
        item->SetCaption(TranslateText("rename preset"));
        item->OnClick = [this, tile](TObject*) { RenamePreset(tile); };
        root->Add(item);
        const TvxPoint p = FScene->LocalToScreen(tile->LocalToAbsolute({X, Y}));
        FRenameMenu->Popup(static_cast<int>(p.X), static_cast<int>(p.Y));
    });
    // A double click chooses the preset, as a click does, and then closes the panel.
    tile->SetOnDblClick([this, tile](TObject*) {
        TileClick(tile);
        SetGradient(CurrentGradient());
        ClosePanel();
    });
    FPresetList->AddObject(tile);
    return tile;
}

// Makes one tile for each preset, in list order, after clearing the old ones, so the former
// selection is lost. The hover backup is dropped because the tile it was taken for goes too.
void TvxComboGradientBox::RebuildTiles() {
    if (!FPresetList) return;
    FreeBackup();
    FPresetList->Clear();
    for (int i = 0; i < FPresets->Count(); ++i) AddTile(FPresets->Items(i));
}

void TvxComboGradientBox::FreeBackup() { FreeAndNil(FBackup); }

void TvxComboGradientBox::TileEnter(TvxListBoxItem* Tile) {
    TvxGradientItem* preset = TilePreset(Tile);
    if (!FShowHover || !preset) return;
    // Only the first preview takes a backup. Going from one tile to the next without a leave in
    // between must not save the previewed gradient as the original.
    if (!FBackup) {
        FBackup = Create<TvxGradient>();
        FBackup->Assign(FGradient);
    }
    SetGradient(preset->Gradient());
}

// Puts back the gradient from before the preview. After a click there is no backup, so leaving the
// tile changes nothing.
void TvxComboGradientBox::TileLeave() {
    if (!FShowHover || !FBackup) return;
    SetGradient(FBackup);
    FreeBackup();
}

void TvxComboGradientBox::TileClick(TvxListBoxItem* Tile) {
    TvxGradientItem* preset = TilePreset(Tile);
    if (!preset) return;
    FPresetList->ClearSelection();
    Tile->SetIsSelected(true);
    // The selection is set by hand on the tile, so the list's own index has to be set to match.
    FPresetList->StoreItemIndex(Tile->Index());
    // EditorChanged is held off while the preset is loaded; the SetGradient call below then passes
    // it to the box once.
    FSyncing = true;
    FEditor->SetGradient(preset->Gradient());
    FSyncing = false;
    // Choosing a preset makes the preview final, so TileLeave must find nothing to restore.
    FreeBackup();
    SetGradient(CurrentGradient());
    FDetails->Repaint();
    // With the details hidden the panel serves only for picking, so a click also closes it.
    if (!FDetails->Visible()) ClosePanel();
}

// --- the presets menu

TGradientPresetNameQuery& GradientPresetNameQuery() {
    static TGradientPresetNameQuery query;
    return query;
}

void TvxComboGradientBox::RenamePreset(TvxListBoxItem* Tile) {
    TvxGradientItem* preset = TilePreset(Tile);
    if (!preset || !GradientPresetNameQuery()) return;
    // The query gets the old caption as its starting text and returns the new one in the same
    // variable; false leaves the preset unchanged.
    std::string name = preset->Caption();
    if (!GradientPresetNameQuery()(TranslateText("Gradient Preset"), TranslateText("New gradient preset name:"), name))
        return;
    preset->SetCaption(name);
    // The preset may have been replaced while the question was open.
    if (TilePreset(Tile) == preset) Tile->SetHint(name);
}

void TvxComboGradientBox::BuildPresetsMenu() {
    TMenuItem* root = FPresetsMenu->Items();
    // Emptied on each call, so building the menu twice for one opening does not double the
    // entries.
    root->Clear();
    const bool selected = FPresetList && FPresetList->Selected();
    auto add = [&](const char* text, bool enabled, void (TvxComboGradientBox::*action)()) {
        auto* item = Create<TMenuItem>(FPresetsMenu);
        item->SetCaption(std::string(text) == "-" ? "-" : TranslateText(text));
        item->SetEnabled(enabled);
        if (action) item->OnClick = [this, action](TObject*) { (this->*action)(); };
        root->Add(item);
    };
    add("New Gradient", true, &TvxComboGradientBox::NewPreset);
    add("Duplicate Gradient", selected, &TvxComboGradientBox::DuplicatePreset);
    add("Remove Gradient", selected, &TvxComboGradientBox::RemovePreset);
    add("-", true, nullptr);
    // SavePresets returns bool and does not fit the action parameter's void type, so the item is
    // added without an action and gets its handler on the next line, as the last item in the menu.
    add("Save to File...", FPresetList && FPresetList->Count() > 0, nullptr);
    root->Items(root->Count() - 1)->OnClick = [this](TObject*) { SavePresets(); };
    add("Load from File...", true, &TvxComboGradientBox::LoadPresets);
    add("-", true, nullptr);
    if (FDetails && FDetails->Visible())
        add("Hide Gradient Details", true, &TvxComboGradientBox::HideDetails);
    else
        add("Show Gradient Details", true, &TvxComboGradientBox::ShowDetails);
}

void TvxComboGradientBox::NewPreset() {
    TvxGradientItem* preset = FPresets->Add();
    // Both ends have x = 1, so a new preset runs from top to bottom, unlike the box's own starting
    // gradient.
    preset->Gradient()->StartPosition()->SetPoint({1, 0});
    preset->Gradient()->StopPosition()->SetPoint({1, 1});
    if (FPresetList) AddTile(preset);
}

void TvxComboGradientBox::DuplicatePreset() {
    if (!FPresetList || !FPresetList->Selected()) return;
    TvxGradientItem* preset = FPresets->Add();
    // Takes the gradient the box holds now, with the edits made to it.
    preset->SetGradient(FGradient);
    AddTile(preset);
}

void TvxComboGradientBox::RemovePreset() {
    if (!FPresetList) return;
    TvxListBoxItem* tile = FPresetList->Selected();
    if (!tile) return;
    // The index is read before the tile is freed, because it decides which tile is selected next.
    const int index = tile->Index();
    TvxGradientItem* preset = TilePreset(tile);
    FreeBackup();
    // The preset goes with its tile, so that a save or a rebuild does not bring it back.
    FPresets->OnChange = nullptr;
    // The handler is off during this call; a rebuild would clear the list and free the tile that
    // is still used below. It is attached again straight after.
    if (preset) FPresets->RemoveGradient(preset);
    FPresets->OnChange = [this](TObject*) { RebuildTiles(); };
    tile->Free();
    const int count = FPresetList->Count();
    FPresetList->ClearSelection();
    if (count > 0) {
        // The tile that moved into the gap is selected, or the new last one: removing index 4 of 5
        // leaves 4, and min(4, 3) picks 3. An emptied list stores -1.
        TvxListBoxItem* next = FPresetList->ItemByIndex(std::min(index, count - 1));
        next->SetIsSelected(true);
        FPresetList->StoreItemIndex(next->Index());
    } else {
        FPresetList->StoreItemIndex(-1);
    }
}

bool TvxComboGradientBox::SavePresets() {
    auto dialog = MakeOwned<TSaveDialog>(nullptr);
    dialog->SetFilter(GradientPresetsFilter());
    dialog->SetInitialDir(WideExtractFilePath(FPresets->FileName()));
    dialog->SetFileName(FPresets->FileName());
    dialog->SetOptions({});
    if (!dialog->Execute() || dialog->FileName().empty()) return false;
    std::string name = dialog->FileName();
    // The extension is added only when the name has none: "sky" gets it, "sky.txt" stays as typed.
    if (WideExtractFileExt(name).empty()) name += GradientPresetsExtension;
    FPresets->SaveToFile(name);
    return true;
}

// No tiles are touched here; they follow through the OnChange handler of FPresets.
void TvxComboGradientBox::LoadPresets() { FPresets->LoadFromFile(""); }

void TvxComboGradientBox::HideDetails() {
    if (!FDetails || !FDetails->Visible()) return;
    // Read before the panel shrinks, so that the strip it gives up, with 8 units around it for the
    // shadow, is repainted.
    const TvxRect former = FPanel->AbsoluteRect();
    FDetails->SetVisible(false);
    // With presets this is 190 - 95 = 95, which leaves the preset section and closes the space of
    // the details.
    FPanel->AnimateFloatWait("Height", FFullHeight - 95, 0.2f);
    if (FPresetsSection) {
        // The preset section is now the lowest part and takes over the panel's rounded bottom
        // corners.
        FPresetsSection->SetCorners(FPanel->Corners());
        FPresetsSection->Margins()->SetRect({0, 0, 0, 1});
    }
    if (FScene) FScene->AddUpdateRect({former.Left - 8, former.Top - 8, former.Right + 8, former.Bottom + 8});
}

// Undoes HideDetails: the details are switched on before the panel grows, and the preset section
// gets its square corners and zero margins back.
void TvxComboGradientBox::ShowDetails() {
    if (!FDetails || FDetails->Visible()) return;
    FDetails->SetVisible(true);
    FPanel->AnimateFloatWait("Height", FFullHeight, 0.2f);
    if (FPresetsSection) {
        FPresetsSection->SetCorners({});
        FPresetsSection->Margins()->SetRect({0, 0, 0, 0});
    }
}

} // namespace zf
