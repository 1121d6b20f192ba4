/*
 * Runs one transfer from start to end on the calling thread. The profile's method picks the
 * sign-in or the questions, and a refusal there returns before a picture is copied. Copies of the
 * pictures then go one by one through TTransferSupport::PrepareFile, which fills a TTransferItem
 * with the file to send. The filled items go to the sender of the same method, and the last step
 * deletes the temporary files that no sender takes over. The flags cancelled, dropped and handed
 * carry the outcome between the stages and decide both the clean-up and the result.
 */
#include "collection/commands/transfer_images.h"

#include <filesystem>
#include <optional>

#include "collection/commands/collection_senders.h"
#include "collection/commands/transfer_support.h"
#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "framework/progress.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_identity.h"
#include "helpers/files/windows_folders.h"
#include "helpers/settings_access.h"
#include "macros/picture_macro_parser.h"
#include "macros/rename_stack.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "platform/lcl/application.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/screen.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/lists.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/framework/transfer_profile.h"
#include "transfer/ftp/ftp_profile.h"
#include "transfer/mail/quick_mail.h"
#include "transfer/mail/smtp_profile.h"
#include "transfer/web/flickr/flickr_transfer.h"

namespace zf {

namespace {

// The hourglass while the run works without asking; the cursor before it comes back on every path.
class THourglass {
public:
    THourglass() : FSaved(ScreenCursor()) { SetScreenCursor(lcl::crHourGlass); }
    ~THourglass() { SetScreenCursor(FSaved); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    TCursor FSaved;
};

} // namespace

namespace {

// This is a range test on the enum, so the web services must stay next to each other between
// tmFlickr and tmSkyvessa. A method put between them would be queued on a service and have its
// files left to that service.
bool IsWebService(TTransferMethod method) { return method >= tmFlickr && method <= tmSkyvessa; }

// The same file on the disk (or the same name when either is missing).
bool SameFile(const std::string& a, const std::string& b) {
    // With an error code the call reports a missing file as false instead of throwing, and the
    // names are then compared as text.
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return a == b;
}

// Updates a profile file that already exists and does not create one. A failed write is swallowed,
// so the transfer goes on with the settings in memory.
void StoreProfileQuietly(TTransferProfile* profile) {
    const std::string file = profile->ProfileFileName();
    if (file.empty() || !WideFileExists(file)) return;
    try {
        profile->StoreProfile(file);
    } catch (const Exception&) {
    }
}

// The prepared copy and the sidecars made beside it.
void DeletePreparedFile(const std::string& fileName) {
    // The picture object exists just to find the sidecars by file name. They are listed while the
    // prepared file is still there, then everything is deleted.
    auto copy = MakeOwned<TImageItem>();
    copy->_FileName(fileName);
    auto sidecars = MakeOwned<TStringList>();
    copy->EnumSidecarFiles(sidecars.get());
    WideDeleteFile(fileName);
    for (int i = 0; i < sidecars->Count(); ++i) WideDeleteFile(sidecars->Strings(i));
}

// The prepared files go to the desktop's mail program, which reads them when the user sends.
void HandOverToMailProgram(TTransferItems* items) {
    auto mail = MakeOwned<TAFQuickMail>();
    mail->Subject = Format(TranslateText("My %s images"), {xomProductName});
    for (int i = 0; i < items->Count(); ++i) mail->FileNames()->Add(items->Items(i)->FileName());
    mail->TextToSend()->Add(items->Count() == 1
                                ? TranslateText("I'm sending you the attached image")
                                : Format(TranslateText("I'm sending you these attached %d images."), {items->Count()}));
    mail->OnShowError = [](const std::string& text) { TransferQuestions().Tell(text); };
    mail->Execute();
}

} // namespace

bool TransferImages(TList* images, TTransferProfile* profile, int deletionMode) {
    if (!images || images->Count() == 0 || !profile || !PublicOptions) return false;
    const TTransferMethod method = profile->MailMethod();
    TTransferQuestions& ask = TransferQuestions();

    // Stage 1: sign-in, or the questions the kind needs.
    TcvElement* stored = profile->AuthenticateSettings();
    // stored is the element the profile gave, and defaults are applied to it when it is not signed
    // in. Sign-in and account questions work on the copy in settings, so the profile changes only
    // where a branch below writes to stored.
    if (!TransferSettingBool(stored, "Authenticated", false)) profile->ApplyMethodDefaults();
    auto settings = MakeOwned<TcvElement>();
    settings->Assign(stored);
    // Written into the copy because the FTP branch reads the answer from settings.
    settings->SetProp("AskAlbum", Variant(profile->AskAlbum()));
    auto smtp = MakeOwned<TcvSMTPProfile>();
    auto ftp = MakeOwned<TFTPProfile>();
    std::string folder;
    const bool authenticated = TransferSettingBool(settings.get(), "Authenticated", false);
    switch (method) {
    case tmSMTP: {
        const std::string text = TransferSettingText(settings.get(), "SMTPProfile");
        if (!text.empty()) {
            smtp->FromString(text);
        } else if (!authenticated) {
            // Without a stored account, the one last used gives the starting values for the
            // question below.
            const std::string last = ReadFromRegistry("", "LastSMTPProfile", "").AsString();
            if (!last.empty() && WideFileExists(last)) smtp->LoadFromFile(last);
        }
        if (!authenticated && !ask.EditSMTPAccount(smtp.get())) return false;
        break;
    }
    case tmFTP: {
        const std::string text = TransferSettingText(settings.get(), "FTPProfile");
        if (!text.empty()) ftp->FromString(text);
        // Three cases: not signed in asks for account and folder, signed in with AskAlbum asks for
        // the folder alone, and otherwise a stored AlbumID becomes the target without a question.
        if (!authenticated) {
            if (!ask.EditFTPAccount(ftp.get()) || !ask.SelectFTPFolder(ftp.get())) return false;
        } else if (TransferSettingBool(settings.get(), "AskAlbum", true)) {
            if (!ask.SelectFTPFolder(ftp.get())) return false;
        } else if (const std::string album = TransferSettingText(settings.get(), "AlbumID"); !album.empty()) {
            ftp->SetFTPTarget(album);
        }
        break;
    }
    case tmFolder: {
        folder = TransferSettingText(stored, "AlbumID");
        if (folder.empty())
            folder = ReadFromRegistry("MailPrefs", "LastFolder", WindowsMyPicturesDir()).AsString();
        // A remembered folder that no longer exists is asked for again, even when the profile does
        // not want the question.
        if (profile->AskAlbum() || !WideDirectoryExists(folder)) {
            if (!ask.SelectFolder(TranslateText("Select folder"), folder)) return false;
            stored->SetProp("AlbumID", Variant(folder));
            // "/data/Pictures/" gives the name "Pictures". A root such as "/" has no last part, so
            // the whole path serves as the name.
            std::string name = WideExtractFileName(WideExcludeTrailingPathDelimiter(folder));
            stored->SetProp("AlbumName", Variant(name.empty() ? folder : name));
            StoreProfileQuietly(profile);
        }
        break;
    }
    case tmFlickr:
        // The second argument asks for positions, hence the negation: a profile that removes GPS
        // data signs in with false.
        if (!FlickrFileService || !FlickrFileService->AuthenticateWithGeo(settings.get(), !profile->RemoveGPS()))
            return false;
        break;
    case tmSmugMug:
        if (!SmugMugFileService || !SmugMugFileService->Authenticate(settings.get())) return false;
        break;
    case tmZenfolio:
        if (!ZenfolioService || !ZenfolioService->Authenticate(settings.get())) return false;
        break;
    case tmPicasa:
        if (!PicasawebService || !PicasawebService->AuthenticateWithCount(settings.get(), images->Count()))
            return false;
        break;
    case tmFacebook:
        if (!FacebookService || !FacebookService->Authenticate(settings.get())) return false;
        // Once signed in, the settings the service filled in are copied back into the profile and
        // saved.
        if (FacebookService->SignedIn()) {
            stored->Assign(settings.get());
            StoreProfileQuietly(profile);
        }
        break;
    case tmSkyvessa:
        if (!SkyvessaService) return false;
        SkyvessaService->AppID = "QUILLORA";
        if (!SkyvessaService->Authenticate(settings.get())) return false;
        break;
    case tmMAPI:
        break;
    case tmExternal:
    case tmChoose:
        ask.Tell(Format(TranslateText("Sending by \"%s\" is not available"), {TransferMethodCaption(method)}));
        return false;
    }

    // Stage 2: the pictures are copied, so that preparing never changes the caller's objects.
    TCVAClass copies(TImageItem::StaticClass(), nullptr);
    // List entries that are not TImageItem are skipped, so from here on copies.Count() is the
    // number that counts, not images->Count().
    for (int i = 0; i < images->Count(); ++i)
        if (auto* picture = dynamic_cast<TImageItem*>(static_cast<TObject*>(images->Items(i))))
            static_cast<TImageItem*>(copies.Add())->Assign(picture);

    // Stage 3: preparation.
    auto items = MakeOwned<TTransferItems>();
    auto errors = MakeOwned<TStringList>();
    auto support = MakeOwned<TTransferSupport>();
    bool cancelled = false;
    bool dropped = false;
    {
        // The block ends the hourglass and the progress item before a sender starts.
        THourglass hourglass;
        Owned<TxomProgress> progress(TxomProgress::CreateHidden(nullptr));
        progress->SetCaption(TranslateText("Preparing for transfer..."));
        progress->SetMax(copies.Count());
        progress->SetCanCancel(true);
        // Messages are processed here and in the loop so that the progress item is drawn and a
        // click on cancel can arrive.
        TransferProcessMessages();
        // Reset once before the first picture, because PrepareFile expands the profile's rename
        // mask for each one.
        if (_RenameStack) _RenameStack->Reset();
        for (int i = 0; i < copies.Count(); ++i) {
            auto* picture = static_cast<TImageItem*>(copies.Items(i));
            progress->SetProgressText(WideExtractFileName(picture->FileName()));
            progress->SetPos(i + 1);
            TransferProcessMessages();
            // Tested before an item is added, so items holds the pictures finished so far. They
            // are not sent, and stage 5 removes their copies.
            if (progress->Cancel()) {
                cancelled = true;
                break;
            }
            // The item is added first because PrepareFile fills it. On failure it is freed again,
            // since the later stages take what is left in items as ready to send.
            auto* item = static_cast<TTransferItem*>(items->Add());
            try {
                if (support->PrepareFile(profile, picture, item)) {
                    // A picture sent as it is stays the user's file, whatever the mode says.
                    item->SetDeleteFileAfterTransfer(deletionMode != 2 &&
                                                     !SameFile(item->FileName(), picture->FileName()));
                } else {
                    item->Free();
                    // One failure does not stop the run: with three pictures and one failing, two
                    // are sent and the function still returns false.
                    dropped = true;
                }
            } catch (const Exception& e) {
                item->Free();
                dropped = true;
                errors->Add(Format("Error %s: %s", {picture->FileName(), e.Message()}));
            }
        }
    }

    // Stage 4: sending.
    bool sent = false;
    // After a cancel nothing is sent, even if some pictures were already prepared.
    const bool handed = !cancelled && items->Count() > 0;
    if (handed) {
        switch (method) {
        case tmSMTP:
            sent = SendImagesByMail(smtp.get(), items.get(), profile->Sidecars());
            break;
        case tmFTP:
            sent = SendImagesByFTP(ftp.get(), items.get(), profile->Sidecars());
            break;
        case tmFolder:
            sent = SendImagesToFolder(items.get(), folder, profile->RenameSettings(), profile->StoreAsVersion(),
                                      profile->UseVerify(), profile->Sidecars());
            break;
        case tmMAPI:
            HandOverToMailProgram(items.get());
            // Handing over counts as sent. What the user then does in the mail program is not
            // known here.
            sent = true;
            break;
        default:
            if (IsWebService(method)) sent = QueueImagesOnService(profile, items.get());
            break;
        }
    }

    // Stage 5: the copies no service deletes. Queued files are the services' to delete (also when the user
    // stopped the queueing half-way), and the mail program still reads its attachments.
    const bool othersDelete = method == tmSMTP || method == tmFTP || IsWebService(method) || method == tmMAPI;
    // Kept in an optional so that the cursor can be restored before the messages below, and is
    // also restored if a deletion throws.
    std::optional<THourglass> cleaning;
    cleaning.emplace();
    for (int i = 0; i < items->Count(); ++i) {
        TTransferItem* item = items->Items(i);
        auto* picture = dynamic_cast<TImageItem*>(item->Data());
        // After a cancel handed is false, so prepared copies of every method are removed here.
        // With deletionMode 2 the flag on the item is false and the copies stay.
        if ((handed && othersDelete) || !item->DeleteFileAfterTransfer() || !WideFileExists(item->FileName())) continue;
        if (picture && SameFile(item->FileName(), picture->FileName())) continue;
        DeletePreparedFile(item->FileName());
    }
    cleaning.reset();
    if (errors->Count() > 0) ask.Tell(TranslateText("These pictures could not be prepared:") + "\n" + errors->Text());
    if (cancelled) ask.Tell(TranslateText("Cancelled"));
    // A picture that was never prepared was never sent.
    return sent && !dropped;
}

} // namespace zf
