// The set's classes become known by name to component streams (form resources, saved scenes) and to the
// designer's palette.
#include "colour/color_map.h"
#include "colour/combo_gradient_box.h"
#include "colour/palette_control.h"
#include "controls/bitmap_combo_box.h"
#include "controls/callout_frame.h"
#include "controls/callout_panel.h"
#include "controls/callout_popup.h"
#include "controls/clear_text_box.h"
#include "controls/date_time_text.h"
#include "controls/drop_target.h"
#include "controls/expand_scroll_box.h"
#include "controls/font_box.h"
#include "controls/image_track_bar.h"
#include "controls/inline_editors.h"
#include "controls/item_selector.h"
#include "controls/list_popup.h"
#include "controls/mac_label.h"
#include "controls/mac_list_box.h"
#include "controls/mac_path.h"
#include "controls/mac_string_list_box.h"
#include "controls/mac_text_box.h"
#include "controls/message_popup.h"
#include "controls/number_combo_box.h"
#include "controls/page_animator.h"
#include "controls/page_navigator.h"
#include "controls/path_check_box.h"
#include "controls/popup_button.h"
#include "controls/popup_menu.h"
#include "controls/progress_list.h"
#include "controls/round_button.h"
#include "controls/round_image.h"
#include "controls/scroll_label.h"
#include "controls/search_box.h"
#include "controls/selection_frame.h"
#include "controls/selection_token_editor.h"
#include "controls/small_shapes.h"
#include "controls/spinner_edit.h"
#include "controls/star.h"
#include "controls/suggestion_text_box.h"
#include "controls/switch.h"
#include "controls/text_edit_box.h"
#include "controls/tool_bar.h"
#include "controls/unit_services.h"
#include "controls/up_down.h"
#include "controls/value_label.h"
#include "controls/visual_feedback_layout.h"
#include "vector/scene/kit_registry.h"

namespace zf {

// Hands the set's class references to the registry in fixed groups, by two routes.
// RegisterVXObjectsOnce takes a group name as well as the classes, while RegisterClasses takes the
// classes alone, so what goes through it carries no group. A reader of a stored scene has just the
// class name as text and must find the class by it, so these calls have to run before the first
// such scene is read. No class stands in two lists; a new control goes into one of them.
void RegisterControlSetClasses() {
    // The group name is repeated word for word in each grouped call, and a different spelling
    // would be a different string to the registry. TvxMacListBoxItem is listed beside its list
    // box, because a stored list names the class of its children too and not just its own.
    RegisterVXObjectsOnce("Corvanta", {TvxMacToolBar::StaticClass(), TvxMacToolButton::StaticClass(),
                                       TvxMacToolDivider::StaticClass(), TvxMacCallOut::StaticClass(),
                                       TvxMacRoundButton::StaticClass(), TvxMacLabel::StaticClass(),
                                       TvxMacPanel::StaticClass(), TvxMacPath::StaticClass(),
                                       TvxMacButton::StaticClass(), TvxInfoButton::StaticClass(),
                                       TvxMacValueLabel::StaticClass(), TvxMacTextBox::StaticClass(),
                                       TvxMacListBox::StaticClass(),
                                       TvxMacListBoxItem::StaticClass(),
                                       TvxMacScrollBox::StaticClass(),
                                       TvxMacStringPopup::StaticClass(),
                                       TvxMacPopupMenu::StaticClass(),
                                       TvxMacPopupButton::StaticClass(),
                                       TvxMacStringListBox::StaticClass(),
                                       TvxMacTrackbar::StaticClass(),
                                       TvxFontBox::StaticClass(),
                                       TvxNumberComboBox::StaticClass(),
                                       TvxUpDown::StaticClass(),
                                       TvxMacPathCheckBox::StaticClass(),
                                       TvxMacFrameButton::StaticClass(),
                                       TvxMacSelection::StaticClass(),
                                       TvxMacSuggestionTextBox::StaticClass(),
                                       TvxMacSuggestionRoundTextBox::StaticClass(),
                                       TvxMacDateTimeText::StaticClass(),
                                       TvxSpinnerEdit::StaticClass(),
                                       TvxDateTextBox::StaticClass(),
                                       TvxPopupTextBox::StaticClass()});
    // These are passed without a group name, so this call makes them known by name alone. Moving
    // one of them into the list above would also enter it in the group.
    RegisterClasses({TvxMacStringListBoxItem::StaticClass(), TvxMacMenuItem::StaticClass(),
                     TvxMacMenuItems::StaticClass()});
    // Code that builds a colour map in the way the colour picker's scene does, through Create with
    // the type, settles the class at compile time and needs no entry here. The entry serves the
    // cases where the class is known just as text.
    RegisterVXObjectsOnce("Corvanta", {TvxMacColorMap::StaticClass(), TvxComboGradientBox::StaticClass()});
    // Both classes come from clear_text_box.h and publish their own properties in ZF_PUBLISHED
    // blocks. A stored box needs the two together: the class name from this list to make the
    // object, and the published names to set CanEdit, HideWhenExit and the rest on it.
    RegisterVXObjectsOnce("Corvanta", {TvxMacRoundTextClear::StaticClass(), TvxMacMemo::StaticClass()});
    RegisterVXObjectsOnce("Corvanta", {TvxMacNumberBox::StaticClass(), TvxMacSpinBox::StaticClass(),
                                       TvxMacComboTextBox::StaticClass()});
    RegisterVXObjectsOnce("Corvanta",
                          {TvxMacExpandScrollBox::StaticClass(), TvxMacScrollBoxExpander::StaticClass()});
    RegisterVXObjectsOnce("Corvanta",
                          {TvxCalloutPopup::StaticClass(), TvxMessageCallout::StaticClass(),
                           TvxMacCalloutFrame::StaticClass(), TvxMacTextEditBox::StaticClass(),
                           TvxMacProgressItem::StaticClass(), TvxMacProgressBox::StaticClass(),
                           TvxMultiProgressBox::StaticClass(), TvxMacProgressListBox::StaticClass(),
                           TvxMacMessagePopup::StaticClass(), TvxVisualFeedbackLayout::StaticClass(),
                           TvxMacSearchSuggestions::StaticClass(), TvxMacSearchGroup::StaticClass(),
                           TvxMacSearchGroupTitle::StaticClass(), TvxMacSearchSuggestion::StaticClass(),
                           TvxMacSearchText::StaticClass(), TvxArrayEditorItem::StaticClass(),
                           TvxArrayEditor::StaticClass(), TvxArraySelectionEditor::StaticClass()});
    // Again without a group name, between two grouped calls: the array editors just above are
    // entered in the group, these two are not.
    RegisterClasses({TcvArrayObject::StaticClass(), TcvArrayClass::StaticClass()});
    RegisterVXObjectsOnce("Corvanta", {TvxMacItemSelector::StaticClass(), TvxMacItemSelectorItem::StaticClass(),
                                       TvxMacPopup::StaticClass(), TvxComboBitmapBox::StaticClass(),
                                       TvxMacScrollLabel::StaticClass(), TvxMacSwitch::StaticClass(),
                                       TvxMacPageNavigator::StaticClass(), TvxRoundImage::StaticClass(),
                                       TvxStar::StaticClass(), TvxFavoritesItem::StaticClass(),
                                       TvxYinYang::StaticClass(), TvxMacBadgeCounter::StaticClass(),
                                       TvxMacDropTarget::StaticClass()});
    // A class that should be found by name but is no entry of the group belongs in a call of this
    // kind. A control left out of both kinds of call still compiles and can be made in code; the
    // lack shows up first when a stored scene names it.
    RegisterClasses({TvxMacRectangle::StaticClass(), TvxSlideImage::StaticClass(), TvxAnimator::StaticClass()});
    // The palette makes its cards by this name (ItemClassCreate).
    RegisterClasses({TvxMacPaletteItem::StaticClass()});
}

} // namespace zf
