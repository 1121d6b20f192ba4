#include "framework/forms/updrift.h"

#include "framework/translation.h"
#include "helpers/ui/message_dialogs.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TUpdrift)

std::string TUpdrift::NotSetUpText() {
    return TranslateText("Checking for updates is not set up for this program.");
}

void TUpdrift::CheckForUpdates(bool automatic) {
    if (automatic && !Allow()) return;
    ShowMessageDlg(Variant(NotSetUpText()), {mbOK}, mtInformation);
}

} // namespace zf
