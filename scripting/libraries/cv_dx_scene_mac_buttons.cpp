// cvDXscene: the control set's bitmap settings, buttons, labels, string lists and popups, menu items, popup
// menu and button, message popup and the small editors that only add a focus call. Menu items belong to
// their list: an item written into the list is copied into the one at that place.

#include "controls/bitmap_settings.h"
#include "controls/clear_text_box.h"
#include "controls/inline_editors.h"
#include "controls/mac_label.h"
#include "controls/mac_path.h"
#include "controls/mac_string_list_box.h"
#include "controls/menu_items.h"
#include "controls/message_popup.h"
#include "controls/path_check_box.h"
#include "controls/popup_button.h"
#include "controls/popup_menu.h"
#include "controls/round_button.h"
#include "controls/scroll_label.h"
#include "platform/lcl/actions.h"
#include "platform/lcl/menus.h"
#include "rtl/lists.h"
#include "scripting/libraries/cv_dx_scene_kit.h"

namespace zf::cv_dx_scene {

namespace {

// Registers a set of controls for scripts: buttons, labels, string lists, menus, a message popup
// and small editors. Many members go straight to the control, and lambdas are used where a value
// must be checked, converted or copied. The menu part has the stricter rules: a written menu item
// is copied in place, a popup row must be of the right class, and enumerated items are passed on
// through a list the script supplies. BindMacButtonsAndMenus runs the groups one after another
// when InitCvDXScene fills the library.
void BindButtons(TatLibrary& lib) {
    TatClass* settings = SceneBindClass(lib, "TvxBitmapSettings", TvxBitmapSettings::StaticClass());
    LifeCycle(settings);
    SceneMethod(settings, "Assign", NotNil<&TvxBitmapSettings::Assign>());

    // Data is passed with no accessors and registers nothing: the path's own Data stays in reach.
    LifeCycle(SceneBindClass(lib, "TvxMacButton", TvxMacButton::StaticClass()));

    using R = TvxMacRoundButton;
    TatClass* round = SceneBindClass(lib, "TvxMacRoundButton", R::StaticClass());
    LifeCycle(round);
    SceneMethod(round, "Assign", NotNil<&R::Assign>());
    SceneMethod<&R::OpenDropDown>(round, "OpenDropDown");
    // Read-only, and converted to a script record because the control's own rectangle type is not
    // what scripts hold.
    SceneProp<R>(round, "CaretRect", [](R* b) { return vx_records::RectToScript(b->CaretRect()); });

    // Nothing but the life cycle is registered, so any other member a script uses on a frame
    // button comes from the ancestor SceneBindClass finds.
    LifeCycle(SceneBindClass(lib, "TvxMacFrameButton", TvxMacFrameButton::StaticClass()));
}

// Binds both labels. The text sizes have getters only: a script can measure a label with them but
// changes the size by other members.
void BindLabels(TatLibrary& lib) {
    TatClass* label = SceneBindClass(lib, "TvxMacLabel", TvxMacLabel::StaticClass());
    LifeCycle(label);
    SceneMethod<&TvxMacLabel::Paint>(label, "Paint");
    SceneProperty<&TvxMacLabel::TextHeight>(label, "TextHeight");
    SceneProperty<&TvxMacLabel::TextWidth>(label, "TextWidth");

    TatClass* scroll = SceneBindClass(lib, "TvxMacScrollLabel", TvxMacScrollLabel::StaticClass());
    LifeCycle(scroll);
    SceneMethod<&TvxMacScrollLabel::SetBounds>(scroll, "SetBounds");
    SceneMethod<&TvxMacScrollLabel::Paint>(scroll, "Paint");
}

// Covers the row, the list that shows rows and the popup built on strings. Rows are read by index
// and have no write function, so a script fills the popup through Add and AddSeparator and then
// works on the rows it gets back.
void BindStringLists(TatLibrary& lib) {
    using I = TvxMacStringListBoxItem;
    TatClass* item = SceneBindClass(lib, "TvxMacStringListBoxItem", I::StaticClass());
    LifeCycle(item);
    SceneMethod<&I::Paint>(item, "Paint");
    SceneProperty<&I::CleanChecks, &I::SetCleanChecks>(item, "CleanChecks");

    using L = TvxMacStringListBox;
    TatClass* list = SceneBindClass(lib, "TvxMacStringListBox", L::StaticClass());
    LifeCycle(list);
    SceneMethod<&L::Realign>(list, "Realign");
    SceneMethod<&L::Paint>(list, "Paint");
    SceneItems<L>(list, "Items", [](L* l, int i) { return VarFromObject(l->Items(i)); });

    using P = TvxMacStringPopup;
    TatClass* popup = SceneBindClass(lib, "TvxMacStringPopup", P::StaticClass());
    LifeCycle(popup);
    SceneMethod<&P::Popup>(popup, "Popup");
    // The popup's result is passed on, so a script can keep what Add gives for the new entry. All
    // three arguments are expected: text, checked state and hint, in this order.
    SceneMethod(popup, "Add", [](P* p, std::string text, bool checked, std::string hint) { return p->Add(text, checked, hint); });
    SceneMethod<&P::AddSeparator>(popup, "AddSeparator");
    SceneMethod<&P::PopupModal>(popup, "PopupModal");
    SceneMethod<&P::Clear>(popup, "Clear");
    SceneMethod<&P::EndUpdate>(popup, "EndUpdate");
    SceneItems<P>(popup, "Items", [](P* p, int i) { return VarFromObject(p->Items(i)); });
    SceneProperty<&P::Menu>(popup, "Menu");
}

// Binds the menu item before its collection. The two write paths that take objects, PopupItem and
// Items, treat them differently: the first hands over the row's pointer, the second copies the
// source's contents.
void BindMenuItems(TatLibrary& lib) {
    using M = TvxMacMenuItem;
    TatClass* item = SceneBindClass(lib, "TvxMacMenuItem", M::StaticClass());
    LifeCycle(item);
    SceneMethod(item, "Assign", [](M* self, M* source) {
        // Without this check the item's Assign would be called with nil.
        model_binding::RefuseNil(source);
        self->Assign(source);
    });
    // Storing the action links nothing: caption, hint and state stay the item's own.
    SceneProperty<&M::Action, &M::SetAction>(item, "Action");
    SceneProperty<&M::Tag, &M::SetTag>(item, "Tag");
    SceneProperty<&M::TagObject, &M::SetTagObject>(item, "TagObject");
    SceneProperty<&M::TagString, &M::SetTagString>(item, "TagString");
    SceneProperty<&M::Hint, &M::SetHint>(item, "Hint");
    SceneProperty<&M::PopupMenu, &M::SetPopupMenu>(item, "PopupMenu");
    SceneProp<M>(
        item, "PopupItem", [](M* m) { return VarFromObject(m->PopupItem()); },
        [](M* m, const Variant& v) {
            // The value is first checked against the general list row class, with true as the last
            // argument; the narrower check follows below, so its error can name what is wanted.
            TObject* row = ValueAsObject(v, TvxListBoxItem::StaticClass(), true);
            // A nil row gives nil here, and so does a row of another class, which is why the next
            // line looks at both pointers.
            auto* typed = dynamic_cast<TvxMacStringListBoxItem*>(row);
            // Only a real row of the wrong kind raises. Nil passes on to SetPopupItem, so a script
            // can clear the link with it.
            if (row && !typed) RaiseScriptError("A menu item is shown by a row of a string list");
            m->SetPopupItem(typed);
        });

    using L = TvxMacMenuItems;
    TatClass* list = SceneBindClass(lib, "TvxMacMenuItems", L::StaticClass());
    LifeCycle(list, true, false);
    SceneMethod<&L::FindCaption>(list, "FindCaption");
    SceneMethod<&L::FindTagString>(list, "FindTagString");
    SceneMethod<&L::FindTag>(list, "FindTag");
    SceneMethod<&L::AddSubmenu>(list, "AddSubmenu");
    SceneMethod<&L::AddSeparator>(list, "AddSeparator");
    // Both directions check the index against the current length: with two items, 0 and 1 are
    // accepted.
    SceneItems<L>(
        list, "Items", [](L* l, int i) { return VarFromObject(l->Items(CheckedIndex(i, l->Count()))); },
        [](L* l, int i, const Variant& v) {
            // The value is checked to be a menu item, which the static_cast depends on.
            auto* source = static_cast<M*>(ValueAsObject(v, M::StaticClass()));
            // Refused before the target is looked up, so a nil write leaves the item at that place
            // as it was.
            model_binding::RefuseNil(source);
            // The item's own copy: the collection's would take the persistent one, which refuses menu items.
            M* target = l->Items(CheckedIndex(i, l->Count()));
            // The cast picks the overload of Assign by its parameter type at compile time; the
            // object passed is the same one. Writing an item to its own place is skipped, as there
            // is nothing to copy.
            if (target != source) target->Assign(static_cast<TOMObject*>(source));
        });
    SceneProperty<&L::Unique, &L::SetUnique>(list, "Unique");
}

void BindPopupMenu(TatLibrary& lib) {
    using P = TvxMacPopupMenu;
    TatClass* menu = SceneBindClass(lib, "TvxMacPopupMenu", P::StaticClass());
    LifeCycle(menu);
    SceneMethod<&P::Popup>(menu, "Popup");
    SceneMethod<&P::ClosePopup>(menu, "ClosePopup");
    SceneMethod<&P::CloseSubPopups>(menu, "CloseSubPopups");
    SceneMethod<&P::Reset>(menu, "Reset");
    SceneMethod<&P::ReadFromMenuItem>(menu, "ReadFromMenuItem");
    SceneMethod<&P::ReadFromPopupMenu>(menu, "ReadFromPopupMenu");
    // The menu fills a std::vector, which a script cannot hold, so the found items are moved over
    // into a TList the script created.
    SceneMethod(menu, "EnumItems", [](P* self, TList* list, bool recursive) {
        model_binding::RefuseNil(list);
        std::vector<TvxMacMenuItem*> items;
        self->EnumItems(items, recursive);
        // The list is not emptied first: calling this twice with one list on a menu of three items
        // leaves six entries. They are plain pointers to the menu's own items, so they must not be
        // used once those items are gone.
        for (TvxMacMenuItem* i : items) list->Add(i);
    });
    SceneProperty<&P::ParentMenuItem>(menu, "ParentMenuItem");

    using B = TvxMacPopupButton;
    TatClass* button = SceneBindClass(lib, "TvxMacPopupButton", B::StaticClass());
    LifeCycle(button);
    SceneMethod<&B::Click>(button, "Click");
    SceneMethod<&B::BeginUpdate>(button, "BeginUpdate");
    SceneMethod<&B::EndUpdate>(button, "EndUpdate");
    SceneMethod<&B::UpdateHotDisplay>(button, "UpdateHotDisplay");
    SceneMethod<&B::OpenPopup>(button, "OpenPopup");
    SceneMethod<&B::ClosePopup>(button, "ClosePopup");
    // Getter only: a script changes the button's menu through the collection returned, where
    // writes by index copy.
    SceneProperty<&B::MenuItems>(button, "MenuItems");
    SceneProperty<&B::IsOpen>(button, "IsOpen");
    SceneProperty<&B::Root>(button, "Root");

    TatClass* message = SceneBindClass(lib, "TvxMacMessagePopup", TvxMacMessagePopup::StaticClass());
    LifeCycle(message);
    SceneMethod<&TvxMacMessagePopup::Show>(message, "Show");
    SceneMethod<&TvxMacMessagePopup::Hide>(message, "Hide");
}

// Shared set-up for the small editors: binds T under the given name, adds its life cycle and
// returns the script class, so that the caller can hang methods on it in the same expression.
template <class T>
TatClass* FocusEditor(TatLibrary& lib, const char* name) {
    TatClass* cls = SceneBindClass(lib, name, T::StaticClass());
    LifeCycle(cls, true, false);
    return cls;
}

// SetFocus is registered per editor with a pointer to that class's own member, so a new editor
// needs its own line here.
void BindEditors(TatLibrary& lib) {
    SceneMethod<&TvxMacMemo::SetFocus>(FocusEditor<TvxMacMemo>(lib, "TvxMacMemo"), "SetFocus");
    SceneMethod<&TvxMacSpinBox::SetFocus>(FocusEditor<TvxMacSpinBox>(lib, "TvxMacSpinBox"), "SetFocus");
    SceneMethod<&TvxMacNumberBox::SetFocus>(FocusEditor<TvxMacNumberBox>(lib, "TvxMacNumberBox"), "SetFocus");
    // Kept in a variable because two methods are added; calling FocusEditor once for each would
    // bind the class twice.
    TatClass* combo = FocusEditor<TvxMacComboTextBox>(lib, "TvxMacComboTextBox");
    SceneMethod<&TvxMacComboTextBox::Paint>(combo, "Paint");
    SceneMethod<&TvxMacComboTextBox::SetFocus>(combo, "SetFocus");
}

} // namespace

// SceneBindClass searches only what is bound so far, so moving one of these calls can change which
// ancestor a class gets, and with it the members scripts see. A class must stay behind any
// ancestor bound in this library.
void BindMacButtonsAndMenus(TatLibrary& lib) {
    BindButtons(lib);
    BindLabels(lib);
    BindStringLists(lib);
    BindMenuItems(lib);
    BindPopupMenu(lib);
    BindEditors(lib);
}

} // namespace zf::cv_dx_scene
