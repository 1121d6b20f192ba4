#include "import/copy_session.h"

#include <algorithm>

#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/settings_access.h"
#include "helpers/system_info.h"
#include "import/copy_copy_step.h"
#include "import/copy_steps.h"
#include "import/download_images.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCopySession)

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
    for (int i = 0; i < copies.Count(); ++i)
        if (!WideFileExists(copies.Strings(i))) return false;
    return true;
}

void TCopySession::AddCopies(const std::string& sourceLink, TStrings* copies) {
    TxomSessionLockScope lock(this);
    auto* source = dynamic_cast<TDownloadImage*>(Selected()->FindItem(sourceLink));
    FileList()->AddFiles(source, copies);
}

} // namespace zf
