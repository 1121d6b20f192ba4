// The editors of one rule part: case switches that exclude each other, parameter dialogs whose fields come
// from the current value and whose OK or Remove writes or deletes the line, date formats offered by the
// part's own prefix, the compile check of code parts and the sequence-number dialog that keeps the part on
// Cancel.
#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/frame_form.h"
#include "controls/mac_list_box.h"
#include "controls/unit_services.h"
#include "framework/element_tree.h"
#include "helpers/app_folders.h"
#include "helpers/tests/settings_test_store.h"
#include "helpers/ui/task_dialog_frame.h"
#include "macros/macro_builder.h"
#include "macros/picture_macro_parser.h"
#include "macros/ui/image_number_frame.h"
#include "macros/ui/rename_frame.h"
#include "macros/ui/tests_gui/rule_editor_fixture.h"
#include "model/image_item.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/number_box.h"
#include "vector/controls/text_control.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using ruletest::WithDialog;

// Adds scripted menus to the rule editor fixture: a test names a caption, and the hook clicks it
// as soon as the editor pops up a menu.
class PartEditors : public ruletest::RuleEditorFixture {
protected:
    void SetUp() override {
        RuleEditorFixture::SetUp();
        // Menus are played: the entry named in Choose is clicked, or none.
        PopupMenuAnswer() = [this](TPopupMenu& menu, int, int) {
            // Looks at the top level of the menu only. A caption that does not occur clicks
            // nothing, which then shows as an unchanged rule.
            for (int i = 0; i < menu.Items()->Count(); ++i)
                if (menu.Items()->Items(i)->Caption() == Choose) menu.Items()->Items(i)->Click();
        };
    }
    void TearDown() override {
        // The hook captures this fixture, so it is taken out before the fixture is torn down.
        PopupMenuAnswer() = nullptr;
        RuleEditorFixture::TearDown();
    }
    // Sets the rule, rebuilds the list and returns the first row. A row belongs to the rule it was
    // built for, so a test that sets another rule takes its row from this call again.
    TvxMacListBoxItem* Rule(const std::string& text) {
        Frame->SetMacroText(text);
        Frame->RefreshList();
        return dynamic_cast<TvxMacListBoxItem*>(Frame->listRenameItems->Items(0));
    }
    TMacroBuilderItem* Part(int index = 0) { return Frame->RuleGroup()->Macros()->Items(index); }
    // The hook reads the caption while the menu is being shown, so it has to be set before the
    // call and can be cleared right after it.
    void Operation(TvxMacListBoxItem* row, const std::string& caption) {
        Choose = caption;
        Frame->ShowTextOperations(row);
        Choose.clear();
    }

    std::string Choose;
};

TEST_F(PartEditors, CaseSwitchesExcludeEachOtherAndToggle) {
    TvxMacListBoxItem* row = Rule("%FileName{lowercase=y;trim=y}");
    Operation(row, "Upper Case");
    // Upper case pushed out lowercase and went to the end of the list, while trim, which is no
    // case switch, kept its place.
    EXPECT_EQ(Part()->ParametersText(), "trim=y;uppercase=y");
    // Choosing a switch that is already set removes it again.
    Operation(row, "Upper Case");
    EXPECT_EQ(Part()->ParametersText(), "trim=y");
    // Removing trim leaves the part without parameters; Reverse then starts a new list.
    Operation(row, "Trim Spaces");
    Operation(row, "Reverse");
    EXPECT_EQ(Part()->ParametersText(), "reverse=y");
    EXPECT_EQ(Frame->GetMacroText(), "%FileName{reverse=y}");

    // Only plain macro parts take text operations.
    for (const char* text : {"abc", "%code result := 'x'; %/code"}) {
        row = Rule(text);
        // The operation is asked for in the same way as above, but for a text or code part it must
        // leave the rule as it was.
        Operation(row, "Upper Case");
        EXPECT_EQ(Frame->GetMacroText(), text);
    }
}

TEST_F(PartEditors, FieldsComeFromTheValueAndWriteItBack) {
    Rule("%FileName");
    Frame->ShowTextOperations(nullptr);
    // The value is split at its commas and the pieces go to the fields in order: "xxx" to the
    // first, "yyy" to the second.
    auto values = Frame->OperationValues("replace", "xxx,yyy");
    EXPECT_EQ(VarToStr(values->GetProp("Original Text Part")), "xxx");
    EXPECT_EQ(VarToStr(values->GetProp("Replace with Text")), "yyy");
    values = Frame->OperationValues("replace", "only");
    EXPECT_EQ(values->FindProp("Replace with Text"), nullptr) << "a missing piece shows no field";

    // Text that is no number counts as 0, and decimals are cut off, not rounded.
    EXPECT_EQ(TfraRename::ParamNumber("abc"), 0);
    EXPECT_EQ(TfraRename::ParamNumber("7.9"), 7);
    // "x" is the first piece of the value and no number, so the offset field shows 0 instead of
    // failing.
    EXPECT_EQ(Frame->OperationValues("mid", "x,4")->GetProp("Offset").AsInteger(), 0);

    // Through the dialog: OK writes the fields, a missing one leaves its place empty; Remove deletes.
    TvxMacListBoxItem* row = Rule("%FileName{replace=only}");
    WithDialog<TvxSceneForm>([](TvxSceneForm* d) { d->Finalize(mrOk); },
                             [&] { Operation(row, "Replace Text Part"); });
    // The second field was never there, but its comma is written, so the position of each piece
    // keeps its meaning.
    EXPECT_EQ(Part()->ParametersText(), "replace=only,");

    row = Rule("%FileName");
    WithDialog<TvxSceneForm>([](TvxSceneForm* d) { d->Finalize(mrOk); }, [&] { Operation(row, "Padding Text"); });
    // The part had no padding yet, so OK without any change writes the values the dialog starts
    // with.
    EXPECT_EQ(Part()->ParametersText(), "padd=10,x,left");
    WithDialog<TvxSceneForm>(
        [](TvxSceneForm* d) {
            // Searches the direct children of the dialog. The tick stands for padding on the left,
            // so clearing it turns the last piece into "right" and leaves the other two alone.
            for (int i = 0; i < d->Root()->ChildrenCount(); ++i)
                if (auto* box = dynamic_cast<TvxCheckBox*>(d->Root()->Children(i))) box->SetIsChecked(false);
            d->Finalize(mrOk);
        },
        [&] { Operation(row, "Padding Text"); });
    EXPECT_EQ(Part()->ParametersText(), "padd=10,x,right");
    // The dialog reports its Remove button with this result, and the whole parameter goes, not
    // just its value.
    WithDialog<TvxSceneForm>([](TvxSceneForm* d) { d->Finalize(mrYesToAll); },
                             [&] { Operation(row, "Padding Text"); });
    EXPECT_EQ(Part()->ParametersText(), "");
    // Cancelling an operation the part does not have yet must not add it with its starting values.
    WithDialog<TvxSceneForm>([](TvxSceneForm* d) { d->Finalize(mrCancel); },
                             [&] { Operation(row, "Left Text Part"); });
    EXPECT_EQ(Part()->ParametersText(), "");
}

TEST_F(PartEditors, DateFormatsFollowThePrefix) {
    // The check respects case: "%dddd" is a date format, while "%DDDD" further down is not.
    EXPECT_TRUE(TfraRename::IsDatePart("%dddd"));
    EXPECT_TRUE(TfraRename::IsDatePart("#system:mm"));
    EXPECT_FALSE(TfraRename::IsDatePart("%DDDD"));
    EXPECT_FALSE(TfraRename::IsDatePart("%FileName"));

    TvxMacListBoxItem* row = Rule("#system:mm");
    // Set directly, since EditItem and not Operation opens the menu here. The caption comes from
    // the date menu, so it only matches if the editor recognised the part as a date.
    Choose = "&Full Month Name";
    EXPECT_FALSE(Frame->EditItem(row));
    // The chosen format keeps the prefix of the part it replaces: "#system:mm" becomes
    // "#system:mmmm", not "%mmmm".
    EXPECT_EQ(Frame->GetMacroText(), "#system:mmmm");
    EXPECT_EQ(Frame->RuleGroup()->Macros()->Count(), 1) << "replaced, not added";

    row = Rule("%DDDD");
    Choose = "Reverse";
    Frame->EditItem(row);
    EXPECT_EQ(Frame->GetMacroText(), "%DDDD{reverse=y}") << "other case: the text operations";
}

TEST_F(PartEditors, TheCompileCheckSaysHowItWent) {
    std::string said;
    // Keeps the message while the dialog is still open, then closes it so that CompileScript can
    // return.
    auto answer = [&](TfraTaskDialog* d) {
        said = d->TextLabel()->Text();
        d->Finalize(mrOk);
    };
    bool ok = false;
    // The script uses Input without declaring it, so it only compiles if the check supplies the
    // names a code part can rely on.
    WithDialog<TfraTaskDialog>(answer, [&] { ok = Frame->CompileScript("Input := UpperCase(Input); result := 'x';"); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(said, "Your script compiled without errors");
    WithDialog<TfraTaskDialog>(answer, [&] { ok = Frame->CompileScript("result := ;"); });
    EXPECT_FALSE(ok);
    // The variable still held the message of the first run, so a difference shows that the failed
    // compile reported something of its own.
    EXPECT_NE(said, "Your script compiled without errors");
    EXPECT_FALSE(said.empty());
}

TEST_F(PartEditors, CancellingTheSequenceNumberKeepsThePart) {
    Frame->SampleItem()->SetFileName(Dir.File("a.jpg"));
    TvxMacListBoxItem* row = Rule("n%ImageNumber{offset=1;length=3;increment=1;reset=never}");
    // The rule has two parts, the text "n" and the number, so the row returned by Rule is the
    // wrong one and the second is taken.
    row = dynamic_cast<TvxMacListBoxItem*>(Frame->listRenameItems->Items(1));
    std::string during;
    WithDialog<TfraImageNumber>(
        [&](TfraImageNumber* d) {
            d->seLength->SetText("5");
            // Read while the dialog is open and the length already changed, to catch a preview
            // that leaves its trial value in the part.
            during = Part(1)->ParametersText();
            d->Finalize(mrCancel);
        },
        [&] { EXPECT_FALSE(Frame->EditItem(row)); });
    EXPECT_EQ(during, "offset=1;length=3;increment=1;reset=never") << "previews put the part back";
    EXPECT_EQ(Frame->GetMacroText(), "n%ImageNumber{offset=1;length=3;increment=1;reset=never}");

    WithDialog<TfraImageNumber>(
        [&](TfraImageNumber* d) {
            // Changing one field and pressing OK rewrites that parameter; the other three and
            // their order stay.
            d->seLength->SetText("5");
            d->Finalize(mrOk);
        },
        [&] { EXPECT_TRUE(Frame->EditItem(row)); });
    EXPECT_EQ(Frame->GetMacroText(), "n%ImageNumber{offset=1;length=5;increment=1;reset=never}");
}

} // namespace
} // namespace zf
