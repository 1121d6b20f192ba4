// Objects across the script boundary, over every library of the program's full scripter, from what each
// registers: Free of an object of any bound class the program hands in, and the Destroy a class binds of
// its own, are refused, and the object stays whole; every object-typed property and list write keeps no
// reference to an object the script frees after it, as the program's own use of the owner shows.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/filer.h"
#include "platform/script/library.h"
#include "rtl/class_cast.h"
#include "rtl/component.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/object.h"
#include "rtl/persistent.h"
#include "rtl/string_utils.h"
#include "rtl/typinfo.h"
#include "scripting/cv_scripter.h"
#include "scripting/scripting_unit.h"
#include "scripting/tests/test_settings.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/object.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

bool BindsOwnDestroy(const TatClass& cls) {
    bool found = false;
    cls.ForEachOwnMethod([&](const TScriptMethodInfo& m) { found = found || LowerCase(m.Name) == "destroy"; });
    return found;
}

struct TTally {
    int Classes = 0;      // objects handed in and Free refused
    int OwnDestroys = 0;  // of those, classes whose own Destroy was refused too
    std::vector<std::string> NotReached;
};

// Window classes among them need the display.
class BoundaryContract : public ::testing::Test {
protected:
    void SetUp() override {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        InitScriptingUnit();
    }
    void TearDown() override {
        DoneScriptingUnit();
        testing_scene::Pump(20);
    }
    testing_scripting::TTestSettings Settings;
};

TEST_F(BoundaryContract, NoLibraryFreesAnObjectTheProgramHandsIn) {
    std::map<std::string, TTally> tallies;
    for (const std::string& name : CvScripterLibraryNames()) {
        TTally& tally = tallies[name];
        const TatLibrary* lib = LoadScripterLibrary(name);
        if (!lib) {
            tally.NotReached.push_back("(not registered)");
            continue;
        }
        Owned<TcvScripter> scripter = MakeOwned<TcvScripter>();
        for (const auto& cls : lib->Classes()) {
            const bool ownDestroy = BindsOwnDestroy(*cls);
            // Classes bound for their class methods or as records have no objects to hand in.
            if (!cls->RtlClass()) continue;
            TObject* given = nullptr;
            try {
                given = CreateInstance(cls->RtlClass(), nullptr);
            } catch (const Exception& e) {
                tally.NotReached.push_back(cls->Name() + " (not made without arguments: " + e.Message() + ")");
                continue;
            }
            const int64_t handle = ObjectHandle(given);
            scripter->AddObject("Given", given, const_cast<TatClass*>(cls.get()));
            std::vector<const char*> statements{"Given.Free;"};
            if (ownDestroy) statements.push_back("Given.Destroy;");
            for (const char* statement : statements) {
                scripter->SetSourceCode(std::string("begin ") + statement + " end.");
                std::string error = "no error";
                try {
                    scripter->Execute();
                } catch (const Exception& e) {
                    error = e.Message();
                }
                EXPECT_NE(error.find("Cannot free " + given->ClassName() + ": the program owns it"), std::string::npos)
                    << name << " " << cls->Name() << " " << statement << ": " << error;
                EXPECT_NO_THROW(ObjectFromHandle(handle)) << name << " " << cls->Name() << " " << statement;
            }
            scripter->SetSourceCode("begin end.");
            scripter->Execute();
            given->Free();
            ++tally.Classes;
            if (ownDestroy) ++tally.OwnDestroys;
        }
    }
    int checked = 0;
    for (const auto& [name, tally] : tallies) {
        checked += tally.OwnDestroys;
        std::cout << name << ": " << tally.Classes << " classes, " << tally.OwnDestroys << " with a Destroy of their own";
        for (const std::string& missed : tally.NotReached) std::cout << "; not reached: " << missed;
        std::cout << "\n";
    }
    EXPECT_GT(checked, 20) << "the libraries bind Destroy on many classes";
}

// --- object-typed writes ------------------------------------------------------------------------------

// A place a script can put an object of its own into: a property, a list's Add or AddObject, or the list's
// Items[] (an item added first, then written over).
enum class TWriteKind { Property, Add, AddObject, Items };

struct TObjectWrite {
    TWriteKind Kind;
    std::string Name; // as bound
    std::string AddName; // Items: the list's Add that makes the item written over
};

// The script's text that puts P there.
std::string WriteText(const TObjectWrite& w) {
    switch (w.Kind) {
    case TWriteKind::Property: return "Given." + w.Name + " := P;";
    case TWriteKind::Add: return "Given." + w.Name + "(P);";
    case TWriteKind::AddObject: return "Given." + w.Name + "('p', P);";
    case TWriteKind::Items: return "Given." + w.Name + "[0] := P;";
    }
    return {};
}

// Reading the place back, where the script can: a list's items through Items[] or its default property.
std::string ReadText(const TObjectWrite& w, const TatClass& cls) {
    if (w.Kind == TWriteKind::Property) return "X := Given." + w.Name + ";";
    if (w.Kind == TWriteKind::Items) return "X := Given." + w.Name + "[0];";
    if (const TScriptPropertyInfo* items = cls.FindProperty("items"); items && items->IndexCount == 1)
        return "X := Given.Items[0];";
    if (const TScriptPropertyInfo* def = cls.DefaultProperty(); def && def->IndexCount == 1) return "X := Given[0];";
    return {};
}

struct TReach {
    int Properties = 0;
    int Lists = 0;
    std::vector<std::string> NotReached;
};

// What the object-typed writes of every library are run against: one scripter per library with the owner
// bound as Given and MakeProbe, which hands the script a new object of the class the write takes.
class TWriteContract {
public:
    TWriteContract(const std::string& library, TReach& reach) : FLibrary(library), FReach(reach) {
        FScripter = MakeOwned<TcvScripter>();
        FScripter->BindMethod("MakeProbe", 0, true, [this](TatVirtualMachine& vm) { vm.SetResult(Make(FProbeClass)); });
        FScripter->BindMethod("MakeItem", 0, true, [this](TatVirtualMachine& vm) { vm.SetResult(Make(FItemClass)); });
        FScripter->OnWriteLn = [this](const std::string& line) { FWritten = FWritten || line == "written"; };
    }

    // Every object-typed write the class reaches that no class of the library was tested for.
    void Run(const TatClass& cls, std::set<const void*>& tested) {
        for (const TObjectWrite& w : ObjectWrites(cls, tested)) RunWrite(cls, w);
    }

private:
    std::string FLibrary;
    TReach& FReach;
    Owned<TcvScripter> FScripter;
    TClass FProbeClass = TObject::StaticClass(); // what MakeProbe makes
    TClass FItemClass = TObject::StaticClass();  // what MakeItem makes: the item Items[] is written over
    bool FWritten = false;

    static Variant Make(TClass cls) {
        TObject* made = CreateInstance(cls, nullptr);
        if (!AdoptScriptObject(made)) {
            made->Free();
            throw Exception("no run to hand the object to");
        }
        return VarFromObject(made);
    }

    static std::string Prefix(const TObjectWrite& w) {
        return w.Kind == TWriteKind::Items ? "Given." + w.AddName + "(MakeItem); " : std::string();
    }

    // Items[] is written over an item its list's Add takes; false when no such item can be made.
    bool PrepareItem(const TatClass& cls, const TObjectWrite& w) {
        FItemClass = TObject::StaticClass();
        if (w.Kind != TWriteKind::Items) return true;
        const TClass item = ProbeClassFor(cls, {TWriteKind::Add, w.AddName, {}});
        if (!item) return false;
        FItemClass = item;
        return true;
    }

    // The script's error text; empty when it ran through.
    std::string Script(const std::string& body) {
        FScripter->SetSourceCode("var P, X: TObject; begin " + body + " end.");
        try {
            FScripter->Execute();
        } catch (const Exception& e) {
            return e.Message().empty() ? std::string("(an error)") : e.Message();
        }
        return {};
    }

    // A fresh owner of the class, bound as Given; nullptr when it cannot be made.
    TObject* MakeOwner(const TatClass& cls) {
        TObject* owner = nullptr;
        try {
            owner = CreateInstance(cls.RtlClass(), nullptr);
        } catch (const Exception&) {
            return nullptr;
        }
        FScripter->AddObject("Given", owner, const_cast<TatClass*>(&cls));
        return owner;
    }

    static bool Alive(int64_t handle) {
        try {
            return ObjectFromHandle(handle) != nullptr;
        } catch (const Exception&) {
            return false;
        }
    }

    // A write takes objects when a text given to it fails as no object: the setters of object-typed places
    // all take their value through the checked object conversion.
    bool TakesObjects(const TatClass& cls, const TObjectWrite& w) {
        if (!PrepareItem(cls, w)) return false;
        TObject* owner = MakeOwner(cls);
        if (!owner) return false;
        const int64_t handle = ObjectHandle(owner);
        std::string text = WriteText(w);
        text.replace(text.rfind('P'), 1, "'zz'");
        const std::string error = Script(Prefix(w) + text);
        FScripter->SetSourceCode("begin end.");
        FScripter->Execute();
        if (Alive(handle)) owner->Free();
        return error.find("Object expected") != std::string::npos;
    }

    // The class a write takes: the one its refusal of a plain object names, made through one of the bound
    // classes at or below it that can be made without arguments; nullptr when none can.
    TClass ProbeClassFor(const TatClass& cls, const TObjectWrite& w) {
        FProbeClass = TObject::StaticClass();
        TObject* owner = MakeOwner(cls);
        if (!owner) return nullptr;
        const int64_t handle = ObjectHandle(owner);
        const std::string error = Script("P := MakeProbe; " + Prefix(w) + WriteText(w));
        FScripter->SetSourceCode("begin end.");
        FScripter->Execute();
        if (Alive(handle)) owner->Free();
        constexpr std::string_view kNotA = " is not a ";
        const size_t at = error.find(kNotA);
        if (at == std::string::npos) return TObject::StaticClass();
        std::string wanted = error.substr(at + kNotA.size());
        wanted = wanted.substr(0, wanted.find_first_of(" \n\r"));
        return MakeableAs(wanted);
    }

    static TClass MakeableAs(const std::string& wanted) {
        std::vector<TClass> candidates;
        for (const std::string& name : CvScripterLibraryNames())
            if (const TatLibrary* lib = LoadScripterLibrary(name))
                for (const auto& bound : lib->Classes())
                    for (TClass c = bound->RtlClass(); c; c = c->ClassParent)
                        if (c->ClassName == wanted) {
                            candidates.push_back(bound->RtlClass());
                            break;
                        }
        // The class itself first, then its descendants.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](TClass a, TClass b) { return a->ClassName == wanted && b->ClassName != wanted; });
        for (TClass c : candidates) {
            try {
                TObject* made = CreateInstance(c, nullptr);
                made->Free();
                return c;
            } catch (const Exception&) {
            }
        }
        return nullptr;
    }

    std::vector<TObjectWrite> ObjectWrites(const TatClass& cls, std::set<const void*>& tested) {
        std::vector<TObjectWrite> writes;
        auto fresh = [&](const void* binding) { return binding && tested.insert(binding).second; };
        std::string objectAdd;
        // Registered members of the class and its ancestors, each once for the library.
        for (const TatClass* c = &cls; c; c = c->Parent()) {
            c->ForEachOwnMethod([&](const TScriptMethodInfo& m) {
                const std::string lower = LowerCase(m.Name);
                const TScriptMethodInfo* reached = cls.FindMethod(lower);
                if (lower == "add" && m.ArgCount == 1 && reached == &m) {
                    if (TakesObjectsOnce(cls, {TWriteKind::Add, m.Name, {}}, &m, tested, writes)) objectAdd = m.Name;
                } else if (lower == "addobject" && m.ArgCount == 2 && reached == &m) {
                    TakesObjectsOnce(cls, {TWriteKind::AddObject, m.Name, {}}, &m, tested, writes);
                }
            });
            c->ForEachOwnProperty([&](const TScriptPropertyInfo& p) {
                if (cls.FindProperty(LowerCase(p.Name)) != &p || p.EventSetter) return;
                if (p.IndexCount == 0 && p.Setter && ObjectValued(cls, p)) {
                    TakesObjectsOnce(cls, {TWriteKind::Property, p.Name, {}}, &p, tested, writes);
                }
            });
        }
        // Published class-typed properties the registered members do not hide.
        for (PPropInfo prop : GetPropList(cls.RtlClass())) {
            if (prop->Kind != tkClass || !prop->Writable()) continue;
            const TScriptPropertyInfo* reached = cls.FindProperty(LowerCase(prop->Name));
            if (!reached || !reached->Setter || !fresh(prop)) continue;
            writes.push_back({TWriteKind::Property, prop->Name, {}});
        }
        // Items[] of a list whose Add takes objects.
        if (const TScriptPropertyInfo* items = cls.FindProperty("items");
            !objectAdd.empty() && items && items->IndexCount == 1 && items->IndexedSetter)
            TakesObjectsOnce(cls, {TWriteKind::Items, items->Name, objectAdd}, items, tested, writes);
        return writes;
    }

    bool TakesObjectsOnce(const TatClass& cls, const TObjectWrite& w, const void* binding, std::set<const void*>& tested,
                          std::vector<TObjectWrite>& writes) {
        if (tested.count(binding)) return false;
        if (!TakesObjects(cls, w)) return false;
        tested.insert(binding);
        writes.push_back(w);
        return true;
    }

    // A registered property whose value on a new owner is an object or nil (both held as a handle).
    bool ObjectValued(const TatClass& cls, const TScriptPropertyInfo& p) {
        if (!p.Getter) return true;
        TObject* owner = nullptr;
        try {
            owner = CreateInstance(cls.RtlClass(), nullptr);
        } catch (const Exception&) {
            return false;
        }
        bool valued = false;
        try {
            const Variant v = p.Getter(owner);
            valued = VarType(v) == varInt64 && (v.AsInt64() == 0 || Alive(v.AsInt64()));
        } catch (const Exception&) {
        }
        owner->Free();
        return valued;
    }

    void RunWrite(const TatClass& cls, const TObjectWrite& w) {
        const std::string where = FLibrary + " " + cls.Name() + "." + w.Name;
        if (!PrepareItem(cls, w)) {
            FReach.NotReached.push_back(cls.Name() + "." + w.Name + " (no item its Add takes is made without arguments)");
            return;
        }
        FProbeClass = ProbeClassFor(cls, w);
        if (!FProbeClass) {
            FReach.NotReached.push_back(cls.Name() + "." + w.Name + " (no class it takes is made without arguments)");
            return;
        }
        TObject* owner = MakeOwner(cls);
        if (!owner) return;
        const int64_t handle = ObjectHandle(owner);
        // The script puts its object there and frees it (refused as the program's now, or freed), then reads
        // the place back: nil, or a script error for the freed object.
        FWritten = false;
        const std::string error =
            Script("P := MakeProbe; " + Prefix(w) + WriteText(w) + " WriteLn('written'); P.Free; " + ReadText(w, cls));
        const bool written = FWritten;
        FScripter->SetSourceCode("begin end.");
        FScripter->Execute();
        // The program's own use of the owner: its properties read, drawn, streamed, copied, freed.
        if (Alive(handle)) {
            UseOwner(*owner, where);
            owner->Free();
        }
        if (!written) {
            FReach.NotReached.push_back(cls.Name() + "." + w.Name + " (the write failed: " + OneLine(error) + ")");
            return;
        }
        (w.Kind == TWriteKind::Property ? FReach.Properties : FReach.Lists)++;
    }

    static std::string OneLine(std::string text) {
        for (char& c : text)
            if (c == '\n' || c == '\r') c = ' ';
        return text;
    }

    static void Use(const std::string& where, const char* what, const std::function<void()>& use) {
        try {
            use();
        } catch (const Exception&) {
            // Refusing is a sound answer; reading what was freed is not (the sanitizers tell).
        } catch (const std::exception& e) {
            ADD_FAILURE() << where << ": " << what << " raised " << e.what();
        }
    }

    static void UseOwner(TObject& owner, const std::string& where) {
        Use(where, "reading its properties", [&] {
            for (PPropInfo prop : GetPropList(owner.ClassType()))
                if (prop->Kind == tkClass && prop->GetObject) {
                    TObject* held = GetObjectProp(&owner, prop);
                    if (held) (void)held->ClassName();
                }
        });
        if (auto* visual = ClassCast<TvxVisualObject>(&owner))
            Use(where, "drawing it", [&] { Owned<TvxBitmap> shot(visual->MakeScreenshot()); });
        if (auto* component = ClassCast<TComponent>(&owner))
            Use(where, "streaming it", [&] {
                Owned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
                WriteComponent(stream.get(), component);
            });
        if (auto* persistent = ClassCast<TPersistent>(&owner))
            Use(where, "copying it", [&] {
                Owned<TObject> copy(CreateInstance(owner.ClassType(), nullptr));
                if (auto* into = ClassCast<TPersistent>(copy.get())) into->Assign(persistent);
            });
    }
};

TEST_F(BoundaryContract, NoPlaceKeepsAnObjectTheScriptFreedAfterPuttingItThere) {
    std::map<std::string, TReach> reaches;
    for (const std::string& name : CvScripterLibraryNames()) {
        const TatLibrary* lib = LoadScripterLibrary(name);
        if (!lib) continue;
        TReach& reach = reaches[name];
        TWriteContract contract(name, reach);
        std::set<const void*> tested;
        for (const auto& cls : lib->Classes())
            if (cls->RtlClass()) contract.Run(*cls, tested);
    }
    int properties = 0, lists = 0;
    for (const auto& [name, reach] : reaches) {
        properties += reach.Properties;
        lists += reach.Lists;
        if (reach.Properties + reach.Lists + static_cast<int>(reach.NotReached.size()) == 0) continue;
        std::cout << name << ": " << reach.Properties << " object properties, " << reach.Lists << " list writes";
        for (const std::string& missed : reach.NotReached) std::cout << "; not reached: " << missed;
        std::cout << "\n";
    }
    std::cout << "in all: " << properties << " object properties, " << lists << " list writes\n";
    EXPECT_GT(properties, 20) << "the libraries bind many object-typed properties";
    EXPECT_GT(lists, 5) << "and lists of objects";
}

} // namespace
} // namespace zf
