/*
 * Makes the control classes known to the program and builds the two context menus that text boxes
 * and memos share. VxControlsKitInit hands each class either to RegisterClasses, by class alone,
 * or to RegisterVXObjectsOnce together with a category name. It then fills three shared records of
 * the scene layer (kit classes, input hooks, scene host hooks), through which that layer reaches
 * controls and designers. VxControlsKitDone frees the menus and leaves registrations, class record
 * and hooks as they were set.
 */
#include "vector/controls/controls_start.h"

#include "platform/lcl/menus.h"

#include "vector/controls/buttons.h"
#include "vector/controls/calendar.h"
#include "vector/controls/calendar_box.h"
#include "vector/controls/cells.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/colour_chooser.h"
#include "vector/controls/colour_panel.h"
#include "vector/controls/colour_tracks.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/combo_text_box.h"
#include "vector/controls/combo_track.h"
#include "vector/controls/compound.h"
#include "vector/controls/designers/tab_order_editor.h"
#include "vector/controls/dials.h"
#include "vector/controls/expander.h"
#include "vector/controls/gradient_edit.h"
#include "vector/controls/grid.h"
#include "vector/controls/grid_header.h"
#include "vector/controls/image_control.h"
#include "vector/controls/image_list_box.h"
#include "vector/controls/image_viewer.h"
#include "vector/controls/indicators.h"
#include "vector/controls/layouts.h"
#include "vector/controls/list_box.h"
#include "vector/controls/memo.h"
#include "vector/controls/number_box.h"
#include "vector/controls/panels.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/popups.h"
#include "vector/controls/property_grid.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/small_kit_controls.h"
#include "vector/controls/spin_box.h"
#include "vector/controls/splitter.h"
#include "vector/controls/string_list_box.h"
#include "vector/controls/tab_control.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/controls/tree_view.h"
#include "vector/controls/wide_strings.h"
#include "vector/controls/window_parts.h"
#include "vector/controls/windows.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/visual_object_input.h"

namespace zf {

// Both pointers are null until VxControlsKitInit has run, and again after VxControlsKitDone.
TPopupMenu* TextBoxPopupMenu = nullptr;
TPopupMenu* MemoPopupMenu = nullptr;

namespace {

// Adds one item for each tag from FirstTag up to 6, in tag order: 2 gives five items tagged 2 to
// 6, and 1 gives six. The tag is all that tells the items apart, since no caption or handler is
// set here, so a change to the numbering must be matched wherever items are looked up by tag.
TPopupMenu* MakeSharedMenu(int FirstTag) {
    // The menu has no owner, so the holder of the returned pointer must free it; the items are
    // owned by the menu and go with it.
    TPopupMenu* menu = Create<TPopupMenu>(nullptr);
    for (int tag = FirstTag; tag <= 6; ++tag) {
        TMenuItem* item = Create<TMenuItem>(menu);
        item->SetTag(tag);
        menu->Items()->Add(item);
    }
    return menu;
}

} // namespace

// The array behind a std::initializer_list built this way lives only to the end of the full
// expression, so the receiving call must take what it needs from it before returning.
#define ZF_CLASSES(...) std::initializer_list<TClass>{__VA_ARGS__}
// So short a macro name would also replace any later C followed by a bracket, so both helpers are
// undefined again as soon as the lists are done.
#define C(X) X::StaticClass()

void VxControlsKitInit() {
    // A class that streams must find by name but that needs no category goes into a call like this
    // one.
    RegisterClasses(ZF_CLASSES(C(TvxWideStrings), C(TvxWideStringList), C(TvxThumb), C(TvxScrollContent),
                               C(TvxTextControl), C(TvxCustomButton), C(TvxCustomTrack)));
    RegisterVXObjectsOnce("Popup", ZF_CLASSES(C(TvxPopup), C(TvxMessagePopup)));
    RegisterClasses(ZF_CLASSES(C(TvxPopupItem), C(TvxProgressCell), C(TvxSelectionItem), C(TvxCheckCell)));
    // One category can be filled by several calls: "Controls" is named in four of them and "HUD"
    // in eight. The category is a plain string, so a control added to an existing group must
    // repeat its text exactly.
    RegisterVXObjectsOnce("Controls", ZF_CLASSES(C(TvxPanel), C(TvxCalloutPanel), C(TvxImageControl)));
    RegisterVXObjectsOnce("Tool and Status", ZF_CLASSES(C(TvxStatusBar), C(TvxToolBar)));
    RegisterVXObjectsOnce("HUD", ZF_CLASSES(C(TvxHudPanel), C(TvxHudStatusBar)));
    RegisterVXObjectsOnce("Tool and Status", ZF_CLASSES(C(TvxToolButton), C(TvxToolPathButton)));
    RegisterVXObjectsOnce("Buttons", ZF_CLASSES(C(TvxBitmapButton), C(TvxPathButton), C(TvxBitmapStateButton),
                                                C(TvxTimeButton)));
    RegisterVXObjectsOnce("HUD", ZF_CLASSES(C(TvxHudWindow)));
    RegisterClasses(ZF_CLASSES(C(TvxWindow), C(TvxLayerWindow)));
    RegisterVXObjectsOnce("Windows", ZF_CLASSES(C(TvxSizeGrip), C(TvxCloseButton)));
    RegisterVXObjectsOnce("Boxes", ZF_CLASSES(C(TvxCheckBox), C(TvxPathCheckBox), C(TvxRadioButton), C(TvxGroupBox)));
    RegisterVXObjectsOnce("Controls", ZF_CLASSES(C(TvxLabel), C(TvxValueLabel), C(TvxProgressBar), C(TvxTrack),
                                                 C(TvxScrollBar), C(TvxSmallScrollBar), C(TvxAniIndicator),
                                                 C(TvxTrackBar), C(TvxSplitter)));
    RegisterVXObjectsOnce("Buttons", ZF_CLASSES(C(TvxButton), C(TvxRoundButton), C(TvxCircleButton),
                                                C(TvxSpeedButton), C(TvxCornerButton), C(TvxColorButton),
                                                C(TvxAngleButton), C(TvxPopupButton)));
    RegisterVXObjectsOnce("HUD", ZF_CLASSES(C(TvxHudButton), C(TvxHudSpeedButton), C(TvxHudAngleButton), C(TvxHudTrack),
                                            C(TvxHudTrackBar), C(TvxHudScrollBar), C(TvxHudLabel), C(TvxHudCheckBox),
                                            C(TvxHudRadioButton), C(TvxHudGroupBox), C(TvxHudCloseButton),
                                            C(TvxHudSizeGrip), C(TvxHudRoundButton), C(TvxHudCornerButton),
                                            C(TvxHudCircleButton)));
    RegisterVXObjectsOnce("Ext. Controls", ZF_CLASSES(C(TvxIPhoneButton), C(TvxDropTarget), C(TvxImageViewer)));
    RegisterVXObjectsOnce("Math", ZF_CLASSES(C(TvxPlotGrid)));
    RegisterVXObjectsOnce("Colors", ZF_CLASSES(C(TvxColorQuad), C(TvxColorPicker), C(TvxGradientEdit), C(TvxColorBox)));
    RegisterVXObjectsOnce("Colors", ZF_CLASSES(C(TvxHueTrackBar), C(TvxAlphaTrackBar), C(TvxBWTrackBar)));
    RegisterVXObjectsOnce("Colors", ZF_CLASSES(C(TvxColorPanel), C(TvxComboColorBox)));
    RegisterVXObjectsOnce("HUD", ZF_CLASSES(C(TvxHudHueTrackBar), C(TvxHudAlphaTrackBar), C(TvxHudBWTrackBar),
                                            C(TvxHudComboColorBox)));
    RegisterClasses(ZF_CLASSES(C(TvxBitmapTrackBar)));
    RegisterClasses(ZF_CLASSES(C(TvxCompoundControl)));
    RegisterVXObjectsOnce("Compound", ZF_CLASSES(C(TvxCompoundTrackBar), C(TvxCompoundAngleBar), C(TvxCompoundTextBox),
                                                 C(TvxCompoundMemo), C(TvxCompoundNumberBox), C(TvxCompoundPopupBox),
                                                 C(TvxCompoundColorButton), C(TvxCompoundImage), C(TvxCalendar)));
    RegisterVXObjectsOnce("Boxes", ZF_CLASSES(C(TvxCalendarBox)));
    RegisterVXObjectsOnce("Text Edits", ZF_CLASSES(C(TvxCalendarTextBox)));
    RegisterVXObjectsOnce("Design", ZF_CLASSES(C(TvxInspector)));
    RegisterVXObjectsOnce("Grid", ZF_CLASSES(C(TvxGrid), C(TvxStringGrid), C(TvxHeader)));
    // These column kinds get a category of their own, while TvxStringColumn goes through
    // RegisterClasses further down and has none.
    RegisterVXObjectsOnce("Grid Columns", ZF_CLASSES(C(TvxColumn), C(TvxCheckColumn), C(TvxProgressColumn),
                                                     C(TvxPopupColumn), C(TvxImageColumn)));
    RegisterVXObjectsOnce("Items", ZF_CLASSES(C(TvxHeaderItem)));
    RegisterClasses(ZF_CLASSES(C(TvxStringColumn), C(TvxImageCell)));
    RegisterClasses(ZF_CLASSES(C(TvxDockBar)));
    RegisterVXObjectsOnce("Layout", ZF_CLASSES(C(TvxScaledLayout), C(TvxGridLayout), C(TvxSplitLayout),
                                               C(TvxNonVXLayout)));
    RegisterVXObjectsOnce("Controls", ZF_CLASSES(C(TvxScrollBox), C(TvxVertScrollBox), C(TvxFramedScrollBox),
                                                 C(TvxFramedVertScrollBox)));
    RegisterVXObjectsOnce("Text Edits", ZF_CLASSES(C(TvxTextBox), C(TvxRoundTextBox), C(TvxNumberBox), C(TvxSpinBox)));
    RegisterVXObjectsOnce("HUD", ZF_CLASSES(C(TvxHudTextBox), C(TvxHudNumberBox), C(TvxHudRoundTextBox),
                                            C(TvxHudSpinBox)));
    RegisterVXObjectsOnce("Text Edits", ZF_CLASSES(C(TvxComboTrackBar), C(TvxTextBoxClearBtn)));
    RegisterVXObjectsOnce("HUD", ZF_CLASSES(C(TvxHudComboTrackBar)));
    RegisterVXObjectsOnce("Text Edits", ZF_CLASSES(C(TvxMemo)));
    RegisterVXObjectsOnce("HUD", ZF_CLASSES(C(TvxHudMemo)));
    RegisterClasses(ZF_CLASSES(C(TvxTextCell)));
    RegisterClasses(ZF_CLASSES(C(TvxListBoxItem), C(TvxImageListBoxItem), C(TvxComboListBox), C(TvxTreeViewItem),
                               C(TvxExpanderButton), C(TvxTabItem), C(TvxHudTabItem)));
    RegisterVXObjectsOnce("Lists", ZF_CLASSES(C(TvxListBox), C(TvxHorzListBox), C(TvxStringListBox), C(TvxImageListBox),
                                              C(TvxHorzImageListBox), C(TvxComboBox), C(TvxStringComboBox),
                                              C(TvxTreeView)));
    RegisterVXObjectsOnce("Controls", ZF_CLASSES(C(TvxExpander), C(TvxTabControl), C(TvxPopupBox), C(TvxComboTextBox)));
    RegisterClasses(ZF_CLASSES(C(TvxPopupCell)));
    RegisterVXObjectsOnce("HUD", ZF_CLASSES(C(TvxHudListBox), C(TvxHudHorzListBox), C(TvxHudStringListBox),
                                            C(TvxHudImageListBox), C(TvxHudHorzImageListBox), C(TvxHudComboBox),
                                            C(TvxHudStringComboBox), C(TvxHudTabControl), C(TvxHudPopupBox),
                                            C(TvxHudComboTextBox)));
#undef C
#undef ZF_CLASSES
    // Being a reference, kit lets the assignments below land in the shared record; a local copy
    // would lose them. The entries are class references, so code can compare an object's class
    // without knowing the control's type.
    TvxKitClasses& kit = VxKitClasses();
    kit.ScrollContent = TvxScrollContent::StaticClass();
    kit.Popup = TvxPopup::StaticClass();
    kit.PopupItem = TvxPopupItem::StaticClass();
    kit.TextControl = TvxTextControl::StaticClass();
    // The null tests keep a second run from replacing the menus, which would leak the first pair
    // and strand anyone still holding the old pointers. After VxControlsKitDone the pointers are
    // null, so another start builds new menus.
    if (!TextBoxPopupMenu) TextBoxPopupMenu = MakeSharedMenu(2);
    if (!MemoPopupMenu) MemoPopupMenu = MakeSharedMenu(1);
    // The hook gets a plain TvxVisualObject, so the cast decides whether it is a popup; null or
    // any other kind of object is ignored. StaysOpen is turned off first because PopupModal runs
    // the popup, and a later change would not apply to that run.
    VxInputHooks().PopupModal = [](TvxVisualObject* APopup) {
        if (auto* popup = dynamic_cast<TvxPopup*>(APopup)) {
            popup->SetStaysOpen(false);
            popup->PopupModal();
        }
    };
    // The scene host calls the tab order editor through this hook and so need not depend on the
    // designers.
    VxSceneHostHooks().EditTabOrder = vxShowTabOrderEditor;
}

// FreeAndNil also clears the globals, which is what lets VxControlsKitInit build the menus again.
// It accepts null, so a call without a start, or a second call, does nothing.
void VxControlsKitDone() {
    FreeAndNil(TextBoxPopupMenu);
    FreeAndNil(MemoPopupMenu);
}

#undef C
#undef ZF_CLASSES

} // namespace zf
