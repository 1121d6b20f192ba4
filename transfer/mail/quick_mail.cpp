#include "transfer/mail/quick_mail.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <vector>

#include "framework/wide_file.h"

extern char** environ;

namespace zf {

ZF_IMPLEMENT_CLASS(TAFQuickMail)

TAFQuickMail::TAFQuickMail(TComponent* owner)
    : TComponent(owner), FTextToSend(std::make_unique<TStringList>()), FToEmail(std::make_unique<TStringList>()),
      FToCCEmail(std::make_unique<TStringList>()), FToBCCEmail(std::make_unique<TStringList>()),
      FFileNames(std::make_unique<TStringList>()), FAccounts(std::make_unique<TStringList>()) {
    ReadAccounts();
}

TAFQuickMail::~TAFQuickMail() = default;

void TAFQuickMail::ReadAccounts() {
    DefaultAccount.clear();
    DefaultEmail.clear();
    DefaultIndex = -1;
    FAccounts->Clear();
}

bool TAFQuickMail::HandleMapiError(int code) {
    const TNotifyEvent* event = nullptr;
    switch (code) {
        case 1: event = &OnUserAbort; break;
        case 9: event = &OnTooManyFiles; break;
        case 10: event = &OnTooManyRecips; break;
        case 11: event = &OnAttachmentNotFound; break;
        case 12: event = &OnAttachmentOpenFailure; break;
        case 18: event = &OnTextTooLarge; break;
        default: return false;
    }
    if (!*event) return false;
    (*event)(this);
    return true;
}

int TAFQuickMail::SendMapiMail() {
    // Every part is its own argument: no shell ever sees the texts.
    std::vector<std::string> args{MailProgram, "--utf8"};
    if (!Subject.empty()) args.insert(args.end(), {"--subject", Subject});
    if (FTextToSend->Count() > 0) {
        std::string body;
        for (int i = 0; i < FTextToSend->Count(); ++i) body += (i ? "\r\n" : "") + FTextToSend->Strings(i);
        if (!body.empty()) args.insert(args.end(), {"--body", body});
    }
    for (int i = 0; i < FToCCEmail->Count(); ++i) args.insert(args.end(), {"--cc", FToCCEmail->Strings(i)});
    for (int i = 0; i < FToBCCEmail->Count(); ++i) args.insert(args.end(), {"--bcc", FToBCCEmail->Strings(i)});
    for (int i = 0; i < FFileNames->Count(); ++i) {
        if (!WideFileExists(FFileNames->Strings(i))) return 11;
        args.insert(args.end(), {"--attach", FFileNames->Strings(i)});
    }
    // Each receiver as the value of an option, so an address starting with "-" stays an address.
    for (int i = 0; i < FToEmail->Count(); ++i) args.insert(args.end(), {"--to", FToEmail->Strings(i)});

    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, MailProgram.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    switch (WEXITSTATUS(status)) {
        case 0: return 0;
        case 2: return 11;  // a file it was given does not exist
        default: return -1;
    }
}

bool TAFQuickMail::Execute() {
    const int code = SendMapiMail();
    if (code == 0) return true;
    if (!HandleMapiError(code)) {
        const std::string text = FErrorMessage + " (" + std::to_string(code) + ").";
        if (OnShowError)
            OnShowError(text);
        else
            std::fprintf(stderr, "%s\n", text.c_str());
    }
    return false;
}

} // namespace zf
