// dx_vxcore: the item views (list boxes and their items, combo boxes with their drop-down list, the image
// list box with its loading thread, the tree view and its items), on the main thread only. Items[i] and
// Images[i] refuse an index outside the list; ItemByIndex answers nil there, as the view does. A script's
// compare routine gives the view its order. The drop-down list a combo box owns cannot be replaced.

#include <string>

#include "scripting/libraries/dx_vxcore_drawing_kit.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/image_list_box.h"
#include "vector/controls/list_box.h"
#include "vector/controls/string_list_box.h"
#include "vector/controls/tree_view.h"
#include "vector/core/bitmap.h"
#include "vector/scene/image_object.h"
#include "vector/scene/text_object.h"

namespace zf::dx_vxcore_lists {

using namespace dx_vxcore;
using V = TvxVisualObject;

// An indexed property of items read through Get(i); an index outside [0, Count) is a script error.
template <auto Count, auto Get>
TScriptPropertyInfo& CheckedItems(TatClass* c, const char* name) {
    using L = typename TCallable<decltype(Get)>::Class;
    // The main-thread guard is put on here, so callers pass just the class and the name and do not
    // wrap the result again. The nullptr at the end stands where a setter would go, which leaves
    // the property read-only.
    return MainThreadOnly(c->BindIndexedProperty(
        name, 1,
        [](TObject* o, const Variant* index) {
            // L is the class Get belongs to, so Count may be a member inherited from a base of L.
            // The cast gives null for an object of another class and is not tested, so bind this
            // only to the script class of L or a descendant.
            auto* self = dynamic_cast<L*>(o);
            const int i = ValueAsInteger(index[0]);
            // The test must come before Get. With a Count of 3, indexes 0 to 2 pass, while 3 and
            // -1 raise the error with the number in brackets; an empty list refuses every index.
            // Count is read at each access, so the range follows items added or removed.
            if (i < 0 || i >= (self->*Count)()) RaiseScriptError("List index out of bounds (" + std::to_string(i) + ")");
            return VarFromObject((self->*Get)(i));
        },
        nullptr));
}

void BindListBox(TatClass* c) {
    using L = TvxListBox;
    MainThreadOnly(Method<&L::ItemClass>(c, "ItemClass"));
    MainThreadOnly(Method<&L::Clear>(c, "Clear"));
    MainThreadOnly(Method<&L::SelectAll>(c, "SelectAll"));
    MainThreadOnly(Method<&L::ClearSelection>(c, "ClearSelection"));
    MainThreadOnly(Method<&L::SelectRange>(c, "SelectRange"));
    MainThreadOnly(Method<&L::ContentHeight>(c, "ContentHeight"));
    MainThreadOnly(Method<&L::ItemByPoint>(c, "ItemByPoint"));
    MainThreadOnly(Method<&L::ItemByIndex>(c, "ItemByIndex"));
    MainThreadOnly(Method(c, "Exchange", [](L* self, TvxListBoxItem* a, TvxListBoxItem* b) { self->Exchange(a, b); }));
    MainThreadOnly(Method(c, "AddObject", NotNil<&L::AddObject>()));
    MainThreadOnly(Property<&L::Count>(c, "Count"));
    // A getter alone: a script cannot assign the selected item here, unlike Selected of the tree
    // view, which has a checked setter.
    MainThreadOnly(Property<&L::Selected>(c, "Selected"));
    CheckedItems<&L::Count, &L::Items>(c, "Items");
    BindVxEvent<&L::SetOnChange>(c, "OnChange");
    BindVxEvent<&L::SetOnChangeCheck>(c, "OnChangeCheck");
    BindVxEvent<&L::SetOnCompare>(c, "OnCompare");
    BindVxEvent<&L::SetOnDragChange>(c, "OnDragChange");
}

// Members taken from V are named through the base class. A call through such a pointer still runs
// the combo box's own override where the method is virtual, so Paint or Realign need not be named
// through B.
void BindComboBox(TatClass* c) {
    using B = TvxComboBox;
    MainThreadOnly(Method<&V::DesignClick>(c, "DesignClick"));
    MainThreadOnly(Method<&B::ItemClass>(c, "ItemClass"));
    MainThreadOnly(Method<&V::Paint>(c, "Paint"));
    MainThreadOnly(Method<&V::PaintChildren>(c, "PaintChildren"));
    MainThreadOnly(Method<&V::Realign>(c, "Realign"));
    MainThreadOnly(Method<&B::Clear>(c, "Clear"));
    MainThreadOnly(Method<&B::DropDown>(c, "DropDown"));
    MainThreadOnly(Method<&B::IndexOf>(c, "IndexOf"));
    MainThreadOnly(Method<&B::AddItem>(c, "AddItem"));
    MainThreadOnly(Method(c, "AddObject", NotNil<&B::AddObject>()));
    // The absence of a setter is what keeps the owned list in place; a script works on the object
    // it gets from here.
    MainThreadOnly(Property<&B::ListBox>(c, "ListBox"));
    MainThreadOnly(Property<&B::Count>(c, "Count"));
    BindVxEvent<&B::SetOnChange>(c, "OnChange");
    BindVxEvent<&B::SetOnBeforeDropDown>(c, "OnBeforeDropDown");
}

// The thread is made suspended for the image, file and flag in the script's order; nothing here starts it.
void BindImageThread(TatLibrary& lib) {
    TatClass* c = KitClass(lib, TvxImageThread::StaticClass(), "tthread");
    MainThreadOnly(c->DefineConstructor("Create", 3, [](VM& vm) {
        auto* image = static_cast<TvxImage*>(ValueAsObject(vm.ArgValue(0), TvxImage::StaticClass(), true));
        const std::string file = vm.ArgValue(1).AsString();
        const bool thumbnail = vm.ArgValue(2).AsBoolean();
        // The order changes here: the script passes image, file, flag, while the thread takes
        // image, flag, file. Create(img, 'a.png', True) constructs the thread with img, true and
        // 'a.png'.
        vm.SetResult(VarFromObject(Create<TvxImageThread>(image, thumbnail, file)));
    }));
    // BindDestroy hands back the method it bound, so the guard can be wrapped round it and the
    // thread check runs before anything is freed.
    MainThreadOnly(BindDestroy(c));
}

void BindImageListBox(TatClass* c) {
    using I = TvxImageListBox;
    MainThreadOnly(Method<&I::AddFolder>(c, "AddFolder"));
    MainThreadOnly(Method<&I::AddFile>(c, "AddFile"));
    MainThreadOnly(Method<&I::AddBitmap>(c, "AddBitmap"));
    MainThreadOnly(Method<&I::Clear>(c, "Clear"));
    // The limit is Count: with two images, 0 and 1 are valid. Count itself is not bound again,
    // since it comes with the ancestor tvxlistbox.
    CheckedItems<&I::Count, &I::Images>(c, "Images");
    MainThreadOnly(Property<&I::SelectedFileName>(c, "SelectedFileName"));
    MainThreadOnly(Property<&I::SelectedImage>(c, "SelectedImage"));
}

void BindTreeViewItem(TatClass* c) {
    using T = TvxTreeViewItem;
    MainThreadOnly(Method<&V::Paint>(c, "Paint"));
    MainThreadOnly(Method<&V::Realign>(c, "Realign"));
    MainThreadOnly(Method<&T::BeginDrag>(c, "BeginDrag"));
    MainThreadOnly(Method<&T::StopDrag>(c, "StopDrag"));
    MainThreadOnly(Method(c, "AddObject", NotNil<&T::AddObject>()));
    MainThreadOnly(Method(c, "RemoveObject", NotNil<&T::RemoveObject>()));
    MainThreadOnly(Method<&T::ItemClass>(c, "ItemClass"));
    MainThreadOnly(Method<&T::ItemByPoint>(c, "ItemByPoint"));
    MainThreadOnly(Method<&T::ItemByIndex>(c, "ItemByIndex"));
    MainThreadOnly(Method<&T::PrevSibling>(c, "PrevSibling"));
    MainThreadOnly(Method<&T::NextSibling>(c, "NextSibling"));
    MainThreadOnly(Method<&T::PrevSiblingFor>(c, "PrevSiblingFor"));
    MainThreadOnly(Method<&T::NextSiblingFor>(c, "NextSiblingFor"));
    MainThreadOnly(Method<&T::TreeView>(c, "TreeView"));
    MainThreadOnly(Method<&T::Level>(c, "Level"));
    MainThreadOnly(Property<&T::Count>(c, "Count"));
    MainThreadOnly(Property<&T::GlobalIndex, &T::SetGlobalIndex>(c, "GlobalIndex"));
    // The limit is this item's own Count, not that of the tree it stands in.
    CheckedItems<&T::Count, &T::Items>(c, "Items");
    MainThreadOnly(Property<&T::Button>(c, "Button"));
    BindVxEvent<&T::SetOnCanCollapse>(c, "OnCanCollapse");
    BindVxEvent<&T::SetOnCanExpand>(c, "OnCanExpand");
    BindVxEvent<&T::SetOnCanSelect>(c, "OnCanSelect");
    BindVxEvent<&T::SetOnExpandedChanged>(c, "OnExpandedChanged");
}

void BindTreeView(TatClass* c) {
    using T = TvxTreeView;
    using I = TvxTreeViewItem;
    MainThreadOnly(Method<&T::ItemClass>(c, "ItemClass"));
    MainThreadOnly(Method<&V::EndUpdate>(c, "EndUpdate"));
    MainThreadOnly(Method<&T::Clear>(c, "Clear"));
    MainThreadOnly(Method<&T::ExpandAll>(c, "ExpandAll"));
    MainThreadOnly(Method<&T::CollapseAll>(c, "CollapseAll"));
    MainThreadOnly(Method<&T::SelectNone>(c, "SelectNone"));
    MainThreadOnly(Method<&T::ItemByPoint>(c, "ItemByPoint"));
    MainThreadOnly(Method<&T::ItemByIndex>(c, "ItemByIndex"));
    MainThreadOnly(Method<&T::ItemByGlobalIndex>(c, "ItemByGlobalIndex"));
    MainThreadOnly(Method<&T::PreviousItem>(c, "PreviousItem"));
    MainThreadOnly(Method<&T::NextItem>(c, "NextItem"));
    // The first and last selectable items of the whole tree: the item given is checked and not otherwise used.
    MainThreadOnly(Method(c, "FirstItem", [](T* self, I*) { return self->FirstItem(); }));
    MainThreadOnly(Method(c, "LastItem", [](T* self, I*) { return self->LastItem(); }));
    MainThreadOnly(Method(c, "AddObject", NotNil<&T::AddObject>()));
    BindMouseMembers(c);
    BindKeyDownStub(c);
    // No tree method is handed over for KeyUp, just the shape of the call: three arguments, with 0
    // and 1 passed by reference. Changing either changes what a script's call has to look like.
    Nothing(c, "KeyUp", 3).SetByRefArgs({0, 1});
    MainThreadOnly(Property<&T::Count>(c, "Count"));
    MainThreadOnly(Property<&T::GlobalCount>(c, "GlobalCount"));
    MainThreadOnly(Property<&T::CountExpanded>(c, "CountExpanded"));
    MainThreadOnly(Property<&T::CountSelected>(c, "CountSelected"));
    // An item of another tree (or of none) would stay in this one's selection after it is freed.
    MainThreadOnly(c->BindProperty(
        "Selected", [](TObject* o) { return VarFromObject(dynamic_cast<T*>(o)->GetSelected()); },
        [](TObject* o, const Variant& v) {
            auto* self = dynamic_cast<T*>(o);
            auto* item = FromScript<I*>(v);
            // A nil skips the test and goes on to SetSelected as a null item. If an item of tree B
            // is assigned to tree A, TreeView() gives B, which is not self, and the error comes
            // before SetSelected, so the selection of A stays as it was.
            if (item && item->TreeView() != self) RaiseScriptError("The item is not in this tree view");
            self->SetSelected(item);
        }));
    // The limit is Count and not GlobalCount: with a Count of 2 and a GlobalCount of 7, Items[2]
    // is already an error.
    CheckedItems<&T::Count, &T::Items>(c, "Items");
    MainThreadOnly(Property<&T::ItemWidth, &T::SetItemWidth>(c, "ItemWidth"));
    BindVxEvent<&T::SetOnChange>(c, "OnChange");
    BindVxEvent<&T::SetOnChangeCheck>(c, "OnChangeCheck");
    BindVxEvent<&T::SetOnCompare>(c, "OnCompare");
    BindVxEvent<&T::SetOnDragChange>(c, "OnDragChange");
}

} // namespace zf::dx_vxcore_lists

namespace zf {

// Order matters: a class is registered before those that name it as ancestor, such as tvxlistbox
// before the string and image list boxes. The ancestors not bound here, such as tvxscrollbox and
// tvxtextcontrol, have to be registered by groups that run earlier.
void RegisterVxListsAndTrees(TatLibrary& lib) {
    using namespace dx_vxcore;
    using V = TvxVisualObject;
    TatClass* item = SceneClass(lib, TvxListBoxItem::StaticClass(), "tvxtextcontrol");
    MainThreadOnly(Method<&V::Paint>(item, "Paint"));
    MainThreadOnly(Property<&TvxListBoxItem::CheckBox>(item, "CheckBox"));
    dx_vxcore_lists::BindListBox(SceneClass(lib, TvxListBox::StaticClass(), "tvxscrollbox"));
    // Nothing is bound on this class itself; the ancestor tvxlistbox supplies its list members, so
    // a change in BindListBox reaches the drop-down list too.
    SceneClass(lib, TvxComboListBox::StaticClass(), "tvxlistbox");
    dx_vxcore_lists::BindComboBox(SceneClass(lib, TvxComboBox::StaticClass(), "tvxcontrol"));
    TatClass* strings = SceneClass(lib, TvxStringListBox::StaticClass(), "tvxlistbox");
    MainThreadOnly(Method<&TvxStringListBox::EndUpdate>(strings, "EndUpdate"));
    BindVxEvent<&TvxStringListBox::SetOnItemPaint>(strings, "OnItemPaint");
    TatClass* stringCombo = SceneClass(lib, TvxStringComboBox::StaticClass(), "tvxcombobox");
    // The ancestor tvxcombobox already has a Clear, bound to TvxComboBox's method. Naming this
    // class's own method reaches its version whether or not Clear is virtual.
    MainThreadOnly(Method<&TvxStringComboBox::Clear>(stringCombo, "Clear"));
    SceneClass(lib, TvxHorzListBox::StaticClass(), "tvxlistbox", false);
    dx_vxcore_lists::BindImageThread(lib);
    // The Text method added below gives a null pointer when the item's TextObject is not a
    // TvxText, because dynamic_cast does not raise an error for pointers.
    TatClass* imageItem = KitClass(lib, TvxImageListBoxItem::StaticClass(), "tvxlistboxitem");
    // The item's text part (its file name), not its Text.
    MainThreadOnly(Method(imageItem, "Text",
                          [](TvxImageListBoxItem* self) { return dynamic_cast<TvxText*>(self->TextObject()); }));
    dx_vxcore_lists::BindImageListBox(SceneClass(lib, TvxImageListBox::StaticClass(), "tvxlistbox", false));
    KitClass(lib, TvxHudImageListBox::StaticClass(), "tvximagelistbox");
    SceneClass(lib, TvxHorzImageListBox::StaticClass(), "tvximagelistbox", false);
    KitClass(lib, TvxHudHorzImageListBox::StaticClass(), "tvxhorzimagelistbox");
    // Each of these HUD classes descends from its plain counterpart and binds nothing more. The
    // horizontal one hangs under tvxhorzlistbox, not under tvxhudlistbox, so a member added to the
    // HUD list box alone would not reach it.
    SceneClass(lib, TvxHudListBox::StaticClass(), "tvxlistbox", false);
    SceneClass(lib, TvxHudHorzListBox::StaticClass(), "tvxhorzlistbox", false);
    SceneClass(lib, TvxHudStringListBox::StaticClass(), "tvxstringlistbox", false);
    SceneClass(lib, TvxHudComboBox::StaticClass(), "tvxcombobox", false);
    SceneClass(lib, TvxHudStringComboBox::StaticClass(), "tvxstringcombobox", false);
    dx_vxcore_lists::BindTreeViewItem(SceneClass(lib, TvxTreeViewItem::StaticClass(), "tvxtextcontrol", false));
    dx_vxcore_lists::BindTreeView(SceneClass(lib, TvxTreeView::StaticClass(), "tvxscrollbox"));
}

} // namespace zf
