// The rename rule editor: the rule's text through set and get (the file extension ending kept aside), the
// rows and their tools, parts added from the menus, the preview of the sample picture, and rule files.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <filesystem>
#include <string>

#include "controls/frame_form.h"
#include "controls/mac_list_box.h"
#include "controls/unit_services.h"
#include "framework/script_objects/custom_scripting.h"
#include "helpers/app_folders.h"
#include "helpers/tests/settings_test_store.h"
#include "helpers/ui/task_dialog_frame.h"
#include "macros/macro_builder.h"
#include "macros/picture_macro_parser.h"
#include "macros/ui/macro_popup.h"
#include "macros/ui/rename_frame.h"
#include "macros/ui/tests_gui/rule_editor_fixture.h"
#include "model/image_item.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/scene/background.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

// Gives access to the rule from both sides, the parts and the list rows. The same index has to
// mean the same part in both, which many of the checks below rely on.
class RenameFrame : public ruletest::RuleEditorFixture {
protected:
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        // Items of the list that are no rule rows are passed over, so the size of the result is
        // the number of rows.
        for (int i = 0; i < Frame->listRenameItems->Count(); ++i)
            if (auto* row = dynamic_cast<TvxMacListBoxItem*>(Frame->listRenameItems->Items(i))) out.push_back(row->Text());
        return out;
    }
    TMacroBuilderItem* Part(int index) { return Frame->RuleGroup()->Macros()->Items(index); }
    TvxMacListBoxItem* Row(int index) { return dynamic_cast<TvxMacListBoxItem*>(Frame->listRenameItems->Items(index)); }
    // Looks at the direct children only; the caption has to match exactly, with its ampersand.
    static TMenuItem* Entry(TMenuItem* from, const std::string& caption) {
        for (int i = 0; i < from->Count(); ++i)
            if (from->Items(i)->Caption() == caption) return from->Items(i);
        return nullptr;
    }

};

TEST_F(RenameFrame, TheRuleTextComesBackWithItsExtension) {
    Frame->SetMacroText("%FileName.%FileExtension");
    EXPECT_TRUE(Frame->HasExtension());
    // The whole ending, dot included, is kept aside: the parts are the name alone.
    ASSERT_EQ(Frame->RuleGroup()->Macros()->Count(), 1);
    EXPECT_EQ(Frame->RuleGroup()->Macros()->Items(0)->GetText(), "%FileName");
    EXPECT_EQ(Frame->GetMacroText(), "%FileName.%FileExtension");

    // The ending is recognised in lower case but not kept as typed: it comes back in the fixed
    // spelling "%FileExtension".
    Frame->SetMacroText("IMG_%ImageNumber{offset=1;length=3}.%fileextension");
    EXPECT_TRUE(Frame->HasExtension());
    EXPECT_EQ(Frame->GetMacroText(), "IMG_%ImageNumber{offset=1;length=3}.%FileExtension");

    Frame->SetMacroText("%yyyy-%FileName");
    EXPECT_FALSE(Frame->HasExtension());
    EXPECT_EQ(Frame->GetMacroText(), "%yyyy-%FileName");
}

TEST_F(RenameFrame, RowsToolsAndPartsFromTheMenus) {
    Frame->SetMacroText("%FileName");
    Frame->RefreshList();
    ASSERT_EQ(Rows().size(), 1u);
    // Left without a value on purpose of the call: RowTools fills all three through its
    // references.
    bool up, down, del;
    Frame->RowTools(Row(0), up, down, del);
    EXPECT_FALSE(up || down || del) << "a rule of one part has no tools";

    // Adds the number with its full set of starting parameters, which show up in the rule text
    // below.
    Frame->AddSequenceNumber();
    // Menu entries append their part to the end of the rule, so the order of the clicks is the
    // order of the parts.
    Entry(Frame->miAddFile, "&File Extension (Original file extension)")->Click();
    ASSERT_NE(Entry(Frame->miAddDate, "&Year Number; 4 positions"), nullptr);
    Entry(Frame->miAddDate, "&Year Number; 4 positions")->Click();
    EXPECT_EQ(Frame->GetMacroText(), "%FileName%ImageNumber{offset=1;length=3;increment=1;reset=never}%FileExtension%yyyy");
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(Entry(Frame->miAddMetadata->Items(0), "&If Metadata Exists"), nullptr) << "no conditional blocks";

    Frame->RowTools(Row(0), up, down, del);
    // The first of four rows can go down and be deleted but not go up; the last row is the mirror
    // image.
    EXPECT_TRUE(!up && down && del);
    Frame->RowTools(Row(3), up, down, del);
    EXPECT_TRUE(up && !down && del);

    // A delta of -1 exchanges the row with the one above it, here the year with the file
    // extension.
    Frame->MovePart(Row(3), -1);
    EXPECT_EQ(Frame->GetMacroText(), "%FileName%ImageNumber{offset=1;length=3;increment=1;reset=never}%yyyy%FileExtension");
    // Moving the first row further up has no place to go to and must leave the rule unchanged.
    Frame->MovePart(Row(0), -1);
    EXPECT_EQ(Frame->GetMacroText(), "%FileName%ImageNumber{offset=1;length=3;increment=1;reset=never}%yyyy%FileExtension");
    Frame->DeletePart(Row(1));
    EXPECT_EQ(Frame->GetMacroText(), "%FileName%yyyy%FileExtension");
    EXPECT_EQ(Rows().size(), 3u);
}

// The tool of that name on the row, nullptr when none.
TvxPathButton* Tool(TvxMacListBoxItem* row, const std::string& name) {
    // The tools sit two levels down, in a layout that is a direct child of the row. Buttons placed
    // elsewhere in the row are not found.
    for (int c = 0; c < row->ChildrenCount(); ++c)
        if (auto* tools = dynamic_cast<TvxLayout*>(row->Children(c)))
            for (int k = 0; k < tools->ChildrenCount(); ++k)
                if (auto* b = dynamic_cast<TvxPathButton*>(tools->Children(k)); b && b->Name() == name) return b;
    return nullptr;
}

TEST_F(RenameFrame, TheRowToolsShowWhereTheyActAndAct) {
    // Gives three parts: the name, the underscore as text, and the year.
    Frame->SetMacroText("%FileName_%yyyy");
    Frame->RefreshList();
    ASSERT_EQ(Rows().size(), 3u);
    ASSERT_NE(Tool(Row(0), "pthMoveUp"), nullptr);
    EXPECT_FALSE(Tool(Row(0), "pthMoveUp")->Visible());
    EXPECT_TRUE(Tool(Row(0), "pthMoveDwn")->Visible());
    EXPECT_FALSE(Tool(Row(2), "pthMoveDwn")->Visible());
    EXPECT_TRUE(Tool(Row(2), "pthDel")->Visible());

    // A row dropped on another takes its place.
    Frame->listRenameItems->OnDragChange()(Row(0), Row(2), true);
    // The first row of the handler call is the one dragged, the second the one it is dropped on.
    // The list may catch up only when the loop turns, so the wait looks at the rows as well as the
    // parts.
    testing_scene::PumpUntil([&] { return Rows().size() == 3 && Row(2)->Text() == Part(2)->DisplayName(); }, 2000);
    EXPECT_EQ(Frame->GetMacroText(), "_%yyyy%FileName");
    // The same move backwards: the last row dropped on the first restores the old order.
    Frame->listRenameItems->OnDragChange()(Row(2), Row(0), true);
    testing_scene::PumpUntil([&] { return Frame->GetMacroText() == "%FileName_%yyyy"; }, 2000);
    EXPECT_EQ(Frame->GetMacroText(), "%FileName_%yyyy");
    // The wait above only looked at the rule text; the rows get a little more time before they are
    // compared.
    testing_scene::Pump(20);
    // Each row points to its part through TagObject, and after moving, the first row must point to
    // the first part again.
    EXPECT_EQ(Row(0)->TagObject(), Part(0));

    Tool(Row(2), "pthMoveUp")->Click();
    testing_scene::PumpUntil([&] { return Frame->GetMacroText() == "%FileName%yyyy_"; }, 2000);
    EXPECT_EQ(Frame->GetMacroText(), "%FileName%yyyy_");
    // Both tools are clicked before the loop turns. The rows are still in place after the first
    // click, so index 2 still means the underscore, and the year is what remains.
    Tool(Row(0), "pthDel")->Click();
    Tool(Row(2), "pthDel")->Click();
    testing_scene::PumpUntil([&] { return Rows().size() == 1; }, 2000);
    EXPECT_EQ(Frame->GetMacroText(), "%yyyy");
    EXPECT_FALSE(Tool(Row(0), "pthDel")->Visible()) << "the last part stays";
}

TEST_F(RenameFrame, ThePreviewShowsTheSampleAndItsNewName) {
    Frame->SampleItem()->SetFileName(Dir.File("IMG_0042.JPG"));
    Frame->SetMacroText("%FileNumber-%FileName.%FileExtension");
    // The number macro takes "0042" out of the sample's file name, and the extension keeps the
    // capitals of the file.
    EXPECT_EQ(Frame->BuildSample(), "<font size=\"6\" color=\"#80CCCCCC\">IMG_0042.JPG</font><br/>0042-IMG_0042.JPG");
    EXPECT_EQ(Frame->SampleItem()->Name(), "preview");
    Frame->RefreshList();
    // The label returns its text without the markup, with the break tag turned into a line feed.
    EXPECT_EQ(Frame->lblSample->Text(), "IMG_0042.JPG\n0042-IMG_0042.JPG");

    // Each preview asks the script host for its custom objects, as the real rename does.
    int asked = 0;
    // The handler is global and the one set below refers to a local counter, so the old one is
    // kept and put back before the test ends.
    const TCustomScriptHandler saved = CustomScriptHandler;
    CustomScriptHandler = [&](TCustomScriptObjects* objects, TCustomScriptMethods* methods) {
        ++asked;
        EXPECT_NE(objects, nullptr);
        EXPECT_EQ(methods, nullptr);
    };
    Frame->SetMacroText("%FileName");
    EXPECT_EQ(Frame->BuildSample(), "<font size=\"6\" color=\"#80CCCCCC\">IMG_0042.JPG</font><br/>IMG_0042");
    CustomScriptHandler = saved;
    // Only a lower bound, because setting the rule may have built a preview too.
    EXPECT_GE(asked, 1);
}

// OK on a rule whose sample name no file system takes asks first; the answer decides whether the frame
// closes. Cancel, and rules giving valid names, close without a question.
TEST_F(RenameFrame, OkOnARuleGivingNoValidFileNameAsksFirst) {
    Frame->SampleItem()->SetFileName(Dir.File("IMG_0042.JPG"));
    std::string asked;
    for (TModalResult answer : {mrNo, mrYes}) {
        Frame->SetMacroText("%FileName:%FileNumber.%FileExtension");
        // Starts with the opposite of the expected answer, so the check below cannot pass unless
        // CanClose really delivered a result.
        bool closes = answer != mrYes;
        WithDialog<TfraTaskDialog>(
            [&](TfraTaskDialog* d) {
                asked = d->TextLabel()->Text();
                d->Finalize(answer);
            },
            [&] { closes = Frame->CanClose(mrOk); });
        EXPECT_EQ(closes, answer == mrYes);
        // The question has to quote the whole name the rule gives, with the colon that makes it
        // invalid.
        EXPECT_NE(asked.find("\"IMG_0042:0042.JPG\""), std::string::npos) << asked;
    }
    for (const char* rule : {"%FileName:%FileNumber.%FileExtension", "%FileNumber - %FileName (copy).%FileExtension"}) {
        Frame->SetMacroText(rule);
        // The rule with the colon is closed with Cancel, the valid one with OK. Neither
        // combination may ask, though the first would with OK.
        const bool invalid = std::string(rule).find(':') != std::string::npos;
        EXPECT_TRUE(Frame->CanClose(invalid ? mrCancel : mrOk)) << rule;
        EXPECT_EQ(ShowingModal<TfraTaskDialog>(), nullptr);
    }
}

// The mouse over a tool shows it fully; moved away, it dims again (through the scene, as the pointer moves).
TEST_F(RenameFrame, ToolsLightUpUnderTheMouse) {
    Frame->SetMacroText("%FileName-%FileNumber.%FileExtension");
    Frame->RefreshList();
    Frame->Show();
    testing_scene::Pump(20);
    TvxCustomScene* scene = Frame->Scene();
    ASSERT_NE(scene, nullptr);
    // The middle of an object in the coordinates of the scene, which is what MouseMove takes.
    auto centre = [](TvxVisualObject* o) { return o->LocalToAbsolute(TvxPoint{o->Width() / 2, o->Height() / 2}); };
    // The first row's edit tool, in the row's tool layout.
    std::function<TvxObject*(TvxObject*, const std::string&)> named = [&](TvxObject* parent,
                                                                           const std::string& name) -> TvxObject* {
        // Searches depth first through all levels. A null parent gives null, so the nested call
        // below needs no check of its own when the row has no such layout.
        for (int i = 0; parent && i < parent->ChildrenCount(); ++i) {
            if (parent->Children(i)->Name() == name) return parent->Children(i);
            if (TvxObject* deeper = named(parent->Children(i), name)) return deeper;
        }
        return nullptr;
    };
    auto* rowTool = dynamic_cast<TvxVisualObject*>(named(named(Row(0), "loOptions"), "pthItemMenu"));
    ASSERT_NE(rowTool, nullptr);
    const struct {
        TvxVisualObject* Tool;
        // The opacity while the pointer is elsewhere; it differs from tool to tool, so it is
        // checked before and after the visit.
        float Away;
    } tools[] = {{Frame->pthMenu, 0.8f}, {Frame->pthAdd, 0.3f}, {rowTool, 0.4f}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.Tool->Name());
        EXPECT_FLOAT_EQ(t.Tool->Opacity(), t.Away);
        const TvxPoint at = centre(t.Tool);
        // The move is handed to the scene directly, so the real pointer of the screen plays no
        // part.
        scene->MouseMove({}, int(at.X), int(at.Y));
        EXPECT_FLOAT_EQ(t.Tool->Opacity(), 1);
        // A point near the corner, away from the three tools, so the one just visited loses the
        // mouse.
        scene->MouseMove({}, 1, 1);
        EXPECT_FLOAT_EQ(t.Tool->Opacity(), t.Away);
    }
    Frame->Hide();
}

// Runs xdotool while the loop turns: a drag needs the program's answers between the pointer's moves.
void Xdo(const std::string& args) {
    // The flag is read by this thread while the other one writes it, so it is atomic. Status and
    // output need no protection because they are read only after the join.
    std::atomic<bool> done{false};
    int status = 0;
    std::string output;
    // The tool runs in its own thread, as waiting for it here would stop the loop and the program
    // could not answer the pointer events.
    std::thread runner([&] {
        output = testkit::RunTool("xdotool " + args + " 2>&1", &status);
        done = true;
    });
    testing_scene::PumpUntil([&] { return done.load(); }, 30000);
    // Joined even if the wait ran out, since the thread writes to local variables of this
    // function.
    runner.join();
    EXPECT_EQ(status, 0) << "xdotool " << args << ": " << output;
    // The tool may be finished before its last events have been handled, so the loop turns a
    // little longer.
    testing_scene::Pump(30);
}

// A row pressed and moved by the real pointer: the drag starts with the drag cursor, held near the list's
// bottom edge the list scrolls on, and released over a row the part lands at that row's place.
TEST_F(RenameFrame, ARowDraggedToTheEdgeScrollsTheListAndLandsWhereReleased) {
    // Eight macros with seven underscores between them give fifteen parts, enough rows to overflow
    // the list.
    Frame->SetMacroText("%FileName_%yyyy_%mm_%dd_%hh_%nn_%ss_%FileNumber");
    Frame->RefreshList();
    Frame->Show();
    TvxCustomScene* scene = Frame->Scene();
    ASSERT_NE(scene, nullptr);
    // The pointer acts on the real window, so its handle has to exist before screen positions are
    // taken.
    ASSERT_TRUE(testing_scene::PumpUntil([&] { return scene->HandleAllocated(); }));
    testing_scene::Pump(200);
    EXPECT_EQ(Frame->Width(), 600);
    EXPECT_EQ(Frame->Height(), 475);
    TvxMacListBox* list = Frame->listRenameItems;
    TvxScrollBar* bar = list->VScrollBar();
    ASSERT_TRUE(bar && bar->Visible()) << "the rule's rows overflow the list";
    // The scroll position before the drag; the scrolling below is measured against it.
    const float top = bar->Value();
    const int count = int(Rows().size());
    // Turns a point inside an object into the two screen coordinates, as whole numbers with a
    // blank between, that the pointer tool expects.
    auto onScreen = [&](TvxVisualObject* o, float x, float y) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({x, y}));
        return std::to_string(int(p.X)) + " " + std::to_string(int(p.Y));
    };
    const std::string dragged = Part(0)->GetText();
    // Taken once before the press, so the following steps are counted from a fixed point even if
    // the row should move.
    const TvxPoint pressAt = scene->LocalToScreen(Row(0)->LocalToAbsolute({60, 20}));

    Xdo("mousemove " + onScreen(Row(0), 60, 20) + " mousedown 1");
    for (int i = 1; i <= 4; ++i)
        Xdo("mousemove " + std::to_string(int(pressAt.X)) + " " + std::to_string(int(pressAt.Y) + 6 * i));
    // The pointer went down in steps of 6 pixels to 24 in all, past the distance that separates a
    // drag from a click.
    EXPECT_EQ(Frame->DragRow(), Row(0));
    EXPECT_EQ(ScreenCursor(), lcl::crDrag);

    // Held in the list's bottom edge zone: the list scrolls down.
    for (int i = 0; i < 3; ++i) Xdo("mousemove " + onScreen(list, 60 + i, list->Height() - 8));
    // The pointer now rests, so the list has to go on scrolling by itself to get more than 40
    // beyond its start.
    EXPECT_TRUE(testing_scene::PumpUntil([&] { return bar->Value() > top + 40; }, 5000)) << bar->Value();

    // Back in the middle the scrolling stops; the row under the pointer is where the part goes.
    Xdo("mousemove " + onScreen(list, 60, list->Height() / 2));
    // A second small move, so that the list surely gets a move event from its middle and leaves
    // the scrolling zone.
    Xdo("mousemove " + onScreen(list, 62, list->Height() / 2));
    testing_scene::Pump(100);
    // Two readings with a pause between them show that the list has really come to rest; otherwise
    // the target row could change before the release.
    const float settled = bar->Value();
    testing_scene::Pump(100);
    EXPECT_EQ(bar->Value(), settled);
    // Uses the same point of the list that the pointer was moved to last.
    TvxMacListBoxItem* target = list->ItemByPoint(62, list->Height() / 2);
    ASSERT_NE(target, nullptr);
    // Read before the release, because the rows are in a different order afterwards.
    const int to = target->Index();
    EXPECT_GT(to, 2) << "a row that was below the view at the start";
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) expected.push_back(Part(i)->GetText());
    // Taking the part out first shifts the others up by one, so inserting at the target index puts
    // it exactly there. With A, B, C, D and target 2 the result is B, C, A, D.
    expected.erase(expected.begin());
    expected.insert(expected.begin() + to, dragged);

    Xdo("mouseup 1");
    // The cleared drag row marks the end of the drag; the pause after it lets the list follow.
    ASSERT_TRUE(testing_scene::PumpUntil([&] { return Frame->DragRow() == nullptr; }, 5000));
    testing_scene::Pump(100);
    std::vector<std::string> parts;
    for (int i = 0; i < count; ++i) parts.push_back(Part(i)->GetText());
    EXPECT_EQ(parts, expected);
    EXPECT_EQ(Rows().size(), size_t(count));
    EXPECT_EQ(Rows()[size_t(to)], Part(to)->DisplayName());
    // The drag cursor is set for the whole screen, so it would stay if the end of the drag did not
    // reset it.
    EXPECT_EQ(ScreenCursor(), lcl::crDefault);
    Frame->Hide();
}

TEST_F(RenameFrame, RuleFilesAreUtf16LinesAndReloadEqual) {
    const std::string file = Dir.File("rule.filerename");
    const std::string rule = "Ferien_Köln_%yyyy%mm%dd_%ImageNumber{offset=1;length=3}.%FileExtension";
    Frame->SetMacroText(rule);
    Frame->SaveRule(file);
    const std::string bytes = testkit::ReadFileBytes(file);
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE"));
    // The length is given because the zero bytes inside would otherwise end the string early.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
    // The rule is counted in UTF-8 bytes, where "ö" takes two, hence minus 1; plus 2 stands for CR
    // and LF. Each unit takes two bytes, and the mark in front adds 2 more.
    EXPECT_EQ(bytes.size(), 2 + 2 * (rule.size() - 1 + 2)) << "one UTF-16 unit per character";
    // Saving also makes the file the current rule: its name without folder and extension joins the
    // caption.
    EXPECT_EQ(Frame->Caption(), "Rename - rule");

    auto other = MakeOwned<TfraRename>();
    other->SetMacroText("%FileName");
    other->LoadRule(file);
    other->LoadRule(file);
    EXPECT_EQ(other->GetMacroText(), rule) << "loading twice replaces the parts";
    EXPECT_EQ(other->RuleFileName(), file);

    // A file the editor did not write: UTF-8 with its mark, several lines, trailing blanks.
    testkit::WriteFileBytes(file, "\xEF\xBB\xBF%FileName_x \r\n\r\n");
    // The mark in front is dropped, and so are the blank and both line breaks at the end, since
    // trailing characters up to code 32 do not belong to the rule.
    EXPECT_EQ(LoadRuleFile(file), "%FileName_x");
    EXPECT_THROW(LoadRuleFile(Dir.File("missing.filerename")), Exception);
    // LoadRuleFile only returns text, so neither the reading nor the failure changed the rule of
    // the open editor.
    EXPECT_EQ(other->GetMacroText(), rule);
}

TEST_F(RenameFrame, TheRuleMenuListsStoredRules) {
    // Checked before anything is written: the rules folder must lie inside the test's temporary
    // folder, or the test would put files among the user's own rules.
    ASSERT_EQ(UserRulesFolder().rfind(Dir.Path().string(), 0), 0u);
    std::filesystem::create_directories(UserRulesFolder());
    // Written in reverse order, so that the sorted menu does not simply repeat the order of
    // creation.
    SaveRuleFile(UserRulesFolder() + "b-rule.filerename", "%FileName");
    SaveRuleFile(UserRulesFolder() + "a-rule.filerename", "%FileNumber.%FileExtension");
    Frame->FillRulesMenu();
    // The second call has to replace the entries of the first, otherwise each rule would be listed
    // twice.
    Frame->FillRulesMenu();
    TMenuItem* items = Frame->pmMenu->Items();
    std::vector<std::string> captions;
    for (int i = 0; i < items->Count(); ++i) captions.push_back(items->Items(i)->Caption());
    // The fixed commands come first, then the rules by name, without folder and extension.
    EXPECT_EQ(captions, (std::vector<std::string>{"Edit as Text...", "-", "Load from File...", "Save to File...", "-",
                                                  "a-rule", "b-rule"}));
    // Clicking a rule entry loads its file, so the caption must still lead back to the right path.
    Entry(items, "a-rule")->Click();
    EXPECT_EQ(Frame->GetMacroText(), "%FileNumber.%FileExtension");
}

} // namespace
} // namespace zf
