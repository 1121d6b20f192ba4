#pragma once
// Copy runs in tests: the model and macro units, the notifier and its queued broadcasts, a profile service,
// a card folder laid out as a camera's and a target folder; a run waits for its end and keeps what it left.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "import/copy_session.h"
#include "import/download_images.h"
#include "import/download_profile.h"
#include "import/profile_service.h"
#include "macros/tests/macro_fixture.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/tests/bounded_wait.h"
#include "scripting/script_trust.h"

namespace zf {

// What a finished copy run left: each list as file name -> reason, and the produced files.
struct TCopyOutcome {
    std::map<std::string, std::string> Failed, Skipped;
    std::map<std::string, bool> SkippedMarked;
    std::vector<std::string> Copies;
    // The session's log as it stood at the end.
    std::vector<std::string> Log;
};

class TCopyRunTest : public TMacroTest {
protected:
    void SetUp() override {
        TMacroTest::SetUp();
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        Service.reset(Create<TDownloadProfileService>(nullptr));
        Service->OnSessionFinish = [this](TObject*, TxomSession* session) {
            auto* copy = dynamic_cast<TCopySession*>(session);
            if (!copy) {
                OtherFinished = true;
                return;
            }
            for (int i = 0; i < copy->FailedFiles()->Count(); ++i)
                Outcome.Failed[copy->FailedFiles()->Items(i)->FileName()] = copy->FailedFiles()->Items(i)->Name();
            for (int i = 0; i < copy->SkippedFiles()->Count(); ++i) {
                TDownloadImage* skipped = copy->SkippedFiles()->Items(i);
                Outcome.Skipped[skipped->FileName()] = skipped->Name();
                Outcome.SkippedMarked[skipped->FileName()] = skipped->Marked();
            }
            for (int i = 0; i < copy->FileList()->Count(); ++i) Outcome.Copies.push_back(copy->FileList()->Items(i)->FileName());
            for (int i = 0; i < copy->Log()->Count(); ++i) Outcome.Log.push_back(copy->Log()->Strings(i));
            Finished = true;
        };
        std::filesystem::create_directories(FFiles.File("card/DCIM/100CANON"));
        std::filesystem::create_directories(FFiles.File("pics"));
        // Handler scripts ask from the session's threads.
        SetScriptTrustQuestion([this](const std::string& fileName) {
            std::lock_guard<std::mutex> lock(TrustLock);
            AskedToTrust.push_back(fileName);
            return TrustScripts;
        });
    }
    void TearDown() override {
        SetScriptTrustQuestion(nullptr);
        Service.reset();
        DoneAsyncBroadcastQueues();
        DoneXomNotifierGlobals();
        TMacroTest::TearDown();
    }
    // The profile scripts the user was asked about, and the answer.
    std::mutex TrustLock;
    std::vector<std::string> AskedToTrust;
    bool TrustScripts = true;

    std::string Card(const std::string& name, const std::string& exiftoolArgs = "") {
        return CameraPicture("card/DCIM/100CANON/" + name, exiftoolArgs);
    }
    std::string Target(const std::string& name) const { return FFiles.File("pics/" + name); }
    Owned<TDownloadProfile> Profile(TDownloadDuplicate duplicates) {
        Owned<TDownloadProfile> profile(Create<TDownloadProfile>(nullptr));
        profile->SetProfileName("Card");
        profile->SetProfileType(TDownloadProfileTypes({dptDownload}));
        profile->SetTargetFolderName(FFiles.File("pics"));
        profile->SetDuplicateHandling(duplicates);
        return profile;
    }
    // Runs the profile over the files and waits for the run's end.
    void Run(TDownloadProfile* profile, const std::vector<std::string>& files) {
        auto* selected = Create<TDownloadImages>(nullptr, "Selected");
        for (const std::string& file : files) selected->AddFileName(file);
        Outcome = {};
        Finished = false;
        ASSERT_NE(Service->RunProfile(selected, profile), nullptr);
        ASSERT_TRUE(threadtest::WaitUntil([&] { return Finished; }, [] { CheckSynchronize(10); }));
    }
    static void Write(const std::string& path, const std::string& bytes) { testkit::WriteFileBytes(path, bytes); }
    static std::string Read(const std::string& path) { return testkit::ReadFileBytes(path); }

    Owned<TDownloadProfileService> Service;
    TCopyOutcome Outcome;
    bool Finished = false;
    // A session of another kind (the import that follows a copy) finished.
    bool OtherFinished = false;
};

} // namespace zf
