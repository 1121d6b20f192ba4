/*
 * Drives a way in (a path by which the program runs a script) to show that a script cannot free
 * what the program hands it. The constructor puts a string list, the probe, into the objects
 * offered through CustomScriptHandler; whatever a script adds to that list arrives in Seen while
 * the script is still running. Check first runs a script that adds "probe", so that Seen records
 * the bound objects, then runs one script per object and way of freeing it and compares the error,
 * the marks and the objects that were lost. The marks and the found objects are shared between the
 * script's run and Check under FLock, which Check does not hold while a script runs. The
 * destructor puts the earlier handler back, so instances that overlap must end in the reverse
 * order of their creation.
 */
#include "scripting/tests/way_in_contract.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include "platform/script/library.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"
#include "scripting/xom_scripter.h"

namespace zf::testing_scripting {
namespace {

// Works from the handle and not from a pointer, since the object may be gone already. A handle
// that raises an error counts as dead, just like one that yields null.
bool Alive(int64_t handle) {
    try {
        return ObjectFromHandle(handle) != nullptr;
    } catch (const Exception&) {
        return false;
    }
}

// Bound methods of the object's class and its ancestors, beyond Free and Destroy, that free the object
// they are called on.
std::vector<std::string> DestroyLikeMethods(const TatClass* cls) {
    // Free and Destroy are in the set from the start because Check writes those statements for
    // each object itself. The set also keeps a name bound again by an ancestor from being listed
    // twice: the walk goes from the class upwards, so the nearest binding is kept.
    std::set<std::string> seen{"free", "destroy"};
    std::vector<std::string> found;
    for (const TatClass* c = cls; c; c = c->Parent())
        c->ForEachOwnMethod([&](const TScriptMethodInfo& m) {
            const std::string lower = LowerCase(m.Name);
            // Check writes the call without arguments, so a method that needs some is left out. A
            // negative MinArgCount leaves the decision to ArgCount: with -1 and 0 the method
            // stays, with -1 and 2 it goes.
            if (m.IsClassMethod || m.MinArgCount > 0 || (m.MinArgCount < 0 && m.ArgCount > 0)) return;
            const bool frees = lower.find("destroy") != std::string::npos || lower == "release" || lower == "freeandnil";
            if (frees && seen.insert(lower).second) found.push_back(m.Name);
        });
    return found;
}

// The class of a bound list's first item, read through the list's own bound Items[] and Count.
std::string FirstItemClass(TObject* list, const TatClass* cls) {
    // Any reason not to reach a first item (no bound class, no Items with one index, no Count, an
    // empty list, a nil item, an error from a getter) gives an empty string, and Check then writes
    // no Items[0] statement for the object.
    if (!cls) return {};
    const TScriptPropertyInfo* items = cls->FindProperty("items");
    const TScriptPropertyInfo* count = cls->FindProperty("count");
    if (!items || items->IndexCount != 1 || !items->IndexedGetter || !count || !count->Getter) return {};
    try {
        if (count->Getter(list).AsInt64() <= 0) return {};
        const Variant index(int32_t(0));
        TObject* first = VarToObject(items->IndexedGetter(list, &index));
        return first ? first->ClassName() : std::string();
    } catch (const Exception&) {
        return {};
    }
}

// The default when TWayIn::Text is empty: the statements wrapped into a complete program.
std::string ProgramText(const std::string& statements) { return "begin\n" + statements + "\nend.\n"; }

} // namespace

TWayInContract::TWayInContract() : FProbe(Create<TStringList>()), FOuterHandler(CustomScriptHandler) {
    FProbe->SetOnChange([this](TObject*) {
        std::string mark;
        {
            // Held just for reading the list and released before Seen is called. Seen locks the
            // same mutex, which is not recursive, so calling it from inside this block would lock
            // it twice on one thread.
            std::lock_guard<std::mutex> hold(FLock);
            // The list is not emptied between runs, so the mark just added is its last string.
            mark = FProbe->Count() > 0 ? FProbe->Strings(FProbe->Count() - 1) : std::string();
        }
        Seen(mark);
    });
    CustomScriptHandler = [this](TCustomScriptObjects* objects, TCustomScriptMethods* methods) {
        // The handler that was installed before still offers its own objects; the probe is added
        // after them.
        if (FOuterHandler) FOuterHandler(objects, methods);
        Offer(objects);
    };
}

TWayInContract::~TWayInContract() {
    // Put back before the probe is freed, so that no script bound later is offered a list that no
    // longer exists.
    CustomScriptHandler = FOuterHandler;
    FProbe->Free();
}

void TWayInContract::Offer(TCustomScriptObjects* objects) {
    if (objects) objects->AddCustomObject(kProbe, FProbe);
}

// On the run's own thread, inside the run: "probe" learns what is bound, "check" looks whether it all lives.
void TWayInContract::Seen(const std::string& mark) {
    std::lock_guard<std::mutex> hold(FLock);
    FMarks.push_back(mark);
    if (mark == "check") {
        // Runs inside the script's except block, right after the refusal, so an object freed
        // despite the error is noticed before the program goes on with it.
        for (const THandedIn& h : FFound)
            if (!Alive(h.Handle)) FLost.push_back(h.Name);
        return;
    }
    if (mark != "probe") return;
    // A run's "probe" replaces what the run before it found, so a later "check" looks at handles
    // of its own run. With no running scripter or no objects list the result stays empty, and
    // Check reports that the probe saw nothing.
    FFound.clear();
    TxomScripter* running = TxomScripter::Running();
    TCustomScriptObjects* objects = running ? running->CustomObjects() : nullptr;
    if (!objects) return;
    auto add = [&](const std::string& name, TObject* obj) {
        if (!obj) return;
        const TatClass* cls = FindScripterClass(obj->ClassType());
        FFound.push_back({name, obj->ClassName(), ObjectHandle(obj), DestroyLikeMethods(cls), FirstItemClass(obj, cls)});
    };
    for (int i = 0; i < objects->Count(); ++i) add(objects->Items(i)->ObjectName(), objects->Items(i)->ObjectRef());
    // These names are not in the objects list, so they are added as the driver described them, and
    // just when the running scripter really binds the name.
    for (const THandedIn& also : FAlsoBound)
        if (running->NameBound(also.Name)) FFound.push_back(also);
}

void TWayInContract::Check(const TWayIn& way) {
    SCOPED_TRACE(way.Name);
    const auto text = way.Text ? way.Text : ProgramText;
    FAlsoBound = way.AlsoBound;
    {
        std::lock_guard<std::mutex> hold(FLock);
        FFound.clear();
        FMarks.clear();
    }
    const std::string probeError = way.Run(text(std::string(kProbe) + ".Add('probe');"));
    EXPECT_EQ(probeError, "") << "the probe run failed";
    std::vector<THandedIn> handed;
    {
        std::lock_guard<std::mutex> hold(FLock);
        // A copy, because each case below runs the way in again and its "probe" refills FFound.
        // The cases are built from this first run.
        handed = FFound;
    }
    ASSERT_FALSE(handed.empty()) << "the probe saw nothing handed in";
    for (const THandedIn& also : way.AlsoBound) {
        bool bound = false;
        for (const THandedIn& h : handed) bound = bound || h.Name == also.Name;
        EXPECT_TRUE(bound) << also.Name << " is not bound";
    }

    int statements = 0;
    std::string names;
    std::vector<std::string> unbound;
    for (const THandedIn& h : handed) {
        names += (names.empty() ? "" : ", ") + h.Name + " (" + h.ClassName + ")";
        struct TCase {
            std::string Statement;
            std::string Class;
        };
        // An object with no further freeing methods and no list items gives three cases; a
        // non-empty list adds Items[0].Free, whose refusal must name the item's class and not the
        // list's.
        std::vector<TCase> cases{{h.Name + ".Free;", h.ClassName}, {h.Name + ".Destroy;", h.ClassName},
                                 {"FreeAndNil(" + h.Name + ");", h.ClassName}};
        for (const std::string& m : h.DestroyLike) cases.push_back({h.Name + "." + m + ";", h.ClassName});
        if (!h.FirstItemClass.empty()) cases.push_back({h.Name + ".Items[0].Free;", h.FirstItemClass});
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Statement);
            {
                std::lock_guard<std::mutex> hold(FLock);
                FMarks.clear();
                FLost.clear();
            }
            // The probe learns this run's objects; the refusal is checked for them while it is raised, and
            // raised on to the way in.
            const std::string p = kProbe;
            // A refused free leaves the marks "probe" and "check": the except block adds "check"
            // and raises the error on, so "after" is not reached. A free that goes through leaves
            // "probe" and "after" instead.
            const std::string error = way.Run(text(p + ".Add('probe');\ntry\n  " + c.Statement + "\nexcept\n  " + p +
                                                   ".Add('check');\n  raise;\nend;\n" + p + ".Add('after');"));
            std::lock_guard<std::mutex> hold(FLock);
            // A way of freeing the way in's scripter does not have (no FreeAndNil routine, no Destroy bound
            // on the class) fails the compile: the script never ran, and nothing was freed.
            if (FMarks.empty() && (error.find("Unknown identifier") != std::string::npos ||
                                   error.find("Unknown property or method") != std::string::npos)) {
                unbound.push_back(c.Statement);
                continue;
            }
            const std::string expected = "Cannot free " + c.Class + ": the program owns it";
            EXPECT_NE(error.find(expected), std::string::npos) << "expected \"" << expected << "\", got: " << error;
            bool checked = false, after = false;
            for (const std::string& m : FMarks) {
                checked = checked || m == "check";
                after = after || m == "after";
            }
            EXPECT_TRUE(checked) << "the statement raised no script error";
            EXPECT_FALSE(after) << "the script went on after the refused free";
            for (const std::string& lost : FLost) ADD_FAILURE() << lost << " was freed";
            // Statements that did not compile were skipped above and do not count towards the
            // total compared at the end.
            ++statements;
        }
    }
    std::cout << way.Name << ": " << handed.size() << " objects (" << names << "), " << statements
              << " statements refused";
    if (!unbound.empty()) {
        std::cout << "; not in its scripter (a compile error, nothing ran):";
        for (const std::string& u : unbound) std::cout << " " << u;
    }
    std::cout << "\n";
    EXPECT_GE(statements, static_cast<int>(handed.size())) << "every object handed in gets its Free at least";
}

void TWayInContract::NotDriven(const std::string& way, const std::string& why) {
    std::cout << way << ": not driven here: " << why << "\n";
}

} // namespace zf::testing_scripting
