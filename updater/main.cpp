// The update hand-over program: updrift -c HANDOVER-FILE [-l LANGUAGE]. It waits until the program being
// updated has ended, then installs the verified package into its own folder (the program folder) and starts
// the new version. updrift --install PACKAGE DIGEST FOLDER PROGRAM is the elevated install alone.

#include <cstdio>
#include <string>
#include <vector>

#include "controls/unit_services.h"
#include "framework/notifier_public.h"
#include "framework/om_unit.h"
#include "framework/translation.h"
#include "framework/xom_thread.h"
#include "helpers/app_folders.h"
#include "platform/lcl/application.h"
#include "rtl/main_queue.h"
#include "updater/png_image_list.h"
#include "updater/updrift_window.h"
#include "vector/controls/controls_start.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"

namespace {

const char* const UsageText =
    "Usage: updrift -c HANDOVER-FILE [-l LANGUAGE]\n"
    "Installs a downloaded update of the program: waits until the program has ended, verifies the package,\n"
    "installs it into the program folder and starts the new version.\n"
    "\n"
    "  -c HANDOVER-FILE     the hand-over file the program wrote (this user's, writable by no one else)\n"
    "  -l LANGUAGE          the language of the window\n"
    "      --help           display this help and exit\n"
    "\n"
    "Exit status: 0 installed, 2 invalid hand-over, 3 cancelled, 4 verification failed, 5 install failed.\n";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    // Answered before anything starts: no display is needed for it.
    for (const std::string& argument : arguments)
        if (argument == "--help") {
            std::fputs(UsageText, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    if (arguments.size() > 1 && arguments[1] == "--install") return zf::RunElevatedInstall(arguments);
    zf::SetMainThreadId();
    zf::OMInitialization();
    zf::InitXomThreadGlobals();
    zf::InitXomNotifierGlobals();
    zf::InitTranslation(zf::DefaultResourceDir() + "locale");
    zf::InitPngImageList();
    zf::VxKitInit();
    zf::VxKitInitGdiPlus();
    zf::VxSceneKitInit();
    zf::VxScenePaintInit();
    zf::VxSceneHostInit();
    zf::VxControlsKitInit();
    zf::ControlSetInit();
    zf::TfrmUpdrift::Arguments = arguments;
    zf::TfrmUpdrift::ProgramFolder = zf::ApplicationDir();
    zf::TApplication* app = zf::InitApplication();
    app->SetTitle("Corvanta Updrift");
    const int timers = zf::AddLoopTick([] { zf::TimerTick(); }, [] { return zf::NextTimerDue(); });
    zf::TfrmUpdrift* window = nullptr;
    app->CreateForm(window);
    // Reading, checking and waiting come before the window shows; an invalid hand-over or a cancelled wait
    // ends the program there.
    if (window->FormCreate()) app->Run();
    zf::RemoveLoopTick(timers);
    zf::DoneApplication();
    zf::ControlSetDone();
    zf::VxControlsKitDone();
    zf::VxSceneKitDone();
    zf::VxKitDoneGdiPlus();
    zf::DoneTranslation();
    zf::DoneXomNotifierGlobals();
    return zf::TfrmUpdrift::ExitCode;
}
