// OMPublic's window, control, clipboard, resource and colour routines. Whatever touches forms, controls or
// the clipboard runs on the main thread only. Window handles have no meaning on this desktop: routines that
// give one answer 0, and forms are passed as the objects they are.
#include "helpers/colors.h"
#include "helpers/ui/clipboard_routines.h"
#include "helpers/ui/window_helpers.h"
#include "layout/bitmap/layout_bitmap.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/frames.h"
#include "platform/lcl/icon.h"
#include "platform/lcl/lcl_types.h"
#include "platform/script/gui/binding_kit.h"
#include "rtl/streams.h"
#include "rtl/string_utils.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/om_public_library.h"
#include "vector/core/bitmap.h"

namespace zf::om_public {

namespace {

using script_gui::OnMain;

// A class the script names by its text: a registered class, else one that the object or the objects
// above it (its parents, or its owners) are or descend from; an unknown name fails the script.
template <class Up>
TClass ClassNamed(VM& vm, int i, TObject* start, Up up) {
    const std::string name = Txt(vm, i);
    if (TClass cls = GetClass(name)) return cls;
    for (TObject* o = start; o; o = up(o))
        for (TClass k = o->ClassType(); k; k = k->ClassParent)
            if (SameText(k->ClassName, name)) return k;
    RaiseScriptError("Unknown class: '" + name + "'");
}
TClass ParentClassArg(VM& vm, int i, TControl* control) {
    return ClassNamed(vm, i, control, [](TObject* o) -> TObject* { return static_cast<TControl*>(o)->Parent(); });
}
TClass OwnerClassArg(VM& vm, int i, TComponent* component) {
    return ClassNamed(vm, i, component, [](TObject* o) -> TObject* { return static_cast<TComponent*>(o)->Owner(); });
}

void Colour(TatLibrary& lib, const char* name, TColor (*routine)(TColor)) {
    Fn(lib, name, 1, [routine](VM& vm) { vm.SetResult(routine(vm.ArgValue(0).AsInteger())); });
}
void TwoColours(TatLibrary& lib, const char* name, TColor (*routine)(TColor, TColor)) {
    Fn(lib, name, 2, [routine](VM& vm) { vm.SetResult(routine(vm.ArgValue(0).AsInteger(), vm.ArgValue(1).AsInteger())); });
}
void ColourByMode(TatLibrary& lib, const char* name, int32_t (*routine)(int32_t, int)) {
    Fn(lib, name, 2, [routine](VM& vm) { vm.SetResult(routine(vm.ArgValue(0).AsInteger(), vm.ArgValue(1).AsInteger())); });
}
void NoHandle(TatLibrary& lib, const char* name, int args) {
    Fn(lib, name, args, [](VM& vm) { vm.SetResult(0); });
}
void ControlProc(TatLibrary& lib, const char* name, void (*routine)(TControl*)) {
    Proc(lib, name, 1, OnMain([routine](VM& vm) { routine(Obj<TControl>(vm, 0)); }));
}

} // namespace

void InitWindowRoutines(TatLibrary& lib) {
    NoHandle(lib, "CreateAntialiasedFontHandle", 1);
    NoHandle(lib, "HVZGetWndOwner", 0);
    Fn(lib, "HVZGetWinOwner", 0, OnMain([](VM& vm) { vm.SetResult(VarFromObject(HVZGetWinOwner())); }));
    Proc(lib, "CopyTextToClipboard", 1, OnMain([](VM& vm) { CopyTextToClipboard(Txt(vm, 0)); }));
    // Streams always travel in the format registered for "application/octet-stream".
    Proc(lib, "CopyStreamToClipboard", 1, OnMain([](VM& vm) { CopyStreamToClipboard(Obj<TStream>(vm, 0), -1); }));
    Proc(lib, "CopyStreamFromClipboard", 1, OnMain([](VM& vm) { CopyStreamFromClipboard(Obj<TStream>(vm, 0), -1); }));
    Fn(lib, "ClipBoardHasStream", 0, OnMain([](VM& vm) { vm.SetResult(ClipBoardHasStream(-1)); }));
    Proc(lib, "LoadResourceStream", 3, [](VM& vm) { LoadResourceStream(Txt(vm, 0), Txt(vm, 1), Obj<TStream>(vm, 2)); });
    Fn(lib, "LoadResourceString", 2, [](VM& vm) { vm.SetResult(Variant(LoadResourceString(Txt(vm, 0), Flag(vm, 1)))); });
    Fn(lib, "ForceForegroundWindow", 1, OnMain([](VM& vm) { vm.SetResult(ForceForegroundWindow(Obj<TCustomForm>(vm, 0))); }));
    NoHandle(lib, "GetWindowOnTop", 1);
    Proc(lib, "ForceFormToMonitor", 2, OnMain([](VM& vm) { ForceFormToMonitor(Obj<TCustomForm>(vm, 0), Int(vm, 1)); }));
    Fn(lib, "TopForm", 2, OnMain([](VM& vm) { vm.SetResult(VarFromObject(TopForm(Obj<TControl>(vm, 0), Flag(vm, 1)))); }));
    Fn(lib, "TopFrame", 1, OnMain([](VM& vm) { vm.SetResult(VarFromObject(TopFrame(Obj<TControl>(vm, 0)))); }));
    Fn(lib, "TopClass", 2, OnMain([](VM& vm) {
        TControl* control = Obj<TControl>(vm, 0);
        vm.SetResult(VarFromObject(TopClass(control, ParentClassArg(vm, 1, control))));
    }));
    Fn(lib, "TopOwnerClass", 2, OnMain([](VM& vm) {
        TComponent* component = Obj<TComponent>(vm, 0);
        vm.SetResult(VarFromObject(TopOwnerClass(component, OwnerClassArg(vm, 1, component))));
    }));
    Fn(lib, "ParentForm", 1, OnMain([](VM& vm) { vm.SetResult(VarFromObject(ParentForm(Obj<TControl>(vm, 0)))); }));
    Fn(lib, "ParentControlClass", 2, OnMain([](VM& vm) {
        TControl* control = Obj<TControl>(vm, 0);
        vm.SetResult(VarFromObject(ParentControlClass(control, ParentClassArg(vm, 1, control))));
    }));
    Fn(lib, "WindowsPaintScale", 0, OnMain([](VM& vm) { vm.SetResult(WindowsPaintScale()); }));
    Proc(lib, "SimulateKey", 4, OnMain([](VM& vm) {
        lcl::TShiftState shift = lcl::TShiftState::FromBits(static_cast<uint32_t>(vm.ArgValue(2).AsInteger()) & 63u);
        SimulateKey(Obj<TWinControl>(vm, 0), static_cast<uint16_t>(Int(vm, 1)), shift, Flag(vm, 3));
    }));
    Fn(lib, "IsMouseOverControl", 1, OnMain([](VM& vm) { vm.SetResult(IsMouseOverControl(Obj<TControl>(vm, 0))); }));
    Fn(lib, "IsMouseButtonDown", 1, OnMain([](VM& vm) { vm.SetResult(IsMouseButtonDown(vm.ArgValue(0).AsInteger())); }));
    ControlProc(lib, "Enable", Enable);
    ControlProc(lib, "Disable", Disable);
    Proc(lib, "SetState", 2, OnMain([](VM& vm) { SetState(Obj<TControl>(vm, 0), Flag(vm, 1)); }));
    NoHandle(lib, "GetStartButton", 0);
    // The script owns the new icon and frees it.
    Fn(lib, "BitmapToIcon", 1, OnMain([](VM& vm) { vm.SetResult(bindlib::ScriptOwned(BitmapToIcon(Obj<TvxBitmap>(vm, 0)))); }));
    Fn(lib, "HTMLColorToColor", 1, [](VM& vm) { vm.SetResult(HTMLColorToColor(Txt(vm, 0))); });
    Fn(lib, "ColorToHTMLColor", 1, [](VM& vm) { vm.SetResult(Variant(ColorToHTMLColor(vm.ArgValue(0).AsInteger()))); });
    Colour(lib, "ColorInvert", ColorInvert);
    Fn(lib, "RandomColor", 0, [](VM& vm) { vm.SetResult(RandomColor()); });
    Colour(lib, "ColorFromSysColor", ColorFromSysColor);
    TwoColours(lib, "ColorMinus", ColorMinus);
    TwoColours(lib, "ColorAdd", ColorAdd);
    ColourByMode(lib, "GrayFilterColor", GrayFilterColor);
    ColourByMode(lib, "ColorGray", ColorGray);
    Fn(lib, "RGBToGray", 3, [](VM& vm) {
        vm.SetResult(static_cast<int32_t>(RGBToGray(static_cast<uint8_t>(Int(vm, 0)), static_cast<uint8_t>(Int(vm, 1)),
                                                    static_cast<uint8_t>(Int(vm, 2)))));
    });
    Colour(lib, "ColorToGray", ColorToGray);
}

} // namespace zf::om_public
