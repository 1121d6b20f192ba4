#pragma once
// TvxStyleDesigner: the editor of the styles a TvxResources holds. The styles (trees of scene objects under
// one root, kept as component text) are shown in a design-mode scene, listed in an object tree with lock,
// visibility and delete controls, edited in a property inspector, and loaded, saved and applied.
// DesignResources runs it modally; TvxStyleIDEDesigner is the kit's designer hook while it is open.

#include <string>

#include "platform/lcl/forms.h"
#include "vector/scene/designer.h"
#include "vector/scene/object.h"

namespace zf {

class TOpenDialog;
class TSaveDialog;
class TStrings;
class TTimer;
class TvxBackground;
class TvxBrushDialog;
class TvxButton;
class TvxInspector;
class TvxObject;
class TvxRectangle;
class TvxResources;
class TvxScene;
class TvxTextBoxClearBtn;
class TvxTreeView;
class TvxTreeViewItem;

class TvxStyleDesigner : public TForm {
    ZF_CLASS(TvxStyleDesigner, TForm)
public:
    explicit TvxStyleDesigner(TComponent* AOwner = nullptr);
    ~TvxStyleDesigner() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TvxResources* Resources() const { return FResources; }
    void SetResources(TvxResources* Value);

    // The styles from component text, and back into it.
    void LoadStyles(TStrings* Strings);
    void SaveStyles(TStrings* Strings);
    void RebuildTree();
    // Shows the object in the inspector and selects its row (the hook's selection).
    void SelectObject(TvxObject* AObject);
    // Takes the object out of the design (its row goes; freed 0.1 s later when Free).
    void DeleteObject(TvxObject* AObject, bool Free);

    // Handlers.
    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void btnLoadDefaultClick(TObject* Sender);
    void btnClearClick(TObject* Sender);
    void ClearTimerTimer(TObject* Sender);
    void btnBackClick(TObject* Sender);
    void textFilterChangeTracking(TObject* Sender);
    void ObjectsTreeChange(TObject* Sender);
    void ObjectsTreeChangeCheck(TObject* Sender);
    // A right-button release opens the design scene's menu of objects to add.
    void ObjectsTreeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y);
    void ObjectsTreeDragChange(TvxTreeViewItem* Source, TvxTreeViewItem* Target);
    void InspectorChangeProperty(TObject* Sender, const std::string& PropName);
    // Every drag over the design root is accepted.
    void DesignRootDragOver(TObject* Sender, const TvxDragObject& Data, const TvxPoint& Point, bool& Accept);

    // The parts.
    TvxScene* DesignScene() const { return FDesignScene; }
    TvxObject* DesignRoot() const;
    TvxTreeView* ObjectsTree() const { return FTree; }
    TvxInspector* Inspector() const { return FInspector; }
    TvxTextBoxClearBtn* textFilter() const { return FFilter; }
    TvxButton* btnClear() const { return FBtnClear; }
    TvxButton* btnBack() const { return FBtnBack; }
    TvxRectangle* rectBack() const { return FRectBack; }
    TOpenDialog* OpenDialog() const { return FOpenDialog; }
    TSaveDialog* SaveDialog() const { return FSaveDialog; }
    TvxBrushDialog* vxBrushDialog1() const { return FBrushDialog; }
    TTimer* ClearTimer() const { return FClearTimer; }
    // The left and right panes' widths.
    int LeftWidth() const;
    void SetLeftWidth(int Value);
    int RightWidth() const;
    void SetRightWidth(int Value);
    // The row of an object; nullptr when it has none.
    TvxTreeViewItem* RowOf(TvxObject* AObject) const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void BuildForm();
    void AddRow(TvxObject* AObject, TvxTreeViewItem* Parent);
    void SetupRow(TvxTreeViewItem* Row);
    void CentreInScene(TvxObject* AObject);
    TvxObject* TopStyle(TvxObject* AObject) const;
    void ReplaceRoot(TvxObject* NewRoot);
    // The design root's drags go to DesignRootDragOver.
    void AcceptDrags(TvxVisualObject* Root);
    void ClearDesign();
    // What follows every load: styles unlocked, the first selected, the tree and the background swatch.
    void AfterLoad();
    static std::string RowText(TvxObject* AObject);

    TvxResources* FResources = nullptr;
    TvxScene* FTopScene = nullptr;
    TvxScene* FLeftScene = nullptr;
    TvxScene* FRightScene = nullptr;
    // The gaps between the panes, dragged to move the panes' inner edges.
    TCustomControl* FLeftSplit = nullptr;
    TCustomControl* FRightSplit = nullptr;
    bool FSplitDrag = false;
    TvxScene* FDesignScene = nullptr;
    TvxScene* FStatusScene = nullptr;
    TvxButton* FBtnClear = nullptr;
    TvxButton* FBtnBack = nullptr;
    TvxRectangle* FRectBack = nullptr;
    TvxTextBoxClearBtn* FFilter = nullptr;
    TvxTreeView* FTree = nullptr;
    TvxInspector* FInspector = nullptr;
    TOpenDialog* FOpenDialog = nullptr;
    TSaveDialog* FSaveDialog = nullptr;
    TvxBrushDialog* FBrushDialog = nullptr;
    TTimer* FClearTimer = nullptr;
    int FBuilding = 0;
};

class TvxStyleIDEDesigner : public TvxDesigner {
    ZF_CLASS(TvxStyleIDEDesigner, TvxDesigner)
public:
    using TvxDesigner::TvxDesigner;
    void SelectDesignObject(TObject* AObject) override;
    void AddObject(TvxObject* AObject) override;
    void DeleteObject(TvxObject* AObject) override;
};

// The open style designer; nullptr while none is open.
extern TvxStyleDesigner* vxStyleDesigner;

// The settings key of the designer's window place and pane widths.
inline constexpr char StyleDesignerSettingsKey[] = "vxstyledesigner";

// Edits Resources' styles (the style named StyleName selected first); true when ended with OK, which
// stores the styles into Resources. False for nullptr.
bool DesignResources(TvxResources* Resources, const std::string& StyleName);

} // namespace zf
