/*
 * Runs the transfer service with a handler that records its calls and behaves as global switches
 * tell it. The test thread sets the switches, queues items or structures and pumps the main queue
 * while it waits; the handler runs on worker threads and writes to the TRecord that gRecord points
 * to. The fixture resets the switches before each test and frees the service before it withdraws
 * the record. Most checks follow Idle, once the workers have finished.
 */
#include "transfer/framework/transfer_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/element_tree.h"
#include "framework/tests/normal_priority_workers.h"
#include "framework/thread_data_object.h"
#include "rtl/main_queue.h"
#include "rtl/tests/bounded_wait.h"
#include "rtl/thread.h"
#include "testkit/temp_dir.h"
#include "transfer/framework/tests/settings_scope.h"
#include "transfer/framework/transfer_item.h"

namespace zf::transfertest {

// What the handlers of one test saw.
struct TRecord {
    // Guards the other fields while workers run. Tests touch those fields without it only before
    // anything is queued or after Idle has succeeded.
    std::mutex Lock;
    std::vector<std::string> Steps;
    // A set, so its size is the number of different threads that ran a transfer, however many
    // items each one took.
    std::set<TThreadID> Threads;
    // Counts the transfers that have entered TransferFile and not yet left its waiting part;
    // MostRunning keeps the peak.
    int Running = 0;
    int MostRunning = 0;
    // Differs from a real ID and from the empty one of a structure without ID, so a handler that
    // was not called is noticed.
    std::string ProfileID = "untouched";
    void Add(const std::string& step) {
        std::lock_guard<std::mutex> guard(Lock);
        Steps.push_back(step);
    }
    // Returns a copy, so the caller can compare or count the steps without holding the lock.
    std::vector<std::string> Snapshot() {
        std::lock_guard<std::mutex> guard(Lock);
        return Steps;
    }
};
// Points to the record of the running test and is null between tests. The handler uses it
// unchecked, so no job may outlive the service's release in TearDown.
TRecord* gRecord = nullptr;
// Atomic because the test thread opens the gate while workers are polling it.
std::atomic<bool> gGateOpen = true;
// What TransferFile does: "ok", "raise", "refuse" (an API error) or "hold" (wait for the gate).
std::string gMode = "ok";
// A plain variable like gMode: tests change both only while no job is running.
bool gCanTransfer = true;

// Tests pass only the class of this handler to the service and never hold an instance. That is why
// its orders and its findings go through globals.
class TRecordingHandler : public TTransferBaseFileHandler {
    ZF_CLASS(TRecordingHandler, TTransferBaseFileHandler)
public:
    bool CanTransfer(TTransferItem* item) override {
        gRecord->Add("can " + item->Title());
        return gCanTransfer;
    }
    void TransferFile(TTransferItem* item) override {
        {
            // The count and its peak change under one lock, so an overlap of two transfers cannot
            // be missed: the second entry raises Running from 1 to 2 and MostRunning with it. The
            // block must end before the Add call below, which locks the same non-recursive mutex.
            std::lock_guard<std::mutex> guard(gRecord->Lock);
            gRecord->Threads.insert(GetCurrentThreadID());
            gRecord->MostRunning = std::max(gRecord->MostRunning, ++gRecord->Running);
        }
        gRecord->Add("transfer " + item->Title());
        // Cancelling also ends the wait. Without that a cancelled job would stay here as long as
        // the gate is closed.
        if (gMode == "hold")
            threadtest::SleepUntil([&] { return gGateOpen.load() || Element()->Cancelled(); });
        {
            // Leaves the count before the outcome is chosen, so a raised exception cannot keep
            // Running too high.
            std::lock_guard<std::mutex> guard(gRecord->Lock);
            --gRecord->Running;
        }
        if (gMode == "raise") throw std::runtime_error("line down");
        // A refusal returns normally and is reported through APIError only, unlike "raise", which
        // leaves by an exception. The title in the message lets a test tell which item was
        // refused.
        if (gMode == "refuse") {
            APIError.Code = "190";
            APIError.Message = "Invalid OAuth access token (" + item->Title() + ")";
        }
    }
    void AfterTransfer(TTransferItem* item) override { gRecord->Add("after " + item->Title()); }
    void SynchronizeStructure(TcvElement* structure) override {
        TTransferBaseFileHandler::SynchronizeStructure(structure);
        std::lock_guard<std::mutex> guard(gRecord->Lock);
        gRecord->ProfileID = ProfileID();
    }
};
ZF_IMPLEMENT_CLASS(TRecordingHandler)

class TransferService : public ::testing::Test {
protected:
    // The switches are globals and keep the values of the previous test, so each is set again. The
    // service is not made here, because a test has to choose the number of workers first.
    void SetUp() override {
        gRecord = &Record;
        gGateOpen = true;
        gMode = "ok";
        gCanTransfer = true;
        // The routine captures the fixture, so TearDown has to remove it before the fixture goes
        // away.
        SetServiceMessageRoutine(
            [this](const std::string& text, const std::string&) { Messages.push_back(text); });
    }
    // The order matters. Opening the gate lets a held handler return, also after a failed
    // assertion; then the service is freed; gRecord is cleared last because handlers write through
    // it until then.
    void TearDown() override {
        gGateOpen = true;
        if (Service) Service->Free();
        SetServiceMessageRoutine(nullptr);
        gRecord = nullptr;
    }
    // The setting has to be written before the service is created, since its worker count comes
    // from there.
    void MakeService(int threads) {
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(threads));
        Service = Create<TTransferThreadService>(nullptr);
        threadtest::AtNormalPriority(Service);
    }
    // Waits until nothing is queued, pending or running, all at the same moment: an empty queue
    // alone would not show that the last worker has finished. CheckSynchronize runs in between so
    // that calls meant for the main thread are carried out. Callers assert the result, so a
    // service that does not settle ends the test.
    bool Idle() {
        return threadtest::WaitUntil(
            [&] {
                return Service->QueueSize() == 0 && Service->PendingCount() == 0 &&
                       Service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    // A file in the test's folder, and an item that sends it.
    std::string TempFile(const std::string& name) {
        const std::string path = Dir.File(name);
        testkit::WriteFileBytes(path, "JPEG bytes");
        return path;
    }
    // The item is freed when this returns, perhaps before its job starts. That works because the
    // queued job carries the item as text.
    void Queue(const std::string& title, const std::string& file, bool deleteAfter) {
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->SetTitle(title);
        item->SetFile(file, nullptr, deleteAfter);
        Service->AddItem(item.get(), TRecordingHandler::StaticClass());
    }

    SettingsScope Settings;
    testkit::TempDir Dir;
    TRecord Record;
    std::vector<std::string> Messages;
    // Released in TearDown, and still null in a test that never calls MakeService.
    TTransferThreadService* Service = nullptr;
};

// The first check needs the setting to be absent: the count is then one more than the processors,
// so 4 processors give 5 and 100 give 64. Stored values are clamped as well: 0 and -5 become 1,
// 100 becomes 64, while 2 and 64 stay.
TEST_F(TransferService, TheWorkerCountComesFromTheSettingClampedToOneToSixtyFour) {
    const int processors = static_cast<int>(TThread::ProcessorCount());
    EXPECT_EQ(TransferThreadCount(), std::clamp(processors + 1, 1, 64));
    const struct { int Stored, Expected; } cases[] = {{0, 1}, {100, 64}, {2, 2}, {-5, 1}, {64, 64}};
    for (const auto& c : cases) {
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(c.Stored));
        EXPECT_EQ(TransferThreadCount(), c.Expected) << c.Stored;
    }
    // Persistent transfers are on as long as nothing is stored.
    EXPECT_TRUE(PersistentTransfersSetting());
    WriteToRegistry("MailPrefs", "PersistentTransfers", Variant(false));
    EXPECT_FALSE(PersistentTransfersSetting());
}

TEST_F(TransferService, AFreshServiceHasItsSetUp) {
    MakeService(3);
    EXPECT_EQ(Service->ThreadCount(), 3);
    EXPECT_EQ(Service->Title(), "Transfer");
    EXPECT_EQ(Service->ErrorHandling(), sehLocalLoggingAndContinue);
    EXPECT_TRUE(Service->ShowProgress());
    EXPECT_TRUE(Service->CanCancel());
    EXPECT_TRUE(Service->UseCoInitialize());
    EXPECT_TRUE(Service->PersistentTransfers());
    EXPECT_EQ(Service->FindElement("anything"), nullptr);
    EXPECT_FALSE(Service->Authenticate(nullptr));
    EXPECT_EQ(Service->TransferLock()->Name(), "TransferService Lock");
}

// Caught by hand because the message is checked too. The refusal has to come before the job is
// added, which the queue size of 0 confirms.
TEST_F(TransferService, AnItemWithoutFileNameIsRefusedAndNothingIsQueued) {
    MakeService(1);
    auto item = MakeOwned<TTransferItem>(nullptr);
    try {
        Service->AddItem(item.get(), TRecordingHandler::StaticClass());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No filename specified for the transfer service");
    }
    EXPECT_EQ(Service->QueueSize(), 0);
}

// The closed gate holds the running jobs, so the number of simultaneous transfers can be checked
// without depending on timing.
TEST_F(TransferService, ThreeItemsRunOnTwoWorkers) {
    MakeService(2);
    gMode = "hold";
    gGateOpen = false;
    for (const char* title : {"a", "b", "c"})
        Queue(title, TempFile(std::string(title) + ".jpg"), false);
    // Two are taken at once; the third waits for a free worker.
    ASSERT_TRUE(
        threadtest::WaitUntil([&] { return Record.Snapshot().size() >= 4; }, [] { CheckSynchronize(5); }));
    {
        std::lock_guard<std::mutex> guard(Record.Lock);
        // Each job records "can" and "transfer" before it waits, so four steps mean two jobs are
        // at the gate. Running rises before "transfer" is recorded and therefore already counts
        // both.
        EXPECT_EQ(Record.Running, 2);
    }
    gGateOpen = true;
    ASSERT_TRUE(Idle());
    // Read after the third item has run as well: it may start only when a worker is free, so the
    // peak stays at 2.
    EXPECT_EQ(Record.MostRunning, 2);
    // The third item was taken by one of the same two threads, not by a new one.
    EXPECT_EQ(Record.Threads.size(), 2u);
    const auto steps = Record.Snapshot();
    // rfind with position 0 matches only at the start of the text, so this counts the steps that
    // begin with "after".
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                            [](const std::string& s) { return s.rfind("after", 0) == 0; }),
              3);
}

// When CanTransfer says no, the transfer, AfterTransfer and the deletion are all left out: the
// last case keeps its file although DeleteAfter is set.
TEST_F(TransferService, TheStepsAndTheTemporaryFileFollowTheOutcome) {
    const struct {
        const char* Mode;
        bool CanTransfer;
        bool DeleteAfter;
        std::vector<std::string> Steps;
        bool FileStays;
    } cases[] = {
        {"ok", true, true, {"can x", "transfer x", "after x"}, false},
        {"ok", true, false, {"can x", "transfer x", "after x"}, true},
        // AfterTransfer and the deletion also follow a transfer that raised.
        {"raise", true, true, {"can x", "transfer x", "after x"}, false},
        {"ok", false, true, {"can x"}, true},
    };
    MakeService(1);
    for (const auto& c : cases) {
        Record.Steps.clear();
        gMode = c.Mode;
        gCanTransfer = c.CanTransfer;
        // Made anew for each case, because the case before may have deleted it.
        const std::string file = TempFile("x.jpg");
        Queue("x", file, c.DeleteAfter);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Record.Snapshot(), c.Steps) << c.Mode << c.CanTransfer;
        EXPECT_EQ(std::filesystem::exists(file), c.FileStays) << c.Mode << c.CanTransfer << c.DeleteAfter;
    }
}

// An API refusal and an exception must end up in the log alike, and neither may stop the item
// queued behind it.
TEST_F(TransferService, RefusedAndFailedUploadsAreWrittenToTheQueuesLog) {
    const struct {
        const char* Mode;
        const char* First;
        const char* Second;
    } cases[] = {{"refuse", "Invalid OAuth access token (p1)", "Invalid OAuth access token (p2)"},
                 {"raise", "line down", "line down"}};
    MakeService(1);
    for (const auto& c : cases) {
        Record.Steps.clear();
        Messages.clear();
        gMode = c.Mode;
        Queue("p1", TempFile("p1.jpg"), false);
        Queue("p2", TempFile("p2.jpg"), false);
        ASSERT_TRUE(Idle());
        // Both jobs ran; the queue's log reaches the user once the queue is done.
        EXPECT_EQ(Record.Snapshot().size(), 6u) << c.Mode;
        // The errors of both items arrive in one message for the whole queue, not in one message
        // each.
        ASSERT_EQ(Messages.size(), 1u) << c.Mode;
        EXPECT_NE(Messages[0].find("Transfer_Transfer finished with errors."), std::string::npos)
            << Messages[0];
        const size_t first = Messages[0].find(c.First);
        ASSERT_NE(first, std::string::npos) << Messages[0];
        // The search starts behind the first hit. In the "raise" case both texts are "line down",
        // so the message has to contain it twice; in the "refuse" case this also fixes the order
        // p1, p2.
        EXPECT_NE(Messages[0].find(c.Second, first + 1), std::string::npos) << Messages[0];
    }
}

// With one worker and a closed gate, t0 is held in its transfer and t1 to t3 still wait when the
// queue is cancelled. The files of all four have to go, including those whose job never reached
// the handler.
TEST_F(TransferService, CancellingARunningQueueLeavesNoTemporaryFiles) {
    MakeService(1);
    gMode = "hold";
    gGateOpen = false;
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(TempFile("t" + std::to_string(i) + ".jpg"));
        Queue("t" + std::to_string(i), files.back(), true);
    }
    ASSERT_TRUE(
        threadtest::WaitUntil([&] { return Record.Snapshot().size() >= 2; }, [] { CheckSynchronize(5); }));
    // The four items share one queue, so cancelling entry 0 reaches every job.
    ASSERT_EQ(Service->QueueCount(), 1);
    Service->CancelQueue(Service->Queues(0));
    ASSERT_TRUE(Idle());
    for (const std::string& file : files)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    // Only the first job ran.
    EXPECT_EQ(Record.Snapshot(), (std::vector<std::string>{"can t0", "transfer t0", "after t0"}));
}

// A structure without the attribute must give the handler an empty ID, not the one of the
// structure sent before.
TEST_F(TransferService, AStructureJobHandsItsProfileIdToTheHandler) {
    MakeService(1);
    const struct {
        bool WithId;
        std::string Expected;
    } cases[] = {{true, "{profile-1}"}, {false, ""}};
    for (const auto& c : cases) {
        auto structure = MakeOwned<TcvElement>(nullptr);
        structure->SetName("Structure");
        if (c.WithId) structure->SetAttr("ProfileID", Variant(std::string("{profile-1}")));
        structure->AddProp("Set", Variant(std::string("Holidays")));
        Service->AddStructure(structure.get(), TRecordingHandler::StaticClass());
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Record.ProfileID, c.Expected);
        // Put back so that the next case fails if its handler is not called.
        Record.ProfileID = "untouched";
    }
    // Structure jobs go through SynchronizeStructure alone; none of the steps for files was
    // recorded.
    EXPECT_TRUE(Record.Snapshot().empty());
}

} // namespace zf::transfertest
