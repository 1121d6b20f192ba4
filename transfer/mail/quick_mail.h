#pragma once
// TAFQuickMail hands a message with attachments to the desktop's mail program (xdg-email), so that the
// user sends it from there. Failures are codes: 0 sent on, -1 no mail program, 11 an attachment is
// missing; mapped codes go to their events.

#include <functional>
#include <memory>
#include <string>

#include "rtl/component.h"
#include "rtl/string_list.h"

namespace zf {

class TAFQuickMail : public TComponent {
    ZF_CLASS(TAFQuickMail, TComponent)
public:
    explicit TAFQuickMail(TComponent* owner = nullptr);
    ~TAFQuickMail() override;

    bool Execute();
    // The desktop keeps no account list to read: the account fields stay empty.
    void ReadAccounts();
    bool HandleMapiError(int code);

    std::string FromEmail;
    std::string Subject;
    bool ShowDialog = false;
    const std::string& ErrorMessage() const { return FErrorMessage; }
    void SetErrorMessage(const std::string& v) { FErrorMessage = v.empty() ? "Error sending mail" : v; }
    TStringList* TextToSend() { return FTextToSend.get(); }
    TStringList* ToEmail() { return FToEmail.get(); }
    TStringList* ToCCEmail() { return FToCCEmail.get(); }
    TStringList* ToBCCEmail() { return FToBCCEmail.get(); }
    TStringList* FileNames() { return FFileNames.get(); }
    TStringList* Accounts() { return FAccounts.get(); }
    std::string DefaultAccount, DefaultEmail;
    int DefaultIndex = -1;
    // The mail program (found on PATH).
    std::string MailProgram = "xdg-email";

    TNotifyEvent OnAttachmentNotFound, OnAttachmentOpenFailure, OnTooManyFiles, OnTooManyRecips, OnTextTooLarge,
        OnUserAbort;
    // Shows a failure nobody handled; the text is ErrorMessage, " (", the code and ")."; without a routine
    // the text goes to the standard error stream.
    std::function<void(const std::string& text)> OnShowError;

    // The hand-over itself; its result is the code.
    int SendMapiMail();

private:
    std::string FErrorMessage = "Error sending mail";
    std::unique_ptr<TStringList> FTextToSend, FToEmail, FToCCEmail, FToBCCEmail, FFileNames, FAccounts;
};

} // namespace zf
