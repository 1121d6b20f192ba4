#pragma once
// TvxComboGradientBox: a small combo-like control showing the current gradient as a swatch. A click drops
// down a panel under it for editing the gradient (stops, linear or radial, angle) and for choosing,
// previewing, adding, duplicating, removing, loading and storing named presets.

#include <functional>
#include <string>

#include "colour/gradient_presets.h"
#include "vector/scene/control.h"

namespace zf {

class TMenuItem;
class TPopupMenu;
class TvxAngleButton;
class TvxCanvas;
class TvxGradient;
class TvxGradientEdit;
class TvxLabel;
class TvxLayout;
class TvxListBox;
class TvxListBoxItem;
class TvxRadioButton;
class TvxRectangle;
class TvxShadowEffect;
class TvxToolPathButton;

// Asks for a gradient preset's new name: (Caption, Prompt, Value) -> false on Cancel. The program's dialog layer
// sits above this folder and installs its input query here at start; until then no preset offers renaming.
using TGradientPresetNameQuery =
    std::function<bool(const std::string& Caption, const std::string& Prompt, std::string& Value)>;
TGradientPresetNameQuery& GradientPresetNameQuery();

class TvxComboGradientBox : public TvxControl {
    ZF_CLASS(TvxComboGradientBox, TvxControl)
public:
    explicit TvxComboGradientBox(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    Variant GetData() override;
    // An event value becomes OnChange, a gradient is copied into Gradient; anything else is ignored.
    void SetData(const Variant& Value) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void KillFocus() override;
    void ApplyStyle() override;

    // Opens the panel, or closes it (keeping the edited gradient) when it is open.
    void DropDown();

    TvxGradient* Gradient() const { return FGradient; }
    // Copies the value; an open panel follows it.
    void SetGradient(TvxGradient* Value);
    float GradientAngle() const;
    void SetGradientAngle(float Value);
    TvxGradientItems* Presets() const { return FPresets; }
    void SetPresets(TvxGradientItems* Value);
    bool CanAddPoints() const { return FCanAddPoints; }
    void SetCanAddPoints(bool Value);
    bool ShowHover() const { return FShowHover; }
    void SetShowHover(bool Value) { FShowHover = Value; }
    bool ShowPresets() const { return FShowPresets; }
    void SetShowPresets(bool Value) { FShowPresets = Value; }
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value) { FShowShadow = Value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    // The panel's parts; nullptr before the first drop-down (and the presets' parts without presets).
    TvxRectangle* Panel() const { return FPanel; }
    bool PanelVisible() const;
    TvxLayout* Details() const { return FDetails; }
    TvxGradientEdit* Editor() const { return FEditor; }
    TvxRadioButton* LinearButton() const { return FLinear; }
    TvxRadioButton* RadialButton() const { return FRadial; }
    TvxAngleButton* AngleButton() const { return FAngleButton; }
    TvxLabel* AngleLabel() const { return FAngleLabel; }
    TvxRectangle* PresetsSection() const { return FPresetsSection; }
    TvxToolPathButton* GearButton() const { return FGear; }
    TvxListBox* PresetList() const { return FPresetList; }
    TPopupMenu* PresetsMenu() const { return FPresetsMenu; }
    // The swatch's rectangle at its last paint.
    const TvxRect& SwatchRect() const { return FSwatchRect; }
    float FullHeight() const { return FFullHeight; }

    // The presets menu's entries, rebuilt as the gear button shows the menu.
    void BuildPresetsMenu();
    void NewPreset();
    void DuplicatePreset();
    void RemovePreset();
    // Asks for the target in a save dialog; a cancelled dialog writes nothing.
    bool SavePresets();
    void LoadPresets();
    void HideDetails();
    void ShowDetails();
    // Rebuilds the tiles from Presets.
    void RebuildTiles();
    // A tile's right-button menu: "rename preset".
    TPopupMenu* RenameMenu() const { return FRenameMenu; }
    // Asks for the tile's preset's new name (GradientPresetNameQuery); on confirmation the preset's caption and
    // the tile's hint take it.
    void RenamePreset(TvxListBoxItem* Tile);

private:
    TvxGradient* CurrentGradient() const;
    void GradientChanged();
    void PaintSwatch(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect);
    void BuildPanel();
    TvxRectangle* AddSection(TvxObject* Parent);
    TvxLabel* AddLabel(TvxObject* Parent, const std::string& Text, float X, float Y);
    TvxListBoxItem* AddTile(TvxGradientItem* Preset);
    TvxGradientItem* TilePreset(TvxListBoxItem* Tile) const;
    void ClosePanel();
    void EditorChanged();
    void EditorSelectPoint();
    void SetStyleFromButtons(bool Radial);
    void TileEnter(TvxListBoxItem* Tile);
    void TileLeave();
    void TileClick(TvxListBoxItem* Tile);
    void FreeBackup();

    TvxGradient* FGradient = nullptr;         // owned
    TvxGradientItems* FPresets = nullptr;     // owned
    TPopupMenu* FPresetsMenu = nullptr;       // owned as a component
    TPopupMenu* FRenameMenu = nullptr;        // owned as a component
    TvxGradient* FBackup = nullptr;           // owned, only while a preset is previewed
    TvxRectangle* FPanel = nullptr;           // owned, in the scene's root
    TvxLayout* FDetails = nullptr;
    TvxGradientEdit* FEditor = nullptr;
    TvxRadioButton* FLinear = nullptr;
    TvxRadioButton* FRadial = nullptr;
    TvxAngleButton* FAngleButton = nullptr;
    TvxLabel* FAngleLabel = nullptr;
    TvxShadowEffect* FShadow = nullptr;
    TvxRectangle* FPresetsSection = nullptr;
    TvxToolPathButton* FGear = nullptr;
    TvxListBox* FPresetList = nullptr;
    TvxRect FSwatchRect{};
    float FFullHeight = 90;
    bool FCanAddPoints = false;
    bool FShowHover = true;
    bool FShowPresets = true;
    bool FShowShadow = false;
    bool FSyncing = false;
    TNotifyEvent FOnChange;
};

} // namespace zf
