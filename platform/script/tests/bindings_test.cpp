// The binding registry: libraries loaded on uses, class entries over runtime classes, object handles with
// class and liveness checks, the lenient value conventions and script routines as event handlers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/object.h"
#include "script_fixture.h"

namespace zf {

struct TFakeRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TFakeShape : public TObject {
    ZF_CLASS(TFakeShape, TObject)
public:
    int Width = 0;
    TFakeRect Bounds{1, 2, 30, 40};
    std::map<std::pair<int, int>, int> Cells;
    std::function<int(int, int)> OnCompare;
    int Compare(int a, int b) { return OnCompare ? OnCompare(a, b) : 0; }
};

class TFakeCircle : public TFakeShape {
    ZF_CLASS(TFakeCircle, TFakeShape)
};

class TFakeOther : public TObject {
    ZF_CLASS(TFakeOther, TObject)
};

// A class with a published property, and one below it that no library binds.
class TFakeGuarded : public TObject {
    ZF_CLASS(TFakeGuarded, TObject)
public:
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }

private:
    int FSize = 0;
};

class TFakeGuardedChild : public TFakeGuarded {
    ZF_CLASS(TFakeGuardedChild, TFakeGuarded)
};

ZF_PUBLISHED(TFakeGuarded) {
    c.Property("Size", &TFakeGuarded::Size, &TFakeGuarded::SetSize);
}
ZF_IMPLEMENT_CLASS(TFakeGuardedChild)
// The wrapper of a record type with a class name of its own.
class TFakePointWrapper : public TatRecordWrapper {
    ZF_CLASS(TFakePointWrapper, TatRecordWrapper)
};
// Another record type with the same field names.
class TFakeSizeWrapper : public TatRecordWrapper {
    ZF_CLASS(TFakeSizeWrapper, TatRecordWrapper)
};

// Bound by a second library that names no ancestor for it.
class TFakeSquare : public TFakeShape {
    ZF_CLASS(TFakeSquare, TFakeShape)
};

ZF_IMPLEMENT_CLASS(TFakeShape)
ZF_IMPLEMENT_CLASS(TFakeCircle)
ZF_IMPLEMENT_CLASS(TFakeOther)
ZF_IMPLEMENT_CLASS(TFakePointWrapper)
ZF_IMPLEMENT_CLASS(TFakeSizeWrapper)
ZF_IMPLEMENT_CLASS(TFakeSquare)

namespace {

int gFakeInits = 0;
int gSwapCalls = 0;
bool gRefusePublished = false;

// A fake library as a binding unit would register it.
void RegisterFakeLib() {
    RegisterBindingLibrary("fakeLib", [](TatLibrary& lib) {
        ++gFakeInits;
        TatClass* shape = lib.BindClass("TFakeShape", nullptr, TFakeShape::StaticClass());
        lib.BindClass("TFakeCircle", shape, TFakeCircle::StaticClass());
        lib.BindClass("TFakeOther", nullptr, TFakeOther::StaticClass());
        shape->DefineConstructor("Create", 0, [](TatVirtualMachine& vm) {
            vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass())));
        });
        shape->BindProperty("Width", [](TObject* o) { return Variant(static_cast<TFakeShape*>(o)->Width); },
                              [](TObject* o, const Variant& v) { static_cast<TFakeShape*>(o)->Width = ValueAsInteger(v); });
        shape->BindMethod("Compare", 2, true, [](TatVirtualMachine& vm) {
            auto* s = static_cast<TFakeShape*>(vm.MachineInstance());
            vm.SetResult(s->Compare(ValueAsInteger(vm.ArgValue(0)), ValueAsInteger(vm.ArgValue(1))));
        });
        shape->DefineEvent("OnCompare", [](TObject* o, const TScriptRoutineRef& ref) {
            auto* s = static_cast<TFakeShape*>(o);
            if (!ref.Armed()) {
                s->OnCompare = nullptr;
                return;
            }
            s->OnCompare = [ref](int a, int b) {
                std::vector<Variant> args{Variant(a), Variant(b)};
                Variant result;
                if (!ref.RunRoutineWithArgs(args, &result)) return 0;
                return ValueAsInteger(result);
            };
        });
        // A record property: each read makes a new wrapper; a write copies the fields back.
        shape->BindProperty("Bounds", [](TObject* o) {
            const TFakeRect& r = static_cast<TFakeShape*>(o)->Bounds;
            return TatRecordWrapper::Make({{"Left", r.Left}, {"Top", r.Top}, {"Right", r.Right}, {"Bottom", r.Bottom}});
        }, [](TObject* o, const Variant& v) {
            TatRecordWrapper& w = TatRecordWrapper::Of(v);
            static_cast<TFakeShape*>(o)->Bounds = {ValueAsInteger(w["Left"]), ValueAsInteger(w["Top"]),
                                                   ValueAsInteger(w["Right"]), ValueAsInteger(w["Bottom"])};
        });
        // Cells[x, y], the default property, and Names[i], read only.
        shape->BindIndexedProperty("Cells", 2, [](TObject* o, const Variant* ix) {
            auto& cells = static_cast<TFakeShape*>(o)->Cells;
            auto it = cells.find({ValueAsInteger(ix[0]), ValueAsInteger(ix[1])});
            return Variant(it == cells.end() ? -1 : it->second);
        }, [](TObject* o, const Variant* ix, const Variant& v) {
            static_cast<TFakeShape*>(o)->Cells[{ValueAsInteger(ix[0]), ValueAsInteger(ix[1])}] = ValueAsInteger(v);
        }, true);
        shape->BindIndexedProperty("Names", 1, [](TObject*, const Variant* ix) { return Variant("n" + VarToStr(ix[0])); },
                                   nullptr);
        lib.BindMethod("AsInt", 1, true, [](TatVirtualMachine& vm) { vm.SetResult(ValueAsInteger(vm.ArgValue(0))); });
        lib.BindMethod("Swap", 2, false, [](TatVirtualMachine& vm) {
            ++gSwapCalls;
            Variant a = vm.ArgValue(0);
            vm.WriteBackArg(0, vm.ArgValue(1));
            vm.WriteBackArg(1, a);
        }).SetByRefArgs({0, 1});
        lib.BindMethod("WidthOf", 1, true, [](TatVirtualMachine& vm) {
            vm.SetResult(static_cast<TFakeShape*>(ValueAsObject(vm.ArgValue(0), TFakeShape::StaticClass()))->Width);
        });
        lib.BindMethod("Origin", 0, true, [](TatVirtualMachine& vm) {
            vm.SetResult(TatRecordWrapper::MakeAs<TFakePointWrapper>({{"X", 5}, {"Y", 6}}));
        });
        lib.BindMethod("PointSum", 1, true, [](TatVirtualMachine& vm) {
            auto* p = static_cast<TFakePointWrapper*>(ValueAsObject(vm.ArgValue(0), TFakePointWrapper::StaticClass()));
            vm.SetResult(ValueAsInteger((*p)["X"]) + ValueAsInteger((*p)["Y"]));
        });
        lib.BindConstant("FakeVersion", 7);
    });
}

// A library whose class refuses its published properties while gRefusePublished is set.
void RegisterGuardedLib() {
    RegisterBindingLibrary("fakeGuarded", [](TatLibrary& lib) {
        lib.BindClass("TFakeGuarded", nullptr, TFakeGuarded::StaticClass())->SetPublishedGuard([] {
            if (gRefusePublished) RaiseScriptError("Refused here");
        });
    });
}

Variant RunScript(TatPascalScripter& s, const std::string& source) {
    s.SetSourceCode(source);
    return s.Execute();
}

std::string RuntimeErrorOf(TatPascalScripter& s, const std::string& source) {
    try {
        RunScript(s, source);
    } catch (const EatScripterRuntime& e) {
        return e.ErrorText();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "no error";
}

struct Bindings : ::testing::Test {
    void SetUp() override { RegisterFakeLib(); }
};

TEST_F(Bindings, BoundIntegerParametersConvertLeniently) {
    TatPascalScripter s;
    s.AddConstant("LongNumber", std::string(256, '1'));
    struct Case {
        const char* Expr;
        int Expected;
    };
    const Case cases[] = {
        {"2.5", 2}, {"3.5", 4}, {"'12,5'", 12}, {"'1,5'", 2}, {"'abc'", 0},
        {"LongNumber", 0}, {"True", 1}, {"Null", 0}, {"[0, 2]", 5}, {"'-7.5'", -8}, {"' 42 '", 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunScript(s, std::string("uses fakelib; Result := AsInt(") + c.Expr + ");").AsInteger(), c.Expected) << c.Expr;
}

TEST_F(Bindings, ALiteralAtAVarPositionRunsTheMemberThenFails) {
    TatPascalScripter s;
    std::vector<std::string> lines;
    script::testing::BindCapture(s, lines);
    int calls = gSwapCalls;
    EXPECT_EQ(RuntimeErrorOf(s, "uses fakelib; var a: Integer = 1; begin Swap(a, 2); end."),
              "Method expects argument 1 as variable reference");
    EXPECT_EQ(gSwapCalls, calls + 1) << "the member ran before its write-back failed";
    // With variables in both places the swap goes through.
    EXPECT_EQ(RunScript(s, "uses fakelib; var a, b: Integer; begin a := 1; b := 2; Swap(a, b); Result := a * 10 + b; end.")
                  .AsInteger(),
              21);
}

TEST_F(Bindings, ConstructorsOnADerivedClassMakeTheDerivedClass) {
    TatPascalScripter s;
    Variant r = RunScript(s,
                    "uses FakeLib;\n"
                    "var c: TFakeShape;\n"
                    "begin c := TFakeCircle.Create; c.Width := 3.5; Result := [c.ClassName, c.Width]; c.Free; end.");
    EXPECT_EQ(r.GetElement({0}).AsString(), "TFakeCircle");
    EXPECT_EQ(r.GetElement({1}).AsInteger(), 4);
}

// A class another library binds without naming its ancestor still has the members bound on its runtime
// ancestors: the constructor, properties, the default indexed property, methods.
TEST_F(Bindings, AClassBoundWithoutItsAncestorInheritsItsRuntimeAncestorsMembers) {
    RegisterBindingLibrary("fakeSquares", [](TatLibrary& lib) {
        TatClass* square = lib.BindClass("TFakeSquare", nullptr, TFakeSquare::StaticClass());
        square->BindMethod("Area", 0, true, [](TatVirtualMachine& vm) {
            const int w = static_cast<TFakeShape*>(vm.MachineInstance())->Width;
            vm.SetResult(w * w);
        });
    });
    TatPascalScripter s;
    const Variant r =
        RunScript(s, "uses fakelib, fakesquares; var q: TFakeSquare; begin q := TFakeSquare.Create;\n"
                     "  q.Width := 5; q[1, 2] := 9; Result := [q.ClassName, q.Area, q.Width,\n"
                     "  q.Cells[1, 2], q.Compare(1, 2)]; q.Free; end.");
    EXPECT_EQ(r.GetElement({0}).AsString(), "TFakeSquare");
    EXPECT_EQ(r.GetElement({1}).AsInteger(), 25);
    EXPECT_EQ(r.GetElement({2}).AsInteger(), 5);
    EXPECT_EQ(r.GetElement({3}).AsInteger(), 9);
    EXPECT_EQ(r.GetElement({4}).AsInteger(), 0);
    // What no class of the chain binds is still unknown.
    EXPECT_NE(RuntimeErrorOf(s,
                             "uses fakelib, fakesquares; var q: TFakeSquare; begin q := TFakeSquare.Create;\n"
                             "  try q.Radius := 1; finally q.Free; end; end.")
                  .find("Radius"),
              std::string::npos);
}

TEST_F(Bindings, RecordPropertyReadsAreDistinctWrappers) {
    TatPascalScripter s;
    auto shape = MakeOwned<TFakeShape>();
    s.AddLibrary("fakelib");
    s.AddVariable("Shape", [&] { return VarFromObject(shape.get()); }, nullptr);
    Variant r = RunScript(s,
                    "var a, b: Variant; x: TFakeShape;\n"
                    "begin x := Shape; a := x.Bounds; b := x.Bounds; a.Left := 100;\n"
                    "Result := [a <> b, a.Left, b.Left, x.Bounds.Left, a.ClassName]; end.");
    EXPECT_TRUE(r.GetElement({0}).AsBoolean()) << "two reads, two wrappers";
    EXPECT_EQ(r.GetElement({1}).AsInteger(), 100);
    EXPECT_EQ(r.GetElement({2}).AsInteger(), 1) << "the other copy is unchanged";
    EXPECT_EQ(r.GetElement({3}).AsInteger(), 1) << "and so is the program's record";
    EXPECT_EQ(r.GetElement({4}).AsString(), "TatRecordWrapper");
    // Written back through the property, the copy reaches the program.
    RunScript(s, "var a: Variant; x: TFakeShape; begin x := Shape; a := x.Bounds; a.Right := 99; x.Bounds := a; end.");
    EXPECT_EQ(shape->Bounds.Right, 99);
    EXPECT_EQ(shape->Bounds.Left, 1);
    // Outside a run no script could own a wrapper.
    EXPECT_THROW(TatRecordWrapper::Make({{"Left", 1}}), EatScripterRuntime);
    EXPECT_THROW(TatRecordWrapper::MakeAs<TFakePointWrapper>({{"X", 1}}), EatScripterRuntime);
}

TEST_F(Bindings, RecordWrappersOfTheirOwnClassAreCheckedByIt) {
    TatPascalScripter s;
    Variant r = RunScript(s, "uses fakelib; var p: Variant; begin p := Origin; p.Y := 10;\n"
                             "Result := [p.ClassName, p.X, PointSum(p)]; end.");
    EXPECT_EQ(r.GetElement({0}).AsString(), "TFakePointWrapper");
    EXPECT_EQ(r.GetElement({1}).AsInteger(), 5);
    EXPECT_EQ(r.GetElement({2}).AsInteger(), 15);
    // A wrapper of another record type is refused by the member that wants a point.
    auto shape = MakeOwned<TFakeShape>();
    TatPascalScripter u;
    u.AddLibrary("fakelib");
    u.AddVariable("Shape", [&] { return VarFromObject(shape.get()); }, nullptr);
    u.SetSourceCode("var x: TFakeShape; begin x := Shape; Result := PointSum(x.Bounds); end.");
    EXPECT_THROW(u.Execute(), Exception);
}

TEST_F(Bindings, LibrariesLoadOnUsesOnceAProcess) {
    {
        TatPascalScripter a, b;
        EXPECT_EQ(RunScript(a, "uses FAKELIB; Result := FakeVersion;").AsInteger(), 7);
        EXPECT_EQ(RunScript(b, "uses fakeLib; Result := fakelib.FakeVersion + 1;").AsInteger(), 8);
        a.Compile();
    }
    EXPECT_EQ(gFakeInits, 1) << "Init runs once in the process";
    TatPascalScripter s;
    s.SetSourceCode("uses Nope; begin end.");
    try {
        s.Compile();
        FAIL() << "compiled";
    } catch (const EScriptCompileError& e) {
        EXPECT_EQ(e.ErrorText(), "Library 'Nope' not found");
    }
    // imports: reachable only qualified.
    s.SetSourceCode("imports fakelib; Result := FakeVersion;");
    EXPECT_THROW(s.Compile(), EScriptCompileError);
    EXPECT_EQ(RunScript(s, "imports fakelib; Result := FakeLib.FakeVersion;").AsInteger(), 7);
    // A host puts a library in scope without uses.
    EXPECT_TRUE(s.AddLibrary("FAKELIB"));
    EXPECT_FALSE(s.AddLibrary("Nope"));
    EXPECT_EQ(RunScript(s, "Result := FakeVersion;").AsInteger(), 7);
}

TEST_F(Bindings, EventsRunScriptRoutinesAndGiveTheirResults) {
    auto shape = MakeOwned<TFakeShape>();
    {
        TatPascalScripter s;
        s.AddLibrary("fakelib");
        s.AddObject("Shape", shape.get(), nullptr);
        s.AddVariable("ShapeRef", [&] { return VarFromObject(shape.get()); }, nullptr);
        Variant r = RunScript(s,
                        "function ByWidth(a, b: Integer): Integer; begin Result := b - a; end;\n"
                        "var x: TFakeShape;\n"
                        "begin x := ShapeRef; x.OnCompare := ByWidth; Result := x.Compare(2, 9); end.");
        EXPECT_EQ(r.AsInteger(), 7);
        EXPECT_EQ(shape->Compare(10, 4), -6) << "fired by the program";
    }
    // The scripter is gone: the handler does nothing.
    EXPECT_EQ(shape->Compare(10, 4), 0);
}

TEST_F(Bindings, HandlersGiveBackTheirVarArguments) {
    TatPascalScripter s;
    s.SetSourceCode("procedure Decide(const Name: string; var Accept: Boolean); begin Accept := Name = 'yes'; end;");
    TScriptRoutineRef handler = s.RoutineRef("Decide");
    std::vector<Variant> args{Variant("yes"), Variant(false)};
    ASSERT_TRUE(handler.RunRoutineWithArgs(args));
    EXPECT_TRUE(args[1].AsBoolean());
    args = {Variant("no"), Variant(true)};
    handler.RunRoutineWithArgs(args);
    EXPECT_FALSE(args[1].AsBoolean());
}

TEST_F(Bindings, IndexedPropertiesReadAndWriteWithTheirIndexes) {
    TatPascalScripter s;
    s.AddLibrary("fakelib");
    auto program = MakeOwned<TFakeCircle>();
    s.AddObject("Grid", program.get(), const_cast<TatClass*>(FindScripterClass(TFakeShape::StaticClass())));
    s.AddVariable("Circle", [&] { return VarFromObject(program.get()); }, nullptr);
    // Through a bound object, a variable of the class, the default property of a descendant, and `with`.
    Variant r = RunScript(s,
                          "var c: TFakeShape; a: array of TFakeShape; v: Variant;\n"
                          "begin Grid.Cells[1, 2] := 12; Grid[9, 9] := 99; c := Circle; c[3, 4] := c.Cells[1, 2] + 22;\n"
                          "SetLength(a, 1); a[0] := c; a[0][5, 6] := 56; v := c; v.Cells[5, 6] := v.Cells[5, 6] + 1;\n"
                          "with c do Cells[7, 8] := Cells[5, 6] + 1;\n"
                          "Result := [Grid[3, 4], c.Cells[0, 0], c.Names[7], Grid.Names['x'], a[0][7, 8]]; end.");
    EXPECT_EQ(program->Cells.at({1, 2}), 12);
    EXPECT_EQ(program->Cells.at({3, 4}), 34);
    EXPECT_EQ(program->Cells.at({5, 6}), 57);
    EXPECT_EQ(program->Cells.at({9, 9}), 99);
    EXPECT_EQ(r.GetElement({0}).AsInteger(), 34);
    EXPECT_EQ(r.GetElement({1}).AsInteger(), -1);
    EXPECT_EQ(r.GetElement({2}).AsString(), "n7");
    EXPECT_EQ(r.GetElement({3}).AsString(), "nx");
    EXPECT_EQ(r.GetElement({4}).AsInteger(), 58);
    // Misuse fails when it runs, naming the property.
    auto other = MakeOwned<TFakeOther>();
    s.AddVariable("Other", [&] { return VarFromObject(other.get()); }, nullptr);
    EXPECT_EQ(RuntimeErrorOf(s, "var c: TFakeShape; begin c := Circle; Result := c.Cells; end."),
              "Property 'Cells' needs an index");
    EXPECT_EQ(RuntimeErrorOf(s, "var c: TFakeShape; begin c := Circle; c.Cells := 1; end."),
              "Property 'Cells' needs an index");
    EXPECT_EQ(RuntimeErrorOf(s, "var c: TFakeShape; begin c := Circle; Result := c[1]; end."),
              "Invalid array indexing for property 'Cells'. Expected 2 dimensions");
    EXPECT_EQ(RuntimeErrorOf(s, "var c: TFakeShape; begin c := Circle; c.Names[1] := 'x'; end."),
              "Property 'Names' cannot be written");
    EXPECT_EQ(RuntimeErrorOf(s, "var o: TFakeOther; begin o := Other; Result := o[1]; end."),
              "Class TFakeOther has no default property");
}

TEST_F(Bindings, FreedObjectsAndWrongClassesAreScriptErrors) {
    TatPascalScripter s;
    s.AddLibrary("fakelib");
    auto other = MakeOwned<TFakeOther>();
    auto program = MakeOwned<TFakeShape>();
    s.AddVariable("Other", [&] { return VarFromObject(other.get()); }, nullptr);
    s.AddVariable("Owned", [&] { return VarFromObject(program.get()); }, nullptr);
    EXPECT_EQ(RuntimeErrorOf(s, "var c: TFakeShape; begin c := TFakeShape.Create; c.Free; Result := WidthOf(c); end."),
              "Object reference is not valid (the object was freed)");
    EXPECT_EQ(RuntimeErrorOf(s, "Result := WidthOf(Other);"), "Object of class TFakeOther is not a TFakeShape");
    EXPECT_EQ(RuntimeErrorOf(s, "Result := WidthOf(nil);"), "Object expected but nil found");
    EXPECT_EQ(RuntimeErrorOf(s, "var c: TFakeShape; begin c := TFakeShape.Create; c.Free; c.Width := 1; end."),
              "Object reference is not valid (the object was freed)");
    // Program objects stay the program's.
    EXPECT_EQ(RuntimeErrorOf(s, "var c: TFakeShape; begin c := Owned; c.Free; end."),
              "Cannot free TFakeShape: the program owns it");
    EXPECT_EQ(RunScript(s, "var c: TFakeShape; begin c := Owned; c.Width := 5; Result := WidthOf(c); end.").AsInteger(), 5);
    EXPECT_EQ(program->Width, 5);
    // What a script makes and leaves is freed with it (ASan checks the rest).
    RunScript(s, "var c: TFakeShape; begin c := TFakeCircle.Create; end.");
}

// A Destroy member frees what the script made, as Free does; the program's objects stay with the program.
TEST_F(Bindings, FreeScriptObjectFreesOnlyWhatTheScriptMade) {
    TatPascalScripter s;
    auto shape = MakeOwned<TFakeShape>();
    s.AddLibrary("fakelib");
    s.AddVariable("Shape", [&] { return VarFromObject(shape.get()); }, nullptr);
    s.BindMethod("FreeIt", 1, true, [](TatVirtualMachine& vm) {
        vm.SetResult(FreeScriptObject(ValueAsObject(vm.ArgValue(0), TClass(nullptr))));
    });
    Variant r = RunScript(s, "var c: TFakeShape; begin c := TFakeShape.Create; Result := [FreeIt(c), FreeIt(Shape)]; end.");
    EXPECT_TRUE(r.GetElement({0}).AsBoolean());
    EXPECT_FALSE(r.GetElement({1}).AsBoolean());
    EXPECT_EQ(RuntimeErrorOf(s, "var c: TFakeShape; begin c := TFakeShape.Create; FreeIt(c); c.Width := 1; end."),
              "Object reference is not valid (the object was freed)");
    EXPECT_EQ(RuntimeErrorOf(s, "var c: TFakeShape; begin c := TFakeShape.Create; FreeIt(c); c.Free; end."),
              "Object reference is not valid (the object was freed)");
    EXPECT_FALSE(FreeScriptObject(shape.get())) << "no script runs";
}

// Tallies of what a library binds, as a library's own tests count them against its lists.
TEST_F(Bindings, ALibraryListsItsNamesAndAClassItsOwnMembers) {
    const TatLibrary* lib = LoadScripterLibrary("fakelib");
    ASSERT_NE(lib, nullptr);
    std::map<std::string, int> kinds;
    lib->ForEachBinding([&](const script::TBinding& b) { ++kinds[std::to_string(static_cast<int>(b.Kind)) + b.Name]; });
    EXPECT_EQ(kinds.size(), 9u); // three classes, five routines, one constant
    EXPECT_EQ(kinds.count(std::to_string(static_cast<int>(script::TBindingKind::Constant)) + "FakeVersion"), 1u);
    const TatClass* circle = lib->FindClass("tfakecircle");
    int methods = 0, properties = 0;
    circle->ForEachOwnMethod([&](const TScriptMethodInfo&) { ++methods; });
    circle->ForEachOwnProperty([&](const TScriptPropertyInfo&) { ++properties; });
    EXPECT_EQ(methods + properties, 0) << "inherited members are the ancestor's";
    lib->FindClass("tfakeshape")->ForEachOwnMethod([&](const TScriptMethodInfo&) { ++methods; });
    lib->FindClass("tfakeshape")->ForEachOwnProperty([&](const TScriptPropertyInfo&) { ++properties; });
    EXPECT_EQ(methods, 2);    // Create, Compare
    EXPECT_EQ(properties, 5); // Width, OnCompare, Bounds, Cells, Names
}

// Records the program hands to a routine it calls (an event fired outside any run) become the routine's
// script's and go when the call drops them, unless a global keeps them; those made for a routine that
// never runs go with their scope (ASan checks it).
TEST_F(Bindings, RecordsMadeForARoutineTheProgramCallsBelongToItsScript) {
    TatPascalScripter s;
    s.SetSourceCode("var Kept: Variant;\n"
                    "function Width(R: TObject): Integer; begin Result := R.Right - R.Left; end;\n"
                    "procedure Keep(R: TObject); begin Kept := R; end;\nbegin end.");
    s.Execute();
    for (const char* routine : {"Width", "Keep"}) {
        TScriptArgumentScope scope;
        std::vector<Variant> args{TatRecordWrapper::Make({{"Left", 2}, {"Right", 7}})};
        Variant result = s.ExecuteSubroutine(routine, args);
        if (std::string(routine) == "Width") {
            EXPECT_EQ(result.AsInteger(), 5);
            EXPECT_THROW(ObjectFromHandle(args[0].AsInt64()), EInvalidCast) << "dropped after the call";
        } else {
            EXPECT_NE(ObjectFromHandle(args[0].AsInt64()), nullptr) << "kept by a global";
        }
    }
    {
        TScriptArgumentScope scope;
        TatRecordWrapper::Make({{"Left", 1}});
    }
    EXPECT_THROW(TatRecordWrapper::Make({{"Left", 1}}), EatScripterRuntime) << "no scope, no script";
}

// The guard of a class stands before every published property of it and of classes below it.
TEST_F(Bindings, PublishedPropertiesPassTheirClassGuard) {
    RegisterGuardedLib();
    TatPascalScripter s;
    s.AddLibrary("fakeGuarded");
    auto child = MakeOwned<TFakeGuardedChild>();
    s.AddVariable("Child", [&] { return VarFromObject(child.get()); }, nullptr);
    EXPECT_EQ(RunScript(s, "begin Child.Size := 4; Result := Child.Size; end.").AsInteger(), 4);
    gRefusePublished = true;
    EXPECT_EQ(RuntimeErrorOf(s, "begin Child.Size := 5; end."), "Refused here");
    EXPECT_EQ(RuntimeErrorOf(s, "begin Result := Child.Size; end."), "Refused here");
    gRefusePublished = false;
    EXPECT_EQ(child->Size(), 4);
}

// An event routine run for every mouse move makes a record each time: what it drops goes when the call
// ends, what it keeps in a global or hands back stays.
TEST_F(Bindings, RecordsAHostCallDropsAreFreedWhenItEnds) {
    TatPascalScripter s;
    std::vector<int64_t> made;
    s.BindMethod("MakeRec", 0, true, [&](TatVirtualMachine& vm) {
        Variant v = TatRecordWrapper::Make({{"X", 1}});
        made.push_back(v.AsInt64());
        vm.SetResult(v);
    });
    s.SetSourceCode("var Kept: Variant;\n"
                    "procedure Move(Keep: Boolean); var P: Variant; begin P := MakeRec; if Keep then Kept := P; end;\n"
                    "function Give: Variant; begin Result := MakeRec; end;\n"
                    "procedure Fill(var A: Variant); begin A := MakeRec; end;\n"
                    "begin end.");
    for (int i = 0; i < 1000; ++i) s.ExecuteSubroutine("Move", {Variant(false)});
    ASSERT_EQ(made.size(), 1000u);
    for (int64_t h : made) EXPECT_THROW(ObjectFromHandle(h), EInvalidCast);
    s.ExecuteSubroutine("Move", {Variant(true)});
    Variant given = s.ExecuteSubroutine("Give");
    std::vector<Variant> args{Variant()};
    s.ExecuteSubroutine("Fill", args);
    ASSERT_EQ(made.size(), 1003u);
    for (size_t i = 1000; i < 1003; ++i) EXPECT_NE(ObjectFromHandle(made[i]), nullptr) << i;
    EXPECT_EQ(given.AsInt64(), made[1001]);
    EXPECT_EQ(args[0].AsInt64(), made[1002]);
    // An Integer that happens to equal a handle keeps nothing alive: a counter is no reference.
    s.BindMethod("LastHandle", 0, true, [&](TatVirtualMachine& vm) { vm.SetResult(static_cast<int32_t>(made.back())); });
    s.SetSourceCode("var N: Integer;\n"
                    "procedure Tick; var P: Variant; begin P := MakeRec; N := LastHandle; end;\n"
                    "begin end.");
    s.ExecuteSubroutine("Tick");
    EXPECT_THROW(ObjectFromHandle(made.back()), EInvalidCast);
}

// Records of a fixed field list, made again and again as a mouse-move routine makes them: each new one
// holds only its own values (never a text a script stored into a dropped one) and its own class, the
// dropped ones' handles are stale and never given again, and one a global keeps is left alone.
TEST_F(Bindings, FixedFieldRecordsMadeAgainHoldOnlyTheirOwnValues) {
    static constexpr const char* kNames[] = {"X", "Y"};
    TatPascalScripter s;
    std::vector<int64_t> made;
    auto maker = [&]<class W>(W*) {
        return [&](TatVirtualMachine& vm) {
            Variant values[] = {vm.ArgValue(0), vm.ArgValue(1)};
            Variant v = TatRecordWrapper::Make<W>(kNames, values);
            made.push_back(v.AsInt64());
            vm.SetResult(v);
        };
    };
    s.BindMethod("MakeXY", 2, true, maker(static_cast<TFakePointWrapper*>(nullptr)));
    s.BindMethod("MakeWH", 2, true, maker(static_cast<TFakeSizeWrapper*>(nullptr)));
    s.BindMethod("ReadX", 1, true, [](TatVirtualMachine& vm) { vm.SetResult(TatRecordWrapper::Of(vm.ArgValue(0))["X"]); });
    s.SetSourceCode("var Kept: Variant;\n"
                    "procedure Move(N: Integer; Keep: Boolean); var P: Variant; begin\n"
                    "  P := MakeXY(N, -N); if Keep then Kept := P else P.x := 'dropped'; end;\n"
                    "procedure Sizes; var i: Integer; P: Variant; begin for i := 1 to 50 do P := MakeWH(i, i); end;\n"
                    "function Probe(N: Integer): Variant; var P, Q: Variant; begin\n"
                    "  P := MakeXY(N, N + 1); Q := MakeWH(N, N);\n"
                    "  Result := [P.ClassName, P.X, P.y, VarType(P.X), Q.ClassName]; end;\n"
                    "function KeptX: Variant; begin Result := Kept.X; end;\n"
                    "function XOf(P: Variant): Variant; begin Result := ReadX(P); end;\n"
                    "begin end.");
    s.ExecuteSubroutine("Move", {Variant(5), Variant(true)});
    for (int i = 0; i < 300; ++i) s.ExecuteSubroutine("Move", {Variant(i), Variant(false)});
    s.ExecuteSubroutine("Sizes");
    for (int n : {1, 40, -7}) {
        Variant r = s.ExecuteSubroutine("Probe", {Variant(n)});
        EXPECT_EQ(r.GetElement({0}).AsString(), "TFakePointWrapper") << n;
        EXPECT_EQ(r.GetElement({1}).AsInteger(), n);
        EXPECT_EQ(r.GetElement({2}).AsInteger(), n + 1);
        EXPECT_EQ(r.GetElement({3}).AsInteger(), varInteger) << "no text left from a dropped record";
        EXPECT_EQ(r.GetElement({4}).AsString(), "TFakeSizeWrapper") << "same fields, its own class";
    }
    EXPECT_EQ(s.ExecuteSubroutine("KeptX").AsInteger(), 5) << "the kept record was not made again";
    ASSERT_EQ(made.size(), 357u);
    EXPECT_NE(ObjectFromHandle(made[0]), nullptr);
    for (size_t i = 1; i < made.size(); ++i) EXPECT_THROW(ObjectFromHandle(made[i]), EInvalidCast) << i;
    EXPECT_EQ(std::set<int64_t>(made.begin(), made.end()).size(), made.size()) << "no number given twice";
    EXPECT_EQ(s.ExecuteSubroutine("XOf", {Variant(made[0])}).AsInteger(), 5);
    // A dropped record's number handed back in is a freed object, though its wrapper waits to be used again.
    try {
        s.ExecuteSubroutine("XOf", {Variant(made[200])});
        ADD_FAILURE() << "a dropped record was read";
    } catch (const EatScripterRuntime& e) {
        EXPECT_NE(std::string(e.what()).find("freed"), std::string::npos) << e.what();
    }
    // Outside a run no script could own it: refused, and nothing leaks.
    Variant values[] = {Variant(1), Variant(2)};
    EXPECT_THROW(TatRecordWrapper::Make<TFakePointWrapper>(kNames, values), EatScripterRuntime);
}

// Records a worker thread's script makes and drops are used again on that thread and go when it ends
// (LeakSanitizer would report what stayed).
TEST_F(Bindings, RecordsDroppedOnAWorkerThreadGoWithIt) {
    static constexpr const char* kNames[] = {"X", "Y"};
    std::vector<double> sums;
    std::thread worker([&] {
        TatPascalScripter s;
        s.BindMethod("MakeXY", 2, true, [](TatVirtualMachine& vm) {
            Variant values[] = {vm.ArgValue(0), vm.ArgValue(1)};
            vm.SetResult(TatRecordWrapper::Make<TFakePointWrapper>(kNames, values));
        });
        s.SetSourceCode("function Sum(K: Integer): Double; var i: Integer; P: Variant; begin Result := 0;\n"
                        "  for i := 1 to 100 do begin P := MakeXY(i * K, 0); Result := Result + P.X; end; end;\n"
                        "begin end.");
        for (int k = 1; k <= 3; ++k) sums.push_back(s.ExecuteSubroutine("Sum", {Variant(k)}).AsDouble());
    });
    worker.join();
    EXPECT_EQ(sums, (std::vector<double>{5050, 10100, 15150}));
}

} // namespace
} // namespace zf
