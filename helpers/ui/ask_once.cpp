#include "helpers/ui/ask_once.h"

#include "framework/translation.h"
#include "helpers/settings_access.h"
#include "platform/lcl/application.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/main_queue.h"

namespace zf {

namespace {

constexpr const char* AskOnceKey = "AskOnce";

bool Terminating() { return Application && Application->Terminated(); }

// Asks on the main thread; false when nobody answered: nobody could be asked (the application ends), or the
// question was closed without an answer (mrNone: the application ended while it was open).
bool Asked(const TAskOnceProc& ask, const std::string& checkText, int& result, bool& checked) {
    bool asked = false;
    result = AskOnMainThread([&] {
        asked = true;
        return ask(checkText, checked);
    });
    return asked && result != mrNone;
}

} // namespace

int AskOnMainThread(const std::function<int()>& Ask) {
    if (Terminating()) return 0;
    if (IsMainThread()) return Ask();
    int result = 0;
    // The question waits on the main thread for the user; it is not answered for them.
    Synchronize([&] { result = Terminating() ? 0 : Ask(); });
    return result;
}

int AskItOnceWith(const std::string& Id, int DefaultAnswer, const std::string& CheckText, const TAskOnceProc& Ask) {
    std::string checkText = CheckText == "-" ? TranslateText("Don't ask me again") : CheckText;
    int result = ReadFromRegistry(AskOnceKey, "ID_Res_" + Id, DefaultAnswer).AsInteger();
    if (ReadFromRegistry(AskOnceKey, "ID" + Id, false).AsBoolean()) return result;
    bool checked = false;
    if (!Asked(Ask, checkText, result, checked)) return DefaultAnswer;
    WriteToRegistry(AskOnceKey, "ID_Res_" + Id, result);
    WriteToRegistry(AskOnceKey, "ID" + Id, checked);
    return result;
}

bool SayItOnceWith(const std::string& Id, const std::string& CheckText, const TAskOnceProc& Ask) {
    std::string checkText = CheckText == "-" ? TranslateText("Don't tell me again") : CheckText;
    if (ReadFromRegistry(AskOnceKey, "ID" + Id, false).AsBoolean()) return true;
    bool checked = false;
    int result = 0;
    if (!Asked(Ask, checkText, result, checked)) return false;
    WriteToRegistry(AskOnceKey, "ID" + Id, checked);
    return result == 1;
}

} // namespace zf
