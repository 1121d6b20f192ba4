#pragma once
// What the dx_vxcore groups of drawing and scene classes share beside dx_vxcore_parts.h: classes bound
// below ancestors the library may not bind, scene classes with their owner constructor and Destroy,
// properties held to the main thread, and object arguments that must not be nil.

#include <string>
#include <utility>

#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/dx_vxcore_events.h"
#include "scripting/libraries/dx_vxcore_parts.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "scripting/libraries/model_binding_kit.h"

namespace zf {

// A bound property read and written on the main thread only (the method form is in dx_vxcore_parts.h).
TScriptPropertyInfo& MainThreadOnly(TScriptPropertyInfo& p);

namespace dx_vxcore {

using namespace script_bind;
using model_binding::NotNil;
using model_binding::RefuseNil;
using vx_events::BindVxEvent;
using vx_records::ColorFromScript;
using vx_records::ColorToScript;
using VM = TatVirtualMachine;

// Binds the runtime class under its name, below the class this library bound as `ancestor` (lower case;
// none when the library binds no such class).
TatClass* KitClass(TatLibrary& lib, TClass cls, const char* ancestor);
// A scene class under `ancestor` with its own Create(AOwner) (the object of the class the script named,
// owned by AOwner when given) and, when `destroy`, Destroy; both on the main thread only.
TatClass* SceneClass(TatLibrary& lib, TClass cls, const char* ancestor, bool destroy = true);
// GetRect, GetOffset and ProcessEffect, which the effect base and every effect register.
void BindEffectGeometry(TatClass* effect);
// A method that does nothing with its arguments.
TScriptMethodInfo& Nothing(TatClass* cls, const std::string& name, int argCount);
// MouseDown, MouseMove and MouseUp of a control, each its virtual member.
void BindMouseMembers(TatClass* cls);
// KeyDown(Key, KeyChar, Shift) that reaches no key handling: its variables keep their values.
void BindKeyDownStub(TatClass* cls);

// Object argument i of class T; nil fails the script.
template <class T>
T* Need(VM& vm, int i) {
    return static_cast<T*>(ValueAsObject(vm.ArgValue(i), T::StaticClass(), false));
}

} // namespace dx_vxcore
} // namespace zf
