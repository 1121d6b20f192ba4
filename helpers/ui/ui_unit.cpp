#include "helpers/ui/ui_unit.h"

#include "controls/unit_services.h"
#include "framework/thread_service.h"
#include "helpers/processes.h"

#include "helpers/ui/clipboard_routines.h"
#include "helpers/ui/dialog_pictures.h"
#include "platform/lcl/file_drag_drop.h"
#include "helpers/ui/message_dialogs.h"
#include "vector/controls/designers/design_parts.h"
#include "helpers/ui/notify_balloon.h"
#include "helpers/ui/window_helpers.h"

namespace zf {

void InitHelperUi() {
    VistaDialogsEnabled = false;
    WindowsPixelsPerInch = 0;
    RegisterDialogPictures();
    RegisterHelperClipboardFormats();
    InitDragFileSource();
    InitNotifyBalloon();
    InitControlSetMessages();
    InitServiceMessages();
}

void InitControlSetMessages() {
    vxShowInformation() = [](const std::string& Text) { ShowMessageDlg(Variant(Text), {mbOK}, mtInformation); };
    vxDesignInputQuery() = [](const std::string& Caption, const std::string& Prompt, std::string& Value) {
        return InputQueryValue(Caption, Prompt, "", Value, true);
    };
}

void InitServiceMessages() {
    SetServiceMessageRoutine([](const std::string& Text, const std::string& SubText) {
        ShowMessageDlgSub(Variant(Text), SubText, {mbOK}, mtInformation);
    });
    SetProcessFailureReport([](const std::string& Message) { ShowMessageDlg(Variant(Message), {mbOK}, mtInformation); });
}

void DoneServiceMessages() {
    SetProcessFailureReport(nullptr);
    SetServiceMessageRoutine(nullptr);
}

void DoneHelperUi() {
    DoneServiceMessages();
    DoneNotifyBalloon();
    DoneDragFileSource();
}

} // namespace zf
