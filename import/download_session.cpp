/*
 * Sets up, holds and frees the lists and the profile copy that a run's steps share through one
 * session. Between AfterConstruction and BeforeDestruction the three objects and the macro cache
 * are there to use, and the two methods that exchange a list keep it so.
 */
#include "import/download_session.h"

#include "import/download_images.h"
#include "import/download_profile.h"
#include "framework/wide_file.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TDownloadSession)

void TDownloadSession::AfterConstruction() {
    inherited::AfterConstruction();
    FMacroCache = new TStringList();
    FProfile = Create<TDownloadProfile>(nullptr);
    FSelected = Create<TDownloadImages>(nullptr, "Selected");
    FFileList = Create<TDownloadImages>(nullptr, "FileList");
}

void TDownloadSession::BeforeDestruction() {
    // The steps end first: they use the lists.
    inherited::BeforeDestruction();
    delete FMacroCache;
    FMacroCache = nullptr;
    FreeAndNil(FFileList);
    FreeAndNil(FSelected);
    FreeAndNil(FProfile);
}

void TDownloadSession::SetSelected(TDownloadImages* list) {
    // Passing the list already held must do nothing: freeing it first would leave FSelected
    // pointing at freed memory.
    if (!list || list == FSelected) return;
    FreeAndNil(FSelected);
    FSelected = list;
}

TDownloadImages* TDownloadSession::TakeFileList() {
    TDownloadImages* taken = FFileList;
    // A new list goes in at once because HasResult and ResultFolder read FFileList without a null
    // check. The caller now owns the old one.
    FFileList = Create<TDownloadImages>(nullptr, "FileList");
    return taken;
}

bool TDownloadSession::HasResult() { return FFileList->Count() > 0; }

std::string TDownloadSession::ResultFolder() {
    return FFileList->Count() > 0 ? WideExtractFilePath(FFileList->Items(0)->FileName()) : std::string();
}

void TDownloadSession::EventNameMacro(TMacroValue* /*sender*/, const Variant& /*value*/,
                                      const std::string& /*macroName*/, const std::string& /*parameters*/,
                                      std::string& text) {
    text = FProfile->EventName();
}

} // namespace zf
