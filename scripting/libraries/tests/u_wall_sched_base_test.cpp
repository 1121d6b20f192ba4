// uWallSched's base classes: variant values and their lists, sidecar patterns added by scripts, and the
// unique-name settings carried whole in both directions through their record object.
#include <gtest/gtest.h>

#include "model/model_unit.h"
#include "model/sidecars.h"
#include "model/small_settings.h"
#include "model/tests/model_fixture.h"
#include "scripting/libraries/tests/model_script_run.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;

// Checks that values put in by scripts arrive unchanged in the C++ model objects, and that the
// program's settings reach the scripts. Objects are lent to a script by name through AddObject, or
// reached as globals such as SidecarExtensions and UniqueFileNameSettings. Those globals outlive a
// script, so the tests count relative to their earlier state or reset them.
class UWallSchedBase : public TModelTest {};

TEST_F(UWallSchedBase, VariantValuesKeepWhatScriptsPutIn) {
    auto values = MakeOwned<TVariants>();
    // Data holds in turn Null, an object reference and a text. Other is freed after Data has been
    // overwritten with 'text', so no value is left pointing at a freed object.
    auto lines = RunScript(R"(uses Variants, uWallSched;
var V: TVariant; Other: TVariant;
begin
  V := Values.AddVar(Null);
  if VarIsNull(V.Data) then WriteLn('null kept');
  Values.AddVar(Unassigned);
  Other := TVariant.Create;
  V.Data := Other;
  if V.Data = Other then WriteLn('same object');
  V.Data := 'text';
  WriteLn(V.Data);
  Other.Free;
end.)",
                           [&](TatPascalScripter& s) { s.AddObject("Values", values.get(), BoundClass("uWallSched", "tvariants")); });
    EXPECT_EQ(lines, (std::vector<std::string>{"null kept", "same object", "text"}));
    ASSERT_EQ(values->Count(), 2);
    EXPECT_EQ(values->Items(0)->Data(), Variant("text"));
    // Unassigned must arrive as an empty variant, which is a different state from the Null checked
    // in the script.
    EXPECT_TRUE(VarIsEmpty(values->Items(1)->Data()));
}

TEST_F(UWallSchedBase, PatternsAndUniqueNameSettings) {
    // The list already has entries of its own, so positions are relative: the first pattern lands
    // at index before and the second at before + 1, which the script receives as Last.
    const int before = SidecarExtensions->Count();
    // AddPhantom gives a pattern that is not fixed, AddFixedPhantom a fixed one, and '.pp3'
    // replaces '.orf' in the derived name. The settings are read into S, edited there and assigned
    // back whole.
    auto lines = RunScript(R"(uses uWallSched;
var P: TCustomPhantomExtension; S: TObject;
begin
  P := SidecarExtensions.AddPhantom('.orf', '.pp3', '.');
  WriteLn(P.IsPartOfIdentity); WriteLn(P.Fixed);
  WriteLn(P.FileNameFor('/pictures/a.orf', nil));
  if P.IsValidFor('/pictures/a.orf') and not P.IsValidFor('/pictures/a.jpg') then WriteLn('only for its pictures');
  P := SidecarExtensions.AddFixedPhantom('.orf', '.dop', '.');
  WriteLn(P.Fixed);
  WriteLn(SidecarExtensions.Items[Last].PhantomExtension);
  S := UniqueFileNameSettings;
  WriteLn(S.NumberLength); WriteLn(S.PreSeparator + S.PostSeparator);
  S.NumberLength := 5; S.PreSeparator := ''; S.PostSeparator := '_'; S.MultiDottedExtension := 1;
  UniqueFileNameSettings := S;
end.)",
                           [&](TatPascalScripter& s) { s.AddConstant("Last", before + 1); });
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "FALSE", "/pictures/a.pp3", "only for its pictures", "TRUE",
                                               ".dop", "3", "()"}));
    EXPECT_EQ(SidecarExtensions->Count(), before + 2);
    EXPECT_EQ(UniqueFileNameSettings.NumberLength, 5);
    EXPECT_EQ(UniqueFileNameSettings.PreSeparator, "");
    EXPECT_EQ(UniqueFileNameSettings.PostSeparator, "_");
    // The script assigned the integer 1, which has to arrive as true.
    EXPECT_TRUE(UniqueFileNameSettings.MultiDotted);
    // These settings are program-wide, so the defaults go back in before another test reads them.
    UniqueFileNameSettings = TUniqueFileNameSettings{};
}

} // namespace
} // namespace zf
