#pragma once
// Runs a resolved script tree. Values are Variants; locals live in frames on a slot stack whose slots never
// move, so a var parameter is a plain pointer to the caller's variable.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/script/ast.h"
#include "platform/script/bindings.h"
#include "platform/script/run_locks.h"

namespace zf::script {

class TInterpreter;

// What the interpreter asks of its scripter while a script runs.
struct TRunHost {
    // The class entry for objects of a runtime class (the nearest bound ancestor); nullptr for none.
    std::function<const TatClass*(TClass)> FindClass;
    // A handler reference to one of the script's routines, for event properties.
    std::function<TScriptRoutineRef(const std::string&)> RoutineRef;
    // The script's name, for the messages about its run; none: unnamed.
    std::function<std::string()> Name;
};

// What the program does while scripts run, on every interpreter.
struct TRunHooks {
    // On the main thread, about every kLongRunTickMs once a run has gone on for kLongRunMs: the program
    // keeps its window painting and offers a Cancel (RequestStop) there.
    std::function<void(TInterpreter&)> LongRunTick;
    // On the main thread, when a run that ticked ends.
    std::function<void(TInterpreter&)> LongRunEnded;
    // A lock the run took and still held at its end, left now; any thread.
    std::function<void(TInterpreter&, const std::string& lock)> LockLeft;
};
constexpr int kLongRunMs = 2000;
constexpr int kLongRunTickMs = 50;


// Work that can be cancelled while scripts run for it on this thread (a step of a batch, say): while the
// scope lives, a watcher asks `cancelled` about every kLongRunTickMs and stops the runs going on on this
// thread when it answers true. `cancelled` runs on the watcher's thread: it only reads (an atomic flag).
class TStopScope {
public:
    explicit TStopScope(std::function<bool()> cancelled);
    ~TStopScope();
    TStopScope(const TStopScope&) = delete;
    TStopScope& operator=(const TStopScope&) = delete;
    bool Cancelled() const { return FCancelled(); }
    std::thread::id Thread() const { return FThread; }

private:
    std::function<bool()> FCancelled;
    std::thread::id FThread;
};

class TInterpreter {
public:
    // `output` receives what WriteLn writes, one line per call (without the line end).
    TInterpreter(const TProgram& program, std::vector<Variant>& globals, std::function<void(const std::string&)> output);
    ~TInterpreter();

    void SetRunHost(TRunHost host) { FHost = std::move(host); }
    // The scripter's own bindings, in the order of the stand-ins the compiled script refers to instead.
    void SetOwnBindings(const TBinding* standIns, std::vector<TBinding*> own) {
        FStandIns = standIns;
        FOwnBindings = std::move(own);
    }

    struct TSlot {
        Variant V;
        // A var parameter's variable; in slot 0 of a nested routine's frame, the frame around it.
        Variant* Ref = nullptr;
    };
    void Adopt(TObject* obj);
    // Frees an object the script made, as its Free does; false (nothing freed) for any other object.
    bool FreeOwned(TObject* obj);
    bool Freed(const TObject* obj) const { return FFreed.count(obj) != 0; }
    // True while the script holds an object it made (not freed by it yet).
    bool Owns(TObject* obj) const;
    // The script gives up an object it made: a place of the program that frees it took it.
    void Disown(TObject* obj);
    // The same, for a place that frees it; when the script made that place, the object is held by it (below).
    void DisownInto(TObject* obj, TObject* place);
    // True for an object the script made and gave to a place of its own that frees it (an owning list).
    bool HeldByMade(TObject* obj) const;
    // Takes `obj` out of a place of the program that refers to it without owning it (a plain list).
    using TDropFromPlace = void (*)(TObject* place, TObject* obj);
    // A place the script did not make now refers to `obj`, which the script made and still holds: when `obj`
    // goes (the script frees it, or the run's end does), `drop` takes it out of the place, if that still lives.
    void WatchPlaced(TObject* place, TObject* obj, TDropFromPlace drop);
    // After a free: the watched objects that went with it (an owning list's items) leave their places.
    void DropGoneFromPlaces();
    // A handler reference to one of the script's routines (@Routine as a value).
    TScriptRoutineRef RoutineRefOf(const std::string& routine) const;
    // The interpreter running a script on this thread; nullptr outside a run.
    static TInterpreter* Running();

    // Asks the run to stop at its next loop turn or routine call: it ends with EScriptStopped, which the
    // script's own handlers cannot keep. Any thread, while this interpreter lives.
    void RequestStop() { FAttention.fetch_or(kStopRequested, std::memory_order_relaxed); }
    bool StopRequested() const { return (FAttention.load(std::memory_order_relaxed) & kStopRequested) != 0; }
    // The watcher's mark that the main thread's hooks are due at the next check.
    void RequestTick() { FAttention.fetch_or(kTickDue, std::memory_order_relaxed); }
    // Stops `which` when it still lives; nothing otherwise. Any thread.
    static void StopRun(const TInterpreter* which);
    // Stops the runs going on now on thread `t`.
    static void StopRunsOn(std::thread::id t);
    // Stops every run going on now, on every thread.
    static void StopAllRuns();
    // How many runs go on now on other threads than the caller's.
    static int RunsElsewhere();
    // Installs the program's hooks (an empty set removes them); a long-run hook starts the watcher thread
    // that times the main thread's runs.
    static void SetRunHooks(TRunHooks hooks);
    // Whether a run of this interpreter goes on now on thread `t`; from the watcher, under its lock.
    bool RunsOn(std::thread::id t) const { return FRunDepth.load(std::memory_order_relaxed) > 0 && FRunThread.load(std::memory_order_relaxed) == t; }
    // The script's name; empty when unnamed.
    std::string Name() const { return FHost.Name ? FHost.Name() : std::string(); }
    // The locks the run took by hand and holds.
    TRunLocks& Locks() { return FLocks; }

    // Gives every global its starting value and runs the initialisers, in declaration order.
    void InitGlobals();
    // Runs the main block; gives its Result.
    Variant RunMain();
    // Runs a routine with `args` (by-reference parameters write back into them); gives its result.
    Variant Call(const TRoutine& routine, std::vector<Variant>& args);

private:
    class TSlotStack;
    struct TFrameScope;
    struct TRunScope;
    struct TCaught {
        std::exception_ptr Ptr;
        const Exception* Error;
    };
    enum class TFlow { Normal, Break, Continue, Exit };

    const TProgram& FProgram;
    Variant* FGlobals;
    std::function<void(const std::string&)> FOutput;
    std::string FPendingOutput; // Write without WriteLn
    std::unique_ptr<TSlotStack> FStack;
    TSlot* FSlots = nullptr; // the current frame
    const char* FStackLimit = nullptr; // the lowest stack address a script call may use; none outside a run
    mutable const char* FLowWater = nullptr; // the deepest script frame of the run
    std::vector<TCaught> FCaught; // exceptions whose handlers run
    TRunHost FHost;
    const TBinding* FStandIns = nullptr;
    std::vector<TBinding*> FOwnBindings;
    std::vector<int64_t> FOwned; // handles of objects the script made (constructors, record wrappers)
    std::vector<int64_t> FHeldByMade; // handles of objects given to owning places the script made
    // Addresses of objects the script freed, so a list that still holds one reports it instead of reaching it.
    std::unordered_set<const TObject*> FFreed;
    TInterpreter* FOuterRun = nullptr; // the interpreter running on this thread before this one
    // Where the program's plain places refer to objects the script made, by handles (either may go first).
    struct TPlaced {
        int64_t Place;
        int64_t Object;
        TObject* Address;
        TDropFromPlace Drop;
    };
    std::vector<TPlaced> FPlaced;
    // Before `obj` goes: it leaves every place watched for it.
    void DropFromPlaces(const TObject* obj);
    // Frees an object the script made, and takes it and what went with it out of the places watched.
    void FreeMade(TObject* obj, bool nowOrLater);

    // Stop requests and the main thread's long-run ticks: the one word a loop turn or a call looks at.
    static constexpr uint8_t kStopRequested = 1, kTickDue = 2;
    std::atomic<uint8_t> FAttention = 0;
    std::atomic<int> FRunDepth = 0; // runs of this interpreter on its thread's stack; written by that thread
    bool FTicked = false;           // the main thread's run reached its long-run hooks
    TInterpreter* FOuterMainRun = nullptr; // the main thread's run this one runs inside
    std::atomic<std::thread::id> FRunThread; // the thread of the run going on; set as it starts
    TRunLocks FLocks;
    void CheckAttention() {
        if (FAttention.load(std::memory_order_relaxed) != 0) [[unlikely]]
            Attend();
    }
    void Attend();
    void RunStarted();
    void RunEnded() noexcept;
    static void Register(TInterpreter* in);
    static void Unregister(TInterpreter* in);

    // Frees the record wrappers made since FOwned held `firstNew` objects that neither a global, nor an
    // argument, nor the result refers to; those the program handed in as arguments count only when a global
    // or the result refers to them.
    void ReleaseUnreachedRecords(size_t firstNew, const std::vector<Variant>& args, const Variant& result,
                                 const std::vector<int64_t>& handedIn);
    TObject* ObjectOf(const Variant& v, const TExpr& at);
    // The class entry of the object and the member of a DynMember expression it has (null when none).
    const TMemberCache::TEntry& MemberOf(TObject* obj, const TExpr& e);
    // The binding a resolved name stands for in this run: the scripter's own for a stand-in.
    TBinding& Own(const TExpr& e) const {
        auto at = reinterpret_cast<uintptr_t>(e.Binding) - reinterpret_cast<uintptr_t>(FStandIns);
        size_t i = at / sizeof(TBinding);
        return i < FOwnBindings.size() ? *FOwnBindings[i] : *e.Binding;
    }
    // The object a bound object name stands for in this run; one bound with a getter is asked each time.
    TObject* BoundObject(const TExpr& e) const {
        const TBinding& b = Own(e);
        return b.Getter ? VarToObject(b.Getter()) : b.Object;
    }
    Variant EvalDynMember(const TExpr& e);
    Variant EvalDynMemberOf(const TExpr& e, TObject* obj);
    // The object a value holds; nullptr for anything else (an array, a text, a number that is no handle).
    static TObject* ObjectOrNull(const Variant& v);
    // obj.Prop[...] where Prop is an indexed property: the property, with its object in `obj`; nullptr
    // otherwise, when a member that was evaluated on the way leaves its value in `base`.
    const TScriptPropertyInfo* IndexedMember(const TExpr& e, TObject*& obj, Variant& base);
    // obj[...]: the default property of the object's class.
    const TScriptPropertyInfo& DefaultPropertyOf(TObject* obj, const TExpr& at);
    std::vector<Variant> IndexesOf(const TScriptPropertyInfo& p, const TExpr& e);
    Variant GetIndexed(const TScriptPropertyInfo& p, TObject* obj, const TExpr& e);
    void SetIndexed(const TScriptPropertyInfo& p, TObject* obj, const TExpr& t, const Variant& value);
    void StoreDynMember(const TExpr& e, Variant&& value);
    void SetEvent(const TScriptPropertyInfo& p, TObject* obj, const Variant& value, const TExpr& at);
    void FreeObject(TObject* obj, const TExpr& at);

    void InitGlobalsHere();
    Variant RunMainHere();
    Variant CallHere(const TRoutine& r, std::vector<Variant>& args);
    TFlow ExecList(const std::vector<PStmt>& list);
    TFlow Exec(const TStmt& s);
    TFlow ExecStmt(const TStmt& s);
    TFlow ExecFor(const TStmt& s);
    TFlow ExecWhile(const TStmt& s);
    TFlow ExecBody(const TStmt& body);
    void ExecCallStep(const TStmt& s);
    bool IntStep(const TStmt& s);
    TFlow ExecCase(const TStmt& s);
    TFlow ExecTryExcept(const TStmt& s);
    TFlow ExecTryFinally(const TStmt& s);
    TFlow RunHandler(int slot, const std::exception_ptr& ptr, const Exception& error, const TStmt* body,
                     const std::vector<PStmt>* list);
    void ExecRaise(const TStmt& s);
    void ExecAssign(const TStmt& s);

    Variant Eval(const TExpr& e);
    // Integer fast paths: the value of a plain value or PureInt operator computed on integers, without
    // making variants; false (nothing evaluated that matters) when some operand holds no integer or the
    // result would overflow, and the caller evaluates it the general way. `narrow`: Integer, not Int64.
    bool FastInt(const TExpr& e, int64_t& value, bool& narrow) const;
    bool FastCompare(const TExpr& e, bool& result) const;
    bool LeafInt(const TExpr& e, int64_t& value, bool& narrow) const;
    bool OperandsInt(const TExpr& e, int64_t& a, bool& na, int64_t& b, bool& nb) const;
    // The variant an operand stands for; nullptr for none.
    Variant* Operand(const TIntOperand& o) const;
    // Stores an integer into a variable of type `kind` in place where its value already is an integer.
    static bool StoreInt(Variant& target, TTypeKind kind, int64_t value, bool narrow);
    // A value that is stored somewhere (a literal, a variable, a bound constant); nullptr for the others.
    const Variant* Stored(const TExpr& e) const;
    const Variant& EvalRef(const TExpr& e, Variant& temp);
    bool EvalBool(const TExpr& e);
    Variant EvalAndOr(const TExpr& e);
    Variant EvalIndex(const TExpr& e);
    bool CompareCharAt(const TExpr& e, bool& result);
    Variant EvalIntrinsic(const TExpr& e);
    Variant MakeException(const TExceptionClass* cls, std::string message);
    std::string WriteText(const TExpr& formatted);
    // The storage of a variable expression; nullptr for a bound variable (read and written through calls).
    Variant* LValue(const TExpr& e);
    void Store(const TExpr& target, Variant&& value);
    void StoreIndexed(const TExpr& target, Variant&& value);
    static Variant ConvertElement(const TTypeRef& type, Variant&& value);
    Variant CallUser(const TRoutine& r, const TExpr& call);
    template <class F>
    void InvokeUser(const TRoutine& r, const TExpr& call, F&& take);
    bool BindArguments(const TRoutine& r, const TExpr& call, TSlot* f);
    void PassValue(const TParam& p, Variant& to, const Variant& from);
    void AssignCall(const TStmt& s);
    // Starts the routine's result and locals in its frame `f` (already current) and runs its body.
    void RunBody(const TRoutine& r, TSlot* f);
    Variant CallNative(const TScriptMethodInfo& m, TObject* self, const TExpr& call, const TatClass* cls = nullptr);
    const TCaught& CaughtAt(int slot) const;
    void CheckStack() const;
    void Emit(const std::string& text, bool endLine);
};

} // namespace zf::script
