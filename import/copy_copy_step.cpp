/*
 * Copies one source picture to a path built from the download profile, with optional scripts that
 * can redirect, replace or stop the copy. DoStep starts it: DoCopy gets the path from
 * BuildTargetFileName and filters out old duplicates, then Copy runs the scripts, claims the name,
 * copies, compares, and keeps or undoes the result. FTargetFile and FHandlerResult carry the
 * decision between Copy and RunHandlerScript. Failures go to the copy session, and the step is
 * marked skipped unless Copy succeeds.
 */
#include "import/copy_copy_step.h"

#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "import/copy_names.h"
#include "import/copy_session.h"
#include "import/download_images.h"
#include "import/download_profile.h"
#include "import/profile_scripts.h"
#include "scripting/script_params.h"
#include "model/image_item.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TCopyCopyHandler)

TCopyCopyHandler::TCopyCopyHandler()
    : FImageItem(Create<TImageItem>(nullptr)), FCopiedFiles(new TStringList()) {}

TCopyCopyHandler::~TCopyCopyHandler() {
    FreeAndNil(FImageItem);
    delete FCopiedFiles;
}

void TCopyCopyHandler::DoStep() {
    FCopiedFiles->Clear();
    SetOutputFileName("");
    if (DoCopy())
        CopySession()->AddCopies(SourceLink(), FCopiedFiles);
    else
        SetSkipped(true);
}

// Returns an empty string when the folder is unusable, with the reason already recorded, so DoCopy
// just stops. The folder name is expanded alone for the check; the real path is expanded from
// folder and naming mask together.
std::string TCopyCopyHandler::BuildTargetFileName() {
    // The folder must be named, and absolute once expanded: a relative one would land wherever the
    // program happens to run.
    const std::string base = CleanPath(ExpandMask(Trim(Profile()->TargetFolderName()), FileName(), true));
    if (base.empty() || base[0] != '/') {
        CopySession()->AddFailed(FileName(),
                                 Format(TranslateText("The target folder \"%s\" is not an absolute path"), {base}));
        return "";
    }
    std::string target =
        WideIncludeTrailingPathDelimiter(Profile()->TargetFolder()) + Profile()->TargetNamingRule()->Mask();
    target = CleanPath(ExpandMask(target, FileName(), true));
    // Taken from the expanded path because the naming mask can add subfolders: /photos/trip/a.jpg
    // needs /photos/trip.
    const std::string folder = WideExtractFileDir(target);
    // True only when the folder is there: made now or found.
    if (!WideForceDirectories(folder)) {
        CopySession()->AddFailed(FileName(), Format(TranslateText("Cannot create folder %s"), {folder}));
        return "";
    }
    return target;
}

bool TCopyCopyHandler::DoCopy() {
    try {
        const std::string target = BuildTargetFileName();
        if (target.empty()) return false;
        // Only an old file is a duplicate: a name another copy of this run took gives way to a new one.
        if (Profile()->DuplicateHandling() == ddSkip && WideFileExists(target) &&
            !CopySession()->ClaimedInRun(target)) {
            CopySession()->AddSkipped(FileName(), TranslateText("Already exists"), true);
            return false;
        }
        return Copy(target);
    } catch (Exception& e) {
        RecordFailure(e);
        return false;
    }
}

void TCopyCopyHandler::RecordFailure(const Exception& e) {
    CopySession()->AddFailed(FileName(), TranslateText("Failed on copy") + " " + e.Message() + " (" +
                                             std::to_string(e.HelpContext()) + ")");
}

// Returns true when the target counts as copied. hrDoDefault leads to the claim and the copy made
// here; hrHandled means a script did the work, so only the comparison and the bookkeeping follow.
bool TCopyCopyHandler::Copy(const std::string& targetName) {
    std::string target = targetName;
    FHandlerResult = hrDoDefault;
    TDownloadProfile* profile = Profile();
    if (profile->ApplyScripting() && profile->RunHandlerScripts() && profile->HandlerScripts()->Count() > 0) {
        FImageItem->SetFileName(FileName());
        FImageItem->SetMediumType(MediumType());
        FImageItem->SetMediumSerial(MediumSerial());
        FImageItem->SetMediumName(MediumName());
        FImageItem->SetMediumRef(MediumRef());
        // Set before the loop too, because it is read back after it: with no script checked, the
        // target stays as built.
        FTargetFile = target;
        for (int i = 0; i < profile->HandlerScripts()->Count(); ++i) {
            THandlerScript* script = profile->HandlerScripts()->Items(i);
            if (!script->Checked()) continue;
            // Each script is handed the target as built, since target itself changes only after
            // the loop.
            FTargetFile = target;
            FCurrentScript = script;
            RunHandlerScript();
            SetSkipped(FHandlerResult == hrCancel);
            if (FHandlerResult == hrCancel) return false;
            if (FHandlerResult == hrHandled) break;
            if (FHandlerResult == hrSkip) {
                CopySession()->AddSkipped(FileName(), TranslateText("Script skipped"), false);
                return false;
            }
        }
        FCurrentScript = nullptr;
        target = FTargetFile;
    }
    bool copied = FHandlerResult == hrHandled;
    TCopySession::TTargetClaim claim;
    if (FHandlerResult == hrDoDefault) {
        // This check follows the one in DoCopy because a script may have changed the name since.
        // The claim's Name can differ from the wanted target and is the one to use from here on;
        // an empty one means failure.
        claim = CopySession()->ClaimTarget(target, profile->DuplicateHandling());
        if (claim.Exists) {
            CopySession()->AddSkipped(FileName(), TranslateText("Already exists"), true);
            return false;
        }
        if (claim.Name.empty()) {
            CopySession()->AddFailed(FileName(), TranslateText("Failed on copy") + " " + claim.Error);
            return false;
        }
        target = claim.Name;
        // Caught here and not left to DoCopy, because the claim must still be released and an old
        // file put back below.
        try {
            std::string error;
            copied = CopyPicture(target, error);
            if (!copied) CopySession()->AddFailed(FileName(), TranslateText("Failed on copy") + " " + error);
        } catch (Exception& e) {
            RecordFailure(e);
            copied = false;
        }
    }
    // The original may go only when this very copy is the same file, byte for byte.
    const bool checked = copied && (profile->VerifyDownloadedImages() || profile->DeleteFromSource()) &&
                         AnsiSameText(WideExtractFileExt(target), WideExtractFileExt(FileName()));
    // Copying a.png to b.jpg leaves checked false, so no comparison runs and equal stays false.
    // Extensions differing only in case, such as .JPG and .jpg, are compared.
    const bool equal = checked && CompareFiles(FileName(), target, nullptr, "", 0);
    if (checked && !equal) {
        CopySession()->AddFailed(FileName(),
                                 Format(TranslateText("Binary compare for %s with %s failed"), {FileName(), target}));
        // A mismatch fails the copy only when verification is on. With DeleteFromSource alone the
        // copy is kept, but it gets no identity below.
        if (profile->VerifyDownloadedImages()) copied = false;
    }
    // Only this path holds a claim; after hrHandled there is nothing to release or move back.
    if (FHandlerResult == hrDoDefault) {
        if (!copied) CopySession()->ReleaseClaim(target);
        // The old target comes back unless the new copy took its place.
        if (!claim.Aside.empty()) {
            if (copied)
                WideDeleteFile(claim.Aside);
            else
                WideRenameFile(claim.Aside, target);
        }
    }
    if (!copied) return false;
    // Reached for a file made by a script as well, so that one loses its read-only flag too.
    if (WideFileIsReadOnly(target)) WideFileSetReadOnly(target, false);
    if (equal) SetCopyIdentity(FileIdentity(target));
    FCopiedFiles->Add(target);
    SetOutputFileName(target);
    return true;
}

// The list that _CopyFile fills is dropped, as Copy itself records the final name. On failure
// error names the likely culprit: the target if the source is still there, otherwise the source.
bool TCopyCopyHandler::CopyPicture(const std::string& target, std::string& error) {
    Owned<TImageItem> item = PictureFor(FileName());
    TStringList scratch;
    if (item->_CopyFile(target, true, false, &scratch, true, false)) return true;
    error = WideFileExists(FileName()) ? target : FileName();
    return false;
}

// Passes FTargetFile, the mirror file and FHandlerResult to the script as variables and reads them
// back afterwards. A script file on disk wins over the text held in the profile; with neither, it
// returns and leaves the result as it was.
void TCopyCopyHandler::RunHandlerScript() {
    if (!FCurrentScript) return;
    std::string source, origin;
    if (!FCurrentScript->FileName().empty() && WideFileExists(FCurrentScript->FileName())) {
        TStringList lines;
        lines.LoadFromFile(FCurrentScript->FileName());
        source = lines.Text();
        origin = FCurrentScript->FileName();
    } else if (!FCurrentScript->Name().empty()) {
        source = FCurrentScript->Script()->Text();
        origin = Profile()->FileName();
    } else {
        return;
    }
    Owned<TCustomScriptObjects> objects(Create<TCustomScriptObjects>(nullptr, ""));
    ExecuteCustomScriptObjects(objects.get(), nullptr);
    Owned<TcvElement> params(Create<TcvElement>(nullptr));
    objects->AddCustomObject("Session", CopySession());
    objects->AddCustomObject("Profile", Profile());
    objects->AddCustomObject("FileList", CopySession()->FileList());
    objects->AddCustomObject("Selected", CopySession()->Selected());
    objects->AddCustomObject("ScriptParams", params.get());
    objects->AddCustomObject("ImageItem", FImageItem);
    Owned<TcvElement> variables(Create<TcvElement>(nullptr));
    variables->SetProp("TargetFile", Variant(FTargetFile));
    variables->SetProp("MirrorFile", Variant(FImageItem->Target2GUID()));
    variables->SetProp("HandlerResult", Variant(FHandlerResult));
    params->SetProp("hrDoDefault", Variant(hrDoDefault));
    params->SetProp("hrHandled", Variant(hrHandled));
    params->SetProp("hrCancel", Variant(hrCancel));
    params->SetProp("hrSkip", Variant(hrSkip));
    PassScriptParams(FCurrentScript->Parameters(), params.get(), FImageItem);
    std::string failure;
    {
        // Handler scripts run one at a time per session.
        TxomSessionLockScope lock(CopySession());
        // The message is only stored here and broadcast after the lock is released, so its
        // receivers do not run inside the locked scope.
        try {
            RunProfileScript(origin, source, objects.get(), variables.get(), params.get());
        } catch (Exception& e) {
            failure = e.Message();
        }
    }
    if (!failure.empty()) PublicBroadcastText(CopySession(), "SafeSay", "Script error: " + failure);
    // Read back after a script error too, so whatever the variables hold at that point counts.
    FTargetFile = VarToStr(variables->GetProp("TargetFile"));
    FImageItem->SetTarget2GUID(VarToStr(variables->GetProp("MirrorFile")));
    const Variant result = variables->GetProp("HandlerResult");
    // A script that empties HandlerResult gets the default copy.
    FHandlerResult = VarIsEmpty(result) || VarIsNull(result) ? hrDoDefault : result.AsInteger();
}

} // namespace zf
