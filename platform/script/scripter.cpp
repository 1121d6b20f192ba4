/*
 * Keeps the names a host binds, turns script source into a runnable program when one is first
 * needed, and runs its main part or a single routine. Whatever changes what the compiler sees
 * (source, libraries, kinds or shapes of bindings) goes through Invalidate, which drops the
 * program, its globals and the interpreter; the next run builds them again through EnsureCompiled.
 * Compile first looks for a finished script made from the same source, libraries and names, and
 * parses and resolves only when none fits. Runs hold the lock in FLife from start to end, and the
 * destructor waits for that lock before it takes the scripter apart.
 */
#include "platform/script/scripter.h"

#include <algorithm>
#include <cstdio>

#include "platform/script/compiled_script.h"
#include "platform/script/interpreter.h"
#include "platform/script/library.h"
#include "platform/script/parser.h"
#include "platform/script/resolver.h"
#include "platform/script/script_errors.h"
#include "rtl/component.h"
#include "rtl/main_queue.h"
#include "rtl/object.h"

namespace zf {

using script::TBinding;
using script::TBindingKind;

namespace {

// Names compare as the lexer lowers them (ASCII letters only), without a lowered copy of each.
bool SameName(std::string_view a, std::string_view b) {
    // The loop indexes b by the length of a, so unequal lengths must leave here first.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // 'A' is 65 and 'a' 97, hence the 32. Bytes outside A-Z are compared as they are, so
        // accented letters that differ in case count as different.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

} // namespace

// The life record is a separate shared object because routine references are given it too and may
// still hold it after the scripter has gone.
TatPascalScripter::TatPascalScripter() : FLife(std::make_shared<TScripterLife>()) {
    FLife->Scripter = this;
    FLife->Thread = GetCurrentThreadID();
}

TatPascalScripter::~TatPascalScripter() {
    // Handlers that outlive the scripter find it gone; one running on another thread ends first. The main
    // thread serves its queue meanwhile, as that routine may wait for it.
    std::unique_lock hold(FLife->Lock, std::defer_lock);
    if (IsMainThread())
        while (!hold.try_lock()) CheckSynchronize(5);
    else
        hold.lock();
    // Cleared under the lock, so whoever takes the lock afterwards reads null and not a pointer to
    // a scripter half destroyed.
    FLife->Scripter = nullptr;
    hold.unlock();
    // The mutex lives inside this record, and the reset may free it, so the lock has to be
    // released before.
    FLife.reset();
    Invalidate();
}

TScriptRoutineRef TatPascalScripter::RoutineRef(const std::string& name) {
    return TScriptRoutineRef(FLife, name);
}

// False means the library could not be loaded. One already in the list gives true and leaves the
// compiled program alone.
bool TatPascalScripter::AddLibrary(const std::string& name) {
    const TatLibrary* lib = LoadScripterLibrary(name);
    if (!lib) return false;
    for (const TatLibrary* l : FHostLibraries)
        if (l == lib) return true;
    FHostLibraries.push_back(lib);
    Invalidate();
    return true;
}

void TatPascalScripter::AddLibraries(std::vector<const TatLibrary*> libraries) {
    if (FHostLibraries.empty()) {
        // A set has each library once.
        FHostLibraries = std::move(libraries);
    } else {
        // A library already present keeps its place, which decides precedence: adding A, C to A, B
        // gives A, B, C, so names are looked up in C, then B, then A.
        for (const TatLibrary* lib : libraries)
            if (std::find(FHostLibraries.begin(), FHostLibraries.end(), lib) == FHostLibraries.end())
                FHostLibraries.push_back(lib);
    }
    Invalidate();
}

TBinding* TatPascalScripter::FindLibraryName(const std::string& lower) const {
    // The latest library in scope wins, as the last unit of a uses clause does.
    for (auto l = FUsedLibraries.rbegin(); l != FUsedLibraries.rend(); ++l)
        if (TBinding* b = (*l)->Find(lower)) return b;
    // Host libraries come after those the script uses, so the script's own choice hides them.
    // Imported libraries are not searched here: their names are reached through the qualified
    // lookup in Compile.
    for (auto l = FHostLibraries.rbegin(); l != FHostLibraries.rend(); ++l)
        if (TBinding* b = (*l)->Find(lower)) return b;
    return nullptr;
}

const TatClass* TatPascalScripter::FindClassOf(TClass cls) const {
    // The nearest ancestor with an entry in this scripter or a library in scope (the latest first, as names
    // resolve); only when none has one, any loaded library's. So where two libraries bind one class, a
    // script gets the one it named, whichever library the process loaded first. The roots every class
    // descends from (TObject, TComponent) answer only for a class no loaded library binds nearer.
    const TClass roots[] = {TObject::StaticClass(), TComponent::StaticClass()};
    for (TClass c = cls; c; c = c->ClassParent) {
        // A root that is itself the class asked for is treated like any other class; the special
        // case is for roots reached by climbing.
        const bool root = c != cls && std::find(std::begin(roots), std::end(roots), c) != std::end(roots);
        if (root)
            if (const TatClass* nearer = FindScripterClass(cls); nearer && nearer->RtlClass() != c) return nearer;
        // Within one level the scripter's own classes go before the libraries, and a nearer
        // ancestor in a library still beats a farther one bound here.
        for (const auto& own : FClasses)
            if (own->RtlClass() == c) return own.get();
        for (const auto* list : {&FUsedLibraries, &FImportedLibraries, &FHostLibraries})
            for (auto l = list->rbegin(); l != list->rend(); ++l)
                if (const TatClass* k = (*l)->FindClassOf(c)) return k;
    }
    return FindScripterClass(cls);
}

void TatPascalScripter::SetSourceCode(const std::string& text) {
    // Setting the same text again keeps the program and the values of its globals.
    if (text == FSource && FProgram) return;
    FSource = text;
    Invalidate();
}

std::vector<std::string> TatPascalScripter::SourceLines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= FSource.size()) {
        size_t end = FSource.find('\n', start);
        if (end == std::string::npos) {
            // Text ending in a line break gives no extra empty line: "a\n" yields just "a", while
            // "a\n\nb" yields "a", "" and "b".
            if (start < FSource.size()) lines.push_back(FSource.substr(start));
            break;
        }
        // The test end > start keeps an empty line from looking at the byte before it, which for
        // the first line would be outside the text.
        size_t stop = end > start && FSource[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(FSource.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

void TatPascalScripter::SetSourceLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    SetSourceCode(text);
}

void TatPascalScripter::Invalidate() {
    // Most calls come while a new scripter binds its names: nothing is compiled yet.
    if (!FProgram && !FCompiled && !FInterpreter && FGlobals.empty() && FUsedLibraries.empty() && FImportedLibraries.empty()) return;
    // Cleared before the interpreter is destroyed, so that a RequestStop reading it from here on
    // finds null.
    FStoppable = nullptr;
    // The interpreter was built on references to the program and the globals, so it goes before
    // both; FProgram is a plain pointer into FCompiled and is reset before its owner.
    FInterpreter.reset();
    FProgram = nullptr;
    FCompiled.reset();
    FGlobals.clear();
    FUsedLibraries.clear();
    FImportedLibraries.clear();
}

// Repeats the uses clause for a script that was found ready made, filling the library lists as
// resolving would have. On false the lists may be partly filled; Compile clears them and compiles
// afresh.
bool TatPascalScripter::UseLibrariesOf(const script::TCompiledScript& compiled) {
    const std::vector<script::TUsesItem>& uses = compiled.Program->Uses;
    for (size_t i = 0; i < uses.size(); ++i) {
        const TatLibrary* lib = LoadScripterLibrary(uses[i].Name);
        // The program was resolved against particular libraries, so each name must lead to the
        // very same one now, or to none if there was none then.
        if (lib != compiled.UsesLibraries[i]) return false;
        if (lib) (uses[i].Imports ? FImportedLibraries : FUsedLibraries).push_back(lib);
        bool hostHas = OnUseLibrary && OnUseLibrary(uses[i].Name, uses[i].Imports);
        if (!lib && !hostHas) return false;
    }
    return true;
}

// Either leaves a ready interpreter or throws with FProgram null, so that the next EnsureCompiled
// tries again.
void TatPascalScripter::Compile() {
    Invalidate();
    // Already in the order of their names. Nothing binds while this compiles, so the entries stay put.
    script::THostNames names;
    names.reserve(FBindings.Size());
    for (const auto& e : FBindings.Entries()) names.emplace_back(&e.Lower, e.Binding);
    std::shared_ptr<const script::TCompiledScript> compiled = script::FindLastCompiledScript(FSource, FHostLibraries, names);
    // The key is worked out only when the quicker look at the last compiled script finds nothing.
    if (!compiled)
        compiled = script::FindCompiledScript(script::CompiledScriptKey(FSource, FHostLibraries, names), FSource,
                                              FHostLibraries, names);
    if (!compiled || !UseLibrariesOf(*compiled)) {
        FUsedLibraries.clear();
        FImportedLibraries.clear();
        std::shared_ptr<script::TCompiledScript> made = script::PrepareCompiledScript(FSource, FHostLibraries, names);
        made->Program = script::ParseScript(FSource);
        script::TCompiledScript& m = *made;
        script::TResolveHost host;
        // The scripter's own bindings hide library names.
        host.FindBinding = [this, &m](const std::string& lower) {
            TBinding* own = m.FindName(lower);
            return own ? own : FindLibraryName(lower);
        };
        host.UseLibrary = [this, &m](const script::TUsesItem& item) {
            const TatLibrary* lib = LoadScripterLibrary(item.Name);
            // Null is recorded as well, so that positions match the uses clause when
            // UseLibrariesOf compares them later.
            m.UsesLibraries.push_back(lib);
            if (lib) (item.Imports ? FImportedLibraries : FUsedLibraries).push_back(lib);
            bool hostHas = OnUseLibrary && OnUseLibrary(item.Name, item.Imports);
            return lib || hostHas;
        };
        host.FindQualified = [this](const std::string& library, const std::string& lower) -> TBinding* {
            // The first library with the wanted name settles it: if it lacks the identifier the
            // answer is null, and no other library is tried.
            for (const auto* list : {&FUsedLibraries, &FImportedLibraries, &FHostLibraries})
                for (const TatLibrary* l : *list)
                    if (script::LowerName(l->Name()) == library) return l->Find(lower);
            return nullptr;
        };
        try {
            script::ResolveProgram(*made->Program, host);
        } catch (...) {
            FUsedLibraries.clear();
            FImportedLibraries.clear();
            throw;
        }
        compiled = script::KeepCompiledScript(made);
    }
    // A script that was found may come from an earlier compile, so the interpreter is handed this
    // scripter's bindings separately, in the order of names.
    std::vector<TBinding*> own;
    own.reserve(names.size());
    for (const auto& n : names) own.push_back(n.second);
    std::vector<Variant> globals(static_cast<size_t>(compiled->Program->GlobalCount));
    // OnWriteLn is looked at for each line, so a handler set after compiling still takes effect.
    auto output = [this](const std::string& line) {
        if (OnWriteLn) {
            OnWriteLn(line);
        } else {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        }
    };
    FGlobals = std::move(globals);
    FCompiled = std::move(compiled);
    FProgram = FCompiled->Program.get();
    FInterpreter = std::make_unique<script::TInterpreter>(*FProgram, FGlobals, output);
    FInterpreter->SetOwnBindings(FCompiled->Names.data(), std::move(own));
    script::TRunHost run;
    run.FindClass = [this](TClass cls) { return FindClassOf(cls); };
    run.RoutineRef = [this](const std::string& name) { return RoutineRef(name); };
    run.Name = [this] { return ScriptName; };
    FInterpreter->SetRunHost(std::move(run));
    FStoppable = FInterpreter.get();
    // If setting up the globals fails, everything is dropped; otherwise FProgram would stay set
    // and a later run would start on globals only partly set up.
    try {
        FInterpreter->InitGlobals();
    } catch (...) {
        Invalidate();
        throw;
    }
}

void TatPascalScripter::EnsureCompiled() {
    if (!FProgram) Compile();
}

Variant TatPascalScripter::Execute() {
    return Execute(Variant());
}

Variant TatPascalScripter::Execute(const Variant& input) {
    std::lock_guard hold(FLife->Lock);
    EnsureCompiled();
    FInput = input;
    // Clears the code of an earlier run, so a value here afterwards means that this run was
    // halted.
    FHaltCode.reset();
    try {
        return FInterpreter->RunMain();
    } catch (const EScriptHalt& halt) {
        return Halted(halt);
    }
}

void TatPascalScripter::RequestStop() {
    // Takes no lock: the run to be stopped holds it until it ends, so waiting for it would defeat
    // the request.
    script::TInterpreter::StopRun(FStoppable.load());
}

Variant TatPascalScripter::Halted(const EScriptHalt& halt) {
    // A run inside another one (an event handler the script set off) ends that one too.
    if (script::TInterpreter::Running()) throw halt;
    // Only the outermost run gets here; the halt becomes an ordinary return with an empty result,
    // and the code is kept.
    FHaltCode = halt.Code();
    return Variant();
}

bool TatPascalScripter::RoutineExists(const std::string& name) {
    EnsureCompiled();
    // A routine declared without a body does not count. The check compiles when needed, so it can
    // raise compile errors, unlike GlobalDeclared, which answers false until there is a program.
    for (const auto& r : FProgram->Routines)
        if (r->HasBody && SameName(r->Name, name)) return true;
    return false;
}

bool TatPascalScripter::GlobalDeclared(const std::string& name) const {
    if (!FProgram) return false;
    for (const auto& g : FProgram->Globals)
        if (SameName(g.Name, name)) return true;
    return false;
}

Variant TatPascalScripter::ExecuteSubroutine(const std::string& name, std::vector<Variant>& args) {
    std::lock_guard hold(FLife->Lock);
    EnsureCompiled();
    for (const auto& r : FProgram->Routines)
        if (r->HasBody && SameName(r->Name, name)) {
            FHaltCode.reset();
            try {
                return FInterpreter->Call(*r, args);
            } catch (const EScriptHalt& halt) {
                return Halted(halt);
            }
        }
    RaiseScriptError("Subroutine '" + name + "' does not exist in script");
}

Variant TatPascalScripter::ExecuteSubroutine(const std::string& name, std::initializer_list<Variant> args) {
    // The routine works on a local copy of the list, so anything written back to the arguments is
    // lost; callers who need it pass a vector.
    std::vector<Variant> list(args);
    return ExecuteSubroutine(name, list);
}

TBinding& TatPascalScripter::Bind(const std::string& name, TBindingKind kind) {
    ++FBindingChanges;
    bool made = false;
    TBinding& b = FBindings.Add(script::LowerName(name), made);
    // A record of the same kind is returned with its old contents and the program is kept, so the
    // callers must compare what they change and call Invalidate themselves. The reference outlives
    // that call, which does not touch FBindings.
    if (!made && b.Kind == kind) {
        b.Name = name;
        return b;
    }
    // Another kind under the same name starts from an empty record.
    if (!made) b = TBinding();
    b.Kind = kind;
    b.Name = name;
    Invalidate();
    return b;
}

TScriptMethodInfo& TatPascalScripter::BindMethod(const std::string& name, int argCount, bool hasResult,
                                                   TScriptMethod method) {
    TBinding& b = Bind(name, TBindingKind::Routine);
    // Binding a routine again with the same argument count and result only swaps the method and
    // keeps the program; going from 2 arguments to 3 drops it.
    if (b.Routine.ArgCount != argCount || b.Routine.HasResult != hasResult) Invalidate();
    b.Routine.Name = name;
    b.Routine.ArgCount = argCount;
    b.Routine.HasResult = hasResult;
    b.Routine.Method = std::move(method);
    return b.Routine;
}

void TatPascalScripter::AddObject(const std::string& name, TObject* object, TatClass* cls) {
    TBinding& b = Bind(name, TBindingKind::Object);
    if (b.Class != cls) Invalidate();
    b.Object = object;
    // Object and Getter are alternatives: each AddObject clears the one it does not use, so
    // nothing is left from an earlier binding.
    b.Getter = nullptr;
    b.Class = cls;
}

void TatPascalScripter::AddObject(const std::string& name, std::function<TObject*()> object, TatClass* cls) {
    TBinding& b = Bind(name, TBindingKind::Object);
    if (b.Class != cls) Invalidate();
    b.Object = nullptr;
    // The function is asked for the object when the getter is called, not now, so it may return a
    // different one each time.
    b.Getter = [object = std::move(object)] { return VarFromObject(object()); };
    b.Class = cls;
}

void TatPascalScripter::AddVariable(const std::string& name, std::function<Variant()> getter,
                                    std::function<void(const Variant&)> setter) {
    TBinding& b = Bind(name, TBindingKind::Variable);
    // Functions cannot be compared, so only gaining or losing a getter or setter counts as a
    // change; replacing one by another keeps the program.
    if (static_cast<bool>(b.Setter) != static_cast<bool>(setter) || static_cast<bool>(b.Getter) != static_cast<bool>(getter))
        Invalidate();
    b.Getter = std::move(getter);
    b.Setter = std::move(setter);
}

void TatPascalScripter::AddConstant(const std::string& name, const Variant& value) {
    TBinding& b = Bind(name, TBindingKind::Constant);
    // Constants may be folded into the compiled code.
    if (!(b.Value.VType() == value.VType() && VarSameValue(b.Value, value))) Invalidate();
    // Stored after the comparison, which needs the old value. The type counts too: an integer 1
    // replaced by a floating-point 1 drops the program.
    b.Value = value;
}

void TatPascalScripter::RemoveName(const std::string& name) {
    if (FBindings.Remove(script::LowerName(name))) {
        ++FBindingChanges;
        Invalidate();
    }
}

bool TatPascalScripter::NameBound(const std::string& name) const {
    return FBindings.Find(script::LowerName(name)) != nullptr;
}

TatClass* TatPascalScripter::BindClass(const std::string& name, TatClass* ancestor, TClass rtlClass) {
    // Held by pointer, so the addresses given to callers and bindings stay valid as the list
    // grows. FindClassOf reads the list from the front, so the first entry for an RTL class is the
    // one it returns.
    FClasses.push_back(std::make_unique<TatClass>(name, ancestor, rtlClass));
    TatClass* cls = FClasses.back().get();
    Bind(name, TBindingKind::Class).Class = cls;
    return cls;
}

} // namespace zf
