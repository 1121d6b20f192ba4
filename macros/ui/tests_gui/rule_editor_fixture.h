#pragma once
// What the dialog tests of the rule editor share: the windowing kit started once, an in-memory settings
// store, the application data folder in a temporary folder, the Enter guard of the dialogs out of the way,
// the picture macro unit, a fresh rule editor, and a way to act on the modal dialog an action opens.

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/frame_form.h"
#include "controls/unit_services.h"
#include "helpers/app_folders.h"
#include "helpers/tests/settings_test_store.h"
#include "macros/picture_macro_parser.h"
#include "macros/ui/rename_frame.h"
#include "platform/lcl/screen.h"
#include "testkit/temp_dir.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf::ruletest {

// The modal dialog of that class on the screen now, nullptr when none.
template <class T> T* ShowingModal() {
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<T*>(form); frame && frame->Showing() && frame->Modal()) return frame;
    return nullptr;
}

// Acts on the first modal dialog of class T while action runs.
template <class T> void WithDialog(const std::function<void(T*)>& act, const std::function<void()>& action) {
    struct TState {
        std::function<void(T*)> Act;
        bool Done = false;
    } state{act};
    const guint source = g_timeout_add(
        5,
        [](gpointer data) -> gboolean {
            auto* s = static_cast<TState*>(data);
            if (s->Done) return G_SOURCE_CONTINUE;
            if (T* dialog = ShowingModal<T>()) {
                s->Done = true;
                s->Act(dialog);
            }
            return G_SOURCE_CONTINUE;
        },
        &state);
    action();
    g_source_remove(source);
    EXPECT_TRUE(state.Done) << "no dialog showed";
}

class RuleEditorFixture : public settings_test::SettingsFixture {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        SettingsFixture::SetUp();
        InstallStore();
        FSavedAppData = AppDataDirCache;
        AppDataDirCache = Dir.Path().string() + "/";
        TvxFrameForm::SetTickSource([] { return uint64_t(1) << 40; });
        InitMacroUnit();
        Frame = MakeOwned<TfraRename>();
    }
    void TearDown() override {
        Frame.reset();
        DoneMacroUnit();
        TvxFrameForm::SetTickSource(nullptr);
        AppDataDirCache = FSavedAppData;
        testing_scene::Pump(20);
        SettingsFixture::TearDown();
    }

    testkit::TempDir Dir;
    std::string FSavedAppData;
    Owned<TfraRename> Frame;
};

} // namespace zf::ruletest
