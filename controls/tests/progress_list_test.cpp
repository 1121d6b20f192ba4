// Progress rows, their box and the list under its title bar, driven directly and through the framework's
// progress controller: limits, the percentage text in the user's locale, the bar's layout, pausing, closing
// with the fade (also delayed, of a row freed meanwhile), the title's count and folding.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "controls/delayed_click.h"
#include "controls/mac_path.h"
#include "controls/mac_text_box.h"
#include "controls/progress_list.h"
#include "controls/unit_services.h"
#include "framework/notifier_public.h"
#include "framework/progress.h"
#include "framework/queued_broadcast.h"
#include "rtl/main_queue.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/brush.h"
#include "vector/core/positions.h"

namespace zf {
namespace {

// Runs the rows against the real progress controller and a clock that is advanced by the test.
class ProgressTest : public testing::ControlsTest {
protected:
    TvxMacProgressListBox* list = nullptr;
    static void SetUpTestSuite() {
        ControlsTest::SetUpTestSuite();
        ControlSetInit();
    }
    void SetUp() override {
        ControlsTest::SetUp();
        // The notifier and the broadcast queues are set up before the list is created, as the
        // controller's requests reach the list's box through the framework.
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        // Time runs on by itself only while an animation waits, as it would on a real clock.
        SetTimerClock([this] { return aniThread && aniThread->AnimationCount() > 0 ? (now += 1) : now; });
        list = Create<TvxMacProgressListBox>(root);
        root->AddObject(list);
        list->SetTitle("Jobs");
    }
    void TearDown() override {
        // The list is taken out of the root before it is freed, so the root keeps no pointer to
        // it. The controller and then the queues are shut down after the list is gone.
        root->RemoveObject(list);
        list->Free();
        DoneProgressController();
        DoneAsyncBroadcastQueues();
        ControlsTest::TearDown();
    }
    TvxMultiProgressBox* Box() const { return list->ProgressBox(); }
    // Runs the main-thread queue for a while (the delayed clicks come from there).
    static void Pump(int rounds) {
        // Each round waits up to about 5 ms for queued work, so 60 rounds give a delayed click
        // ample time to arrive.
        for (int i = 0; i < rounds; ++i) CheckSynchronize(5);
    }
};

TEST_F(ProgressTest, ControllerRequestMakesARowAndAutoCloseAt100RemovesItAfterTheFade) {
    EXPECT_EQ(list->Title(), "Jobs (no processes)");
    TxomProgressItem* handle =
        ProgressController()->CreateProgressItem("job-1", "Export", "first file", true, true, true, true, false);
    ASSERT_NE(handle, nullptr);
    // The row is there when the request returns, with no pumping of the queue in between.
    ASSERT_EQ(list->ItemCount(), 1);
    TvxMacProgressItem* row = list->Items(0);
    EXPECT_EQ(row->ControllerItem(), handle);
    EXPECT_EQ(row->Text(), "Export");
    EXPECT_EQ(row->ProgressText(), "first file");
    EXPECT_EQ(list->Title(), "Jobs (1 process)");
    EXPECT_TRUE(ProgressController()->ProgressItemExists("job-1"));
    // The same identifier again: the same row, only its flags change.
    EXPECT_EQ(ProgressController()->CreateProgressItem("job-1", "Other", "", false, false, true, true, false),
              handle);
    EXPECT_EQ(list->ItemCount(), 1);
    // The second request passed false for the first two flags, and the existing row has taken them
    // over.
    EXPECT_FALSE(row->ShowPercentage());
    EXPECT_FALSE(row->CanPause());

    ProgressController()->UpdateProgress("job-1", 40);
    EXPECT_FLOAT_EQ(row->Percentage(), 40);
    // The fixture's clock moves on by 1 with each reading while an animation waits. The update to
    // 100 returns after the fade is over, so the difference is the fade's length in milliseconds,
    // give or take 40.
    const uint64_t before = now;
    ProgressController()->UpdateProgress("job-1", 100);
    EXPECT_NEAR(static_cast<double>(now - before), 200, 40) << "the row fades for 0.2 s before it goes";
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_EQ(list->Title(), "Jobs (no processes)");
    EXPECT_FALSE(ProgressController()->ProgressItemExists("job-1"));
    // Closing what is gone does nothing.
    ProgressController()->CloseProgress("job-1");
    ProgressController()->CloseProgress("job-1");
    EXPECT_EQ(list->ItemCount(), 0);
}

TEST_F(ProgressTest, ProducerRequestsPauseResumeAndCloseWithoutEchoingEvents) {
    ProgressController()->CreateProgressItem("job-2", "Upload", "", true, true, true, false, false);
    TvxMacProgressItem* row = list->Items(0);
    int pauses = 0, starts = 0;
    // These handlers stand for the user's side. A pause asked for by the producer changes the
    // status but must not come back as an event.
    row->SetOnPause([&](TObject*) { ++pauses; });
    row->SetOnStart([&](TObject*) { ++starts; });
    ProgressController()->PauseProgress("job-2");
    EXPECT_EQ(row->Status(), psPause);
    ProgressController()->ResumeProgress("job-2");
    EXPECT_EQ(row->Status(), psRunning);
    EXPECT_EQ(pauses + starts, 0);
    ProgressController()->UpdateText("job-2", "Upload 2");
    ProgressController()->HideProgress("job-2");
    EXPECT_EQ(row->Text(), "Upload 2");
    // Hiding concerns the progress display; the row itself stays in the list until it is closed.
    EXPECT_FALSE(row->ShowProgress());
    ProgressController()->CloseProgress("job-2");
    EXPECT_EQ(list->ItemCount(), 0);
    ProgressController()->CloseProgress("job-2");
    EXPECT_EQ(list->ItemCount(), 0);
}

TEST_F(ProgressTest, AUserCloseForgetsTheIdentifierAndTellsTheProducer) {
    TxomProgressItem* handle =
        ProgressController()->CreateProgressItem("job-3", "Print", "", true, true, true, false, false);
    int closes = 0;
    // What the controller wired is what the producer hears.
    auto wired = handle->OnClose();
    // SetOnClose replaces the handler, so the one already wired is saved first and called from the
    // new one. Without that call the producer would not hear of the close.
    handle->SetOnClose([&](TObject* Sender) {
        ++closes;
        wired(Sender);
    });
    list->Items(0)->DoClose();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_EQ(Box()->FindItem("job-3"), nullptr);
    // The identifier is forgotten by now, so this late update has to pass without effect.
    ProgressController()->UpdateProgress("job-3", 50);
}

TEST_F(ProgressTest, DisabledBoxLeavesTheControllerWithoutARow) {
    Box()->SetxomProgressEnabled(false);
    // A caller has to expect null here, since no box has taken the request.
    EXPECT_EQ(ProgressController()->CreateProgressItem("job-4", "X", "", true, true, true, true, false), nullptr);
    EXPECT_EQ(list->ItemCount(), 0);
}

TEST_F(ProgressTest, PercentageIsLimitedAndAutoCloseDecides) {
    TvxMacProgressItem* kept = list->AddProgress("Kept", "", 0);
    // Without AutoClose a row may stand at 100 and stay in the list, which is what lets the limits
    // be read back.
    kept->SetAutoClose(false);
    kept->SetPercentage(150);
    EXPECT_FLOAT_EQ(kept->Percentage(), 100);
    kept->SetPercentage(-3);
    EXPECT_FLOAT_EQ(kept->Percentage(), 0);
    EXPECT_EQ(list->ItemCount(), 1);
    // 250 is limited to 100, yet the row stays although AutoClose is on: the start value is stored
    // without the check that SetPercentage makes.
    TvxMacProgressItem* closing = list->AddProgress("Closing", "", 250);
    EXPECT_FLOAT_EQ(closing->Percentage(), 100) << "a new row stores its start as it stands";
    EXPECT_EQ(list->ItemCount(), 2);
    // Goes down to 50 first, so that the next write is a real step up. 150 is then limited to 100
    // and closes the row, which leaves just "Kept".
    closing->SetPercentage(50);
    closing->SetPercentage(150);
    EXPECT_EQ(list->ItemCount(), 1);
}

TEST_F(ProgressTest, PercentageTextFollowsDigitsAndTheLocale) {
    TvxMacProgressItem* row = list->AddProgress("Row", "", 42);
    row->SetDigits(0);
    EXPECT_EQ(row->PercentageText(), "42%");
    row->SetDigits(1);
    EXPECT_EQ(row->PercentageText(), "42.0%");
    // The returned text may be overwritten by the next setlocale call, so it is copied into a
    // string.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    // The text is made while the German locale is active, and the old locale is restored before
    // the check, so a failure cannot leave it switched for later tests.
    const std::string german = row->PercentageText();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(german, "42,0%");
}

TEST_F(ProgressTest, BarEndsBeforeTheVisibleIcons) {
    list->SetBounds(0, 0, 400, 200);
    TvxMacProgressItem* row = list->AddProgress("Row", "", 10);
    row->SetWidth(400);
    // The layout is brought up to date by hand, since the bar's right end depends on where the
    // icons stand.
    row->Realign();
    EXPECT_FLOAT_EQ(row->BarRect().Left, 50);
    // The row is 75 high: 37.5 + 2 - 5.5 = 34. The bar is 11 high, so its middle lies 2 below the
    // middle of the row.
    EXPECT_FLOAT_EQ(row->BarRect().Top, 75 / 2.0f + 2 - 5.5f);
    EXPECT_FLOAT_EQ(row->BarRect().Bottom - row->BarRect().Top, 11);
    EXPECT_FLOAT_EQ(row->BarRect().Right, row->PauseIcon()->Position()->X() - 8);
    // Hiding an icon moves the bar's end at once, to 8 before the next visible icon or, with none
    // left, to 400 - 8 = 392.
    row->SetCanPause(false);
    EXPECT_FLOAT_EQ(row->BarRect().Right, row->CloseIcon()->Position()->X() - 8);
    row->SetCanClose(false);
    EXPECT_FLOAT_EQ(row->BarRect().Right, row->Width() - 8);
}

TEST_F(ProgressTest, PauseIconSwitchesBetweenPauseAndResume) {
    TvxMacProgressItem* row = list->AddProgress("Row", "", 10);
    std::string events;
    row->SetOnPause([&](TObject*) { events += "pause "; });
    row->SetOnStart([&](TObject*) { events += "start "; });
    int listPauses = 0;
    list->SetOnItemPause([&](TObject* Sender) {
        EXPECT_EQ(Sender, row);
        ++listPauses;
    });
    TvxMacPath* icon = row->PauseIcon();
    icon->OnClick()(icon);
    EXPECT_EQ(row->Status(), psPause);
    // The same icon serves both ways: green while paused, when a click resumes, and light grey
    // while running.
    EXPECT_EQ(icon->Fill()->SolidColor(), 0xFF00E000u);
    icon->OnClick()(icon);
    EXPECT_EQ(row->Status(), psRunning);
    EXPECT_EQ(icon->Fill()->SolidColor(), 0xFFE0E0E0u);
    EXPECT_EQ(events, "pause start ");
    // The list passes on the pause but does not count the resume as one.
    EXPECT_EQ(listPauses, 1);
}

TEST_F(ProgressTest, DelayedCloseRunsLaterAndNeverReachesAFreedRow) {
    // Close relies on this handler to run the close later, while DoClose closes at once.
    ASSERT_NE(DelayedClickHandler, nullptr);
    TvxMacProgressItem* row = list->AddProgress("Row", "", 10);
    int closes = 0;
    row->SetOnClose([&](TObject*) { ++closes; });
    row->Close();
    EXPECT_EQ(closes, 0) << "the click that asked for it ends first";
    // Stops as soon as the row is gone; 200 rounds are the limit, so a close that does not arrive
    // fails the test instead of hanging it.
    for (int i = 0; i < 200 && list->ItemCount() > 0; ++i) Pump(1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(list->ItemCount(), 0);

    // Freed before its delayed close arrives.
    TvxMacProgressItem* gone = list->AddProgress("Gone", "", 10);
    gone->Close();
    // This frees the row while its close is still queued. Pumping afterwards must not touch it, so
    // a pending close has to be dropped with its row.
    Box()->RemoveItem(gone);
    EXPECT_EQ(list->ItemCount(), 0);
    Pump(60);
    // Closed by reaching 100 while its delayed close waits: it closes once.
    TvxMacProgressItem* twice = list->AddProgress("Twice", "", 10);
    twice->SetAutoClose(false);
    int twiceCloses = 0;
    twice->SetOnClose([&](TObject*) { ++twiceCloses; });
    twice->Close();
    // The direct close overtakes the queued one. The row is gone when the queue is pumped, and the
    // handler must not be called again.
    twice->DoClose();
    Pump(60);
    EXPECT_EQ(twiceCloses, 1);
}

TEST_F(ProgressTest, TitleCountsRowsAndFoldingShrinksToTheTitleBar) {
    list->AddProgress("A", "", 0);
    TvxMacProgressItem* b = list->AddProgress("B", "", 0);
    EXPECT_EQ(list->Title(), "Jobs (2 processes)");
    // The height is animated, so the clock is moved on past the end before it is measured: two
    // rows of 75 and the title bar of 24 make 174.
    Advance(300);
    EXPECT_FLOAT_EQ(list->Height(), 2 * 75 + 24);
    list->FoldIcon()->OnClick()(list->FoldIcon());
    // The state flips with the click, ahead of the animation that shrinks the list.
    EXPECT_TRUE(list->IsMinimized());
    Advance(300);
    EXPECT_FLOAT_EQ(list->Height(), 24);
    list->FoldIcon()->OnClick()(list->FoldIcon());
    EXPECT_FALSE(list->IsMinimized());
    Advance(300);
    EXPECT_FLOAT_EQ(list->Height(), 2 * 75 + 24);
    b->DoClose();
    EXPECT_EQ(list->Title(), "Jobs (1 process)");
}

TEST_F(ProgressTest, AutoHideHidesWithTheLastRowAndTheNextRowShowsTheListAgain) {
    list->SetAutoHide(true);
    // An empty list is hidden as soon as AutoHide is switched on, not just after a last row has
    // closed.
    EXPECT_FALSE(list->Visible());
    TvxMacProgressItem* row = list->AddProgress("A", "", 0);
    EXPECT_TRUE(list->Visible());
    row->DoClose();
    EXPECT_FALSE(list->Visible());
    list->AddProgress("B", "", 0);
    EXPECT_TRUE(list->Visible());
    // Being visible is not enough: the list also has to be fully opaque again after it was hidden.
    EXPECT_FLOAT_EQ(list->Opacity(), 1);
}

} // namespace
} // namespace zf
