#pragma once
// The syntax tree of a script. The parser builds it with source positions; the resolver then fills in what
// each name stands for (a slot, a routine, a bound name, an intrinsic), so the interpreter never looks a
// name up.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/script/lexer.h"
#include "platform/script/types.h"
#include "rtl/variant.h"

namespace zf {
struct TScriptMethodInfo;
struct TScriptPropertyInfo;
class TatClass;
} // namespace zf

namespace zf::script {

struct TBinding;
struct TRoutine;
struct TExceptionClass;

enum class TIntrinsic : uint8_t {
    None, Inc, Dec, Length, SetLength, High, Low, Ord, Chr, Assigned, WriteLn, Write, Cast, Null, Unassigned,
    VarType, Succ, Pred, Halt, Str,
};

enum class TExprKind : uint8_t {
    // as parsed
    Literal,
    Name,    // Text
    Call,    // Base(Args)
    Member,  // Base.Text, with Args when HasArgs
    Index,   // Base[Args]
    Unary,   // Op Args[0]
    Binary,  // Args[0] Op Args[1]
    ArrayLit,
    // after resolving
    Local,        // Slot of the current frame
    LocalRef,     // a var parameter: the variable the slot refers to
    OuterLocal,   // Slot of an enclosing routine's frame, Hops frames out
    OuterLocalRef, // a var parameter of an enclosing routine
    Global,       // Slot of the globals
    BoundVar,     // Binding's getter and setter
    BoundConst,   // Binding's value
    BoundObject,  // Binding's object as a value
    UserCall,     // Routine(Args)
    NativeCall,   // Binding's routine (Args)
    MethodCall,   // Binding's object . Method(Args)
    PropGet,      // Binding's object . Property
    IntrinsicCall,
    ExceptionMember, // Slot holds a caught exception; Text is Message or ClassName
    ExceptionCreate, // ExceptionClass.Create(Args[0])
    ClassRef,     // Binding's class as a value
    ClassCall,    // Binding's class . Method(Args): a class method or constructor
    DynMember,    // Base (an object at run time) . Text, with Args when HasArgs; looked up when it runs
    RoutineRef,   // a script routine named where an event takes it; Value holds the name
    Formatted,    // a Write or Str argument Args[0], with its width Args[1] and decimals Args[2] when given;
                  // CastType tells how a real prints (Variant: as its text, else as that real type)
};

// An operand of an integer operator or the target of an integer store, reached without visiting its node.
struct TIntOperand {
    enum class TWhere : uint8_t { None, Frame, FrameRef, Global, Value };
    TWhere Where = TWhere::None;
    int Slot = -1;
    const Variant* Value = nullptr; // Value: a literal or a bound constant
};

// The members a DynMember expression found, one entry per class of object seen there. Scripters running
// one compiled script on several threads share it: entries are only ever added, each whole before it is
// published. A copy starts empty.
class TMemberCache {
public:
    struct TEntry {
        const TatClass* Class;
        const TScriptMethodInfo* Method;
        const TScriptPropertyInfo* Property;
        const TEntry* Next;
    };
    TMemberCache() = default;
    TMemberCache(const TMemberCache&) {}
    TMemberCache& operator=(const TMemberCache&) { return *this; }
    ~TMemberCache() {
        for (const TEntry* e = FHead.load(std::memory_order_acquire); e;) {
            const TEntry* next = e->Next;
            delete e;
            e = next;
        }
    }
    // The entry of `cls` (which may be null), made with `make` the first time.
    template <class F>
    const TEntry& Find(const TatClass* cls, F&& make) const {
        const TEntry* head = FHead.load(std::memory_order_acquire);
        for (const TEntry* e = head; e; e = e->Next)
            if (e->Class == cls) return *e;
        auto* made = new TEntry(make());
        made->Class = cls;
        made->Next = head;
        while (!FHead.compare_exchange_weak(made->Next, made, std::memory_order_release, std::memory_order_acquire)) {
        }
        return *made;
    }

private:
    mutable std::atomic<const TEntry*> FHead{nullptr};
};

// Flags an access works out from an object's C++ type, kept for the last type seen there: a member access
// meets objects of one type nearly always. The flags share a word with the type, so threads read a pair
// that belongs together.
class TTypeFlagsCache {
public:
    TTypeFlagsCache() = default;
    TTypeFlagsCache(const TTypeFlagsCache&) {}
    TTypeFlagsCache& operator=(const TTypeFlagsCache&) { return *this; }
    // The flags of `type` (below 4), worked out with `make` when the type is not the last one seen.
    template <class F>
    unsigned Find(const std::type_info& type, F&& make) const {
        static_assert(alignof(std::type_info) >= 4);
        const auto key = reinterpret_cast<uintptr_t>(&type);
        const uintptr_t kept = FKept.load(std::memory_order_relaxed);
        if ((kept & ~kMask) == key) return static_cast<unsigned>(kept & kMask);
        const unsigned flags = make() & kMask;
        FKept.store(key | flags, std::memory_order_relaxed);
        return flags;
    }

private:
    static constexpr uintptr_t kMask = 3;
    mutable std::atomic<uintptr_t> FKept{0};
};

struct TExpr;
using PExpr = std::unique_ptr<TExpr>;

struct TExpr {
    TExprKind Kind = TExprKind::Literal;
    TSourcePos Pos;
    TTok Op = TTok::Eof;
    bool HasArgs = false; // written with parentheses
    std::string Text;
    Variant Value;
    PExpr Base;
    std::vector<PExpr> Args;
    int Depth = 1; // nesting below this node, to bound recursion
    int Hops = 0;  // OuterLocal: frames out; UserCall of a nested routine: frames out to its parent's frame
    // An integer operator or comparison over variables, constants and other such operators: it can be
    // computed on plain integers when its operands hold integers at run time.
    bool PureInt = false;
    // "/" over such operands: their quotient as a Double, computed in line while both hold integers.
    bool IntQuotient = false;
    TIntOperand FastA, FastB; // a PureInt or IntQuotient operator's operands when both are plain values
    // An integer operator whose operands are all declared integers: Int64 overflow wraps around.
    bool Wraps = false;

    // resolved
    int Slot = -1;
    const TTypeRef* Type = nullptr; // the declared type of a variable, for stores
    bool IsConst = false;           // a constant or a const parameter: never assigned
    bool IsExceptionVar = false;
    TBinding* Binding = nullptr;
    TRoutine* Routine = nullptr;
    const TScriptMethodInfo* Method = nullptr;
    const TScriptPropertyInfo* Property = nullptr;
    const TExceptionClass* ExceptionClass = nullptr;
    TIntrinsic Intrinsic = TIntrinsic::None;
    TTypeKind CastType = TTypeKind::Variant;
    bool CharOrdinal = false; // a cast to an integer type of a Char
    std::vector<bool> ByRef; // per argument of a call
    std::vector<TIntOperand> ArgPlaces; // a script routine's arguments that are plain values, read in place
    bool AllPlaces = false; // every parameter is given such an argument and none is a var parameter
    // DynMember: the member found for each class seen here, so a loop looks it up once.
    TMemberCache Members;
    // DynMember: whether the object is a record wrapper or an exception object the script made.
    TTypeFlagsCache ObjectKinds;
};

enum class TStmtKind : uint8_t {
    Empty, Compound, Assign, Call, If, While, Repeat, For, Case, TryExcept, TryFinally, Raise, With, Break,
    Continue, Exit,
};

struct TStmt;
using PStmt = std::unique_ptr<TStmt>;

struct TCaseLabel {
    PExpr Low, High; // High empty for a single value
    Variant LowValue, HighValue;
};

struct TCaseBranch {
    std::vector<TCaseLabel> Labels;
    PStmt Body;
};

struct TExceptHandler {
    TSourcePos Pos;
    std::string VarName; // may be empty
    std::string ClassName;
    const TExceptionClass* Class = nullptr;
    int Slot = -1;
    PStmt Body;
};

struct TWithItem {
    PExpr Object; // a record: the place its fields are reached through, with its indexes pinned below
    // Values taken once when the statement starts, each into its frame slot: the object of a `with` on an
    // object known only at run time, a record that is not a variable, or the indexes of a record's place.
    std::vector<std::pair<int, PExpr>> Pinned;
};

struct TStmt {
    TStmtKind Kind = TStmtKind::Empty;
    TSourcePos Pos;
    PExpr Target;    // Assign, For (the control variable)
    PExpr Value;     // Assign, Call, If/While/Repeat condition, For start, Case selector, Raise, Exit
    PExpr Limit;     // For end
    bool Down = false; // For downto
    bool AppendInPlace = false; // Assign of the form s := s + x
    TIntOperand FastTarget;     // Assign to a variable
    TTypeKind TargetKind = TTypeKind::Variant;
    bool IntStep = false; // Assign of a PureInt operator over plain values to an Integer, Int64 or Variant
    bool CallStep = false; // Assign of a script function's result to an Integer, Int64 or Variant variable
    PStmt Then, Else;  // If; While/For/With body in Then
    bool AppendAny = false; // AppendInPlace with a right side that is not a plain value
    std::vector<PStmt> Body;    // Compound, Repeat, try block
    std::vector<PStmt> Handled; // Finally block, else-part of except or case
    bool HasElse = false;
    std::vector<TCaseBranch> Branches;
    std::vector<TExceptHandler> Handlers; // empty with Handled filled: a plain except block
    std::vector<TWithItem> WithItems;
    int LimitSlot = -1; // For: where the end value is kept
};

struct TVarDecl {
    std::string Name;
    TSourcePos Pos;
    TTypeRef Type;
    PExpr Init;
    bool IsConst = false;
    int Slot = -1;
    Variant Default; // the value before any initialiser
};

struct TTypeDecl {
    std::string Name;
    TSourcePos Pos;
    TTypeRef Type;
    size_t VarsBefore = 0; // variables and constants declared before it, which it may use
};

struct TParam {
    std::string Name;
    TSourcePos Pos;
    TTypeRef Type;
    bool ByRef = false;
    bool IsConst = false;
    PExpr Default;
    int Slot = -1;
};

struct TRoutine {
    std::string Name;
    TSourcePos Pos;
    bool IsFunction = false;
    TTypeRef ResultType;
    std::vector<TParam> Params;
    std::vector<TTypeDecl> Types;
    std::vector<TVarDecl> Locals;
    std::vector<PStmt> Body;
    bool HasBody = false;
    int ResultSlot = -1;
    Variant ResultDefault;
    int FrameSize = 0;
    int RequiredArgs = 0;
    const TStmt* OnlyStep = nullptr; // the body when it is one integer step and there are no locals
    std::vector<std::unique_ptr<TRoutine>> Nested; // routines declared inside this one
    // 1 for a routine of the script, 2 for one nested in it, ... A nested routine's frame keeps in slot 0
    // the frame of the routine around it, through which it reaches that routine's locals.
    int Level = 1;
};

struct TUsesItem {
    std::string Name;
    TSourcePos Pos;
    bool Imports = false;
};

struct TProgram {
    std::string Name;
    std::vector<TUsesItem> Uses;
    std::vector<TTypeDecl> Types;
    std::vector<TVarDecl> Globals;
    std::vector<std::unique_ptr<TRoutine>> Routines;
    std::vector<PStmt> Main;
    int GlobalCount = 0;
    int ResultSlot = -1;    // the main block's Result, a global
    int MainFrameSize = 0;  // temporaries of the main block
};

} // namespace zf::script
