/*
 * Turns script text into a syntax tree by recursive descent. ParseScript tokenizes the source and
 * hands the tokens to a TParser, whose Run reads the declarations and then the main statements
 * into one TProgram. The methods share one cursor, FPos, which only moves forward, and choose a
 * construct from the current token and at times the one after it. Statement methods call down into
 * ParseExpr, ParseSimple, ParseTerm and ParseFactor, which each stand for one level of operator
 * precedence. A syntax error throws EScriptCompileError with its line and column and ends the
 * parse, with no recovery. Because the methods recurse, nesting and tree depth are checked against
 * kMaxNesting.
 */
#include "platform/script/parser.h"

#include <algorithm>

#include "platform/script/script_errors.h"

namespace zf::script {

namespace {

class TParser {
public:
    // The token list must hold at least one token and end with Eof: Cur reads FToks[FPos]
    // unchecked, and the loops below rely on meeting Eof to stop.
    explicit TParser(std::vector<TToken> tokens) : FToks(std::move(tokens)) {}

    // Good for one call per parser, since the cursor is never set back. Declaration sections may
    // come in any order and repeat; the first token that opens none of them starts the main part.
    std::unique_ptr<TProgram> Run() {
        auto prog = std::make_unique<TProgram>();
        if (Is(TTok::kwProgram)) {
            Next();
            prog->Name = ExpectIdent().Text;
            Expect(TTok::Semicolon);
        }
        for (;;) {
            if (Is(TTok::kwUses) || Is(TTok::kwImports)) {
                bool imports = Is(TTok::kwImports);
                Next();
                do {
                    // This reference stays valid through the later ExpectIdent calls because FToks
                    // is not changed after construction; only FPos moves.
                    const TToken& name = ExpectIdent();
                    std::string full = name.Text;
                    // dotted library names: a.b.c
                    while (Is(TTok::Dot)) {
                        Next();
                        full += "." + ExpectIdent().Text;
                    }
                    // One entry per library, placed at its first name: `uses a.b.c, d` gives
                    // "a.b.c" at the position of `a`, then "d". The flag keeps the two keywords
                    // apart.
                    prog->Uses.push_back({full, name.Pos, imports});
                } while (Accept(TTok::Comma));
                Expect(TTok::Semicolon);
            } else if (Is(TTok::kwVar)) {
                Next();
                ParseVarSection(prog->Globals);
            } else if (Is(TTok::kwConst)) {
                Next();
                // Constants go into the same list as variables, marked by IsConst, so Globals
                // keeps the source order of both.
                ParseConstSection(prog->Globals);
            } else if (Is(TTok::kwProcedure) || Is(TTok::kwFunction)) {
                prog->Routines.push_back(ParseRoutine());
            } else if (Accept(TTok::kwType)) {
                // The number of globals read so far is stored with each type, which records where
                // the type stands among the variables. With two variables declared before the
                // section, VarsBefore is 2.
                ParseTypeSection(prog->Types, prog->Globals.size());
            } else {
                break;
            }
        }
        ParseMain(prog->Main);
        return prog;
    }

private:
    std::vector<TToken> FToks;
    // Index of the current token; it stays below FToks.size() because Next stops on the last
    // token.
    size_t FPos = 0;
    // Number of TNest guards now alive, which is how deep the guarded methods have recursed.
    int FNesting = 0;

    // Counts one level of recursion for as long as it lives. A method that can call itself,
    // directly or through others, needs one on its path; otherwise deeply nested input could use
    // up the stack before an error is raised.
    struct TNest {
        TParser& P;
        explicit TNest(TParser& p) : P(p) {
            if (++P.FNesting > kMaxNesting) P.Fail("Script nested too deeply");
        }
        ~TNest() { --P.FNesting; }
    };

    const TToken& Cur() const { return FToks[FPos]; }
    // Looks ahead without moving and clamps to the last token: with 5 tokens and FPos 3, Ahead(3)
    // gives index 4, not 6. Callers can therefore peek near the end without a check.
    const TToken& Ahead(size_t n) const { return FToks[std::min(FPos + n, FToks.size() - 1)]; }
    bool Is(TTok k) const { return Cur().Kind == k; }
    // Returns the token it steps over, not the new current one. On the last token it stays put, so
    // Eof can be read again and again.
    const TToken& Next() {
        const TToken& t = FToks[FPos];
        if (FPos + 1 < FToks.size()) ++FPos;
        return t;
    }
    // Consumes the token only on a match, so a failed try leaves the cursor where it was for the
    // next alternative.
    bool Accept(TTok k) {
        if (!Is(k)) return false;
        Next();
        return true;
    }
    [[noreturn]] void Fail(const std::string& text) { FailAt(text, Cur().Pos); }
    // The other error helpers end up here. Being [[noreturn]], they let ParseStatement and
    // ParseFactor finish on Unexpected without a return value. The partly built tree is freed as
    // the exception unwinds the unique_ptrs.
    [[noreturn]] void FailAt(const std::string& text, TSourcePos pos) {
        throw EScriptCompileError(text, pos.Line, pos.Col);
    }
    [[noreturn]] void Unexpected(const std::string& wanted) {
        // At the end of the text there is no token worth quoting, so the message says so in words.
        if (Is(TTok::Eof)) Fail(wanted + " expected but end of file found");
        Fail(wanted + " expected but '" + TokenText(Cur()) + "' found");
    }
    const TToken& Expect(TTok k) {
        if (!Is(k)) Unexpected("'" + TokenKindText(k) + "'");
        return Next();
    }
    const TToken& ExpectIdent() {
        if (!Is(TTok::Ident)) Unexpected("Identifier");
        return Next();
    }

    // --- declarations --------------------------------------------------------------------------

    static bool IsWord(const TToken& t, const char* word) { return t.Kind == TTok::Ident && LowerName(t.Text) == word; }

    // Moves an expression into shared ownership, so that the TTypeInfo holding it can be shared by
    // several TTypeRef copies.
    static std::shared_ptr<TExpr> Share(PExpr e) { return std::shared_ptr<TExpr>(std::move(e)); }

    // Name = type; ...
    void ParseTypeSection(std::vector<TTypeDecl>& out, size_t varsBefore) {
        do {
            const TToken& name = ExpectIdent();
            TTypeDecl d;
            d.VarsBefore = varsBefore;
            d.Name = name.Text;
            d.Pos = name.Pos;
            Expect(TTok::Eq);
            d.Type = ParseType();
            Expect(TTok::Semicolon);
            // The section goes on only while a name is followed by `=`. No statement starts that
            // way, so the main part can follow directly.
            out.push_back(std::move(d));
        } while (Is(TTok::Ident) && Ahead(1).Kind == TTok::Eq);
    }

    // Reads one type, calling itself for element and field types. Simple types need only Kind;
    // arrays with bounds, records, enumerations and subranges carry their details in Info, which
    // copies of the TTypeRef share.
    TTypeRef ParseType() {
        TNest nest(*this);
        TTypeRef t;
        t.Pos = Cur().Pos;
        if (Accept(TTok::kwArray)) {
            t.Kind = TTypeKind::Array;
            if (Accept(TTok::LBracket)) {
                t.Static = true;
                t.Info = std::make_shared<TTypeInfo>();
                do {
                    // Bounds are constant expressions, or the name of an ordinal type.
                    PExpr low = ParseSimple();
                    if (Accept(TTok::DotDot)) {
                        // BoundExprs holds two entries per dimension, low then high. `array[1..3,
                        // Boolean]` gives 1, 3, Boolean, null, and the null marks a dimension
                        // given by a type name.
                        t.Info->BoundExprs.push_back(Share(std::move(low)));
                        t.Info->BoundExprs.push_back(Share(ParseSimple()));
                    } else {
                        if (low->Kind != TExprKind::Name) FailAt("'..' expected", low->Pos);
                        t.Info->BoundExprs.push_back(Share(std::move(low)));
                        t.Info->BoundExprs.push_back(nullptr); // the whole range of a named type
                    }
                    // Two entries per dimension make this a limit of three dimensions: the third
                    // brings the size to 6, a fourth to 8 and fails.
                    if (t.Info->BoundExprs.size() > 6) Fail("Too many array dimensions");
                } while (Accept(TTok::Comma));
                Expect(TTok::RBracket);
            }
            Expect(TTok::kwOf);
            TTypeRef element = ParseType();
            t.Element = element.Kind;
            // A simple element is told by Element alone: `array of Integer` has Element Integer
            // and no Info. Anything that needs more detail is kept whole in Info->ElementType, and
            // Element becomes Variant; `array of array of Integer` takes this path. Kind is read
            // before the element is moved away.
            if (element.Info || element.Named || element.Kind == TTypeKind::Array || element.Kind == TTypeKind::Object) {
                if (!t.Info) t.Info = std::make_shared<TTypeInfo>();
                t.Info->ElementType = std::make_shared<TTypeRef>(std::move(element));
                t.Element = TTypeKind::Variant;
            }
            return t;
        }
        if (IsWord(Cur(), "record")) {
            Next();
            t.Kind = TTypeKind::Record;
            t.Info = std::make_shared<TTypeInfo>();
            while (!Is(TTok::kwEnd)) {
                // Remembers where this group of names begins, so that the type read after the
                // colon can be given to each of them: in `a, b: Integer` both fields get it.
                size_t first = t.Info->Fields.size();
                do {
                    t.Info->Fields.push_back({ExpectIdent().Text, TTypeRef()});
                    if (t.Info->Fields.size() > 10000) Fail("Too many fields");
                } while (Accept(TTok::Comma));
                Expect(TTok::Colon);
                TTypeRef ft = ParseType();
                for (size_t i = first; i < t.Info->Fields.size(); ++i) t.Info->Fields[i].Type = ft;
                // The semicolon after the last field is optional. With one, the loop test sees
                // `end` and stops; without one, the break leads to the same Expect.
                if (!Accept(TTok::Semicolon)) break;
            }
            Expect(TTok::kwEnd);
            return t;
        }
        // `set` is not a keyword, so it is taken as one only before `of`; elsewhere it still works
        // as a type name.
        if (IsWord(Cur(), "set") && Ahead(1).Kind == TTok::kwOf) {
            Next();
            Next();
            ParseType(); // the members' type: members are kept as they are
            t.Kind = TTypeKind::Set;
            return t;
        }
        if (Is(TTok::LParen)) {
            // (red, green, blue)
            Next();
            t.Kind = TTypeKind::Integer;
            t.Info = std::make_shared<TTypeInfo>();
            do {
                t.Info->EnumNames.push_back(ExpectIdent().Text);
                if (t.Info->EnumNames.size() > 100000) Fail("Too many values");
            } while (Accept(TTok::Comma));
            Expect(TTok::RParen);
            // The values number from 0, so the high bound is the count less one: (red, green,
            // blue) gives 2. ExpectIdent has made sure there is at least one name.
            t.Info->HasBounds = true;
            t.Info->HighBound = static_cast<int64_t>(t.Info->EnumNames.size()) - 1;
            return t;
        }
        // A lone name is a type, while a name directly before `..` is the low bound of a subrange.
        // Text that starts with something other than a name, such as `1..5` or `-3..3`, is also
        // read as a subrange.
        if (!(Is(TTok::Ident) && Ahead(1).Kind != TTok::DotDot)) {
            // A subrange: low..high of constants.
            t.Info = std::make_shared<TTypeInfo>();
            t.Info->LowExpr = Share(ParseSimple());
            Expect(TTok::DotDot);
            // ParseExpr would go too far here: in `var n: 1..5 = 3` it would read `5 = 3` as a
            // comparison and swallow the initial value.
            t.Info->HighExpr = Share(ParseSimple());
            t.Kind = TTypeKind::Integer; // settled when the bounds are known (Char for characters)
            return t;
        }
        const TToken& name = ExpectIdent();
        t.Pos = name.Pos;
        // FindTypeName sets t.Kind when it knows the name. When it does not, no error is raised
        // here; the name is kept with Named set.
        if (!FindTypeName(LowerName(name.Text), t.Kind)) {
            // A declared type or a class bound by the host or a library: the resolver looks it up.
            t.Kind = TTypeKind::Object;
            t.ClassName = name.Text;
            t.Named = true;
        }
        return t;
    }

    int64_t ParseBound() {
        bool negative = Accept(TTok::Minus);
        const TToken& t = Expect(TTok::IntLit);
        int64_t v = negative ? -t.Int : t.Int;
        if (v < INT32_MIN || v > INT32_MAX) FailAt("Invalid array bounds", t.Pos);
        return v;
    }

    // Tells whether another declaration follows in the same var section. A name followed by `;`
    // counts as one more untyped variable, while `x := 1` or `Foo(1)` ends the section, as `:=` is
    // a token of its own and not a Colon.
    bool AtVarDecl() const {
        return Is(TTok::Ident) && (Ahead(1).Kind == TTok::Comma || Ahead(1).Kind == TTok::Colon ||
                                   Ahead(1).Kind == TTok::Semicolon);
    }

    // a, b: T [= init]; ...   (a missing type means Variant)
    void ParseVarSection(std::vector<TVarDecl>& out) {
        do {
            // The names are pushed before their type is known; this index lets the type be filled
            // in for the whole group afterwards.
            size_t first = out.size();
            do {
                const TToken& name = ExpectIdent();
                TVarDecl d;
                d.Name = name.Text;
                d.Pos = name.Pos;
                out.push_back(std::move(d));
            } while (Accept(TTok::Comma));
            TTypeRef type;
            if (Accept(TTok::Colon)) type = ParseType();
            for (size_t i = first; i < out.size(); ++i) out[i].Type = type;
            if (Accept(TTok::Eq)) {
                // An initial value needs a group of exactly one: `a, b: Integer = 1` leaves a
                // difference of 2 and fails.
                if (out.size() - first != 1) Fail("Only one variable can be initialized");
                out.back().Init = ParseExpr();
            }
            Expect(TTok::Semicolon);
        } while (AtVarDecl());
    }

    void ParseConstSection(std::vector<TVarDecl>& out) {
        do {
            const TToken& name = ExpectIdent();
            TVarDecl d;
            d.Name = name.Text;
            d.Pos = name.Pos;
            // The type is optional but the value is not, so `const N = 5` and `const N: Integer =
            // 5` both pass.
            d.IsConst = true;
            if (Accept(TTok::Colon)) d.Type = ParseType();
            Expect(TTok::Eq);
            d.Init = ParseExpr();
            Expect(TTok::Semicolon);
            out.push_back(std::move(d));
        } while (Is(TTok::Ident) && (Ahead(1).Kind == TTok::Eq || Ahead(1).Kind == TTok::Colon));
    }

    // Starts on the `procedure` or `function` keyword and also reads nested routines, by
    // recursion. The routine comes back without HasBody being set when it is only announced with
    // `forward`.
    std::unique_ptr<TRoutine> ParseRoutine() {
        auto r = std::make_unique<TRoutine>();
        r->IsFunction = Is(TTok::kwFunction);
        Next();
        const TToken& name = ExpectIdent();
        r->Name = name.Text;
        r->Pos = name.Pos;
        if (Accept(TTok::LParen)) {
            if (!Is(TTok::RParen)) {
                do {
                    bool byRef = false, isConst = false;
                    if (Is(TTok::kwVar)) {
                        Next();
                        byRef = true;
                    } else if (Is(TTok::kwConst)) {
                        Next();
                        isConst = true;
                    } else if (Is(TTok::Ident) && LowerName(Cur().Text) == "out" && Ahead(1).Kind == TTok::Ident) {
                        Next();
                        byRef = true;
                    }
                    // The modifier and the type apply to the whole comma group, as in `var a, b:
                    // Integer`, so the group's first index is kept until the type has been read.
                    size_t first = r->Params.size();
                    do {
                        const TToken& p = ExpectIdent();
                        TParam param;
                        param.Name = p.Text;
                        param.Pos = p.Pos;
                        param.ByRef = byRef;
                        param.IsConst = isConst;
                        r->Params.push_back(std::move(param));
                    } while (Accept(TTok::Comma));
                    TTypeRef type;
                    if (Accept(TTok::Colon)) type = ParseType();
                    for (size_t i = first; i < r->Params.size(); ++i) r->Params[i].Type = type;
                    if (Accept(TTok::Eq)) {
                        // A default belongs to a single parameter and cannot go with one passed by
                        // reference, since a constant value gives the routine no variable to write
                        // to.
                        if (r->Params.size() - first != 1 || byRef) Fail("Invalid default parameter");
                        r->Params.back().Default = ParseExpr();
                    }
                } while (Accept(TTok::Semicolon));
            }
            Expect(TTok::RParen);
        }
        // Only a function may have a result type; a procedure with a colon here fails on the
        // semicolon expected next. A function may also leave it out, and ResultType then keeps its
        // initial state.
        if (r->IsFunction && Accept(TTok::Colon)) r->ResultType = ParseType();
        Expect(TTok::Semicolon);
        // `forward` is an ordinary identifier to the tokenizer, so it is compared by text. It ends
        // the declaration before any locals or body.
        if (Is(TTok::Ident) && LowerName(Cur().Text) == "forward") {
            Next();
            Expect(TTok::Semicolon);
            return r;
        }
        for (;;) {
            if (Accept(TTok::kwType)) {
                ParseTypeSection(r->Types, r->Locals.size());
            } else if (Accept(TTok::kwVar)) {
                ParseVarSection(r->Locals);
            } else if (Accept(TTok::kwConst)) {
                ParseConstSection(r->Locals);
            } else if (Is(TTok::kwProcedure) || Is(TTok::kwFunction)) {
                // ParseRoutine has no guard of its own, so routines nested in routines are counted
                // here.
                TNest nest(*this);
                r->Nested.push_back(ParseRoutine());
            } else {
                break;
            }
        }
        Expect(TTok::kwBegin);
        r->HasBody = true;
        ParseStatementSeq(r->Body);
        Expect(TTok::kwEnd);
        Expect(TTok::Semicolon);
        return r;
    }

    // The main part: statements up to the end of the text, or a begin ... end. block.
    void ParseMain(std::vector<PStmt>& out) {
        // Each round reads one statement. A begin block followed by a dot closes the script and
        // must be the last thing in it; one followed by `;` is just another statement, and more
        // may come.
        for (;;) {
            if (Is(TTok::Eof)) return;
            PStmt s = ParseStatement();
            bool compound = s->Kind == TStmtKind::Compound;
            out.push_back(std::move(s));
            if (compound && Is(TTok::Dot)) {
                Next();
                if (!Is(TTok::Eof)) Unexpected("End of file");
                return;
            }
            if (Accept(TTok::Semicolon)) continue;
            if (Is(TTok::Eof)) return;
            // Also reached by a stray `end` or `until`: ParseStatement returns an empty statement
            // for it without consuming it, and the error is raised here instead of looping on the
            // same token.
            Unexpected("';'");
        }
    }

    // --- statements ----------------------------------------------------------------------------

    static bool EndsSequence(TTok k) {
        return k == TTok::kwEnd || k == TTok::kwUntil || k == TTok::kwExcept || k == TTok::kwFinally ||
               k == TTok::Eof;
    }

    // Reads statements up to a closing keyword and leaves that keyword to the caller, which checks
    // that it is the right one. The list gets at least one entry: `begin end` yields one Empty
    // statement, and `begin a; end` yields the call and an Empty one after the semicolon.
    void ParseStatementSeq(std::vector<PStmt>& out) {
        for (;;) {
            out.push_back(ParseStatement());
            if (Accept(TTok::Semicolon)) continue;
            if (EndsSequence(Cur().Kind) || Is(TTok::kwElse)) return;
            Unexpected("';'");
        }
    }

    PStmt Make(TStmtKind kind, TSourcePos pos) {
        auto s = std::make_unique<TStmt>();
        s->Kind = kind;
        s->Pos = pos;
        return s;
    }

    // Reads one statement without the semicolon after it; the callers deal with separators.
    PStmt ParseStatement() {
        TNest nest(*this);
        TSourcePos pos = Cur().Pos;
        switch (Cur().Kind) {
        case TTok::Semicolon:
        case TTok::kwEnd:
        case TTok::kwUntil:
        case TTok::kwExcept:
        case TTok::kwFinally:
        case TTok::kwElse:
        // Nothing is consumed for an empty statement, so the token stays for the caller to use as
        // a separator or an end.
        case TTok::Eof: return Make(TStmtKind::Empty, pos);
        case TTok::kwBegin: {
            Next();
            PStmt s = Make(TStmtKind::Compound, pos);
            ParseStatementSeq(s->Body);
            Expect(TTok::kwEnd);
            return s;
        }
        case TTok::kwIf: {
            Next();
            PStmt s = Make(TStmtKind::If, pos);
            s->Value = ParseExpr();
            Expect(TTok::kwThen);
            s->Then = ParseStatement();
            // An inner `if` sees the `else` first, so in `if a then if b then c else d` the else
            // part belongs to `if b`.
            if (Accept(TTok::kwElse)) s->Else = ParseStatement();
            return s;
        }
        case TTok::kwWhile: {
            Next();
            PStmt s = Make(TStmtKind::While, pos);
            s->Value = ParseExpr();
            Expect(TTok::kwDo);
            s->Then = ParseStatement();
            return s;
        }
        case TTok::kwRepeat: {
            Next();
            PStmt s = Make(TStmtKind::Repeat, pos);
            // The sequence stops on `until` by itself, so the body needs no begin ... end.
            ParseStatementSeq(s->Body);
            Expect(TTok::kwUntil);
            s->Value = ParseExpr();
            return s;
        }
        case TTok::kwFor: {
            Next();
            PStmt s = Make(TStmtKind::For, pos);
            const TToken& var = ExpectIdent();
            // The loop variable is one plain name; members and indexed elements are not accepted
            // as the target.
            s->Target = NameExpr(var);
            Expect(TTok::Assign);
            s->Value = ParseExpr();
            if (Accept(TTok::kwDownto))
                s->Down = true;
            else
                Expect(TTok::kwTo);
            s->Limit = ParseExpr();
            Expect(TTok::kwDo);
            s->Then = ParseStatement();
            return s;
        }
        case TTok::kwCase: return ParseCase();
        case TTok::kwTry: return ParseTry();
        case TTok::kwRaise: {
            Next();
            PStmt s = Make(TStmtKind::Raise, pos);
            // A bare `raise` leaves Value null, which sets it apart from raising a given object.
            // The tokens tested are those that can end a statement.
            if (!Is(TTok::Semicolon) && !EndsSequence(Cur().Kind) && !Is(TTok::kwElse)) s->Value = ParseExpr();
            return s;
        }
        case TTok::kwWith: {
            Next();
            PStmt s = Make(TStmtKind::With, pos);
            do {
                s->WithItems.push_back({ParseExpr(), {}});
            } while (Accept(TTok::Comma));
            Expect(TTok::kwDo);
            s->Then = ParseStatement();
            return s;
        }
        case TTok::Ident: {
            std::string lower = LowerName(Cur().Text);
            // break, continue and exit are plain identifiers here. Before `:=`, `.` or `[` they
            // are treated as variables, so `exit := 1` is an assignment and `exit(1)` leaves with
            // a value.
            if (Ahead(1).Kind != TTok::Assign && Ahead(1).Kind != TTok::Dot && Ahead(1).Kind != TTok::LBracket) {
                if (lower == "break" || lower == "continue") {
                    Next();
                    return Make(lower == "break" ? TStmtKind::Break : TStmtKind::Continue, pos);
                }
                if (lower == "exit") {
                    Next();
                    PStmt s = Make(TStmtKind::Exit, pos);
                    if (Accept(TTok::LParen)) {
                        if (!Is(TTok::RParen)) s->Value = ParseExpr();
                        Expect(TTok::RParen);
                    }
                    return s;
                }
            }
            return AssignOrCall(ParseDesignator(), pos);
        }
        case TTok::LParen: {
            // (x as T).Member: a member of a parenthesised object.
            PExpr target = ParseFactor();
            // Calls pass this test as well, since ParseSuffixes keeps `(x as T).Run(1)` as a
            // Member with HasArgs set. A bare `(a + b)` is not a statement and fails.
            if (target->Kind != TExprKind::Member) Unexpected("Statement");
            return AssignOrCall(std::move(target), pos);
        }
        default: Unexpected("Statement");
        }
    }

    // `target := value` or the call `target`.
    PStmt AssignOrCall(PExpr target, TSourcePos pos) {
        if (Accept(TTok::Assign)) {
            PStmt s = Make(TStmtKind::Assign, pos);
            s->Target = std::move(target);
            s->Value = ParseExpr();
            return s;
        }
        PStmt s = Make(TStmtKind::Call, pos);
        s->Value = std::move(target);
        return s;
    }

    PStmt ParseCase() {
        TSourcePos pos = Next().Pos;
        PStmt s = Make(TStmtKind::Case, pos);
        s->Value = ParseExpr();
        Expect(TTok::kwOf);
        // Testing for `else` and `end` at the top allows a semicolon after the last branch, as in
        // `1: a; else b end`.
        while (!Is(TTok::kwElse) && !Is(TTok::kwEnd)) {
            TCaseBranch b;
            do {
                TCaseLabel label;
                label.Low = ParseExpr();
                // `1..5` fills both Low and High, a single value only Low. The labels of one
                // branch may mix the two: `1, 3..5:`.
                if (Accept(TTok::DotDot)) label.High = ParseExpr();
                b.Labels.push_back(std::move(label));
            } while (Accept(TTok::Comma));
            Expect(TTok::Colon);
            b.Body = ParseStatement();
            s->Branches.push_back(std::move(b));
            if (!Accept(TTok::Semicolon)) break;
        }
        if (Accept(TTok::kwElse)) {
            s->HasElse = true;
            // Handled holds the else statements; HasElse is what tells whether that part was
            // written.
            ParseStatementSeq(s->Handled);
        }
        Expect(TTok::kwEnd);
        return s;
    }

    PStmt ParseTry() {
        TSourcePos pos = Next().Pos;
        // The body is read before it is known whether `finally` or `except` follows, so it waits
        // in a local list until the statement kind can be chosen.
        std::vector<PStmt> body;
        ParseStatementSeq(body);
        if (Accept(TTok::kwFinally)) {
            PStmt s = Make(TStmtKind::TryFinally, pos);
            s->Body = std::move(body);
            ParseStatementSeq(s->Handled);
            Expect(TTok::kwEnd);
            return s;
        }
        Expect(TTok::kwExcept);
        PStmt s = Make(TStmtKind::TryExcept, pos);
        s->Body = std::move(body);
        // `on` is not a keyword either; as the first word after `except` it selects the form with
        // handlers by class.
        if (Is(TTok::Ident) && LowerName(Cur().Text) == "on") {
            while (Is(TTok::Ident) && LowerName(Cur().Text) == "on") {
                TExceptHandler h;
                h.Pos = Next().Pos;
                const TToken& first = ExpectIdent();
                h.ClassName = first.Text;
                h.Pos = first.Pos;
                // Until a colon is seen, the first name is taken as the class. In `on E: EFoo do`
                // it turns out to be the variable, and the next name replaces it as ClassName and
                // as the position.
                if (Accept(TTok::Colon)) {
                    h.VarName = first.Text;
                    const TToken& cls = ExpectIdent();
                    h.ClassName = cls.Text;
                    h.Pos = cls.Pos;
                }
                Expect(TTok::kwDo);
                h.Body = ParseStatement();
                s->Handlers.push_back(std::move(h));
                if (!Accept(TTok::Semicolon)) break;
            }
            if (Accept(TTok::kwElse)) {
                s->HasElse = true;
                ParseStatementSeq(s->Handled);
            }
        } else {
            // A plain `except` part is stored as an else part with no handlers before it, so both
            // forms of the catch-all end up in Handled.
            s->HasElse = true;
            ParseStatementSeq(s->Handled);
        }
        Expect(TTok::kwEnd);
        return s;
    }

    // --- expressions ---------------------------------------------------------------------------

    PExpr MakeExpr(TExprKind kind, TSourcePos pos) {
        auto e = std::make_unique<TExpr>();
        e->Kind = kind;
        e->Pos = pos;
        return e;
    }

    PExpr NameExpr(const TToken& t) {
        PExpr e = MakeExpr(TExprKind::Name, t.Pos);
        e->Text = t.Text;
        return e;
    }

    // Builds a unary or binary node; b is null for a unary one. The depth check is needed besides
    // TNest because `1 + 1 + 1 + ...` is built by a loop, with no recursion, yet gives a tree one
    // level deeper for each operator. Depth must be read before the operands are moved.
    PExpr Combine(TExprKind kind, TTok op, TSourcePos pos, PExpr a, PExpr b) {
        PExpr e = MakeExpr(kind, pos);
        e->Op = op;
        e->Depth = std::max(a->Depth, b ? b->Depth : 0) + 1;
        if (e->Depth > kMaxNesting) FailAt("Expression too complex", pos);
        e->Args.push_back(std::move(a));
        if (b) e->Args.push_back(std::move(b));
        return e;
    }

    static bool IsRelational(TTok k) {
        return k == TTok::Eq || k == TTok::NotEq || k == TTok::Less || k == TTok::LessEq || k == TTok::Greater ||
               k == TTok::GreaterEq;
    }
    // As in Pascal, `or` and `xor` rank with `+`, and `and` ranks with `*`, so comparisons joined
    // by them need parentheses.
    static bool IsAdditive(TTok k) {
        return k == TTok::Plus || k == TTok::Minus || k == TTok::kwOr || k == TTok::kwXor;
    }
    static bool IsMultiplicative(TTok k) {
        return k == TTok::Star || k == TTok::Slash || k == TTok::kwDiv || k == TTok::kwMod || k == TTok::kwAnd ||
               k == TTok::kwShl || k == TTok::kwShr;
    }

    // The lowest level: comparisons, `in` and `is`, grouped from the left. Since `and` binds
    // tighter, `a > 0 and b > 0` is read as `(a > (0 and b)) > 0`.
    PExpr ParseExpr() {
        TNest nest(*this);
        PExpr left = ParseSimple();
        while (IsRelational(Cur().Kind) || Is(TTok::kwIn) || Is(TTok::kwIs)) {
            const TToken& op = Next();
            if (op.Kind == TTok::kwIs)
                left = ClassTest(op, std::move(left), ParseSimple());
            else
                left = Combine(TExprKind::Binary, op.Kind, op.Pos, std::move(left), ParseSimple());
        }
        return left;
    }

    // `x is T` and `x as T` call the run time's routines "is" and "as" (names no script can write) with the
    // object and the class.
    PExpr ClassTest(const TToken& op, PExpr object, PExpr cls) {
        PExpr call = MakeExpr(TExprKind::Call, op.Pos);
        call->HasArgs = true;
        call->Base = MakeExpr(TExprKind::Name, op.Pos);
        call->Base->Text = op.Kind == TTok::kwIs ? "is" : "as";
        call->Args.push_back(std::move(object));
        call->Args.push_back(std::move(cls));
        return call;
    }

    PExpr ParseSimple() {
        PExpr left = ParseTerm();
        while (IsAdditive(Cur().Kind)) {
            const TToken& op = Next();
            left = Combine(TExprKind::Binary, op.Kind, op.Pos, std::move(left), ParseTerm());
        }
        return left;
    }

    PExpr ParseTerm() {
        PExpr left = ParseFactor();
        // `as` binds like `*`, so `a + x as T` means `a + (x as T)`.
        while (IsMultiplicative(Cur().Kind) || Is(TTok::kwAs)) {
            const TToken& op = Next();
            if (op.Kind == TTok::kwAs)
                left = ClassTest(op, std::move(left), ParseFactor());
            else
                left = Combine(TExprKind::Binary, op.Kind, op.Pos, std::move(left), ParseFactor());
        }
        return left;
    }

    // Reads an operand with its prefix operators. Along with ParseExpr it carries the nesting
    // guard, so each pair of parentheses adds two to FNesting, while each `not` or sign adds one.
    PExpr ParseFactor() {
        TNest nest(*this);
        // Still refers to the operand's first token after Next has moved on, which the cases below
        // rely on for its value and position.
        const TToken& t = Cur();
        switch (t.Kind) {
        case TTok::IntLit: {
            Next();
            PExpr e = MakeExpr(TExprKind::Literal, t.Pos);
            // Literals that fit take the 32-bit form and larger ones stay Int64. The sign is a
            // separate operator, so in `-2147483648` the literal 2147483648 is over the 32-bit
            // limit and is kept as Int64.
            if (t.Int >= INT32_MIN && t.Int <= INT32_MAX)
                e->Value = Variant(static_cast<int32_t>(t.Int));
            else
                e->Value = Variant(t.Int);
            return e;
        }
        case TTok::FloatLit: {
            Next();
            PExpr e = MakeExpr(TExprKind::Literal, t.Pos);
            e->Value = Variant(t.Float);
            return e;
        }
        case TTok::StrLit: {
            Next();
            PExpr e = MakeExpr(TExprKind::Literal, t.Pos);
            e->Value = Variant(t.Text);
            return e;
        }
        case TTok::kwNil: {
            Next();
            PExpr e = MakeExpr(TExprKind::Literal, t.Pos);
            e->Value = VarFromObject(nullptr);
            return e;
        }
        case TTok::LParen: {
            Next();
            PExpr e = ParseExpr();
            Expect(TTok::RParen);
            // After a closing parenthesis only a dot starts a suffix; once started, indexes and
            // calls may follow it.
            if (Is(TTok::Dot)) return ParseSuffixes(std::move(e));
            return e;
        }
        case TTok::LBracket: {
            TSourcePos pos = Next().Pos;
            PExpr e = MakeExpr(TExprKind::ArrayLit, pos);
            if (!Is(TTok::RBracket)) {
                do {
                    PExpr item = ParseExpr();
                    if (Is(TTok::DotDot)) {
                        // a range of members: [1..5, 'a'..'z']
                        const TToken& op = Next();
                        // A range inside brackets becomes a Binary node whose operator is DotDot,
                        // a form that ParseExpr does not produce itself.
                        item = Combine(TExprKind::Binary, TTok::DotDot, op.Pos, std::move(item), ParseExpr());
                    }
                    e->Depth = std::max(e->Depth, item->Depth + 1);
                    e->Args.push_back(std::move(item));
                } while (Accept(TTok::Comma));
            }
            Expect(TTok::RBracket);
            return e;
        }
        case TTok::At: // @Routine: the routine as a value
        case TTok::kwNot:
        case TTok::Minus:
        case TTok::Plus: {
            Next();
            // Recursing into ParseFactor makes prefix operators bind tighter than the binary ones:
            // `-a * b` is `(-a) * b`, and `not a and b` is `(not a) and b`. Suffixes bind tighter
            // still, so `-a.b` negates the member.
            PExpr operand = ParseFactor();
            return Combine(TExprKind::Unary, t.Kind, t.Pos, std::move(operand), nullptr);
        }
        case TTok::Ident: return ParseDesignator();
        default: Unexpected("Expression");
        }
    }

    // value:width or value:width:decimals, as Write and Str take their arguments.
    PExpr ParseFormatted(PExpr value) {
        PExpr f = MakeExpr(TExprKind::Formatted, Next().Pos);
        f->Depth = value->Depth + 1;
        f->Args.push_back(std::move(value));
        f->Args.push_back(ParseExpr());
        if (Accept(TTok::Colon)) f->Args.push_back(ParseExpr());
        for (const PExpr& a : f->Args) f->Depth = std::max(f->Depth, a->Depth + 1);
        return f;
    }

    // Name { .Name | [indices] | (arguments) }
    PExpr ParseDesignator() { return ParseSuffixes(NameExpr(ExpectIdent())); }

    // Members, indexes and calls after a name or a parenthesised object ((x as T).Member).
    PExpr ParseSuffixes(PExpr e) {
        for (;;) {
            if (Is(TTok::Dot)) {
                Next();
                const TToken& name = ExpectIdent();
                PExpr m = MakeExpr(TExprKind::Member, name.Pos);
                m->Text = name.Text;
                m->Depth = e->Depth + 1;
                m->Base = std::move(e);
                e = std::move(m);
            } else if (Is(TTok::LBracket)) {
                TSourcePos pos = Next().Pos;
                PExpr ix = MakeExpr(TExprKind::Index, pos);
                ix->Depth = e->Depth + 1;
                ix->Base = std::move(e);
                do {
                    PExpr item = ParseExpr();
                    ix->Depth = std::max(ix->Depth, item->Depth + 1);
                    ix->Args.push_back(std::move(item));
                } while (Accept(TTok::Comma));
                Expect(TTok::RBracket);
                e = std::move(ix);
            } else if (Is(TTok::LParen)) {
                TSourcePos pos = Next().Pos;
                PExpr call;
                // A member's first argument list is stored on the Member node itself. A second
                // one, as in `obj.Get(1)(2)`, finds HasArgs set and wraps the node in a Call.
                if (e->Kind == TExprKind::Member && !e->HasArgs) {
                    call = std::move(e); // obj.Method(args)
                } else {
                    call = MakeExpr(TExprKind::Call, pos);
                    // Errors about the call then point at the name called and not at the
                    // parenthesis.
                    call->Pos = e->Pos;
                    call->Depth = e->Depth + 1;
                    call->Base = std::move(e);
                }
                // Set even for empty parentheses, which is the only thing that tells `Foo()` from
                // `Foo` once parsed.
                call->HasArgs = true;
                if (!Is(TTok::RParen)) {
                    do {
                        PExpr item = ParseExpr();
                        if (Is(TTok::Colon)) item = ParseFormatted(std::move(item));
                        call->Depth = std::max(call->Depth, item->Depth + 1);
                        call->Args.push_back(std::move(item));
                    } while (Accept(TTok::Comma));
                }
                Expect(TTok::RParen);
                e = std::move(call);
            } else {
                break;
            }
            // A long chain such as `a.b.c.d` grows the tree in this loop without recursion, so
            // TNest cannot see it and the depth is checked on each round.
            if (e->Depth > kMaxNesting) Fail("Expression too complex");
        }
        return e;
    }
};

} // namespace

// The parser and its tokens are gone when this returns, so nodes must hold their own copies of
// token text. Exceptions from Tokenize and from Run both pass through to the caller.
std::unique_ptr<TProgram> ParseScript(std::string_view source) {
    return TParser(Tokenize(source)).Run();
}

} // namespace zf::script
