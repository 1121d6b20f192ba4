#pragma once
// Internal to the cvDXscene sources: the control set's key and mouse members as scripts call them. A shift
// state is a bit mask or a set literal, all 32 bits of it; a key character is a text whose first character
// counts (none when empty); after KeyDown or KeyUp only the key code comes back to the script's variable,
// after MouseWheel the handled flag. Buttons are the kit's three.

#include <cstdint>
#include <string>

#include "rtl/utf8.h"
#include "scripting/libraries/cv_dx_scene_kit.h"
#include "vector/scene/object.h"

namespace zf::cv_dx_scene {

inline TShiftState ShiftArg(const Variant& v) {
    return TShiftState::FromBits(SetFromValue(v));
}

// The kit knows the left, right and middle buttons; another ordinal is no button it could press.
inline TMouseButton ButtonArg(int32_t button) {
    if (button < mbLeft || button > mbMiddle) RaiseScriptError("Mouse button " + std::to_string(button) + " is out of range");
    return static_cast<TMouseButton>(button);
}

inline char32_t KeyCharArg(const Variant& v) {
    const std::string text = v.AsString();
    return text.empty() ? U'\0' : Utf8Decode(text, 0).CodePoint;
}

// KeyDown or KeyUp (Key, KeyChar, Shift) of class T.
template <class T, auto Fn>
void SceneKeyMethod(TatClass* cls, const std::string& name) {
    auto& m = cls->BindMethod(name, 3, false, [](VM& vm) {
        script_gui::CheckThread();
        auto* self = SelfAs<T>(vm);
        uint16_t key = static_cast<uint16_t>(ValueAsInteger(vm.ArgValue(0)));
        char32_t keyChar = KeyCharArg(vm.ArgValue(1));
        (self->*Fn)(key, keyChar, ShiftArg(vm.ArgValue(2)));
        vm.WriteBackArg(0, Variant(static_cast<int32_t>(key)));
    });
    m.SetByRefArgs({0, 1});
}

// MouseDown or MouseUp (Button, Shift, X, Y) of class T.
template <class T, auto Fn>
void SceneButtonMethod(TatClass* cls, const std::string& name) {
    SceneMethod(cls, name, [](T* self, int32_t button, Variant shift, float x, float y) {
        (self->*Fn)(ButtonArg(button), ShiftArg(shift), x, y);
    });
}

// MouseMove (Shift, X, Y, Dx, Dy) of class T.
template <class T, auto Fn>
void SceneMoveMethod(TatClass* cls, const std::string& name) {
    SceneMethod(cls, name, [](T* self, Variant shift, float x, float y, float dx, float dy) {
        (self->*Fn)(ShiftArg(shift), x, y, dx, dy);
    });
}

// MouseWheel (Shift, WheelDelta, var Handled) of class T.
template <class T, auto Fn>
void SceneWheelMethod(TatClass* cls, const std::string& name) {
    SceneMethod(cls, name, [](T* self, Variant shift, int32_t delta, bool& handled) {
        (self->*Fn)(ShiftArg(shift), delta, handled);
    });
}

} // namespace zf::cv_dx_scene
