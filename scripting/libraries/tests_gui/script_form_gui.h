#pragma once
// What the GUI tests of script-made forms share: the script run with its WriteLn lines kept, the screen's
// pixels read by a program no one here wrote, and a real click by xdotool.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/script/scripter.h"
#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "vector/core/bitmap.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf::testing_scene {

// A script that builds a form; its lines, and the objects its functions answer.
struct TScriptedForm {
    TatPascalScripter Script;
    std::vector<std::string> Lines;

    explicit TScriptedForm(const char* source) {
        Script.OnWriteLn = [this](const std::string& line) { Lines.push_back(line); };
        Script.SetSourceCode(source);
        Script.Execute();
        Pump(500);
    }
    template <class T> T* Object(const char* function) {
        return dynamic_cast<T*>(VarToObject(Script.ExecuteSubroutine(function)));
    }
};

inline Owned<TvxBitmap> ScreenPixels(int left, int top, int width, int height) {
    const std::string file = (std::filesystem::temp_directory_path() / ("zf_script_form_gui_" + std::to_string(getpid()) + ".png")).string();
    testkit::MustRunTool("import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
                         std::to_string(left) + "+" + std::to_string(top) + " +repage png32:" + file);
    auto shown = MakeOwned<TvxBitmap>();
    {
        TFileStream in(file, fmOpenRead);
        shown->LoadBmpFromStream(&in);
    }
    std::filesystem::remove(file);
    return shown;
}

// Clicks at (x, y) and lets the form answer: true when its script wrote a line.
inline bool ClickScreenAt(TScriptedForm& form, int x, int y) {
    testkit::MustRunTool("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    const bool wrote = PumpUntil([&] { return !form.Lines.empty(); });
    Pump(300);
    return wrote;
}

// The pixels once the pointer has left and the scene has settled.
inline Owned<TvxBitmap> SettledScreenPixels(int left, int top, int width, int height) {
    testkit::RunTool("xdotool mousemove 0 0");
    Pump(600);
    return ScreenPixels(left, top, width, height);
}

} // namespace zf::testing_scene
