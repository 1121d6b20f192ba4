/*
 * Executes a parsed script by walking its statement and expression trees. The host enters through
 * InitGlobals, RunMain and Call, which open a TRunScope on the script stack when there is script
 * code to run; ExecList and Exec run statements, while Eval, EvalRef and Store read and write
 * values. Variables live in the current frame, FSlots, or in FGlobals. Integer work first tries
 * paths that make no Variant, then the general ones. Objects a script makes stay in FOwned until
 * freed, given away or released with the interpreter, and the free functions at the end reach the
 * running interpreter through a thread-local.
 */
#include "platform/script/interpreter.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <optional>

#include "platform/script/bindings.h"
#include "platform/script/exception_classes.h"
#include "platform/script/operators.h"
#include "platform/script/script_errors.h"
#include "platform/script/script_stack.h"
#include "platform/script/script_text.h"
#include "rtl/component.h"
#include "rtl/currency.h"
#include "rtl/float_text.h"
#include "rtl/object.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "rtl/variant_access.h"

namespace zf::script {

namespace {

// Used for expressions that carry no type. It is one lasting object, so TypeOf can return a
// reference to it.
const TTypeRef kVariantType;

const TTypeRef& TypeOf(const TExpr& e) {
    return e.Type ? *e.Type : kVariantType;
}

// Throws with a position already set, so the statement around it, which fills in a position only
// where the line is 0, leaves this more exact one alone.
[[noreturn]] void RuntimeError(const std::string& text, TSourcePos pos) {
    throw EatScripterRuntime(text, pos.Line, pos.Col);
}

// Upper bounds for SetLength: 67108864 array elements here and 1073741824 for a text below. Larger
// requests raise an error before any memory is asked for.
const int kMaxArrayLength = 1 << 26;
const int64_t kMaxTextLength = int64_t(1) << 30;

// A Char index (a one-character text) counts by its code, as for array['a'..'z'] of T.
int CharOrInteger(const Variant& v) {
    if (IsScriptText(v.VType())) {
        std::string s = v.AsString();
        TUtf8Char c = Utf8Decode(s, 0);
        // The text must be exactly one character: 'a' gives 97 and '7' gives 55, its code. An
        // empty text or a longer one such as '12' goes on to the Variant's own integer conversion.
        if (!s.empty() && c.Size == s.size()) return static_cast<int>(c.CodePoint);
    }
    return v.AsInteger();
}

std::vector<int> Indices(const std::vector<Variant>& values) {
    std::vector<int> r;
    r.reserve(values.size());
    for (const Variant& v : values) r.push_back(CharOrInteger(v));
    return r;
}

// GetElement takes its indices as a braced list, whose length is fixed when compiled, so each
// number of dimensions has its own case. One to three are handled and any other count raises the
// invalid argument error.
Variant ArrayGet(const Variant& a, const std::vector<int>& ix) {
    switch (ix.size()) {
    case 1: return a.GetElement({ix[0]});
    case 2: return a.GetElement({ix[0], ix[1]});
    case 3: return a.GetElement({ix[0], ix[1], ix[2]});
    default: VarInvalidArgError();
    }
}

// `shared`: the array is a reference (a dynamic array), so the write shows in every variable that holds it.
void ArrayPut(Variant& a, const std::vector<int>& ix, const Variant& v, bool shared = false) {
    auto put = shared ? VarArrayPutShared : VarArrayPut;
    switch (ix.size()) {
    case 1: return put(a, v, {ix[0]});
    case 2: return put(a, v, {ix[0], ix[1]});
    case 3: return put(a, v, {ix[0], ix[1], ix[2]});
    default: VarInvalidArgError();
    }
}

// A dynamic array (array of T without bounds): a reference, as in compiled Pascal.
inline bool IsDynamicArray(const TTypeRef& t) {
    return t.Kind == TTypeKind::Array && !t.Static;
}

// An integer operator; false where the result would overflow or the division is undefined.
inline bool IntOp(TTok op, int64_t a, int64_t b, int64_t& r) {
    switch (op) {
    case TTok::Plus: return !__builtin_add_overflow(a, b, &r);
    case TTok::Minus: return !__builtin_sub_overflow(a, b, &r);
    case TTok::Star: return !__builtin_mul_overflow(a, b, &r);
    case TTok::kwDiv:
        // INT64_MIN div -1 would be 2^63, one more than an int64_t holds, and C++ leaves both that
        // and a zero divisor undefined. Returning false sends the caller to the general operator,
        // which deals with these cases.
        if (b == 0 || (a == INT64_MIN && b == -1)) return false;
        r = a / b;
        return true;
    case TTok::kwMod:
        if (b == 0 || (a == INT64_MIN && b == -1)) return false;
        r = a % b;
        return true;
    case TTok::kwAnd: r = a & b; return true;
    case TTok::kwOr: r = a | b; return true;
    case TTok::kwXor: r = a ^ b; return true;
    default: return false;
    }
}

// Returns false for an operator that does not compare. That lets FastCompare be tried on any
// integer expression: for a + b it declines, and Eval goes on to FastInt.
inline bool IntCompare(TTok op, int64_t a, int64_t b, bool& result) {
    switch (op) {
    case TTok::Eq: result = a == b; return true;
    case TTok::NotEq: result = a != b; return true;
    case TTok::Less: result = a < b; return true;
    case TTok::LessEq: result = a <= b; return true;
    case TTok::Greater: result = a > b; return true;
    case TTok::GreaterEq: result = a >= b; return true;
    default: return false;
    }
}

} // namespace

namespace {

// Runs `run` for statement `s`: a run-time error without a position gets the statement's.
template <class F>
auto AtStatement(const TStmt& s, F&& run) {
    try {
        // The innermost statement sets the position, because those around it then find a line
        // other than 0. The bare throw passes on the same exception object, with the position that
        // was written into it.
        return run();
    } catch (EatScripterRuntime& e) {
        if (e.Line() == 0) e.SetPosition(s.Pos.Line, s.Pos.Col);
        throw;
    }
}

} // namespace

// The frame `hops` routines out: each nested routine's frame keeps the one around it in slot 0.
static inline TInterpreter::TSlot* OuterFrame(TInterpreter::TSlot* f, int hops) {
    // Slot 0 of a nested routine's frame holds a frame address stored as a Variant pointer, put
    // there by InvokeUser. With hops 0 the frame comes back unchanged; with 2 the link is followed
    // twice.
    for (int i = 0; i < hops; ++i) f = reinterpret_cast<TInterpreter::TSlot*>(f[0].Ref);
    return f;
}

// Frames are runs of slots in fixed chunks, so no slot moves while a pointer to it is held.
class TInterpreter::TSlotStack {
public:
    // The place of the stack's top before a push. Pop goes back to it, so frames must be popped in
    // the reverse order of their pushes, which TFrameScope's lifetime ensures.
    struct TMark {
        size_t Chunk, Top;
    };

    TSlotStack() = default;
    TSlotStack(const TSlotStack&) = delete;
    TSlotStack& operator=(const TSlotStack&) = delete;
    ~TSlotStack() {
        // The first chunk waits for the next interpreter of this thread (a scripter made per file).
        if (FChunks.empty() || FChunks[0].Size != kFirstChunk || tSpareChunk) return;
        TSlot* slots = FChunks[0].Slots.get();
        // The whole chunk is cleared, not just the part in use, so that no text, array or
        // reference of this script is kept alive by the spare or passed to the next interpreter.
        Release(slots, static_cast<int>(kFirstChunk));
        tSpareChunk = std::move(FChunks[0].Slots);
    }

    // Notes the present top in mark and takes count slots from the current chunk. The slots are
    // not cleared: an earlier frame may have left plain numbers in them. FBase is null before the
    // first push, which sends that one to PushChunk.
    TSlot* Push(int count, TMark& mark) {
        mark = {FChunk, FTop};
        size_t n = static_cast<size_t>(count);
        if (FBase && FTop + n <= FSize) [[likely]] {
            TSlot* r = FBase + FTop;
            FTop += n;
            return r;
        }
        return PushChunk(n);
    }

    // Bigger than what is left of the current chunk: the next chunk, made when needed.
    [[gnu::noinline]] TSlot* PushChunk(size_t n) {
        if (FChunks.empty() || FTop + n > FChunks[FChunk].Size) {
            // A frame is not split over two chunks. With 30 of the first 32 slots taken, a frame
            // of 5 needs 35, so it starts at slot 0 of the next chunk and the last two slots stay
            // idle until the stack comes back.
            size_t next = FChunks.empty() ? 0 : FChunk + 1;
            if (next == FChunks.size() || FChunks[next].Size < n) {
                // Small at first: most scripts are short, and a scripter made per file pays for its slots.
                size_t size = std::max<size_t>(FChunks.empty() ? kFirstChunk : kChunk, n);
                std::unique_ptr<TSlot[]> slots = size == kFirstChunk && tSpareChunk ? std::move(tSpareChunk)
                                                                                     : std::make_unique<TSlot[]>(size);
                // A following chunk that is too small is kept and moves one place up. Inserting
                // shifts only the owning pointers, not the slots, and the index of each chunk in
                // use stays as it was, so frames and marks remain valid.
                FChunks.insert(FChunks.begin() + static_cast<std::ptrdiff_t>(next), TChunk{std::move(slots), size});
            }
            FChunk = next;
            FTop = 0;
        }
        FBase = FChunks[FChunk].Slots.get();
        FSize = FChunks[FChunk].Size;
        TSlot* r = FBase + FTop;
        FTop += n;
        return r;
    }

    // Clears the frame, then puts the top back. Chunks above the mark stay allocated, so a loop
    // whose calls cross a chunk's end does not allocate again each time.
    void Pop(TSlot* frame, int count, const TMark& mark) {
        Release(frame, count);
        if (FChunk != mark.Chunk) {
            FChunk = mark.Chunk;
            FBase = FChunks[FChunk].Slots.get();
            FSize = FChunks[FChunk].Size;
        }
        FTop = mark.Top;
    }

private:
    struct TChunk {
        std::unique_ptr<TSlot[]> Slots;
        size_t Size;
    };
    // A handler's frames fit in a few dozen slots; a scripter made per file makes and frees all of these.
    static constexpr size_t kFirstChunk = 32;
    static constexpr size_t kChunk = 4096;
    // At most one spare chunk per thread. The destructor leaves its own first chunk to be freed
    // when a spare is already waiting.
    static thread_local std::unique_ptr<TSlot[]> tSpareChunk;
    std::vector<TChunk> FChunks;
    size_t FChunk = 0, FTop = 0;
    // FBase and FSize repeat what FChunks holds for the current chunk, so that Push needs no
    // lookup. Both must be set again wherever FChunk changes.
    TSlot* FBase = nullptr; // the current chunk
    size_t FSize = 0;

    // Texts and arrays are released; a plain number may stay, as every slot is written before it is read,
    // and the next call then stores into it in place.
    static void Release(TSlot* frame, int count) {
        for (int i = 0; i < count; ++i) {
            TVarType t = frame[i].V.VType();
            if (t != varEmpty && t != varInteger && t != varInt64 && t != varBoolean && t != varDouble) frame[i].V.Clear();
            frame[i].Ref = nullptr;
        }
    }
};

thread_local std::unique_ptr<TInterpreter::TSlot[]> TInterpreter::TSlotStack::tSpareChunk;

// Makes a frame current for its lifetime; clears and releases it afterwards, also on exceptions.
struct TInterpreter::TFrameScope {
    TInterpreter& I;
    TSlot* Frame;
    TSlot* Saved;
    int Count;
    TSlotStack::TMark Mark;
    // Takes the slots but leaves the caller's frame current, so that arguments can still be
    // evaluated against the caller's variables while they are written into the new frame.
    TFrameScope(TInterpreter& in, int count) : I(in), Saved(in.FSlots), Count(count) {
        Frame = I.FStack->Push(count, Mark);
    }
    // Called once the parameters are filled. From here on, local slots mean those of the new
    // frame.
    void Enter() { I.FSlots = Frame; }
    // The caller's frame becomes current again before the slots are released, so FSlots does not
    // point at a released frame. Scopes have to end in the reverse order of their making.
    ~TFrameScope() {
        I.FSlots = Saved;
        I.FStack->Pop(Frame, Count, Mark);
    }
};

// Keeps a reference to the program and a bare pointer to the elements of globals. Both have to
// outlive the interpreter, and the vector must not grow or shrink meanwhile, as that could move
// its elements.
TInterpreter::TInterpreter(const TProgram& program, std::vector<Variant>& globals,
                           std::function<void(const std::string&)> output)
    : FProgram(program), FGlobals(globals.data()), FOutput(std::move(output)), FStack(std::make_unique<TSlotStack>()) {
    Register(this);
}

namespace {

thread_local TInterpreter* tRunning = nullptr; // the interpreter running a script on this thread
// Objects made for the arguments of a routine the program is about to call (TScriptArgumentScope).
thread_local std::vector<TObject*>* tWaitingArguments = nullptr;

} // namespace

// Null when no script runs on the calling thread, which the functions at the end of the file use
// to tell a script's call from the program's own.
TInterpreter* TInterpreter::Running() {
    return tRunning;
}

TScriptRoutineRef TInterpreter::RoutineRefOf(const std::string& routine) const {
    if (!FHost.RoutineRef) RaiseScriptError("Routines cannot be handed over here");
    return FHost.RoutineRef(routine);
}

void TInterpreter::Adopt(TObject* obj) {
    FFreed.erase(obj); // a new object where a freed one was
    // Objects are listed by handle, not by address. A handle whose object is gone fails to
    // resolve, where an address might by then belong to some other object.
    FOwned.push_back(ObjectHandle(obj));
}

// Objects the script made and did not free go with it; those it handed to the program stay there.
TInterpreter::~TInterpreter() {
    Unregister(this);
    // Goes from the newest object to the oldest. Freeing one may free others that it owns; their
    // handles then no longer resolve, and the loop passes over them.
    for (auto it = FOwned.rbegin(); it != FOwned.rend(); ++it) {
        TObject* obj = nullptr;
        try {
            obj = ObjectFromHandle(*it);
        } catch (const EInvalidCast&) {
            continue; // freed already
        }
        if (HandedToProgram(*obj)) continue;
        // Freed at once here instead of being put off, since the interpreter that tracks the
        // object is itself going away.
        FreeMade(obj, false);
    }
}

// Each way into the interpreter takes the limit of the thread it runs on, and gives the one before back.
struct TInterpreter::TRunScope {
    TInterpreter& I;
    const char* Saved;
    TInterpreter* SavedRun;
    const char* SavedLow;
    explicit TRunScope(TInterpreter& in) : I(in), Saved(in.FStackLimit), SavedRun(tRunning), SavedLow(in.FLowWater) {
        I.FStackLimit = ScriptStackLimit();
        // Starts at the highest address because the stack grows downwards: the first CheckStack
        // replaces it, and deeper calls lower it further.
        I.FLowWater = reinterpret_cast<const char*>(UINTPTR_MAX);
        tRunning = &in;
        const int depth = I.FRunDepth.load(std::memory_order_relaxed);
        // Runs can nest, for example when a handler is called during ShowModal. RunStarted belongs
        // to the outermost one alone, as RunEnded does in the destructor.
        if (depth == 0) I.RunStarted();
        I.FRunDepth.store(depth + 1, std::memory_order_relaxed);
    }
    ~TRunScope() {
        const int depth = I.FRunDepth.load(std::memory_order_relaxed) - 1;
        I.FRunDepth.store(depth, std::memory_order_relaxed);
        if (depth == 0) I.RunEnded();
        NoteScriptStackDepth(I.FLowWater);
        I.FStackLimit = Saved;
        // The outer run takes the lower of the two marks, so the depth a nested run reached on
        // this interpreter counts for it as well.
        I.FLowWater = std::min(SavedLow, I.FLowWater);
        tRunning = SavedRun;
    }
};

inline void TInterpreter::CheckStack() const {
    // The address of this function's own frame tells how deep the C++ recursion has gone. A lower
    // address is deeper, so falling below the limit means the script nests too far, and it gets an
    // ordinary error while there is still stack to raise one. A null limit switches the check off.
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    if (here < FLowWater) FLowWater = here;
    if (FStackLimit && here < FStackLimit) [[unlikely]] {
        ScriptStackOverflowing();
        RaiseScriptError("Stack overflow in script");
    }
}

// Collects what Write gives until a line ends: Write('a'), Write('b') and WriteLn('c') reach the
// output as the one line abc. The pending text is taken out before FOutput is called, so output
// written during that call starts a new line.
void TInterpreter::Emit(const std::string& text, bool endLine) {
    FPendingOutput += text;
    if (!endLine) return;
    std::string line = std::move(FPendingOutput);
    FPendingOutput.clear();
    if (FOutput) FOutput(line);
}

// Gives the globals their starting values and clears the result. Only a program with at least one
// computed initial value goes on to the script stack.
void TInterpreter::InitGlobals() {
    // Plain starting values need no run (nor the switch to the script stack, a scripter per file pays it).
    if (std::none_of(FProgram.Globals.begin(), FProgram.Globals.end(), [](const TVarDecl& d) { return d.Init != nullptr; })) {
        FGlobals[FProgram.ResultSlot].Clear();
        for (const TVarDecl& d : FProgram.Globals) FGlobals[d.Slot] = d.Default;
        return;
    }
    RunOnScriptStack([this] { InitGlobalsHere(); });
}

void TInterpreter::InitGlobalsHere() {
    TRunScope run(*this);
    TFrameScope frame(*this, FProgram.MainFrameSize);
    frame.Enter();
    FGlobals[FProgram.ResultSlot].Clear();
    // All defaults are set before the first initial value is computed. An initializer that reads a
    // global declared later therefore finds that variable's default and not a value from an
    // earlier run.
    for (const TVarDecl& d : FProgram.Globals) FGlobals[d.Slot] = d.Default;
    for (const TVarDecl& d : FProgram.Globals)
        if (d.Init) StoreTyped(FGlobals[d.Slot], d.Type, Eval(*d.Init));
}

// The result travels through a captured variable because the body runs inside RunOnScriptStack.
// Globals are not reset here, apart from the result; InitGlobals does that.
Variant TInterpreter::RunMain() {
    Variant result;
    RunOnScriptStack([&] { result = RunMainHere(); });
    return result;
}

Variant TInterpreter::RunMainHere() {
    TRunScope run(*this);
    TFrameScope frame(*this, FProgram.MainFrameSize);
    frame.Enter();
    FGlobals[FProgram.ResultSlot].Clear();
    // The returned flow is not needed: an Exit in the main block just ends the list early. Text
    // from a Write without a line end is then sent as a last line.
    ExecList(FProgram.Main);
    if (!FPendingOutput.empty()) Emit("", true);
    return FGlobals[FProgram.ResultSlot];
}

// A call from the host (an event routine, say) leaves behind no record wrapper it made and dropped: a
// routine run for every mouse move does not pile them up until the script goes.
Variant TInterpreter::Call(const TRoutine& r, std::vector<Variant>& args) {
    // Read before the run starts, since TRunScope makes this interpreter the running one. It is
    // false when the script, through the program, calls back into itself, and the records are then
    // left for the outer call to sort out.
    const bool fromHost = tRunning != this;
    // Taken before the waiting arguments are adopted, so that they count among the objects new in
    // this call and can be released after it.
    const size_t firstNew = FOwned.size();
    // The objects the program made for these arguments become this script's; they go when the call drops
    // them, as the routine's own records do.
    std::vector<int64_t> handedIn;
    if (tWaitingArguments) {
        for (TObject* obj : *tWaitingArguments) {
            Adopt(obj);
            handedIn.push_back(ObjectHandle(obj));
        }
        // Empties the program's list, because TScriptArgumentScope frees whatever is still in it
        // and these objects now belong to the script.
        tWaitingArguments->clear();
    }
    Variant result;
    RunOnScriptStack([&] { result = CallHere(r, args); });
    // Reached only when the routine returned. After an exception the new objects stay in FOwned
    // and go with the interpreter or with a later free.
    if (fromHost && FOwned.size() > firstNew) ReleaseUnreachedRecords(firstNew, args, result, handedIn);
    return result;
}

namespace {

// The object handles a value holds, arrays searched through. Objects travel as Int64 handles; a script's
// Integer counter is never taken for one.
void CollectHandles(const Variant& v, std::unordered_set<int64_t>& handles) {
    if (v.VType() & varArray) {
        if (VarArrayDimCount(v) != 1) return;
        for (int i = VarArrayLowBound(v, 1), high = VarArrayHighBound(v, 1); i <= high; ++i)
            CollectHandles(v.GetElement({i}), handles);
    } else if (v.VType() == varInt64) {
        handles.insert(v.AsInt64());
    }
}

} // namespace

// Releases the record wrappers made since firstNew that nothing outside the call can still name. A
// record counts as reached when its handle is found in the arguments, a global or the result;
// objects that are not record wrappers are kept whatever refers to them.
void TInterpreter::ReleaseUnreachedRecords(size_t firstNew, const std::vector<Variant>& args, const Variant& result,
                                           const std::vector<int64_t>& handedIn) {
    std::unordered_set<int64_t> reached;
    for (const Variant& a : args) CollectHandles(a, reached);
    // The objects the program made for this call are in args by nature, so that alone must not
    // keep them. The globals and the result are searched afterwards, and a handle stored there is
    // put back in the set.
    for (int64_t h : handedIn) reached.erase(h);
    for (int i = 0; i < FProgram.GlobalCount; ++i) CollectHandles(FGlobals[i], reached);
    CollectHandles(result, reached);
    // Survivors are moved down in place. With firstNew 3 and six entries, if the fourth and sixth
    // are kept, they end up at positions 3 and 4 and the erase shortens the list to five.
    auto kept = FOwned.begin() + static_cast<std::ptrdiff_t>(firstNew);
    for (auto it = kept; it != FOwned.end(); ++it) {
        TObject* obj = nullptr;
        try {
            obj = ObjectFromHandle(*it);
        } catch (const EInvalidCast&) {
            continue; // freed already: forget it
        }
        if (obj->InheritsFrom(TatRecordWrapper::StaticClass()) && !reached.count(*it)) {
            // Places that watch this record are told while it still exists, before Recycle makes
            // the wrapper available for another use.
            DropFromPlaces(obj);
            TatRecordWrapper::Recycle(static_cast<TatRecordWrapper*>(obj));
        } else
            *kept++ = *it;
    }
    FOwned.erase(kept, FOwned.end());
}

Variant TInterpreter::CallHere(const TRoutine& r, std::vector<Variant>& args) {
    TRunScope run(*this);
    CheckStack();
    CheckAttention();
    // Checked here because these arguments come from the host. Defaults cover those missing after
    // RequiredArgs; with two required out of three parameters, calls with two or three arguments
    // pass.
    if (args.size() < static_cast<size_t>(r.RequiredArgs) || args.size() > r.Params.size())
        RaiseScriptError("Wrong number of arguments for '" + r.Name + "'. Expected " +
                                 std::to_string(r.Params.size()) + " parameters");
    // Filled before it becomes current. A var parameter points straight into args, so what the
    // routine writes there is seen by the caller once the call returns.
    TFrameScope frame(*this, r.FrameSize);
    TSlot* f = frame.Frame;
    for (size_t i = 0; i < r.Params.size(); ++i) {
        const TParam& p = r.Params[i];
        if (i < args.size()) {
            if (p.ByRef)
                f[p.Slot].Ref = &args[i];
            else
                StoreTyped(f[p.Slot].V, p.Type, args[i]);
        } else {
            StoreTyped(f[p.Slot].V, p.Type, Eval(*p.Default));
        }
    }
    frame.Enter();
    RunBody(r, f);
    if (!FPendingOutput.empty()) Emit("", true);
    // The result is moved out before frame's destructor clears the slots.
    return r.IsFunction ? std::move(f[r.ResultSlot].V) : Variant();
}

namespace {

// The object as a record wrapper and as an exception object the script made (nullptr where it is not
// one), the casts tried once per C++ type the access meets.
struct TObjectKinds {
    TatRecordWrapper* Record;
    TScriptExceptionObject* Made;
};

TObjectKinds KindsOf(TObject* obj, const TExpr& e) {
    constexpr unsigned kRecord = 1, kMade = 2;
    // Both answers are kept as bits under the object's dynamic type, so one expression may meet
    // records and exception objects in turn without confusing them. The casts below need no check,
    // because a bit is set only after dynamic_cast succeeded for that type.
    const unsigned kinds = e.ObjectKinds.Find(typeid(*obj), [obj] {
        return (dynamic_cast<TatRecordWrapper*>(obj) ? kRecord : 0u) |
               (dynamic_cast<TScriptExceptionObject*>(obj) ? kMade : 0u);
    });
    return {kinds & kRecord ? static_cast<TatRecordWrapper*>(obj) : nullptr,
            kinds & kMade ? static_cast<TScriptExceptionObject*>(obj) : nullptr};
}

// Gives a slot its starting value, in place where both are integers of one type.
inline void Reset(Variant& slot, const Variant& value) {
    int64_t v;
    // Each test that fails leads to the plain assignment, which also changes the slot's type where
    // it differs from the value's.
    if (slot.VType() != value.VType() || !VarGetInteger(value, v) || !VarSetInteger(slot, v)) slot = value;
}

} // namespace

// Needs f to be the current frame, since initial values are evaluated through FSlots. Each
// variable is reset because a reused slot may hold a number from an earlier call. Variables are
// handled in order, so an initial value can use the ones declared before it.
void TInterpreter::RunBody(const TRoutine& r, TSlot* f) {
    if (r.IsFunction) Reset(f[r.ResultSlot].V, r.ResultDefault);
    for (const TVarDecl& d : r.Locals) {
        Reset(f[d.Slot].V, d.Default);
        if (d.Init) StoreTyped(f[d.Slot].V, d.Type, Eval(*d.Init));
    }
    ExecList(r.Body);
}

// --- statements ----------------------------------------------------------------------------------

TInterpreter::TFlow TInterpreter::ExecList(const std::vector<PStmt>& list) {
    for (const PStmt& p : list) {
        const TStmt& s = *p;
        // IntStep reports false without having changed a variable, so running the same statement
        // again through Exec does not apply it twice.
        if (s.IntStep && IntStep(s)) continue;
        TFlow flow = Exec(s);
        // Break, Continue and Exit all end the list at once and travel up. The nearest loop takes
        // the first two, while Exit passes through loops until the routine's body ends.
        if (flow != TFlow::Normal) return flow;
    }
    return TFlow::Normal;
}

// A loop's body: a block or an integer step without the statement dispatch.
inline TInterpreter::TFlow TInterpreter::ExecBody(const TStmt& body) {
    if (body.Kind == TStmtKind::Compound) return ExecList(body.Body);
    if (body.IntStep && IntStep(body)) return TFlow::Normal;
    if (body.CallStep) {
        ExecCallStep(body);
        return TFlow::Normal;
    }
    return Exec(body);
}

// Adds the position handling that Exec would give, as ExecBody skips Exec for such a statement.
void TInterpreter::ExecCallStep(const TStmt& s) {
    AtStatement(s, [&] { AssignCall(s); });
}

TInterpreter::TFlow TInterpreter::ExecWhile(const TStmt& s) {
    const TExpr& cond = *s.Value;
    const TStmt& body = *s.Then;
    for (;;) {
        bool go;
        int64_t a, b;
        bool na, nb;
        // A condition such as i < n with both sides in known places is compared without any call.
        // If either holds something other than an integer, EvalBool decides.
        if (!(cond.FastA.Where != TIntOperand::TWhere::None && OperandsInt(cond, a, na, b, nb) &&
              IntCompare(cond.Op, a, b, go)))
            go = EvalBool(cond);
        if (!go) break;
        CheckAttention();
        // Normal and Continue both lead to the next test of the condition. Break ends the loop and
        // is used up here, while Exit goes on to the caller.
        TFlow flow = ExecBody(body);
        if (flow == TFlow::Break) break;
        if (flow == TFlow::Exit) return flow;
    }
    return TFlow::Normal;
}

TInterpreter::TFlow TInterpreter::Exec(const TStmt& s) {
    return AtStatement(s, [&] { return ExecStmt(s); });
}

// Tries the integer comparison, then the comparison of a single character in a text, and only then
// evaluates in general. A result that is not a Boolean goes through the Variant's own conversion.
bool TInterpreter::EvalBool(const TExpr& e) {
    bool result;
    if (FastCompare(e, result)) return result;
    if (e.Kind == TExprKind::Binary && e.Args[0]->Kind == TExprKind::Index && CompareCharAt(e, result)) return result;
    Variant temp;
    return EvalRef(e, temp).AsBoolean();
}

TInterpreter::TFlow TInterpreter::ExecStmt(const TStmt& s) {
    switch (s.Kind) {
    case TStmtKind::Empty: return TFlow::Normal;
    case TStmtKind::Compound: return ExecList(s.Body);
    case TStmtKind::Assign: ExecAssign(s); return TFlow::Normal;
    case TStmtKind::Call: {
        // The result is dropped with temp. Evaluating the call is what does the work.
        Variant temp;
        EvalRef(*s.Value, temp);
        return TFlow::Normal;
    }
    case TStmtKind::If:
        if (EvalBool(*s.Value)) return Exec(*s.Then);
        return s.Else ? Exec(*s.Else) : TFlow::Normal;
    case TStmtKind::While: return ExecWhile(s);
    case TStmtKind::Repeat:
        for (;;) {
            CheckAttention();
            // Continue falls through to the condition below, which is tested after the body. The
            // body therefore runs at least once.
            TFlow flow = ExecList(s.Body);
            if (flow == TFlow::Break) break;
            if (flow == TFlow::Exit) return flow;
            if (EvalBool(*s.Value)) break;
        }
        return TFlow::Normal;
    case TStmtKind::For: return ExecFor(s);
    case TStmtKind::Case: return ExecCase(s);
    case TStmtKind::TryExcept: return ExecTryExcept(s);
    case TStmtKind::TryFinally: return ExecTryFinally(s);
    case TStmtKind::Raise: ExecRaise(s); return TFlow::Normal;
    case TStmtKind::With:
        // Each object of the with list is evaluated once, into a slot of the frame, before the
        // body runs. Assigning to the original variable inside the body does not change which
        // object the members belong to.
        for (const TWithItem& item : s.WithItems)
            for (const auto& [slot, value] : item.Pinned) FSlots[slot].V = Eval(*value);
        return Exec(*s.Then);
    case TStmtKind::Break: return TFlow::Break;
    case TStmtKind::Continue: return TFlow::Continue;
    case TStmtKind::Exit:
        // Exit(value) stores into the routine's result first, then leaves.
        if (s.Value) Store(*s.Target, Eval(*s.Value));
        return TFlow::Exit;
    }
    return TFlow::Normal;
}

void TInterpreter::ExecAssign(const TStmt& s) {
    const TExpr& t = *s.Target;
    if (s.CallStep) return AssignCall(s);
    if (s.Value->PureInt) {
        int64_t v;
        bool narrow;
        // Null when the target has no fixed place, for example a property. The value then goes the
        // general way below, as it also does when the operands hold no integers or the operation
        // overflows.
        Variant* target = Operand(s.FastTarget);
        if (target && FastInt(*s.Value, v, narrow) && StoreInt(*target, TypeOf(t).Kind, v, narrow)) return;
    }
    if (s.AppendInPlace) {
        // s := s + x appends in place, so building a text by appending stays linear.
        Variant* target = LValue(t);
        const TExpr& rhs = *s.Value->Args[1];
        if (target && IsScriptText(target->VType())) {
            Variant temp;
            const Variant& add = EvalRef(rhs, temp);
            // In s := s + s both names mean the same text, and appending a buffer to itself would
            // read from it while it grows. That case takes the ordinary operator, which builds a
            // new value.
            if (IsScriptText(add.VType()) && &add != target) {
                VarAppendText(*target, VarTextBytes(add));
                return;
            }
            // Uses the right side already computed instead of falling through to the general line,
            // which would evaluate it a second time and repeat its side effects.
            Store(t, BinaryOp(TTok::Plus, *target, add));
            return;
        }
    }
    Store(t, Eval(*s.Value));
}

TInterpreter::TFlow TInterpreter::ExecFor(const TStmt& s) {
    Variant first = Eval(*s.Value);
    Variant& limitSlot = FSlots[s.LimitSlot].V;
    // The limit is evaluated once, before the first pass, and kept in a slot of the frame.
    // Changing the variable it came from does not alter the number of passes.
    limitSlot = Eval(*s.Limit);
    const TExpr& var = *s.Target;
    // A Char counter steps through the codes.
    bool chars = IsScriptText(first.VType()) || TypeOf(var).Kind == TTypeKind::Char;
    int64_t i = chars ? CharOrInteger(first) : first.AsInt64();
    int64_t last = chars ? CharOrInteger(limitSlot) : limitSlot.AsInt64();
    // An empty range, such as 5 to 1, leaves before the counter is assigned, so the variable keeps
    // its old value.
    if (s.Down ? i < last : i > last) return TFlow::Normal;
    // A Variant counter holds Integers while the bounds allow.
    bool narrow = TypeOf(var).Kind == TTypeKind::Integer ||
                  (i >= INT32_MIN && i <= INT32_MAX && last >= INT32_MIN && last <= INT32_MAX);
    // The counter's address is taken once for the whole loop, which works because slots do not
    // move while they are in use. A Char counter has no such shortcut, as each step makes a new
    // text.
    Variant* slot = chars ? nullptr : LValue(var);
    for (;;) {
        if (chars)
            Store(var, Variant(Utf8Encode(static_cast<char32_t>(i))));
        else if (!slot || !StoreInt(*slot, TypeOf(var).Kind, i, narrow)) {
            if (narrow)
                Store(var, Variant(static_cast<int32_t>(i)));
            else
                Store(var, Variant(i));
        }
        CheckAttention();
        TFlow flow = ExecBody(*s.Then);
        if (flow == TFlow::Break) break;
        if (flow == TFlow::Exit) return flow;
        // Tested before stepping, so a limit at the very end of the Int64 range does not overflow.
        // For 1 to 3 the passes see 1, 2 and 3, and the variable is left at 3. The loop counts in
        // i, so assignments to the variable in the body do not change the passes.
        if (i == last) break;
        i += s.Down ? -1 : 1;
    }
    return TFlow::Normal;
}

TInterpreter::TFlow TInterpreter::ExecCase(const TStmt& s) {
    Variant temp;
    // The selector is evaluated once, and the branches are tried in their written order until one
    // label matches. A range includes both its ends. Without a match the else part in Handled
    // runs, and an empty one does nothing.
    const Variant& v = EvalRef(*s.Value, temp);
    for (const TCaseBranch& b : s.Branches) {
        for (const TCaseLabel& l : b.Labels) {
            bool hit = l.High ? BinaryOp(TTok::GreaterEq, v, l.LowValue).AsBoolean() &&
                                    BinaryOp(TTok::LessEq, v, l.HighValue).AsBoolean()
                              : BinaryOp(TTok::Eq, v, l.LowValue).AsBoolean();
            if (hit) return Exec(*b.Body);
        }
    }
    return ExecList(s.Handled);
}

TInterpreter::TFlow TInterpreter::RunHandler(int slot, const std::exception_ptr& ptr, const Exception& error,
                                             const TStmt* body, const std::vector<PStmt>* list) {
    // Makes the exception available to raise and to the handler's variable. The pointer to error
    // stays valid because the catch block that called here is still active while the body runs.
    FCaught.push_back({ptr, &error});
    struct TPop {
        std::vector<TCaught>& C;
        ~TPop() { C.pop_back(); }
    } pop{FCaught};
    // The variable holds a position in FCaught, not an object: 0 in an outermost handler and 1 in
    // a handler running inside that one. CaughtAt turns it back into the exception.
    if (slot >= 0) FSlots[slot].V = Variant(static_cast<int64_t>(FCaught.size() - 1));
    return body ? Exec(*body) : ExecList(*list);
}

TInterpreter::TFlow TInterpreter::ExecTryExcept(const TStmt& s) {
    TSlot* frame = FSlots;
    try {
        return ExecList(s.Body);
    } catch (const Exception& error) {
        // The handler works on the locals of this statement's routine, whatever frame was current
        // where the error arose.
        FSlots = frame;
        ScriptStackUnwound(FLowWater, static_cast<const char*>(__builtin_frame_address(0)));
        // A stopped run ends, whatever its handlers would do, and says it was stopped.
        if (StopRequested()) {
            if (dynamic_cast<const EScriptStopped*>(&error)) throw;
            throw EScriptStopped(Name());
        }
        std::exception_ptr ptr = std::current_exception();
        // The first matching handler wins, so a more general class placed earlier takes errors a
        // later one names. With no match the else part runs, and without that the exception
        // travels on.
        for (const TExceptHandler& h : s.Handlers)
            if (ExceptionIs(error, *h.Class)) return RunHandler(h.Slot, ptr, error, h.Body.get(), nullptr);
        if (s.HasElse) return RunHandler(-1, ptr, error, nullptr, &s.Handled);
        throw;
    }
}

TInterpreter::TFlow TInterpreter::ExecTryFinally(const TStmt& s) {
    TSlot* frame = FSlots;
    TFlow flow;
    try {
        flow = ExecList(s.Body);
    } catch (const EScriptHalt&) {
        throw; // Halt ends the run without finally blocks, as a compiled program's Halt does
    } catch (...) {
        FSlots = frame;
        ScriptStackUnwound(FLowWater, static_cast<const char*>(__builtin_frame_address(0)));
        // A Break or Exit inside the finally part does not swallow the exception here: the
        // returned flow is ignored and the error goes on. An exception raised by the finally part
        // itself replaces it.
        ExecList(s.Handled);
        throw;
    }
    TFlow after = ExecList(s.Handled);
    // With no exception, a jump in the finally part takes precedence; otherwise the body's own is
    // resumed. An Exit in the body followed by an ordinary finally part still leaves the routine.
    return after != TFlow::Normal ? after : flow;
}

const TInterpreter::TCaught& TInterpreter::CaughtAt(int slot) const {
    // The position may outlive its handler. Once the handler has ended FCaught is shorter, so
    // index 0 with an empty list raises an error instead of reading past the end.
    int64_t index = FSlots[slot].V.AsInt64();
    if (index < 0 || static_cast<size_t>(index) >= FCaught.size()) RaiseScriptError("Exception object is no longer valid");
    return FCaught[static_cast<size_t>(index)];
}

void TInterpreter::ExecRaise(const TStmt& s) {
    // A bare raise repeats the innermost caught exception, so it requires an active handler:
    // FCaught must not be empty.
    if (!s.Value) std::rethrow_exception(FCaught.back().Ptr);
    const TExpr& e = *s.Value;
    if (e.Kind == TExprKind::ExceptionCreate) {
        e.ExceptionClass->Raise(Eval(*e.Args[0]).AsString());
        RaiseScriptError("Exception class raised nothing"); // not reached: Raise throws
    }
    // Rethrows the original C++ exception, so its exact class and any further members survive,
    // where a new object would carry only class and message.
    if (e.Kind == TExprKind::Local && e.IsExceptionVar) std::rethrow_exception(CaughtAt(e.Slot).Ptr);
    // An exception object made before: raised with its class and message.
    TObject* obj = ObjectOf(Eval(e), e);
    auto* made = dynamic_cast<TScriptExceptionObject*>(obj);
    if (!made) RuntimeError("Exception object expected but " + obj->ClassName() + " found", e.Pos);
    made->Raise();
}

// --- expressions ---------------------------------------------------------------------------------

inline const Variant* TInterpreter::Stored(const TExpr& e) const {
    // Gives the address of a value that already exists, or null where the expression has to be
    // computed. Nothing is copied or evaluated, so callers can ask freely. The pointer shows later
    // changes to the variable and ends with its frame.
    switch (e.Kind) {
    case TExprKind::Literal: return &e.Value;
    case TExprKind::Local: return &FSlots[e.Slot].V;
    case TExprKind::LocalRef: return FSlots[e.Slot].Ref;
    case TExprKind::Global: return &FGlobals[e.Slot];
    case TExprKind::BoundConst: return &e.Binding->Value;
    case TExprKind::OuterLocal: return &OuterFrame(FSlots, e.Hops)[e.Slot].V;
    case TExprKind::OuterLocalRef: return OuterFrame(FSlots, e.Hops)[e.Slot].Ref;
    default: return nullptr;
    }
}

// Turns a place worked out beforehand into an address in the current frame or the globals. A Value
// place is a constant: its const is cast away to share one return type, and it must only be read.
inline Variant* TInterpreter::Operand(const TIntOperand& o) const {
    switch (o.Where) {
    case TIntOperand::TWhere::Frame: return &FSlots[o.Slot].V;
    case TIntOperand::TWhere::FrameRef: return FSlots[o.Slot].Ref;
    case TIntOperand::TWhere::Global: return &FGlobals[o.Slot];
    case TIntOperand::TWhere::Value: return const_cast<Variant*>(o.Value);
    case TIntOperand::TWhere::None: break;
    }
    return nullptr;
}

// Both operands of a PureInt operator, read in line.
inline bool TInterpreter::OperandsInt(const TExpr& e, int64_t& a, bool& na, int64_t& b, bool& nb) const {
    // FastA and FastB are set together, which is why neither address is checked for null.
    // Otherwise the two sides are read by LeafInt, which also descends into nested operators. na
    // and nb tell whether each side was a 32-bit Integer.
    if (e.FastA.Where != TIntOperand::TWhere::None) {
        const Variant* va = Operand(e.FastA);
        const Variant* vb = Operand(e.FastB);
        na = va->VType() == varInteger;
        nb = vb->VType() == varInteger;
        return VarGetInteger(*va, a) && VarGetInteger(*vb, b);
    }
    return LeafInt(*e.Args[0], a, na) && LeafInt(*e.Args[1], b, nb);
}

// A variable or constant operand, read in line.
inline bool TInterpreter::LeafInt(const TExpr& e, int64_t& value, bool& narrow) const {
    const Variant* v;
    switch (e.Kind) {
    case TExprKind::Local: v = &FSlots[e.Slot].V; break;
    case TExprKind::Global: v = &FGlobals[e.Slot]; break;
    // A nested operator is worked out on the spot, so a + b * c needs no Variant for the product.
    // If any part declines, the whole expression does.
    case TExprKind::Binary: return FastInt(e, value, narrow);
    case TExprKind::IntrinsicCall: {
        // Length of a stored text, as EvalIntrinsic computes it; other values take the general way.
        if (e.Intrinsic != TIntrinsic::Length || e.Args.size() != 1) return false;
        const Variant* text = Stored(*e.Args[0]);
        if (!text || !IsScriptText(text->VType())) return false;
        value = static_cast<int32_t>(TextLength(VarTextBytes(*text)));
        narrow = true;
        return true;
    }
    default:
        v = Stored(e);
        if (!v) return false;
    }
    // Read before the value is known to be an integer. narrow has a meaning only when the function
    // returns true.
    narrow = v->VType() == varInteger;
    return VarGetInteger(*v, value);
}

bool TInterpreter::FastInt(const TExpr& e, int64_t& value, bool& narrow) const {
    if (e.Kind != TExprKind::Binary) return LeafInt(e, value, narrow);
    if (!e.PureInt) return false;
    int64_t a, b;
    bool na, nb;
    if (!OperandsInt(e, a, na, b, nb)) return false;
    int64_t r;
    if (!IntOp(e.Op, a, b, r)) return false;
    value = r;
    // The result is an Integer only if both sides were and it fits in 32 bits: 2000000000 +
    // 2000000000 gives 4000000000, which does not, so it becomes an Int64. Nothing is stored here,
    // and a caller that gets false can evaluate the expression again.
    narrow = na && nb && r >= INT32_MIN && r <= INT32_MAX;
    return true;
}

// result is meaningful only when this returns true. False means that the expression is no
// comparison of two integers, and says nothing about its outcome.
bool TInterpreter::FastCompare(const TExpr& e, bool& result) const {
    int64_t a, b;
    bool na, nb;
    return e.PureInt && OperandsInt(e, a, na, b, nb) && IntCompare(e.Op, a, b, result);
}

// x := a op b over integer variables and constants, without a call or a variant made; false (nothing
// changed) when an operand holds no integer or the result overflows.
inline bool TInterpreter::IntStep(const TStmt& s) {
    const TExpr& e = *s.Value;
    int64_t a, b, r;
    bool na, nb;
    if (!OperandsInt(e, a, na, b, nb) || !IntOp(e.Op, a, b, r)) return false;
    Variant* target = Operand(s.FastTarget);
    // A var parameter may stand for a variable of another type: those take the general store.
    switch (s.TargetKind) {
    case TTypeKind::Integer: return target->VType() == varInteger && VarSetInteger(*target, r);
    case TTypeKind::Int64: return target->VType() == varInt64 && VarSetInteger(*target, r);
    // A Variant target follows the size of the result: from 2147483647, adding an Integer 1 gives
    // 2147483648 and turns the variable into an Int64.
    default: return StoreInt(*target, s.TargetKind, r, na && nb && r >= INT32_MIN && r <= INT32_MAX);
    }
}

// Writes in place where the variable already has the right type and replaces its value otherwise.
// Integer and Int64 targets keep their declared type, while a Variant one takes the type that
// narrow asks for. Other kinds return false, and the caller then uses the converting store.
inline bool TInterpreter::StoreInt(Variant& target, TTypeKind kind, int64_t value, bool narrow) {
    switch (kind) {
    case TTypeKind::Integer:
        if (target.VType() == varInteger)
            VarSetInteger(target, value);
        else
            target = Variant(static_cast<int32_t>(value));
        return true;
    case TTypeKind::Int64:
        if (target.VType() == varInt64)
            VarSetInteger(target, value);
        else
            target = Variant(value);
        return true;
    case TTypeKind::Variant:
        if (target.VType() != (narrow ? varInteger : varInt64) || !VarSetInteger(target, value)) {
            if (narrow)
                target = Variant(static_cast<int32_t>(value));
            else
                target = Variant(value);
        }
        return true;
    default: return false;
    }
}

// Avoids a copy for stored values: the reference is either to the variable itself or to temp. temp
// has to live as long as the reference is used, and code run in between can change a value that
// belongs to a variable.
const Variant& TInterpreter::EvalRef(const TExpr& e, Variant& temp) {
    if (const Variant* v = Stored(e)) return *v;
    temp = Eval(e);
    return temp;
}

Variant TInterpreter::EvalAndOr(const TExpr& e) {
    Variant ta;
    const Variant& a = EvalRef(*e.Args[0], ta);
    if (a.VType() == varBoolean) {
        bool left = a.AsBoolean();
        // Boolean and/or stop as soon as the left side decides.
        if (e.Op == TTok::kwAnd && !left) return Variant(false);
        if (e.Op == TTok::kwOr && left) return Variant(true);
        Variant tb;
        const Variant& b = EvalRef(*e.Args[1], tb);
        // The left side did not decide, so the right Boolean is the answer as it stands.
        if (b.VType() == varBoolean) return b;
        return BinaryOp(e.Op, a, b);
    }
    // Without a Boolean on the left both sides are evaluated and the operator works on the values,
    // as for integers: 6 and 3 gives 2.
    Variant tb;
    const Variant& b = EvalRef(*e.Args[1], tb);
    return BinaryOp(e.Op, a, b);
}

Variant TInterpreter::Eval(const TExpr& e) {
    switch (e.Kind) {
    case TExprKind::Literal:
    case TExprKind::Local:
    case TExprKind::LocalRef:
    case TExprKind::Global:
    case TExprKind::OuterLocal:
    case TExprKind::OuterLocalRef:
    case TExprKind::BoundConst: return *Stored(e);
    case TExprKind::BoundVar:
        if (!Own(e).Getter) RuntimeError("Property '" + Own(e).Name + "' cannot be readed", e.Pos);
        return Own(e).Getter();
    case TExprKind::BoundObject: return VarFromObject(BoundObject(e));
    case TExprKind::Unary: {
        Variant t;
        return UnaryOp(e.Op, EvalRef(*e.Args[0], t), e.Wraps);
    }
    case TExprKind::Binary: {
        if (e.PureInt) {
            int64_t v;
            bool narrow, b;
            // The comparison is tried first because it declines for arithmetic operators; FastInt
            // then declines for comparisons. If both do, the general evaluation below starts
            // afresh.
            if (FastCompare(e, b)) return Variant(b);
            if (FastInt(e, v, narrow)) return narrow ? Variant(static_cast<int32_t>(v)) : Variant(v);
        }
        if (e.IntQuotient) {
            // As the variant rules divide two integers; a zero divisor takes their way, to their errors.
            int64_t a, b;
            bool na, nb;
            if (OperandsInt(e, a, na, b, nb) && b != 0)
                return Variant(static_cast<double>(a) / static_cast<double>(b));
        }
        if (e.Op == TTok::kwAnd || e.Op == TTok::kwOr) return EvalAndOr(e);
        if (e.Args[0]->Kind == TExprKind::Index) {
            bool b;
            if (CompareCharAt(e, b)) return Variant(b);
        }
        // Each side has its own temporary, because both references must hold until the operator
        // has run.
        Variant ta, tb;
        const Variant& a = EvalRef(*e.Args[0], ta);
        const Variant& b = EvalRef(*e.Args[1], tb);
        return BinaryOp(e.Op, a, b, e.Wraps);
    }
    case TExprKind::ArrayLit: {
        std::vector<Variant> items;
        items.reserve(e.Args.size());
        for (const PExpr& a : e.Args) {
            if (a->Kind == TExprKind::Binary && a->Op == TTok::DotDot) {
                // a range of set members
                Variant lo = Eval(*a->Args[0]), hi = Eval(*a->Args[1]);
                bool chars = IsScriptText(lo.VType());
                int64_t from = CharOrInteger(lo), to = CharOrInteger(hi);
                // Checked before any member is made, so a mistaken range cannot fill the memory. A
                // range whose end lies below its start adds nothing, and 'a'..'c' adds the three
                // texts a, b and c.
                if (to - from > 65536) RuntimeError("Set range too large", a->Pos);
                for (int64_t i = from; i <= to; ++i)
                    items.push_back(chars ? Variant(Utf8Encode(static_cast<char32_t>(i))) : Variant(static_cast<int32_t>(i)));
                continue;
            }
            items.push_back(Eval(*a));
        }
        return VarArrayOf(std::move(items));
    }
    case TExprKind::Index: return EvalIndex(e);
    case TExprKind::UserCall: return CallUser(*e.Routine, e);
    case TExprKind::NativeCall: return CallNative(Own(e).Routine, nullptr, e);
    case TExprKind::MethodCall: return CallNative(*e.Method, BoundObject(e), e);
    case TExprKind::ClassCall: return CallNative(*e.Method, nullptr, e, Own(e).Class);
    case TExprKind::ClassRef: return Variant(Own(e).Class->Name());
    case TExprKind::RoutineRef: return e.Value;
    case TExprKind::DynMember: return EvalDynMember(e);
    case TExprKind::PropGet:
        if (!e.Property->Getter) RuntimeError("Property '" + e.Property->Name + "' cannot be readed", e.Pos);
        return e.Property->Getter(BoundObject(e));
    case TExprKind::IntrinsicCall: return EvalIntrinsic(e);
    case TExprKind::ExceptionCreate: return MakeException(e.ExceptionClass, Eval(*e.Args[0]).AsString());
    case TExprKind::ExceptionMember: {
        const TCaught& c = CaughtAt(e.Slot);
        // An empty Text stands for the exception variable itself. Used as a value, it gives a new
        // exception object with the caught class and message, which can be kept after the handler
        // ends. A class not known to scripts becomes Exception.
        if (e.Text.empty()) {
            const TExceptionClass* cls = FindExceptionClass(c.Error->ClassName());
            return MakeException(cls ? cls : FindExceptionClass("Exception"), c.Error->Message());
        }
        std::string member = LowerName(e.Text);
        if (member == "message") return Variant(c.Error->Message());
        if (member == "classname") return Variant(std::string(c.Error->ClassName()));
        if (TExceptionMemberReader read = FindExceptionMember(*c.Error, member)) return read(*c.Error);
        RuntimeError("Unknown property: '" + e.Text + "' of class " + c.Error->ClassName(), e.Pos);
    }
    default: RuntimeError("Expression cannot be evaluated", e.Pos);
    }
}

// An exception object kept to be raised later; the script owns it.
Variant TInterpreter::MakeException(const TExceptionClass* cls, std::string message) {
    // Only the class and the message are kept; nothing is thrown until Raise is called on the
    // object.
    auto* made = Create<TScriptExceptionObject>();
    made->Class = cls;
    made->Message = std::move(message);
    Adopt(made);
    return VarFromObject(made);
}

Variant TInterpreter::EvalIndex(const TExpr& e) {
    Variant tb;
    TObject* obj = nullptr;
    if (const TScriptPropertyInfo* p = IndexedMember(e, obj, tb)) return GetIndexed(*p, obj, e);
    // For a plain member IndexedMember has already read the value into tb. Evaluating the base
    // again would call a getter or a method twice.
    const Variant& base = e.Base->Kind == TExprKind::DynMember && !e.Base->HasArgs ? tb : EvalRef(*e.Base, tb);
    if (IsScriptText(base.VType())) {
        if (e.Args.size() != 1) RuntimeError("Invalid string index", e.Pos);
        Variant ti;
        int64_t index = EvalRef(*e.Args[0], ti).AsInt64();
        return Variant(std::string(TextCharAt(VarTextBytes(base), index)));
    }
    if (!VarIsArray(base)) {
        // Something that is neither text nor array may be an object whose class has a default
        // property, so that List[0] reaches it without naming the property.
        if (TObject* o = ObjectOrNull(base)) return GetIndexed(DefaultPropertyOf(o, e), o, e);
        RuntimeError("Array or string expected", e.Pos);
    }
    std::vector<Variant> ix;
    for (const PExpr& a : e.Args) ix.push_back(Eval(*a));
    return ArrayGet(base, Indices(ix));
}

// `s[i] op text` for a stored text and index: the character is compared where it lies, as a one-letter text
// compares (bytes, and unequal when the lengths differ), without being made into a value of its own.
bool TInterpreter::CompareCharAt(const TExpr& e, bool& result) {
    switch (e.Op) {
    case TTok::Eq: case TTok::NotEq: case TTok::Less: case TTok::LessEq: case TTok::Greater: case TTok::GreaterEq:
        break;
    default: return false;
    }
    const TExpr& ix = *e.Args[0];
    // Up to the next few checks nothing is evaluated, so a false return lets the caller start over
    // without repeating side effects. Once they pass, the function answers by itself.
    if (ix.Args.size() != 1) return false;
    const Variant* text = Stored(*ix.Base);
    const Variant* index = Stored(*ix.Args[0]);
    if (!text || !index || !IsScriptText(text->VType())) return false;
    // Copied out first: the right side may run code that changes the text.
    char bytes[4];
    int64_t i;
    if (!VarGetInteger(*index, i)) i = index->AsInt64();
    // The view points into the text's own bytes and is copied at once. One UTF-8 character takes
    // at most four bytes, which is the size of the buffer.
    std::string_view at = TextCharAt(VarTextBytes(*text), i);
    size_t size = std::min(at.size(), sizeof bytes);
    for (size_t k = 0; k < size; ++k) bytes[k] = at[k];
    const std::string_view c(bytes, size);
    const Variant* stored = Stored(*e.Args[1]);
    std::optional<Variant> tb; // only a computed right side needs a value of its own
    const Variant& b = stored ? *stored : tb.emplace(Eval(*e.Args[1]));
    if (!IsScriptText(b.VType())) {
        result = BinaryOp(e.Op, Variant(c), b, e.Wraps).AsBoolean();
        return true;
    }
    const std::string& other = VarTextBytes(b);
    if (e.Op == TTok::Eq || e.Op == TTok::NotEq) {
        // The equality is compared with the operator: equal texts give true for = and, through
        // true == false, false for <>.
        result = (c == std::string_view(other)) == (e.Op == TTok::Eq);
        return true;
    }
    int order = CompareStr(c, other);
    switch (e.Op) {
    case TTok::Less: result = order < 0; break;
    case TTok::LessEq: result = order <= 0; break;
    case TTok::Greater: result = order > 0; break;
    default: result = order >= 0; break;
    }
    return true;
}

// --- indexed properties --------------------------------------------------------------------------

TObject* TInterpreter::ObjectOrNull(const Variant& v) {
    // Objects travel as Int64 handles, so no other type is tried. A number that is no live object
    // gives null rather than an error, which leaves the message to the caller.
    if (v.VType() != varInt64) return nullptr;
    try {
        return VarToObject(v);
    } catch (const Exception&) {
        return nullptr;
    }
}

// Looks at the part before the brackets. If it is an indexed property, the property is returned
// and obj set to its owner, so the caller passes the indexes on. For another member without
// arguments the result is null and base holds the value read. In the remaining cases base is left
// untouched and the caller evaluates it.
const TScriptPropertyInfo* TInterpreter::IndexedMember(const TExpr& e, TObject*& obj, Variant& base) {
    const TExpr& b = *e.Base;
    if (b.Kind == TExprKind::PropGet && b.Property->IndexCount > 0) {
        obj = BoundObject(b);
        return b.Property;
    }
    if (b.Kind != TExprKind::DynMember || b.HasArgs) return nullptr;
    Variant to;
    const Variant& owner = EvalRef(*b.Base, to);
    TObject* o = ObjectOf(owner, b);
    if (auto* record = KindsOf(o, b).Record) {
        // A record's own field comes before any bound member of the same name, the same order that
        // EvalDynMemberOf follows.
        if (Variant* field = record->Field(b.Text)) {
            base = *field;
            return nullptr;
        }
    }
    const TScriptPropertyInfo* p = MemberOf(o, b).Property;
    if (p && p->IndexCount > 0) {
        obj = o;
        return p;
    }
    base = EvalDynMemberOf(b, o);
    return nullptr;
}

// Looks the class up by the object's real class at run time. A host that supplies no class lookup
// ends in the same error as a class without such a property.
const TScriptPropertyInfo& TInterpreter::DefaultPropertyOf(TObject* obj, const TExpr& at) {
    const TatClass* cls = FHost.FindClass ? FHost.FindClass(obj->ClassType()) : nullptr;
    const TScriptPropertyInfo* p = cls ? cls->DefaultProperty() : nullptr;
    if (!p) RuntimeError("Class " + obj->ClassName() + " has no default property", at.Pos);
    return *p;
}

std::vector<Variant> TInterpreter::IndexesOf(const TScriptPropertyInfo& p, const TExpr& e) {
    // The count is compared before any index is evaluated, so a wrong number of dimensions causes
    // no side effects. The indexes then run from left to right and are passed on unconverted.
    if (static_cast<int>(e.Args.size()) != p.IndexCount)
        RuntimeError("Invalid array indexing for property '" + p.Name + "'. Expected " + std::to_string(p.IndexCount) +
                         " dimensions",
                     e.Pos);
    std::vector<Variant> ix;
    ix.reserve(e.Args.size());
    for (const PExpr& a : e.Args) ix.push_back(Eval(*a));
    return ix;
}

Variant TInterpreter::GetIndexed(const TScriptPropertyInfo& p, TObject* obj, const TExpr& e) {
    std::vector<Variant> ix = IndexesOf(p, e);
    if (!p.IndexedGetter) RuntimeError("Property '" + p.Name + "' cannot be readed", e.Pos);
    return p.IndexedGetter(obj, ix.data());
}

void TInterpreter::SetIndexed(const TScriptPropertyInfo& p, TObject* obj, const TExpr& t, const Variant& value) {
    std::vector<Variant> ix = IndexesOf(p, t);
    if (!p.IndexedSetter) RuntimeError("Property '" + p.Name + "' cannot be written", t.Pos);
    p.IndexedSetter(obj, ix.data(), value);
}

// Gives the address of a variable that can be written directly, and null for bound variables,
// properties and elements. Callers that get null, such as Inc and var parameters, work on a copy
// and write it back through Store.
Variant* TInterpreter::LValue(const TExpr& e) {
    switch (e.Kind) {
    case TExprKind::Local: return &FSlots[e.Slot].V;
    case TExprKind::LocalRef: return FSlots[e.Slot].Ref;
    case TExprKind::Global: return &FGlobals[e.Slot];
    case TExprKind::OuterLocal: return &OuterFrame(FSlots, e.Hops)[e.Slot].V;
    case TExprKind::OuterLocalRef: return OuterFrame(FSlots, e.Hops)[e.Slot].Ref;
    default: return nullptr;
    }
}

// The general assignment. Script variables go through StoreTyped, which gets the declared type;
// bound variables and properties receive the value as it is through their setters. Anything that
// cannot be assigned to ends in the error at the bottom.
void TInterpreter::Store(const TExpr& t, Variant&& value) {
    switch (t.Kind) {
    case TExprKind::Local: return StoreTyped(FSlots[t.Slot].V, TypeOf(t), std::move(value));
    case TExprKind::LocalRef: return StoreTyped(*FSlots[t.Slot].Ref, TypeOf(t), std::move(value));
    case TExprKind::Global: return StoreTyped(FGlobals[t.Slot], TypeOf(t), std::move(value));
    case TExprKind::OuterLocal:
    case TExprKind::OuterLocalRef: return StoreTyped(*LValue(t), TypeOf(t), std::move(value));
    case TExprKind::BoundVar: return Own(t).Setter(value);
    case TExprKind::PropGet:
        // An event property gets a routine, not a value, so the assignment is turned into a
        // routine reference first.
        if (t.Property->EventSetter) return SetEvent(*t.Property, BoundObject(t), value, t);
        return t.Property->Setter(BoundObject(t), value);
    case TExprKind::DynMember: return StoreDynMember(t, std::move(value));
    case TExprKind::Index: return StoreIndexed(t, std::move(value));
    default: RuntimeError("Variable expected", t.Pos);
    }
}

void TInterpreter::StoreIndexed(const TExpr& t, Variant&& value) {
    {
        Variant ignored;
        TObject* obj = nullptr;
        // A property with indexes is written by its own setter. Reading it as an array, changing
        // an element and storing it back would go past that setter.
        if (const TScriptPropertyInfo* p = IndexedMember(t, obj, ignored)) return SetIndexed(*p, obj, t, value);
    }
    Variant* base = LValue(*t.Base);
    if (base && !VarIsArray(*base) && !IsScriptText(base->VType()))
        if (TObject* o = ObjectOrNull(*base)) return SetIndexed(DefaultPropertyOf(o, t), o, t, value);
    if (!base) {
        // An object's default property (Objects[0][i], F(x)[i]), or an element of an element (a[i].x,
        // m[i][j]): changed in a copy that is stored back.
        Variant outer = Eval(*t.Base);
        if (!VarIsArray(outer))
            if (TObject* o = ObjectOrNull(outer)) return SetIndexed(DefaultPropertyOf(o, t), o, t, value);
        if (t.Base->Kind != TExprKind::Index) RuntimeError("Variable expected", t.Pos);
        std::vector<Variant> ix;
        for (const PExpr& a : t.Args) ix.push_back(Eval(*a));
        if (!VarIsArray(outer)) RuntimeError("Array or string expected", t.Pos);
        // For m[1][2] := 5 the row m[1] is taken into outer, its element 2 is set, and the Store
        // below puts the row back into m[1], which comes here again with m as the base.
        ArrayPut(outer, Indices(ix), t.Type ? ConvertElement(*t.Type, std::move(value)) : value,
                 IsDynamicArray(TypeOf(*t.Base)));
        return Store(*t.Base, std::move(outer));
    }
    std::vector<Variant> ix;
    for (const PExpr& a : t.Args) ix.push_back(Eval(*a));
    if (IsScriptText(base->VType())) {
        if (ix.size() != 1) RuntimeError("Invalid string index", t.Pos);
        // The character is replaced in a copy of the text, because its new form can take a
        // different number of bytes. The result keeps the variable's own text type.
        std::string text = base->AsString();
        std::string with = ConvertTo(TTypeKind::Char, value).AsString();
        TextSetChar(text, ix[0].AsInt64(), with);
        *base = Variant::FromText(std::move(text), base->VType());
        return;
    }
    if (!VarIsArray(*base)) RuntimeError("Array or string expected", t.Pos);
    const TTypeRef& arrayType = TypeOf(*t.Base);
    const bool shared = IsDynamicArray(arrayType);
    if (t.Type) return ArrayPut(*base, Indices(ix), ConvertElement(*t.Type, std::move(value)), shared);
    // Without a full element type the array's element kind is used. Variant elements take the
    // value as it is, others a converted one.
    TTypeKind element = arrayType.Kind == TTypeKind::Array ? arrayType.Element : TTypeKind::Variant;
    ArrayPut(*base, Indices(ix), element == TTypeKind::Variant ? value : ConvertTo(element, value), shared);
}

// Stores into an empty Variant of the given type, so that array elements follow the same
// conversion rules as variables.
Variant TInterpreter::ConvertElement(const TTypeRef& type, Variant&& value) {
    Variant r;
    StoreTyped(r, type, std::move(value));
    return r;
}

// --- calls ---------------------------------------------------------------------------------------

// A variable or constant for a value parameter: its integer goes straight into the parameter.
inline void TInterpreter::PassValue(const TParam& p, Variant& to, const Variant& from) {
    int64_t v;
    // An integer for a parameter of another kind, or a value that is no integer, takes StoreTyped.
    // It gets a copy, because from is the caller's own variable and must not be moved from.
    if (!VarGetInteger(from, v) || !StoreInt(to, p.Type.Kind, v, from.VType() == varInteger))
        StoreTyped(to, p.Type, Variant(from));
}

// Fills the parameters of a call's frame `f` (not yet current); true when a bound variable went to a var
// parameter through a copy that has to be written back.
bool TInterpreter::BindArguments(const TRoutine& r, const TExpr& call, TSlot* f) {
    bool writeBack = false;
    size_t given = call.Args.size();
    const size_t count = r.Params.size();
    const TParam* params = r.Params.data();
    const TIntOperand* places = call.ArgPlaces.data();
    // The caller's frame is still the current one here, so arguments and defaults are read from
    // its variables while the results go into f. Arguments are handled in parameter order.
    for (size_t i = 0; i < count; ++i) {
        const TParam& p = params[i];
        TSlot& slot = f[p.Slot];
        if (i < given && !p.ByRef && places[i].Where != TIntOperand::TWhere::None) {
            PassValue(p, slot.V, *Operand(places[i]));
        } else if (i >= given) {
            StoreTyped(slot.V, p.Type, Eval(*p.Default));
        } else if (p.ByRef) {
            // A var parameter receives the address of the caller's variable, so each write in the
            // routine changes it at once and needs no copying afterwards.
            slot.Ref = LValue(*call.Args[i]);
            if (!slot.Ref) {
                // A bound variable: passed through a copy, written back after the call.
                slot.V = Eval(*call.Args[i]);
                slot.Ref = &slot.V;
                writeBack = true;
            }
        } else {
            int64_t v;
            bool narrow;
            const TExpr& a = *call.Args[i];
            // The two functions are tried without a Variant being made. If they decline, nothing
            // has run yet, and Eval computes the argument in full.
            bool isInt = a.Kind == TExprKind::Binary ? FastInt(a, v, narrow) : LeafInt(a, v, narrow);
            if (!isInt || !StoreInt(slot.V, p.Type.Kind, v, narrow))
                StoreTyped(slot.V, p.Type, Eval(*call.Args[i]));
        }
    }
    return writeBack;
}

// Runs a script routine called from script; `take` receives its result in its frame, before the frame
// is released.
template <class F>
void TInterpreter::InvokeUser(const TRoutine& r, const TExpr& call, F&& take) {
    CheckStack();
    CheckAttention();
    TFrameScope frame(*this, r.FrameSize);
    TSlot* f = frame.Frame;
    // Links the new frame to the one around it in the source, which need not be the caller's. Hops
    // 0 takes the caller's own frame, as for a routine nested in it; 1 takes the frame around the
    // caller, as when a nested routine calls itself.
    if (r.Level > 1) f[0].Ref = reinterpret_cast<Variant*>(OuterFrame(FSlots, call.Hops));
    bool writeBack = false;
    if (call.AllPlaces) {
        // Every argument is a variable or constant for a value parameter.
        const TParam* p = r.Params.data();
        // Places and parameters run in step, one place for each parameter, so no count is
        // compared.
        for (const TIntOperand& place : call.ArgPlaces) {
            PassValue(*p, f[p->Slot].V, *Operand(place));
            ++p;
        }
    } else {
        writeBack = BindArguments(r, call, f);
    }
    frame.Enter();
    if (r.OnlyStep) {
        // A body that is one integer step, such as Result := a + b.
        if (r.IsFunction) Reset(f[r.ResultSlot].V, r.ResultDefault);
        // A step that declines has changed nothing, so the same body can then run in the ordinary
        // way.
        if (!IntStep(*r.OnlyStep)) ExecList(r.Body);
    } else {
        RunBody(r, f);
    }
    if (writeBack) {
        // The targets belong to the caller, so its frame has to be current while they are stored.
        // The callee's slots are not yet released and still hold the copies. An exception in the
        // routine skips this, leaving the bound variables as they were.
        FSlots = frame.Saved;
        for (size_t i = 0; i < call.Args.size(); ++i)
            if (r.Params[i].ByRef && f[r.Params[i].Slot].Ref == &f[r.Params[i].Slot].V)
                Store(*call.Args[i], Variant(f[r.Params[i].Slot].V));
    }
    // Must happen inside this function, since the frame and the result in it are released on
    // return.
    if (r.IsFunction) take(f[r.ResultSlot].V);
}

Variant TInterpreter::CallUser(const TRoutine& r, const TExpr& call) {
    Variant result;
    InvokeUser(r, call, [&](Variant& v) { result = std::move(v); });
    return result;
}

// x := F(...) into an integer variable: an integer result is stored in place.
void TInterpreter::AssignCall(const TStmt& s) {
    // Taken while the caller's frame is current. The address stays good during the call because
    // pushing frames moves no slots.
    Variant* target = Operand(s.FastTarget);
    std::optional<Variant> other;
    InvokeUser(*s.Value->Routine, *s.Value, [&](Variant& v) {
        int64_t n;
        TVarType t = v.VType();
        // An Integer result is not put straight into an Int64 variable, nor an Int64 into an
        // Integer one; those go through Store, which converts.
        bool fits = (t == varInteger && s.TargetKind != TTypeKind::Int64) ||
                    (t == varInt64 && s.TargetKind != TTypeKind::Integer);
        if (!fits || !VarGetInteger(v, n) || !StoreInt(*target, s.TargetKind, n, t == varInteger))
            other = std::move(v);
    });
    // Done after the call because Store finds its target through FSlots, which can still mean the
    // callee's frame while the result is being taken.
    if (other) Store(*s.Target, std::move(*other));
}

namespace {

// Temporaries for the arguments of a bound call that are computed, made only for those: a call with few
// arguments sets up nothing it does not use.
class TArgTemps {
public:
    // Up to six arguments use the inline cells, with a bit in FMade for each one constructed. More
    // go to FBig, which is sized once here so that the addresses given out do not change.
    explicit TArgTemps(size_t n) {
        if (n > kInline) FBig.resize(n);
    }
    ~TArgTemps() {
        for (size_t i = 0; i < kInline; ++i)
            if (FMade & (1u << i)) FSmall[i].V.~Variant();
    }
    TArgTemps(const TArgTemps&) = delete;
    TArgTemps& operator=(const TArgTemps&) = delete;
    // Constructs the value in raw storage without destroying anything there, so it may be used
    // once per argument.
    Variant* Make(size_t i, Variant&& value) {
        if (!FBig.empty()) return &FBig[i].emplace(std::move(value));
        new (&FSmall[i].V) Variant(std::move(value));
        FMade |= 1u << i;
        return &FSmall[i].V;
    }
    // An empty one, for a routine that asks for argument i's Variant only now and then.
    Variant* MakeEmpty(size_t i) {
        // Works with the inline cells alone. The caller uses it only for calls with at most six
        // arguments.
        new (&FSmall[i].V) Variant();
        FMade |= 1u << i;
        return &FSmall[i].V;
    }
    // True when argument i is one of these temporaries.
    bool Holds(size_t i, const Variant* p) const {
        if (!FBig.empty()) return FBig[i] && p == &*FBig[i];
        return (FMade & (1u << i)) && p == &FSmall[i].V;
    }

private:
    static constexpr size_t kInline = 6;
    // A union, so that neither constructing nor destroying the array touches the Variants. The
    // class does both by hand, guided by FMade.
    union TCell {
        TCell() {}
        ~TCell() {}
        Variant V;
    };
    TCell FSmall[kInline];
    uint32_t FMade = 0;
    std::vector<std::optional<Variant>> FBig;
};

// The values of the array literals a call passes to a bound routine, evaluated in place of Variant arrays.
class TLiteralCells {
public:
    TLiteralCells() = default;
    ~TLiteralCells() { std::destroy_n(Cells(), FCount); }
    TLiteralCells(const TLiteralCells&) = delete;
    TLiteralCells& operator=(const TLiteralCells&) = delete;
    // The capacity is shared by all literals of one call: after one with five values, another with
    // four does not fit and becomes an ordinary Variant array.
    bool Fits(size_t n) const { return n <= kCapacity - FCount; }
    Variant* Next() { return Cells() + FCount; }
    // The cell after the last one takes what `make` returns, constructed in place.
    template <class F>
    void Add(F&& make) {
        ::new (static_cast<void*>(Cells() + FCount)) Variant(make());
        // Counted only after the value is complete. If make throws, the destructor destroys the
        // earlier cells and leaves the unfinished one alone.
        ++FCount;
    }

private:
    static constexpr size_t kCapacity = 8;
    Variant* Cells() { return std::launder(reinterpret_cast<Variant*>(FRaw)); }

    alignas(Variant) std::byte FRaw[kCapacity * sizeof(Variant)];
    size_t FCount = 0;
};

// The kinds a Variant array holds as they come, which its element check leaves alone.
bool EntersArrayAsIs(TVarType t) {
    return t == varInteger || t == varInt64 || t == varDouble || t == varBoolean;
}

// A literal whose values a bound routine can take without a Variant array: no set ranges in it.
bool PlainArrayLiteral(const TExpr& e) {
    if (e.Kind != TExprKind::ArrayLit) return false;
    for (const PExpr& a : e.Args)
        if (a->Kind == TExprKind::Binary && a->Op == TTok::DotDot) return false;
    return true;
}

} // namespace

Variant TInterpreter::CallNative(const TScriptMethodInfo& m, TObject* self, const TExpr& call, const TatClass* cls) {
    // Method calls on an object arrive here with self set, and those on the class without it.
    if (m.ClassOnly && self) RuntimeError(m.Name + " is called on the class, not on an object", call.Pos);
    const size_t n = call.Args.size();
    // A temporary only for an argument that needs one: a value already stored (a literal, a variable, a
    // constant) is read in place, as members read their value arguments and write only var ones. With a
    // var argument in the call, values are copied, so writing one never changes another.
    TArgTemps temps(n);
    Variant* smallPtrs[6];
    std::vector<Variant*> bigPtrs;
    Variant** ptrs = smallPtrs;
    if (n > 6) {
        bigPtrs.resize(n);
        ptrs = bigPtrs.data();
    }
    bool anyByRef = false;
    // One var argument is enough to make all value arguments copies, so this has to be known
    // before the first argument is handled.
    for (size_t i = 0; i < n; ++i) anyByRef |= call.ByRef[i];
    bool writeBack = false;
    TLiteralCells cells;
    TArgElements elements[6]; // entries set where bit i of elementArgs is
    uint32_t elementArgs = 0;
    for (size_t i = 0; i < n; ++i) {
        const TExpr& a = *call.Args[i];
        if (call.ByRef[i]) {
            // A variable is passed by its own address and needs no writing back. Anything else
            // goes through a temporary that is stored into its target after the call.
            if (Variant* lv = LValue(a)) {
                ptrs[i] = lv;
                continue;
            }
            writeBack = true;
        } else {
            if (!anyByRef)
                if (const Variant* stored = Stored(a)) {
                    ptrs[i] = const_cast<Variant*>(stored);
                    continue;
                }
            // An array literal's values go to the routine as they are; its Variant array is made only when
            // the routine asks for one.
            if (n <= 6 && PlainArrayLiteral(a) && cells.Fits(a.Args.size())) {
                // Points to where the values will start. They lie next to each other, so the
                // address and the count describe the whole literal to the routine.
                Variant* first = cells.Next();
                for (const PExpr& item : a.Args) cells.Add([&] { return Eval(*item); });
                for (size_t k = 0; k < a.Args.size(); ++k)
                    if (!EntersArrayAsIs(first[k].VType())) VarArrayPrepareElement(first[k]);
                elements[i] = {first, a.Args.size(), false};
                elementArgs |= 1u << i;
                ptrs[i] = temps.MakeEmpty(i);
                continue;
            }
        }
        ptrs[i] = temps.Make(i, Eval(a));
    }
    Variant result;
    TatVirtualMachine vm(ptrs, static_cast<int>(n), call.ByRef, result, self);
    vm.SetMachineClass(cls);
    if (elementArgs) vm.SetArgElements(elements, elementArgs);
    if (!m.Method) RuntimeError("Method '" + m.Name + "' was not defined", call.Pos);
    m.Method(vm);
    if (m.IsConstructor) {
        // The script owns what it made: it may free it, and what it leaves is freed with it.
        TObject* made = nullptr;
        try {
            made = VarToObject(result);
        } catch (const Exception&) {
        }
        if (made) Adopt(made);
    }
    // Runs after the routine has returned normally. Holds picks out the arguments that went
    // through a temporary, as plain variables were changed directly.
    if (writeBack)
        for (size_t i = 0; i < n; ++i)
            if (call.ByRef[i] && temps.Holds(i, ptrs[i])) Store(*call.Args[i], std::move(*ptrs[i]));
    return result;
}

// --- objects -------------------------------------------------------------------------------------

TObject* TInterpreter::ObjectOf(const Variant& v, const TExpr& at) {
    try {
        // Errors from the conversion carry no position of their own, so the expression's is added
        // here. It is more exact than the statement's, which AtStatement would fill in later.
        return ValueAsObject(v, static_cast<TClass>(nullptr), false);
    } catch (EatScripterRuntime& e) {
        if (e.Line() == 0) e.SetPosition(at.Pos.Line, at.Pos.Col);
        throw;
    }
}

const TMemberCache::TEntry& TInterpreter::MemberOf(TObject* obj, const TExpr& e) {
    const TatClass* cls = FHost.FindClass ? FHost.FindClass(obj->ClassType()) : nullptr;
    // The lookup by lower-case name happens when the expression meets a class for the first time;
    // later ones are answered from the cache. A method hides a property of the same name. An
    // unknown class gives an entry with nothing in it.
    return e.Members.Find(cls, [&] {
        std::string member = LowerName(e.Text);
        TMemberCache::TEntry m{cls, nullptr, nullptr, nullptr};
        m.Method = cls ? cls->FindMethod(member) : nullptr;
        m.Property = cls && !m.Method ? cls->FindProperty(member) : nullptr;
        return m;
    });
}

bool TInterpreter::Owns(TObject* obj) const {
    return std::find(FOwned.begin(), FOwned.end(), ObjectHandle(obj)) != FOwned.end();
}

void TInterpreter::Disown(TObject* obj) {
    std::erase(FOwned, ObjectHandle(obj));
}

// Used when an object goes into a container that takes charge of it. The script stops freeing it,
// and if the container is the script's own, the object is noted as held by it, so that
// WatchScriptObjectIn still accepts it.
void TInterpreter::DisownInto(TObject* obj, TObject* place) {
    if (!Owns(obj)) return;
    Disown(obj);
    if (Owns(place)) FHeldByMade.push_back(ObjectHandle(obj));
}

bool TInterpreter::HeldByMade(TObject* obj) const {
    return std::find(FHeldByMade.begin(), FHeldByMade.end(), ObjectHandle(obj)) != FHeldByMade.end();
}

// Returns false and frees nothing when the script does not own the object. The entry is removed
// before the object is freed, so code that runs during the freeing finds it no longer owned and
// cannot free it again. FFreed keeps the address so that the program can ask about it.
bool TInterpreter::FreeOwned(TObject* obj) {
    int64_t handle = ObjectHandle(obj);
    auto it = std::find(FOwned.begin(), FOwned.end(), handle);
    if (it == FOwned.end()) return false;
    FOwned.erase(it);
    FFreed.insert(obj);
    FreeMade(obj, true);
    return true;
}

void TInterpreter::WatchPlaced(TObject* place, TObject* obj, TDropFromPlace drop) {
    const int64_t p = ObjectHandle(place), o = ObjectHandle(obj);
    // Putting the same object into the same place twice adds one entry. Handles are compared,
    // since an address could have been reused.
    for (const TPlaced& e : FPlaced)
        if (e.Place == p && e.Object == o) return;
    // The address is kept beside the handle because the drop needs it when the object is already
    // gone and its handle leads nowhere.
    FPlaced.push_back({p, o, obj, drop});
}

namespace {

TObject* LiveOrNull(int64_t handle) {
    try {
        return ObjectFromHandle(handle);
    } catch (const EInvalidCast&) {
        return nullptr;
    }
}

} // namespace

// Tells the places that hold obj to let go of it, and forgets those entries. Entries for other
// objects go back on the list, and a place that no longer exists is passed over.
void TInterpreter::DropFromPlaces(const TObject* obj) {
    if (FPlaced.empty()) return;
    // The drops may reach program code (a list's notification): what they add is not walked here.
    std::vector<TPlaced> placed;
    placed.swap(FPlaced);
    for (const TPlaced& e : placed) {
        if (e.Address != obj) {
            FPlaced.push_back(e);
        } else if (TObject* place = LiveOrNull(e.Place)) {
            e.Drop(place, e.Address);
        }
    }
}

void TInterpreter::DropGoneFromPlaces() {
    if (FPlaced.empty()) return;
    std::vector<TPlaced> placed;
    placed.swap(FPlaced);
    for (const TPlaced& e : placed) {
        TObject* place = LiveOrNull(e.Place);
        if (!place) continue;
        // Both still exist, so the entry stays. An entry whose place has gone was dropped by the
        // line before without a call.
        if (LiveOrNull(e.Object)) {
            FPlaced.push_back(e);
            continue;
        }
        // Gone with the object just freed (an item of an owning list the script made): the place still holds
        // its stale address.
        e.Drop(place, e.Address);
    }
}

void TInterpreter::FreeMade(TObject* obj, bool nowOrLater) {
    // The order matters: places let go while the object is still whole, then it is freed, then
    // entries are cleared for objects that went along with it.
    DropFromPlaces(obj);
    if (nowOrLater)
        FreeScriptObjectNowOrLater(obj);
    else
        obj->Free();
    DropGoneFromPlaces();
}

void TInterpreter::FreeObject(TObject* obj, const TExpr& at) {
    if (!FreeOwned(obj)) RuntimeError(CannotFreeMessage(*obj), at.Pos);
}

Variant TInterpreter::EvalDynMember(const TExpr& e) {
    Variant tb;
    const Variant& base = EvalRef(*e.Base, tb);
    // Only Free is let through on nil. Any other member goes on to ObjectOf with that value.
    if (VarIsEmpty(base) || VarIsNull(base) || (IsScriptInt(base.VType()) && base.AsInt64() == 0)) {
        // nil.Free does nothing, as in compiled code.
        if (LowerName(e.Text) == "free" && e.Args.empty()) return Variant();
    }
    return EvalDynMemberOf(e, ObjectOf(base, e));
}

// Looks the name up in a fixed order: the fields of a record, the message and class name of a
// script's exception object, bound methods and properties, and last the built-in Free and
// ClassName. A class that binds a member called Free therefore uses its own.
Variant TInterpreter::EvalDynMemberOf(const TExpr& e, TObject* obj) {
    const TObjectKinds kinds = KindsOf(obj, e);
    if (auto* record = kinds.Record; record && !e.HasArgs)
        if (Variant* field = record->Field(e.Text)) return *field;
    if (auto* made = kinds.Made; made && e.Args.empty()) {
        std::string member = LowerName(e.Text);
        if (member == "message") return Variant(made->Message);
        if (member == "classname") return Variant(std::string(made->Class->Name));
    }
    const TMemberCache::TEntry& found = MemberOf(obj, e);
    const TatClass* cls = found.Class;
    if (found.Method) {
        const TScriptMethodInfo& m = *found.Method;
        // A negative MinArgCount means that no argument may be left out, so the lower bound is
        // then ArgCount itself.
        const int least = m.MinArgCount < 0 ? m.ArgCount : m.MinArgCount;
        if (std::string error = ArgumentCountError(m.Name, static_cast<int>(e.Args.size()), least, m.ArgCount);
            !error.empty())
            RuntimeError(error, e.Pos);
        // A class method called through an object gets no self, just the object's class. For one
        // that may be called on the class alone the object is passed on, which makes CallNative
        // raise its error.
        return CallNative(m, m.IsClassMethod && !m.ClassOnly ? nullptr : obj, e, cls);
    }
    if (const TScriptPropertyInfo* p = found.Property; p && !e.HasArgs) {
        if (p->IndexCount > 0) RuntimeError("Property '" + p->Name + "' needs an index", e.Pos);
        if (!p->Getter) RuntimeError("Property '" + p->Name + "' cannot be readed", e.Pos);
        return p->Getter(obj);
    }
    std::string lower = LowerName(e.Text);
    if (e.Args.empty()) {
        if (lower == "free") {
            FreeObject(obj, e);
            return Variant();
        }
        if (lower == "classname") return Variant(obj->ClassName());
    }
    RuntimeError("Unknown property or method: '" + e.Text + "' of class " + obj->ClassName(), e.Pos);
}

// A routine arrives as its name. Nil, in the form of an empty or null Variant or the number 0,
// leaves ref empty, as an empty name does, and the setter is still called so that it can remove
// the handler. Other values are refused before the setter runs.
void TInterpreter::SetEvent(const TScriptPropertyInfo& p, TObject* obj, const Variant& value, const TExpr& at) {
    std::string routine;
    if (IsScriptText(value.VType())) {
        routine = value.AsString();
    } else if (!(VarIsEmpty(value) || VarIsNull(value) || (IsScriptInt(value.VType()) && value.AsInt64() == 0))) {
        RuntimeError("Routine expected for event '" + p.Name + "'", at.Pos);
    }
    TScriptRoutineRef ref;
    if (!routine.empty()) {
        if (!FHost.RoutineRef) RuntimeError("Events cannot be set here", at.Pos);
        ref = FHost.RoutineRef(routine);
    }
    p.EventSetter(obj, ref);
}

void TInterpreter::StoreDynMember(const TExpr& t, Variant&& value) {
    Variant tb;
    const Variant& base = EvalRef(*t.Base, tb);
    TObject* obj = ObjectOf(base, t);
    const TObjectKinds kinds = KindsOf(obj, t);
    // The same order as for reading: record fields first, then the message of an exception object,
    // then bound properties. The field takes the value without conversion.
    if (auto* record = kinds.Record)
        if (Variant* field = record->Field(t.Text)) {
            *field = std::move(value);
            return;
        }
    if (auto* made = kinds.Made; made && LowerName(t.Text) == "message") {
        made->Message = VarToStr(value);
        return;
    }
    const TScriptPropertyInfo* p = MemberOf(obj, t).Property;
    if (!p) RuntimeError("Unknown property: '" + t.Text + "' of class " + obj->ClassName(), t.Pos);
    // Tested before the setter check, because an event is stored through EventSetter and needs no
    // ordinary one.
    if (p->EventSetter) return SetEvent(*p, obj, value, t);
    if (p->IndexCount > 0) RuntimeError("Property '" + p->Name + "' needs an index", t.Pos);
    if (!p->Setter) RuntimeError("Property '" + p->Name + "' cannot be written", t.Pos);
    p->Setter(obj, value);
}

// --- intrinsics -------------------------------------------------------------------------------------

// A Write argument as compiled Pascal writes it: right-aligned in its width; Booleans and enumerations by
// name; a typed real in its type's Str form (exponent form, or fixed with decimals); a Variant as its text.
std::string TInterpreter::WriteText(const TExpr& f) {
    Variant t;
    const Variant& v = EvalRef(*f.Args[0], t);
    bool widthGiven = f.Args.size() > 1;
    // -1 means that no width was written, and what is written is held between 0 and 255. The
    // real-number helpers get both numbers, as the width can affect their form as well as the
    // padding.
    int width = widthGiven ? std::clamp<int64_t>(Eval(*f.Args[1]).AsInt64(), 0, 255) : -1;
    int decimals = f.Args.size() > 2 ? std::clamp<int64_t>(Eval(*f.Args[2]).AsInt64(), -1, 255) : -1;
    bool typed = f.CastType != TTypeKind::Variant;
    const TTypeInfo* info = f.Type && f.Type->Info ? f.Type->Info.get() : nullptr;
    TVarType vt = v.VType();
    int64_t ordinal;
    std::string text;
    if (vt == varBoolean && typed) {
        text = v.AsBoolean() ? "TRUE" : "FALSE";
    } else if (info && !info->EnumNames.empty() && VarGetInteger(v, ordinal) && ordinal >= 0 &&
               static_cast<size_t>(ordinal) < info->EnumNames.size()) {
        text = info->EnumNames[static_cast<size_t>(ordinal)];
    } else if (typed && (vt == varDouble || vt == varSingle || vt == varCurrency || vt == varDate)) {
        // These branches return directly, since the helpers already apply the width; padding below
        // is for the other kinds.
        if (vt == varCurrency || f.CastType == TTypeKind::Currency)
            return StrCurrency(v.AsCurrency(), width, decimals);
        if (vt == varSingle || f.CastType == TTypeKind::Single)
            return StrFloat(static_cast<float>(v.AsDouble()), width, decimals);
        return StrFloat(v.AsDouble(), width, decimals);
    } else {
        text = VarToStr(v);
    }
    // Adds blanks on the left: a Boolean True written with width 6 gives two blanks and TRUE. A
    // text longer than its width is written whole.
    if (width > 0 && static_cast<int64_t>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

Variant TInterpreter::EvalIntrinsic(const TExpr& e) {
    switch (e.Intrinsic) {
    case TIntrinsic::Inc:
    case TIntrinsic::Dec: {
        const TExpr& target = *e.Args[0];
        Variant step = e.Args.size() > 1 ? Eval(*e.Args[1]) : Variant(1);
        TTok op = e.Intrinsic == TIntrinsic::Inc ? TTok::Plus : TTok::Minus;
        if (TypeOf(target).Kind == TTypeKind::Char) {
            // Inc(c) steps a Char through the codes.
            int64_t code = CharOrInteger(Eval(target)) + (op == TTok::Plus ? step.AsInt64() : -step.AsInt64());
            if (code < 0 || code > 0x10FFFF) throw ERangeError("Range check error");
            Store(target, Variant(Utf8Encode(static_cast<char32_t>(code))));
            return Variant();
        }
        Variant* lv = LValue(target);
        bool wrap = target.Type && IsIntegerType(target.Type->Kind);
        // A target without an address, such as a property, is read with Eval and written with
        // Store, so its getter and setter each run once.
        Variant now = lv ? BinaryOp(op, *lv, step, wrap) : BinaryOp(op, Eval(target), step, wrap);
        Store(target, std::move(now));
        return Variant();
    }
    case TIntrinsic::Length: {
        Variant t;
        const Variant& v = EvalRef(*e.Args[0], t);
        // Counts the first dimension by its bounds, so an array from 1 to 5 gives 5 - 1 + 1 = 5.
        // An empty Variant, which is how a dynamic array of length 0 is stored, counts as 0.
        if (VarIsArray(v)) return Variant(VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) + 1);
        if (VarIsEmpty(v)) return Variant(0);
        if (IsScriptText(v.VType())) return Variant(static_cast<int32_t>(TextLength(VarTextBytes(v))));
        return Variant(static_cast<int32_t>(TextLength(v.AsString())));
    }
    case TIntrinsic::SetLength: {
        const TExpr& target = *e.Args[0];
        int64_t length = Eval(*e.Args[1]).AsInt64();
        Variant current = Eval(target);
        const TTypeRef& type = TypeOf(target);
        bool isArray = VarIsArray(current) || type.Kind == TTypeKind::Array;
        if (isArray) {
            if (length < 0) length = 0;
            if (length > kMaxArrayLength) RuntimeError("Array too large", e.Pos);
            if (length == 0) {
                // An array of no elements is kept as an empty Variant; Length, High and Low treat
                // it as an array with nothing in it.
                Store(target, Variant());
            } else if (VarIsArray(current)) {
                int low = VarArrayLowBound(current, 1);
                int oldHigh = VarArrayHighBound(current, 1);
                // The lower bound is kept: from 0, a length of 5 gives the upper bound 4. Elements
                // that stay keep their values, and added ones get the default of the element type,
                // unless they are Variants, which need none.
                int high = low + static_cast<int>(length) - 1;
                VarArrayRedim(current, high);
                if (type.Element != TTypeKind::Variant)
                    for (int i = oldHigh + 1; i <= high; ++i) current.SetElement({i}, DefaultValue(ScalarType(type.Element)));
                Store(target, std::move(current));
            } else {
                Variant a = VarArrayCreate({0, static_cast<int>(length) - 1}, varVariant);
                if (type.Element != TTypeKind::Variant) {
                    Variant init = DefaultValue(ScalarType(type.Element));
                    for (int i = 0; i < length; ++i) a.SetElement({i}, init);
                }
                Store(target, std::move(a));
            }
            return Variant();
        }
        if (length > kMaxTextLength) RuntimeError("String too long", e.Pos);
        std::string text = VarIsEmpty(current) ? std::string() : current.AsString();
        TextSetLength(text, length);
        // The text keeps its type when it had one; a variable without a text so far becomes a
        // varString.
        TVarType textType = IsScriptText(current.VType()) ? current.VType() : varString;
        Store(target, Variant::FromText(std::move(text), textType));
        return Variant();
    }
    case TIntrinsic::High:
    case TIntrinsic::Low: {
        Variant t;
        const Variant& v = EvalRef(*e.Args[0], t);
        bool high = e.Intrinsic == TIntrinsic::High;
        if (VarIsArray(v)) return Variant(high ? VarArrayHighBound(v, 1) : VarArrayLowBound(v, 1));
        // High gives -1 and Low gives 0, so a loop from Low to High over an empty array makes no
        // pass.
        if (VarIsEmpty(v)) return Variant(high ? -1 : 0);
        if (IsScriptText(v.VType())) return Variant(high ? static_cast<int32_t>(TextLength(v.AsString())) : 1);
        RuntimeError("Array or string expected", e.Pos);
    }
    case TIntrinsic::Ord: {
        Variant t;
        const Variant& v = EvalRef(*e.Args[0], t);
        if (IsScriptText(v.VType())) {
            std::string s = v.AsString();
            // An empty text counts as code 0 instead of raising an error. From a longer text the
            // first character is taken.
            if (s.empty()) return Variant(0);
            return Variant(static_cast<int32_t>(Utf8Decode(s, 0).CodePoint));
        }
        if (v.VType() == varBoolean) return Variant(v.AsBoolean() ? 1 : 0);
        if (v.VType() == varInt64 || v.VType() == varQWord) return Variant(v.AsInt64());
        if (VarIsOrdinal(v)) return Variant(v.AsInteger());
        RuntimeError("Ordinal type expected", e.Pos);
    }
    case TIntrinsic::Chr: {
        int64_t code = Eval(*e.Args[0]).AsInt64();
        if (code < 0 || code > 0x10FFFF) throw ERangeError("Range check error");
        return Variant(Utf8Encode(static_cast<char32_t>(code)));
    }
    case TIntrinsic::Assigned: {
        Variant t;
        const Variant& v = EvalRef(*e.Args[0], t);
        if (VarIsEmpty(v) || VarIsNull(v)) return Variant(false);
        // Number 0 is how nil appears, so it is not assigned. A Boolean is a value whichever way
        // it stands, so False counts as assigned.
        if (VarIsOrdinal(v) && v.VType() != varBoolean) return Variant(v.AsInt64() != 0);
        return Variant(true);
    }
    case TIntrinsic::WriteLn:
    case TIntrinsic::Write: {
        std::string text;
        // All arguments are joined before anything is emitted, so an error in a later one leaves
        // no part of the line behind.
        for (const PExpr& a : e.Args) text += WriteText(*a);
        Emit(text, e.Intrinsic == TIntrinsic::WriteLn);
        return Variant();
    }
    case TIntrinsic::Str:
        Store(*e.Args[1], Variant(WriteText(*e.Args[0])));
        return Variant();
    case TIntrinsic::Cast: {
        Variant v = Eval(*e.Args[0]);
        // Byte(c), Integer(c) of a Char give its code.
        if (e.CharOrdinal && IsIntegerType(e.CastType) && IsScriptText(v.VType()))
            return ConvertTo(e.CastType, Variant(static_cast<int64_t>(CharOrInteger(v))));
        return ConvertTo(e.CastType, v);
    }
    case TIntrinsic::Null: return Null();
    case TIntrinsic::Unassigned: return Variant();
    case TIntrinsic::VarType: {
        Variant t;
        return Variant(static_cast<int32_t>(EvalRef(*e.Args[0], t).VType()));
    }
    case TIntrinsic::Succ:
    case TIntrinsic::Pred: {
        Variant v = Eval(*e.Args[0]);
        int step = e.Intrinsic == TIntrinsic::Succ ? 1 : -1;
        if (IsScriptText(v.VType())) {
            if (TextLength(v.AsString()) != 1) RuntimeError("Ordinal type expected", e.Pos);
            int64_t code = CharOrInteger(v) + step;
            if (code < 0 || code > 0x10FFFF) throw ERangeError("Range check error");
            return Variant(Utf8Encode(static_cast<char32_t>(code)));
        }
        // Booleans step as 0 and 1: Succ(False) is 0 + 1, so True, and Pred(True) is 1 - 1, so
        // False.
        if (v.VType() == varBoolean) return Variant((v.AsBoolean() ? 1 : 0) + step != 0);
        if (!VarIsOrdinal(v)) RuntimeError("Ordinal type expected", e.Pos);
        return BinaryOp(TTok::Plus, v, Variant(step), true);
    }
    case TIntrinsic::Halt:
        // Leaves as an exception, with 0 when no code is given. ExecTryFinally recognises this
        // type and lets it pass without running its finally part.
        throw EScriptHalt(e.Args.empty() ? 0 : Eval(*e.Args[0]).AsInteger());
    case TIntrinsic::None: break;
    }
    RuntimeError("Unknown intrinsic", e.Pos);
}

} // namespace zf::script

namespace zf {

TScriptRoutineRef ScriptRoutineOf(const Variant& value) {
    script::TInterpreter* running = script::TInterpreter::Running();
    // Nil gives an empty reference even when no script is running. A routine's name needs the
    // running interpreter, which knows whose routine is meant.
    if (VarIsEmpty(value) || VarIsNull(value) || (script::IsScriptInt(value.VType()) && value.AsInt64() == 0))
        return {};
    if (!running || !script::IsScriptText(value.VType())) RaiseScriptError("Routine expected");
    return running->RoutineRefOf(value.AsString());
}

// Compares addresses, so it can be asked about an object that no longer exists without touching
// its memory. It answers for the script running on this thread.
bool ScriptFreedObject(const TObject* obj) {
    script::TInterpreter* running = script::TInterpreter::Running();
    return running && obj && running->Freed(obj);
}

bool FreeScriptObject(TObject* obj) {
    script::TInterpreter* running = script::TInterpreter::Running();
    return running && obj && running->FreeOwned(obj);
}

void WatchScriptObjectIn(TObject* place, TObject* obj, void (*drop)(TObject* place, TObject* obj)) {
    script::TInterpreter* running = script::TInterpreter::Running();
    // A place the script owns is not watched through this function, nor is an object that came
    // from the program. What remains is a script's object inside a program's container, which has
    // to forget the address when the script frees the object.
    if (!running || !place || !obj || running->Owns(place)) return;
    if (!running->Owns(obj) && !running->HeldByMade(obj)) return;
    running->WatchPlaced(place, obj, drop);
}

void GiveScriptObjectToProgram(TObject* obj) {
    if (script::TInterpreter* running = script::TInterpreter::Running(); running && obj) running->Disown(obj);
}

void DropGoneScriptObjects() {
    if (script::TInterpreter* running = script::TInterpreter::Running()) running->DropGoneFromPlaces();
}

void GiveScriptObjectToPlace(TObject* place, TObject* obj) {
    if (script::TInterpreter* running = script::TInterpreter::Running(); running && obj) running->DisownInto(obj, place);
}

void RefuseIntoScriptMade(TObject& obj, TObject* container) {
    script::TInterpreter* running = script::TInterpreter::Running();
    // Only one mixture is refused: an object the script does not own going into a container that
    // it does. The other three combinations pass, as does a call made while no script runs.
    if (!running || !container || !running->Owns(container) || running->Owns(&obj)) return;
    RaiseScriptError("Cannot put " + obj.ClassName() + " into " + container->ClassName() +
                     ": the program owns it, and freeing what the script made would free it too");
}

std::string CannotFreeMessage(const TObject& obj) {
    return "Cannot free " + obj.ClassName() + ": the program owns it";
}

// Nil is ignored, like Free on nil. An object the script does not own raises the error and stays
// alive.
void FreeScriptMade(TObject* obj) {
    if (!obj) return;
    if (!FreeScriptObject(obj)) RaiseScriptError(CannotFreeMessage(*obj));
}

void HandScriptObjectOver(TObject* obj) {
    if (!obj) return;
    script::TInterpreter* running = script::TInterpreter::Running();
    // Requires a running script that still owns the object, which also stops the same object from
    // being handed over twice. Ownership ends only after the check, so a refused object remains as
    // it was.
    if (HandedToProgram(*obj) || !running || !running->Owns(obj))
        RaiseScriptError("Cannot hand over " + obj->ClassName() + ": the program owns it");
    running->Disown(obj);
}

// Finds an owner for an object made for a script. A running script takes it at once; otherwise it
// waits in the open argument scope until Call adopts it. False means that nobody took it, and the
// caller still has to free it.
bool AdoptScriptObject(TObject* obj) {
    script::TInterpreter* running = script::TInterpreter::Running();
    if (!obj) return false;
    if (running) {
        running->Adopt(obj);
        return true;
    }
    if (!script::tWaitingArguments) return false;
    script::tWaitingArguments->push_back(obj);
    return true;
}

// Scopes may nest: each keeps the list that was active before and puts it back at its end, so they
// have to close in reverse order on the same thread.
TScriptArgumentScope::TScriptArgumentScope() : FOuter(script::tWaitingArguments) {
    script::tWaitingArguments = &FWaiting;
}

TScriptArgumentScope::~TScriptArgumentScope() {
    script::tWaitingArguments = FOuter;
    // Call empties the list when it adopts the objects. What is still here was made for a call
    // that did not take place, so it is freed.
    for (TObject* obj : FWaiting) obj->Free();
}

} // namespace zf
