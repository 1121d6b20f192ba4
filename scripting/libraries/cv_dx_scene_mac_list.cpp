// cvDXscene: the control set's list box with its rows, the list of rows a selection is handed in, and the
// scroll box under it. Rows and indexes are checked: a row the script freed is not reached through a list
// that still holds it, and the list box answers nil past its rows.

#include "controls/mac_list_box.h"
#include "scripting/libraries/cv_dx_scene_input.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "vector/controls/check_boxes.h"
#include "vector/scene/shapes.h"

namespace zf::cv_dx_scene {

namespace {

// Rows are built with a TComponent owner passed by the script, and their destroy entry goes
// through MainOnly, the same pairing the list box and the popup of rows use. A plain LifeCycle
// would lose both.
void BindListBoxItem(TatLibrary& lib) {
    using I = TvxMacListBoxItem;
    TatClass* cls = SceneBindClass(lib, "TvxMacListBoxItem", I::StaticClass());
    OwnerConstructor<I, TComponent>(cls);
    MainOnly(BindDestroy(cls));
    SceneMethod<&I::Paint>(cls, "Paint");
    SceneMethod<&I::Realign>(cls, "Realign");
    SceneMethod<&I::ListBox>(cls, "ListBox");
    SceneMethod<&I::GetParentComponent>(cls, "GetParentComponent");
    SceneMethod<&I::PrevSibling>(cls, "PrevSibling");
    SceneMethod<&I::NextSibling>(cls, "NextSibling");
    SceneMethod<&I::BeginAutoDrag>(cls, "BeginAutoDrag");
    SceneMethod<&I::DragEnd>(cls, "DragEnd");

    SceneProperty<&I::HasSubItems, &I::SetHasSubItems>(cls, "HasSubItems");
    SceneProperty<&I::InputText, &I::SetInputText>(cls, "InputText");
    SceneProperty<&I::ReadOnly, &I::SetReadOnly>(cls, "ReadOnly");
    SceneProperty<&I::ShowCheck, &I::SetShowCheck>(cls, "ShowCheck");
    SceneProperty<&I::ShowInput, &I::SetShowInput>(cls, "ShowInput");
    SceneProperty<&I::ShowSimpleInput, &I::SetShowSimpleInput>(cls, "ShowSimpleInput");
    SceneProperty<&I::ShowSearch, &I::SetShowSearch>(cls, "ShowSearch");
    SceneProperty<&I::ShowMemo, &I::SetShowMemo>(cls, "ShowMemo");
    SceneProperty<&I::ShowNumber, &I::SetShowNumber>(cls, "ShowNumber");
    SceneProperty<&I::ShowSpin, &I::SetShowSpin>(cls, "ShowSpin");
    SceneProperty<&I::ShowCombo, &I::SetShowCombo>(cls, "ShowCombo");
    SceneProperty<&I::Checkbox>(cls, "Checkbox");
    // Editor has a getter and no setter, so scripts can reach the row's editor but cannot put
    // another in its place.
    SceneProp<I>(cls, "Editor", [](I* i) { return VarFromObject(i->GetEditor()); });
    // This writes the row's own flag through SetIsSelectedFlag. Selecting through the list is a
    // separate path: Selected, SelectedItems and the Select methods of TvxMacListBox.
    SceneProperty<&I::IsSelected, &I::SetIsSelectedFlag>(cls, "_IsSelected");
}

// The row at i of the list, or a script error: past the end, a row the script freed, or no row at all.
TvxMacListBoxItem* RowAt(TvxMacListBoxItems* list, int i) {
    // The index is checked before the raw read below uses it. With three rows, 0 to 2 pass and 3
    // ends in the script error.
    CheckedIndex(i, list->Count());
    // The bare pointer is read from the TList base and tested before the typed Items hands it out,
    // so a stale row ends in an error instead of reaching the script.
    if (ScriptFreedObject(static_cast<TObject*>(list->TList::Items(i)))) RaiseScriptError("The row at that place was freed");
    return list->Items(i);
}

// Refuses nil and returns the same pointer, so the check can stand inside the call that stores the
// row and is done before the list changes.
TvxMacListBoxItem* RowArg(TvxMacListBoxItem* row) {
    model_binding::RefuseNil(row);
    return row;
}

// Add, Insert and the Items setter follow one pattern: RowArg, store, then
// WatchScriptObjectInList. A new way of putting rows in needs the watch as well, or a freed row
// would stay in the list.
void BindListBoxItems(TatLibrary& lib) {
    using L = TvxMacListBoxItems;
    TatClass* cls = SceneBindClass(lib, "TvxMacListBoxItems", L::StaticClass());
    LifeCycle(cls);
    // The list does not own its rows: a script's row leaves it when the row goes.
    SceneMethod(cls, "Add", [](L* l, TvxMacListBoxItem* row) {
        // The position is kept because the watch still has to be set before returning. If RowArg
        // raises, nothing has been added and nothing is watched.
        const int at = l->Add(RowArg(row));
        WatchScriptObjectInList(l, row);
        return at;
    });
    SceneMethod(cls, "Insert", [](L* l, int32_t at, TvxMacListBoxItem* row) {
        // The position goes to TList::Insert as given, without CheckedIndex, so the range allowed
        // here is the base list's own.
        l->TList::Insert(at, RowArg(row));
        WatchScriptObjectInList(l, row);
    });
    SceneMethod<&L::Remove>(cls, "Remove");
    SceneMethod<&L::Clear>(cls, "Clear");
    SceneMethod(cls, "Delete", [](L* l, int32_t i) { l->Delete(CheckedIndex(i, l->Count())); });
    SceneItems<L>(
        cls, "Items", [](L* l, int i) { return VarFromObject(RowAt(l, i)); },
        [](L* l, int i, const Variant& v) {
            auto* row = static_cast<TvxMacListBoxItem*>(ValueAsObject(v, TvxMacListBoxItem::StaticClass()));
            // Both checks are arguments of the call, so they finish before SetItems runs: a bad
            // index or a nil row leaves the list as it was.
            l->SetItems(CheckedIndex(i, l->Count()), RowArg(row));
            WatchScriptObjectInList(l, row);
        });
}

// SceneBindClass needs a parent's entry to exist already, which is why the scroll box is bound
// ahead of the list box.
void BindListBox(TatLibrary& lib) {
    TatClass* scroll = SceneBindClass(lib, "TvxMacScrollBox", TvxMacScrollBox::StaticClass());
    LifeCycle(scroll, true, false);
    SceneMethod<&TvxMacScrollBox::Realign>(scroll, "Realign");

    using B = TvxMacListBox;
    using Row = TvxMacListBoxItem;
    TatClass* cls = SceneBindClass(lib, "TvxMacListBox", B::StaticClass());
    OwnerConstructor<B, TComponent>(cls);
    MainOnly(BindDestroy(cls));
    SceneMethod<&B::Paint>(cls, "Paint");
    SceneMethod<&B::EndUpdate>(cls, "EndUpdate");
    SceneMethod<&B::Realign>(cls, "Realign");
    SceneMethod<&B::RemoveObject>(cls, "RemoveObject");
    SceneButtonMethod<B, &B::MouseDown>(cls, "MouseDown");
    SceneMoveMethod<B, &B::MouseMove>(cls, "MouseMove");
    SceneButtonMethod<B, &B::MouseUp>(cls, "MouseUp");
    SceneWheelMethod<B, &B::MouseWheel>(cls, "MouseWheel");
    SceneMethod<&B::ItemClass>(cls, "ItemClass");
    SceneMethod<&B::ItemByPoint>(cls, "ItemByPoint");
    // Scripts know this as ItemByIndex. It reaches the same RowByIndex as the Items property
    // below, so the two give the same answer for the same index.
    SceneMethod<&B::RowByIndex>(cls, "ItemByIndex");
    SceneMethod<&B::ItemByTagObject>(cls, "ItemByTagObject");
    SceneMethod<&B::ItemAtMousePos>(cls, "ItemAtMousePos");
    SceneMethod<&B::AddItem>(cls, "AddItem");
    SceneMethod<&B::Clear>(cls, "Clear");
    SceneMethod(cls, "EnumItems", NotNil<&B::EnumItems>());
    SceneMethod(cls, "EnumSelectedItems", NotNil<&B::EnumSelectedItems>());
    SceneMethod<&B::SelectAll>(cls, "SelectAll");
    SceneMethod<&B::SelectNone>(cls, "SelectNone");
    SceneMethod<&B::SelectInvert>(cls, "SelectInvert");
    SceneMethod<&B::ClearSelection>(cls, "ClearSelection");
    SceneMethod<&B::UpdateSelection>(cls, "UpdateSelection");
    SceneMethod<&B::SelectRange>(cls, "SelectRange");
    // The lambda settles the signature scripts get: two rows, not two indexes.
    SceneMethod(cls, "Exchange", [](B* b, Row* a, Row* c) { b->Exchange(a, c); });
    SceneMethod<&B::AddObject>(cls, "AddObject");

    SceneProperty<&B::Rows>(cls, "Rows");
    SceneProperty<&B::Count>(cls, "Count");
    SceneProperty<&B::CountSelected>(cls, "CountSelected");
    SceneProperty<&B::HasSelected>(cls, "HasSelected");
    SceneProp<B>(
        cls, "Selected", [](B* b) { return VarFromObject(b->Selected()); },
        [](B* b, const Variant& v) { b->SetSelected(script_bind::FromScript<Row*>(v)); });
    SceneProperty<&B::SelectedItems, &B::SetSelectedItems>(cls, "SelectedItems");
    SceneProperty<&B::SelectionRect>(cls, "SelectionRect");
    // Reading past the rows gives nil here, while Items of TvxMacListBoxItems raises an error
    // through RowAt. There is no setter, so rows are not replaced by index on the list box itself.
    SceneItems<B>(cls, "Items", [](B* b, int i) { return VarFromObject(b->RowByIndex(i)); });
}

} // namespace

// Rows come first because the list of rows and the list box both take and return them.
void BindMacListBox(TatLibrary& lib) {
    BindListBoxItem(lib);
    BindListBoxItems(lib);
    BindListBox(lib);
}

} // namespace zf::cv_dx_scene
