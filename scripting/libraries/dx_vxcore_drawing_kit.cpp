// dx_vxcore: what the drawing and scene groups share (dx_vxcore_drawing_kit.h).

#include "scripting/libraries/dx_vxcore_drawing_kit.h"

#include "platform/script/library.h"
#include "rtl/component.h"
#include "vector/scene/object.h"

namespace zf {

// Helpers that bind kit classes for scripts and keep their members on the main thread.
// MainThreadOnly moves each accessor that is set out of the property record and puts back a lambda
// that runs MainThreadCheck before calling it. SceneClass builds on KitClass and adds the
// constructor and, on request, Destroy, both under the same check. The remaining helpers bind
// members that several control classes share.
TScriptPropertyInfo& MainThreadOnly(TScriptPropertyInfo& p) {
    // An accessor that is not set stays empty. Wrapping it would make a read-only property look
    // writable and then call nothing.
    if (p.Getter)
        p.Getter = [g = std::move(p.Getter)](TObject* o) {
            MainThreadCheck();
            return g(o);
        };
    if (p.Setter)
        p.Setter = [s = std::move(p.Setter)](TObject* o, const Variant& v) {
            MainThreadCheck();
            s(o, v);
        };
    if (p.IndexedGetter)
        p.IndexedGetter = [g = std::move(p.IndexedGetter)](TObject* o, const Variant* ix) {
            MainThreadCheck();
            return g(o, ix);
        };
    if (p.IndexedSetter)
        p.IndexedSetter = [s = std::move(p.IndexedSetter)](TObject* o, const Variant* ix, const Variant& v) {
            MainThreadCheck();
            s(o, ix, v);
        };
    return p;
}

namespace dx_vxcore {

TatClass* KitClass(TatLibrary& lib, TClass cls, const char* ancestor) {
    return lib.BindClass(cls->ClassName, const_cast<TatClass*>(lib.FindClass(ancestor)), cls);
}

TatClass* SceneClass(TatLibrary& lib, TClass cls, const char* ancestor, bool destroy) {
    TatClass* c = KitClass(lib, cls, ancestor);
    MainThreadOnly(c->DefineConstructor("Create", 1, [](VM& vm) {
        // The last argument lets nil through, so an object may be made without an owner; Need
        // passes false there and refuses nil.
        auto* owner = static_cast<TComponent*>(ValueAsObject(vm.ArgValue(0), TComponent::StaticClass(), true));
        // The class comes from the machine and not from cls, so a script that names a descendant
        // gets an instance of that descendant.
        vm.SetResult(VarFromObject(CreateInstance(bindlib::RtlClassOf(vm.MachineClass()), owner)));
    }));
    if (destroy) MainThreadOnly(BindDestroy(c));
    return c;
}

TScriptMethodInfo& Nothing(TatClass* cls, const std::string& name, int argCount) {
    return cls->BindMethod(name, argCount, false, [](VM&) {});
}

void BindMouseMembers(TatClass* cls) {
    using V = TvxVisualObject;
    MainThreadOnly(Method<&V::MouseDown>(cls, "MouseDown"));
    MainThreadOnly(Method<&V::MouseMove>(cls, "MouseMove"));
    MainThreadOnly(Method<&V::MouseUp>(cls, "MouseUp"));
}

void BindKeyDownStub(TatClass* cls) {
    // Positions 0 and 1, Key and KeyChar, are var parameters; Shift at position 2 is passed by
    // value.
    Nothing(cls, "KeyDown", 3).SetByRefArgs({0, 1});
}

} // namespace dx_vxcore
} // namespace zf
