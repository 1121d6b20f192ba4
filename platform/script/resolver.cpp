/*
 * Turns a freshly parsed program into a tree that can be run without looking names up: each name
 * becomes a frame slot, a global slot, a script routine or a host binding, and constant
 * expressions become literals. Nodes are rewritten in place, so an expression's Kind before and
 * after differs. The order matters: libraries, then routine names, then globals, then routine
 * bodies, then the main block, each step relying on the symbols of those before it. Scopes, slot
 * counters and loop, handler and `with` state are shared members that the statement and expression
 * methods push and pop. The first error throws and ends the work.
 */
#include "platform/script/resolver.h"

#include <unordered_map>

#include "platform/script/bindings.h"
#include "platform/script/exception_classes.h"
#include "platform/script/operators.h"
#include "platform/script/script_errors.h"
#include "rtl/utf8.h"

namespace zf::script {

namespace {

// Local and LocalRef are slots of a routine's frame, a LocalRef being a var parameter that stands
// for the caller's variable. Global slots are counted for the whole program. Routine, Type and
// Const symbols have no slot, so their Slot stays -1.
enum class TSymKind { Local, LocalRef, Global, Routine, Type, Const };

// Kind decides which of the fields mean something. The pointers lead into the program's own
// declarations, so the vectors that hold variables, parameters and types must not grow or move
// once their symbols are declared.
struct TSymbol {
    TSymKind Kind = TSymKind::Local;
    int Slot = -1;
    const TTypeRef* Type = nullptr;
    // Also set for const parameters and caught exceptions, so IsConst alone does not say that a
    // value is known: that takes HasValue as well.
    bool IsConst = false;
    bool IsExceptionVar = false;
    bool HasValue = false; // a constant whose value is known
    Variant Value;
    TRoutine* Routine = nullptr;
    const TTypeRef* TypeDef = nullptr; // Type
    const TTypeRef* EnumType = nullptr; // Const: the enumeration it is a value of
};

using TScope = std::unordered_map<std::string, TSymbol>;

// The main block's Result has no declaration of its own to point at, so its symbol takes its type
// from here.
const TTypeRef kVariantRef;

// The counts are of arguments between commas: Str(r:8:3, s) has two, its width and decimals
// belonging to the first.
struct TIntrinsicInfo {
    TIntrinsic Id;
    int MinArgs, MaxArgs; // MaxArgs -1: any
};

// Keys are in lower case, as the lookup uses LowerName. ResolveCallable comes here after the
// script's own names and the host's bindings, so a script that declares its own Length gets that
// one.
const std::unordered_map<std::string, TIntrinsicInfo>& Intrinsics() {
    static const std::unordered_map<std::string, TIntrinsicInfo> map = {
        {"inc", {TIntrinsic::Inc, 1, 2}},         {"dec", {TIntrinsic::Dec, 1, 2}},
        {"length", {TIntrinsic::Length, 1, 1}},   {"setlength", {TIntrinsic::SetLength, 2, 2}},
        {"high", {TIntrinsic::High, 1, 1}},       {"low", {TIntrinsic::Low, 1, 1}},
        {"ord", {TIntrinsic::Ord, 1, 1}},         {"chr", {TIntrinsic::Chr, 1, 1}},
        {"assigned", {TIntrinsic::Assigned, 1, 1}}, {"writeln", {TIntrinsic::WriteLn, 0, -1}},
        {"write", {TIntrinsic::Write, 0, -1}},    {"null", {TIntrinsic::Null, 0, 0}},
        {"unassigned", {TIntrinsic::Unassigned, 0, 0}}, {"vartype", {TIntrinsic::VarType, 1, 1}},
        {"succ", {TIntrinsic::Succ, 1, 1}},       {"pred", {TIntrinsic::Pred, 1, 1}},
        {"halt", {TIntrinsic::Halt, 0, 1}},       {"str", {TIntrinsic::Str, 2, 2}},
    };
    return map;
}

// Made for one run over one program. It keeps references to the program and the host, so both must
// outlive it, and after a throw its scopes and counters are left as they were at the error.
class TResolver {
public:
    TResolver(TProgram& p, const TResolveHost& host) : FProg(p), FHost(host) {}

    void Run() {
        // Libraries are handed to the host before any name is looked up, so whatever the host does
        // for them is done by the first FindBinding. A host without the callback refuses each
        // library a script names.
        for (const TUsesItem& u : FProg.Uses)
            if (!FHost.UseLibrary || !FHost.UseLibrary(u)) Fail("Library '" + u.Name + "' not found", u.Pos);

        // The main block's Result, then the declared globals.
        FProg.ResultSlot = FProg.GlobalCount++;
        // Result is an ordinary entry of the global scope. A procedure that mentions Result
        // therefore reaches the main block's, while a function finds its own in its local scope
        // first, and a global variable called Result is refused as redeclared.
        TSymbol result;
        result.Kind = TSymKind::Global;
        result.Slot = FProg.ResultSlot;
        result.Type = &kVariantRef;
        FGlobals["result"] = result;

        // Routines first, so that a routine may call one declared after it.
        for (auto& r : FProg.Routines) {
            std::string key = LowerName(r->Name);
            auto it = FGlobals.find(key);
            if (it != FGlobals.end()) {
                // Two routines of one name are accepted in two cases. A forward followed by its
                // body replaces the symbol, so calls reach the body; a body followed by a bare
                // heading keeps the first symbol. Two bodies, two forwards, or a routine named
                // like another kind of global fail.
                bool replacesForward = it->second.Kind == TSymKind::Routine && !it->second.Routine->HasBody &&
                                       r->HasBody;
                if (!replacesForward && !(it->second.Kind == TSymKind::Routine && !r->HasBody && it->second.Routine->HasBody))
                    Fail("Identifier redeclared: '" + r->Name + "'", r->Pos);
                if (!replacesForward) continue;
            }
            TSymbol s;
            s.Kind = TSymKind::Routine;
            s.Routine = r.get();
            FGlobals[key] = s;
        }
        // By now a forward that got its body has been replaced in the map, so a routine symbol
        // without a body here was never completed.
        for (auto& [name, sym] : FGlobals)
            if (sym.Kind == TSymKind::Routine && !sym.Routine->HasBody)
                Fail("Unsatisfied forward declaration: '" + sym.Routine->Name + "'", sym.Routine->Pos);

        // Globals come after the routine names, so an initialiser may call a routine, and before
        // the routine bodies, so a body may use a global that the text declares below it. A
        // variable named like a routine fails here, at the variable's position.
        DeclareInOrder(FProg.Types, FProg.Globals, TSymKind::Global, FGlobals);

        for (auto& r : FProg.Routines)
            if (r->HasBody) ResolveRoutine(*r);

        // With no current routine Level() is 0 and CurrentScope() is the global scope. The main
        // block's variables are globals, so its own frame holds just the hidden slots: loop
        // limits, caught exceptions and values pinned by `with`.
        FRoutine = nullptr;
        FNextSlot = 0;
        FMaxSlot = 0;
        ResolveList(FProg.Main);
        FProg.MainFrameSize = FMaxSlot;
    }

private:
    TProgram& FProg;
    const TResolveHost& FHost;
    // Keyed by lower case name. Filled by Run before the first routine body is resolved, except
    // for the names of enumerations written inside declarations, which ResolveType adds as it
    // meets them.
    TScope FGlobals;
    // One scope for the routine itself and one more for each exception handler around the current
    // statement. In the main block it holds handler scopes alone.
    std::vector<TScope> FLocals; // innermost last
    TRoutine* FRoutine = nullptr;
    // Goes up for each slot and is not lowered within a routine, so no two variables or hidden
    // values of one frame share a slot.
    int FNextSlot = 0;
    int FMaxSlot = 0;
    // Compared by address with the node being resolved. That works because nodes are rewritten in
    // place and not replaced.
    const TExpr* FCallStatement = nullptr; // a call whose value is not used
    // Counts the loops around the current statement within the current routine; Break and Continue
    // need at least one.
    int FLoopDepth = 0;
    // Above 0 inside the handlers of a try..except, where a bare raise has an exception to pass
    // on.
    int FHandlerDepth = 0;
    std::vector<const TExpr*> FForVars; // control variables of the for loops being resolved

    // One entry of a `with`. Exactly one of Object, ExceptionSlot, Record and ObjectSlot is filled
    // in; Record comes with Place, ObjectSlot perhaps with Class. ResolveWithMember tests the
    // other three first and takes what remains for a caught exception, so a new kind of entry
    // needs its own test there.
    struct TWithScope {
        TBinding* Object = nullptr; // a bound object
        int ExceptionSlot = -1;     // or a caught exception
        const TTypeInfo* Record = nullptr; // or a record, its fields reached through Place
        const TExpr* Place = nullptr;
        int ObjectSlot = -1;               // or an object taken when the statement starts
        const TatClass* Class = nullptr;   // its class when the script names it; nullptr: known when it runs
    };
    // Innermost last. ResolveNested does not save it and need not: nested routines are resolved
    // before the body around them, so no `with` is open when a routine starts.
    std::vector<TWithScope> FWith;

    [[noreturn]] void Fail(const std::string& text, TSourcePos pos) { throw EScriptCompileError(text, pos.Line, pos.Col); }

    // emplace leaves an existing entry alone, which is how a duplicate is noticed. Names are
    // compared in lower case, so Count and COUNT clash; the same name in another scope is allowed
    // and hides the outer one.
    void Declare(TScope& scope, const std::string& name, TSourcePos pos, const TSymbol& s) {
        if (!scope.emplace(LowerName(name), s).second) Fail("Identifier redeclared: '" + name + "'", pos);
    }

    // The `/` operator is left out because dividing integers with it gives a real; ResolveExpr
    // marks that case with IntQuotient instead.
    static bool IsIntArithmetic(TTok op) {
        return op == TTok::Plus || op == TTok::Minus || op == TTok::Star || op == TTok::kwDiv || op == TTok::kwMod ||
               op == TTok::kwAnd || op == TTok::kwOr || op == TTok::kwXor;
    }
    static bool IsComparison(TTok op) {
        return op == TTok::Eq || op == TTok::NotEq || op == TTok::Less || op == TTok::LessEq || op == TTok::Greater ||
               op == TTok::GreaterEq;
    }
    // Judges the form of an operand, not its type: a plain text variable passes too, so PureInt
    // built on this does not prove that the values are integers. In a + b * 2 the product is
    // resolved first and has PureInt set, so it passes as the right operand of the sum.
    static bool IsIntOperand(const TExpr& e) {
        return IsPlainValue(e) || (e.Kind == TExprKind::Binary && e.PureInt && IsIntArithmetic(e.Op)) ||
               IsLengthOfPlainValue(e);
    }
    // Length(s) of a variable or constant: the interpreter reads a text's length in line.
    static bool IsLengthOfPlainValue(const TExpr& e) {
        return e.Kind == TExprKind::IntrinsicCall && e.Intrinsic == TIntrinsic::Length && e.Args.size() == 1 &&
               IsPlainValue(*e.Args[0]);
    }

    // Its type is an integer type when the script compiles (a Variant holding an integer is not).
    static bool IsDeclaredInteger(const TExpr& e) {
        switch (e.Kind) {
        case TExprKind::Literal: return IsScriptInt(e.Value.VType());
        case TExprKind::Local: case TExprKind::LocalRef: case TExprKind::Global:
            return e.Type && IsIntegerType(e.Type->Kind);
        // Operands are resolved before their operator, so Wraps already tells whether both sides
        // below are declared integers.
        case TExprKind::Unary: case TExprKind::Binary: return e.Wraps;
        case TExprKind::UserCall: return e.Routine->IsFunction && IsIntegerType(e.Routine->ResultType.Kind);
        case TExprKind::IntrinsicCall:
            return (e.Intrinsic == TIntrinsic::Cast && IsIntegerType(e.CastType)) || e.Intrinsic == TIntrinsic::Length ||
                   e.Intrinsic == TIntrinsic::Ord;
        default: return false;
        }
    }

    // The type an expression has when the script compiles; Variant where it is known only when it runs.
    static TTypeKind StaticKind(const TExpr& e) {
        // Variant serves as "not known yet", and the checks built on this let it through. A kind
        // should be returned here only when it is certain, since a wrong one would refuse a valid
        // script.
        switch (e.Kind) {
        case TExprKind::Literal:
            switch (e.Value.VType()) {
            case varInteger: return TTypeKind::Integer;
            case varInt64: return TTypeKind::Int64;
            case varDouble: return TTypeKind::Double;
            case varBoolean: return TTypeKind::Boolean;
            // 'A' counts as a Char, '' and 'AB' as a String. The size is in bytes, so a character
            // that takes two bytes in UTF-8 counts as a String as well.
            case varString: return e.Value.AsString().size() == 1 ? TTypeKind::Char : TTypeKind::String;
            default: return TTypeKind::Variant;
            }
        case TExprKind::Local: case TExprKind::LocalRef: case TExprKind::Global: case TExprKind::OuterLocal:
        case TExprKind::OuterLocalRef:
            return e.Type && !e.IsExceptionVar ? e.Type->Kind : TTypeKind::Variant;
        case TExprKind::UserCall: return e.Routine->IsFunction ? e.Routine->ResultType.Kind : TTypeKind::Variant;
        case TExprKind::IntrinsicCall:
            if (e.Intrinsic == TIntrinsic::Cast) return e.CastType;
            if (e.Intrinsic == TIntrinsic::Length || e.Intrinsic == TIntrinsic::Ord) return TTypeKind::Integer;
            if (e.Intrinsic == TIntrinsic::Chr) return TTypeKind::Char;
            return TTypeKind::Variant;
        case TExprKind::Binary:
            // A comparison is Boolean whatever it compares. `and` and `or` on Booleans give
            // Variant here, which CheckCondition accepts.
            if (IsComparison(e.Op)) return TTypeKind::Boolean;
            if (e.Wraps) return TTypeKind::Integer;
            return TTypeKind::Variant;
        default: return TTypeKind::Variant;
        }
    }

    // Char is not included; callers that treat a single character as a text test for it
    // separately.
    static bool IsTextKind(TTypeKind k) {
        return k == TTypeKind::String || k == TTypeKind::WideString || k == TTypeKind::UnicodeString;
    }

    // For messages only. The names differ from the script's in places: Integer reads LongInt,
    // Cardinal reads LongWord and String reads AnsiString.
    static const char* KindName(TTypeKind k) {
        switch (k) {
        case TTypeKind::Integer: return "LongInt";
        case TTypeKind::Int64: return "Int64";
        case TTypeKind::Byte: return "Byte";
        case TTypeKind::Word: return "Word";
        case TTypeKind::ShortInt: return "ShortInt";
        case TTypeKind::SmallInt: return "SmallInt";
        case TTypeKind::Cardinal: return "LongWord";
        case TTypeKind::Double: return "Double";
        case TTypeKind::Single: return "Single";
        case TTypeKind::Boolean: return "Boolean";
        case TTypeKind::Char: return "Char";
        case TTypeKind::String: return "AnsiString";
        case TTypeKind::WideString: return "WideString";
        case TTypeKind::UnicodeString: return "UnicodeString";
        default: return "Variant";
        }
    }

    // What plain Pascal refuses to compile: a text into an integer variable.
    void CheckStore(const TTypeRef* target, const TExpr& value) {
        if (!target) return;
        TTypeKind v = StaticKind(value);
        // With n an Integer, n := 'AB' fails with got "AnsiString" expected "LongInt". A Variant
        // holding a text passes, as its content is known only when it runs, and so does a real
        // value, which this check does not cover.
        if (IsIntegerType(target->Kind) && (IsTextKind(v) || v == TTypeKind::Char))
            Fail(std::string("Incompatible types: got \"") + KindName(v) + "\" expected \"" + KindName(target->Kind) + "\"",
                 value.Pos);
    }

    // A condition is a Boolean (or a Variant, known only when it runs).
    void CheckCondition(const TExpr& cond) {
        TTypeKind k = StaticKind(cond);
        // `if 1 then` fails with got "LongInt" expected "Boolean". An object passes, like a
        // Variant, and is judged when it runs.
        if (k != TTypeKind::Boolean && k != TTypeKind::Variant && k != TTypeKind::Object)
            Fail(std::string("Incompatible types: got \"") + KindName(k) + "\" expected \"Boolean\"", cond.Pos);
    }

    // Reading it has no side effects, so appending it in place gives what s := s + x gives.
    // Evaluating it changes no script variable: no script routine runs and no variable goes to a var
    // parameter, so s := s + e may evaluate e first and append it in place.
    static bool LeavesVariablesAlone(const TExpr& e) {
        // A DynMember, a bound variable or a property may run code that is not visible from the
        // tree, so these are refused along with calls of script routines. The operands below are
        // then checked one by one, since a single such call anywhere in e is enough to make the
        // order of evaluation matter.
        if (e.Kind == TExprKind::UserCall || e.Kind == TExprKind::DynMember || e.Kind == TExprKind::BoundVar ||
            e.Kind == TExprKind::PropGet)
            return false;
        for (bool ref : e.ByRef)
            if (ref) return false;
        if (e.Base && !LeavesVariablesAlone(*e.Base)) return false;
        for (const PExpr& a : e.Args)
            if (!LeavesVariablesAlone(*a)) return false;
        return true;
    }

    // These are the kinds that OperandOf can place, and the two lists must stay in step. A kind
    // added here alone would be marked as a fast operand with no place to read it from. Variables
    // of an enclosing routine are not plain, as their slot is in another frame.
    static bool IsPlainValue(const TExpr& e) {
        return e.Kind == TExprKind::Literal || e.Kind == TExprKind::Local || e.Kind == TExprKind::LocalRef ||
               e.Kind == TExprKind::Global || e.Kind == TExprKind::BoundConst;
    }

    // Where the interpreter finds a plain value's variant.
    static TIntOperand OperandOf(const TExpr& e) {
        // For a literal the operand points at the Value inside the node itself. The node must
        // therefore stay alive and keep its value; moving the PExpr that owns it is fine, because
        // the node does not change its address.
        TIntOperand o;
        o.Slot = e.Slot;
        switch (e.Kind) {
        case TExprKind::Local: o.Where = TIntOperand::TWhere::Frame; break;
        case TExprKind::LocalRef: o.Where = TIntOperand::TWhere::FrameRef; break;
        case TExprKind::Global: o.Where = TIntOperand::TWhere::Global; break;
        case TExprKind::Literal:
            o.Where = TIntOperand::TWhere::Value;
            o.Value = &e.Value;
            break;
        case TExprKind::BoundConst:
            o.Where = TIntOperand::TWhere::Value;
            o.Value = &e.Binding->Value;
            break;
        default: break;
        }
        return o;
    }

    // A variable or constant: its starting value, its initialiser (which cannot see it yet), its slot.
    // A scalar type for an element, by kind (kept for the life of the process).
    static const TTypeRef& ElementRef(TTypeKind kind) {
        // Expressions keep the address of the entry they get, so the table is static and filled
        // once. The kind is used as an index without a test and must be below 32.
        static const TTypeRef* refs = [] {
            static TTypeRef all[32];
            for (int i = 0; i < 32; ++i) all[i].Kind = static_cast<TTypeKind>(i);
            return all;
        }();
        return refs[static_cast<int>(kind)];
    }

    // ResolveRoutine opens a scope before it resolves the first type, so inside a routine there is
    // a last element to return.
    TScope& CurrentScope() { return FRoutine ? FLocals.back() : FGlobals; }

    // A type symbol visible here; nullptr for none.
    const TTypeRef* FindTypeDef(const std::string& lower) {
        // A local symbol ends the search even when it is not a type: a local variable named like a
        // global type hides it, and the answer is nullptr.
        const TSymbol* s = FindLocal(lower);
        if (!s) {
            auto g = FGlobals.find(lower);
            if (g != FGlobals.end()) s = &g->second;
        }
        return s && s->Kind == TSymKind::Type ? s->TypeDef : nullptr;
    }

    // The value of a constant bound, such as the 1 and 10 of 1..10. isChar tells whether it was
    // written as a text, so that the caller can tell 'a'..'z' from 97..122.
    int64_t ConstOrdinal(const std::shared_ptr<TExpr>& e, bool& isChar) {
        // ResolveExpr wants a PExpr, but the type shares this node. The holder borrows it, and the
        // guard, destroyed before the holder, lets go of it on return and on a throw alike;
        // otherwise the node would be deleted twice. ResolveExpr changes the node in place, so the
        // shared owner sees the resolved form.
        PExpr holder(e.get());
        struct TRelease {
            PExpr& P;
            ~TRelease() { (void)P.release(); }
        } release{holder};
        ResolveExpr(holder);
        Variant v;
        if (!FoldConstant(*holder, v)) Fail("Constant expression expected", e->Pos);
        isChar = IsScriptText(v.VType());
        if (isChar) {
            std::string text = v.AsString();
            if (text.empty()) Fail("Ordinal expected", e->Pos);
            // The ordinal of a text is the code of its first character: 'A' gives 65. Bytes from
            // 0x80 up start a longer UTF-8 sequence and have to be decoded to get the code point.
            return static_cast<unsigned char>(text[0]) < 0x80 ? text[0] : static_cast<int64_t>(Utf8Decode(text, 0).CodePoint);
        }
        if (v.VType() == varBoolean) return v.AsBoolean() ? 1 : 0;
        if (!VarIsOrdinal(v)) Fail("Ordinal expected", e->Pos);
        return v.AsInt64();
    }

    // Looks up the names in a type, folds its bounds and declares the values of its enumerations.
    void ResolveType(TTypeRef& t) {
        if (t.Named) {
            std::string lower = LowerName(t.ClassName);
            // The script's own types win over the host's classes. The declaration was resolved
            // when it was declared, so the copy needs no further work; only the position of this
            // use is kept, for later messages.
            if (const TTypeRef* def = FindTypeDef(lower)) {
                TSourcePos pos = t.Pos;
                t = *def;
                t.Pos = pos;
                return;
            }
            TBinding* b = FHost.FindBinding ? FHost.FindBinding(lower) : nullptr;
            // TObject is every object's type, bound or not; exception classes type the objects that
            // Exception.Create makes.
            if ((!b || b->Kind != TBindingKind::Class) && lower != "tobject" && !FindExceptionClass(lower))
                Fail("Unknown type '" + t.ClassName + "'", t.Pos);
            // ClassName stays filled in, since StaticClass later looks the class up by it.
            t.Named = false;
            return;
        }
        if (!t.Info) return;
        TTypeInfo& info = *t.Info;
        // Without this a second pass over the same type information would declare the names again
        // and fail as redeclared.
        if (!info.EnumNames.empty() && !info.Bounds.empty()) return; // done (enumerations mark themselves)
        if (!info.EnumNames.empty()) {
            // Values count up from 0 in the order of the text, so (Red, Green, Blue) gives 0, 1
            // and 2. They go into the scope around the type, not into one of its own, which is why
            // two enumerations in one scope cannot share a name.
            for (size_t i = 0; i < info.EnumNames.size(); ++i) {
                TSymbol c;
                c.Kind = TSymKind::Const;
                c.HasValue = true;
                c.Value = Variant(static_cast<int32_t>(i));
                c.EnumType = &t;
                Declare(CurrentScope(), info.EnumNames[i], t.Pos, c);
            }
            // For three names this is {0, 2}. Being filled in, it is also the mark that the test
            // above looks for.
            info.Bounds = {0, static_cast<int>(info.EnumNames.size()) - 1};
            return;
        }
        // A subrange: 1..10 becomes an Integer with bounds 1 and 10, 'a'..'z' a Char with bounds
        // 97 and 122. Equal bounds are allowed. Dropping the two expressions at the end keeps a
        // later pass from working them out again.
        if (info.LowExpr) {
            bool lc, hc;
            info.LowBound = ConstOrdinal(info.LowExpr, lc);
            info.HighBound = ConstOrdinal(info.HighExpr, hc);
            if (info.HighBound < info.LowBound) Fail("High range limit < low range limit", t.Pos);
            info.HasBounds = true;
            t.Kind = lc ? TTypeKind::Char : TTypeKind::Integer;
            info.LowExpr.reset();
            info.HighExpr.reset();
            return;
        }
        // Parts come before the whole: a record's fields and an array's elements have to be
        // complete before anything indexes into them.
        for (TRecordField& f : info.Fields) ResolveType(f.Type);
        if (info.ElementType) ResolveType(*info.ElementType);
        // BoundExprs holds a low and a high expression for each dimension, the high one null when
        // the dimension is given as a type name. More than 6 entries means more than three
        // dimensions. array[0..9, 1..5] ends with Bounds {0, 9, 1, 5} and 10 * 5 = 50 cells.
        if (!info.BoundExprs.empty() && info.Bounds.empty()) {
            if (info.BoundExprs.size() > 6) Fail("Too many array dimensions", t.Pos);
            int64_t cells = 1;
            for (size_t i = 0; i < info.BoundExprs.size(); i += 2) {
                int64_t low, high;
                if (!info.BoundExprs[i + 1]) {
                    // array[TEnum] or array[Char]: the whole range of the type
                    const TExpr& name = *info.BoundExprs[i];
                    TTypeKind kind;
                    const TTypeRef* def = FindTypeDef(LowerName(name.Text));
                    if (def && def->Info && def->Info->HasBounds) {
                        low = def->Info->LowBound;
                        high = def->Info->HighBound;
                    } else if (!(FindTypeName(LowerName(name.Text), kind) && OrdinalBounds(kind, low, high))) {
                        Fail("Ordinal type expected", name.Pos);
                    }
                } else {
                    bool c;
                    low = ConstOrdinal(info.BoundExprs[i], c);
                    high = ConstOrdinal(info.BoundExprs[i + 1], c);
                }
                // The limits keep the casts to int below exact. They also keep the product in
                // range: cells is at most 100000000 before the multiplication and the factor at
                // most 100000001, which int64_t holds with room to spare, so the test after it
                // sees the true count.
                if (high < low || high - low > 100000000 || low < INT32_MIN || high > INT32_MAX)
                    Fail("Invalid array bounds", t.Pos);
                cells *= high - low + 1;
                if (cells > 100000000) Fail("Invalid array bounds", t.Pos);
                info.Bounds.push_back(static_cast<int>(low));
                info.Bounds.push_back(static_cast<int>(high));
            }
            // The first dimension is repeated in Low and High, where ResolveIntrinsic reads it for
            // High and Low of an array type.
            t.Low = info.Bounds[0];
            t.High = info.Bounds[1];
        }
    }

    // The type is resolved before its name is declared, so its own name inside it means an earlier
    // symbol or none. The symbol points at the declaration and does not copy it.
    void DeclareType(TTypeDecl& d, TScope& scope) {
        ResolveType(d.Type);
        TSymbol s;
        s.Kind = TSymKind::Type;
        s.TypeDef = &d.Type;
        Declare(scope, d.Name, d.Pos, s);
    }

    void CheckType(TTypeRef& t) { ResolveType(t); }

    // Types, variables and constants in the order of the text, so each sees those before it.
    void DeclareInOrder(std::vector<TTypeDecl>& types, std::vector<TVarDecl>& vars, TSymKind kind, TScope& scope) {
        size_t next = 0;
        for (TTypeDecl& t : types) {
            for (; next < t.VarsBefore && next < vars.size(); ++next) DeclareVar(vars[next], kind, scope);
            DeclareType(t, scope);
        }
        for (; next < vars.size(); ++next) DeclareVar(vars[next], kind, scope);
    }

    void DeclareVar(TVarDecl& d, TSymKind kind, TScope& scope) {
        CheckType(d.Type);
        // Comes after the type is resolved, because the starting value of an array or record
        // depends on its bounds and fields.
        d.Default = DefaultValue(d.Type);
        // The name is declared last, so in `x: Integer = x` the x on the right is an outer one or
        // unknown.
        if (d.Init) ResolveExpr(d.Init);
        d.Slot = kind == TSymKind::Global ? FProg.GlobalCount++ : NewSlot();
        TSymbol s;
        s.Kind = kind;
        s.Slot = d.Slot;
        s.Type = &d.Type;
        s.IsConst = d.IsConst;
        // A constant needs an Init, which is read here without a test. When it cannot be folded,
        // say because it calls a routine, the constant keeps its slot and read-only state but
        // cannot serve as a case label or an array bound.
        if (d.IsConst && FoldConstant(*d.Init, s.Value)) s.HasValue = true;
        Declare(scope, d.Name, d.Pos, s);
    }

    // FMaxSlot ends up as the size of the frame, so a slot must be taken through here and not by
    // counting elsewhere.
    int NewSlot() {
        int slot = FNextSlot++;
        if (FNextSlot > FMaxSlot) FMaxSlot = FNextSlot;
        return slot;
    }

    // The state of a routine around the one being resolved.
    struct TOuter {
        std::vector<TScope> Locals;
        TRoutine* Routine;
        int NextSlot, MaxSlot, LoopDepth, HandlerDepth;
        std::vector<const TExpr*> ForVars;
    };
    // FindLocal walks this from the back to find variables of enclosing routines, which is why
    // ResolveNested moves the scopes here instead of hiding them.
    std::vector<TOuter> FOuter; // innermost last
    // Each FindLocal call overwrites it, so it has to be read before the next lookup.
    int FLastHops = 0;          // frames out of the symbol FindLocal found last

    int Level() const { return FRoutine ? FRoutine->Level : 0; }

    // Sets the state of the enclosing routine aside, resolves r with empty state and puts
    // everything back. Loops and handlers start at 0 because a Break or a bare raise inside r
    // cannot refer to a loop or handler outside it.
    void ResolveNested(TRoutine& r) {
        FOuter.push_back({std::move(FLocals), FRoutine, FNextSlot, FMaxSlot, FLoopDepth, FHandlerDepth, std::move(FForVars)});
        FLocals.clear();
        FForVars.clear();
        FLoopDepth = FHandlerDepth = 0;
        r.Level = FRoutine->Level + 1;
        ResolveRoutine(r);
        // Fetched only now: routines nested deeper push onto FOuter in the meantime and may move
        // its elements.
        TOuter& o = FOuter.back();
        FLocals = std::move(o.Locals);
        FRoutine = o.Routine;
        FNextSlot = o.NextSlot;
        FMaxSlot = o.MaxSlot;
        FLoopDepth = o.LoopDepth;
        FHandlerDepth = o.HandlerDepth;
        FForVars = std::move(o.ForVars);
        FOuter.pop_back();
    }

    // Lays out the frame in a fixed order: the link to the enclosing frame when nested, the
    // parameters, Result, the local variables, then the hidden slots of the body. A nested
    // function F(a, b) with one local x gets link 0, a 1, b 2, Result 3 and x 4, so FrameSize is 5
    // when the body needs no hidden slot.
    void ResolveRoutine(TRoutine& r) {
        FRoutine = &r;
        FNextSlot = 0;
        FMaxSlot = 0;
        FLocals.clear();
        FLocals.emplace_back();
        if (r.Level > 1) NewSlot(); // slot 0: the frame of the routine around it
        r.RequiredArgs = 0;
        bool defaults = false;
        CheckType(r.ResultType);
        for (TParam& p : r.Params) {
            CheckType(p.Type);
            p.Slot = NewSlot();
            TSymbol s;
            s.Kind = p.ByRef ? TSymKind::LocalRef : TSymKind::Local;
            s.Slot = p.Slot;
            s.Type = &p.Type;
            s.IsConst = p.IsConst;
            Declare(FLocals.back(), p.Name, p.Pos, s);
            // Parameters with a default must come last, since arguments are matched by position.
            // For (a; b = 2; c = 3) RequiredArgs ends at 1, and calls with one to three arguments
            // are accepted.
            if (p.Default) {
                ResolveExpr(p.Default);
                defaults = true;
            } else {
                if (defaults) Fail("Default value required for '" + p.Name + "'", p.Pos);
                ++r.RequiredArgs;
            }
        }
        // Result takes a slot even when the body does not mention it, because Exit(value) and an
        // assignment to the function's name store there.
        if (r.IsFunction) {
            r.ResultDefault = DefaultValue(r.ResultType);
            r.ResultSlot = NewSlot();
            TSymbol s;
            s.Kind = TSymKind::Local;
            s.Slot = r.ResultSlot;
            s.Type = &r.ResultType;
            FLocals.back()["result"] = s;
        }
        DeclareInOrder(r.Types, r.Locals, TSymKind::Local, FLocals.back());
        // All nested names are declared before the first nested body is resolved, so they can call
        // each other in either direction. They come after the locals, which their bodies may use.
        for (auto& n : r.Nested) {
            TSymbol s;
            s.Kind = TSymKind::Routine;
            s.Routine = n.get();
            Declare(FLocals.back(), n->Name, n->Pos, s);
        }
        for (auto& n : r.Nested) {
            if (!n->HasBody) Fail("Unsatisfied forward declaration: '" + n->Name + "'", n->Pos);
            ResolveNested(*n);
        }
        ResolveList(r.Body);
        // Points at the body's one statement when it is a simple integer step and the routine has
        // no locals; empty statements do not count. A second statement resets it to nullptr and
        // ends the loop, as does a first one of another kind. It must follow ResolveList, which
        // sets IntStep.
        r.OnlyStep = nullptr;
        if (r.Locals.empty()) {
            for (const PStmt& st : r.Body) {
                if (st->Kind == TStmtKind::Empty) continue;
                r.OnlyStep = st->IntStep && !r.OnlyStep ? st.get() : nullptr;
                if (!r.OnlyStep) break;
            }
        }
        // Read after the body, as loops, handlers and `with` add slots while it is resolved.
        r.FrameSize = FMaxSlot;
        FLocals.clear();
    }

    // --- statements ----------------------------------------------------------------------------

    void ResolveList(std::vector<PStmt>& list) {
        for (PStmt& s : list) ResolveStmt(*s);
    }

    // Besides resolving the names in a statement, this fills in what is needed to run it: hidden
    // slots, folded labels and the flags for the short forms of an assignment. Statements inside
    // are handled by recursion, with the depth counters raised around them.
    void ResolveStmt(TStmt& s) {
        switch (s.Kind) {
        case TStmtKind::Empty: return;
        case TStmtKind::Compound: return ResolveList(s.Body);
        case TStmtKind::Assign: {
            ResolveTarget(s.Target);
            // This has to be decided before the value is resolved, because a bare routine name
            // would otherwise become a call. It applies to a member whose class is not known yet
            // as well: a global routine's name on the right is handed over there, not called. A
            // local of the same name wins.
            if (IsEventTarget(*s.Target) && s.Value->Kind == TExprKind::Name && !FindLocal(LowerName(s.Value->Text))) {
                // Obj.OnEvent := ScriptRoutine hands the routine over by name.
                auto g = FGlobals.find(LowerName(s.Value->Text));
                if (g != FGlobals.end() && g->second.Kind == TSymKind::Routine) {
                    s.Value->Kind = TExprKind::RoutineRef;
                    s.Value->Value = Variant(g->second.Routine->Name);
                    return;
                }
            }
            ResolveExpr(s.Value);
            CaughtAsObject(*s.Value);
            const TExpr& t = *s.Target;
            const TExpr& v = *s.Value;
            if (t.Kind == TExprKind::Local || t.Kind == TExprKind::Global || t.Kind == TExprKind::LocalRef) {
                // Kind and slot are compared together, as Local 3 and Global 3 are different
                // variables. The counter is in FForVars only while its loop's body is resolved, so
                // assigning it after the loop is allowed.
                for (const TExpr* loopVar : FForVars)
                    if (loopVar->Kind == t.Kind && loopVar->Slot == t.Slot)
                        Fail("Illegal assignment to for-loop variable \"" + t.Text + "\"", t.Pos);
                CheckStore(t.Type, v);
            }
            if (t.Kind == TExprKind::Local || t.Kind == TExprKind::Global || t.Kind == TExprKind::LocalRef) {
                // FastA is also filled in for comparisons and for `/`, so the operator is tested
                // again before the assignment counts as an integer step. n := a + 1 sets IntStep,
                // n := a < 1 does not, and n := F(a) sets CallStep when F is a script routine.
                s.FastTarget = OperandOf(t);
                s.TargetKind = t.Type ? t.Type->Kind : TTypeKind::Variant;
                bool intTarget = s.TargetKind == TTypeKind::Integer || s.TargetKind == TTypeKind::Int64 ||
                                 s.TargetKind == TTypeKind::Variant;
                s.IntStep = intTarget && v.Kind == TExprKind::Binary && v.FastA.Where != TIntOperand::TWhere::None &&
                            IsIntArithmetic(v.Op);
                s.CallStep = intTarget && v.Kind == TExprKind::UserCall;
            }
            // Finds s := s + e, where the text can be extended without building a new one. s := s
            // + 'x' sets AppendInPlace alone; s := s + t[i] sets AppendAny too, as its right side
            // has to be evaluated. s := s + a + b does not match, because its left operand is the
            // sum s + a and not s.
            if ((t.Kind == TExprKind::Local || t.Kind == TExprKind::Global || t.Kind == TExprKind::LocalRef) &&
                v.Kind == TExprKind::Binary && v.Op == TTok::Plus && v.Args[0]->Kind == t.Kind &&
                v.Args[0]->Slot == t.Slot && t.Type && LeavesVariablesAlone(*v.Args[1]) &&
                (t.Type->Kind == TTypeKind::String || t.Type->Kind == TTypeKind::WideString ||
                 t.Type->Kind == TTypeKind::UnicodeString || t.Type->Kind == TTypeKind::Variant)) {
                s.AppendInPlace = true;
                s.AppendAny = !IsPlainValue(*v.Args[1]);
            }
            return;
        }
        case TStmtKind::Call: {
            // Set before resolving, as CheckHasResult asks for it on the way. Only the outermost
            // call matches, so a procedure used as an argument of this call is still refused.
            FCallStatement = s.Value.get();
            ResolveExpr(s.Value);
            TExprKind k = s.Value->Kind;
            // The kind is tested after resolving, when a bare name may have turned into a call:
            // `DoWork;` is accepted if it names a routine, while a lone variable or property is
            // not a statement.
            if (k != TExprKind::UserCall && k != TExprKind::NativeCall && k != TExprKind::MethodCall &&
                k != TExprKind::IntrinsicCall && k != TExprKind::ClassCall && k != TExprKind::DynMember)
                Fail("Statement expected", s.Pos);
            return;
        }
        case TStmtKind::If:
            ResolveExpr(s.Value);
            CheckCondition(*s.Value);
            ResolveStmt(*s.Then);
            if (s.Else) ResolveStmt(*s.Else);
            return;
        case TStmtKind::While:
            ResolveExpr(s.Value);
            CheckCondition(*s.Value);
            // Raised for the body alone and lowered again after it, so a Break that follows the
            // loop is judged by the loops around it.
            ++FLoopDepth;
            ResolveStmt(*s.Then);
            --FLoopDepth;
            return;
        case TStmtKind::Repeat:
            ++FLoopDepth;
            ResolveList(s.Body);
            --FLoopDepth;
            ResolveExpr(s.Value);
            CheckCondition(*s.Value);
            return;
        case TStmtKind::For: {
            // The counter must be a variable of this routine or a global; one of an enclosing
            // routine or an array element is refused.
            ResolveTarget(s.Target);
            TExprKind k = s.Target->Kind;
            if (k != TExprKind::Local && k != TExprKind::Global && k != TExprKind::LocalRef)
                Fail("Illegal counter variable", s.Target->Pos);
            ResolveExpr(s.Value);
            ResolveExpr(s.Limit);
            // Slots are not shared within a frame, so loops inside one another each keep their own
            // limit.
            s.LimitSlot = NewSlot();
            ++FLoopDepth;
            FForVars.push_back(s.Target.get());
            ResolveStmt(*s.Then);
            FForVars.pop_back();
            --FLoopDepth;
            return;
        }
        case TStmtKind::Case:
            ResolveExpr(s.Value);
            // Labels must be constants, worked out here once: 1..5 stores LowValue 1 and HighValue
            // 5, a single label leaves High null. The label expressions are resolved before they
            // are folded, since FoldConstant knows a named constant only in its resolved form.
            for (TCaseBranch& b : s.Branches) {
                for (TCaseLabel& l : b.Labels) {
                    ResolveExpr(l.Low);
                    if (!FoldConstant(*l.Low, l.LowValue)) Fail("Constant expression expected", l.Low->Pos);
                    if (l.High) {
                        ResolveExpr(l.High);
                        if (!FoldConstant(*l.High, l.HighValue)) Fail("Constant expression expected", l.High->Pos);
                    }
                }
                ResolveStmt(*b.Body);
            }
            ResolveList(s.Handled);
            return;
        case TStmtKind::TryExcept:
            ResolveList(s.Body);
            for (TExceptHandler& h : s.Handlers) {
                h.Class = FindExceptionClass(h.ClassName);
                if (!h.Class) Fail("Unknown exception class '" + h.ClassName + "'", h.Pos);
                // Taken even when the handler names no variable. Each handler also opens its own
                // scope, so several handlers may all call their variable E, and E is unknown again
                // after the handler.
                h.Slot = NewSlot();
                FLocals.emplace_back();
                if (!h.VarName.empty()) {
                    // The symbol has no Type; IsExceptionVar marks it instead. IsConst keeps the
                    // script from assigning to it or passing it to a var parameter.
                    TSymbol sym;
                    sym.Kind = TSymKind::Local;
                    sym.Slot = h.Slot;
                    sym.IsConst = true;
                    sym.IsExceptionVar = true;
                    FLocals.back()[LowerName(h.VarName)] = sym;
                }
                ++FHandlerDepth;
                ResolveStmt(*h.Body);
                --FHandlerDepth;
                FLocals.pop_back();
            }
            // The statements in Handled belong to the except part as well, so a bare raise is
            // allowed in them.
            ++FHandlerDepth;
            ResolveList(s.Handled);
            --FHandlerDepth;
            return;
        case TStmtKind::TryFinally:
            // Neither part raises FHandlerDepth, so a bare raise in a finally part is accepted
            // only when the whole statement stands inside a handler.
            ResolveList(s.Body);
            ResolveList(s.Handled);
            return;
        case TStmtKind::Raise:
            if (!s.Value) {
                if (FHandlerDepth == 0) Fail("Re-raise outside an exception handler", s.Pos);
                return;
            }
            ResolveExpr(s.Value);
            // Accepts a newly created exception, the variable of a handler, or a value that may
            // hold an object; `raise 5` fails here, while a Variant is judged when it runs.
            if (s.Value->Kind != TExprKind::ExceptionCreate &&
                !(s.Value->Kind == TExprKind::Local && s.Value->IsExceptionVar) && !IsObjectValue(*s.Value))
                Fail("Exception object expected", s.Value->Pos);
            return;
        case TStmtKind::With: {
            size_t depth = FWith.size();
            // Each object is in force before the next one is resolved, so in `with a, b do` the
            // name b may be a member of a. The order of the tests matters: bound objects and
            // caught exceptions carry no Type and would pass IsObjectValue too.
            for (TWithItem& item : s.WithItems) {
                ResolveExpr(item.Object);
                const TExpr& o = *item.Object;
                TWithScope scope;
                // A call of a script routine carries no Type of its own; its type is the routine's
                // result type.
                const TTypeRef* type = o.Kind == TExprKind::UserCall ? &o.Routine->ResultType : o.Type;
                if (o.Kind == TExprKind::BoundObject) {
                    scope.Object = o.Binding;
                } else if (o.Kind == TExprKind::Local && o.IsExceptionVar) {
                    scope.ExceptionSlot = o.Slot;
                } else if (type && type->Kind == TTypeKind::Record && type->Info) {
                    // Pinning comes first, as Place must point at the final form. The node stays
                    // at its address while item.Object owns it, and the body's member accesses
                    // copy from it.
                    item.Object = PinPlace(std::move(item.Object), item, *type);
                    scope.Record = type->Info.get();
                    scope.Place = item.Object.get();
                } else if (IsObjectValue(o)) {
                    scope.Class = StaticClass(o);
                    scope.ObjectSlot = NewSlot();
                    // The object expression moves into Pinned together with its slot, which leaves
                    // item.Object null. The body then reaches the object through the slot, so an
                    // expression with side effects is not repeated for each member.
                    item.Pinned.emplace_back(scope.ObjectSlot, std::move(item.Object));
                } else {
                    Fail("Object expected", o.Pos);
                }
                FWith.push_back(scope);
            }
            ResolveStmt(*s.Then);
            // Removes all entries of this statement at once, however many objects it named.
            FWith.resize(depth);
            return;
        }
        case TStmtKind::Break:
        case TStmtKind::Continue:
            if (FLoopDepth == 0)
                Fail(std::string(s.Kind == TStmtKind::Break ? "Break" : "Continue") + " outside a loop", s.Pos);
            return;
        case TStmtKind::Exit:
            if (s.Value) {
                if (!FRoutine || !FRoutine->IsFunction) Fail("Exit with a value outside a function", s.Pos);
                ResolveExpr(s.Value);
                // Exit(value) gets a target like an assignment to Result, so the value is stored
                // in the slot that the function's caller reads.
                s.Target = std::make_unique<TExpr>();
                s.Target->Kind = TExprKind::Local;
                s.Target->Pos = s.Pos;
                s.Target->Slot = FRoutine->ResultSlot;
                s.Target->Type = &FRoutine->ResultType;
            }
            return;
        }
    }

    // --- expressions ---------------------------------------------------------------------------

    // A symbol of the current routine or of one around it (FLastHops tells how many frames out).
    const TSymbol* FindLocal(const std::string& lower) {
        FLastHops = 0;
        for (auto it = FLocals.rbegin(); it != FLocals.rend(); ++it) {
            auto f = it->find(lower);
            if (f != it->end()) return &f->second;
        }
        for (auto o = FOuter.rbegin(); o != FOuter.rend(); ++o) {
            ++FLastHops;
            for (auto it = o->Locals.rbegin(); it != o->Locals.rend(); ++it) {
                auto f = it->find(lower);
                if (f != it->end()) return &f->second;
            }
        }
        return nullptr;
    }

    // Turns a name node into what its symbol stands for. A value of an enumeration becomes a
    // literal at once. For variables, hops above 0 picks the Outer kinds, whose Slot belongs to a
    // frame further out and must not be read from the current one.
    void ApplySymbol(TExpr& e, const TSymbol& s, int hops = 0) {
        e.Hops = hops;
        if (s.Kind == TSymKind::Const) {
            e.Kind = TExprKind::Literal;
            e.Value = s.Value;
            e.Type = s.EnumType; // so that WriteLn prints its name
            return;
        }
        if (s.Kind == TSymKind::Type) Fail("Type '" + e.Text + "' is not a value", e.Pos);
        switch (s.Kind) {
        case TSymKind::Local: e.Kind = hops ? TExprKind::OuterLocal : TExprKind::Local; break;
        case TSymKind::LocalRef: e.Kind = hops ? TExprKind::OuterLocalRef : TExprKind::LocalRef; break;
        case TSymKind::Global: e.Kind = TExprKind::Global; break;
        case TSymKind::Routine: e.Kind = TExprKind::UserCall; break;
        default: break;
        }
        e.Slot = s.Slot;
        e.Type = s.Type;
        e.IsConst = s.IsConst;
        e.IsExceptionVar = s.IsExceptionVar;
        e.Routine = s.Routine;
        // A constant with a known value stays a Local or Global node and carries the value along.
        // FoldConstant relies on this and takes an empty Value to mean "not known".
        if (s.HasValue) e.Value = s.Value;
    }

    // A negative MinArgCount means that all arguments are required.
    static int MinArgs(const TScriptMethodInfo& m) { return m.MinArgCount < 0 ? m.ArgCount : m.MinArgCount; }

    void CheckArgCount(const std::string& name, int given, int min, int max, TSourcePos pos) {
        if (std::string error = ArgumentCountError(name, given, min, max); !error.empty()) Fail(error, pos);
    }

    // A routine without a result can only be called as a statement.
    void CheckHasResult(const TExpr& e, bool hasResult, const std::string& name) {
        // The statement's own call is let through by its address. Elsewhere, as in x := Proc or
        // F(Proc), a routine without a result fails.
        if (!hasResult && &e != FCallStatement) Fail("Method '" + name + "' not result any value", e.Pos);
    }

    // Says whether a value can be written back after a call, as a var parameter needs.
    bool IsVariable(const TExpr& e) const {
        switch (e.Kind) {
        case TExprKind::Local:
        case TExprKind::Global:
        case TExprKind::OuterLocal:
            return !e.IsConst;
        case TExprKind::LocalRef:
        case TExprKind::OuterLocalRef:
            return true;
        case TExprKind::BoundVar:
            // The value is read before the call and stored after it, so a bound variable needs
            // both directions.
            return e.Binding->Getter && e.Binding->Setter;
        case TExprKind::Index:
            // An array element (or a character of a string variable): written back after the call.
            return IsVariable(*e.Base);
        default:
            return false;
        }
    }

    // A caught exception used as a value (kept in a variable, handed to a routine): an exception object of
    // its class with its message, never the handler's own bookkeeping.
    static void CaughtAsObject(TExpr& e) {
        // An ExceptionMember with an empty Text stands for the whole exception; one with a Text
        // stands for that member. Slot is kept, since it still tells where the caught exception
        // is.
        if (e.Kind != TExprKind::Local || !e.IsExceptionVar) return;
        e.Kind = TExprKind::ExceptionMember;
        e.Text.clear();
        e.IsExceptionVar = false;
    }

    // `native`: a bound member, which learns only when it writes the argument back that the script passed
    // no variable there.
    void ResolveArgs(TExpr& call, const std::string& name, const std::vector<bool>& byRef, bool native = false) {
        // ByRef gets one entry for each argument given. Arguments beyond the end of byRef are
        // passed by value, which is how an intrinsic can describe its first argument alone.
        call.ByRef.assign(call.Args.size(), false);
        for (size_t i = 0; i < call.Args.size(); ++i) {
            bool ref = i < byRef.size() && byRef[i];
            ResolveExpr(call.Args[i]);
            if (!ref) CaughtAsObject(*call.Args[i]);
            if (ref) {
                // A script routine refuses anything but a variable here. A bound member accepts
                // it, and the argument is then marked as passed by value.
                bool variable = IsVariable(*call.Args[i]);
                if (!variable && !native) Fail("Method '" + name + "' expects variable reference", call.Args[i]->Pos);
                call.ByRef[i] = variable;
            }
        }
    }

    // A user routine, a bound routine, an intrinsic or a type cast called with the expression's Args.
    void ResolveNativeCall(TExpr& e, TBinding& b, TSourcePos pos) {
        CheckArgCount(b.Name, static_cast<int>(e.Args.size()), MinArgs(b.Routine), b.Routine.ArgCount, pos);
        ResolveArgs(e, b.Name, b.Routine.ByRef, true);
        e.Kind = TExprKind::NativeCall;
        e.Binding = &b;
        // Checked last, on the node in its final form; the arguments were each checked on their
        // own before it.
        CheckHasResult(e, b.Routine.HasResult, b.Name);
    }

    // Tries a local routine, a global routine, a bound routine, an intrinsic and a type cast, in
    // this order. Returns false, without a message, when the name is none of these or when a
    // variable, constant or type of the script hides it; the caller knows better what to report.
    bool ResolveCallable(TExpr& e, const std::string& name, TSourcePos pos) {
        std::string lower = LowerName(name);
        int given = static_cast<int>(e.Args.size());
        const TSymbol* local = FindLocal(lower);
        if (!local || local->Kind == TSymKind::Routine) {
            auto g = local ? FGlobals.end() : FGlobals.find(lower);
            if (local || (g != FGlobals.end() && g->second.Kind == TSymKind::Routine)) {
                // Hops is counted from the calling routine out to the one that declares r. For r
                // at level 2, a call from the level 1 routine around it gives 1 - 1 = 0, its own
                // frame, and a call from r itself gives 2 - 1 = 1.
                TRoutine& r = local ? *local->Routine : *g->second.Routine;
                // A nested routine gets the frame of the routine it is declared in.
                e.Hops = r.Level > 1 ? Level() - (r.Level - 1) : 0;
                CheckArgCount(r.Name, given, r.RequiredArgs, static_cast<int>(r.Params.size()), pos);
                std::vector<bool> byRef;
                for (const TParam& p : r.Params) byRef.push_back(p.ByRef);
                ResolveArgs(e, r.Name, byRef);
                // Must follow ResolveArgs, as OperandOf goes by the resolved kind.
                for (const PExpr& a : e.Args) e.ArgPlaces.push_back(OperandOf(*a));
                // Holds when each parameter is given, by value, as a plain variable or constant.
                // For a routine with two value parameters F(a, 5) qualifies, F(a + 1, 5) does not,
                // and neither does F(a) with the second left to its default.
                e.AllPlaces = given == static_cast<int>(r.Params.size());
                for (size_t i = 0; i < e.Args.size(); ++i)
                    if (byRef[i] || e.ArgPlaces[i].Where == TIntOperand::TWhere::None) e.AllPlaces = false;
                e.Kind = TExprKind::UserCall;
                e.Routine = &r;
                CheckHasResult(e, r.IsFunction, r.Name);
                return true;
            }
            if (g == FGlobals.end()) {
                TBinding* b = FHost.FindBinding ? FHost.FindBinding(lower) : nullptr;
                if (b && b->Kind == TBindingKind::Routine) {
                    ResolveNativeCall(e, *b, pos);
                    return true;
                }
                // A bound name that is not a routine hides an intrinsic or type of the same name.
                if (b) return false;
                auto in = Intrinsics().find(lower);
                if (in != Intrinsics().end()) {
                    ResolveIntrinsic(e, name, in->second, pos);
                    return true;
                }
                TTypeKind kind;
                // A type name without parentheses is not a cast, so it is left for the caller to
                // report.
                if (FindTypeName(lower, kind) && e.HasArgs) {
                    CheckArgCount(name, given, 1, 1, pos);
                    ResolveExpr(e.Args[0]);
                    e.Kind = TExprKind::IntrinsicCall;
                    e.Intrinsic = TIntrinsic::Cast;
                    e.CastType = kind;
                    // Set when the argument is known to be a single character as the script
                    // compiles: Integer('A') or a Char variable. A String variable that happens to
                    // hold one character does not set it.
                    e.CharOrdinal = StaticKind(*e.Args[0]) == TTypeKind::Char ||
                                    (e.Args[0]->Kind == TExprKind::Literal && IsScriptText(e.Args[0]->Value.VType()) &&
                                     e.Args[0]->Value.AsString().size() == 1);
                    return true;
                }
            }
        }
        return false;
    }

    void ResolveIntrinsic(TExpr& e, const std::string& name, const TIntrinsicInfo& info, TSourcePos pos) {
        CheckArgCount(name, static_cast<int>(e.Args.size()), info.MinArgs, info.MaxArgs, pos);
        e.Kind = TExprKind::IntrinsicCall;
        e.Intrinsic = info.Id;
        // A type's name is not a value, and resolving it as an argument would fail, so High(TDay)
        // has to be handled before ResolveArgs. The argument is there to read: both intrinsics
        // require one, and the count has been checked.
        if ((info.Id == TIntrinsic::High || info.Id == TIntrinsic::Low) && e.Args[0]->Kind == TExprKind::Name) {
            const TTypeRef* def = FindTypeDef(LowerName(e.Args[0]->Text));
            if (def && ((def->Info && def->Info->HasBounds) || (def->Kind == TTypeKind::Array && def->Static))) {
                bool ordinal = def->Info && def->Info->HasBounds;
                // With a subrange 3..7, High gives 7 and Low gives 3. For an array type the bounds
                // are those of its first dimension: array[2..5] gives 5 and 2.
                int64_t v = info.Id == TIntrinsic::High ? (ordinal ? def->Info->HighBound : def->High)
                                                       : (ordinal ? def->Info->LowBound : def->Low);
                e.Kind = TExprKind::Literal;
                e.Args.clear();
                e.Value = def->Kind == TTypeKind::Char ? Variant(Utf8Encode(static_cast<char32_t>(v)))
                                                       : Variant(static_cast<int32_t>(v));
                // Keeps the enumeration as the literal's type, so that High(TColor) is written as
                // a name and not as a number.
                if (ordinal && !def->Info->EnumNames.empty()) e.Type = def;
                return;
            }
            // High(Integer), Low(Byte): bounds of a type are constants.
            TTypeKind kind;
            // A local named like a built-in type wins and is treated as a value further down.
            if (!FindLocal(LowerName(e.Args[0]->Text)) && FindTypeName(LowerName(e.Args[0]->Text), kind)) {
                int64_t low, high;
                if (!OrdinalBounds(kind, low, high)) Fail("Ordinal type expected", e.Args[0]->Pos);
                int64_t v = info.Id == TIntrinsic::High ? high : low;
                e.Kind = TExprKind::Literal;
                e.Args.clear();
                // Int64 and Cardinal keep 64 bits: High(Cardinal) is 4294967295, which does not
                // fit int32_t.
                e.Value = kind == TTypeKind::Int64 || kind == TTypeKind::Cardinal ? Variant(v)
                                                                                  : Variant(static_cast<int32_t>(v));
                return;
            }
        }
        // These leave before ResolveArgs, because ResolveExpr refuses the x:5 form that they
        // allow.
        if (info.Id == TIntrinsic::Write || info.Id == TIntrinsic::WriteLn || info.Id == TIntrinsic::Str)
            return ResolveWriteArgs(e, name);
        // These three change their first argument, so it must be a variable; the others take all
        // arguments by value.
        bool firstIsVar = info.Id == TIntrinsic::Inc || info.Id == TIntrinsic::Dec || info.Id == TIntrinsic::SetLength;
        ResolveArgs(e, name, {firstIsVar});
        const TTypeRef* argType = e.Args.empty() ? nullptr : e.Args[0]->Type;
        if (info.Id == TIntrinsic::Succ || info.Id == TIntrinsic::Pred) {
            // Succ(Red) is an enumeration value, printed by name.
            if (argType && argType->Info && !argType->Info->EnumNames.empty()) e.Type = argType;
        } else if ((info.Id == TIntrinsic::High || info.Id == TIntrinsic::Low) && argType &&
                   argType->Kind != TTypeKind::Array && argType->Kind != TTypeKind::Variant &&
                   !IsTextKind(argType->Kind)) {
            // High(v), Low(v) of an ordinal variable: the bounds of its type.
            int64_t low, high;
            bool bounded = argType->Info && argType->Info->HasBounds;
            if (bounded) {
                low = argType->Info->LowBound;
                high = argType->Info->HighBound;
            } else if (!OrdinalBounds(argType->Kind, low, high)) {
                Fail("Ordinal type expected", e.Args[0]->Pos);
            }
            // argType points at a type declaration or at the shared table of ElementRef, not into
            // the argument, so it is still valid after Args.clear().
            int64_t v = info.Id == TIntrinsic::High ? high : low;
            TTypeKind kind = argType->Kind;
            e.Kind = TExprKind::Literal;
            e.Args.clear();
            // The bound takes the form that a value of the type has: a text for Char, a Boolean
            // for Boolean, a 64-bit integer for Int64 and Cardinal.
            if (kind == TTypeKind::Char)
                e.Value = Variant(Utf8Encode(static_cast<char32_t>(v)));
            else if (kind == TTypeKind::Boolean)
                e.Value = Variant(v != 0);
            else if (kind == TTypeKind::Int64 || kind == TTypeKind::Cardinal)
                e.Value = Variant(v);
            else
                e.Value = Variant(static_cast<int32_t>(v));
            if (bounded && !argType->Info->EnumNames.empty()) e.Type = argType;
        }
    }

    // Its declared type is Variant: compiled Pascal writes such a value as its text (1.5, True), where a
    // typed real or Boolean is written in its own form.
    static bool VariantTyped(const TExpr& e) {
        switch (e.Kind) {
        case TExprKind::Local: case TExprKind::LocalRef: case TExprKind::Global: case TExprKind::OuterLocal:
        case TExprKind::OuterLocalRef:
            return !e.IsExceptionVar && (!e.Type || e.Type->Kind == TTypeKind::Variant);
        case TExprKind::Index: {
            // an element of an array of Variant or of a Variant (an object's indexed property is typed)
            const TTypeRef* base = e.Base->Type;
            // With no known type for the base, the question moves on to the base: an element of a
            // Variant is a Variant, while an element of something untyped that is not a script
            // variable is not.
            if (!base || base->Kind == TTypeKind::Variant) return VariantTyped(*e.Base);
            return base->Kind == TTypeKind::Array && (!e.Type || e.Type->Kind == TTypeKind::Variant);
        }
        case TExprKind::UserCall: return e.Routine->ResultType.Kind == TTypeKind::Variant;
        case TExprKind::Binary:
            if (IsComparison(e.Op) || e.Op == TTok::kwIn) return false;
            [[fallthrough]];
        case TExprKind::Unary:
            // One Variant operand is enough: v + 1 is written as a Variant, i + 1 is not.
            // Comparisons and `in` have left before this, as their result is a Boolean in either
            // case.
            for (const PExpr& a : e.Args)
                if (VariantTyped(*a)) return true;
            return false;
        case TExprKind::IntrinsicCall:
            return (e.Intrinsic == TIntrinsic::Cast && e.CastType == TTypeKind::Variant) ||
                   e.Intrinsic == TIntrinsic::Null || e.Intrinsic == TIntrinsic::Unassigned;
        default: return false;
        }
    }

    // The real type a typed value is written as: Single, Currency, or Double for everything else. A real
    // constant is of the smallest real type that holds it exactly; an operator on reals gives the widest
    // of its operands' types (an integer operand takes the other's).
    static TTypeKind RealKind(const TExpr& e) {
        if (e.Kind == TExprKind::Literal) {
            if (e.Value.VType() != varDouble) return IsScriptInt(e.Value.VType()) ? TTypeKind::Integer : TTypeKind::Double;
            double d = e.Value.AsDouble();
            // 1.5 survives the trip through float unchanged and counts as a Single; 0.1 does not
            // and counts as a Double.
            return static_cast<double>(static_cast<float>(d)) == d ? TTypeKind::Single : TTypeKind::Double;
        }
        if ((e.Kind == TExprKind::Binary && !IsComparison(e.Op)) || e.Kind == TExprKind::Unary) {
            // Integer stands for "no real operand so far". Double beats Currency, which beats
            // Single, so with s a Single s * 1.5 stays a Single and s * 0.1 becomes a Double.
            TTypeKind r = TTypeKind::Integer;
            for (const PExpr& a : e.Args) {
                TTypeKind k = RealKind(*a);
                if (k == TTypeKind::Double || r == TTypeKind::Double) r = TTypeKind::Double;
                else if (k == TTypeKind::Currency || r == TTypeKind::Currency) r = TTypeKind::Currency;
                else if (k == TTypeKind::Single || r == TTypeKind::Single) r = TTypeKind::Single;
            }
            // integers divided give a Double
            return r == TTypeKind::Integer ? TTypeKind::Double : r;
        }
        const TTypeRef* type = e.Kind == TExprKind::UserCall ? &e.Routine->ResultType : e.Type;
        TTypeKind k = type ? type->Kind : TTypeKind::Double;
        if (IsIntegerType(k)) return TTypeKind::Integer;
        return k == TTypeKind::Single || k == TTypeKind::Currency ? k : TTypeKind::Double;
    }

    // Write(a, b:5, r:0:2) and Str(r:8:3, s): each value with its width and decimals, and how it prints.
    void ResolveWriteArgs(TExpr& e, const std::string& name) {
        e.ByRef.assign(e.Args.size(), false);
        for (size_t i = 0; i < e.Args.size(); ++i) {
            // The second argument of Str receives the text, so it must be a variable and takes no
            // width. Each of the others is a value to be written.
            if (e.Intrinsic == TIntrinsic::Str && i == 1) {
                ResolveExpr(e.Args[i]);
                if (!IsVariable(*e.Args[i])) Fail("Method '" + name + "' expects variable reference", e.Args[i]->Pos);
                e.ByRef[i] = true;
                continue;
            }
            // A value without a width is wrapped as well, so what runs later meets one form only:
            // Args holds the value, then the width and the decimals if given. r:0:2 has the three
            // entries r, 0 and 2.
            if (e.Args[i]->Kind != TExprKind::Formatted) {
                auto f = std::make_unique<TExpr>();
                f->Kind = TExprKind::Formatted;
                f->Pos = e.Args[i]->Pos;
                f->Depth = e.Args[i]->Depth + 1;
                f->Args.push_back(std::move(e.Args[i]));
                e.Args[i] = std::move(f);
            }
            TExpr& f = *e.Args[i];
            for (PExpr& a : f.Args) ResolveExpr(a);
            // Width and decimals are treated like a store into an Integer, so a text there fails
            // when the script compiles.
            for (size_t k = 1; k < f.Args.size(); ++k) CheckStore(&ElementRef(TTypeKind::Integer), *f.Args[k]);
            const TExpr& value = *f.Args[0];
            // CastType does not convert here; it records which form the value is written in.
            f.CastType = VariantTyped(value) ? TTypeKind::Variant : RealKind(value);
            f.Type = value.Type; // an enumeration's names
        }
    }

    // The base decides what a member means. An exception class and a library name are tried first,
    // while the base is still a bare name, because neither has to resolve as a value. After that
    // the base is resolved and its kind or type picks the rule.
    void ResolveMember(TExpr& e) {
        TExpr& base = *e.Base;
        std::string member = LowerName(e.Text);
        if (base.Kind == TExprKind::Name) {
            std::string lower = LowerName(base.Text);
            if (!FindLocal(lower) && FGlobals.find(lower) == FGlobals.end()) {
                const TExceptionClass* cls = FindExceptionClass(base.Text);
                TBinding* b = FHost.FindBinding ? FHost.FindBinding(lower) : nullptr;
                // A name of the script or a binding of the host with the same name takes
                // precedence over the exception class.
                if (cls && !b && (member == "create" || member == "createfmt")) {
                    bool fmt = member == "createfmt";
                    CheckArgCount(e.Text, static_cast<int>(e.Args.size()), fmt ? 2 : 1, fmt ? 2 : 1, e.Pos);
                    // Format is looked up like a name the script wrote, so it must be known, and
                    // its arguments are checked by the ordinary rules for a call. The node is then
                    // left with one argument, as Create has.
                    if (fmt) {
                        // CreateFmt(f, args) is Create(Format(f, args)).
                        auto format = std::make_unique<TExpr>();
                        format->Kind = TExprKind::Call;
                        format->Pos = e.Pos;
                        format->HasArgs = true;
                        format->Base = std::make_unique<TExpr>();
                        format->Base->Kind = TExprKind::Name;
                        format->Base->Pos = e.Pos;
                        format->Base->Text = "Format";
                        format->Args = std::move(e.Args);
                        e.Args.clear();
                        e.Args.push_back(std::move(format));
                    }
                    ResolveExpr(e.Args[0]);
                    e.Kind = TExprKind::ExceptionCreate;
                    e.ExceptionClass = cls;
                    return;
                }
            }
        }
        if (base.Kind == TExprKind::Name && FHost.FindQualified) {
            // Library.Name: reachable also when the library was only imported.
            std::string lower = LowerName(base.Text);
            if (!FindLocal(lower) && FGlobals.find(lower) == FGlobals.end()) {
                if (TBinding* b = FHost.FindQualified(lower, member)) {
                    // The library's name is not a value and is dropped, so that nothing tries to
                    // resolve it later.
                    e.Base.reset();
                    // The library's own routine, whatever a plain name of the script would find.
                    if (b->Kind == TBindingKind::Routine) return ResolveNativeCall(e, *b, e.Pos);
                    if (e.HasArgs) Fail("'" + e.Text + "' is not a routine", e.Pos);
                    e.Binding = b;
                    switch (b->Kind) {
                    case TBindingKind::Constant: e.Kind = TExprKind::BoundConst; e.IsConst = true; return;
                    case TBindingKind::Variable: e.Kind = TExprKind::BoundVar; return;
                    case TBindingKind::Object: e.Kind = TExprKind::BoundObject; return;
                    case TBindingKind::Class: e.Kind = TExprKind::ClassRef; return;
                    case TBindingKind::Routine: return;
                    }
                }
            }
        }
        ResolveExpr(e.Base);
        // A record has a fixed set of fields, so an unknown one fails here and does not wait for
        // the script to run.
        if (e.Base->Type && e.Base->Type->Kind == TTypeKind::Record && e.Base->Type->Info) {
            if (ToFieldAccess(e, *e.Base->Type->Info, member)) return;
            Fail("Unknown record field: '" + e.Text + "'", e.Pos);
        }
        if (e.Base->Kind == TExprKind::BoundObject) return ResolveObjectMember(e, e.Base->Binding);
        if (e.Base->Kind == TExprKind::ClassRef) {
            const TatClass* cls = e.Base->Binding->Class;
            const TScriptMethodInfo* m = cls->FindMethod(member);
            // Only class methods, constructors among them when they are so marked, can be reached
            // through the class name; other methods need an object.
            if (!m || !m->IsClassMethod)
                Fail(e.HasArgs || m ? "Unknown class method: '" + e.Text + "'" : "Unknown property or method: '" + e.Text + "'",
                     e.Pos);
            CheckArgCount(m->Name, static_cast<int>(e.Args.size()), MinArgs(*m), m->ArgCount, e.Pos);
            ResolveArgs(e, m->Name, m->ByRef, true);
            e.Kind = TExprKind::ClassCall;
            e.Binding = e.Base->Binding;
            e.Method = m;
            CheckHasResult(e, m->HasResult, m->Name);
            return;
        }
        if (e.Base->Kind != TExprKind::Local || !e.Base->IsExceptionVar) {
            const TExpr& b = *e.Base;
            // A variable declared as a number, text, Boolean or the like cannot hold an object, so
            // n.Foo fails at once. A Variant or an object variable passes and is looked at when it
            // runs.
            bool scalar = (b.Kind == TExprKind::Local || b.Kind == TExprKind::LocalRef || b.Kind == TExprKind::Global) &&
                          b.Type && b.Type->Kind != TTypeKind::Variant && b.Type->Kind != TTypeKind::Object;
            if (b.Kind == TExprKind::Literal || b.Kind == TExprKind::BoundConst || scalar)
                Fail("Object expected before '." + e.Text + "'", e.Pos);
            // Any other value: an object whose class is known when it runs.
            std::vector<bool> byRef(e.Args.size(), true);
            // The method's parameters are not known yet, so each argument that is a variable is
            // marked as one that may be written back; others go by value.
            ResolveArgs(e, e.Text, byRef, true);
            e.Kind = TExprKind::DynMember;
            return;
        }
        if (e.Base->Kind == TExprKind::Local && e.Base->IsExceptionVar) {
            if (member != "message" && member != "classname" && !ExceptionMemberExists(member))
                Fail("Unknown property or method: '" + e.Text + "'", e.Pos);
            if (e.HasArgs && !e.Args.empty()) Fail("Too many parameters for method '" + e.Text + "'. Expected 0 parameters", e.Pos);
            e.Kind = TExprKind::ExceptionMember;
            // The member is read straight from the handler's slot, without evaluating the base.
            e.Slot = e.Base->Slot;
            return;
        }
        Fail("Object expected before '." + e.Text + "'", e.Pos);
    }

    // r.Field (e's Base the record): the field's element of the record's array; false for no such field.
    bool ToFieldAccess(TExpr& e, const TTypeInfo& record, const std::string& lowerField) {
        for (size_t i = 0; i < record.Fields.size(); ++i) {
            if (LowerName(record.Fields[i].Name) != lowerField) continue;
            if (e.HasArgs) Fail("'" + e.Text + "' is not a routine", e.Pos);
            e.Kind = TExprKind::Index;
            e.Args.clear();
            auto index = std::make_unique<TExpr>();
            index->Kind = TExprKind::Literal;
            index->Pos = e.Pos;
            index->Value = Variant(static_cast<int32_t>(i));
            e.Args.push_back(std::move(index));
            e.Type = &record.Fields[i].Type;
            return true;
        }
        return false;
    }

    void ResolveObjectMember(TExpr& e, TBinding* object) {
        std::string member = LowerName(e.Text);
        const TatClass* cls = object->Class;
        const TScriptMethodInfo* m = cls ? cls->FindMethod(member) : nullptr;
        // Methods are tried before properties, with or without parentheses, so a method called
        // without arguments is a call and not a reference to it.
        if (m) {
            CheckArgCount(m->Name, static_cast<int>(e.Args.size()), MinArgs(*m), m->ArgCount, e.Pos);
            ResolveArgs(e, m->Name, m->ByRef, true);
            e.Kind = TExprKind::MethodCall;
            e.Binding = object;
            e.Method = m;
            CheckHasResult(e, m->HasResult, m->Name);
            return;
        }
        const TScriptPropertyInfo* p = cls ? cls->FindProperty(member) : nullptr;
        if (p) {
            if (e.HasArgs) Fail("Property '" + p->Name + "' cannot be called as a method", e.Pos);
            e.Kind = TExprKind::PropGet;
            e.Binding = object;
            e.Property = p;
            return;
        }
        // Free of a program object compiles, and is refused when it runs, as for any object the script did
        // not make.
        if (member == "free" && e.Args.empty() && e.Base && e.Base->Kind == TExprKind::BoundObject) {
            e.Kind = TExprKind::DynMember;
            return;
        }
        Fail(e.HasArgs ? "Unknown method: '" + e.Text + "'" : "Unknown property or method: '" + e.Text + "'", e.Pos);
    }

    // A value that may hold an object: not a constant and not a variable of a scalar, text or record type.
    static bool IsObjectValue(const TExpr& e) {
        // When no type is known the answer is yes: the check that counts is then made when the
        // script runs.
        if (e.Kind == TExprKind::Literal || e.Kind == TExprKind::BoundConst) return false;
        if (e.Kind == TExprKind::ClassCall) return e.Method->HasResult;
        if (e.Kind == TExprKind::UserCall) {
            TTypeKind k = e.Routine->ResultType.Kind;
            return e.Routine->IsFunction && (k == TTypeKind::Variant || k == TTypeKind::Object);
        }
        return !e.Type || e.Type->Kind == TTypeKind::Variant || e.Type->Kind == TTypeKind::Object;
    }

    // The class of an object value as the script names it (a variable's class type, a constructor's class);
    // nullptr when only the running script knows it.
    const TatClass* StaticClass(const TExpr& e) const {
        // A constructor names its class directly. A variable's class counts only if the host has
        // it bound; for one of an unbound type the answer is nullptr and members are looked up
        // when it runs.
        if (e.Kind == TExprKind::ClassCall && e.Method->IsConstructor) return e.Binding->Class;
        const TTypeRef* type = e.Kind == TExprKind::UserCall ? &e.Routine->ResultType : e.Type;
        if (!type || type->Kind != TTypeKind::Object || type->ClassName.empty() || !FHost.FindBinding) return nullptr;
        TBinding* b = FHost.FindBinding(LowerName(type->ClassName));
        return b && b->Kind == TBindingKind::Class ? b->Class : nullptr;
    }

    static bool ClassHas(const TatClass& cls, const std::string& lower) {
        // Free belongs to each class, listed or not, so a plain Free inside `with` goes to the
        // object.
        return lower == "free" || cls.FindMethod(lower) || cls.FindProperty(lower);
    }

    // A copy of a pinned place: variables, literals and indexes of them.
    static PExpr ClonePlace(const TExpr& e) {
        // Each member access in the body needs a tree of its own, since a PExpr has one owner.
        // Only the fields that a place uses are copied: PinPlace has already moved calls and bound
        // names into slots, so bindings, routines and the fast operands do not occur here.
        auto c = std::make_unique<TExpr>();
        c->Kind = e.Kind;
        c->Pos = e.Pos;
        c->Text = e.Text;
        c->Value = e.Value;
        c->Slot = e.Slot;
        c->Hops = e.Hops;
        c->Type = e.Type;
        c->IsConst = e.IsConst;
        c->Depth = e.Depth;
        if (e.Base) c->Base = ClonePlace(*e.Base);
        for (const PExpr& a : e.Args) c->Args.push_back(ClonePlace(*a));
        return c;
    }

    // Moves the value into Pinned, to be worked out when the statement starts, and returns a local
    // node that reads the slot. type is nullptr for an index value, whose type is not needed.
    PExpr PinnedSlot(PExpr value, TWithItem& item, const TTypeRef* type) {
        auto local = std::make_unique<TExpr>();
        local->Kind = TExprKind::Local;
        local->Pos = value->Pos;
        local->Slot = NewSlot();
        local->Type = type;
        item.Pinned.emplace_back(local->Slot, std::move(value));
        return local;
    }

    // The record of a `with`, as a place its fields are reached through: the indexes in it are taken once,
    // when the statement starts (as compiled Pascal takes the record's address once); a record that is not
    // a variable is copied.
    PExpr PinPlace(PExpr e, TWithItem& item, const TTypeRef& type) {
        // In `with a[i].pos do` the variable a is kept, i goes into a slot and the literal index
        // of pos stays. The body may then change i and still work on the same record. A plain
        // variable comes back untouched, so writes reach it; a record returned by a function goes
        // into a slot and writes change that copy.
        switch (e->Kind) {
        case TExprKind::Local: case TExprKind::LocalRef: case TExprKind::Global: case TExprKind::OuterLocal:
        case TExprKind::OuterLocalRef:
            return e;
        case TExprKind::Index:
            if (e->Base->Type && (e->Base->Type->Kind == TTypeKind::Array || e->Base->Type->Kind == TTypeKind::Record)) {
                // The type is taken before the base is moved out: argument order is unspecified.
                const auto baseType = e->Base->Type;
                e->Base = PinPlace(std::move(e->Base), item, *baseType);
                // The base was pinned before this loop, so the entries in Pinned follow the order
                // of the text from left to right. A literal cannot change and needs no slot.
                for (PExpr& a : e->Args)
                    if (a->Kind != TExprKind::Literal) a = PinnedSlot(std::move(a), item, nullptr);
                return e;
            }
            break;
        default: break;
        }
        return PinnedSlot(std::move(e), item, &type);
    }

    // A member of a with-object known when the script runs, reached through the slot holding the object.
    void MakeWithObjectMember(TExpr& e, const std::string& name, int slot) {
        // Builds what `obj.Name` would have become, with the slot in place of obj. The arguments
        // are still unresolved here and are marked as possible variables, as for other members
        // whose parameters are not known yet.
        auto base = std::make_unique<TExpr>();
        base->Kind = TExprKind::Local;
        base->Pos = e.Pos;
        base->Slot = slot;
        e.Base = std::move(base);
        e.Text = name;
        std::vector<bool> byRef(e.Args.size(), true);
        ResolveArgs(e, e.Text, byRef, true);
        e.Kind = TExprKind::DynMember;
    }

    // A name inside `with` an object whose class only the running script knows: when nothing else has
    // the name, a member of the innermost such object.
    bool ResolveUnknownWithMember(TExpr& e, const std::string& name) {
        for (auto it = FWith.rbegin(); it != FWith.rend(); ++it) {
            // Entries whose class is known are passed over: ResolveWithMember has already found
            // that they lack the name. With two objects of unknown class the inner one gets the
            // name.
            if (it->ObjectSlot >= 0 && !it->Class) {
                MakeWithObjectMember(e, name, it->ObjectSlot);
                return true;
            }
        }
        return false;
    }

    // A name inside `with`: a member of the innermost object that has it.
    bool ResolveWithMember(TExpr& e, const std::string& name) {
        // Asked before locals and globals, so a member hides a variable of the same name. An
        // object of unknown class is skipped here and leaves the name to the script's variables;
        // ResolveUnknownWithMember comes back to it when nothing else matches.
        std::string lower = LowerName(name);
        for (auto it = FWith.rbegin(); it != FWith.rend(); ++it) {
            if (it->Record) {
                e.Text = name;
                if (ToFieldAccess(e, *it->Record, lower)) {
                    // Base is set only once the field is found, so a miss leaves the node as it
                    // was for the next entry.
                    e.Base = ClonePlace(*it->Place);
                    return true;
                }
            } else if (it->ObjectSlot >= 0) {
                if (it->Class && ClassHas(*it->Class, lower)) {
                    MakeWithObjectMember(e, name, it->ObjectSlot);
                    return true;
                }
            } else if (it->Object) {
                const TatClass* cls = it->Object->Class;
                if (cls && (cls->FindMethod(lower) || cls->FindProperty(lower))) {
                    e.Text = name;
                    ResolveObjectMember(e, it->Object);
                    return true;
                }
            } else if (lower == "message" || lower == "classname" || ExceptionMemberExists(lower)) {
                e.Text = name;
                e.Kind = TExprKind::ExceptionMember;
                e.Slot = it->ExceptionSlot;
                return true;
            }
        }
        return false;
    }

    // The order decides which meaning wins: members of `with`, locals and enclosing routines,
    // globals, host bindings, True and False, intrinsics, and last a member of an object of
    // unknown class. Moving a step changes what existing scripts mean.
    void ResolveName(TExpr& e) {
        const std::string name = e.Text;
        std::string lower = LowerName(name);
        if (ResolveWithMember(e, name)) return;
        if (const TSymbol* s = FindLocal(lower)) {
            // A bare routine name is a call without arguments, so it goes through the same count
            // and result checks as one with parentheses.
            if (s->Kind == TSymKind::Routine) {
                if (!ResolveCallable(e, name, e.Pos)) Fail("Unknown identifier: '" + name + "'", e.Pos);
                return;
            }
            return ApplySymbol(e, *s, FLastHops);
        }
        auto g = FGlobals.find(lower);
        if (g != FGlobals.end()) {
            if (g->second.Kind == TSymKind::Routine) {
                if (!ResolveCallable(e, name, e.Pos)) Fail("Unknown identifier: '" + name + "'", e.Pos);
                return;
            }
            return ApplySymbol(e, g->second);
        }
        if (TBinding* b = FHost.FindBinding ? FHost.FindBinding(lower) : nullptr) {
            e.Binding = b;
            switch (b->Kind) {
            case TBindingKind::Constant: e.Kind = TExprKind::BoundConst; e.IsConst = true; return;
            case TBindingKind::Variable: e.Kind = TExprKind::BoundVar; return;
            case TBindingKind::Object: e.Kind = TExprKind::BoundObject; return;
            case TBindingKind::Routine: ResolveCallable(e, name, e.Pos); return;
            case TBindingKind::Class: e.Kind = TExprKind::ClassRef; return;
            }
        }
        // Tested after the script's and the host's names, so these two can be redeclared like
        // other identifiers.
        if (lower == "true" || lower == "false") {
            e.Kind = TExprKind::Literal;
            e.Value = Variant(lower == "true");
            return;
        }
        if (ResolveCallable(e, name, e.Pos)) return;
        if (ResolveUnknownWithMember(e, name)) return;
        Fail("Unknown identifier: '" + name + "'", e.Pos);
    }

    // Resolves the children and rewrites the node in place; p itself keeps pointing at the same
    // node, which ConstOrdinal and FCallStatement depend on. A node that is already a Local, a
    // UserCall or the like is left as it is.
    void ResolveExpr(PExpr& p) {
        TExpr& e = *p;
        switch (e.Kind) {
        case TExprKind::Literal: return;
        case TExprKind::Name: return ResolveName(e);
        case TExprKind::Call: {
            if (e.Base->Kind != TExprKind::Name) Fail("Routine name expected", e.Pos);
            // Copied, because MakeWithObjectMember replaces Base, which holds the original text.
            std::string name = e.Base->Text;
            // A call of a with-object's method without its object.
            e.Text = name;
            // Only objects take part here, from the innermost out: records have no methods, and an
            // object of unknown class waits until the name has been looked for elsewhere.
            for (auto it = FWith.rbegin(); it != FWith.rend(); ++it) {
                if (it->Object && it->Object->Class && it->Object->Class->FindMethod(LowerName(name))) {
                    ResolveObjectMember(e, it->Object);
                    return;
                }
                if (it->ObjectSlot >= 0 && it->Class && ClassHas(*it->Class, LowerName(name))) {
                    MakeWithObjectMember(e, name, it->ObjectSlot);
                    return;
                }
            }
            if (!ResolveCallable(e, name, e.Pos)) {
                // ResolveCallable fails for two reasons that need different answers. If nobody
                // knows the name, it may belong to a `with` object of unknown class; if somebody
                // does, it is a variable or type and cannot be called.
                if (!FindLocal(LowerName(name)) && !FGlobals.count(LowerName(name)) &&
                    !(FHost.FindBinding && FHost.FindBinding(LowerName(name))) && ResolveUnknownWithMember(e, name))
                    return;
                if (FindLocal(LowerName(name)) || FGlobals.count(LowerName(name)) ||
                    (FHost.FindBinding && FHost.FindBinding(LowerName(name))))
                    Fail("'" + name + "' is not a routine", e.Pos);
                Fail("Unknown identifier: '" + name + "'", e.Pos);
            }
            return;
        }
        case TExprKind::Member: return ResolveMember(e);
        case TExprKind::Index:
            ResolveExpr(e.Base);
            for (PExpr& a : e.Args) ResolveExpr(a);
            // With Bounds {0, 2, 0, 4} the inner m[i] has one index for two dimensions, so it was
            // left without a Type. That missing Type is the sign that the indexes of this level
            // belong to the same array.
            if (e.Base->Kind == TExprKind::Index && !e.Base->Type) {
                // m[i][j] on an array of two dimensions is m[i, j]
                const TTypeRef* inner = e.Base->Base->Type;
                if (inner && inner->Kind == TTypeKind::Array && inner->Info &&
                    inner->Info->Bounds.size() / 2 > e.Base->Args.size()) {
                    // The inner node is taken out first, because e.Base is about to be replaced by
                    // the inner node's own Base. Its index goes before the new ones, so the result
                    // is m[i, j] and not m[j, i].
                    PExpr row = std::move(e.Base);
                    for (size_t i = 0; i < e.Args.size(); ++i) row->Args.push_back(std::move(e.Args[i]));
                    e.Args = std::move(row->Args);
                    e.Base = std::move(row->Base);
                    e.Depth = std::max(e.Depth, row->Depth);
                }
            }
            if (const TTypeRef* bt = e.Base->Type; bt && bt->Kind == TTypeKind::Array) {
                // The element's type, for stores and for members of records in arrays.
                size_t dims = bt->Info && !bt->Info->Bounds.empty() ? bt->Info->Bounds.size() / 2 : 1;
                const TTypeRef* element =
                    bt->Info && bt->Info->ElementType ? bt->Info->ElementType.get() : &ElementRef(bt->Element);
                if (e.Args.size() > dims && element->Kind == TTypeKind::Array) {
                    // a[i, j] on an array of arrays is a[i][j]
                    auto inner = std::make_unique<TExpr>();
                    inner->Kind = TExprKind::Index;
                    inner->Pos = e.Pos;
                    inner->Base = std::move(e.Base);
                    // The first dims indexes go to the inner node and the rest stay. For an array
                    // of arrays a[i, j] becomes a[i] with j applied to it, and bt, dims and
                    // element then describe the inner array for the test below.
                    for (size_t i = 0; i < dims; ++i) inner->Args.push_back(std::move(e.Args[i]));
                    e.Args.erase(e.Args.begin(), e.Args.begin() + static_cast<std::ptrdiff_t>(dims));
                    inner->Type = element;
                    e.Base = std::move(inner);
                    bt = element;
                    dims = bt->Info && !bt->Info->Bounds.empty() ? bt->Info->Bounds.size() / 2 : 1;
                    element = bt->Info && bt->Info->ElementType ? bt->Info->ElementType.get() : &ElementRef(bt->Element);
                }
                // With fewer indexes than dimensions Type stays empty, for the outer Index node to
                // pick up.
                if (e.Args.size() == dims) e.Type = element;
            } else if (bt && IsTextKind(bt->Kind)) {
                e.Type = &ElementRef(TTypeKind::Char);
            }
            return;
        // ResolveWriteArgs resolves the parts of such a node itself, so one that arrives here
        // stands outside Write, WriteLn and Str.
        case TExprKind::Formatted: Fail("Illegal use of ':'", e.Pos);
        case TExprKind::Unary:
            if (e.Op == TTok::At) {
                // @Routine hands one of the script's routines over by name (to CustomSort, an event).
                const TExpr& name = *e.Args[0];
                // Only routines of the global scope qualify, since the node hands over nothing but
                // the name. The operand is not resolved, as that would turn it into a call.
                auto g = name.Kind == TExprKind::Name ? FGlobals.find(LowerName(name.Text)) : FGlobals.end();
                if (g == FGlobals.end() || g->second.Kind != TSymKind::Routine)
                    Fail("Routine expected after '@'", name.Pos);
                e.Kind = TExprKind::RoutineRef;
                e.Value = Variant(g->second.Routine->Name);
                e.Args.clear();
                return;
            }
            [[fallthrough]];
        case TExprKind::Binary:
        case TExprKind::ArrayLit:
            // Operands come first: folding and the flags below depend on their final kind.
            for (PExpr& a : e.Args) ResolveExpr(a);
            if (e.Kind != TExprKind::ArrayLit) {
                Variant folded;
                // In 2 + 3 * 4 the product has already become 12, so the sum folds to 14. A folded
                // node is a Literal from here on and skips the flags below. What cannot be folded,
                // such as 1 div 0, stays an operator.
                if (FoldConstant(e, folded)) {
                    e.Kind = TExprKind::Literal;
                    e.Value = std::move(folded);
                    e.Args.clear();
                }
            }
            if (e.Kind == TExprKind::Unary)
                e.Wraps = e.Op != TTok::kwNot && IsDeclaredInteger(*e.Args[0]);
            if (e.Kind == TExprKind::Binary) {
                // Wraps goes by the declared types, PureInt by the form of the operands. For an
                // Integer i, i + 1 has both; for a Variant v, v + 1 has PureInt alone.
                e.Wraps = IsIntArithmetic(e.Op) && IsDeclaredInteger(*e.Args[0]) && IsDeclaredInteger(*e.Args[1]);
                const bool intOperands = IsIntOperand(*e.Args[0]) && IsIntOperand(*e.Args[1]);
                e.PureInt = (IsIntArithmetic(e.Op) || IsComparison(e.Op)) && intOperands;
                e.IntQuotient = e.Op == TTok::Slash && intOperands;
                // The fast operands are filled in only when both sides can be read directly. a + b
                // * 2 is PureInt without them, and so is Length(s) + 1, as one side still has to
                // be worked out.
                if ((e.PureInt || e.IntQuotient) && IsPlainValue(*e.Args[0]) && IsPlainValue(*e.Args[1])) {
                    e.FastA = OperandOf(*e.Args[0]);
                    e.FastB = OperandOf(*e.Args[1]);
                }
            }
            return;
        default: return; // already resolved
        }
    }

    void ResolveTarget(PExpr& p) {
        TExpr& e = *p;
        // FunctionName := value sets the function's result.
        if (e.Kind == TExprKind::Name && FRoutine && FRoutine->IsFunction && LowerName(e.Text) == LowerName(FRoutine->Name) &&
            !FindLocal(LowerName(e.Text))) {
            e.Kind = TExprKind::Local;
            e.Slot = FRoutine->ResultSlot;
            e.Type = &FRoutine->ResultType;
            return;
        }
        // What can be assigned depends on what the name turned out to be, so the check follows the
        // resolving.
        ResolveExpr(p);
        CheckAssignable(*p);
    }

    static bool IsEventTarget(const TExpr& t) {
        // A member of an object of unknown class counts as well, since it may prove to be an event
        // when it runs.
        return t.Kind == TExprKind::DynMember || (t.Kind == TExprKind::PropGet && t.Property->EventSetter);
    }

    // Returns quietly for a target that can be written and fails with the reason for one that
    // cannot. Where only the running script can tell, as for a member of an object of unknown
    // class, the target is accepted here.
    void CheckAssignable(const TExpr& e) {
        switch (e.Kind) {
        case TExprKind::OuterLocal:
            if (e.IsConst) Fail("Cannot assign a value to constant '" + e.Text + "'", e.Pos);
            return;
        case TExprKind::OuterLocalRef: return;
        case TExprKind::DynMember:
            if (e.HasArgs) Fail("Variable expected", e.Pos);
            return;
        case TExprKind::Local:
        case TExprKind::Global:
            if (e.IsConst) Fail("Cannot assign a value to constant '" + e.Text + "'", e.Pos);
            return;
        case TExprKind::LocalRef: return;
        case TExprKind::BoundConst: Fail("Cannot assign a value to constant '" + e.Binding->Name + "'", e.Pos);
        case TExprKind::BoundVar:
            if (!e.Binding->Setter) Fail("Property '" + e.Binding->Name + "' cannot be written", e.Pos);
            return;
        case TExprKind::PropGet:
            // An event property has an EventSetter in place of an ordinary Setter; either one
            // makes it writable.
            if (!e.Property->Setter && !e.Property->EventSetter)
                Fail("Property '" + e.Property->Name + "' cannot be written", e.Pos);
            return;
        case TExprKind::Index:
            // An indexed property (obj.Items[i]): whether it can be written is known when it runs.
            if ((e.Base->Kind == TExprKind::DynMember && !e.Base->HasArgs) ||
                (e.Base->Kind == TExprKind::PropGet && e.Base->Property->IndexCount > 0))
                return;
            // An object's default property, the object given by a call or a bound name.
            switch (e.Base->Kind) {
            case TExprKind::BoundObject: case TExprKind::BoundVar: case TExprKind::PropGet: case TExprKind::DynMember:
            case TExprKind::UserCall: case TExprKind::NativeCall: case TExprKind::MethodCall: case TExprKind::ClassCall:
                if (IsObjectValue(*e.Base)) return;
                break;
            default: break;
            }
            if (e.Base->Kind == TExprKind::Local || e.Base->Kind == TExprKind::Global ||
                e.Base->Kind == TExprKind::LocalRef || e.Base->Kind == TExprKind::OuterLocal ||
                e.Base->Kind == TExprKind::OuterLocalRef || e.Base->Kind == TExprKind::Index) {
                // The variable underneath decides: a[i][j] leads down to a, so assigning to an
                // element of a constant fails with the constant's name.
                CheckAssignable(*e.Base);
                return;
            }
            Fail("Variable expected", e.Pos);
        default: Fail("Variable expected", e.Pos);
        }
    }
};

} // namespace

// Call it once for a program, since a second run would count Result and the globals again. The
// resolved tree points at the host's bindings and classes, which must therefore live as long as
// the program is used. After an exception the tree is only partly resolved.
void ResolveProgram(TProgram& program, const TResolveHost& host) {
    TResolver(program, host).Run();
}

// Expects a resolved expression: a bare name that was not resolved yet gives false. value is
// written only on success, so a caller's variable keeps its content otherwise.
bool FoldConstant(const TExpr& e, Variant& value) {
    try {
        switch (e.Kind) {
        case TExprKind::Literal: value = e.Value; return true;
        case TExprKind::BoundConst: value = e.Binding->Value; return true;
        case TExprKind::Local:
        case TExprKind::Global:
            // A const parameter or a constant set by a call is read-only too, but has no value
            // yet. ApplySymbol leaves Value empty for these, and they count as not constant.
            if (!e.IsConst || e.IsExceptionVar || e.Value.VType() == varEmpty) return false;
            value = e.Value;
            return true;
        case TExprKind::Unary: {
            Variant v;
            if (!FoldConstant(*e.Args[0], v)) return false;
            value = UnaryOp(e.Op, v);
            return true;
        }
        case TExprKind::Binary: {
            Variant a, b;
            // Both sides must be constant, even where the left one would settle the result, as in
            // False and x.
            if (!FoldConstant(*e.Args[0], a) || !FoldConstant(*e.Args[1], b)) return false;
            value = BinaryOp(e.Op, a, b);
            return true;
        }
        default: return false;
        }
    } catch (const Exception&) {
        return false; // e.g. 1 div 0: left to fail when it runs
    }
}

} // namespace zf::script
