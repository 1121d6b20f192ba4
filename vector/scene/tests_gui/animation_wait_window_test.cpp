// An animation waited for inside a shown window: the loop goes on during the wait, so the window keeps
// repainting the object as it fades, and the wait returns once the window is closed (and freed) meanwhile.

#include <gtest/gtest.h>

#include <glib.h>

#include "platform/lcl/forms.h"
#include "rtl/object.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// The paints and the opacity each was made at, kept outside the object, which goes with the window.
struct TPaintLog {
    int Paints = 0;
    float LastOpacity = -1;
};

class TFadingShape : public TvxVisualObject {
public:
    explicit TFadingShape(TPaintLog* ALog) : TvxVisualObject(nullptr), Log(ALog) {}
    TPaintLog* Log;

    void Paint() override {
        ++Log->Paints;
        Log->LastOpacity = AbsoluteOpacity();
        TvxCanvas* canvas = Canvas();
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(0xFF2040E0);
        canvas->FillRect(LocalRect(), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
};

// Sets its flag when freed (with its owner).
class TFreedFlag : public TComponent {
public:
    TFreedFlag(TComponent* AOwner, bool* AFlag) : TComponent(AOwner), Flag(AFlag) {}
    ~TFreedFlag() override { *Flag = true; }
    bool* Flag;
};

// Closes the form once the shape has been painted a few times during the wait.
struct TCloser {
    TForm* Form;
    TPaintLog* Log;
    int PaintsAtStart;
    int PaintsWhenClosed = -1;
};

gboolean CloseWhenRepainted(gpointer data) {
    auto* closer = static_cast<TCloser*>(data);
    if (closer->Log->Paints < closer->PaintsAtStart + 5) return G_SOURCE_CONTINUE;
    closer->PaintsWhenClosed = closer->Log->Paints;
    closer->Form->Close();
    return G_SOURCE_REMOVE;
}

TEST(AnimationWaitWindow, WindowRepaintsDuringTheWaitAndClosingEndsIt) {
    StartSceneGui();
    TForm* form = MakeForm(60, 60, 200, 150);
    bool freed = false;
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    Create<TFreedFlag>(form, &freed);
    auto* scene = Create<TvxScene>(form);
    scene->SetBounds(0, 0, 200, 150);
    scene->SetParent(form);
    TPaintLog log;
    auto* shape = Create<TFadingShape>(&log);
    shape->SetBounds(20, 20, 120, 80);
    scene->AddObject(shape);
    ASSERT_TRUE(PumpUntil([&] { return log.Paints > 0; })) << "the window was never painted";

    TCloser closer{form, &log, log.Paints};
    g_timeout_add(20, CloseWhenRepainted, &closer);
    // A minute-long fade: only the closing of the window can end this wait within the test.
    shape->AnimateFloatWait("Opacity", 0.0f, 60.0f);

    EXPECT_GE(closer.PaintsWhenClosed, closer.PaintsAtStart + 5) << "the window repainted during the wait";
    EXPECT_TRUE(PumpUntil([&] { return freed; })) << "the closed window was freed";
    EXPECT_GT(log.LastOpacity, 0.5f) << "the wait ended with the window, not with the fade";
}

} // namespace
} // namespace zf
