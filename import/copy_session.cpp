/*
 * Runs the bookkeeping of a copy run: it lines up the steps, collects failed, skipped and copied
 * files, and hands out target names. The lists are guarded by the session lock, the set of claimed
 * names by FClaimLock. A name is claimed before anything is written to it, and released if that
 * write fails. Names of finished copies stay in the set, which is how ClaimTarget tells a file of
 * this run from an older one.
 */
#include "import/copy_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "framework/safe_file.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_names.h"
#include "helpers/settings_access.h"
#include "helpers/system_info.h"
#include "import/copy_copy_step.h"
#include "import/copy_steps.h"
#include "import/download_images.h"
#include "model/image_item.h"
#include "rtl/format.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCopySession)

namespace {

// An existing target moved to a new hidden name beside it; empty when it could not be moved.
std::string SetAside(const std::string& target) {
    std::string aside;
    CreateTemporaryBeside(target, aside);
    // When the rename fails the temporary is deleted, so that no stray file stays beside the
    // target.
    if (!WideRenameFile(target, aside)) {
        WideDeleteFile(aside);
        return "";
    }
    return aside;
}

// Creates name empty, failing when anything is there already; errno tells why it failed.
bool CreateExclusive(const std::string& name) {
    int handle;
    do {
        // O_EXCL makes the test and the creation one step, so two programs cannot both get the
        // name.
        handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (handle < 0 && errno == EINTR);
    // Returning at once keeps the errno of open, which ClaimTarget reads next.
    if (handle < 0) return false;
    ::close(handle);
    return true;
}

// Renames from to to unless something is at to already.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Enough for every file of a card under one name; a folder that still refuses is broken.
constexpr int kMaxClaimAttempts = 100000;

} // namespace

// Between one and three workers: 0 processors give 1, 2 give 2, 8 give 3.
int TCopySession::SessionWorkers(int processors) { return std::max(1, std::min(processors, 3)); }

int TCopySession::CopyWorkers(int setting, int sessionWorkers) { return setting < 1 ? sessionWorkers : setting; }

void TCopySession::AfterConstruction() {
    inherited::AfterConstruction();
    FFailedFiles = Create<TDownloadImages>(nullptr, "FailedFiles");
    FSkippedFiles = Create<TDownloadImages>(nullptr, "SkippedFiles");
    const int workers = SessionWorkers(InstalledProcessors());
    SetThreads(workers);
    const int copyWorkers = CopyWorkers(ReadFromRegistry("Defaults", "CopyCopyThreads", Variant(-1)).AsInteger(), workers);
    const std::string caption = TranslateText("Copying Files");
    // The order matters. A mirror of the copy is taken after the rotation, the file date follows
    // the rotation, which may rewrite the copy, and the original goes only after the mirror step,
    // which may still read it and whose failure must keep it.
    AddStep(TCopyCopyHandler::StaticClass(), caption, copyWorkers);
    AddStep(TCopyRotateHandler::StaticClass(), caption, workers);
    AddStep(TCopyMirrorHandler::StaticClass(), caption, workers);
    AddStep(TCopyExifDateTimeHandler::StaticClass(), caption, workers);
    AddStep(TCopyMarkReadOnlyHandler::StaticClass(), caption, workers);
    AddStep(TCopyDeleteOriginalHandler::StaticClass(), caption, workers);
    AddStep(TCopyMarkArchiveOriginalHandler::StaticClass(), caption, workers);
}

void TCopySession::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(FFailedFiles);
    FreeAndNil(FSkippedFiles);
}

TDownloadImage* TCopySession::AddListed(TDownloadImages* list, const std::string& fileName,
                                        const std::string& reason, bool marked) {
    // The entry is added and filled under one lock, so no other holder of the lock meets it
    // without its name and reason.
    TxomSessionLockScope lock(this);
    auto* image = static_cast<TDownloadImage*>(list->Add());
    image->SetFileName(fileName);
    image->SetName(reason);
    image->SetMarked(marked);
    return image;
}

TDownloadImage* TCopySession::AddFailed(const std::string& fileName, const std::string& reason) {
    return AddListed(FFailedFiles, fileName, reason, true);
}

TDownloadImage* TCopySession::AddSkipped(const std::string& fileName, const std::string& reason, bool marked) {
    return AddListed(FSkippedFiles, fileName, reason, marked);
}

bool TCopySession::HasFailed(const std::string& fileName) {
    TxomSessionLockScope lock(this);
    return FFailedFiles->FindByFileName(fileName) != nullptr;
}

bool TCopySession::HasCopyOf(const std::string& sourceLink) {
    TxomSessionLockScope lock(this);
    if (sourceLink.empty()) return false;
    TStringList copies;
    FileList()->FileNamesForSource(sourceLink, &copies);
    if (copies.Count() == 0) return false;
    // One listed copy missing from the disk is enough for false, even when others are still there.
    for (int i = 0; i < copies.Count(); ++i)
        if (!WideFileExists(copies.Strings(i))) return false;
    return true;
}

TCopySession::TTargetClaim TCopySession::ClaimTarget(const std::string& wanted, TDownloadDuplicate rule) {
    // Held through the whole search, so that creating a file and entering its name in FClaimed
    // look like one act to the other workers.
    std::lock_guard<std::mutex> guard(FClaimLock);
    TTargetClaim claim;
    std::string name = wanted;
    for (int attempt = 0; attempt < kMaxClaimAttempts; ++attempt) {
        // With an old file at the wanted name and ddOverwrite, the first pass fails here and moves
        // that file aside; the second pass creates the name and returns it together with Aside.
        if (CreateExclusive(name)) {
            FClaimed.insert(name);
            claim.Name = name;
            return claim;
        }
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail for the next name as well.
        if (errno != EEXIST) break;
        const bool old = FClaimed.count(name) == 0;
        if (old && rule == ddSkip) {
            claim.Exists = true;
            return claim;
        }
        if (old && rule == ddOverwrite && WideFileExists(name)) {
            // Set aside once: a file that takes the name again meanwhile is another program's.
            if (!claim.Aside.empty()) break;
            claim.Aside = SetAside(name);
            if (claim.Aside.empty()) break;
            continue;
        }
        // Reached for names claimed in this run under whatever rule, and for old files under
        // ddMakeUnique.
        name = UniqueFileName(name);
    }
    // Name stays empty here, which is how callers see the failure; Error carries the last name
    // tried. Aside is cleared only if the old file got its name back, so a value left in it still
    // tells where that file lies.
    claim.Error = name;
    if (!claim.Aside.empty() && RenameNoReplace(claim.Aside, wanted)) claim.Aside.clear();
    return claim;
}

bool TCopySession::ClaimedInRun(const std::string& name) {
    std::lock_guard<std::mutex> guard(FClaimLock);
    return FClaimed.count(name) > 0;
}

void TCopySession::ReleaseClaim(const std::string& name) {
    std::lock_guard<std::mutex> guard(FClaimLock);
    // The file is deleted only if the name was really claimed, and still under the lock: otherwise
    // another worker could claim the name in between and lose its new file.
    if (FClaimed.erase(name) > 0) WideDeleteFile(name);
}

void TCopySession::AddCopies(const std::string& sourceLink, TStrings* copies) {
    // The copies' media are read before the lock: every step of every item waits on it.
    const std::vector<Owned<TImageItem>> described = TDownloadImages::DescribeFiles(copies);
    TxomSessionLockScope lock(this);
    // An image that is not found gives a null source, and the copies are added all the same.
    auto* source = dynamic_cast<TDownloadImage*>(Selected()->FindItemFrom(sourceLink, FSourceHint));
    FileList()->AddDescribedFiles(source, described);
}

} // namespace zf
