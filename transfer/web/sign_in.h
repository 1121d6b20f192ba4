#pragma once
// What the browser sign-ins of the web clients share: opening the service's page in the desktop's browser
// (only a checked web address goes to the launcher) and the OK/Cancel question that waits while the user
// signs in there. The question is the program's task dialog; until the program installs it, every
// question counts as cancelled, so nothing signs in unseen.

#include <functional>
#include <string>

namespace zf {

enum TSignInAnswer { saOK = 1, saCancel = 2 };

// True for an http or https address with a host and no blanks, control characters or quotes.
bool IsCheckedWebAddress(const std::string& address);
// Opens address in the default browser; raises for an address that fails the check and when no browser
// could be started.
void OpenSignInPage(const std::string& address);
// Opens address in the default browser and asks the user with text and subText to sign in there. When no
// browser took the address, the question says so and shows the address to copy into one. Raises for an
// address that fails the check.
TSignInAnswer SignInAtPage(const std::string& address, const std::string& text, const std::string& subText);

using TSignInQuestion = std::function<TSignInAnswer(const std::string& text, const std::string& subText)>;
void SetSignInQuestion(TSignInQuestion question);
TSignInAnswer AskSignInQuestion(const std::string& text, const std::string& subText);
// An information message with a sub-text (shown through the services' message routine).
void ShowSignInMessage(const std::string& text, const std::string& subText);

} // namespace zf
