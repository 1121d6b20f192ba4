// cvDXscene: the token editor with its tokens and their controls, its selection variant, and the item
// selector. The controls an editor or a selector holds are its own: a script may reorder them and choose
// among them, never put in or take out a control they do not hold.

#include <cstdint>
#include <string>

#include "controls/item_selector.h"
#include "controls/selection_token_editor.h"
#include "controls/token_editor.h"
#include "platform/lcl/menus.h"
#include "scripting/libraries/cv_dx_scene_events.h"
#include "scripting/libraries/cv_dx_scene_item_lists.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/controls/text_control.h"

namespace zf::cv_dx_scene {

namespace {

void BindTokenData(TatLibrary& lib) {
    using O = TcvArrayObject;
    TatClass* token = SceneBindClass(lib, "TcvArrayObject", O::StaticClass());
    LifeCycle(token);
    // Read as the run time reads an integer, as object handles are: "1,5" is no number here.
    SceneProp<O>(
        token, "Tag", [](O* o) { return Variant(static_cast<int32_t>(o->Tag())); },
        [](O* o, const Variant& v) { o->SetTag(v.AsInteger()); });
    SceneProperty<&O::IsNot, &O::SetIsNot>(token, "IsNot");
    SceneProperty<&O::TagString, &O::SetTagString>(token, "TagString");
    SceneProperty<&O::PopupMenu, &O::SetPopupMenu>(token, "PopupMenu");
    SceneProp<O>(
        token, "Data", [](O* o) { return VarFromObject(o->Data()); },
        [](O* o, const Variant& v) { o->SetData(ValueAsObject(v, TObject::StaticClass(), true)); });

    using L = TcvArrayClass;
    TatClass* tokens = SceneBindClass(lib, "TcvArrayClass", L::StaticClass());
    SceneMethod<&L::AddObject>(tokens, "AddObject");
    SceneMethod<&L::AddLineFeed>(tokens, "AddLineFeed");
    OwnedItems<L, O>(tokens);
}

// The editor's own token control, or a script error.
TvxArrayEditorItem* OwnToken(TvxArrayEditor* editor, TvxArrayEditorItem* item, bool allowNil) {
    if (!item && allowNil) return nullptr;
    if (!item || item->Editor() != editor || editor->Edits()->IndexOf(item) < 0)
        RaiseScriptError("The token is not one of this editor's");
    return item;
}

void BindTokenEditor(TatLibrary& lib) {
    using I = TvxArrayEditorItem;
    TatClass* item = SceneBindClass(lib, "TvxArrayEditorItem", I::StaticClass());
    LifeCycle(item);
    SceneMethod<&I::UpdateContent>(item, "UpdateContent");
    SceneProp<I>(
        item, "DataObject", [](I* o) { return VarFromObject(o->DataObject()); },
        [](I* o, const Variant& v) { o->SetDataObject(ValueAsObject(v, TObject::StaticClass(), true)); });
    SceneProp<I>(item, "LabelObject", [](I* o) { return VarFromObject(o->LabelObject()); });
    SceneProp<I>(
        item, "Data", [](I* o) { return VarFromObject(o->Data()); },
        [](I* o, const Variant& v) {
            o->SetData(static_cast<TcvArrayObject*>(ValueAsObject(v, TcvArrayObject::StaticClass(), true)));
        });
    SceneProp<I>(item, "Editor", [](I* o) { return VarFromObject(o->Editor()); });
    SceneProperty<&I::Text, &I::SetText>(item, "Text");
    SceneProperty<&I::ItemState, &I::SetItemState>(item, "ItemState");

    TatClass* edits = SceneBindClass(lib, "TvxArrayEditorItems", TvxArrayEditorItems::StaticClass());
    ControlItems<TvxArrayEditorItems, I>(edits);

    using E = TvxArrayEditor;
    TatClass* editor = SceneBindClass(lib, "TvxArrayEditor", E::StaticClass());
    LifeCycle(editor);
    SceneMethod<&E::Realign>(editor, "Realign");
    SceneMethod<&E::Paint>(editor, "Paint");
    SceneMethod<&E::ClearContent>(editor, "ClearContent");
    SceneMethod<&E::Clear>(editor, "Clear");
    SceneMethod<&E::Click>(editor, "Click");
    SceneMethod<&E::RefreshContent>(editor, "RefreshContent");
    SceneMethod<&E::UpdateContent>(editor, "UpdateContent");
    SceneMethod<&E::FindItemForArrayObject>(editor, "FindItemForArrayObject");
    // The token leaves the editor with its data object; the editor, its owner, still frees it.
    SceneMethod(editor, "RemoveItem", [](E* self, I* token) { self->RemoveItem(OwnToken(self, token, true)); });
    SceneMethod<&E::ChangeAllItemStates>(editor, "ChangeAllItemStates");
    SceneMethod<&E::EnumWithState>(editor, "EnumWithState");
    SceneProp<E>(editor, "Items", [](E* o) { return VarFromObject(o->Items()); });
    SceneProp<E>(editor, "Edits", [](E* o) { return VarFromObject(o->Edits()); });
    SceneProperty<&E::CommaText>(editor, "CommaText");
    SceneProp<E>(editor, "ActiveItem", [](E* o) { return VarFromObject(o->ActiveItem()); });

    using S = TvxArraySelectionEditor;
    TatClass* selection = SceneBindClass(lib, "TvxArraySelectionEditor", S::StaticClass());
    LifeCycle(selection, true, false);
    SceneMethod(selection, "MouseUp", [](S* self, int32_t button, int32_t shift, float x, float y) {
        self->MouseUp(static_cast<TMouseButton>(button), TShiftState::FromBits(static_cast<uint32_t>(shift)), x, y);
    });
    SceneMethod<&S::ClearContent>(selection, "ClearContent");
    SceneMethod<&S::RefreshContent>(selection, "RefreshContent");
    SceneMethod<&S::InsertItem>(selection, "InsertItem");
    SceneProp<S>(
        selection, "Selected", [](S* o) { return VarFromObject(o->Selected()); },
        [](S* o, const Variant& v) {
            o->SetSelected(OwnToken(o, static_cast<I*>(ValueAsObject(v, I::StaticClass(), true)), true));
        });
}

void BindItemSelector(TatLibrary& lib) {
    using I = TvxMacItemSelectorItem;
    TatClass* item = SceneBindClass(lib, "TvxMacItemSelectorItem", I::StaticClass());
    LifeCycle(item);
    SceneMethod<&I::Realign>(item, "Realign");

    using L = TvxMacItemSelectorItems;
    TatClass* items = SceneBindClass(lib, "TvxMacItemSelectorItems", L::StaticClass());
    SceneMethod<&L::FindItem>(items, "FindItem");
    ControlItems<L, I>(items);

    using S = TvxMacItemSelector;
    TatClass* selector = SceneBindClass(lib, "TvxMacItemSelector", S::StaticClass());
    LifeCycle(selector);
    SceneMethod<&S::Realign>(selector, "Realign");
    SceneMethod<&S::RefreshContent>(selector, "RefreshContent");
    SceneMethod<&S::ClearContent>(selector, "ClearContent");
    SceneMethod<&S::Clear>(selector, "Clear");
    SceneMethod<&S::CreateItem>(selector, "CreateItem");
    SceneMethod<&S::EnumSelected>(selector, "EnumSelected");
    SceneProp<S>(
        selector, "Selected", [](S* o) { return VarFromObject(o->Selected()); },
        [](S* o, const Variant& v) {
            auto* entry = static_cast<I*>(ValueAsObject(v, I::StaticClass(), true));
            if (entry && o->SelectorItems()->IndexOf(entry) < 0)
                RaiseScriptError("The item is not one of this selector's");
            o->SetSelected(entry);
        });
    SceneProp<S>(selector, "SelectorItems", [](S* o) { return VarFromObject(o->SelectorItems()); });
}

} // namespace

void BindTokenEditorAndSelector(TatLibrary& lib) {
    BindTokenData(lib);
    BindTokenEditor(lib);
    BindItemSelector(lib);
}

void BindTokenEditorEvents(TatLibrary& lib) {
    SceneEvent(SceneClass(lib, "tvxarrayeditor"), "OnCanAddItem", &TvxArrayEditor::OnCanAddItem,
               &TvxArrayEditor::SetOnCanAddItem);
}

} // namespace zf::cv_dx_scene
