// The ComCtrls library: a script builds a form with a page control holding a list view and a tree view,
// reads back what it set, and its handlers take the controls' events (var parameters answer back); wrong
// objects are script errors; zf-script runs such a script on the display.
#include <gtest/gtest.h>

#include <glib.h>

#include <filesystem>
#include <thread>

#include "platform/lcl/application.h"
#include "platform/lcl/range_controls.h"
#include "platform/lcl/tree_view.h"
#include "platform/script/gui/window_libraries.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Shared by the tests below. The application is started once for the suite, while each script gets
// a scripter of its own, so no variables or handlers pass from one test to the next.
class ComCtrlsLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Turns off GTK's accessibility bridge, which would otherwise look for a session service
        // that a test machine may not have. The variable is read when the toolkit starts, so it
        // must be set before InitApplication.
        g_setenv("NO_AT_BRIDGE", "1", TRUE);
        InitApplication();
        // Without this the scripts' uses clauses and LoadScripterLibrary would not find Controls,
        // Forms or ComCtrls.
        RegisterWindowLibraries();
    }
    // Runs the script; its WriteLn lines.
    static std::vector<std::string> Run(const std::string& source) {
        // The scripter lives only for this call, so handlers that the script assigned stop
        // answering on return. An error passes through to the caller and the lines written until
        // then are lost.
        TatPascalScripter s;
        std::vector<std::string> lines;
        s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
        s.SetSourceCode(source);
        s.Execute();
        return lines;
    }
    // The class to give AddObject for a tree that the test made itself. FindClass returns a const
    // pointer and AddObject wants a plain one, hence the cast.
    static TatClass* TreeClass() { return const_cast<TatClass*>(LoadScripterLibrary("ComCtrls")->FindClass("ttreeview")); }
    // Runs a script that should fail and returns its error as text. A script runtime error gives
    // its bare text; any other exception gets its class name in front, as in "EListError: List
    // index (5) out of bounds". The script error must be caught first, before the general handler
    // can take it.
    static std::string ErrorOf(const std::string& source) {
        try {
            Run(source);
        } catch (const EatScripterRuntime& e) {
            return e.ErrorText();
        } catch (const Exception& e) {
            // The toolkit's own errors reach the host as they were raised.
            return std::string(e.ClassName()) + ": " + e.Message();
        }
        // Matches none of the expected texts, so a script that wrongly succeeds fails its test.
        return "no error";
    }
};

// Builds the form every script here starts from.
const char* const kBuild = R"(
uses Controls, Forms, ComCtrls;
var
  Form: TForm; Pages: TPageControl; FilesPage, FoldersPage: TTabSheet;
  Files: TListView; Folders: TTreeView; Item: TListItem; Root, Node: TTreeNode;

procedure Build;
begin
  Form := TForm.Create(nil);
  Form.SetBounds(50, 50, 400, 300);
  Pages := TPageControl.Create(Form);
  Pages.Parent := Form;
  Pages.SetBounds(0, 0, 400, 300);
  FilesPage := TTabSheet.Create(Form);
  FilesPage.Caption := 'Files';
  FilesPage.PageControl := Pages;
  FoldersPage := TTabSheet.Create(Form);
  FoldersPage.Caption := 'Folders';
  FoldersPage.PageControl := Pages;

  Files := TListView.Create(Form);
  Files.Parent := FilesPage;
  Files.ViewStyle := vsReport;
  Files.Columns.Add.Caption := 'Name';
  Files.Columns.Add.Caption := 'Size';
  Item := Files.Items.Add;
  Item.Caption := 'a.jpg';
  Item.SubItems.Add('12 KB');
  Item := Files.Items.Add;
  Item.Caption := 'b.png';
  Item.SubItems.Add('3 KB');

  Folders := TTreeView.Create(Form);
  Folders.Parent := FoldersPage;
  Root := Folders.Items.Add(nil, 'Pictures');
  Folders.Items.AddChild(Root, '2024');
  Node := Folders.Items.AddChild(Root, '2025');
  Folders.Items.AddChild(Node, 'Summer');
end;
)";

// Covers reading and writing without events. The script first asks for item 2 of two items, which
// shows that a toolkit error can be caught inside a script as an Exception with its message.
TEST_F(ComCtrlsLibrary, AScriptBuildsAFormAndReadsBackWhatItSet) {
    std::vector<std::string> lines = Run(std::string(kBuild) + R"(
begin
  Build;
  try
    Files.Items.Item(2);
  except
    on E: Exception do WriteLn('caught ', E.Message);
  end;
  WriteLn(Pages.PageCount, ' pages, active ', Pages.ActivePage.Caption, ', second ', Pages.Pages(1).Caption);
  Pages.ActivePageIndex := 1;
  WriteLn('active ', Pages.ActivePageIndex, ' ', FoldersPage.PageIndex, ' ', Pages.ActivePage = FoldersPage);
  WriteLn(Files.ViewStyle = vsReport, ' ', Files.Columns.Count, ' columns: ', Files.Columns.Items(1).Caption);
  WriteLn(Files.Items.Count, ' items: ', Files.Items.Item(1).Caption, ' ', Files.Items.Item(1).SubItems.Get(0));
  Files.Selected := Files.Items.Item(1);
  WriteLn('selected ', Files.ItemIndex, ' ', Files.Selected.Caption, ' ', Files.Items.Item(1).Selected);
  Files.Items.Item(1).Delete;
  WriteLn('after delete ', Files.Items.Count, ' ', Files.ItemIndex, ' ', Files.Selected = nil);
  WriteLn(Folders.Items.Count, ' nodes, first ', Folders.Items.GetFirstNode.Text, ' with ', Root.Count);
  WriteLn('level ', Folders.Items.Item(3).Text, ' ', Folders.Items.Item(3).Level, ' parent ', Node.Parent.Text);
  Root.Expand(False);
  WriteLn('expanded ', Root.Expanded, ' ', Node.Expanded, ' ', Node.IsVisible);
  Folders.Selected := Node.GetFirstChild;
  WriteLn('selected ', Folders.Selected.Text, ' and ', Node.Expanded);
  Form.Free;
end.)");
    // Folders.Items counts the whole tree in display order (Pictures 0, 2024 1, 2025 2, Summer 3),
    // so it gives 4 where Root.Count gives 2 direct children. Summer is at level 2 because the top
    // node is level 0. Deleting the selected item leaves ItemIndex at -1 and Selected nil. The
    // last line shows that selecting a node inside a closed parent opens that parent.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "caught List index (2) out of bounds",
                         "2 pages, active Files, second Folders",
                         "active 1 1 TRUE",
                         "TRUE 2 columns: Size",
                         "2 items: b.png 3 KB",
                         "selected 1 b.png TRUE",
                         "after delete 1 -1 TRUE",
                         "4 nodes, first Pictures with 2",
                         "level Summer 2 parent Pictures",
                         "expanded TRUE FALSE TRUE",
                         "selected Summer and TRUE",
                     }));
}

// The handlers are assigned after Build, so the lines come only from the changes made in the main
// block, not from building the form.
TEST_F(ComCtrlsLibrary, ScriptHandlersTakeTheEventsAndAnswerThroughVarParameters) {
    std::vector<std::string> lines = Run(std::string(kBuild) + R"(
var Track: TTrackBar;

procedure Changing(Sender: TObject; Node: TTreeNode; var AllowChange: Boolean);
begin
  AllowChange := Node.Text <> '2024';
  WriteLn('changing to ', Node.Text, ' ', AllowChange);
end;

procedure Changed(Sender: TObject; Node: TTreeNode);
begin
  WriteLn('changed to ', Node.Text);
end;

procedure ItemSelected(Sender: TObject; Item: TListItem; Selected: Boolean);
begin
  WriteLn('item ', Item.Caption, ' ', Selected);
end;

procedure PageChanged(Sender: TObject);
begin
  WriteLn('page ', Pages.ActivePage.Caption, ' ', Sender = Pages);
end;

procedure Tracked(Sender: TObject);
begin
  WriteLn('track ', Track.Position);
end;

begin
  Build;
  Folders.OnChanging := Changing;
  Folders.OnChange := Changed;
  Folders.Selected := Root.Item(0);
  Folders.Selected := Node;
  Files.OnSelectItem := ItemSelected;
  Files.ItemIndex := 0;
  Files.ItemIndex := 1;
  Pages.OnChange := PageChanged;
  Pages.SelectNextPage(True);
  Track := TTrackBar.Create(Form);
  Track.Max := 4;
  Track.OnChange := Tracked;
  Track.Position := 9;
  Form.Free;
end.)");
    // 2024 is refused, so no "changed to 2024" follows; 2025 is allowed and gives both lines.
    // Going from item 0 to item 1 reports a.jpg as unselected before b.png as selected. The track
    // bar was asked for 9 with Max at 4, so the handler already reads the limited position 4.
    EXPECT_EQ(lines, (std::vector<std::string>{"changing to 2024 FALSE", "changing to 2025 TRUE", "changed to 2025",
                                               "item a.jpg TRUE", "item a.jpg FALSE", "item b.png TRUE",
                                               "page Folders TRUE", "track 4"}));
}

// Does not use Run, because the scripter has to stay alive while the test presses the buttons from
// C++: once it is gone, the script's routine would no longer be asked.
TEST_F(ComCtrlsLibrary, UpDownStepsAskTheScript) {
    TatPascalScripter s;
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s.SetSourceCode(R"(
uses Controls, ComCtrls;
var Steps: TUpDown;
procedure Stepping(Sender: TObject; var AllowChange: Boolean; NewValue: Integer; Direction: Integer);
begin
  AllowChange := NewValue <= 2;
  WriteLn('step to ', NewValue, ' up ', Direction = updUp);
end;
begin
  Steps := TUpDown.Create(nil);
  Steps.Increment := 2;
  Steps.OnChangingEx := Stepping;
  Result := Steps;
end.)");
    // The script hands the control out through Result. It was created without an owner, so it
    // belongs to the script and is not freed here.
    auto* steps = static_cast<TUpDown*>(VarToObject(s.Execute()));
    ASSERT_NE(steps, nullptr);
    // From 0 with an increment of 2: the first step asks for 2 and is allowed; the second asks for
    // 4, is refused and leaves the position at 2; the step down asks for 0 and is allowed.
    steps->StepUp();
    steps->StepUp();
    steps->StepDown();
    EXPECT_EQ(steps->Position(), 0);
    // The refused step is logged too, since the handler is asked before the position changes.
    EXPECT_EQ(lines, (std::vector<std::string>{"step to 2 up TRUE", "step to 4 up TRUE", "step to 0 up FALSE"}));
}

// Each case puts one wrong statement into an otherwise good script and looks for a part of the
// error text, so the class name in front of toolkit errors does not matter unless the case names
// it.
TEST_F(ComCtrlsLibrary, WrongObjectsAndIndexesAreScriptErrors) {
    struct Case {
        const char* Body;
        const char* Error;
    };
    // The first two are stopped by the class check on a property and on a method argument, the
    // next two by the toolkit. The sheet in the fourth case was never given a page control and is
    // refused all the same. The last one works because deleting Root deletes Node below it, and
    // the script's variable is then recognised as stale.
    const Case cases[] = {
        {"Files.Selected := Root;", "Object of class TTreeNode is not a TListItem"},
        {"Folders.Items.AddChild(Files.Items.Item(0), 'x');", "Object of class TListItem is not a TTreeNode"},
        {"WriteLn(Files.Items.Item(5).Caption);", "EListError: List index (5) out of bounds"},
        {"Pages.ActivePage := TTabSheet.Create(Form);", "The page belongs to another page control"},
        {"Root.Free;", "Cannot free TTreeNode: the program owns it"},
        {"Root.Delete; WriteLn(Node.Text);", "Object reference is not valid (the object was freed)"},
    };
    for (const Case& c : cases) {
        // The finally part frees the form even though the statement fails, so windows do not pile
        // up from case to case; the error still leaves the script afterwards.
        std::string error = ErrorOf(std::string(kBuild) + "begin Build; try " + c.Body + " finally Form.Free; end; end.");
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Body << ": " << error;
    }
}

// Runs scripts on a second thread and expects each to stop with the main thread error before it
// touches a control.
TEST_F(ComCtrlsLibrary, ControlsAnswerOnlyTheMainThread) {
    // Created and filled here, on the main thread, so that the worker has an existing control to
    // reach for.
    Owned<TTreeView> tree = MakeOwned<TTreeView>();
    tree->Items()->Add(nullptr, "root");
    // Written only by the worker and read only after join, so it needs no lock.
    std::vector<std::string> errors;
    TatClass* treeClass = TreeClass();
    std::thread worker([&] {
        // One script for each kind of access: a property read, a property write and a constructor.
        for (const char* body : {"WriteLn(Tree.Items.Count);", "Tree.ShowButtons := False;", "TProgressBar.Create(nil);"}) {
            TatPascalScripter s;
            // Stands in for a uses clause, which these one-line scripts do not have; TProgressBar
            // would be an unknown name without it.
            s.AddLibrary("ComCtrls");
            s.AddObject("Tree", tree.get(), treeClass);
            s.SetSourceCode(std::string("begin ") + body + " end.");
            try {
                s.Execute();
                // Reached only when a script got through, so that the comparison below shows which
                // one it was.
                errors.push_back("none");
            } catch (const EatScripterRuntime& e) {
                errors.push_back(e.ErrorText());
            }
        }
    });
    worker.join();
    EXPECT_EQ(errors, std::vector<std::string>(3, kMainThreadError));
    // The write was stopped before the setter ran, so the property still has its initial value.
    EXPECT_TRUE(tree->ShowButtons());
}

// The script's handler is chained behind the program's and refuses every change. The test selects
// the same node twice, with the scripter alive and after it is gone.
TEST_F(ComCtrlsLibrary, AHandlerOfAFreedScripterNeitherRunsNorAnswers) {
    Owned<TTreeView> tree = MakeOwned<TTreeView>();
    TTreeNode* root = tree->Items()->Add(nullptr, "root");
    std::vector<std::string> program;
    // Set before the script runs, so that the script's assignment finds a handler to keep. It
    // never touches the allow parameter, so a refusal can only come from the script.
    tree->OnChanging = [&](TObject*, TTreeNode* n, bool&) { program.push_back("program " + n->Text()); };
    {
        // The inner block ends the scripter's life while the tree, with the chained handler still
        // in OnChanging, lives on.
        TatPascalScripter s;
        s.AddObject("Tree", tree.get(), TreeClass());
        s.SetSourceCode(R"(
uses ComCtrls;
procedure Refuse(Sender: TObject; Node: TTreeNode; var AllowChange: Boolean);
begin
  AllowChange := False;
end;
begin
  Tree.OnChanging := Refuse;
end.)");
        s.Execute();
        // The program's handler logs its line, then Refuse sets AllowChange to False and the
        // selection stays empty.
        tree->SetSelected(root);
        EXPECT_EQ(tree->Selected(), nullptr) << "the script refused";
    }
    // The same call now succeeds: the routine does not run, the marshal leaves allow alone, and
    // the initial answer stands.
    tree->SetSelected(root);
    EXPECT_EQ(tree->Selected(), root) << "its scripter gone, the script's answer is no longer asked";
    // One line for each attempt: the program's handler ran both times, with the script's routine
    // behind it and without.
    EXPECT_EQ(program, (std::vector<std::string>{"program root", "program root"})) << "the program's handler stays first";
}

// Runs a script file in a separate zf-script process, so the runner's own start of the display and
// its handling of ExitCode are tested too.
TEST_F(ComCtrlsLibrary, ZfScriptRunsAWindowScript) {
    testkit::TempDir dir;
    std::string script = dir.File("views.pas");
    // Checked is set before Checkboxes is turned on, which shows that the item keeps its mark
    // while no boxes are displayed.
    testkit::WriteFileBytes(script, std::string(kBuild) + R"(
begin
  Build;
  Files.Items.Item(0).Checked := True;
  Files.Checkboxes := True;
  WriteLn(Files.Items.Item(0).Caption, ' checked ', Files.Items.Item(0).Checked);
  Folders.FullExpand;
  WriteLn(Folders.Items.Item(3).Text, ' visible ', Folders.Items.Item(3).IsVisible);
  WriteLn(Pages.PageCount, ' ', Pages.ActivePage.Caption);
  ExitCode := Folders.Items.Count;
  Form.Free;
end.)");
    // zf-script is built beside this test program.
    std::string runner = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zf-script").string();
    // A value the script does not produce, so a run that never reports a status cannot pass.
    int status = -1;
    // The quotes keep paths with spaces whole, and error output is joined to the normal output so
    // that a failing check prints it.
    std::string out = testkit::RunTool("'" + runner + "' '" + script + "' 2>&1", &status);
    // The script sets ExitCode to the number of nodes: Pictures, 2024, 2025 and Summer make 4.
    EXPECT_EQ(status, 4) << out;
    // Searched for rather than compared whole, because the toolkit may write messages of its own
    // around these lines. Summer is visible only because FullExpand opened both levels above it.
    EXPECT_NE(out.find("a.jpg checked TRUE\nSummer visible TRUE\n2 Files\n"), std::string::npos) << out;
}

} // namespace
} // namespace zf
