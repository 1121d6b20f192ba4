// The "xomThread" library: named locks and locked lists a script makes, and control of the threads the
// program or a service made (resume, suspend, end, wait); no script supplies the work of a thread.
#include <mutex>
#include <unordered_set>

#include "framework/named_lock.h"
#include "framework/xom_thread.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {
namespace xom_thread_library {

using namespace bindlib;
using script_bind::Method;

namespace {

// The locks scripts made, by handle: only their names may change under a script.
std::mutex gMadeLocksGuard;
std::unordered_set<int64_t> gMadeLocks;

void BindLock(TatClass* c) {
    c->DefineConstructor("Create", 1, [](VM& vm) {
        auto* lock = static_cast<TxomCriticalSection*>(CreateInstance(RtlClassOf(vm.MachineClass())));
        lock->SetName(Str(vm, 0));
        std::lock_guard guard(gMadeLocksGuard);
        gMadeLocks.insert(ObjectHandle(lock));
        vm.SetResult(Obj(lock));
    });
    using CS = TxomCriticalSection;
    BindScriptLock<CS, &CS::Acquire, &CS::Release>(c, "Acquire", "Release");
    BindScriptLock<CS, &CS::Acquire, &CS::Release>(c, "Enter", "Leave");
    c->BindProperty("Name", [](TObject* o) { return Text(Self<TxomCriticalSection>(o)->Name()); },
                    [](TObject* o, const Variant& v) {
                        // The program's locks are traced by other threads while they run: their names stay.
                        {
                            std::lock_guard guard(gMadeLocksGuard);
                            if (!gMadeLocks.count(ObjectHandle(o))) RaiseScriptError("Only locks a script made can be renamed");
                        }
                        Self<TxomCriticalSection>(o)->SetName(VarToStr(v));
                    });
}

void BindThread(TatClass* c) {
    BindSetUpTearDown(c);
    Method<&TxomThread::Resume>(c, "Resume");
    Method<&TxomThread::Suspend>(c, "Suspend");
    // On the thread's own thread it wakes at once when the thread is asked to end.
    Method<&TxomThread::Sleep>(c, "Sleep");
    Method<&TxomThread::ForceTerminate>(c, "ForceTerminate");
    Method<&TxomThread::IsTerminated>(c, "IsTerminated");
    Method<&TxomThread::WaitForTimed>(c, "WaitForTimed");
    Method<&TxomThread::WaitForRunCritical>(c, "WaitForRunCritical");
    c->BindProperty("UseCoInitialize", [](TObject* o) { return Variant(Self<TxomThread>(o)->UseCoInitialize()); },
                    [](TObject* o, const Variant& v) { Self<TxomThread>(o)->SetUseCoInitialize(v.AsBoolean()); });
}

void BindThreadList(TatClass* c) {
    c->DefineConstructor("Create", 0, [](VM& vm) { vm.SetResult(Obj(CreateInstance(RtlClassOf(vm.MachineClass())))); });
    Proc(c, "Destroy", 0, [](VM& vm) { DestroyObject(vm.MachineInstance()); });
    BindScriptLock<TxomThreadList, &TxomThreadList::Lock, &TxomThreadList::Unlock>(c, "Lock", "Unlock");
    Method<&TxomThreadList::Delete>(c, "Delete");
    Method<&TxomThreadList::Clear>(c, "Clear");
}

void InitThreads(TatLibrary& lib) {
    BindLock(lib.BindClass("TxomCriticalSection", nullptr, TxomCriticalSection::StaticClass()));
    BindThread(lib.BindClass("TxomThread", nullptr, TxomThread::StaticClass()));
    BindThreadList(lib.BindClass("TxomThreadList", nullptr, TxomThreadList::StaticClass()));
    // Registered with one argument; it finds nothing (what it would look for is not settled).
    Fn(lib, "FindxomThread", 1, [](VM& vm) { vm.SetResult(Obj(nullptr)); });
    lib.AddVariable("gUseCoInitialize", [] { return Variant(gUseCoInitialize); },
                    [](const Variant& v) { gUseCoInitialize = v.AsBoolean(); });
}

} // namespace

} // namespace xom_thread_library

void RegisterXomThreadLibrary() {
    using namespace xom_thread_library;
    RegisterBindingLibrary("xomThread", &InitThreads);
}

} // namespace zf
