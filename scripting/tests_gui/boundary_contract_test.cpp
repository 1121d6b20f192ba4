// Objects across the script boundary, over every library of the program's full scripter, from what each
// registers: Free of an object of any bound class the program hands in, and the Destroy a class binds of
// its own, are refused, and the object stays whole.
#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/script/library.h"
#include "rtl/exceptions.h"
#include "rtl/object.h"
#include "scripting/cv_scripter.h"
#include "scripting/scripting_unit.h"
#include "scripting/tests/test_settings.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool BindsOwnDestroy(const TatClass& cls) {
    bool found = false;
    cls.ForEachOwnMethod([&](const TScriptMethodInfo& m) { found = found || Lower(m.Name) == "destroy"; });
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

} // namespace
} // namespace zf
