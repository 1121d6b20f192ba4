#pragma once
// TvxDesignHost: the design mode of a host of a 2D scene, one implementation for the scene window and for the
// 3D kit's vector-scene layers. It keeps the design state (selection, multi-selection, the dragged and hot
// grips, the snap guides, the snap settings, the design menu) and does what the mouse, the Delete key and the
// design menu do to the object tree: select (Ctrl adds to the multi-selection), move with grid and guide
// snapping, re-parent with Alt ("place into"), size and turn by the grips, insert objects by class name,
// delete, hide, order, copy and paste, load from a file, copy styles for the style editor, and switch the
// snap modes. A host derives from it beside IvxScene and answers the few questions below that differ between
// hosts.
//
// Everything runs on the main thread.

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rtl/object.h"
#include "rtl/object_link.h"
#include "vector/core/types.h"
#include "vector/scene/design_editing.h"
#include "vector/scene/object.h"

namespace zf {

class IvxScene;
class TComponent;
class TMenuItem;
class TPopupMenu;
class TvxResources;

// The kit-wide text of the last "Copy to clipboard" of any design host (the system clipboard is not used).
std::string& DesignClipboard();

// The "Add object" submenu of a design menu: one submenu per category of AClasses in order of first
// appearance, each with its classes' names without APrefix (tag 255), in list order or sorted by name; a
// click hands APrefix
// + the caption to AInsert. The 2D designers and the 3D scene build their menus with it.
void vxAddObjectMenu(TMenuItem* AParent, const std::vector<std::pair<std::string, TClass>>& AClasses,
                     const std::string& APrefix, bool ASorted,
                     std::function<void(const std::string& AClassName)> AInsert);

class TvxDesignHost {
public:
    virtual ~TvxDesignHost() = default;

    // V truncated toward zero to the grid while snapping to it.
    float SnapToGrid(float Value) const;
    // The design state as the overlay and snapping routines take it.
    TvxDesignView DesignView();

    // The design paths of the host's mouse and keys (after the host's common steps: its mouse points are
    // set).
    void DesignMouseDown(TMouseButton Button, TShiftState Shift);
    void DesignMouseMove(TShiftState Shift);
    // Every release, in any mode: the place-into target and the guides go, a move or a corner drag realigns.
    void DesignMouseUp();
    // The Delete key frees the selection (the designer is not told).
    void DesignKeyUp(uint16_t Key);

    // A new object of the registered class inside the selection (or the selected first root), or the first
    // root of an empty tree; other names are ignored.
    void InsertObject(const std::string& AClassName);

    // The design menu, built anew at each opening and shown at the mouse pointer; nothing while the menu is
    // disabled.
    void OpenDesignPopup();
    void BuildDesignPopup();
    // The menu's commands.
    void DeleteSelection();
    void ToggleSelectionDesignHide();
    void CopySelection();
    // False when the clipboard is empty or holds no object.
    bool PasteClipboard();
    // False when the file cannot be read or holds no object.
    bool LoadObjectFromFile(const std::string& FileName);
    // The host's style container, made (with a background root) when missing.
    TvxResources* DesignStyleContainer();
    // "Edit Default Style..." / "Edit Custom Style...": the selected control's style is copied into the
    // container and handed to the designer; answers the resource name, empty when nothing was edited.
    std::string EditSelectionStyle(bool ACustom);
    // The "Grid" entries by tag: 1 shows or hides the grid, 2 snaps to the grid, 3 to lines, 4 disables both.
    void SetSnapMode(int Tag);

protected:
    // --- what the host answers ---
    virtual IvxScene* DesignScene() = 0;
    // The roots of the 2D tree: the first one (nullptr when none) and whether there is any.
    virtual TvxObject* DesignFirstRoot() = 0;
    virtual bool DesignHasRoots() = 0;
    virtual void DesignRealignRoot() = 0;
    virtual TvxVisualObject* DesignObjectAt(const TvxPoint& P) = 0;
    virtual std::vector<TvxRect>& DesignUpdateRects() = 0;
    // (0, 0, width, height) of the host's 2D area.
    virtual TvxRect DesignClientRect() = 0;
    virtual void DesignSelectionChanged() = 0;
    // The class of the root an empty tree gets at the first press.
    virtual TClass DesignRootClass() = 0;
    // The mouse: the raw point, the point after grid snapping (guides move it too) and the point of the last
    // handled move.
    virtual TvxPoint DesignRawPos() = 0;
    virtual TvxPoint& DesignSnappedPos() = 0;
    virtual TvxPoint& DesignDragStart() = 0;
    // Where the menu was opened, in the host's 2D coordinates, when a new object should be placed there.
    virtual bool DesignMenuPoint(TvxPoint& P) = 0;
    // The menu is opened at the screen point Cursor.
    virtual void DesignMenuOpening(const TvxPoint& Cursor) = 0;
    // "Tab Order...": the editor of the siblings' tab order.
    virtual void DesignEditTabOrder(TvxVisualObject* ASelected) = 0;

    // The selection changes: the old and new selection with their frames and grips are painted again.
    void DesignSetSelected(TvxVisualObject* Value);
    // A host's Notification: a freed object leaves the design state.
    void DesignForget(TComponent* AComponent);

    bool FDesignTime = false;
    TObjectLink<TvxVisualObject> FSelected; // watched: a script may select one it frees
    TvxVisualObject* FDesignPlaceTarget = nullptr;
    std::vector<TvxObject*> FDesignMultiSelection;
    bool FDesignMoving = false;
    std::array<bool, vxGripCount> FGripDragged{};
    std::array<bool, vxGripCount> FGripHot{};
    std::vector<TvxVisualObject*> FDesignSnapGuides; // not owned
    bool FDesignSnapToGrid = false;
    bool FDesignSnapToLines = true;
    bool FDesignSnapGridShow = false;
    float FDesignSnapGridSize = 1;
    bool FDesignPopupEnabled = true;
    TvxPoint FDesignPopupPoint{-1, -1};
    TPopupMenu* FDesignPopupMenu = nullptr; // owned by the host component

private:
    TComponent* DesignOwner();
    // The selection steps of a press: a grip, or the object under the pointer.
    void DesignPress(TShiftState Shift);
    // A pasted or loaded object goes into the selection, else under the first root (or becomes it).
    void PlaceDesignObject(TvxObject* AObject);
    void RepaintPlaceTarget();
};

} // namespace zf
