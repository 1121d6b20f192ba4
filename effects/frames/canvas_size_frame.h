#pragma once
// TfraCanvasSize: the dialog of an editing step's new canvas: its width and height, where the picture sits
// in it (nine anchor buttons), the colour of the new area and whether portrait pictures swap the size.

#include <array>
#include <cstdint>

#include "controls/frame_form.h"
#include "layout/graphics/drop_shadow.h"

namespace zf {

class TResizeSettings;
class TvxButton;
class TvxCheckBox;
class TvxColorButton;
class TvxNumberBox;
class TvxPath;

class TfraCanvasSize : public TvxSceneForm {
    ZF_CLASS(TfraCanvasSize, TvxSceneForm)
public:
    explicit TfraCanvasSize(TComponent* AOwner = nullptr);
    // Creates Settings; BackgroundColor 0 and Anchor wdCenter.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    void SettingsToControls();
    // Sets the anchor and presses exactly its button, which takes the check mark.
    void SetAnchor(TWindDirection Value);
    // The button of an anchor.
    TvxButton* AnchorButton(TWindDirection Value) const { return FButtons[Value]; }

    TResizeSettings* Settings() const { return FSettings; }
    // A colour value with red in the low byte, blue in the third; no alpha.
    uint32_t BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(uint32_t Value) { FBackgroundColor = Value; }
    TWindDirection Anchor() const { return FAnchor; }
    bool Updating() const { return FUpdating; }

    TvxButton* bbNW = nullptr;
    TvxButton* bbN = nullptr;
    TvxButton* bbNE = nullptr;
    TvxButton* bbW = nullptr;
    TvxButton* bbCenter = nullptr;
    TvxButton* bbE = nullptr;
    TvxButton* bbSW = nullptr;
    TvxButton* bbS = nullptr;
    TvxButton* bbSE = nullptr;
    TvxPath* imgCheckmark = nullptr;
    TvxNumberBox* seWidth = nullptr;
    TvxNumberBox* seHeight = nullptr;
    TvxColorButton* cmbBackgroundColor = nullptr;
    TvxCheckBox* cbSwap = nullptr;

private:
    void cmbBackgroundColorChange();
    void UpdateAnchorButtons();

    TResizeSettings* FSettings = nullptr; // owned
    uint32_t FBackgroundColor = 0;
    TWindDirection FAnchor = wdCenter;
    std::array<TvxButton*, 9> FButtons{};
    bool FUpdating = false;
};

} // namespace zf
