#pragma once
// What the design-time editor tests share: the windowing kit started once, a temporary folder, a picture
// file made by ImageMagick, and players that act on a modal form once it shows.

#include <gtest/gtest.h>
#include <glib.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/lcl/dialogs.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/screen.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf::designertest {

class DesignersFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
    }
    void TearDown() override {
        CommonDialogAnswer() = nullptr;
        testing_scene::Pump(20);
    }
    // A PNG of w x h: a red left half, a blue right half, green along the top row.
    std::string Picture(const std::string& name, int w, int h) {
        const std::string file = Dir.File(name);
        testkit::MustRunTool("convert -size " + std::to_string(w / 2) + "x" + std::to_string(h) +
                             " xc:red -size " + std::to_string(w - w / 2) + "x" + std::to_string(h) +
                             " xc:blue +append -fill lime -draw 'line 0,0 " + std::to_string(w) +
                             ",0' png32:" + file);
        return file;
    }
    // "WxH" as identify reports it.
    static std::string SizeOf(const std::string& file) {
        return testkit::MustRunTool("identify -format '%wx%h' '" + file + "'");
    }

    testkit::TempDir Dir;
};

// Calls act once a modal form that ready() accepts is showing; runs until then from the main loop.
inline void WhenModal(std::function<bool()> ready, std::function<void()> act) {
    struct Wait {
        std::function<bool()> Ready;
        std::function<void()> Act;
    };
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 5,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<Wait*>(data);
            if (!w->Ready()) return G_SOURCE_CONTINUE;
            w->Act();
            return G_SOURCE_REMOVE;
        },
        new Wait{std::move(ready), std::move(act)}, [](gpointer data) { delete static_cast<Wait*>(data); });
}

// Acts on the newest form of class F once one shows modally.
template <class F> void WhenModalForm(std::function<void(F*)> act) {
    auto showing = [] {
        F* found = nullptr;
        for (TCustomForm* f : ScreenForms())
            if (auto* d = dynamic_cast<F*>(f); d && f->Modal() && f->Showing()) found = d;
        return found;
    };
    WhenModal([showing] { return showing() != nullptr; }, [showing, act] { act(showing()); });
}

} // namespace zf::designertest
