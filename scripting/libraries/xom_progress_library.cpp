// The "xomProgress" library: progress items a script opens by an identifier through the program's progress
// controller, and the progress item component.
#include "framework/progress.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

using namespace bindlib;
using script_bind::Method;

namespace {

TxomProgressController* ControllerSelf(VM& vm) {
    return Self<TxomProgressController>(vm);
}

void BindProgressItem(TatClass* c) {
    // Components a script makes: the owner's, or the script's without one.
    c->DefineConstructor("Create", 1, [](VM& vm) {
        vm.SetResult(Obj(CreateInstance(RtlClassOf(vm.MachineClass()), Arg<TComponent>(vm, 0))));
    }).MinArgCount = 0;
    BindSetUpTearDown(c);
    // Registered, but shows nothing: the item appears with its first position.
    Proc(c, "Show", 0, [](VM&) {});
    Method<&TxomProgress::Hide>(c, "Hide");
    c->BindProperty("Max", [](TObject* o) { return Variant(Self<TxomProgress>(o)->Max()); },
                    [](TObject* o, const Variant& v) { Self<TxomProgress>(o)->SetMax(ValueAsInteger(v)); });
    c->BindProperty("Pos", [](TObject* o) { return Variant(Self<TxomProgress>(o)->Pos()); },
                    [](TObject* o, const Variant& v) { Self<TxomProgress>(o)->SetPos(ValueAsInteger(v)); });
    c->BindProperty("Caption", [](TObject* o) { return Text(Self<TxomProgress>(o)->Caption()); },
                    [](TObject* o, const Variant& v) { Self<TxomProgress>(o)->SetCaption(VarToStr(v)); });
    c->BindProperty("CanCancel", [](TObject* o) { return Variant(Self<TxomProgress>(o)->CanCancel()); },
                    [](TObject* o, const Variant& v) { Self<TxomProgress>(o)->SetCanCancel(v.AsBoolean()); });
    c->BindProperty("ProgressText", [](TObject* o) { return Text(Self<TxomProgress>(o)->ProgressText()); },
                    [](TObject* o, const Variant& v) { Self<TxomProgress>(o)->SetProgressText(VarToStr(v)); });
    c->BindProperty("Cancel", [](TObject* o) { return Variant(Self<TxomProgress>(o)->Cancel()); },
                    [](TObject* o, const Variant& v) { Self<TxomProgress>(o)->SetCancel(v.AsBoolean()); });
    c->BindProperty("ProgressBar", [](TObject*) { return Variant(true); }, [](TObject*, const Variant&) {});
}

void BindController(TatClass* c) {
    BindSetUpTearDown(c);
    Method<&TxomProgressController::ProgressItemExists>(c, "ProgressItemExists");
    // Items a script asks for close by themselves when done and are animated.
    Proc(c, "CreateProgressItem", 6, [](VM& vm) {
        ControllerSelf(vm)->CreateProgressItem(Str(vm, 0), Str(vm, 1), Str(vm, 2), Bool(vm, 3), Bool(vm, 4), Bool(vm, 5), true, true);
    });
    Proc(c, "UpdateProgress", 2, [](VM& vm) {
        ControllerSelf(vm)->UpdateProgress(Str(vm, 0), static_cast<float>(vm.ArgValue(1).AsDouble()));
    });
    Method<&TxomProgressController::UpdateText>(c, "UpdateText");
    Method<&TxomProgressController::UpdateProgressText>(c, "UpdateProgressText");
    Method<&TxomProgressController::CloseProgress>(c, "CloseProgress");
    Method<&TxomProgressController::PauseProgress>(c, "PauseProgress");
    Method<&TxomProgressController::ResumeProgress>(c, "ResumeProgress");
}

void InitProgress(TatLibrary& lib) {
    BindProgressItem(lib.BindClass("TxomProgress", nullptr, TxomProgress::StaticClass()));
    BindController(lib.BindClass("TxomProgressController", ClassOfLibrary("uXOMNotifier", "TxomNotifier"),
                                 TxomProgressController::StaticClass()));
    // The program's controller, to read: replacing it would leave the program freeing an object a script made.
    lib.AddVariable("ProgressController", [] { return Obj(ProgressController()); }, nullptr);
}

} // namespace

void RegisterXomProgressLibrary() {
    RegisterBindingLibrary("xomProgress", &InitProgress);
}

} // namespace zf
