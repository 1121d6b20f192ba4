#pragma once
// TCopySession: the copy (download) session. One item per selected file passes seven steps: the copy to the
// profile's target under a name built from macros (optionally through the user's handler scripts), the
// rotation, the mirror copy, the file date, the read-only mark of the copy, the deletion of the original
// and the archive mark of the original. The produced files collect in FileList with the marks of their
// source; failures and files a rule left alone collect in FailedFiles and SkippedFiles, each entry a
// download image whose file name is the source file and whose Name gives the reason.

#include <mutex>
#include <set>
#include <string>

#include "import/download_profile.h"
#include "import/download_session.h"

namespace zf {

class TDownloadImage;
class TDownloadImages;

// What a handler script answers in HandlerResult.
inline constexpr int hrDoDefault = 1;
inline constexpr int hrHandled = 2;
inline constexpr int hrCancel = 3;
inline constexpr int hrSkip = 4;

class TCopySession : public TDownloadSession {
    ZF_CLASS(TCopySession, TDownloadSession)
public:
    using TDownloadSession::TDownloadSession;
    // The seven steps: the copy on the copy workers ("Defaults" / "CopyCopyThreads", the session's workers
    // when below 1), the others on min(processors, 3) workers each.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TDownloadImages* FailedFiles() const { return FFailedFiles; }
    TDownloadImages* SkippedFiles() const { return FSkippedFiles; }
    // Under the session lock: an entry for fileName with reason as its Name.
    TDownloadImage* AddFailed(const std::string& fileName, const std::string& reason);
    TDownloadImage* AddSkipped(const std::string& fileName, const std::string& reason, bool marked);
    // Under the session lock: whether fileName is listed in FailedFiles.
    bool HasFailed(const std::string& fileName);
    // Under the session lock: whether FileList holds a copy made from the selected image sourceLink that
    // is still on the disk.
    bool HasCopyOf(const std::string& sourceLink);
    // Under the session lock: the copies join FileList with the marks of the selected image sourceLink.
    void AddCopies(const std::string& sourceLink, TStrings* copies);

    // A target name claimed for one copy: created empty and exclusively, so that no other copy of this run
    // and no file another program makes meanwhile can take it. A name claimed earlier in this run is never
    // an old file: the next unique name is taken instead, whatever the rule. An old file is left under
    // ddSkip (Exists), gives way to the next unique name under ddMakeUnique and is set aside under
    // ddOverwrite (Aside, to be put back when the copy fails). Name is empty when nothing was claimed.
    struct TTargetClaim {
        std::string Name;
        std::string Aside;
        bool Exists = false;
        std::string Error;
    };
    TTargetClaim ClaimTarget(const std::string& wanted, TDownloadDuplicate rule);
    // Whether name was claimed in this run.
    bool ClaimedInRun(const std::string& name);
    // A claimed name whose copy failed: the file under it is removed and the name is free again.
    void ReleaseClaim(const std::string& name);

    // The workers of the copy step for a setting value and a processor count.
    static int CopyWorkers(int setting, int sessionWorkers);
    static int SessionWorkers(int processors);

private:
    TDownloadImage* AddListed(TDownloadImages* list, const std::string& fileName, const std::string& reason,
                              bool marked);

    TDownloadImages* FFailedFiles = nullptr;
    TDownloadImages* FSkippedFiles = nullptr;
    // Where the last copied file's selected image was found (under the session's lock).
    int FSourceHint = 0;
    std::mutex FClaimLock;
    std::set<std::string> FClaimed;
};

} // namespace zf
