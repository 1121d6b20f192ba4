#pragma once
// What the scene host tests share: a canvas that records what the host asks of it (clip sets, copies to the
// window, texts), a window stand-in that records invalidations, and a scene of a given size using both.

#include <string>
#include <vector>

#include "vector/scene/scene_host.h"
#include "vector/scene/tests/test_scene.h"

namespace zf::testing {

class TPaintRecorder : public TRecordingSceneCanvas {
public:
    using TRecordingSceneCanvas::TRecordingSceneCanvas;

    std::vector<std::vector<TvxRect>> ClipSets; // every SetClipRects, in order
    std::vector<TvxRect> Flushed;               // every rectangle copied to the window
    std::vector<std::string> Texts;
    int Scenes = 0;
    bool SceneResult = true;

    bool BeginScene() override {
        ++Scenes;
        return SceneResult;
    }
    void SetClipRects(const std::vector<TvxRect>& ARects) override {
        ClipSets.push_back(ARects);
        TRecordingSceneCanvas::SetClipRects(ARects);
    }
    void FlushBufferRect(int, int, TvxHandle, const TvxRect& ARect) override { Flushed.push_back(ARect); }
    void FillText(const TvxRect& r, const TvxRect& clip, const std::string& text, bool wrap, float o,
                  TvxTextAlign h, TvxTextAlign v) override {
        Texts.push_back(text);
        TRecordingSceneCanvas::FillText(r, clip, text, wrap, o, h, v);
    }
    std::vector<Call> CallsNamed(const std::string& name) const {
        std::vector<Call> found;
        for (const Call& c : Calls)
            if (c.Name == name) found.push_back(c);
        return found;
    }
};

class TFakeWindow : public IvxSceneWindow {
public:
    std::vector<TvxRect> Invalid;
    TvxPoint Origin{300, 200}; // the client origin on the screen
    bool Captured = false;
    int Presented = 0;

    bool WindowExists() override { return true; }
    void InvalidateArea(int l, int t, int r, int b) override {
        Invalid.push_back({float(l), float(t), float(r), float(b)});
    }
    TvxPoint SceneToScreen(const TvxPoint& P) override { return {P.X + Origin.X, P.Y + Origin.Y}; }
    TvxPoint ScreenToScene(const TvxPoint& P) override { return {P.X - Origin.X, P.Y - Origin.Y}; }
    TvxPoint PointerPos() override { return Origin; }
    void CaptureMouse(bool Value) override { Captured = Value; }
    void SetWindowCursor(TCursor) override {}
    void SetWindowHint(const std::string&) override {}
    void FocusWindow() override {}
    void SceneBoundsChanged() override {}
    void SetLayered(bool) override {}
    void PresentLayered() override { ++Presented; }
};

// A scene of W x H drawing into a TPaintRecorder; the test frees it.
inline TvxCustomScene* MakeRecordedScene(int W = 100, int H = 100) {
    auto* scene = Create<TvxCustomScene>(nullptr);
    scene->SetCanvas(Create<TPaintRecorder>(W, H));
    scene->SetBounds(0, 0, W, H);
    return scene;
}

inline TPaintRecorder* Recorder(TvxCustomScene* scene) {
    return dynamic_cast<TPaintRecorder*>(scene->Canvas());
}

} // namespace zf::testing
