#pragma once
// TfraColorPicker: the modal "Select Color..." dialog. A grid of 25 preset colours, the colour map with its
// saturation slider, number boxes for hue, saturation, luminance, red, green and blue, an opacity slider, the
// preview (whose fill IS the chosen colour) and the user's swatches, which persist from one run to the next
// in "Swatches/ColorDialogSwatches.ase" under the application data folder. The colour goes in and comes out
// as "#AARRGGBB" text; the swatch file is read when the dialog is made and written only on OK.

#include <string>
#include <vector>

#include "controls/frame_form.h"

namespace zf {

class TCVASEParser;
class TCVPaletteItem;
class TCVPaletteItems;
class TMenuItem;
class TPopupMenu;
class TvxButton;
class TvxLabel;
class TvxLine;
class TvxMacColorMap;
class TvxMacListBox;
class TvxMacListBoxItem;
class TvxMacTrackbar;
class TvxNumberBox;
class TvxRectangle;

class TfraColorPicker : public TvxSceneForm {
    ZF_CLASS(TfraColorPicker, TvxSceneForm)
public:
    explicit TfraColorPicker(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // "#AARRGGBB" or a colour name; clears the swatch selection. The other controls follow on the next
    // UpdateControls (every handler and showing the form run it).
    void SetColor(const std::string& Text);
    void GetColor(std::string& Text) const;
    std::string Color() const;
    // The dialog with OK and Cancel.
    TModalResult ShowModal() override;
    // OK writes the swatches; anything else leaves the swatch file as it was.
    void Finalize(TModalResult AResult) override;

    // Sets every control from the colour; a change a control then reports does not change the colour.
    void UpdateControls();
    void LoadSwatchList();
    void FillSwatchItem(TCVPaletteItem* Entry, TvxMacListBoxItem* Item);

    // The handlers.
    void Rectangle2Click(TObject* Sender);
    void mapColorsClick(TObject* Sender, const std::string& AColor);
    void tbSatValueChanged(TObject* Sender);
    void nbHueChange(TObject* Sender);
    void nbSatChange(TObject* Sender);
    void nbLumChange(TObject* Sender);
    void nbRedChange(TObject* Sender);
    void nbGreenChange(TObject* Sender);
    void nbBlueChange(TObject* Sender);
    void tbOpacityValueChanged(TObject* Sender);
    void FormShow(TObject* Sender);
    void SwatchClick(TObject* Sender);
    void pbAddToSwatchesClick(TObject* Sender);
    void lbSwatchesKeyUp(TObject* Sender, uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    void miDelSwatchClick(TObject* Sender);

    const std::string& SwatchFileName() const { return FSwatchFileName; }
    TCVASEParser* Swatches() const { return FSwatches; }
    // The store's first palette: the swatches shown.
    TCVPaletteItems* SwatchEntries() const;
    TvxRectangle* Preset(int Index) const { return FPresets.at(static_cast<size_t>(Index)); }
    TvxMacColorMap* mapColors() const { return FMapColors; }
    TvxMacTrackbar* tbSat() const { return FTbSat; }
    TvxRectangle* rectSelected() const { return FRectSelected; }
    TvxNumberBox* nbHue() const { return FNbHue; }
    TvxNumberBox* nbSat() const { return FNbSat; }
    TvxNumberBox* nbLum() const { return FNbLum; }
    TvxNumberBox* nbRed() const { return FNbRed; }
    TvxNumberBox* nbGreen() const { return FNbGreen; }
    TvxNumberBox* nbBlue() const { return FNbBlue; }
    TvxMacTrackbar* tbOpacity() const { return FTbOpacity; }
    TvxMacListBox* lbSwatches() const { return FLbSwatches; }
    TvxButton* pbAddToSwatches() const { return FPbAddToSwatches; }
    TPopupMenu* pmSwatch() const { return FPmSwatch; }
    TMenuItem* miDelSwatch() const { return FMiDelSwatch; }

private:
    void BuildScene();
    TvxNumberBox* AddNumberBox(const char* Caption, float X, float Y, void (TfraColorPicker::*Handler)(TObject*));
    uint32_t WorkingColor() const;
    void SetWorkingColor(uint32_t Value);
    bool Updating() const;
    // A list item for the entry, answering its click and its Delete menu.
    TvxMacListBoxItem* AddSwatchItem(TCVPaletteItem* Entry);
    // Whether Entry is still one of the shown swatches.
    bool IsSwatchEntry(TObject* Entry) const;
    void SaveSwatches();

    std::string FSwatchFileName;
    TCVASEParser* FSwatches = nullptr;  // owned
    // The file could not be read: it is only written again when the swatches were changed.
    bool FSwatchFileUnreadable = false;
    bool FSwatchesChanged = false;

    std::vector<TvxRectangle*> FPresets;
    TvxMacColorMap* FMapColors = nullptr;
    TvxMacTrackbar* FTbSat = nullptr;
    TvxRectangle* FRectSelected = nullptr;
    TvxNumberBox* FNbHue = nullptr;
    TvxNumberBox* FNbSat = nullptr;
    TvxNumberBox* FNbLum = nullptr;
    TvxNumberBox* FNbRed = nullptr;
    TvxNumberBox* FNbGreen = nullptr;
    TvxNumberBox* FNbBlue = nullptr;
    TvxMacTrackbar* FTbOpacity = nullptr;
    TvxMacListBox* FLbSwatches = nullptr;
    TvxButton* FPbAddToSwatches = nullptr;
    TPopupMenu* FPmSwatch = nullptr;  // owned as a component
    TMenuItem* FMiDelSwatch = nullptr;
};

} // namespace zf
