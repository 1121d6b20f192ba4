/*
 * A modal dialog edits one colour, which is held in the fill of the preview rectangle
 * FRectSelected. Presets, colour map, bars, number boxes and swatches write it through SetColor
 * and then call UpdateControls, which reads it back and sets the bars and boxes to match. Setting
 * them can raise their change events again, so the rectangle's Tag serves as a guard: while it is
 * 1, the handlers leave the colour alone. The swatches live in palette 0 of FSwatches, with a list
 * item for each entry; they are read when the dialog is made and written when it closes with OK.
 */
#include "controls/color_picker.h"

#include <algorithm>

#include "colour/color_map.h"
#include "colour/palettes.h"
#include "colour/swatch_files.h"
#include "controls/image_track_bar.h"
#include "controls/mac_list_box.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/menus.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "vector/controls/buttons.h"
#include "vector/controls/number_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraColorPicker)

namespace {

constexpr const char* frameStroke = "#80202020";

// The preset swatches, row by row.
constexpr const char* presetColors[5][5] = {
    {"#FFFF8080", "#FFFFC080", "#FFFFFF80", "#FFFF00FF", "#FF8080FF"},
    {"#FFFF0000", "#FFFF8000", "#FFFFFF00", "#FF800080", "#FF0000FF"},
    {"#FF800000", "#FF804040", "#FF808000", "#FF400040", "#FF000080"},
    {"#FF400000", "#FF402000", "#FF404000", "#FF200020", "#FF000040"},
    {"#FF000000", "#FF404040", "#FF808080", "#FFC0C0C0", "#FFFFFFFF"},
};
// The first four rows are 50 apart; the fifth starts at 213 so that the dividing line at 205 fits
// between the fourth, which ends at 157 + 40 = 197, and the fifth.
constexpr float presetRows[5] = {7, 57, 107, 157, 213};

// Clamped while still 64 bits wide, so a large rounded value cannot wrap in the cast to int.
int Limit(int64_t value, int low, int high) { return static_cast<int>(std::clamp<int64_t>(value, low, high)); }

template <class T>
T* AddTo(TvxObject* parent, float x, float y, float w, float h) {
    auto* object = Create<T>();
    object->SetStored(false);
    parent->AddObject(object);
    object->SetBounds(x, y, w, h);
    return object;
}

TvxLabel* AddLabel(TvxObject* parent, const std::string& text, float x, float y, float w) {
    auto* label = AddTo<TvxLabel>(parent, x, y, w, 22);
    label->SetText(text);
    return label;
}

} // namespace

TfraColorPicker::TfraColorPicker(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraColorPicker::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetCaption("Select Color...");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(631);
    SetClientHeight(433);
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    // BuildScene has to come before LoadSwatchList: the list box and the popup menu given to each
    // swatch item are made in it.
    BuildScene();

    FSwatches = Create<TCVASEParser>();
    // SwatchEntries reads palette 0 without asking whether there is one, so a palette is added
    // here and again below when loading leaves none.
    FSwatches->Palettes()->Add()->SetPaletteName(TranslateText("Corvanta App Swatches"));
    FSwatchFileName = WideIncludeTrailingBackslash(DefaultAppDataDir() + "Swatches") + "ColorDialogSwatches.ase";
    if (WideFileExists(FSwatchFileName)) {
        try {
            FSwatches->LoadFromFile(FSwatchFileName);
        } catch (const Exception&) {
            // A file that cannot be read leaves the dialog usable; it is kept unless the user changes swatches.
            FSwatchFileUnreadable = true;
            FSwatches->Palettes()->Clear();
        }
        if (FSwatches->Palettes()->Count() == 0)
            FSwatches->Palettes()->Add()->SetPaletteName(TranslateText("Corvanta App Swatches"));
    }
    LoadSwatchList();
}

void TfraColorPicker::BeforeDestruction() {
    TvxSceneForm::BeforeDestruction();
    FreeAndNil(FSwatches);
}

void TfraColorPicker::BuildScene() {
    TvxBackground* root = Root();
    root->Fill()->SetStyle(vxBrushNone);

    auto* frame = AddTo<TvxRectangle>(root, 11, 15, 310, 260);
    frame->Fill()->SetStyle(vxBrushNone);
    frame->Stroke()->SetColor(frameStroke);
    frame->SetHitTest(false);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const float x = row == 4 && column == 0 ? 68 : 10 + 60.0f * column;
            auto* swatch = AddTo<TvxRectangle>(frame, x, presetRows[row], 50, 40);
            swatch->Fill()->SetStyle(vxBrushSolid);
            swatch->Fill()->SetColor(presetColors[row][column]);
            swatch->Stroke()->SetStyle(vxBrushNone);
            swatch->SetOnClick([this](TObject* Sender) { Rectangle2Click(Sender); });
            FPresets.push_back(swatch);
        }
    }
    auto* line1 = AddTo<TvxLine>(frame, 10, 205, 290, 1);
    line1->SetLineType(vxLineHorizontal);
    line1->Fill()->SetColor(frameStroke);

    FMapColors = AddTo<TvxMacColorMap>(root, 335, 15, 260, 260);
    FMapColors->SetSaturation(1);
    FMapColors->SetChangeColorOnMouseMove(true);
    FMapColors->SetShowMarkers(true);
    FMapColors->SetOnClick([this](TObject* Sender, const std::string& AColor) { mapColorsClick(Sender, AColor); });

    // A horizontal bar turned upright: its maximum lies at the top.
    FTbSat = AddTo<TvxMacTrackbar>(root, 478, 135, 260, 20);
    // Turned about its centre (608, 145), the 260 by 20 bar covers x 598 to 618 and y 15 to 275,
    // which is the height of the colour map and just to the right of it.
    FTbSat->SetRotateAngle(-90);
    FTbSat->SetTrackbarStyle(tbsSimpleReversed);
    FTbSat->SetFlooded(true);
    FTbSat->SetPosMin(0);
    FTbSat->SetPosMax(255);
    FTbSat->SetValue(255);
    // Attached after the value is set, since the handler reads FRectSelected, which is made only
    // below.
    FTbSat->SetOnValueChanged([this](TObject* Sender) { tbSatValueChanged(Sender); });

    FRectSelected = AddTo<TvxRectangle>(root, 338, 282, 75, 75);
    FRectSelected->Fill()->SetStyle(vxBrushSolid);
    FRectSelected->Stroke()->SetColor(frameStroke);

    FNbHue = AddNumberBox("hue", 425, 282, &TfraColorPicker::nbHueChange);
    FNbSat = AddNumberBox("sat", 425, 309, &TfraColorPicker::nbSatChange);
    FNbLum = AddNumberBox("lum", 425, 336, &TfraColorPicker::nbLumChange);
    FNbRed = AddNumberBox("red", 510, 282, &TfraColorPicker::nbRedChange);
    FNbGreen = AddNumberBox("green", 510, 309, &TfraColorPicker::nbGreenChange);
    FNbBlue = AddNumberBox("blue", 510, 336, &TfraColorPicker::nbBlueChange);

    AddLabel(root, "opacity", 425, 360, 50);
    FTbOpacity = AddTo<TvxMacTrackbar>(root, 475, 361, 109, 20);
    FTbOpacity->SetTrackbarStyle(tbsIPhone);
    FTbOpacity->SetFlooded(true);
    FTbOpacity->SetPosMin(0);
    FTbOpacity->SetPosMax(100);
    FTbOpacity->SetOnValueChanged([this](TObject* Sender) { tbOpacityValueChanged(Sender); });
    AddLabel(root, "%", 586, 360, 14);

    auto* line2 = AddTo<TvxLine>(root, 336, 419, 260, 1);
    line2->SetLineType(vxLineHorizontal);

    auto* swatchFrame = AddTo<TvxRectangle>(root, 11, 284, 310, 138);
    swatchFrame->Fill()->SetStyle(vxBrushNone);
    swatchFrame->Stroke()->SetColor(frameStroke);
    AddLabel(swatchFrame, "  swatches  ", 10, -11, 80);
    FLbSwatches = Create<TvxMacListBox>();
    FLbSwatches->SetStored(false);
    swatchFrame->AddObject(FLbSwatches);
    FLbSwatches->SetAlign(vaClient);
    FLbSwatches->SetResource("listboxstyle");
    FLbSwatches->SetColumns(10);
    FLbSwatches->SetItemWidth(30);
    FLbSwatches->SetItemHeight(30);
    FLbSwatches->SetShowSelection(false);
    FLbSwatches->ApplyResource();
    FLbSwatches->SetOnKeyUp([this](TObject* Sender, uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
        lbSwatchesKeyUp(Sender, Key, KeyChar, Shift);
    });

    FPbAddToSwatches = AddTo<TvxButton>(root, 338, 384, 257, 31);
    FPbAddToSwatches->SetText("Add to Swatches...");
    FPbAddToSwatches->SetOnClick([this](TObject* Sender) { pbAddToSwatchesClick(Sender); });

    FPmSwatch = Create<TPopupMenu>(this);
    FMiDelSwatch = Create<TMenuItem>();
    FMiDelSwatch->SetCaption("Delete");
    FMiDelSwatch->OnClick = [this](TObject* Sender) { miDelSwatchClick(Sender); };
    FPmSwatch->Items()->Add(FMiDelSwatch);
}

TvxNumberBox* TfraColorPicker::AddNumberBox(const char* Caption, float X, float Y,
                                            void (TfraColorPicker::*Handler)(TObject*)) {
    AddLabel(Root(), Caption, X - 3 - 40, Y, 40)->SetTextAlign(vxTextAlignFar);
    auto* box = AddTo<TvxNumberBox>(Root(), X, Y, 42, 22);
    box->SetValueType(vxValueInteger);
    // Hue, saturation and luminance use the same 0 to 255 range as the channels; their handlers
    // divide by 255 to get the 0 to 1 that the HSL functions work with.
    box->SetMin(0);
    box->SetMax(255);
    auto handler = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
    // The one handler serves both events and is attached after the range is set; it ends in
    // UpdateControls, which needs all the boxes and both bars to exist.
    box->SetOnChange(handler);
    box->SetOnChangeTracking(handler);
    return box;
}

// --- the colour ---

void TfraColorPicker::SetColor(const std::string& Text) {
    // Changes the preview and the swatch selection but not the other controls: callers that want
    // these in step call UpdateControls, and a colour set before the dialog is shown is picked up
    // by FormShow.
    FRectSelected->Fill()->SetColor(Text);
    FLbSwatches->SetItemIndex(-1);
}

void TfraColorPicker::GetColor(std::string& Text) const { Text = vxColorToStr(FRectSelected->Fill()->SolidColor()); }

std::string TfraColorPicker::Color() const {
    std::string text;
    GetColor(text);
    return text;
}

uint32_t TfraColorPicker::WorkingColor() const { return vxStrToColor(Color()); }

void TfraColorPicker::SetWorkingColor(uint32_t Value) { SetColor(vxColorToStr(Value)); }

bool TfraColorPicker::Updating() const { return FRectSelected->Tag() == 1; }

void TfraColorPicker::UpdateControls() {
    if (Updating()) return;
    FRectSelected->SetTag(1);
    // Its destructor resets the Tag on every way out, an exception included. A Tag left at 1 would
    // make the handlers ignore further changes to the colour.
    struct TReset {
        TvxRectangle* Rect;
        ~TReset() { Rect->SetTag(0); }
    } reset{FRectSelected};
    const uint32_t color = WorkingColor();
    float h = 0, s = 0, l = 0;
    vxRGBtoHSL(color, h, s, l);
    FTbSat->SetValue(Limit(Round(s * 255), 0, 255));
    FNbHue->SetValue(static_cast<float>(Limit(Round(h * 255), 0, 255)));
    FNbSat->SetValue(static_cast<float>(Limit(Round(s * 255), 0, 255)));
    FNbLum->SetValue(static_cast<float>(Limit(Round(l * 255), 0, 255)));
    FNbRed->SetValue(vxRedComponent(color));
    FNbGreen->SetValue(vxGreenComponent(color));
    FNbBlue->SetValue(vxBlueComponent(color));
    // Alpha 128 is 50.19 percent and shows as 50. Taken back, 50 would give 50 * 255 / 100 = 127,
    // one less than the colour had, which is what the guard prevents.
    FTbOpacity->SetValue(Limit(Trunc(vxAlphaComponent(color) / 255.0 * 100), 0, 100));
}

// While UpdateControls sets the controls, what they report back is the colour itself: taking it again (with
// the rounding of the sliders and boxes) would turn a colour opaque or shift it by merely showing it.

void TfraColorPicker::Rectangle2Click(TObject* Sender) {
    if (auto* rect = dynamic_cast<TvxRectangle*>(Sender)) SetColor(rect->Fill()->Color());
    UpdateControls();
}

void TfraColorPicker::mapColorsClick(TObject*, const std::string& AColor) {
    SetColor(AColor);
    UpdateControls();
}

void TfraColorPicker::tbSatValueChanged(TObject*) {
    const float saturation = static_cast<float>(FTbSat->Value()) / 255;
    // Done before the guard is asked: UpdateControls sets the bar but not the map, so this event
    // is how the map learns the saturation of a new colour.
    FMapColors->SetSaturation(saturation);
    if (Updating()) return;
    float h = 0, s = 0, l = 0;
    vxRGBtoHSL(WorkingColor(), h, s, l);
    SetWorkingColor(vxHSLtoRGB(h, saturation, l));
    UpdateControls();
}

namespace {

enum THSLPart { hslHue, hslSaturation, hslLuminance };

// The values of THSLPart index the array, so their order has to match the order in which
// vxRGBtoHSL fills it: hue, saturation, luminance.
uint32_t WithHSLPart(uint32_t color, THSLPart part, float value) {
    float hsl[3] = {0, 0, 0};
    vxRGBtoHSL(color, hsl[0], hsl[1], hsl[2]);
    hsl[part] = value;
    return vxHSLtoRGB(hsl[0], hsl[1], hsl[2]);
}

enum TChannel { chRed = 16, chGreen = 8, chBlue = 0, chAlpha = 24 };

uint32_t WithChannel(uint32_t color, TChannel channel, int value) {
    // The enum values are shift counts into 0xAARRGGBB. For 0xFF336699, chGreen and 300 the mask
    // is 0x0000FF00 and 300 is held to 255, which gives 0xFF33FF99.
    const uint32_t mask = 0xFFu << channel;
    return (color & ~mask) | (static_cast<uint32_t>(std::clamp(value, 0, 255)) << channel);
}

} // namespace

void TfraColorPicker::nbHueChange(TObject*) {
    if (Updating()) return;
    // A box value of 64 becomes a hue of about 0.251. The other two parts are worked out from the
    // present colour on each change; their boxes, which hold rounded values, are not read.
    SetWorkingColor(WithHSLPart(WorkingColor(), hslHue, FNbHue->Value() / 255));
    UpdateControls();
}

void TfraColorPicker::nbSatChange(TObject*) {
    if (Updating()) return;
    SetWorkingColor(WithHSLPart(WorkingColor(), hslSaturation, FNbSat->Value() / 255));
    UpdateControls();
}

void TfraColorPicker::nbLumChange(TObject*) {
    if (Updating()) return;
    SetWorkingColor(WithHSLPart(WorkingColor(), hslLuminance, FNbLum->Value() / 255));
    UpdateControls();
}

void TfraColorPicker::nbRedChange(TObject*) {
    if (Updating()) return;
    SetWorkingColor(WithChannel(WorkingColor(), chRed, static_cast<int>(FNbRed->Value())));
    UpdateControls();
}

void TfraColorPicker::nbGreenChange(TObject*) {
    if (Updating()) return;
    SetWorkingColor(WithChannel(WorkingColor(), chGreen, static_cast<int>(FNbGreen->Value())));
    UpdateControls();
}

void TfraColorPicker::nbBlueChange(TObject*) {
    if (Updating()) return;
    SetWorkingColor(WithChannel(WorkingColor(), chBlue, static_cast<int>(FNbBlue->Value())));
    UpdateControls();
}

void TfraColorPicker::tbOpacityValueChanged(TObject*) {
    if (Updating()) return;
    // 255 / 100 rather than 2.55, which lies below 2.55 in binary: 100 % must reach 255.
    SetWorkingColor(WithChannel(WorkingColor(), chAlpha, Limit(Trunc(FTbOpacity->Value() * 255 / 100), 0, 255)));
    UpdateControls();
}

void TfraColorPicker::FormShow(TObject*) { UpdateControls(); }

TModalResult TfraColorPicker::ShowModal() {
    PrepareModal({mbOK, mbCancel});
    return TvxSceneForm::ShowModal();
}

// --- swatches ---

TCVPaletteItems* TfraColorPicker::SwatchEntries() const { return FSwatches->Palettes()->Items(0)->Items(); }

// Compares addresses and does not look into Entry, so it can be asked about a tag whose entry may
// be gone. The static_casts to TCVPaletteItem in the click and delete methods rest on its answer.
bool TfraColorPicker::IsSwatchEntry(TObject* Entry) const {
    TCVPaletteItems* entries = SwatchEntries();
    for (int i = 0; i < entries->Count(); ++i)
        if (entries->Items(i) == Entry) return true;
    return false;
}

void TfraColorPicker::FillSwatchItem(TCVPaletteItem* Entry, TvxMacListBoxItem* Item) {
    auto* rect = Create<TvxRectangle>();
    rect->SetLocked(false);
    rect->SetStored(false);
    // Mouse events pass through the colour to the list item, which carries the click handler and
    // the menu.
    rect->SetHitTest(false);
    Item->AddObject(rect);
    rect->SetAlign(vaClient);
    rect->Padding()->SetRect({2, 2, 2, 2});
    rect->Stroke()->SetColor(frameStroke);
    rect->Fill()->SetStyle(vxBrushSolid);
    rect->Fill()->SetColor(Entry->ColorString());
    // This tag is the link from an item to its palette entry; clicking and deleting both go
    // through it.
    Item->SetTagObject(Entry);
}

TvxMacListBoxItem* TfraColorPicker::AddSwatchItem(TCVPaletteItem* Entry) {
    auto* item = Create<TvxMacListBoxItem>();
    item->SetStored(false);
    FLbSwatches->AddObject(item);
    item->SetPopupMenu(FPmSwatch);
    item->SetClipChildren(true);
    item->SetHitTest(true);
    item->SetOnClick([this](TObject* Sender) { SwatchClick(Sender); });
    FillSwatchItem(Entry, item);
    return item;
}

void TfraColorPicker::LoadSwatchList() {
    FLbSwatches->Clear();
    TCVPaletteItems* entries = SwatchEntries();
    for (int i = 0; i < entries->Count(); ++i) AddSwatchItem(entries->Items(i));
    if (FLbSwatches->Count() > 0) FLbSwatches->SetItemIndex(0);
}

void TfraColorPicker::SwatchClick(TObject* Sender) {
    auto* item = dynamic_cast<TvxMacListBoxItem*>(Sender);
    if (!item || !IsSwatchEntry(item->TagObject())) return;
    SetWorkingColor(static_cast<TCVPaletteItem*>(item->TagObject())->Color());
    UpdateControls();
}

void TfraColorPicker::pbAddToSwatchesClick(TObject*) {
    // The leading "#" is cut off: "#FF800000" is looked up, and if new stored, as "FF800000" for
    // both arguments. A colour already present is left alone, so neither a second swatch nor a
    // change mark arises.
    const std::string digits = Color().substr(1);
    TCVPaletteItems* entries = SwatchEntries();
    if (entries->FindColor(digits)) return;
    TCVPaletteItem* entry = entries->AddColor(digits, digits);
    FSwatchesChanged = true;
    // Added swatches answer their click and their Delete menu at once, as loaded ones do.
    TvxMacListBoxItem* item = AddSwatchItem(entry);
    FLbSwatches->ScrollIntoView(item);
}

void TfraColorPicker::lbSwatchesKeyUp(TObject*, uint16_t& Key, char32_t&, TShiftState Shift) {
    // Multiplying sets keeps what is in both, so mouse button states drop out of the comparison.
    // Delete counts with any modifiers, Backspace with Ctrl alone.
    const TShiftState modifiers = Shift * TShiftState{ssShift, ssAlt, ssCtrl};
    if (Key != VK_DELETE && !(Key == VK_BACK && modifiers == TShiftState{ssCtrl})) return;
    TvxMacListBoxItem* selected = FLbSwatches->Selected();
    if (!selected) return;
    // Neighbour and entry are read while the item still exists; both would be out of reach after
    // Free.
    TvxMacListBoxItem* next = selected->NextSibling();
    TObject* entry = selected->TagObject();
    FLbSwatches->SetItemIndex(-1);
    selected->Free();
    if (IsSwatchEntry(entry)) static_cast<TCVPaletteItem*>(entry)->Free();
    FSwatchesChanged = true;
    // Asked only after the removal, when the neighbour has moved up: delete the item at 3, and the
    // one that was at 4 is selected at 3.
    if (next) FLbSwatches->SetItemIndex(next->Index());
    Key = 0;
}

void TfraColorPicker::miDelSwatchClick(TObject*) {
    auto* item = dynamic_cast<TvxMacListBoxItem*>(FPmSwatch->PopupComponent());
    if (!item || !IsSwatchEntry(item->TagObject())) return;
    // The entry is freed while its item still carries it as tag, so the list has to be rebuilt
    // before anything uses that item.
    static_cast<TCVPaletteItem*>(item->TagObject())->Free();
    FSwatchesChanged = true;
    LoadSwatchList();
}

void TfraColorPicker::SaveSwatches() {
    // A file that could not be read stays on disk as it was when the user merely chose a colour;
    // once swatches have been added or deleted, the new set replaces it.
    if (FSwatchFileUnreadable && !FSwatchesChanged) return;
    if (!WideForceDirectories(WideExtractFilePath(FSwatchFileName))) return;
    FSwatches->SetSaveType(astRGBA);
    // Written beside the file and then put in its place, so that a failed write keeps the old swatches.
    const std::string temporary = FSwatchFileName + ".tmp";
    try {
        FSwatches->SaveToFile(temporary);
    } catch (...) {
        WideDeleteFile(temporary);
        throw;
    }
    // The rename has to replace an existing file, since the old swatches are still in place under
    // that name.
    if (!WideRenameFile(temporary, FSwatchFileName)) {
        WideDeleteFile(temporary);
        throw EInOutError("Could not write \"" + FSwatchFileName + "\"");
    }
}

void TfraColorPicker::Finalize(TModalResult AResult) {
    // Swatch edits work on FSwatches in memory at once, but reach the file only through OK; any
    // other result leaves the file as it was. An error in saving is thrown before the base class
    // finishes the dialog.
    if (AResult == mrOk) SaveSwatches();
    TvxSceneForm::Finalize(AResult);
}

} // namespace zf
