// Files dropped by another window onto a drop target, through the real X server's drag and drop.
#include <gmock/gmock.h>

#include "platform/lcl/file_drag_drop.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/tests_gui/foreign_drag_source.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"

namespace zf::testing_lcl {
namespace {

using ::testing::ElementsAre;

// Drags files from a foreign window onto a probe control and checks which events the drop target
// raises, in what order and with what data. SetUp hooks handlers that write to FLog and store the
// dropped names, place and effect; the tests then move the pointer and pump messages until the
// source reports the end of the drag. The last test covers the sending side, where a missing file
// list or control prevents the drag.
std::vector<std::string> Names(TStringList* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->Count(); ++i) names.push_back(list->Strings(i));
    return names;
}

class FileDropTest : public LclGui {
protected:
    void SetUp() override {
        LclGui::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        MakeForm(100, 100, 300, 200, &FProbe);
        FTarget = Create<TxomDropFileTarget>(nullptr);
        FTarget->OnEnter = [this](TObject*) { FLog.push_back("enter"); };
        FTarget->OnLeave = [this](TObject*) { FLog.push_back("leave"); };
        FTarget->OnDragOver = [this](TObject*, lcl::TShiftState, lcl::TPoint, TxomDropEffect& effect) {
            // The number of drag-over events depends on the pointer's movement, so repeats are
            // folded into one entry to keep the log comparable.
            if (FLog.empty() || FLog.back() != "over") FLog.push_back("over");
            if (FRefuse) effect = deNone;
        };
        FTarget->OnDrop = [this](TObject* sender, lcl::TShiftState, lcl::TPoint at, TxomDropEffect& effect) {
            FLog.push_back("drop");
            // The names are copied out here, as the list belongs to the target.
            FDropped = Names(static_cast<TxomDropFileTarget*>(sender)->Files());
            FDropPoint = at;
            FDropEffect = effect;
        };
    }
    void TearDown() override {
        // FTarget is still null if SetUp stopped early. It is freed before the base fixture takes
        // down its part.
        if (FTarget) FTarget->Free();
        LclGui::TearDown();
    }

    TProbe* FProbe = nullptr;
    TxomDropFileTarget* FTarget = nullptr;
    // Read at each drag-over event, so a test can switch it without setting the handler again.
    bool FRefuse = false;
    std::vector<std::string> FLog;
    std::vector<std::string> FDropped;
    lcl::TPoint FDropPoint;
    TxomDropEffect FDropEffect = deNone;
};

TEST_F(FileDropTest, FilesDroppedOnTheTargetArriveWithTheirNamesAndPlace) {
    testkit::TempDir dir;
    std::string first = (dir.Path() / "Urlaub am Meer.jpg").string(), second = (dir.Path() / "снимок 2.png").string();
    testkit::WriteFileBytes(first, "a");
    testkit::WriteFileBytes(second, "b");
    FTarget->SetTarget(FProbe);
    TForeignSource source(600, 100, MakeUriList({first, second}), "");
    // Gives the source window time to appear before the pointer presses inside it at (650, 150).
    Pump(200);
    DragFromScreenTo(650, 150, FProbe, 150, 90);
    ASSERT_TRUE(PumpUntil([&] { return source.Ended; }));
    EXPECT_TRUE(source.Succeeded);
    EXPECT_THAT(FDropped, ElementsAre(first, second));
    // The handler receives screen coordinates, so the probe's (150, 90) has to be converted first.
    EXPECT_EQ(FDropPoint, FProbe->ClientToScreen({150, 90}));
    EXPECT_EQ(FDropEffect, deCopy);
    // A completed drop ends without "leave"; a refused drag, in the next test, ends with it.
    EXPECT_THAT(FLog, ElementsAre("enter", "over", "drop"));
}

TEST_F(FileDropTest, ARefusedDragIsNotDroppedAndWithoutATargetNothingIsTaken) {
    FTarget->SetTarget(FProbe);
    FRefuse = true;
    TForeignSource refused(600, 100, MakeUriList({"/tmp/a.png"}), "");
    Pump(200);
    DragFromScreenTo(650, 150, FProbe, 150, 90);
    ASSERT_TRUE(PumpUntil([&] { return refused.Ended; }));
    EXPECT_FALSE(refused.Succeeded);
    EXPECT_THAT(FLog, ::testing::Not(::testing::Contains("drop")));
    EXPECT_THAT(FLog, ::testing::Contains("leave"));

    FLog.clear();
    FRefuse = false;
    FTarget->SetTarget(nullptr);
    // Placed lower on the screen, because the first source window still exists at (600, 100).
    TForeignSource ignored(600, 300, MakeUriList({"/tmp/b.png"}), "");
    Pump(200);
    DragFromScreenTo(650, 350, FProbe, 150, 90);
    ASSERT_TRUE(PumpUntil([&] { return ignored.Ended; }));
    EXPECT_FALSE(ignored.Succeeded);
    EXPECT_TRUE(FLog.empty());
}

TEST_F(FileDropTest, FreeingTheTargetControlLeavesNoTarget) {
    TProbe* other = nullptr;
    TForm* form = MakeForm(450, 100, 100, 100, &other);
    FTarget->SetTarget(other);
    ASSERT_EQ(FTarget->Target(), other);
    // The form is freed by hand on the next line, so its entry must leave the fixture's list,
    // which would otherwise keep a dangling pointer.
    FForms.pop_back();
    form->Free(); // frees the probe it owns
    EXPECT_EQ(FTarget->Target(), nullptr);
    FTarget->SetTarget(FProbe); // and the old one is not touched on the way
    EXPECT_EQ(FTarget->Target(), FProbe);
}

TEST_F(FileDropTest, ASourceWithoutFilesStartsNoDrag) {
    auto source = MakeOwned<TxomDragFileSource>();
    EXPECT_EQ(source->DragTypes(), (TxomDragTypes{dtCopy, dtLink}));
    // No files yet, so no drag starts. The second call has a file but no control and ends the same
    // way.
    EXPECT_EQ(source->Execute(FProbe), drUnknown);
    source->Files()->Add("/tmp/x.png");
    EXPECT_EQ(source->Execute(nullptr), drUnknown);
    InitDragFileSource();
    EXPECT_NE(DragFileSource(), nullptr);
    DoneDragFileSource();
    EXPECT_EQ(DragFileSource(), nullptr);
}

} // namespace
} // namespace zf::testing_lcl
