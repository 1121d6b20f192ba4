/*
 * Carries one file through the steps after the copy and holds the frame they share. DoExecute
 * loads the item's properties into fields, calls DoStep, then stores the output name and the
 * copy's identity, the two values a step can hand to the next. The mirror step reports failures to
 * the session under the original's name, and the deletion step looks there before it removes
 * anything. The rotation renews the identity that the deletion later compares.
 */
#include "import/copy_steps.h"

#include <sys/stat.h>

#include "framework/element_tree.h"
#include "framework/local_file.h"
#include "framework/safe_file.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/trace.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "helpers/files/file_times.h"
#include "import/copy_names.h"
#include "import/copy_session.h"
#include "import/download_profile.h"
#include "import/session_data.h"
#include "macros/item_parse_mask.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCopyBaseStepHandler)
ZF_IMPLEMENT_CLASS(TCopyRotateHandler)
ZF_IMPLEMENT_CLASS(TCopyMirrorHandler)
ZF_IMPLEMENT_CLASS(TCopyExifDateTimeHandler)
ZF_IMPLEMENT_CLASS(TCopyMarkReadOnlyHandler)
ZF_IMPLEMENT_CLASS(TCopyDeleteOriginalHandler)
ZF_IMPLEMENT_CLASS(TCopyMarkArchiveOriginalHandler)

namespace {

const std::string kTraceChannel = "uDownloadProfile";

// A property that is missing or null reads as empty text here, and as 0 in NumberOf, so that steps
// need not tell unset values apart.
std::string TextOf(TcvElement* data, const std::string& name) {
    const Variant value = data->GetProp(name);
    return VarIsEmpty(value) || VarIsNull(value) ? std::string() : VarToStr(value);
}

int32_t NumberOf(TcvElement* data, const std::string& name) {
    const Variant value = data->GetProp(name);
    return VarIsEmpty(value) || VarIsNull(value) ? 0 : value.AsInteger();
}

} // namespace

void TCopyBaseStepHandler::DoExecute() {
    TxomSessionData* data = SessionData();
    FCopySession = dynamic_cast<TCopySession*>(Session());
    // The profile can be null while the session is valid, so each step that uses it tests it
    // first.
    FProfile = FCopySession ? FCopySession->Profile() : nullptr;
    // Without a copy session or item data the step is passed over and nothing is written back.
    if (!FCopySession || !data) return;
    FSourceLink = TextOf(data, "SourceLink");
    FFileName = TextOf(data, "FileName");
    FMediumType = static_cast<TMediumType>(NumberOf(data, "MediumType"));
    FMediumName = TextOf(data, "MediumName");
    FMediumSerial = NumberOf(data, "MediumSerial");
    FMediumRef = TextOf(data, "MediumRef");
    FOutputFileName = TextOf(data, "OutputFileName");
    if (FOutputFileName.empty()) FOutputFileName = FFileName;
    FCopyIdentity = TextOf(data, "CopyIdentity");
    if (IsDebugging()) DebugLog(kTraceChannel, Format("Start %s for %s", {ClassName(), FOutputFileName}), 0);
    DoStep();
    if (IsDebugging()) DebugLog(kTraceChannel, Format("End %s for %s", {ClassName(), FOutputFileName}), 0);
    // Written only after DoStep returns: if it throws, the item keeps the values of the step
    // before.
    data->SetProp("OutputFileName", Variant(FOutputFileName));
    data->SetProp("CopyIdentity", Variant(FCopyIdentity));
}

// Device 2049 and inode 77 give "2049:77". The text follows the file through a rename and says
// nothing about its content. A file that cannot be read by stat gives empty text, so two failures
// would compare equal; callers must test for empty first.
std::string TCopyBaseStepHandler::FileIdentity(const std::string& name) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return "";
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

Owned<TImageItem> TCopyBaseStepHandler::PictureFor(const std::string& fileName) const {
    Owned<TImageItem> item(Create<TImageItem>(nullptr));
    item->SetFileName(fileName);
    item->SetMediumType(FMediumType);
    item->SetMediumName(FMediumName);
    item->SetMediumSerial(FMediumSerial);
    item->SetMediumRef(FMediumRef);
    return item;
}

std::string TCopyBaseStepHandler::ExpandMask(const std::string& mask, const std::string& source,
                                             bool withCache) const {
    std::string result = mask;
    // A mask with nothing to parse skips the costly part and still gets its event name below.
    if (MustParseString(mask)) {
        Owned<TImageItem> item = PictureFor(source);
        item->SetImageName(mask);
        Owned<TCustomScriptObjects> objects(Create<TCustomScriptObjects>(nullptr, ""));
        ExecuteCustomScriptObjects(objects.get(), nullptr);
        objects->AddCustomObject("Profile", FProfile);
        // Called for macro values during the parse. Folder macros pass unchanged because their
        // slashes are real path parts; other values lose theirs, so a value "a/b" becomes "ab" and
        // adds no folder level.
        const TMacroParseHook safe = [](TObject*, const std::string& macro, std::string& text) {
            if (!IsFolderMacro(macro)) text = SafePathValue(text);
        };
        if (withCache) {
            // The cache is shared by the workers of the session, so the lock covers the whole
            // parse; without the cache no lock is taken.
            std::lock_guard<std::mutex> guard(FCopySession->MacroLock());
            ParseMask(item.get(), mask, PublicOptions, result, safe, nullptr, objects.get(),
                      FCopySession->MacroCache());
        } else {
            ParseMask(item.get(), mask, PublicOptions, result, safe, nullptr, objects.get(), nullptr);
        }
    }
    // Done after the parse and for plain masks too, in any letter case. FProfile is used here
    // untested, so callers must have checked the profile.
    return StringReplace(result, "%EventName", SafePathValue(FProfile->EventName()), {rfReplaceAll, rfIgnoreCase});
}

// --- step 2: rotation ---------------------------------------------------------------------------

void TCopyRotateHandler::DoStep() {
    if (!Profile() || !Profile()->AutoRotate() || OutputFileName().empty() || !IsSaveableImageFile(OutputFileName()))
        return;
    Owned<TImageItem> item = PictureFor(OutputFileName());
    item->UpdateFileInfoBase();
    item->AutoRotateOnExif(true, 100, true, true, true);
    // Turned by this step, the copy may be a new file: it is still the one that compared equal.
    if (!CopyIdentity().empty()) SetCopyIdentity(FileIdentity(OutputFileName()));
}

// --- step 3: mirror copy ------------------------------------------------------------------------

std::string TCopyMirrorHandler::BuildMirrorFileName(const std::string& source) {
    if (Trim(Profile()->MirrorToFolder()).empty()) return "";
    std::string name;
    if (Profile()->MirrorFile() == mfOriginal)
        name = WideExtractFileName(source);
    else if (Profile()->MirrorFile() == mfDownloaded)
        name = WideExtractFileName(OutputFileName());
    else
        return "";
    // Folder and file name are joined before the expansion, so macros work in both.
    std::string mirror = WideIncludeTrailingPathDelimiter(Profile()->MirrorFolder()) + name;
    mirror = ExpandMask(mirror, source, false);
    // The extension comes from the file that is really copied. With source "/card/a.cr2", output
    // "/p/trip.jpg", mirror folder "/m" and mfDownloaded, "/m/trip.jpg" becomes "/m/trip.cr2".
    return CleanPath(WideChangeFileExt(mirror, WideExtractFileExt(source)));
}

void TCopyMirrorHandler::DoStep() {
    if (!Profile() || Profile()->MirrorFile() == mfNoMirror) return;
    const std::string source = Profile()->MirrorSource() == msOriginal ? FileName() : OutputFileName();
    const std::string mirror = BuildMirrorFileName(source);
    if (mirror.empty()) return;
    std::string error;
    try {
        const std::string folder = WideExtractFileDir(mirror);
        // A relative name would land in whatever folder the process happens to run in, so it is
        // refused before any folder is made.
        if (mirror[0] != '/') {
            error = Format(TranslateText("The mirror folder \"%s\" is not an absolute path"), {folder});
        } else {
            WideForceDirectories(folder);
            // The folder's presence decides, not the result of the call above, so a folder another
            // worker made meanwhile is fine.
            if (!WideDirectoryExists(folder))
                error = Format(TranslateText("Cannot create folder %s"), {folder});
            else
                error = CopyToMirror(source, mirror);
        }
    } catch (Exception& e) {
        error = e.Message();
    }
    // Entered under the original's name even when the copy was the source, because the deletion
    // step asks HasFailed for that name; a failed mirror thus keeps the original.
    if (!error.empty())
        CopySession()->AddFailed(
            FileName(), Format(TranslateText("Mirror copy for %s to %s failed with error %s)"), {source, mirror, error}));
}

// A file claimed in this run is not compared, since another worker may still be writing it. Two
// items wanting the same mirror name therefore end up with two files.
std::string TCopyMirrorHandler::CopyToMirror(const std::string& source, const std::string& mirror) {
    // Mirrored by an earlier run already.
    if (WideFileExists(mirror) && !CopySession()->ClaimedInRun(mirror) && CompareFiles(source, mirror, nullptr, "", 0))
        return "";
    // ddMakeUnique whatever the profile's own rule is, so Aside stays empty and there is no old
    // file to put back.
    const TCopySession::TTargetClaim claim = CopySession()->ClaimTarget(mirror, ddMakeUnique);
    if (claim.Name.empty()) return Format(TranslateText("Cannot copy to mirror file %s"), {claim.Error});
    bool copied = false;
    try {
        // The claim has already created the file empty, so the copy must be allowed to go over an
        // existing file.
        copied = WideCopyFile(source, claim.Name, false);
    } catch (Exception&) {
        copied = false;
    }
    if (!copied) {
        // Removes the partial mirror as well and frees its name for other items.
        CopySession()->ReleaseClaim(claim.Name);
        return Format(TranslateText("Cannot copy to mirror file %s"), {claim.Name});
    }
    if (WideFileIsReadOnly(claim.Name)) WideFileSetReadOnly(claim.Name, false);
    // Another name is only logged, not counted as a failure, so the original may still be deleted.
    if (claim.Name != mirror)
        CopySession()->AddLog(SessionData(), Format(TranslateText("Mirror copy of %s saved as %s: %s is another file"),
                                                    {source, claim.Name, mirror}));
    return "";
}

// --- step 4: file date --------------------------------------------------------------------------

void TCopyExifDateTimeHandler::DoStep() {
    if (!Profile() || !Profile()->ExifDateTime() || OutputFileName().empty()) return;
    Owned<TImageItem> item = PictureFor(OutputFileName());
    const TDateTime taken = item->GetPhotoDate();
    // A picture without a photo date gives no positive value and keeps its present file time.
    if (taken > 0) SetFileDate(OutputFileName(), taken);
}

// --- step 5: read-only --------------------------------------------------------------------------

void TCopyMarkReadOnlyHandler::DoStep() {
    if (!Profile() || !Profile()->MarkReadOnly() || OutputFileName().empty()) return;
    // Comes after the rotation and the file date, which both change the copy.
    PictureFor(OutputFileName())->FileReadOnly(true, true);
}

// --- step 6: deletion of the original -----------------------------------------------------------

void TCopyDeleteOriginalHandler::DoStep() {
    if (!Profile() || !Profile()->DeleteFromSource()) return;
    // An empty identity means the copy was never found equal to its original. A different one
    // means another file now lies under the copy's name. Either way the original stays.
    if (CopyIdentity().empty() || FileIdentity(OutputFileName()) != CopyIdentity()) return;
    // Held until the deletion is done, so no failure can be listed between the check and the
    // delete. HasFailed and HasCopyOf take the same lock again, so it has to be re-entrant.
    TxomSessionLockScope lock(CopySession());
    if (CopySession()->HasFailed(FileName()) || !CopySession()->HasCopyOf(SourceLink())) return;
    // The copy is written without a flush; it must be on the disk before its only other place goes.
    if (!FlushToDisk(OutputFileName())) return;
    PictureFor(FileName())->DeleteFile(false, false, true);
}

// --- step 7: archive mark -----------------------------------------------------------------------

void TCopyMarkArchiveOriginalHandler::DoStep() {
    if (FileName().empty() || WideFileIsReadOnly(FileName())) return;
    const int32_t attributes = WideFileGetAttr(FileName());
    // The test for -1 is needed because -1 has every bit set and would pass as an archive mark,
    // for example when the step before has deleted the original. Only the archive bit is cleared;
    // the others are written back as read.
    if (attributes != -1 && (attributes & faArchive)) WideFileSetAttr(FileName(), attributes & ~faArchive);
}

} // namespace zf
