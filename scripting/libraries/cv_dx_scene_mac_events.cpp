// cvDXscene's event types on the control set's menus, list box, editors, search boxes and call-outs. A
// script routine takes the event's place as on the vector kit's controls (dx_vxcore_events.h): what it
// leaves in a var parameter is the control's answer, and a compare routine's result orders the list box.

#include "controls/callout_panel.h"
#include "controls/clear_text_box.h"
#include "controls/inline_editors.h"
#include "controls/mac_list_box.h"
#include "controls/popup_menu.h"
#include "controls/search_box.h"
#include "controls/suggestion_text_box.h"
#include "scripting/libraries/cv_dx_scene_parts.h"
#include "scripting/libraries/dx_vxcore_events.h"

namespace zf::cv_dx_scene {

void BindMacControlEvents(TatLibrary& lib) {
    using vx_events::BindVxEvent;
    BindVxEvent<&TvxMacComboTextBox::SetOnOpacityChange>(SceneClass(lib, "tvxmaccombotextbox"), "OnOpacityChange");
    BindVxEvent<&TvxMacMemo::SetOnOpacityChange>(SceneClass(lib, "tvxmacmemo"), "OnOpacityChange");
    BindVxEvent<&TvxMacNumberBox::SetOnOpacityChange>(SceneClass(lib, "tvxmacnumberbox"), "OnOpacityChange");
    BindVxEvent<&TvxMacRoundTextClear::SetOnOpacityChange>(SceneClass(lib, "tvxmacroundtextclear"), "OnOpacityChange");
    BindVxEvent<&TvxMacSpinBox::SetOnOpacityChange>(SceneClass(lib, "tvxmacspinbox"), "OnOpacityChange");

    TatClass* menu = SceneClass(lib, "tvxmacpopupmenu");
    BindVxEvent<&TvxMacPopupMenu::SetOnClickItem>(menu, "OnClickItem");
    BindVxEvent<&TvxMacPopupMenu::SetOnClickSubItem>(menu, "OnClickSubItem");

    TatClass* list = SceneClass(lib, "tvxmaclistbox");
    BindVxEvent<&TvxMacListBox::SetOnCompare>(list, "OnCompare");
    BindVxEvent<&TvxMacListBox::SetOnDragChange>(list, "OnDragChange");

    BindVxEvent<&TvxMacSuggestionTextBox::SetOnSuggestionClicked>(SceneClass(lib, "tvxmacsuggestiontextbox"),
                                                                  "OnSuggestionClicked");
    BindVxEvent<&TvxMacSearchText::SetOnSearch>(SceneClass(lib, "tvxmacsearchtext"), "OnSearch");
    BindVxEvent<&TvxMacCallOut::SetOnMoving>(SceneClass(lib, "tvxmaccallout"), "OnMoving");
}

} // namespace zf::cv_dx_scene
