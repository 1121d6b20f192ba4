// dx_vxcore's design-time editors driven by a script: the handlers' answers written back into the script's
// variables (the brush designer's close action, the style designer's drag acceptance) and refused for a
// constant after the handler ran, the language designer's handler reached only under its registered name,
// and the bitmap editor's picture, scale and kept file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/scripter.h"
#include "scripting/libraries/dx_vxcore_records.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/designers/bitmap_editor.h"
#include "vector/controls/designers/brush_designer.h"
#include "vector/controls/designers/lang_designer.h"
#include "vector/controls/designers/style_designer.h"
#include "vector/core/bitmap.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// The scene GUI, the controls kit and the program libraries are started once for the whole suite,
// before the first test creates a designer, so each script can name dx_vxcore in its uses clause
// without a set-up of its own.
class DxVxcoreDesigners : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        RegisterProgramLibraries();
    }
};

const std::string kUses = "uses SysUtils, dx_vxcore;\n";

TEST_F(DxVxcoreDesigners, HandlerAnswersComeBackToVariablesOnly) {
    Owned<TvxBrushDesign> brush = MakeOwned<TvxBrushDesign>();
    Owned<TvxStyleDesigner> style = MakeOwned<TvxStyleDesigner>();
    // One lambda prepares the good run and both refused runs, so all of them see the same two
    // designers, which stay owned by the test.
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("BrushForm", brush.get(), BoundClass("dx_vxcore", "tvxbrushdesign"));
        s.AddObject("StyleForm", style.get(), BoundClass("dx_vxcore", "tvxstyledesigner"));
        // Bound as a function without parameters: the bare word Drag in the script gives an empty
        // drag object, already in the record form that DesignRootDragOver takes.
        s.BindMethod("Drag", 0, true,
                     [](TatVirtualMachine& vm) { vm.SetResult(vx_records::DragObjectToScript(TvxDragObject{})); });
    };
    // The modeless designer frees itself on closing: caFree is 2.
    auto lines = RunScript(kUses + "var A: Integer; Ok: Boolean;\n"
                                   "begin A := 0; BrushForm.FormClose(nil, A); WriteLn(A);\n"
                                   "Ok := False; StyleForm.DesignRootDragOver(nil, Drag, vxPoint(4, 5), Ok); WriteLn(Ok);\n"
                                   "StyleForm.ObjectsTreeDragChange(nil, nil, True); end.",
                           setUp);
    // A and Ok start as 0 and False, so 2 and TRUE can only be the handlers' answers written back.
    // ObjectsTreeDragChange prints nothing; it just has to run without an error.
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "TRUE"}));
    // The messages count arguments from 0: in FormClose(nil, 0) the nil is argument 0 and the
    // constant is argument 1, and in DesignRootDragOver the constant False comes fourth, as
    // argument 3.
    struct Case {
        const char* call;
        const char* error;
    } cases[] = {
        {"BrushForm.FormClose(nil, 0)", "Method expects argument 1 as variable reference"},
        {"StyleForm.DesignRootDragOver(nil, Drag, vxPoint(4, 5), False)", "Method expects argument 3 as variable reference"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptError(kUses + "begin " + c.call + "; end.", nullptr, setUp), c.error) << c.call;
}

TEST_F(DxVxcoreDesigners, LanguageHandlerKeepsItsRegisteredName) {
    Owned<TvxLangDesigner> lang = MakeOwned<TvxLangDesigner>();
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("LangForm", lang.get(), BoundClass("dx_vxcore", "tvxlangdesigner"));
    };
    // "no error" is the answer for a script that ran to its end, so both names must be found and
    // both handlers must accept a nil sender.
    EXPECT_EQ(ScriptError(kUses + "begin LangForm.btnCancalAddClick(nil); LangForm.btnCancelAddTextClick(nil); end.",
                          nullptr, setUp),
              "no error");
    // The regular spelling must stay unknown to scripts. Correcting the name where it is
    // registered would break the check above as well as this one.
    EXPECT_NE(ScriptError(kUses + "begin LangForm.btnCancelAddClick(nil); end.", nullptr, setUp), "no error");
}

TEST_F(DxVxcoreDesigners, BitmapEditorTakesAndGivesThePicture) {
    Owned<TvxBitmapEditor> editor = MakeOwned<TvxBitmapEditor>();
    Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(30, 20);
    picture->Clear(0xFF00FF00);
    // Starts at 1 x 1, so a width of 30 afterwards shows that AssignToBitmap gave the target the
    // picture's size and not just its colours.
    Owned<TvxBitmap> back = MakeOwned<TvxBitmap>(1, 1);
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("Editor", editor.get(), BoundClass("dx_vxcore", "tvxbitmapeditor"));
        s.AddObject("Pic", picture.get(), BoundClass("dx_vxcore", "tvxbitmap"));
        s.AddObject("Back", back.get(), BoundClass("dx_vxcore", "tvxbitmap"));
    };
    auto lines = RunScript(kUses + "begin Editor.AssignFromBitmap(Pic); Editor.AssignToBitmap(Back);\n"
                                   "Editor.FileName := 'grün.png'; WriteLn(Editor.FileName);\n"
                                   "WriteLn(Editor.BitmapScale > 0); end.",
                           setUp);
    EXPECT_EQ(lines, (std::vector<std::string>{"grün.png", "TRUE"}));
    // The name is read back in C++ too, so the ü has to survive the way from the script into the
    // editor, not only the round trip inside the script.
    EXPECT_EQ(editor->FileName(), "grün.png");
    EXPECT_EQ(back->Width(), 30);
    EXPECT_EQ(back->Pixels(5, 5), 0xFF00FF00u);
    // A run without an error would give "no error", which does not contain "nil", so this check
    // fails both for a missing error and for one that does not mention nil.
    EXPECT_NE(ScriptError(kUses + "begin Editor.AssignToBitmap(nil); end.", nullptr, setUp).find("nil"),
              std::string::npos);
}

} // namespace
} // namespace zf
