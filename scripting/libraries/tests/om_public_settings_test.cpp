// OMPublic's settings routines by script through an in-memory store: values and defaults pass through
// unchanged, keys are listed, and the store behind XOMReg is never one the script could free.
#include <gtest/gtest.h>

#include "helpers/tests/settings_test_store.h"
#include "library_script.h"

namespace zf {
namespace {

using testing::Item;

// Adds nothing of its own; it gives these tests their suite name on top of the shared settings
// fixture.
class OMPublicSettings : public settings_test::SettingsFixture {};

TEST_F(OMPublicSettings, ValuesAndDefaultsPassThroughTheStore) {
    InstallStore();
    EnsureSettingsStore();
    // A second store over the same settings, held only by this test. It is declared before the
    // scripter, so it outlives the getter that refers to it.
    auto other = MakeOwned<settings_test::TTestSettingsStore>(FSettings);
    TatPascalScripter s;
    testing::AddRuntimeScope(s);
    s.AddVariable("OwnStore", [&] { return VarFromObject(other.get()); }, nullptr);
    // The list is sorted because the order in which values are listed should not matter: Quality
    // is written first, yet the text reads Name,Quality. Assigning XOMReg to itself must be
    // accepted.
    s.SetSourceCode(
        "uses OMPublic;\n"
        "var l: TStringList; d: TDateTime;\n"
        "begin l := TStringList.Create; d := EncodeDate(2024, 1, 2);\n"
        "  WriteToRegistry('Export', 'Quality', 85); WriteToRegistry('Export', 'Name', 'web');\n"
        "  EnumValuesFromRegistry('Export', l); l.Sort;\n"
        "  Result := [ReadFromRegistry('Export', 'Quality', 0), ReadFromRegistry('Export', 'Missing', d) = d,\n"
        "    VarType(ReadFromRegistry('Export', 'Missing', d)) = varDate, l.CommaText, RegistryKeyExists('Export', 'Name')];\n"
        "  XOMReg := XOMReg; l.Free; end.");
    Variant r = s.Execute();
    EXPECT_EQ(Item(r, 0), "85");
    EXPECT_EQ(Item(r, 1), "True");
    EXPECT_EQ(Item(r, 2), "True") << "a default of any kind comes back as it was";
    EXPECT_EQ(Item(r, 3), "Name,Quality");
    EXPECT_EQ(Item(r, 4), "True");
    // Taken before the refused assignment, so the last check can show that the program's store is
    // still the same object.
    TxomSettingsStore* before = XOMReg;
    s.SetSourceCode("uses OMPublic; begin XOMReg := OwnStore; end.");
    try {
        s.Execute();
        ADD_FAILURE() << "a store without an owner must not become the program's";
    } catch (const Exception& e) {
        // Checks only that the message speaks of an owner, not its full wording.
        EXPECT_NE(std::string(e.Message()).find("owner"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(XOMReg, before);
}

} // namespace
} // namespace zf
