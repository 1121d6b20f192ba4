/*
 * Sends prepared image files to a folder, an FTP server, a mail or a web service. The folder copy
 * and MAPI mail do their work during the call, while FTP, SMTP and web transfers are only handed
 * to a service queue, so true from those means queued and not delivered. Questions and error
 * messages of the senders go through the shared TransferQuestions set, whose entries can be
 * replaced. The loops over items show progress and run pending messages.
 */
#include "collection/commands/collection_senders.h"

#include <filesystem>
#include <set>

#include "collection/commands/mail_dialog_owner.h"
#include "collection/commands/transfer_support.h"
#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "framework/progress.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_identity.h"
#include "helpers/html_coding.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/select_folder.h"
#include "macros/item_parse_mask.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/saved_files.h"
#include "model/volumes.h"
#include "platform/lcl/application.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/framework/transfer_profile.h"
#include "transfer/ftp/ftp_profile.h"
#include "transfer/ftp/ftp_service.h"
#include "transfer/mail/smtp_profile.h"
#include "transfer/mail/smtp_send.h"
#include "transfer/mail/smtp_service.h"
#include "transfer/web/flickr/flickr_transfer.h"

namespace zf {

void TransferProcessMessages() {
    // Without an application object there is no message loop, so calls queued for the main thread
    // are run directly.
    if (Application)
        Application->ProcessMessages();
    else
        CheckSynchronize();
}

namespace {

TTransferQuestions DefaultQuestions() {
    TTransferQuestions q;
    q.Tell = [](const std::string& text) { ShowMessageDlg(text, {mbOK}, mtInformation); };
    q.AskRetry = [](const std::string& text) {
        return AskMessageDlg(text, {mbCancel, mbRetry, mbIgnore}, mtConfirmation);
    };
    q.AskReplace = [](const std::string& text) {
        return AskMessageDlg(text, {mbYes, mbNo, mbCancel}, mtConfirmation);
    };
    // The folder serves as the starting point and is changed only when the dialog is accepted.
    q.SelectFolder = [](const std::string& caption, std::string& folder) {
        auto dialog = MakeOwned<TxomSelectDirectoryDialog>();
        dialog->SetTitle(caption);
        dialog->SetInitialDir(folder);
        if (!dialog->Execute()) return false;
        folder = dialog->Directory();
        return true;
    };
    q.EditSMTPAccount = [](TcvSMTPProfile* account) { return account->Edit(); };
    q.EditMessage = [](TcvSMTPMessage* message, TcvSMTPProfile* account) { return message->Edit(account); };
    q.EditFTPAccount = [](TFTPProfile* account) { return account->Edit(false); };
    q.SelectFTPFolder = [](TFTPProfile* account) { return account->SelectFolder(); };
    return q;
}

// The files of one run lie on a few volumes, and each file's copy asks for its volume more than once:
// each volume is read once while the run lasts (a blkid look-up per file otherwise).
class TMediaCacheForRun {
public:
    // The earlier state is remembered so that a run inside a wider cached stretch neither switches
    // the cache off nor clears it for the outer one.
    TMediaCacheForRun() : FWasOn(UseMediaCache()) { SetUseMediaCache(true); }
    ~TMediaCacheForRun() {
        if (FWasOn) return;
        SetUseMediaCache(false);
        ClearMediaCache();
    }
    TMediaCacheForRun(const TMediaCacheForRun&) = delete;
    TMediaCacheForRun& operator=(const TMediaCacheForRun&) = delete;

private:
    bool FWasOn;
};

// A hidden progress item with a cancel button, closed when it goes out of scope.
Owned<TxomProgress> NewProgress(const std::string& caption, int max, bool canCancel) {
    Owned<TxomProgress> progress(TxomProgress::CreateHidden(nullptr));
    progress->SetCaption(caption);
    progress->SetMax(max);
    progress->SetCanCancel(canCancel);
    return progress;
}

// The item's picture when it has one; otherwise one made for its file into made.
TImageItem* SourcePicture(TTransferItem* item, Owned<TImageItem>& made) {
    // The result belongs either to the item or to made, so the caller must keep made alive as long
    // as it uses the pointer. Data that is null or of another type leads to a new picture filled
    // from the file.
    if (auto* picture = dynamic_cast<TImageItem*>(item->Data())) return picture;
    made = MakeOwned<TImageItem>();
    made->_FileName(item->FileName());
    made->SetMediumType(mtFixed);
    made->UpdateFileInfoBase();
    return made.get();
}

// The folder part of a rename mask, expanded for picture, as clean relative components joined by "/".
std::string SubFolderFor(TImageItem* picture, const std::string& folderMask, TRenameSettings* renameSettings) {
    std::string expanded;
    ParseMask(picture, folderMask, PublicOptions, expanded, nullptr, nullptr, nullptr, nullptr, renameSettings);
    std::string result;
    size_t start = 0;
    // Both kinds of slash split the mask, and parts that come back empty are dropped, so doubled
    // or trailing slashes add no level. The last part sets start past the end of the text, which
    // ends the loop. A mask expanded to "Trips\Rome" becomes "Trips/Rome".
    while (start <= expanded.size()) {
        size_t end = expanded.find_first_of("\\/", start);
        if (end == std::string::npos) end = expanded.size();
        const std::string part = SafeNameComponent(expanded.substr(start, end - start));
        if (!part.empty()) result += (result.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return result;
}

// Whether path lies inside folder once links are followed.
bool LiesInside(const std::string& path, const std::string& folder) {
    std::error_code ec;
    // The weak form also accepts a path whose last part does not exist yet, which is the usual
    // case for a new copy. An error in resolving either path counts as not inside.
    const auto base = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    const auto full = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    auto b = base.begin();
    auto f = full.begin();
    // Whole components are compared, so "/pics/ab" does not lie inside "/pics/a" although the text
    // begins alike. A base ending in a slash can yield an empty last component, where the
    // comparison stops. The folder itself counts as inside.
    for (; b != base.end() && !b->empty(); ++b, ++f)
        if (f == full.end() || *f != *b) return false;
    return true;
}

void QueueFTPFile(TFTPProfile* account, const std::string& fileName, bool deleteAfter) {
    TcvFTPFileItem job;
    // The account fills the job first; the file name and the delete flag are set afterwards so
    // that they hold for this file. Callers must have checked that FTPFileService exists.
    FTPFileService->FillFileItem(account, job);
    job.FileName = fileName;
    job.DeleteAfter = deleteAfter;
    FTPFileService->QueueFile(job);
}

TTransferThreadService* ServiceFor(TTransferMethod method, TClass& handler) {
    // The service and its handler class are chosen as a pair, since a job is queued with both.
    // Methods without a web service here give null for both, and the caller must test the result.
    switch (method) {
    case tmFlickr:
        handler = TFlickrFileHandlerPlus::StaticClass();
        return FlickrFileService;
    case tmSmugMug:
        handler = TSmugMugFileHandlerPlus::StaticClass();
        return SmugMugFileService;
    case tmZenfolio:
        handler = TZenfolioFileHandlerPlus::StaticClass();
        return ZenfolioService;
    case tmPicasa:
        handler = TPicasawebFileHandlerPlus::StaticClass();
        return PicasawebService;
    case tmFacebook:
        handler = TFacebookFileHandlerPlus::StaticClass();
        return FacebookService;
    case tmSkyvessa:
        handler = TSkyvessaFileHandlerPlus::StaticClass();
        return SkyvessaService;
    default:
        handler = nullptr;
        return nullptr;
    }
}

} // namespace

std::string TransferMethodCaption(int method) {
    // The position in this list is the method's number, so its order must follow the numbering of
    // the transfer methods. Numbers outside 0 to 11 give an empty text.
    static const char* const captions[] = {"EMail MAPI", "EMail SMTP", "External", "FTP", "Folder", "Flickr",
                                           "SmugMug", "Zenfolio", "Picasa", "Facebook", "Skyvessa", "Choose"};
    return method >= 0 && method < static_cast<int>(std::size(captions)) ? captions[method] : "";
}

TTransferQuestions& TransferQuestions() {
    // The defaults are built at the first call, and callers get a reference to the one shared set,
    // so a replaced entry holds for later senders until ResetTransferQuestions.
    static TTransferQuestions questions = DefaultQuestions();
    return questions;
}

void ResetTransferQuestions() { TransferQuestions() = DefaultQuestions(); }

bool SendImagesToFolder(TTransferItems* items, const std::string& folder, TRenameSettings* renameSettings,
                        bool /*storeAsVersion*/, bool useVerify, bool sidecars) {
    // Nothing to send counts as success. Otherwise true means that every item was copied, while a
    // skipped item or a cancelled run gives false.
    if (!items || folder.empty()) return true;
    auto progress = NewProgress(TranslateText("Sending images to folder"), items->Count(), true);
    TMediaCacheForRun volumes;
    auto scratch = MakeOwned<TImageItem>();
    const std::string mask = renameSettings ? renameSettings->Mask() : std::string();
    // Only the folder part of the mask is used here: "A/B/C" gives "A/B", and the file keeps the
    // name of the prepared item. A mask without a slash adds no subfolder.
    const size_t separator = mask.find_last_of("\\/");
    const std::string folderMask = separator == std::string::npos ? std::string() : mask.substr(0, separator);
    const std::string base = WideIncludeTrailingPathDelimiter(folder);
    // Two pictures of one name both arrive: what this run wrote is never overwritten by it.
    std::set<std::string> written;
    bool all = true;
    for (int i = 0; i < items->Count(); ++i) {
        TTransferItem* item = items->Items(i);
        progress->SetPos(i + 1);
        Owned<TImageItem> made;
        TImageItem* source = SourcePicture(item, made);
        // The scratch item stands for the prepared file that is copied, while source supplies the
        // values for the mask and the name shown to the user. One scratch item is refilled for
        // each file.
        scratch->_FileName(item->FileName());
        scratch->SetMediumType(mtFixed);
        scratch->UpdateFileInfoBase();
        const std::string sub = folderMask.empty() ? std::string() : SubFolderFor(source, folderMask, renameSettings);
        std::string target = base + (sub.empty() ? "" : sub + "/") + WideExtractFileName(item->FileName());
        const std::string targetFolder = WideExtractFilePath(target);
        // The folders are made first so that links along the path exist and can be followed by the
        // check. A subfolder that leads out of the chosen folder through a link is refused like
        // one that cannot be made.
        if (!WideForceDirectories(targetFolder) || !LiesInside(target, base)) {
            const int answer = TransferQuestions().AskRetry(
                Format(TranslateText("The folder %s cannot be used"), {targetFolder}));
            if (answer == mrCancel) return false;
            all = false;
            continue;
        }
        progress->SetProgressText(Format(TranslateText("%s to %s"), {WideExtractFileName(source->FileName()), target}));
        TransferProcessMessages();
        // A new name is taken when the settings ask for unique names or when this run wrote the
        // file itself. Of two items named a.jpg, the second gets another name, while an a.jpg from
        // before the run leads to the question below.
        if (((renameSettings && renameSettings->Unique()) || written.count(target)) && WideFileExists(target))
            target = ProgramUniqueFileName(target);
        // Kept outside the retry loop, so that a retry after a failed copy does not ask for the
        // same consent again.
        bool agreed = false; // to replace the file there
        for (;;) {
            std::string failure;
            // Looked up anew on each turn, because the user may have removed or unlocked the file
            // before choosing to retry.
            const bool replaces = WideFileExists(target);
            if (replaces && WideFileIsReadOnly(SaveTargetOf(target))) {
                failure = Format(TranslateText("%s is read-only."), {target});
            } else {
                if (replaces && !agreed) {
                    const int answer = TransferQuestions().AskReplace(Format(
                        TranslateText("The file %s already exists. Would you like to replace it?"), {target}));
                    if (answer == mrCancel) return false;
                    if (answer != mrYes) {
                        all = false;
                        break;
                    }
                    agreed = true;
                }
                // The copy runs with the global TravelMode off. Its old value is put back after
                // success, after a refused copy and after a caught Exception, before the user is
                // asked anything.
                const bool travel = TravelMode;
                TravelMode = false;
                try {
                    if (scratch->CopyFile(target, true, false, sidecars, useVerify)) {
                        TravelMode = travel;
                        // A copy of a read-only picture is the receiver's to change; a replaced file kept its mode.
                        if (!replaces) WideFileSetReadOnly(target, false);
                        written.insert(target);
                        break;
                    }
                    failure = Format(TranslateText("%s could not be copied to %s"), {item->FileName(), target});
                } catch (const Exception& e) {
                    failure = e.Message();
                }
                TravelMode = travel;
            }
            // Retry repeats this file, cancel ends the whole run, and any other answer skips the
            // file and makes the final result false.
            const int answer = TransferQuestions().AskRetry(failure);
            if (answer == mrRetry) continue;
            if (answer == mrCancel) return false;
            all = false;
            break;
        }
        // Cancelling is noticed after the current file is finished, and the files already copied
        // stay in the folder.
        if (progress->Cancel()) return false;
    }
    return all;
}

bool SendImagesByFTP(TFTPProfile* account, TTransferItems* items, bool sidecars) {
    // The account, the items and the running service are all required; if one is absent nothing is
    // queued.
    if (!account || !items || !FTPFileService) return false;
    auto progress = NewProgress(TranslateText("Preparing FTP"), items->Count(), true);
    try {
        for (int i = 0; i < items->Count(); ++i) {
            TTransferItem* item = items->Items(i);
            progress->SetPos(i + 1);
            progress->SetProgressText(WideExtractFileName(item->FileName()));
            TransferProcessMessages();
            // The messages run just before let a click on cancel arrive. Jobs queued for earlier
            // items are not taken back.
            if (progress->Cancel()) return false;
            Owned<TImageItem> made;
            TImageItem* source = SourcePicture(item, made);
            // The prepared file is sent under the item's own delete flag, while the sidecars are
            // looked up from the source picture.
            QueueFTPFile(account, item->FileName(), item->DeleteFileAfterTransfer());
            if (!sidecars) continue;
            auto list = MakeOwned<TStringList>();
            source->EnumSidecarFiles(list.get());
            // The picture's sidecars are the user's files, whatever becomes of the prepared copy.
            for (int s = 0; s < list->Count(); ++s) QueueFTPFile(account, list->Strings(s), false);
        }
    } catch (const Exception& e) {
        TransferQuestions().Tell(e.Message());
        return false;
    }
    return true;
}

void ComposeMailText(TcvSMTPMessage* message, TcvSMTPProfile* account, TTransferItems* items) {
    if (!message) return;
    // The profile is applied before the content type is read below, as that decides between an
    // HTML and a plain body.
    message->ApplyProfile(account);
    // The mail program's dialogs belong to the window the user works in.
    message->SetMAPIHandle(MailDialogOwner());
    message->SetSubject(Format(TranslateText("My %s images"), {xomProductName}));
    TStringList* body = message->Body();
    body->Clear();
    const bool html = message->ContentType() == sctHTML;
    // A missing list counts as zero images, and zero takes the plural sentence just as three
    // would.
    const int count = items ? items->Count() : 0;
    if (html) body->Add("<font face=\"Arial\">");
    body->Add(count == 1 ? TranslateText("I'm sending you the attached image")
                         : Format(TranslateText("I'm sending you these attached %d images."), {count}));
    if (html) body->Add("<font face=\"Arial\" size=\"1\">");
    // The link goes to the web site the settings name; without one the product name stands alone.
    const std::string site = ReadFromRegistry("", "ProductWebSite", "").AsString();
    // Name and address are encoded only for an HTML body; a plain body takes the product name as
    // it is, without a link.
    const std::string product = html && !site.empty()
                                    ? "<a href=\"" + HTMLEncode(site) + "\">" + HTMLEncode(xomProductName) + "</a>"
                                    : (html ? HTMLEncode(xomProductName) : xomProductName);
    body->Add(Format(TranslateText("sized and sent with %s"), {product}));
    // Closes the two font elements opened above, the small one first.
    if (html) {
        body->Add("</font>");
        body->Add("</font>");
    }
}

bool SendImagesByMail(TcvSMTPProfile* account, TTransferItems* items, bool /*sidecars*/) {
    if (!items) return false;
    auto message = MakeOwned<TcvSMTPMessage>();
    ComposeMailText(message.get(), account, items);
    // MAPI mail is sent at once with no question from this code. Otherwise the user edits the
    // message first, and the result goes to the SMTP service's queue.
    if (message->MAPISend()) {
        // Sends the items from first up to but not including last with a fresh sender, so
        // attachments do not pile up from one mail to the next.
        auto sendOne = [&](int first, int last) {
            auto sender = MakeOwned<TcvSMTPSend>();
            if (account) account->ApplyTo(sender.get());
            message->ApplyTo(sender.get());
            for (int i = first; i < last; ++i)
                sender->AddAttachment(items->Items(i)->FileName(), items->Items(i)->DeleteFileAfterTransfer());
            return sender->Send();
        };
        try {
            // Three items sent one by one give the ranges 0 to 1, 1 to 2 and 2 to 3; otherwise a
            // single mail takes 0 to 3.
            if (message->SendType() == sstOneByOne) {
                for (int i = 0; i < items->Count(); ++i) sendOne(i, i + 1);
            } else {
                sendOne(0, items->Count());
            }
        } catch (const Exception& e) {
            TransferQuestions().Tell(e.Message());
            return false;
        }
        return true;
    }
    // Closing the editor without consent ends here, before anything is queued.
    if (!TransferQuestions().EditMessage(message.get(), account)) return false;
    if (!SMTPService) return false;
    auto queue = [&](int first, int last) {
        // Each queued mail is a copy of the edited message with its own attachments. The copy is
        // released when this function returns, so the service must not rely on the pointer after
        // QueueMessage.
        Owned<TcvSMTPMessage> copy(SMTPService->CreateMessage(nullptr));
        copy->Assign(message.get());
        for (int i = first; i < last; ++i)
            copy->AddAttachment(items->Items(i)->FileName(), items->Items(i)->DeleteFileAfterTransfer());
        SMTPService->QueueMessage(copy.get());
    };
    try {
        if (message->SendType() == sstAllInOne) {
            auto progress = NewProgress(TranslateText("Sending SMTP Email"), 1, false);
            queue(0, items->Count());
        } else {
            auto progress = NewProgress(TranslateText("Sending SMTP Email"), items->Count(), true);
            for (int i = 0; i < items->Count(); ++i) {
                progress->SetPos(i + 1);
                progress->SetProgressText(WideExtractFileName(items->Items(i)->FileName()));
                TransferProcessMessages();
                // Only the mails not yet queued are held back by a cancel; this code leaves the
                // earlier ones in the queue.
                if (progress->Cancel()) return false;
                queue(i, i + 1);
            }
        }
    } catch (const Exception& e) {
        TransferQuestions().Tell(e.Message());
        return false;
    }
    return true;
}

bool QueueImagesOnService(TTransferProfile* profile, TTransferItems* items) {
    if (!profile || !items) return false;
    TClass handler = nullptr;
    TTransferThreadService* service = ServiceFor(profile->MailMethod(), handler);
    // Covers methods with no web service as well as a service that has not been created.
    if (!service) return false;
    auto progress = NewProgress(
        Format(TranslateText("%s Transfer"), {TransferMethodCaption(profile->MailMethod())}), items->Count(), true);
    for (int i = 0; i < items->Count(); ++i) {
        TTransferItem* item = items->Items(i);
        progress->SetPos(i + 1);
        progress->SetProgressText(WideExtractFileName(item->FileName()));
        TransferProcessMessages();
        if (progress->Cancel()) return false;
        // A separate job is filled for each file, so the settings below are not written into the
        // caller's item. It is released at the end of the turn, after AddItem has had it.
        auto job = MakeOwned<TTransferItem>();
        job->SetFileName(item->FileName());
        job->SetDeleteFileAfterTransfer(item->DeleteFileAfterTransfer());
        TcvElement* settings = job->Settings();
        settings->SetProp("Prepared", Variant(true));
        settings->SetProp("GenerateTags", Variant(profile->GenerateTags()));
        settings->SetProp("GenerateTagsFromSynonyms", Variant(profile->GenerateTagsFromSynonyms()));
        // The profile says what to remove and the job says what to keep, so the value is turned
        // round: RemoveGPS true gives WithGPS false.
        settings->SetProp("WithGPS", Variant(!profile->RemoveGPS()));
        // Unlike the folder and FTP senders, this one makes no picture from the file when the item
        // has none. The properties are still set, with empty texts and zeros.
        auto* source = dynamic_cast<TImageItem*>(item->Data());
        settings->SetProp("ImageGUID", Variant(source ? source->GUID() : std::string()));
        settings->SetProp("OriginalFileName", Variant(source ? source->FileName() : std::string()));
        settings->SetProp("OriginalMediumName", Variant(source ? source->MediumName() : std::string()));
        settings->SetProp("OriginalMediumType", Variant(source ? static_cast<int32_t>(source->MediumType()) : 0));
        settings->SetProp("OriginalMediumSerial", Variant(source ? source->MediumSerial() : 0));
        // The album name is read from the profile's sign-in settings for this one service, and it
        // must be in the job before AddItem hands it over.
        if (profile->MailMethod() == tmSkyvessa) {
            settings->SetProp("AlbumName", Variant(TransferSettingText(profile->AuthenticateSettings(), "AlbumName")));
        }
        service->AddItem(job.get(), handler);
    }
    return true;
}

} // namespace zf
