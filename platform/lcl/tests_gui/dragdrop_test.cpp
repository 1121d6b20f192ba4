// Drag and drop with the real X server: files and text from another window (a plain GTK drag source, as
// another program would offer them), drags started by our controls, and drags of controls between controls.
#include <gmock/gmock.h>

#include <filesystem>

#include "foreign_drag_source.h"
#include "lcl_gui_fixture.h"
#include "platform/lcl/dragdrop.h"
#include "testkit/temp_dir.h"

namespace zf::testing_lcl {
namespace {

using ::testing::ElementsAre;

// The drop target: records its drag events with what they carry.
class DragDropTest : public LclGui {
protected:
    void SetUp() override {
        LclGui::SetUp();
        // A fatal check in the base SetUp leaves only that function, so the failure is tested here
        // before a form is made on a display that may not be there.
        if (HasFatalFailure()) return;
        MakeForm(100, 100, 300, 200, &FTarget);
        FTarget->SetDropTarget(true);
        FTarget->OnDragOver = [this](TObject*, TObject* source, int x, int y, TDragState state,
                                     bool& accept) {
            // Indexed by the value of TDragState, so the order of these names must match that of
            // the enum.
            static const char* states[] = {"enter", "leave", "move"};
            FLog.push_back(std::string("over ") + states[state] + " " + Describe(source));
            FLastOver = {x, y};
            // The target's answer for the pointer's current place; tests switch FAccept to refuse.
            accept = FAccept;
        };
        FTarget->OnDragDrop = [this](TObject*, TObject* source, int x, int y) {
            FLog.push_back("drop " + Describe(source));
            FDropPoint = {x, y};
            // Only a drag from outside the controls carries external data. For a dragged control
            // the cast gives null and FDropped stays as it was.
            if (auto* data = dynamic_cast<TExternalDragData*>(source)) FDropped = data->Files;
        };
    }

    std::string Describe(TObject* source) {
        // The cast of a null source is null too, so such a source falls through to "nothing". Any
        // other object that is not the target itself counts as "control".
        if (auto* data = dynamic_cast<TExternalDragData*>(source))
            return "files=" + std::to_string(data->Files.size()) + " text=" + data->Text;
        if (source == FTarget) return "self";
        return source ? "control" : "nothing";
    }

    // The start is in screen pixels and the end in the target's own coordinates: with the target's
    // form at 100,100, the end 150,90 is 250,190 on the screen.
    void DragFromScreen(int x, int y, int toX, int toY) { DragFromScreenTo(x, y, FTarget, toX, toY); }

    // Merges equal neighbours, since the number of move events depends on timing. Enter, move,
    // move, drop becomes enter, move, drop.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const std::string& e : FLog)
            if (kinds.empty() || kinds.back() != e) kinds.push_back(e);
        return kinds;
    }

    TProbe* FTarget = nullptr;
    bool FAccept = true;
    std::vector<std::string> FLog;
    std::vector<std::string> FDropped;
    lcl::TPoint FLastOver, FDropPoint;
};

// A path of more than 260 characters (and bytes) through folders with Cyrillic, CJK and spaces.
std::string LongNonLatinPath(const testkit::TempDir& dir) {
    // The length comes from nesting: each name stays below the 255 bytes that Linux file systems
    // commonly allow for one name.
    std::filesystem::path path = dir.Path();
    path /= "Фотографии из отпуска — море, горы и старый город (часть первая)";
    path /= "写真 海 山 旧市街 2024 夏の旅行 オリジナル データ";
    path /= "Ещё одна папка с очень длинным названием для проверки путей";
    path /= "и ещё одна, чтобы путь был длиннее двухсот шестидесяти знаков";
    std::filesystem::create_directories(path);
    path /= "снимок №17 — закат над заливом, вид с холма (исходник).jpg";
    // The file is really written, so the path also exists for code that looks at the disk.
    testkit::WriteFileBytes(path.string(), "jpeg");
    return path.string();
}

// Counts characters, not bytes. A Cyrillic letter takes two bytes in UTF-8, so size() would reach
// 260 long before the path has that many characters.
size_t CodePoints(const std::string& s) {
    return static_cast<size_t>(g_utf8_strlen(s.c_str(), -1));
}

TEST_F(DragDropTest, AFileFromAnotherWindowArrivesWithItsFullPath) {
    testkit::TempDir dir;
    std::string path = LongNonLatinPath(dir);
    ASSERT_GT(CodePoints(path), 260u);
    TForeignSource source(600, 100, MakeUriList({path}), "");
    Pump(200);
    // 650,150 lies inside the source window, which was placed at 600,100.
    DragFromScreen(650, 150, 150, 90);
    ASSERT_TRUE(PumpUntil([&] { return source.Ended; })) << "the drag never ended";
    EXPECT_TRUE(source.Succeeded);
    // The path travels as a URI list, so equality here also covers the encoding and decoding of
    // blanks and non-Latin letters.
    ASSERT_THAT(FDropped, ElementsAre(path));
    EXPECT_EQ(FDropPoint, (lcl::TPoint{150, 90}));
    std::vector<std::string> kinds = Kinds();
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds.front(), "over enter files=1 text=");
    EXPECT_EQ(kinds.back(), "drop files=1 text=");
    // Dropping is not leaving.
    EXPECT_THAT(kinds, ::testing::Not(::testing::Contains(::testing::StartsWith("over leave"))));
}

TEST_F(DragDropTest, TextFromAnotherWindowArrivesAsText) {
    TForeignSource source(600, 100, "", "Текст ✓ dragged");
    Pump(200);
    DragFromScreen(650, 150, 40, 30);
    ASSERT_TRUE(PumpUntil([&] { return source.Ended; }));
    EXPECT_TRUE(source.Succeeded);
    EXPECT_TRUE(FDropped.empty());
    // Text arrives through the same event as files, with an empty file list and its UTF-8
    // unchanged.
    EXPECT_EQ(Kinds().back(), "drop files=0 text=Текст ✓ dragged");
}

TEST_F(DragDropTest, ARefusedDragIsNotDroppedAndIsToldWhenItLeaves) {
    FAccept = false;
    TForeignSource source(600, 100, MakeUriList({"/tmp/a.png"}), "");
    Pump(200);
    DragFromScreen(650, 150, 150, 90);
    ASSERT_TRUE(PumpUntil([&] { return source.Ended; }));
    // The refusal must reach the other side as well: the source learns that its drag failed.
    EXPECT_FALSE(source.Succeeded);
    EXPECT_TRUE(FDropped.empty());
    EXPECT_THAT(FLog, ::testing::Not(::testing::Contains(::testing::StartsWith("drop"))));

    // Accepting, then moving out again and letting go elsewhere: a leave, no drop.
    FAccept = true;
    FLog.clear();
    // The same source is dragged again, so its flags are reset; otherwise the wait for Ended would
    // return at once with the old result.
    source.Ended = false;
    source.Failed = false;
    // The button stays down between the separate xdotool calls. The first short moves start the
    // drag, and x 300 and 250 lie over the target, which covers 100 to 399.
    Xdo("mousemove 650 150 mousedown 1");
    for (int x : {660, 670, 500, 300, 250})
        Xdo("mousemove " + std::to_string(x) + " 190");
    Pump(100);
    // x 500 is already past the target's right edge, so the leave is due before the button is
    // released.
    for (int x : {500, 700, 760})
        Xdo("mousemove " + std::to_string(x) + " 190");
    Pump(100);
    Xdo("mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return source.Ended; }));
    // The leave may arrive after the source has ended, so it gets up to another second. The result
    // is not checked here because the comparison below reports a missing leave more clearly.
    PumpUntil([&] { return !FLog.empty() && FLog.back().rfind("over leave", 0) == 0; }, 1000);
    ASSERT_FALSE(FLog.empty());
    EXPECT_EQ(FLog.front(), "over enter files=1 text=");
    EXPECT_EQ(FLog.back(), "over leave files=1 text=");
}

TEST_F(DragDropTest, OurControlsDragFilesAndTextToOthers) {
    testkit::TempDir dir;
    std::string path = LongNonLatinPath(dir);
    TForm* sourceForm = nullptr;
    TProbe* sourceProbe = nullptr;
    sourceForm = MakeForm(600, 100, 120, 120, &sourceProbe);
    (void)sourceForm;
    bool finished = false, dropped = false;
    sourceProbe->OnMouseDown = [&](TObject*, lcl::TMouseButton, lcl::TShiftState, int, int) {
        // The drag starts from within the mouse press, and the callback reports later whether it
        // was dropped. It writes to locals of the test, so the test has to wait for it before it
        // goes on.
        StartDragFiles(sourceProbe, {path, "/tmp/second file.txt"}, [&](bool d) {
            finished = true;
            dropped = d;
        });
    };
    DragFromScreen(650, 150, 100, 60);
    ASSERT_TRUE(PumpUntil([&] { return finished; }));
    EXPECT_TRUE(dropped);
    // Both files arrive in the order given, the long path as well as the one with a blank.
    EXPECT_THAT(FDropped, ElementsAre(path, "/tmp/second file.txt"));

    // Text, to the same target.
    finished = false;
    // Cleared together with the finished flag, so the text drag is not judged by what the file
    // drag left behind.
    FLog.clear();
    sourceProbe->OnMouseDown = [&](TObject*, lcl::TMouseButton, lcl::TShiftState, int, int) {
        StartDragText(sourceProbe, "plain words", [&](bool d) {
            finished = true;
            dropped = d;
        });
    };
    DragFromScreen(650, 150, 100, 60);
    ASSERT_TRUE(PumpUntil([&] { return finished; }));
    EXPECT_TRUE(dropped);
    EXPECT_EQ(Kinds().back(), "drop files=0 text=plain words");
}

// A control that drags itself once the mouse has moved, with an image.
class TDraggable : public TProbe {
public:
    explicit TDraggable(TComponent* AOwner) : TProbe(AOwner) {}
    std::vector<std::string> Ends;
    // The drag object is handed back through the reference parameter, with this control as its
    // owner.
    void DoStartDrag(TDragObject*& DragObject) override {
        DragObject = Create<TDragObject>(this);
        // Premultiplied means that red may not exceed alpha, so full red at alpha 0x80 is stored
        // as 0x80. The buffer must hold exactly the 32 by 16 pixels named in the next call.
        std::vector<uint32_t> pixels(32 * 16, 0x80800000u); // half-transparent red, premultiplied
        DragObject->SetDragImage(pixels.data(), 32, 16, 1, 1);
    }
    // Target is null when no control took the drop. Otherwise X and Y are in the target's
    // coordinates, as the "120,70" below shows.
    void DoEndDrag(TObject* Target, int X, int Y) override {
        Ends.push_back(std::string(Target ? "on target" : "nowhere") + " " + std::to_string(X) + "," +
                       std::to_string(Y));
    }
};

TEST_F(DragDropTest, ControlsDragThemselvesToOtherControls) {
    TForm* sourceForm = MakeForm(600, 100, 120, 120);
    auto* draggable = Create<TDraggable>(sourceForm);
    draggable->SetParent(sourceForm);
    draggable->SetBounds(0, 0, 120, 120);
    draggable->OnMouseDown = [&](TObject*, lcl::TMouseButton, lcl::TShiftState, int, int) {
        // With false the drag does not start at the press but waits until the pointer has moved
        // past the threshold of 5 pixels.
        draggable->BeginDrag(false, 5);
    };
    Pump(100);
    DragFromScreen(650, 150, 120, 70);
    ASSERT_TRUE(PumpUntil([&] { return !draggable->Ends.empty(); }));
    EXPECT_THAT(draggable->Ends, ElementsAre("on target 120,70"));
    std::vector<std::string> kinds = Kinds();
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "over enter control");
    EXPECT_EQ(kinds.back(), "drop control");
    // The control must have left its dragging state by the time the end was reported, or the next
    // press could not begin a new drag.
    EXPECT_FALSE(draggable->Dragging());

    // A press and release without moving starts no drag; the drag ends with no target.
    draggable->Ends.clear();
    FLog.clear();
    // The pointer never passes the threshold, so the target sees nothing, yet DoEndDrag still runs
    // once with no target. Code that prepares something at the press can rely on that call to undo
    // it.
    Xdo("mousemove 650 150 click 1");
    ASSERT_TRUE(PumpUntil([&] { return !draggable->Ends.empty(); }));
    EXPECT_THAT(draggable->Ends, ElementsAre(::testing::StartsWith("nowhere")));
    EXPECT_TRUE(FLog.empty());
}

} // namespace
} // namespace zf::testing_lcl
