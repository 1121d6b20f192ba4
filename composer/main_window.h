#pragma once
// TfrmZuffalo: Zuffalo's one window. A menu bar over one vector scene that holds the toolbar, the layered
// image img1 with the picture and its layers, the property panel on the right, the clip-art call-outs and a
// feedback box. The picture exists three times: the full-size picture as loaded (turned by the rotation
// commands), the working copy (the full-size picture fitted to the canvas) and img1's bitmap (a copy of the
// working copy, which the layers are drawn over); every output renders the full-size picture with the
// layers scaled to it.
//
// main_window.cpp: set-up, menus, shortcuts, settings, view; main_window_files.cpp: opening, saving,
// copying, sharing, printing; main_window_layers.cpp: inserting layers, presets, the panels and the layer
// commands; main_window_clipart.cpp: the clip-art call-outs.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "composer/window_rules.h"
#include "framework/forms/main_form.h"
#include "vector/core/types.h"

typedef struct _GtkWidget GtkWidget;

namespace zf {

class TMenuItem;
class TPopupMenu;
class TTimer;
class TvxBackground;
class TvxBalloonLayer;
class TvxBalloonPresets;
class TvxBitmap;
class TvxButton;
class TvxCheckBox;
class TvxColorButton;
class TvxComboGradientBox;
class TvxAngleButton;
class TvxFontBox;
class TvxNumberBox;
class TvxNumberComboBox;
class TvxLayer;
class TvxLayeredImage;
class TvxLayout;
class TvxCanvas;
class TvxMacListBox;
class TvxMacListBoxItem;
class TvxMemo;
class TvxObject;
class TvxRectangle;
class TvxScene;
class TvxStringComboBox;
class TvxSvg;
class TvxText;
class TvxTextLayer;
class TvxTrackBar;
class TvxVectorLayer;
class TvxVisualFeedbackLayout;
class TvxVisualObject;
class TMainMenuBar;
class TUpdrift;
class TxomShortcutModule;

class TvxMacCallOut;

// A clip-art item of the Graphics or Face Zuff folders: its drawing (owned by the window, read at set-up for
// the "(default)" group, else when first drawn) carries the list thumbnail as its TagObject.
struct TClipArtItem {
    std::string FileName;
    int Group = 0;
    TvxSvg* Svg = nullptr;
};

class TfrmZuffalo : public TxomSandboxMainForm {
    ZF_CLASS(TfrmZuffalo, TxomSandboxMainForm)
public:
    explicit TfrmZuffalo(TComponent* AOwner = nullptr);
    ~TfrmZuffalo() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // --- opening, saving (main_window_files.cpp) ---
    // Opens FileName ("" for the picture on the clipboard); a missing file gives "%s does not exist.".
    virtual void LoadImage(const std::string& FileName);
    // Asks for a file name and writes the merged picture with longest side L (0: the full size).
    virtual void SaveImage(int L);
    // Writes the merged picture with longest side L to FileName without asking; false when the format
    // cannot be written.
    bool SaveMergedTo(const std::string& FileName, int L);
    virtual void RefreshCanvas();
    // The merged picture (full-size picture and visible layers) into Bitmap, longest side L (<= 0: full).
    void RenderMergedBitmap(TvxBitmap* Bitmap, int L);
    // Copy: the merged picture (image/png and image/bmp) when no layer is selected or Shift is held, else
    // the selected layers under "TvxLayeredImage".
    void CopyToClipboard(bool ShiftHeld);
    void PasteFromClipboard();
    // Renders a 960-pixel JPEG into the private temporary folder and hands it to the Facebook transfer.
    void ShareOnFacebook();
    // Renders the full-size merged picture into the private temporary folder and prints it.
    void PrintImage();
    // The files dropped on the window or the drop area.
    void DropFiles(const std::vector<std::string>& Files);

    // --- view (main_window.cpp) ---
    void ZoomTo(const TvxRect& R);
    void ZoomIn();
    void ZoomOut();
    void ZoomFit();
    void ZoomActual();
    void RotateImage(float Angle);
    void ResetAll();
    void ShowFeedback(const std::string& Text);
    void HideFeedback();
    // The strip that shows the program-wide feedback messages ("Printing cancelled") over the canvas.
    TvxVisualFeedbackLayout* FeedbackStrip() const { return vfbMain; }
    void AddRecentFile(const std::string& Name);
    void ShowAbout();
    // Help: the online manual in the web browser, at the setting "ManualAddress" (the maker's site by default).
    void OpenManual();
    static std::string ManualAddress();
    void SetCompare(bool Value);
    bool Comparing() const { return FCompare; }

    // --- layers (main_window_layers.cpp) ---
    TvxBalloonLayer* NewBalloon();
    TvxTextLayer* NewText();
    // A new vector layer with a copy of the item's drawing, selected.
    TvxVectorLayer* AddClipArt(const TClipArtItem& Item);
    // tbGraphic / tbFaceZuff: a shown call-out fades out and hides; else both are placed and this one fades in.
    void ClipArtButtonClick(bool Faces);
    // Fades out and hides the shown clip-art call-outs.
    void HideClipArtCallouts();
    TvxMacCallOut* GraphicsCallout() const { return coGraphics; }
    TvxMacCallOut* FaceCallout() const { return coFaceZuff; }
    TvxMacListBox* GraphicsList() const { return listGraphics; }
    TvxMacListBox* FaceList() const { return listFaceZuff; }
    TvxStringComboBox* GraphicsGroupBox() const { return cmbGraphicsGroup; }
    TvxStringComboBox* FaceGroupBox() const { return cmbFaceZuffGroup; }
    void ApplyLayerSettings(TObject* Sender);
    void LoadPanels(TvxLayer* Layer);
    void UpdatePanels();
    void FlipLayers(bool Horizontal);
    void RotateLayers(bool Left);
    void OrderLayers(int How); // 0 forward, 1 to front, 2 backward, 3 to back
    void ApplyPreset(int Index);

    // --- state ---
    const std::string& CurrentFile() const { return FCurrentFile; }
    TvxLayeredImage* Image() const { return img1; }
    TvxBitmap* FullSize() const { return FFullSize; }
    TvxBitmap* WorkingCopy() const { return FWorking; }
    const TRecentFiles& RecentFiles() const { return FRecent; }
    const std::vector<TClipArtItem>& Graphics() const { return FGraphics; }
    const std::vector<TClipArtItem>& Faces() const { return FFaces; }
    TMenuItem* MenuRoot() const { return FMenuRoot; }
    // The menu item with this name ("mnuFileSave"), nullptr when none.
    TMenuItem* MenuItem(const std::string& Name) const;
    // The GTK menu bar over the menu items.
    TMainMenuBar* MenuBar() const { return FMenuBar; }
    TvxMemo* BalloonMemo() const { return memBalloon; }
    TvxMemo* TextMemo() const { return memText; }
    TvxStringComboBox* BlendBox() const { return cmbBlend; }
    TvxTrackBar* RotateTrack() const { return trkRotate; }
    TvxTrackBar* OpacityTrack() const { return trkOpacity; }
    // The save call-out's button captions as they are shown now ("" for hidden buttons).
    std::vector<std::string> SaveButtonCaptions() const;
    // Opens the save call-out (the Save command).
    void ShowSaveCallout();
    // The window's keyboard shortcut module ("CVZuff").
    TxomShortcutModule* ShortcutModule() const { return FShortcutModule; }
    // Runs a menu command by its item name, as a click would (nothing while the item is disabled).
    void Command(const std::string& Name);

    // Sizes for tests and the window's start.
    static TPixelSize SizeForWorkArea(int W, int H) { return WindowSizeForWorkArea(W, H); }

    // --- style panels: font, stroke, fill, shadow, glow, colour shifts, position (main_window_panels.cpp) ---
    struct TStyleControls {
        TvxVisualObject* Box = nullptr;
        TvxVisualObject* Content = nullptr;
        // Graphic (clip-art only), font (balloons and texts), stroke, fill, shadow, glow; each with its full height
        // (stroke, fill, shadow and glow fold to their heading while their switch is off).
        std::vector<TvxVisualObject*> Sections;
        std::vector<float> SectionHeights;
        TvxTrackBar *Skew = nullptr, *Hue = nullptr, *Luminance = nullptr, *Saturation = nullptr;
        TvxFontBox* Font = nullptr;
        TvxNumberComboBox* FontSize = nullptr;
        TvxButton *Bold = nullptr, *Italic = nullptr, *Underline = nullptr;
        TvxButton *AlignLeft = nullptr, *AlignCenter = nullptr, *AlignRight = nullptr;
        TvxColorButton* FontColor = nullptr;
        TvxColorButton* StrokeColor = nullptr;
        TvxTrackBar* StrokeOpacity = nullptr;
        TvxStringComboBox* FillStyle = nullptr; // "Solid", "Gradient"
        TvxColorButton* FillColor = nullptr;
        TvxComboGradientBox* FillGradient = nullptr;
        TvxTrackBar* FillOpacity = nullptr;
        TvxColorButton* ShadowColor = nullptr;
        TvxTrackBar *ShadowOpacity = nullptr, *ShadowSize = nullptr, *ShadowDistance = nullptr;
        TvxAngleButton* ShadowPosition = nullptr;
        TvxText* ShadowPositionText = nullptr;
        TvxColorButton* GlowColor = nullptr;
        TvxTrackBar *GlowOpacity = nullptr, *GlowSize = nullptr;
        TvxNumberBox *PosX = nullptr, *PosY = nullptr, *PosW = nullptr, *PosH = nullptr;
    };
    const TStyleControls& StyleControls() const { return FStyle; }
    // Edits the selected layers' X, Y, width or height (0..3) as the number box does on Enter.
    void ApplyPosition(int Which, float Value);
    // lblPosX, lblPosY, lblPosW, lblPosH (0..3): the layer's numbers; a double click edits one in its number box.
    TvxText* PositionLabel(int Which) const { return FPosLabels[size_t(Which)]; }
    TvxNumberBox* PositionBox(int Which) const;
    // The double click on a position label: its number box fades in over it with the number and the focus.
    void EditPosition(int Which);

private:
    // The right panel, and its sections inside the scroll box (less the scroll bar).
    static constexpr float kPanelWidth = 270, kSectionWidth = kPanelWidth - 16;
    // The scroll box of the right panel below the position row, then the style sections at its end.
    void BuildStyleBox(TvxVisualObject* Parent);
    void BuildStylePanels();
    // The row of position labels with their hidden number boxes, at Top of Parent.
    void BuildPositionRow(TvxVisualObject* Parent, float Top);
    // A position box lost the focus: its number goes into the label, the box fades out and the label returns.
    void EndPositionEdit(int Which);
    // After Enter or Escape in a position box: the focus goes to the text memo.
    void LeavePositionBox(int Which);
    void LoadStylePanels(TvxLayer* Layer);
    void LoadPosition(TvxLayer* Layer);
    // Shows the sections the layer's kind uses, each at its height; Animate: heights change over 0.2 s.
    void ArrangeStyleSections(TvxLayer* Layer, bool Animate = false);
    // Unfolds Section to Height when Shown, else folds it to 0 and hides it; Animate: over 0.2 s.
    void FoldSection(TvxVisualObject* Section, float Height, bool Shown, bool Animate);
    // Section's height animations report to FoldSection's bookkeeping.
    void WatchFold(TvxVisualObject* Section);
    void ApplyStylePanels(TvxLayer* Layer, TObject* Sender);
    void LoadGradientPresets();
    void PickColor(TvxColorButton* Button);
    // A balloon's scale-change event: cmbFontSize shows its new font size while it is selected.
    void ShowScaledFontSize(TObject* Sender);
    // chkStroke, chkFill, chkShadow, chkGlow: the caption's colour follows the check.
    static void ShadeSwitch(TObject* Switch);
    void ShowFillStyle();
    void FontSizeChanged();
    TStyleControls FStyle;
    // --- end of the style panels ---

protected:
    void CreateWnd() override;
    void Resize() override;

private:
    void BuildMenus();
    void BuildScene();
    void BuildPanels(TvxVisualObject* Parent);
    // --- clip-art call-outs (main_window_clipart.cpp) ---
    void BuildClipArtCallouts(TvxVisualObject* Client);
    void LoadClipArt(bool Faces);
    // The chosen group's items into the call-out's list; the call-out takes the list's size.
    void FillClipArtList(bool Faces);
    void PlaceCallouts();
    void PaintClipArtItem(TvxMacListBoxItem* Item, TvxCanvas* Canvas, const TvxRect& ARect);
    void ClipArtItemClick(TvxMacListBoxItem* Item);
    void FreeClipArt();
    void UpdateCaption();
    void UpdateMenus(TMenuItem* Top);
    void ReadSettings();
    void WriteSettings();
    void SelectLayer(TvxLayer* Layer);
    void TrackLayer(TvxLayer* Layer);
    void SetBackground(const std::string& Color);
    void LayoutScene();
    bool HasPicture() const;
    TvxLayer* FirstSelected() const;
    std::vector<TvxLayer*> SelectedLayers() const;
    void BindShortcut(const std::string& Item, const std::string& Caption, unsigned Key, unsigned Mods);
    void OpenCommand();
    void SaveCallout();
    void RefreshRecentMenu();

    // Scene objects (owned by the scene).
    TvxScene* vxScene1 = nullptr;
    TvxBackground* bckMain = nullptr;
    TvxVisualObject* tbMain = nullptr;
    std::vector<std::pair<std::string, TvxButton*>> FToolButtons;
    TvxVisualObject* loDropImg = nullptr;
    TvxLayeredImage* img1 = nullptr;
    TvxVisualObject* pnlRight = nullptr;
    TvxVisualObject* loCustomize = nullptr;
    TvxVisualObject* coSave = nullptr;
    std::vector<TvxButton*> FSaveButtons; // Original, Large, Normal, Small, Facebook
    TvxVisualObject* loClient = nullptr;
    TvxMacCallOut* coGraphics = nullptr;
    TvxMacCallOut* coFaceZuff = nullptr;
    TvxMacListBox* listGraphics = nullptr;
    TvxMacListBox* listFaceZuff = nullptr;
    TvxStringComboBox* cmbGraphicsGroup = nullptr;
    TvxStringComboBox* cmbFaceZuffGroup = nullptr;
    TvxVisualObject* boxFeedback = nullptr;
    TvxText* txtFeedback = nullptr;
    TvxVisualFeedbackLayout* vfbMain = nullptr;
    TvxText* FPosLabels[4] = {};
    float FPosRemembered[4] = {}; // the number a position box had when its editing began
    TvxText* lblDrop = nullptr;
    TvxVisualObject* lblOriginal = nullptr;
    TvxMemo* memBalloon = nullptr;
    TvxMemo* memText = nullptr;
    TvxStringComboBox* cmbBlend = nullptr;
    TvxTrackBar* trkRotate = nullptr;
    TvxTrackBar* trkOpacity = nullptr;
    TvxTrackBar* trkStrokeSize = nullptr;
    TvxCheckBox* chkStroke = nullptr;
    TvxCheckBox* chkFill = nullptr;
    TvxCheckBox* chkShadow = nullptr;
    TvxCheckBox* chkGlow = nullptr;
    // The kinds' own sections (rectBalloon, rectText, the clip-art one), each with its full height and whether the
    // selected layer uses it.
    struct TKindSection {
        TvxVisualObject* Section = nullptr;
        float Height = 0;
        bool Shown = false;
    };
    std::vector<TKindSection> FSections;
    // Each section's last requested height; one folding to 0 is hidden once its fold has run.
    std::map<TvxVisualObject*, float> FFoldTargets;
    TvxVisualObject* rectRotate = nullptr;
    TvxVisualObject* loStack = nullptr; // below the position row: the sections, then the style box
    std::vector<TvxButton*> FPresetButtons;

    // Menus.
    TMenuItem* FMenuRoot = nullptr; // owned
    TMainMenuBar* FMenuBar = nullptr; // owned
    TPopupMenu* popLayer = nullptr;
    TPopupMenu* popImage = nullptr;
    std::map<std::string, std::string> FActionTexts; // menu item name: its shortcut action's display text
    struct TShortcut {
        std::string Item;
        unsigned Key;
        unsigned Mods;
    };
    std::vector<TShortcut> FShortcuts;
    TxomShortcutModule* FShortcutModule = nullptr;
    TUpdrift* FUpdrift = nullptr; // owned

    TTimer* timResized = nullptr;
    TTimer* timVisualFeedback = nullptr;

    // State.
    std::string FCurrentFile;
    bool FUpdating = false;
    int FPanelLoading = 0;
    bool FCompareFull = true;
    bool FCompare = false;
    bool FShowInfo = true;
    std::string FBackground; // "" for the tiled canvas
    TvxBitmap* FFullSize = nullptr; // owned
    TvxBitmap* FWorking = nullptr;  // owned
    TvxBalloonPresets* FPresets = nullptr; // owned with its presets
    TRecentFiles FRecent;
    std::vector<TClipArtItem> FGraphics, FFaces;

    // --- shape picker, mask brush, tool chooser and info panel (main_window_shapes.cpp) ---
public:
    // Fills the shape list from the resource folder's library Name ("" or missing: "Basic Shapes").
    void LoadShapeLibrary(const std::string& Name);
    // btnShape: hides a shown shape list; else, while rectShape is enabled, loads the library for the
    // first selected layer and shows the list below rectShape.
    void ShapeButtonClick();
    // A shape item's click: pthShape takes its path and position, the list hides, the selection takes it.
    void ChooseShape(int Index);
    bool ShapeListVisible() const;
    int ShapeCount() const;
    TvxMacListBox* ShapeList() const { return FShapeList; }
    // The shape list's selected position (-1: none).
    int SelectedShape() const;
    // The shape library file read last ("" before the first).
    const std::string& ShapeLibraryName() const { return FShapeLibrary; }
    // The mask brush takes the three mask track bars; imgMaskBrush shows its tip.
    void ApplyBrushSettings();
    // btnMask down or up: the erase tool with a black brush, or no tool.
    void SetMaskBrushing(bool Down);
    bool MaskBrushing() const;
    // btnResetMask: every selected layer's mask is cleared.
    void ResetMask();
    // cmbTool's item: Brush, Erase, Mask, Line, Rectangle, Ellipse.
    void SelectTool(int Item);
    TvxCheckBox* MaskCheck() const { return chkMask; }
    TvxTrackBar* MaskSizeTrack() const { return trkMaskSize; }
    TvxStringComboBox* ToolBox() const { return cmbTool; }
    TPopupMenu* InfoAddMenu() const { return popInfoAddItem; }
    TvxVisualObject* InfoPanel() const { return rectInfo; }
    TvxVisualObject* RightPanel() const { return pnlRight; }
    TvxCheckBox* ShowInfoCheck() const { return chkShowInfo; }
    TvxVisualObject* MaskPanel() const { return rectMask; }
    TvxButton* MaskButton() const { return btnMask; }
    // The shape view of the balloon section (a TvxPath).
    TvxVisualObject* ShapeView() const { return pthShape; }
    // The mask track bar whose thumb is held down (its brush tip shows over it), nullptr when none.
    TvxTrackBar* MaskTrackDragged() const { return FMaskTrackDragged; }

private:
    void BuildPickerParts(TvxVisualObject* Panel);
    // Over rectMask while a mask track bar is dragged: the brush tip centred on its thumb.
    void PaintDraggedBrushTip(TvxCanvas* Canvas);
    // btnMask's picture for brushing on or off.
    void ShowMaskButtonPicture();
    void LoadPickerPanels(TvxLayer* Layer);
    void ApplyPickerSettings(TvxLayer* Layer);
    void UpdateInfoPanel();
    void HideShapeList();
    TvxVisualObject* rectShape = nullptr;
    TvxVisualObject* pthShape = nullptr; // a TvxPath; Tag: the shape's place in its library
    TvxButton* btnShape = nullptr;
    TvxMacListBox* FShapeList = nullptr;
    std::string FShapeLibrary;
    TvxVisualObject* rectMask = nullptr;
    TvxCheckBox* chkMask = nullptr;
    TvxTrackBar* trkMaskSize = nullptr;
    TvxTrackBar* trkMaskSoftness = nullptr;
    TvxTrackBar* trkMaskOpacity = nullptr;
    TvxButton* btnMask = nullptr;
    TvxButton* btnResetMask = nullptr;
    TvxVisualObject* imgMaskBrush = nullptr; // a TvxImage
    TvxTrackBar* FMaskTrackDragged = nullptr;
    TvxVisualObject* FMaskPicture = nullptr; // a TvxImage on btnMask
    TvxBitmap* FMaskPictures[2] = {nullptr, nullptr}; // owned: brushing off ("mymask-bw"), on ("mymask")
    TvxVisualObject* btnBrushColor = nullptr; // a TvxColorButton
    TvxStringComboBox* cmbTool = nullptr;
    TvxVisualObject* rectInfo = nullptr;
    TvxText* lblImageInfo = nullptr;
    TvxText* lblBalloonInfo = nullptr;
    TvxText* lblInfo = nullptr;
    TvxButton* btnInfoOpenImage = nullptr;
    TvxButton* btnInfoAdd = nullptr;
    TvxCheckBox* chkShowInfo = nullptr;
    TPopupMenu* popInfoAddItem = nullptr;
    // --- end of shape picker, mask brush and info panel ---
};

// The About box: name, version, the icon and a close button.
void ShowAboutBox(TComponent* Owner);

} // namespace zf
