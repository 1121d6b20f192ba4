#pragma once
// The settings frames in real windows: the model unit on the registered formats and a private settings file,
// the scene kit, a tick source past the dialogs' 300 ms guard, and a way to act on the next modal frame.

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "controls/frame_form.h"
#include "controls/unit_services.h"
#include "model/tests/model_fixture.h"
#include "platform/lcl/screen.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf::frames_test {

template <class T> T* ShowingModal() {
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<T*>(form); frame && frame->Showing() && frame->Modal()) return frame;
    return nullptr;
}

class FramesFixture : public TModelTest {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        TModelTest::SetUp();
        TvxFrameForm::SetTickSource([] { return uint64_t(1) << 40; });
    }
    void TearDown() override {
        StopActing();
        TvxFrameForm::SetTickSource(nullptr);
        testing_scene::Pump(20);
        TModelTest::TearDown();
    }
    // Runs Act on the next modal frame of class T once it shows (from the main loop), then closes it with
    // Result unless Act closed it (mrNone leaves it open).
    template <class T> void OnNextModal(std::function<void(T*)> Act, TModalResult Result = mrOk) {
        OnNextModalUntil<T>([Act = std::move(Act)](T* frame) {
            Act(frame);
            return true;
        }, Result);
    }
    // The same, with Act called every 10 ms until it answers true.
    template <class T> void OnNextModalUntil(std::function<bool(T*)> Act, TModalResult Result = mrOk) {
        auto state = std::make_shared<std::function<bool()>>([Act = std::move(Act), Result]() {
            T* frame = ShowingModal<T>();
            if (!frame || !Act(frame)) return false;
            if (Result != mrNone && frame->Showing()) frame->Finalize(Result);
            return true;
        });
        FActs.push_back(state);
        if (!FSource) FSource = g_timeout_add(10, &FramesFixture::Tick, this);
    }
    void StopActing() {
        if (FSource) g_source_remove(FSource);
        FSource = 0;
        FActs.clear();
    }
    // Whether every queued act ran.
    bool AllActed() const { return FActs.empty(); }

private:
    static gboolean Tick(gpointer self) {
        auto* test = static_cast<FramesFixture*>(self);
        if (test->FActs.empty()) {
            test->FSource = 0;
            return G_SOURCE_REMOVE;
        }
        auto act = test->FActs.front();
        if ((*act)()) test->FActs.erase(test->FActs.begin());
        return G_SOURCE_CONTINUE;
    }
    std::vector<std::shared_ptr<std::function<bool()>>> FActs;
    guint FSource = 0;
};

} // namespace zf::frames_test
