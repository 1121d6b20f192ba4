#pragma once
// What the tests of the editors with a fading frame share: the set started, and a helper that adds an
// editor with its hide-when-left look chosen before its style is applied (as a form's resource sets it),
// recording every opacity its OnOpacityChange reports.

#include <vector>

#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf::testing {

class FadingLookTest : public ControlsTest {
protected:
    static void SetUpTestSuite() {
        StartControlsKit();
        ControlSetInit();
    }
    std::vector<float> reported;
    template <class C> C* AddHiding(float X, float Y, float W, float H, bool HideWhenExit) {
        auto* c = Create<C>(root);
        root->AddObject(c);
        c->SetBounds(X, Y, W, H);
        c->SetHideWhenExit(HideWhenExit);
        c->SetOnOpacityChange([this](TObject*, float o) { reported.push_back(o); });
        c->ApplyResource();
        return c;
    }
    void HoverAt(float X, float Y) { scene.MouseMoveTo(X, Y); }
    void HoverAway() { scene.MouseMoveTo(390, 290); }
    void PressAt(float X, float Y) {
        scene.MouseMoveTo(X, Y);
        scene.MouseDownAt(mbLeft, X, Y);
        scene.MouseUpAt(mbLeft, X, Y);
    }
};

} // namespace zf::testing
