#pragma once
// The last stage of a transfer: prepared transfer items copied into a folder, queued for FTP or e-mail, or
// queued on a photo service, each with a progress item the user may cancel. Also the questions these and
// the transfer flow put to the user, which tests answer in the user's place.

#include <functional>
#include <string>

namespace zf {

class TcvSMTPMessage;
class TcvSMTPProfile;
class TFTPProfile;
class TRenameSettings;
class TTransferItems;
class TTransferProfile;

struct TTransferQuestions {
    // A message with an OK button.
    std::function<void(const std::string& text)> Tell;
    // A failed copy: mrRetry, mrIgnore or mrCancel.
    std::function<int(const std::string& text)> AskRetry;
    // A file the copy would replace: mrYes replaces it, mrNo passes the picture over, mrCancel stops.
    std::function<int(const std::string& text)> AskReplace;
    // The folder chooser starting at folder; true and folder set on OK.
    std::function<bool(const std::string& caption, std::string& folder)> SelectFolder;
    std::function<bool(TcvSMTPProfile* account)> EditSMTPAccount;
    std::function<bool(TcvSMTPMessage* message, TcvSMTPProfile* account)> EditMessage;
    std::function<bool(TFTPProfile* account)> EditFTPAccount;
    std::function<bool(TFTPProfile* account)> SelectFTPFolder;
};
// The dialogs of the program unless something else was put in; ResetTransferQuestions puts them back.
TTransferQuestions& TransferQuestions();
void ResetTransferQuestions();

// Lets the window and the cancel buttons of the progress items live between two pictures.
void TransferProcessMessages();

// The name of a transfer method (TTransferMethod) in captions: "Folder", "Facebook", ...
std::string TransferMethodCaption(int method);

// Copies every item's file into folder (and the sub-folder the rename mask's folder part gives for its
// picture, which never leads out of folder). Without unique names a file of the same name is replaced only
// when the user agrees, keeping its mode and owner; a read-only one never is. False when the user cancelled.
bool SendImagesToFolder(TTransferItems* items, const std::string& folder, TRenameSettings* renameSettings,
                        bool storeAsVersion, bool useVerify, bool sidecars);
// Queues every item's file (and its picture's sidecars, which are never deleted) on the FTP service.
bool SendImagesByFTP(TFTPProfile* account, TTransferItems* items, bool sidecars);
// One message with every file, or one per file, through the e-mail service; a mail-program account hands
// them over at once. False when the user cancelled.
bool SendImagesByMail(TcvSMTPProfile* account, TTransferItems* items, bool sidecars);
// Fills a message's account, subject and body for items.
void ComposeMailText(TcvSMTPMessage* message, TcvSMTPProfile* account, TTransferItems* items);
// Queues every item on the profile's photo service with the handler that remembers what it uploaded.
bool QueueImagesOnService(TTransferProfile* profile, TTransferItems* items);

} // namespace zf
