// Questions the user can silence, remembered under "AskOnce", and questions asked from worker threads.
#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <thread>

#include "helpers/tests/settings_test_store.h"
#include "helpers/ui/ask_once.h"
#include "platform/lcl/application.h"
#include "rtl/main_queue.h"

namespace zf {
namespace {

class AskOnceTest : public settings_test::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        InstallStore();
        EnsureSettingsStore();
    }

    Variant Stored(const std::string& name) {
        return ReadFromRegistry("AskOnce", name, Variant()); // empty when nothing was stored
    }

    // An asker that records its calls and answers with answer, leaving the box as tick says.
    TAskOnceProc Asker(int answer, bool tick) {
        return [this, answer, tick](const std::string& checkText, bool& checked) {
            FAsked.push_back(checkText);
            FAskedOnMainThread.push_back(IsMainThread());
            EXPECT_FALSE(checked);
            checked = tick;
            return answer;
        };
    }

    std::vector<std::string> FAsked;
    std::vector<bool> FAskedOnMainThread;
};

TEST_F(AskOnceTest, ATickedAnswerIsRememberedAndGivenWithoutAsking) {
    EXPECT_EQ(AskItOnceWith("Overwrite", 6, "-", Asker(7, true)), 7);
    EXPECT_THAT(FAsked, ::testing::ElementsAre("Don't ask me again"));
    EXPECT_EQ(Stored("IDOverwrite").AsBoolean(), true);
    EXPECT_EQ(Stored("ID_Res_Overwrite").AsInteger(), 7);

    EXPECT_EQ(AskItOnceWith("Overwrite", 6, "-", Asker(2, false)), 7);
    EXPECT_EQ(FAsked.size(), 1u); // not asked again
}

TEST_F(AskOnceTest, AnUntickedAnswerIsStoredButAskedAgain) {
    EXPECT_EQ(AskItOnceWith("Delete", 6, "", Asker(2, false)), 2); // Escape
    EXPECT_EQ(Stored("ID_Res_Delete").AsInteger(), 2);
    EXPECT_EQ(Stored("IDDelete").AsBoolean(), false);
    EXPECT_EQ(AskItOnceWith("Delete", 6, "Keep asking", Asker(6, false)), 6);
    EXPECT_THAT(FAsked, ::testing::ElementsAre("", "Keep asking"));

    // Silenced by hand without an answer stored: the default answer.
    WriteToRegistry("AskOnce", "IDFresh", true);
    EXPECT_EQ(AskItOnceWith("Fresh", 5, "-", Asker(7, false)), 5);
    EXPECT_EQ(FAsked.size(), 2u);
}

TEST_F(AskOnceTest, SayItOnce) {
    EXPECT_TRUE(SayItOnceWith("Hint", "-", Asker(1, true)));
    EXPECT_THAT(FAsked, ::testing::ElementsAre("Don't tell me again"));
    EXPECT_EQ(Stored("IDHint").AsBoolean(), true);
    EXPECT_EQ(Stored("ID_Res_Hint").VType(), varEmpty);
    EXPECT_TRUE(SayItOnceWith("Hint", "-", Asker(2, false))); // silenced: not shown
    EXPECT_EQ(FAsked.size(), 1u);

    EXPECT_FALSE(SayItOnceWith("Other", "", Asker(2, false))); // closed without OK
    EXPECT_EQ(Stored("IDOther").AsBoolean(), false);
}

TEST_F(AskOnceTest, AQuestionFromAWorkerIsAskedOnTheMainThreadAndWaitsForTheAnswer) {
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = AskItOnceWith("FromWorker", 6, "-", Asker(7, false)); });
    // Nothing answers the worker until the main thread asks.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(Stored("ID_Res_FromWorker").VType(), varEmpty);
    for (int i = 0; i < 500 && answer == -1; ++i) CheckSynchronize(10);
    worker.join();
    EXPECT_EQ(answer, 7);
    EXPECT_THAT(FAskedOnMainThread, ::testing::ElementsAre(true));
    EXPECT_EQ(Stored("ID_Res_FromWorker").AsInteger(), 7);
}

TEST_F(AskOnceTest, NobodyIsAskedAndNothingStoredWhileTheApplicationEnds) {
    auto application = MakeOwned<TApplication>();
    TApplication* previous = Application;
    Application = application.get();
    application->Terminate();
    EXPECT_EQ(AskItOnceWith("Late", 6, "-", Asker(7, true)), 6);
    EXPECT_FALSE(SayItOnceWith("LateHint", "-", Asker(1, true)));
    std::atomic<int> fromWorker{-1};
    std::thread worker([&] { fromWorker = AskOnMainThread([] { return 7; }); });
    worker.join();
    Application = previous;
    EXPECT_EQ(fromWorker, 0);
    EXPECT_TRUE(FAsked.empty());
    EXPECT_EQ(Stored("ID_Res_Late").VType(), varEmpty);
    EXPECT_EQ(Stored("IDLate").VType(), varEmpty);
    EXPECT_EQ(Stored("IDLateHint").VType(), varEmpty);
}

TEST_F(AskOnceTest, AQuestionOpenWhileTheApplicationEndsStoresNothing) {
    // The question's modal loop ends with no answer (mrNone) when the application is told to end, even with
    // the box ticked.
    auto whileEnding = [](const std::function<void(const TAskOnceProc&)>& ask) {
        auto application = MakeOwned<TApplication>();
        TApplication* previous = Application;
        Application = application.get();
        ask([&](const std::string&, bool& checked) {
            checked = true;
            application->Terminate();
            return 0;
        });
        Application = previous;
    };
    int answer = -1;
    bool said = true;
    whileEnding([&](const TAskOnceProc& asker) { answer = AskItOnceWith("Open", 6, "-", asker); });
    whileEnding([&](const TAskOnceProc& asker) { said = SayItOnceWith("OpenHint", "-", asker); });
    EXPECT_EQ(answer, 6) << "the default answer";
    EXPECT_FALSE(said);
    EXPECT_EQ(Stored("ID_Res_Open").VType(), varEmpty);
    EXPECT_EQ(Stored("IDOpen").VType(), varEmpty);
    EXPECT_EQ(Stored("IDOpenHint").VType(), varEmpty);
}

} // namespace
} // namespace zf
