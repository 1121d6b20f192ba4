#include "helpers/ui/ui_unit.h"

#include <gtk/gtk.h>

#include <mutex>

#include "controls/unit_services.h"
#include "framework/thread_service.h"
#include "helpers/processes.h"
#include "helpers/system_info.h"
#include "rtl/main_queue.h"

#include "helpers/ui/clipboard_routines.h"
#include "helpers/ui/dialog_pictures.h"
#include "platform/lcl/file_drag_drop.h"
#include "helpers/ui/message_dialogs.h"
#include "vector/controls/designers/design_parts.h"
#include "helpers/ui/notify_balloon.h"
#include "helpers/ui/window_helpers.h"

namespace zf {

namespace {

// The primary monitor's size and the monitor count. GDK answers only on the main thread; other threads get
// what it answered last.
TScreenInfo DisplayScreenInfo() {
    static std::mutex lock;
    static TScreenInfo last;
    std::lock_guard guard(lock);
    if (!IsMainThread()) return last;
    GdkDisplay* display = gdk_display_get_default();
    TScreenInfo info;
    if (display) {
        info.MonitorCount = gdk_display_get_n_monitors(display);
        GdkMonitor* primary = gdk_display_get_primary_monitor(display);
        if (!primary && info.MonitorCount > 0) primary = gdk_display_get_monitor(display, 0);
        if (primary) {
            GdkRectangle r;
            gdk_monitor_get_geometry(primary, &r);
            info.Width = r.width;
            info.Height = r.height;
        }
    }
    last = info;
    return info;
}

} // namespace

void InitHelperUi() {
    VistaDialogsEnabled = false;
    WindowsPixelsPerInch = 0;
    RegisterDialogPictures();
    RegisterHelperClipboardFormats();
    InitDragFileSource();
    InitNotifyBalloon();
    InitControlSetMessages();
    InitServiceMessages();
    SetScreenInfoProvider(DisplayScreenInfo);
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
    SetScreenInfoProvider(nullptr);
    DoneServiceMessages();
    DoneNotifyBalloon();
    DoneDragFileSource();
}

} // namespace zf
