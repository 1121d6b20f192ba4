// cvDXscene's frame and scope: the library loads on `uses` in any letter case, registers what the editor's
// layered image and brush overlay offer, and gives the control set's routines, shared objects and
// constants as the program keeps them; shared objects are copied into, never replaced.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls/unit_services.h"
#include "layers/layer_action.h"
#include "platform/lcl/clipboard.h"
#include "platform/script/library.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/tests/script_lines.h"
#include "vector/core/bitmap.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

class CvDXScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        ControlSetInit();
    }
};

TEST_F(CvDXScene, UsesInAnyCaseReachesTheRoutinesAndConstants) {
    for (const char* uses : {"CVDXSCENE", "cvdxscene", "cvDXscene"}) {
        auto lines = RunScriptLines(std::string("uses ") + uses + R"(;
begin
  WriteLn(GetNextZoomScale(100)); WriteLn(GetPrevZoomScale(100)); WriteLn(tbsCorvanta);
  WriteLn(cvDXscene.GetNextZoomScale(150));
end.)");
        EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(GetNextZoomScale(100)),
                                                   std::to_string(GetPrevZoomScale(100)), "2",
                                                   std::to_string(GetNextZoomScale(150))}))
            << uses;
    }
    EXPECT_EQ(GetNextZoomScale(100), 150);
    EXPECT_EQ(GetPrevZoomScale(100), 90);
    // Without the library in scope the names are unknown.
    EXPECT_NE(ScriptLinesError("begin WriteLn(GetNextZoomScale(100)); end."), "no error");
}

// What this library binds of the editor: 43 classes with 248 methods and 92 properties (Data of TvxSvg
// registers nothing), 7 routines, 38 variables and 333 constants; of the tag menus, marks and catalog
// tree, 35 classes with 129 methods and 77 properties; of the track bars, time line and tone controls 26
// classes, 98 methods and 38 properties. Three properties more stand for the
// list bases the layer lists and the undo stack do not derive from here: their Count, and the stack's
// Strings. The control set's buttons, menus, list box, progress, search, tool bar and call-out classes
// add 52 classes with 246 methods and 68 properties (Data of TvxMacButton registers nothing); the token
// editor, the small editors and the colour controls 31 classes with 112 methods and 46 properties.
TEST_F(CvDXScene, TheLibraryRegistersItsCountsInItsOrder) {
    RegisterProgramLibraries();
    const TatLibrary* lib = LoadScripterLibrary("cvDXscene");
    ASSERT_NE(lib, nullptr);
    int methods = 0, properties = 0, events = 0, marks = 0;
    std::vector<std::string> names;
    for (const auto& cls : lib->Classes()) {
        cls->ForEachOwnMethod([&](const TScriptMethodInfo& m) {
            ++methods;
            for (bool byRef : m.ByRef)
                if (byRef) {
                    ++marks;
                    break;
                }
        });
        cls->ForEachOwnProperty([&](const TScriptPropertyInfo& p) { ++(p.EventSetter ? events : properties); });
        names.push_back(cls->Name());
    }
    std::map<script::TBindingKind, int> scope;
    lib->ForEachBinding([&](const script::TBinding& b) { ++scope[b.Kind]; });
    EXPECT_EQ(scope[script::TBindingKind::Class], 43 + 35 + 52 + 26 + 31);
    // + Add and Insert of four kit lists, which refuse them, and Insert of the list box rows, which checks them
    EXPECT_EQ(methods, 248 + 129 + 246 + 98 + 112 + 8 + 1);
    EXPECT_EQ(properties, 92 + 77 + 68 + 38 + 46 + 3 + 2); // + the PopupMenu of a token and of a menu entry
    EXPECT_EQ(marks, 11);
    // The unit's 23 event types.
    EXPECT_EQ(lib->EventTypes().size(), 23u);
    EXPECT_EQ(scope[script::TBindingKind::Routine], 7);
    EXPECT_EQ(scope[script::TBindingKind::Variable], 38);
    EXPECT_EQ(scope[script::TBindingKind::Constant], 333);
    EXPECT_GT(events, 0);
    ASSERT_EQ(names.size(), 43u + 35u + 52u + 26u + 31u);
    const std::vector<std::string> landmarks = {"TTagMenuItem", "TvxMacPath", "TvxCounterItems", "TvxCatalogTree",
                                                "TvxBitmapSettings", "TvxMacListBox", "TvxMacProgressItems",
                                                "TvxFontBox", "TvxRedTrackBar", "TvxMacTimeline", "TvxMacValueLabel",
                                                "TcvArrayObject", "TvxMacItemSelector", "TvxUpDown", "TvxSlideShow",
                                                "TvxYinYang", "TvxMacPaletteItem", "TvxComboGradientBox",
                                                "TvxObjectList", "TvxSvg", "TvxLayerBrush", "TvxLayerBrushItems",
                                                "TvxLayer", "TvxBaseLayers", "TvxLayerFX", "TvxVectorLayer",
                                                "TvxLayers", "TvxLayeredImage", "TcvMacPathPoint",
                                                "TvxMacBrushImageViewer", "TvxMacDateTimeText"};
    size_t at = 0;
    for (const std::string& name : names)
        if (at < landmarks.size() && name == landmarks[at]) ++at;
    EXPECT_EQ(at, landmarks.size()) << "classes out of their order";
    // A class with no members of its own answers those of its ancestors.
    int own = 0;
    lib->FindClass("tvxsvgstrings")->ForEachOwnMethod([&](const TScriptMethodInfo&) { ++own; });
    EXPECT_EQ(own, 0);
    EXPECT_NE(lib->FindClass("tvxballoonlayer")->FindMethod("asstring"), nullptr);
    EXPECT_NE(lib->FindClass("tvxballoonlayer")->FindMethod("loadfrompreset"), nullptr);
}

TEST_F(CvDXScene, ConstantsCarryTheUnitsValues) {
    struct TCase {
        const char* Name;
        std::string Value;
    };
    const TEnumTypeInfo& actions = EnumInfo<TvxLayerAction>();
    const std::vector<TCase> cases = {
        {"vxSlideLeftRight", "0"},     {"clcGray", "7"},
        {"citSeperator", "18"},        {"mbsSilver", "0"},
        {"mbsRoundRect", "0"},         {"lisCustom", "13"},
        {"tbsSimpleReversed", "6"},    {"vxHotTopLeft", "8"},
        {"slaPath", "6"},              {"vxLayerOpacity", std::to_string(int(vxLayerOpacity))},
        {"vxLayerBevelAngle", "38"},   {"vxLayeredImageRotateRight", std::to_string(actions.Names.size() - 1)},
        {"vxTransformWarp", "1"},      {"vxToolBurn", "6"},
        {"vxBrushModePaint", "2"},     {"dirLeft", std::to_string(int(dirLeft))},
        {"vxGradientOrange", std::to_string(int(vxGradientOrange))},
        {"cDragThreshold", std::to_string(cDragThreshold)},
        {"WM_HANDLECLICK", std::to_string(WM_HANDLECLICK)},
        {"crBlueArrow", std::to_string(crBlueArrow)},
        {"crBlueHelpSel", std::to_string(crBlueHelpSel)},
        {"crFlag", std::to_string(crFlag)},
        {"crToolZoomOut", std::to_string(crToolZoomOut)},
        {"crLayerBrush", std::to_string(crLayerBrush)},
        {"cvaOrange", cvaOrange},      {"gSeperatorColor", gSeperatorColor},
        {"cPathCaret", cPathCaret},    {"cPathInfo", cPathInfo}};
    std::string source = "uses cvDXscene;\nbegin\n";
    for (const TCase& c : cases) source += std::string("  WriteLn(") + c.Name + ");\n";
    source += "end.";
    auto lines = RunScriptLines(source);
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].Value) << cases[i].Name;
}

TEST_F(CvDXScene, RoutinesAndVariablesGiveWhatTheProgramKeeps) {
    const uint32_t savedTypes = AllCatalogItemTypes;
    std::string red;
    vxColorLabelToStr(clcRed, red);
    auto lines = RunScriptLines(R"(uses cvDXscene;
begin
  WriteLn(vxColorLabelToStr(clcRed)); WriteLn('[' + vxColorLabelToStr(clcNone) + ']');
  AllCatalogItemTypes := [citRating, citFileType]; WriteLn(AllCatalogItemTypes);
  WriteLn(vxLayeredImageFormat);
  WriteLn(GetPrevZoomScale(0)); WriteLn(GetNextZoomScale(-5));
  if FocusedVXVisualObject = nil then WriteLn('none focused');
end.)");
    const int format = RegisterClipboardFormat("TvxLayeredImage");
    EXPECT_EQ(lines, (std::vector<std::string>{red, "[]", "136", std::to_string(format), "0", "-5", "none focused"}));
    EXPECT_EQ(red, "Red");
    EXPECT_GE(format, 49152);
    EXPECT_LE(format, 65535);
    EXPECT_EQ(AllCatalogItemTypes, 136u);
    AllCatalogItemTypes = savedTypes;
    EXPECT_EQ(ScriptLinesError("uses cvDXscene; begin vxLayeredImageFormat := 5; end."),
              "vxLayeredImageFormat cannot be replaced");
}

// The set frees its shared objects at the end: a script's object written to one is copied into it, and
// the script keeps (and frees) its own.
TEST_F(CvDXScene, SharedObjectsAreCopiedIntoNeverReplaced) {
    TvxBitmap* gear = bmpGear;
    ASSERT_NE(gear, nullptr);
    auto saved = MakeOwned<TvxBitmap>(0, 0);
    saved->Assign(gear);
    auto mine = MakeOwned<TvxBitmap>(7, 5);
    mine->Clear(0xFF112233);
    TatPascalScripter s;
    s.AddVariable("Mine", [&] { return VarFromObject(mine.get()); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var g: TObject;
begin
  g := bmpGear; bmpGear := Mine;
  if bmpGear = g then WriteLn('same object');
end.)");
    EXPECT_EQ(lines, std::vector<std::string>{"same object"});
    EXPECT_EQ(bmpGear, gear);
    EXPECT_EQ(gear->Width(), 7);
    EXPECT_EQ(gear->Height(), 5);
    EXPECT_EQ(gear->Bits()[0], 0xFF112233u);
    TatPascalScripter t;
    EXPECT_NE(ScriptLinesError(t, "uses cvDXscene; begin bmpGear := nil; end."), "no error");
    TatPascalScripter u;
    u.AddVariable("Mine", [&] { return VarFromObject(mine.get()); }, nullptr);
    EXPECT_NE(ScriptLinesError(u, "uses cvDXscene; begin gGrayGradient := Mine; end."), "no error");
    EXPECT_EQ(bmpGear, gear);
    gear->Assign(saved.get());
}

} // namespace
} // namespace zf
