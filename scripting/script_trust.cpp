/*
 * Decides whether a script file may run, trying the location first, then the stored digest of its
 * text, then a question. A yes is stored by digest and so covers the same text under another name;
 * a no is not stored, so the next attempt asks again.
 */
#include "scripting/script_trust.h"

#include <mutex>

#include "framework/shell_folders.h"
#include "framework/translation.h"
#include "helpers/files/hashes_digests.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "rtl/format.h"

namespace zf {

namespace {

std::mutex gQuestionLock;
TScriptTrustQuestion gQuestion;

bool AskUser(const std::string& fileName) {
    return AskMessageDlgSub(Format(TranslateText("Run the script \"%s\"?"), {fileName}),
                            TranslateText("Scripts can do anything you can do on this computer. Run it only when "
                                          "you know where it came from."),
                            TMsgDlgButtons{mbYes, mbNo}) == mrYes;
}

bool CameWithTheProgram(const std::string& fileName) {
    // The closing slash keeps a sibling such as ResourcesOld from matching; a path with "/../"
    // could start here and lead elsewhere, so it does not count.
    const std::string resources = ProgramFolder() + "Resources/";
    return fileName.starts_with(resources) && fileName.find("/../") == std::string::npos;
}

} // namespace

void SetScriptTrustQuestion(TScriptTrustQuestion question) {
    std::lock_guard<std::mutex> lock(gQuestionLock);
    gQuestion = std::move(question);
}

bool ConfirmScriptFile(const std::string& fileName, const std::string& text) {
    if (CameWithTheProgram(fileName)) return true;
    const std::string digest = SHA256Hash(text);
    if (ReadFromRegistry("ScriptTrust", digest, false).AsBoolean()) return true;
    TScriptTrustQuestion question;
    {
        // Copied out so that the lock is not held while the user answers.
        std::lock_guard<std::mutex> lock(gQuestionLock);
        question = gQuestion;
    }
    if (!(question ? question(fileName) : AskUser(fileName))) return false;
    WriteToRegistry("ScriptTrust", digest, true);
    return true;
}

void CheckScriptFileTrusted(const std::string& fileName, const std::string& text) {
    if (!ConfirmScriptFile(fileName, text))
        throw EScriptNotTrusted(Format(TranslateText("The script \"%s\" was not run: it was not allowed to"), {fileName}));
}

} // namespace zf
