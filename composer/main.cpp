// Zuffalo's program body: starts the program's units (composer/program), runs the main window until it closes
// (opening the picture named on the command line), and ends the units again. --help and --version answer as
// GNU programs do, without starting anything.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "composer/main_window.h"
#include "composer/program/program_units.h"
#include "data/registry/registry_service.h"
#include "framework/translation.h"
#include "helpers/app_identity.h"
#include "helpers/ui/message_dialogs.h"
#include "platform/lcl/application.h"
#include "rtl/main_queue.h"
#include "vector/scene/kit_timers.h"

namespace {

const char* const UsageText =
    "Usage: zuffalo [OPTION]... [PICTURE]\n"
    "Zuffalo, a picture editor: open one picture, decorate it with speech balloons, texts, clip-art and\n"
    "face layers, and save it, print it or share it.\n"
    "\n"
    "PICTURE is opened in the window when it is given.\n"
    "\n"
    "  -portable, -usb      keep the settings in USB_AppData/xomRegistry.dat beside the program\n"
    "  -regFile FILE        keep the settings in FILE (a bare name lies in the application-data folder)\n"
    "  -a FOLDER            use FOLDER as the application-data folder\n"
    "      --help           display this help and exit\n"
    "      --version        output version information and exit\n";

// The picture named on the command line: the last argument that is neither an option nor an option's value.
std::string PictureArgument(int argc, char** argv) {
    std::string picture;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-regFile" || arg == "-a") {
            ++i;
        } else if (!arg.empty() && arg[0] != '-') {
            picture = arg;
        }
    }
    return picture;
}

// Answers --help and --version; true when the program is to stop there.
bool AnsweredInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(UsageText, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zuffalo %s\n", zf::ZuffaloVersion);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (AnsweredInformation(argc, argv)) return std::fflush(stdout) == 0 ? 0 : 1;
    // A damaged settings file is set aside by the registry service; settings that cannot be kept at all end here.
    try {
        zf::StartProgramUnits();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zuffalo: %s\n", e.what());
        return 1;
    }

    zf::CheckSynchronize();
    int status = 0;
    try {
        zf::TApplication* app = zf::InitApplication();
        app->SetTitle("Zuffalo");
        // The kit's timers (animations, carets, feedback) run from the loop.
        const int timers = zf::AddLoopTick([] { zf::TimerTick(); }, [] { return zf::NextTimerDue(); });
        zf::TfrmZuffalo* window = nullptr;
        app->CreateForm(window);
        if (const std::string notice = zf::TakeSettingsNotice(); !notice.empty())
            zf::ForceQueue([notice] {
                zf::ShowTaskMessage(zf::TranslateText("Settings"), notice, "", "", {zf::mbOK}, zf::mtWarning);
            });
        const std::string picture = PictureArgument(argc, argv);
        if (!picture.empty()) {
            // A relative name is the shell's: taken against the folder the program was started in.
            std::error_code ec;
            const std::filesystem::path full = std::filesystem::absolute(picture, ec);
            const std::string name = ec ? picture : full.lexically_normal().string();
            zf::ForceQueue([window, name] { window->LoadImage(name); });
        }
        app->Run();
        zf::RemoveLoopTick(timers);
        zf::DoneApplication();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zuffalo: %s\n", e.what());
        status = 1;
    }

    zf::EndProgramUnits();
    return status;
}
