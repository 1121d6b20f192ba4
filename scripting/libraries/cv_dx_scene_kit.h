#pragma once
// Internal to the cvDXscene sources: binding lines whose members run on the main thread only (the layered
// image and its parts are scene objects), and the members every class of the unit answers the same way.
// Records cross as the vector kit's record wrappers (dx_vxcore_records.h).

#include <functional>
#include <string>
#include <utility>

#include "platform/script/gui/binding_kit.h"
#include "scripting/libraries/cv_dx_scene_parts.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "scripting/libraries/model_binding_kit.h"

namespace zf::cv_dx_scene {

using namespace script_bind;
using model_binding::NotNil;

inline void MainOnly(TScriptMethodInfo& m) {
    m.Method = script_gui::OnMain(std::move(m.Method));
}
inline void MainOnly(TScriptPropertyInfo& p) {
    if (p.Getter) p.Getter = script_gui::GetOnMain(std::move(p.Getter));
    if (p.Setter) p.Setter = script_gui::SetOnMain(std::move(p.Setter));
    if (p.IndexedGetter)
        p.IndexedGetter = [g = std::move(p.IndexedGetter)](TObject* o, const Variant* ix) {
            script_gui::CheckThread();
            return g(o, ix);
        };
    if (p.IndexedSetter)
        p.IndexedSetter = [s = std::move(p.IndexedSetter)](TObject* o, const Variant* ix, const Variant& v) {
            script_gui::CheckThread();
            s(o, ix, v);
        };
}

template <auto Fn>
void SceneMethod(TatClass* cls, const std::string& name) {
    MainOnly(Method<Fn>(cls, name));
}
template <class F>
void SceneMethod(TatClass* cls, const std::string& name, F f) {
    MainOnly(Method(cls, name, std::move(f)));
}
template <auto Get, auto Set = nullptr>
void SceneProperty(TatClass* cls, const std::string& name) {
    MainOnly(Property<Get, Set>(cls, name));
}
// A property of class T written by hand: `get` gives the script value, `set` (when given) takes it.
template <class T, class G, class S = std::nullptr_t>
void SceneProp(TatClass* cls, const std::string& name, G get, S set = nullptr) {
    std::function<void(TObject*, const Variant&)> setter;
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
        setter = [set](TObject* o, const Variant& v) { set(static_cast<T*>(o), v); };
    MainOnly(cls->BindProperty(name, [get](TObject* o) { return Variant(get(static_cast<T*>(o))); }, std::move(setter)));
}
// An indexed property of class T with one index.
template <class T, class G, class S = std::nullptr_t>
void SceneItems(TatClass* cls, const std::string& name, G get, S set = nullptr, bool isDefault = false) {
    std::function<void(TObject*, const Variant*, const Variant&)> setter;
    if constexpr (!std::is_same_v<S, std::nullptr_t>)
        setter = [set](TObject* o, const Variant* ix, const Variant& v) { set(static_cast<T*>(o), ValueAsInteger(ix[0]), v); };
    MainOnly(cls->BindIndexedProperty(
        name, 1, [get](TObject* o, const Variant* ix) { return Variant(get(static_cast<T*>(o), ValueAsInteger(ix[0]))); },
        std::move(setter), isDefault));
}

// Index i of a list of n items, or a script error.
inline int CheckedIndex(int i, int n) {
    if (i < 0 || i >= n) RaiseScriptError("List index out of bounds (" + std::to_string(i) + ")");
    return i;
}

// An object's set-up and tear-down run with its creation and its freeing only: run again on a living
// object they would make its parts twice or free them while it still uses them.
inline void LifeCycle(TatClass* cls, bool afterConstruction = true, bool beforeDestruction = true) {
    if (afterConstruction)
        cls->BindMethod("AfterConstruction", 0, false,
                        [](VM&) { RaiseScriptError("AfterConstruction runs only when the object is made"); });
    if (beforeDestruction)
        cls->BindMethod("BeforeDestruction", 0, false,
                        [](VM&) { RaiseScriptError("BeforeDestruction runs only when the object is freed"); });
}

// Create(Owner) on the class the script named; the owner is of class Owner, nil allowed.
template <class T, class Owner>
void OwnerConstructor(TatClass* cls) {
    MainOnly(cls->DefineConstructor("Create", 1, [](VM& vm) {
        auto* owner = static_cast<Owner*>(ValueAsObject(vm.ArgValue(0), Owner::StaticClass(), true));
        const TatClass* called = vm.MachineClass();
        TClass made = called && called->RtlClass() ? called->RtlClass() : T::StaticClass();
        vm.SetResult(VarFromObject(made == T::StaticClass() ? Create<T>(owner) : CreateInstance(made, owner)));
    }));
}

} // namespace zf::cv_dx_scene
