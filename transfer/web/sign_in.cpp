/*
 * Opens a sign-in page in the browser and asks the user to confirm when done there. Both ways in,
 * OpenSignInPage and SignInAtPage, go through BrowserTook, which checks the address before the
 * launcher sees it; they differ in that the first raises when no browser starts and the second
 * asks with the address shown.
 */
#include "transfer/web/sign_in.h"

#include <utility>

#include "framework/thread_service.h"
#include "framework/translation.h"
#include "helpers/processes.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"
#include "transfer/web/installed_routine.h"

namespace zf {

namespace {
TInstalledRoutine<TSignInAnswer(const std::string&, const std::string&)> gQuestion;
} // namespace

bool IsCheckedWebAddress(const std::string& address) {
    size_t hostStart;
    if (StartsText("https://", address))
        hostStart = 8;
    else if (StartsText("http://", address))
        hostStart = 7;
    else
        return false;
    // Refuses a bare prefix and an empty host before a path. The size test comes first and keeps
    // the index within the text.
    if (address.size() <= hostStart || address[hostStart] == '/') return false;
    // Read as unsigned, bytes above 127 pass; as signed characters they would be negative and
    // count as control characters.
    for (unsigned char ch : address)
        if (ch <= ' ' || ch == 127 || ch == '"' || ch == '\'' || ch == '`' || ch == '\\' || ch == '<' ||
            ch == '>')
            return false;
    return true;
}

namespace {

// Codes up to 32 are the shell's failures: without a browser the user would wait for a page that never comes.
bool BrowserTook(const std::string& address) {
    if (!IsCheckedWebAddress(address))
        throw Exception(TranslateText("The sign-in page is not a web address."));
    return OpenHTTPAddress(0, address) > 32;
}

} // namespace

void OpenSignInPage(const std::string& address) {
    if (!BrowserTook(address))
        throw Exception(TranslateText("The web browser could not be started to sign in."));
}

TSignInAnswer SignInAtPage(const std::string& address, const std::string& text, const std::string& subText) {
    if (BrowserTook(address)) return AskSignInQuestion(text, subText);
    return AskSignInQuestion(
        TranslateText("No web browser could be started to sign in."),
        TranslateText("Open this address in your web browser, sign in there, then return "
                      "here and click OK to continue:") +
            "\n" + address);
}

void SetSignInQuestion(TSignInQuestion question) {
    gQuestion.Set(std::move(question));
}

TSignInAnswer AskSignInQuestion(const std::string& text, const std::string& subText) {
    // The copy lets the question wait for the user without holding the lock.
    const TSignInQuestion question = gQuestion.Get();
    return question ? question(text, subText) : saCancel;
}

void ShowSignInMessage(const std::string& text, const std::string& subText) {
    ShowServiceMessage(text, subText);
}

} // namespace zf
