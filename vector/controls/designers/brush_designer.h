#pragma once
// The brush editor: TvxBrushDesign is a borderless window with a tab per brush style (none, solid colour,
// gradient, bitmap, style resource) that edits a TvxBrush in place, with a list of the brushes a component
// publishes. It runs modeless as the design editor of an object's brushes (SelectInDesign), or modally
// through TvxBrushDialog and the routines ShowBrushDialog, ShowGradientDialog and ShowColorDialog.

#include <string>

#include "platform/lcl/forms.h"
#include "rtl/object_link.h"
#include "vector/core/brush.h"
#include "vector/scene/object.h"

namespace zf {

class IvxScene;
class TvxAngleButton;
class TvxBackground;
class TvxButton;
class TvxColorBox;
class TvxColorPicker;
class TvxColorQuad;
class TvxGradient;
class TvxGradientEdit;
class TvxHudWindow;
class TvxImage;
class TvxLabel;
class TvxLayout;
class TvxListBox;
class TvxListBoxItem;
class TvxNumberBox;
class TvxPopupBox;
class TvxScene;
class TvxTabControl;
class TvxTabItem;
class TvxTextBox;

using TvxBrushStyles = Set<TvxBrushStyle>;

class TvxBrushDesign : public TForm {
    ZF_CLASS(TvxBrushDesign, TForm)
public:
    explicit TvxBrushDesign(TComponent* AOwner = nullptr);
    ~TvxBrushDesign() override;
    void AfterConstruction() override;

    // The brush being edited (not owned; edits go straight into it).
    TvxBrush* Brush() const { return FBrush.Get(); }
    void SetBrush(TvxBrush* Value);
    // The component whose published brushes are listed (not owned).
    TComponent* Comp() const { return FComp; }
    void SetComp(TComponent* Value);
    IvxScene* SceneLink() const { return FSceneLink; }

    // Handlers.
    void FormCreate(TObject*) {}
    void FormClose(TObject* Sender, TCloseAction& Action);
    void brushListChange(TObject* Sender);
    void brushTabControlChange(TObject* Sender);
    void solidQuadChange(TObject* Sender);
    void textSolidRChange(TObject* Sender);
    void textSolidHexChange(TObject* Sender);
    void gradEditorChange(TObject* Sender);
    void gradQuadChange(TObject* Sender);
    void textGradRChange(TObject* Sender);
    void textGradHexChange(TObject* Sender);
    void gradKindChange(TObject* Sender);
    void gradAngleChange(TObject* Sender);
    void btnSelectBitmapClick(TObject* Sender);
    void tileModeListChange(TObject* Sender);
    void resListChange(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    // A new brush resource under the scene's root, a copy of the brush, named as the user confirms.
    void btnMakeResClick(TObject* Sender);

    // The parts.
    TvxHudWindow* HudWindow1() const { return FHud; }
    TvxListBox* brushList() const { return FBrushList; }
    TvxTabControl* brushTabControl() const { return FTabs; }
    TvxTabItem* Tab(TvxBrushStyle Style) const;
    TvxColorQuad* solidQuad() const { return FSolidQuad; }
    TvxColorPicker* solidPicker() const { return FSolidPicker; }
    TvxNumberBox* textSolid(int Channel) const { return FSolidBoxes[Channel]; } // 0 R, 1 G, 2 B, 3 A
    TvxTextBox* textSolidHex() const { return FSolidHex; }
    TvxColorQuad* gradQuad() const { return FGradQuad; }
    TvxNumberBox* textGrad(int Channel) const { return FGradBoxes[Channel]; }
    TvxTextBox* textGradHex() const { return FGradHex; }
    TvxGradientEdit* gradEditor() const { return FGradEditor; }
    TvxPopupBox* gradKind() const { return FGradKind; }
    TvxAngleButton* gradAngle() const { return FGradAngle; }
    TvxLabel* gradAngleLabel() const { return FGradAngleLabel; }
    TvxImage* bitmapImage() const { return FBitmapImage; }
    TvxPopupBox* tileModeList() const { return FTileModeList; }
    TvxListBox* resList() const { return FResList; }
    TvxButton* btnOK() const { return FBtnOK; }
    TvxButton* btnCancel() const { return FBtnCancel; }
    TvxButton* btnMakeRes() const { return FBtnMakeRes; }
    TvxLayout* Layout6() const { return FLayout6; }
    TvxBackground* dsgnRoot() const { return FRoot; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void BuildScene();
    void RebuildResources();
    void ShowTab(TvxBrushStyle Style);
    void SetSolidBoxes(TvxColor C);
    void SetGradBoxes(TvxColor C);
    TvxColor BoxesColor(TvxNumberBox* const* Boxes) const;
    void RepaintComp();

    TObjectLink<TvxBrush> FBrush; // watched: the brush belongs to the component it edits, or to a script
    TComponent* FComp = nullptr;
    IvxScene* FSceneLink = nullptr;
    int FUpdating = 0;
    TvxScene* FScene = nullptr;
    TvxBackground* FRoot = nullptr;
    TvxHudWindow* FHud = nullptr;
    TvxListBox* FBrushList = nullptr;
    TvxTabControl* FTabs = nullptr;
    TvxTabItem* FTabItems[5] = {};
    TvxColorQuad* FSolidQuad = nullptr;
    TvxColorPicker* FSolidPicker = nullptr;
    TvxColorBox* FSolidColorRect = nullptr;
    TvxNumberBox* FSolidBoxes[4] = {};
    TvxTextBox* FSolidHex = nullptr;
    TvxColorQuad* FGradQuad = nullptr;
    TvxColorPicker* FGradPicker = nullptr;
    TvxColorBox* FGradColorRect = nullptr;
    TvxNumberBox* FGradBoxes[4] = {};
    TvxTextBox* FGradHex = nullptr;
    TvxGradientEdit* FGradEditor = nullptr;
    TvxPopupBox* FGradKind = nullptr;
    TvxAngleButton* FGradAngle = nullptr;
    TvxLabel* FGradAngleLabel = nullptr;
    TvxImage* FBitmapImage = nullptr;
    TvxPopupBox* FTileModeList = nullptr;
    TvxListBox* FResList = nullptr;
    TvxLayout* FLayout6 = nullptr;
    TvxButton* FBtnOK = nullptr;
    TvxButton* FBtnCancel = nullptr;
    TvxLayout* FMakeResLayout = nullptr;
    TvxButton* FBtnMakeRes = nullptr;
};

class TvxBrushDialog : public TComponent {
    ZF_CLASS(TvxBrushDialog, TComponent)
public:
    explicit TvxBrushDialog(TComponent* AOwner = nullptr);
    ~TvxBrushDialog() override;

    // Shows the editor modally over a copy of Brush; OK copies the result into Brush, Cancel leaves it.
    bool Execute();

    // Owned, solid #FF808080 at first; writing copies.
    TvxBrush* Brush() const { return FBrush; }
    void SetBrush(TvxBrush* Value) { FBrush->Assign(Value); }
    TComponent* Component() const { return FComponent; }
    void SetComponent(TComponent* Value);
    TvxBrushStyles ShowStyles() const { return FShowStyles; }
    void SetShowStyles(TvxBrushStyles Value) { FShowStyles = Value; }
    bool ShowBrushList() const { return FShowBrushList; }
    void SetShowBrushList(bool Value) { FShowBrushList = Value; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { FShowCaption = Value; }
    bool ShowMakeResource() const { return FShowMakeResource; }
    void SetShowMakeResource(bool Value) { FShowMakeResource = Value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    // The form while Execute runs; nullptr otherwise.
    TvxBrushDesign* Form() const { return FForm; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TvxBrush* FBrush = nullptr; // owned
    TComponent* FComponent = nullptr;
    TvxBrushStyles FShowStyles{vxBrushNone, vxBrushSolid, vxBrushGradient, vxBrushBitmap, vxBrushResource};
    bool FShowBrushList = true;
    bool FShowCaption = true;
    bool FShowMakeResource = false;
    std::string FTitle = "Brush";
    TvxBrushDesign* FForm = nullptr;
};

// The modeless designer, nullptr while none is open.
extern TvxBrushDesign* vxBrushDesign;

// Opens (or reuses) the modeless designer on a brush (with Comp's brushes listed), on an object's brushes,
// or on nothing (Obj nullptr).
void SelectInDesign(TObject* Obj, TComponent* Comp);
// On OK, Brush := the edited copy; answers whether OK was chosen.
bool ShowBrushDialog(TvxBrush* Brush, TvxBrushStyles ShowStyles, bool ShowBrushList);
bool ShowGradientDialog(TvxGradient* Gradient);
// The chosen colour as text; empty when cancelled.
std::string ShowColorDialog(const std::string& Color);

} // namespace zf
