/*
 * Drives the progress controller and TxomProgress against a fake box that records what reaches it.
 * Calls on the controller go out as notifications that the box applies to the item with that
 * identifier; button presses travel the other way, from the item through the controller to its
 * listeners. A TMessageLog listens beside the box, so tests can compare what was sent with what
 * the box did. The controller is a shared object that is discarded after each test, and the worker
 * test needs the main thread to keep pumping, because the box is to be called only there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "framework/element_tree.h"
#include "framework/progress.h"
#include "framework/xom_thread.h"
#include "rtl/tests/bounded_wait.h"

namespace zf {

namespace {

// Stands in for the control set's progress box: keeps one record per item and a log of what reached it.
class TFakeProgressBox : public TxomProgressBoxReceiver {
    ZF_CLASS(TFakeProgressBox, TxomProgressBoxReceiver)
public:
    struct TState {
        // The record owns the item; the controller and the tests only borrow the pointer, which
        // dies when the record is erased.
        Owned<TxomProgressItem> Item;
        TRequest Request;
        // No test sends a negative percentage, so -1 means that none has arrived.
        float Percentage = -1;
        std::string Text;
        std::string ProgressText;
        bool Visible = true;
        bool Paused = false;
        bool CanClose = false;
        bool AutoClose = false;
    };

    using TxomProgressBoxReceiver::TxomProgressBoxReceiver;

    // A map keeps references to a record valid while other identifiers are added or erased, and
    // tests hold such references.
    std::map<std::string, TState> Items;
    std::vector<std::string> Log;
    int AddCount = 0;
    // Atomic because a call arriving on the wrong thread would count from that thread.
    std::atomic<int> OffMainThread = 0;

    // Throws for an unknown identifier, so the handlers below look for the record first.
    TState& At(const std::string& id) { return Items.at(id); }
    // The user presses a button of the item.
    void UserCloses(const std::string& id) {
        // The item reports first, while it still exists; erasing the record destroys it. The
        // record has to be erased here because the box doesn't act on the user's own close when it
        // comes back.
        At(id).Item->DoClose();
        Items.erase(id);
    }

protected:
    TxomProgressItem* AddProgress(const TRequest& request) override {
        Check();
        ++AddCount;
        Log.push_back("add " + request.Text);
        // Creates the record, or reuses one with the same identifier, in which case the reset
        // below destroys the older item.
        TState& state = Items[request.ID];
        state.Item.reset(Create<TxomProgressItem>());
        state.Request = request;
        state.Text = request.Text;
        state.ProgressText = request.ProgressText;
        state.CanClose = request.CanClose;
        state.AutoClose = request.AutoClose;
        // Only lent to the caller; the record remains the owner.
        return state.Item.get();
    }
    bool HasProgressItem(const std::string& id) override {
        Check();
        return Items.contains(id);
    }
    void ProgressChanged(const std::string& id, float percentage) override {
        Check();
        // The cast cuts off the fraction, so 11.1 is logged as "percent 11". The entry is written
        // even for an unknown identifier, which makes a misdirected notification visible in the
        // log.
        Log.push_back("percent " + std::to_string(static_cast<int>(percentage)));
        if (Items.contains(id)) At(id).Percentage = percentage;
    }
    void TextChanged(const std::string& id, const std::string& text) override {
        Check();
        Log.push_back("text " + text);
        if (Items.contains(id)) At(id).Text = text;
    }
    void ProgressTextChanged(const std::string& id, const std::string& progressText) override {
        Check();
        Log.push_back("progressText " + progressText);
        if (Items.contains(id)) At(id).ProgressText = progressText;
    }
    void VisibleChanged(const std::string& id, bool visible) override {
        Check();
        Log.push_back(visible ? "reveal" : "hide");
        if (Items.contains(id)) At(id).Visible = visible;
    }
    void CanCloseChanged(const std::string& id, bool value) override {
        Check();
        Log.push_back(std::string("canClose ") + (value ? "1" : "0"));
        if (Items.contains(id)) At(id).CanClose = value;
    }
    void AutoCloseChanged(const std::string& id, bool value) override {
        Check();
        Log.push_back(std::string("autoClose ") + (value ? "1" : "0"));
        if (Items.contains(id)) At(id).AutoClose = value;
    }
    void CloseRequested(const std::string& id) override {
        Check();
        Log.push_back("close");
        // Removes the record without calling DoClose, so a close from the program's side isn't
        // reported as a press by the user.
        Items.erase(id);
    }
    void PauseRequested(const std::string& id) override {
        Check();
        Log.push_back("pause");
        if (Items.contains(id)) At(id).Paused = true;
    }
    void ResumeRequested(const std::string& id) override {
        Check();
        Log.push_back("resume");
        if (Items.contains(id)) At(id).Paused = false;
    }

private:
    void Check() {
        // Counts instead of failing on the spot, so the test can check the total on the main
        // thread once the workers are done.
        if (!IsMainThread()) ++OffMainThread;
    }
};

ZF_IMPLEMENT_CLASS(TFakeProgressBox)

// Every message on the controller as "command ExternalRequest" (the flag only where it is sent).
struct TMessageLog {
    explicit TMessageLog(TxomProgressController* controller) : Receiver(controller->CreateReceiver()) {
        // The callback holds this, so the log must not be copied or moved while its receiver is
        // alive.
        Receiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement* data) {
            // Once false it stays false, so a single wrong sender among many messages is still
            // seen at the end.
            SenderIsController = SenderIsController && sender == ProgressController();
            // Empty for commands that carry no such flag, such as "updateText". True marks a call
            // made on the controller and false a button press on the item.
            Variant external = data->GetProp("ExternalRequest");
            Lines.push_back(VarIsEmpty(external) ? command
                                                 : command + (external.AsBoolean() ? " external" : " user"));
        });
    }
    Owned<TxomNotifyReceiver> Receiver;
    std::vector<std::string> Lines;
    bool SenderIsController = true;
};

class TProgressWorker : public TxomThread {
    ZF_CLASS(TProgressWorker, TxomThread)
public:
    explicit TProgressWorker(std::function<void()> work = nullptr) : TxomThread(false), FWork(std::move(work)) {}
    // Needs a function to have been given: calling an empty std::function throws.
    void DoExecute() override { FWork(); }

private:
    std::function<void()> FWork;
};

ZF_IMPLEMENT_CLASS(TProgressWorker)

class ProgressTest : public ::testing::Test {
protected:
    // The box exists before the test body runs, so the first request already finds somebody to
    // answer.
    void SetUp() override { Box = MakeOwned<TFakeProgressBox>(); }
    void TearDown() override {
        // The box goes before the controller it listens to. A test that has already dropped it
        // loses nothing by the second reset.
        Box.reset();
        DoneProgressController();
    }
    Owned<TFakeProgressBox> Box;
};

bool PumpUntil(const std::function<bool()>& done) {
    // Runs the calls queued for the main thread between checks; without that, work waiting for
    // this thread could not finish. Returns false if the condition wasn't met in time.
    return threadtest::WaitUntil(done, [] { CheckSynchronize(10); });
}

} // namespace

TEST_F(ProgressTest, ControllerCreatesUpdatesPausesAndClosesItemsByIdentifier) {
    TxomProgressController* controller = ProgressController();
    // Creating an item and asking whether it exists don't appear among the logged messages,
    // although the log listens from the start.
    TMessageLog messages(controller);
    EXPECT_FALSE(controller->ProgressItemExists("a"));
    // The five flags are, in order, percentage shown, can pause, can close, closes by itself and
    // animated. Their mixed values would reveal some swaps on the way to the box.
    TxomProgressItem* item = controller->CreateProgressItem("a", "Copying", "1 of 3", false, true, true, true, false);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ID(), "a");
    const TFakeProgressBox::TRequest& request = Box->At("a").Request;
    EXPECT_EQ(request.Text, "Copying");
    EXPECT_EQ(request.ProgressText, "1 of 3");
    EXPECT_FALSE(request.ShowPercentage);
    EXPECT_TRUE(request.CanPause);
    EXPECT_TRUE(request.CanClose);
    EXPECT_TRUE(request.AutoClose);
    EXPECT_FALSE(request.Animated);
    // A second item is there to show that changes addressed to "a" leave it alone.
    controller->CreateProgressItem("b", "Other", "", true, false, false, false, true);
    EXPECT_TRUE(controller->ProgressItemExists("a"));

    controller->UpdateProgress("a", 42.5f);
    controller->UpdateText("a", "Moving");
    controller->UpdateProgressText("a", "2 of 3");
    controller->SetCanClose("a", false);
    controller->SetAutoClose("a", false);
    controller->HideProgress("a");
    EXPECT_FALSE(Box->At("a").Visible);
    controller->RevealProgress("a");
    controller->PauseProgress("a");
    EXPECT_TRUE(Box->At("a").Paused);
    EXPECT_FALSE(Box->At("b").Paused);
    controller->ResumeProgress("a");
    EXPECT_FALSE(Box->At("a").Paused);

    // Stays valid only until CloseProgress erases the record, so it is read before that.
    TFakeProgressBox::TState& a = Box->At("a");
    EXPECT_FLOAT_EQ(a.Percentage, 42.5f);
    EXPECT_EQ(a.Text, "Moving");
    EXPECT_EQ(a.ProgressText, "2 of 3");
    EXPECT_TRUE(a.Visible);
    EXPECT_FALSE(a.CanClose);
    EXPECT_FALSE(a.AutoClose);
    EXPECT_EQ(Box->At("b").Percentage, -1); // notifications carry their identifier

    controller->CloseProgress("a");
    EXPECT_FALSE(controller->ProgressItemExists("a"));
    EXPECT_TRUE(controller->ProgressItemExists("b"));
    // Hiding and revealing send the same command. Only pause, resume and close say who asked,
    // because only these can also come from the item's buttons.
    EXPECT_EQ(messages.Lines,
              (std::vector<std::string>{"updateProgressItem", "updateText", "updateProgressText", "canClose",
                                        "autoClose", "toggleProgressVisible", "toggleProgressVisible",
                                        "pauseProgressItem external", "resumeProgressItem external",
                                        "closeProgressItem external"}));
    EXPECT_TRUE(messages.SenderIsController);
}

TEST_F(ProgressTest, UserButtonsComeBackAsRequestsThatTheBoxIgnores) {
    TxomProgressController* controller = ProgressController();
    TxomProgressItem* item = controller->CreateProgressItem("a", "Work", "", true, true, true, false, true);
    ASSERT_NE(item, nullptr);
    TMessageLog messages(controller);
    // Goes from the item to the controller and out again as a message marked as the user's.
    item->DoPause();
    item->DoStart();
    EXPECT_FALSE(Box->At("a").Paused); // the box shows the user's press itself
    Box->UserCloses("a");
    EXPECT_EQ(messages.Lines, (std::vector<std::string>{"pauseProgressItem user", "resumeProgressItem user",
                                                        "closeProgressItem user"}));
    // The last entry is still the creation, so none of the three presses came back to the box as a
    // request.
    EXPECT_EQ(Box->Log.back(), "add Work");
}

TEST_F(ProgressTest, NothingAnswersWithoutABox) {
    Box.reset();
    TxomProgressController* controller = ProgressController();
    // The caller gets null when no box answers and must be ready for that.
    EXPECT_EQ(controller->CreateProgressItem("a", "Work", "", true, false, false, false, true), nullptr);
    EXPECT_FALSE(controller->ProgressItemExists("a"));
    controller->UpdateProgress("a", 10); // sent to nobody
}

TEST_F(ProgressTest, DisabledControllerSendsOnlyTheBoxsReports) {
    TxomProgressController* controller = ProgressController();
    controller->CreateProgressItem("a", "Work", "", true, true, true, false, true);
    TMessageLog messages(controller);
    controller->SetEnabled(false);
    // The item is still in the box; a disabled controller simply doesn't ask.
    EXPECT_FALSE(controller->ProgressItemExists("a"));
    EXPECT_EQ(controller->CreateProgressItem("b", "More", "", true, true, true, false, true), nullptr);
    controller->UpdateProgress("a", 50);
    controller->UpdateText("a", "x");
    controller->UpdateProgressText("a", "y");
    controller->HideProgress("a");
    controller->RevealProgress("a");
    controller->SetCanClose("a", false);
    controller->SetAutoClose("a", true);
    controller->CloseProgress("a");
    controller->PauseProgress("a");
    controller->ResumeProgress("a");
    EXPECT_TRUE(messages.Lines.empty());
    // The refused creation never reached the box, which still counts only the item made before
    // disabling.
    EXPECT_EQ(Box->AddCount, 1);
    // Reports from the item still pass, so a listener learns of the user's press even while the
    // controller is disabled.
    Box->At("a").Item->DoPause();
    Box->At("a").Item->DoStart();
    Box->UserCloses("a");
    EXPECT_EQ(messages.Lines, (std::vector<std::string>{"pauseProgressItem user", "resumeProgressItem user",
                                                        "closeProgressItem user"}));
}

TEST_F(ProgressTest, ProgressAsksForItsItemOnceAndSendsOnlyChangedPercentages) {
    auto progress = MakeOwned<TxomProgress>();
    EXPECT_TRUE(progress->Animated());
    EXPECT_EQ(progress->ItemID().size(), 32u);
    // Each progress makes its own identifier, which is what keeps their items apart in the shared
    // box.
    EXPECT_NE(progress->ItemID(), MakeOwned<TxomProgress>()->ItemID());
    progress->SetCaption("Import");
    progress->SetCanCancel(true);
    EXPECT_EQ(Box->AddCount, 0); // no item before the percentage first changes
    // With the default maximum of 100 this is 10 percent, the first change, so the item is
    // requested now with the caption and cancel setting stored so far.
    progress->SetPos(10);
    ASSERT_EQ(Box->AddCount, 1);
    const TFakeProgressBox::TRequest& request = Box->At(progress->ItemID()).Request;
    EXPECT_EQ(request.Text, "Import");
    EXPECT_TRUE(request.CanClose);
    EXPECT_TRUE(request.ShowPercentage);
    EXPECT_FALSE(request.CanPause);
    EXPECT_TRUE(request.Animated);
    EXPECT_EQ(Box->At(progress->ItemID()).Item->ID(), progress->ItemID());
    // Drops the entries from creating the item, so the steps below start from an empty log.
    Box->Log.clear();

    // Each step changes one value; the percentage goes out only when its tenths change.
    TxomProgress* p = progress.get();
    struct TStep {
        const char* What;
        std::function<void()> Do;
        std::vector<std::string> Sent;
    };
    // The steps build on each other, so their order matters. Of 100000, position 11000 is 110
    // tenths of a percent; 11090 gives 110.9, which is cut to 110 and sends nothing; 11100 gives
    // 111 and is sent as 11.1, logged as "percent 11". A maximum of 0 counts as 0 percent instead
    // of dividing by it, and setting the maximum to 5 at position 5 makes it 100.
    const std::vector<TStep> steps = {
        {"same position", [p] { p->SetPos(10); }, {}},
        {"one more", [p] { p->SetPos(11); }, {"percent 11"}},
        {"same max", [p] { p->SetMax(100); }, {}},
        {"finer max", [p] { p->SetMax(100000); }, {"percent 0"}},
        {"back at eleven percent", [p] { p->SetPos(11000); }, {"percent 11"}},
        {"less than a tenth more", [p] { p->SetPos(11090); }, {}},
        {"a tenth more", [p] { p->SetPos(11100); }, {"percent 11"}},
        {"max 0 reports 0 percent", [p] { p->SetMax(0); }, {"percent 0"}},
        {"max 0 stays at 0", [p] { p->SetPos(5); }, {}},
        {"full", [p] { p->SetMax(5); }, {"percent 100"}},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.What);
        Box->Log.clear();
        step.Do();
        EXPECT_EQ(Box->Log, step.Sent);
    }
    EXPECT_EQ(Box->AddCount, 1);
    // The last value is kept in tenths, so 1000 stands for 100 percent.
    EXPECT_FLOAT_EQ(progress->LastProgress(), 1000);

    Box->Log.clear();
    progress->SetCaption("Import");      // unchanged: nothing
    progress->SetProgressText("3 left"); // changed
    progress->SetCanCancel(true);        // unchanged
    progress->SetCanCancel(false);
    progress->HideItem();
    progress->ShowItem();
    EXPECT_EQ(Box->Log, (std::vector<std::string>{"progressText 3 left", "canClose 0", "hide", "reveal"}));
    // Hide closes the item for good, whereas HideItem above only made it invisible.
    progress->Hide();
    EXPECT_FALSE(Box->Items.contains(progress->ItemID()));
    EXPECT_FALSE(progress->Cancel()); // the producer's own close never cancels it
}

TEST_F(ProgressTest, UserClosingAnItemCancelsOnlyItsProgress) {
    auto first = MakeOwned<TxomProgress>();
    auto second = MakeOwned<TxomProgress>();
    int cancelled = 0;
    first->SetOnCancel([&](TObject* sender) {
        EXPECT_EQ(sender, first.get());
        ++cancelled;
    });
    second->SetOnCancel([&](TObject*) { ADD_FAILURE() << "second cancelled"; });
    // Both need an item before the user can close one, and the item appears with the first change.
    first->SetPos(5);
    second->SetPos(5);
    // The close carries the identifier of the first progress, and the second must not react even
    // though it hears the same controller.
    Box->UserCloses(first->ItemID());
    EXPECT_TRUE(first->Cancel());
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(second->Cancel());

    // Writing Cancel false asks for the item again at the next change, from position 0.
    first->SetCancel(false);
    EXPECT_EQ(first->Pos(), 0);
    first->SetPos(50);
    EXPECT_TRUE(Box->Items.contains(first->ItemID()));
    // One request for each progress at first, then another for the first one after its restart.
    EXPECT_EQ(Box->AddCount, 3);
    // Writing Cancel true closes the item from the producer's side.
    first->SetCancel(true);
    EXPECT_FALSE(Box->Items.contains(first->ItemID()));
    EXPECT_TRUE(Box->Items.contains(second->ItemID()));
}

TEST_F(ProgressTest, FreeingAProgressClosesItsItemAndAFreedControllerSilencesIt) {
    // Returns an object the caller must free itself, hence the plain pointer and the Free below.
    TxomProgress* hidden = TxomProgress::CreateHidden();
    EXPECT_FALSE(hidden->Animated());
    hidden->SetPos(1);
    EXPECT_FALSE(Box->At(hidden->ItemID()).Request.Animated);
    // Copied because the progress is gone by the time the box is checked.
    const std::string id = hidden->ItemID();
    hidden->Free();
    EXPECT_FALSE(Box->Items.contains(id));

    auto orphan = MakeOwned<TxomProgress>();
    orphan->SetPos(10);
    // Stays valid after the controller and the progress are gone, because the box owns the item.
    TxomProgressItem* item = Box->At(orphan->ItemID()).Item.get();
    // TearDown calls this again, so a second call without a controller has to be harmless.
    DoneProgressController();
    EXPECT_EQ(orphan->Receiver()->ListeningTo(), nullptr);
    orphan->SetPos(30); // nothing to send to
    orphan->SetCancel(true);
    item->DoClose(); // an item that outlived its controller reports to nobody
    orphan.reset();
    // With no controller left, neither cancelling nor freeing the progress could tell the box to
    // close the item.
    EXPECT_TRUE(Box->Items.contains(item->ID()));
}

TEST_F(ProgressTest, CallsFromWorkerThreadsReachTheBoxOnTheMainThread) {
    // A framework thread and a plain thread each drive a TxomProgress made there and the controller directly.
    std::atomic<int> finished = 0;
    // Each thread writes only its own element, and the main thread reads them after both have
    // ended, so no lock is needed.
    std::string ids[2];
    auto work = [&](int index) {
        return [&, index] {
            auto progress = MakeOwned<TxomProgress>();
            ids[index] = progress->ItemID();
            progress->SetCaption("Worker");
            for (int pos = 0; pos <= 100; pos += 25)
                progress->SetPos(pos);
            // The only pause each thread sends, made on the controller directly and not through
            // the progress.
            ProgressController()->PauseProgress(progress->ItemID());
            // Freed before the thread is counted as finished, so its item is already closed when
            // the main thread starts checking.
            progress.reset();
            ++finished;
        };
    };
    auto* worker = Create<TProgressWorker>(work(0));
    std::thread plain(work(1));
    // Pumping has to begin while the threads run, as their calls reach the box only through the
    // main thread.
    const bool done = PumpUntil([&] { return finished == 2; });
    EXPECT_TRUE(done);
    // Joining without pumping could block for ever if the thread is waiting for the main one, and
    // destroying a thread that hasn't been joined ends the program.
    while (finished < 2) // a plain thread cannot be abandoned
        CheckSynchronize(10);
    plain.join();
    // The counter only says that the work is done; the thread object must also have ended before
    // it is freed.
    EXPECT_TRUE(PumpUntil([&] { return worker->Finished(); }));
    worker->Free();

    EXPECT_EQ(Box->OffMainThread, 0);
    EXPECT_EQ(Box->AddCount, 2);
    for (const std::string& id : ids)
        EXPECT_FALSE(Box->Items.contains(id)); // closed when freed
    int full = 0, pauses = 0;
    for (const std::string& line : Box->Log) {
        // Adds 1 for a match and 0 otherwise. Totals are compared because entries from the two
        // threads may be mixed in any order.
        full += line == "percent 100";
        pauses += line == "pause";
    }
    // Of the positions 0, 25, 50, 75 and 100 only the last gives this entry, so each thread
    // contributes one.
    EXPECT_EQ(full, 2);
    EXPECT_EQ(pauses, 2);
}

} // namespace zf
