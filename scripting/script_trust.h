#pragma once
// Scripts run with the user's full rights. A script file that did not come with the program runs only once
// the user has agreed to it; the agreement is kept for that file's content (its SHA-256 under the settings
// section "ScriptTrust"), so the user is asked once, and again only when the file changes.

#include <functional>
#include <string>

#include "rtl/exceptions.h"

namespace zf {

// Asks the user whether the file may run; the program's question (Yes/No, on the main thread) by default.
using TScriptTrustQuestion = std::function<bool(const std::string& fileName)>;
void SetScriptTrustQuestion(TScriptTrustQuestion question);

// True when the file text may run: it lies under the program's Resources folder, the user agreed to this
// content before, or agrees now.
bool ConfirmScriptFile(const std::string& fileName, const std::string& text);
// As ConfirmScriptFile; raises EScriptNotTrusted when the user refused.
void CheckScriptFileTrusted(const std::string& fileName, const std::string& text);

class EScriptNotTrusted : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EScriptNotTrusted"; }
};

} // namespace zf
