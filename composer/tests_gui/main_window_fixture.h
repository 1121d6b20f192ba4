#pragma once
// What the main window's display tests and its bench share: the units the window needs, started once, and a
// window of a given size, shown.

#include "composer/main_window.h"
#include "helpers/app_identity.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "macros/picture_macro_parser.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_unit.h"
#include "model/model_unit.h"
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

} // namespace zf::testing_window
