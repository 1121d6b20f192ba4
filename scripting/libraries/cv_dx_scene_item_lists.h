#pragma once
// Internal to the cvDXscene sources: the Items of the unit's lists. A list that owns its items takes a
// written item as a copy into the one at that place; a list of controls a control keeps takes only a control
// it already holds, which changes places with the one at that index (the keeper frees what it lists, so a
// foreign control must never get in). Indexes out of range are script errors.

#include "scripting/libraries/cv_dx_scene_kit.h"

namespace zf::cv_dx_scene {

template <class L, class Item>
void OwnedItems(TatClass* cls) {
    SceneItems<L>(
        cls, "Items", [](L* l, int i) { return VarFromObject(l->Items(CheckedIndex(i, l->Count()))); },
        [](L* l, int i, const Variant& v) {
            auto* source = static_cast<Item*>(ValueAsObject(v, Item::StaticClass()));
            Item* target = l->Items(CheckedIndex(i, l->Count()));
            if (source != target) target->Assign(source);
        },
        true);
}

template <class L, class Item>
void ControlItems(TatClass* cls) {
    // The plain list's Add and Insert would let any object in.
    SceneMethod(cls, "Add", [](L*, TObject*) -> int32_t { RaiseScriptError("Only a control of this list can take a place in it"); });
    SceneMethod(cls, "Insert", [](L*, int32_t, TObject*) { RaiseScriptError("Only a control of this list can take a place in it"); });
    SceneItems<L>(
        cls, "Items", [](L* l, int i) { return VarFromObject(l->Items(CheckedIndex(i, l->Count()))); },
        [](L* l, int i, const Variant& v) {
            CheckedIndex(i, l->Count());
            const int from = l->IndexOf(ValueAsObject(v, Item::StaticClass()));
            if (from < 0) RaiseScriptError("Only a control of this list can take a place in it");
            l->Exchange(from, i);
        },
        true);
}

} // namespace zf::cv_dx_scene
