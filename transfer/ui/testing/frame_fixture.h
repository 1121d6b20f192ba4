#pragma once
// The fixture of the frame tests: the windowing kit started once, an in-memory settings store, the
// application data folder in a temporary folder, the Enter guard of the dialogs out of the way, and the
// steps that answer the program's messages and name questions.

#include <vector>

#include "controls/frame_form.h"
#include "controls/unit_services.h"
#include "helpers/app_folders.h"
#include "helpers/tests/settings_test_store.h"
#include "helpers/ui/input_query_frame.h"
#include "helpers/ui/task_dialog_frame.h"
#include "testkit/temp_dir.h"
#include "transfer/ui/testing/modal_steps.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/text_control.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf::modaltest {

class FrameFixture : public settings_test::SettingsFixture {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        SettingsFixture::SetUp();
        InstallStore();
        AppDataDirCache = Data.Path().string() + "/";
        TvxFrameForm::SetTickSource([] { return uint64_t(1) << 40; });
    }
    void TearDown() override {
        TvxFrameForm::SetTickSource(nullptr);
        testing_scene::Pump(20);
        SettingsFixture::TearDown();
    }
    // Answers the next message or question, keeping its text.
    static Step Answer(TModalResult result, std::vector<std::string>* texts = nullptr) {
        return On<TfraTaskDialog>([result, texts](TfraTaskDialog* d) {
            if (texts) texts->push_back(d->TextLabel()->Text());
            d->Finalize(result);
        });
    }
    static Step Answer(TModalResult result, bool* asked) {
        return On<TfraTaskDialog>([result, asked](TfraTaskDialog* d) {
            *asked = true;
            d->Finalize(result);
        });
    }
    static Step Name(const std::string& name) {
        return On<TfraInputQuery>([name](TfraInputQuery* q) {
            q->SetValue(name);
            q->Finalize(mrOk);
        });
    }

    testkit::TempDir Data;
};

} // namespace zf::modaltest
