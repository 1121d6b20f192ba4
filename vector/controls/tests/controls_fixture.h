#pragma once
// What the control tests share: the kit started with the real canvas and the controls registered, a test
// scene with a root background, a clock that moves only when the test moves it, and a helper that adds a
// control with its built-in style applied.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "vector/controls/controls_start.h"
#include "rtl/string_list.h"
#include "vector/core/bitmap.h"
#include "vector/scene/image_list.h"
#include "vector/scene/animation_clock.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/style_resources.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf::testing {

inline void StartControlsKit() {
    StartPaintKit();
    VxControlsKitInit();
}

// A kit image list of Size x Size images, one filled with each colour, in order.
inline Owned<TvxImageList> SolidImageList(int Size, std::initializer_list<TvxColor> Colours) {
    Owned<TvxImageList> images(Create<TvxImageList>(nullptr));
    images->SetWidth(Size);
    images->SetHeight(Size);
    for (TvxColor colour : Colours) {
        TvxBitmap picture(Size, Size);
        picture.Clear(colour);
        images->Add(&picture);
    }
    return images;
}

// A scene painted for real into a bitmap, with a root background to add controls to.
struct TShotScene {
    TvxBitmap Shot;
    TTestScene Scene;
    TvxBackground* Root;

    TShotScene(int W, int H) : Shot(W, H), Scene(&Shot), Root(Create<TvxBackground>()) {
        Root->SetBounds(0, 0, static_cast<float>(W), static_cast<float>(H));
        Scene.AddObject(Root);
    }
    ~TShotScene() {
        Scene.RemoveObject(Root);
        Root->Free();
    }
    template <class C> C* Add(float X, float Y, float W, float H) {
        auto* c = Create<C>(Root);
        Root->AddObject(c);
        c->SetBounds(X, Y, W, H);
        return c;
    }
    void Paint() { PaintScene(Scene); }
};

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartControlsKit(); }

    uint64_t now = 1'000'000;
    TTestScene scene{400, 300};
    TvxBackground* root = nullptr;

    void SetUp() override {
        SetTimerClock([this] { return now; });
        root = Create<TvxBackground>();
        root->SetBounds(0, 0, 400, 300);
        scene.AddObject(root);
    }
    void TearDown() override {
        if (sceneStyle) {
            sceneStyle->RemoveSceneFromList(&scene);
            scene.Style = nullptr;
        }
        scene.RemoveObject(root);
        root->Free();
        FreeAniThread();
        SetTimerClock(nullptr);
    }
    // The scene's own style sheet, from component text, looked up before the built-in style.
    Owned<TvxResources> sceneStyle;
    void UseSceneStyle(const char* Text) {
        sceneStyle = MakeOwned<TvxResources>();
        scene.Style = sceneStyle.get();
        sceneStyle->AddSceneToList(&scene);
        sceneStyle->Resource()->SetText(Text);
    }
    // Moves time on by ms in steps of at most 10 ms, letting the timers run after each.
    void Advance(uint64_t ms) {
        while (ms > 0) {
            const uint64_t step = ms < 10 ? ms : 10;
            now += step;
            ms -= step;
            ProcessTimers();
        }
    }
    // A control of class C owned by the root, placed and styled.
    template <class C> C* Add(float X, float Y, float W, float H) {
        auto* c = Create<C>(root);
        root->AddObject(c);
        c->SetBounds(X, Y, W, H);
        c->ApplyResource();
        return c;
    }
    // The centre of a control in scene coordinates.
    static TvxPoint Centre(TvxVisualObject* o) { return o->LocalToAbsolute({o->Width() / 2, o->Height() / 2}); }
    void Click(TvxVisualObject* o) {
        const TvxPoint p = Centre(o);
        scene.MouseMoveTo(p.X, p.Y);
        scene.MouseDownAt(mbLeft, p.X, p.Y);
        scene.MouseUpAt(mbLeft, p.X, p.Y);
    }
};

} // namespace zf::testing
