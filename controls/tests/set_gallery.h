#pragma once
// One fixed gallery of the set's own controls (480 x 320 on a dark background): round buttons of the four
// schemes in their normal, hovered and pressed looks, a tool bar with glyph buttons and dividers, and a
// call-out with a title. Built in a test scene (the hovered looks are taken with the scene's pointer over
// each button in turn); the caller frees the root.

#include "controls/callout_panel.h"
#include "controls/round_button.h"
#include "controls/tool_bar.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/path_data.h"
#include "vector/scene/background.h"
#include "vector/scene/tests/test_scene.h"

namespace zf::testing {

struct TSetGallery {
    TvxBackground* Root = nullptr;
    TvxMacRoundButton* Buttons[3][4] = {}; // [normal, hover, down][silver, black, graphite, blue]
    TvxMacToolBar* Bar = nullptr;
    TvxMacToolButton* Tools[3] = {};
    TvxMacCallOut* CallOut = nullptr;
};

inline TSetGallery MakeSetGallery(TTestScene& scene) {
    TSetGallery g;
    g.Root = Create<TvxBackground>();
    g.Root->SetBounds(0, 0, 480, 320);
    g.Root->Fill()->SetStyle(vxBrushSolid);
    g.Root->Fill()->SetSolidColor(0xFF3A3A3A);
    scene.AddObject(g.Root);
    static const TvxMacRoundButtonStyle schemes[] = {mbsSilver, mbsBlack, mbsGraphite, mbsBlue};
    static const char* const names[] = {"Silver", "Black", "Graphite", "Blue"};
    for (int state = 0; state < 3; ++state)
        for (int i = 0; i < 4; ++i) {
            auto* b = Create<TvxMacRoundButton>(g.Root);
            g.Root->AddObject(b);
            b->SetBounds(10 + i * 116, 10 + state * 40, 106, 30);
            b->Font()->SetFamily("DejaVu Sans");
            b->Font()->SetSize(11);
            b->SetText(names[i]);
            b->SetFontColor(schemes[i] == mbsSilver ? "#FF000000" : "#FFE0E0E0");
            b->SetFontShadowColor(schemes[i] == mbsSilver ? "#FFF0F0F0" : "#FF000000");
            if (state == 1) scene.MousePos = {b->Position()->X() + 50, b->Position()->Y() + 15};
            if (state == 2) b->SetIsDown(true);
            b->SetButtonStyle(schemes[i]);
            scene.MousePos = {-1, -1};
            g.Buttons[state][i] = b;
        }
    g.Bar = Create<TvxMacToolBar>(g.Root);
    g.Root->AddObject(g.Bar);
    g.Bar->SetAlign(vaNone);
    g.Bar->SetBounds(0, 130, 480, 60);
    g.Bar->ApplyResource();
    static const char* const glyphs[] = {"M 0,0 L 20,0 L 20,20 L 0,20 Z", "M 10,0 L 20,20 L 0,20 Z",
                                         "M 0,10 L 10,0 L 20,10 L 10,20 Z"};
    static const char* const captions[] = {"Open", "Save", "Print"};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            auto* divider = Create<TvxMacToolDivider>(g.Bar);
            g.Bar->AddObject(divider);
        }
        auto* t = Create<TvxMacToolButton>(g.Bar);
        g.Bar->AddObject(t);
        t->SetWidth(60);
        t->Font()->SetFamily("DejaVu Sans");
        t->Font()->SetSize(10);
        t->SetText(captions[i]);
        Owned<TvxPathData> path(Create<TvxPathData>());
        path->SetData(glyphs[i]);
        t->SetPath(path.get());
        t->ApplyResource();
        g.Tools[i] = t;
    }
    g.Tools[1]->SetIsPressed(true);
    g.CallOut = Create<TvxMacCallOut>(g.Root);
    g.Root->AddObject(g.CallOut);
    g.CallOut->SetBounds(20, 200, 260, 110);
    g.CallOut->SetxRadius(8);
    g.CallOut->SetyRadius(8);
    g.CallOut->SetMacCalloutOffset(-80);
    g.CallOut->Font()->SetFamily("DejaVu Sans");
    g.CallOut->SetText("Shadow");
    return g;
}

} // namespace zf::testing
