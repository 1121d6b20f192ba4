#pragma once
// What the main window's display tests and its bench share: the units the window needs, started once, and a
// window of a given size, shown.

#include <gtest/gtest.h>

#include <string>

#include "composer/main_window.h"
#include "helpers/app_identity.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "macros/picture_macro_parser.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_unit.h"
#include "model/model_unit.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf::testing_window {

// The application, the kit, the picture formats and the picture model, once per process.
inline void StartWindowUnits() {
    static bool started = false;
    if (started) return;
    started = true;
    testing_scene::StartSceneGui();
    VxControlsKitInit();
    InitBitmapFormats();
    InitImageFormats();
    InitImageModelUnit();
    xomProductName = "Zuffalo";
}

// Besides: what sharing needs, as the program starts it (the profile's rename mask is expanded and metadata
// carried), once per process.
inline void StartSharingUnits() {
    StartWindowUnits();
    static bool started = false;
    if (started) return;
    started = true;
    BuildTagTables();
    InitTifUnit();
    InitMacroUnit();
}

// A new main window at the screen's top left with that client size, shown; the caller frees it.
inline TfrmZuffalo* ShownWindow(int Width, int Height) {
    TfrmZuffalo* window = nullptr;
    Application->CreateForm(window);
    window->SetBounds(0, 0, Width, Height);
    window->Show();
    testing_scene::PumpUntil([&] { return window->Showing(); });
    return window;
}

// A new main window at the size the program gives itself on this screen, shown, with a plain 800 x 600
// picture written to Picture and loaded (a test failure when either does not come); the caller frees it.
inline TfrmZuffalo* WindowAtItsOwnSizeWithPicture(const std::string& Picture) {
    testkit::MustRunTool("convert -size 800x600 xc:'#3070A0' '" + Picture + "'");
    TfrmZuffalo* window = nullptr;
    Application->CreateForm(window);
    window->Show();
    EXPECT_TRUE(testing_scene::PumpUntil([&] { return window->Showing(); }));
    window->LoadImage(Picture);
    EXPECT_TRUE(testing_scene::PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
    return window;
}

} // namespace zf::testing_window
