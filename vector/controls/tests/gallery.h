/*
 * Builds a fixed set of controls under one root background and later applies their styles. Call
 * MakeGallery first, put the root in a scene, then call StyleGallery. Positions and values are
 * fixed numbers, and tests that read single pixels rely on them, so moving a control here means
 * changing those tests and their pictures too.
 */
#pragma once
// One fixed gallery of styled controls (320 x 200 on a dark background) that the render tests and the
// window test share; the caller places and frees the root.

#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/dials.h"
#include "vector/controls/indicators.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/controls/window_parts.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"

namespace zf::testing {

// Holds plain pointers and frees nothing; they must not be used once the root is freed. Only the
// controls that tests may want to reach are kept, while the label, dial, radio button and others
// are found through the root's children.
struct TGallery {
    TvxBackground* Root = nullptr;
    TvxButton* Button = nullptr;
    TvxCheckBox* Check = nullptr;
    TvxTrackBar* Track = nullptr;
    TvxScrollBar* Scroll = nullptr;
    TvxProgressBar* Progress = nullptr;
    TvxColorButton* Color = nullptr;
};

inline TGallery MakeGallery() {
    TGallery g;
    g.Root = Create<TvxBackground>();
    g.Root->SetBounds(0, 0, 320, 200);
    g.Root->Fill()->SetStyle(vxBrushSolid);
    g.Root->Fill()->SetSolidColor(0xFF3A3A3A);
    auto add = [&](auto* c, float x, float y, float w, float h) {
        g.Root->AddObject(c);
        c->SetBounds(x, y, w, h);
        return c;
    };
    // Family and size are set on each text, so the picture does not hang on a default font.
    auto text = [](TvxTextControl* c, const char* s) {
        c->Font()->SetFamily("DejaVu Sans");
        c->Font()->SetSize(11);
        c->SetText(s);
    };
    auto* label = add(Create<TvxLabel>(g.Root), 10, 8, 140, 16);
    text(label, "Controls");
    g.Button = add(Create<TvxButton>(g.Root), 10, 30, 90, 24);
    text(g.Button, "Button");
    auto* speed = add(Create<TvxSpeedButton>(g.Root), 110, 30, 24, 24);
    text(speed, "+");
    g.Color = add(Create<TvxColorButton>(g.Root), 144, 30, 60, 24);
    // Opaque, so the fill can be compared exactly in the painted picture.
    g.Color->SetColor("#FF2F80ED");
    auto* dial = add(Create<TvxAngleButton>(g.Root), 214, 27, 30, 30);
    dial->SetValue(45);
    g.Check = add(Create<TvxCheckBox>(g.Root), 10, 64, 110, 19);
    text(g.Check, "Check");
    g.Check->SetIsChecked(true);
    auto* radio = add(Create<TvxRadioButton>(g.Root), 130, 64, 110, 19);
    text(radio, "Radio");
    g.Track = add(Create<TvxTrackBar>(g.Root), 10, 94, 200, 20);
    g.Track->SetValue(30);
    g.Scroll = add(Create<TvxScrollBar>(g.Root), 10, 124, 200, 18);
    g.Scroll->SetViewportSize(25);
    g.Scroll->SetValue(40);
    g.Progress = add(Create<TvxProgressBar>(g.Root), 10, 152, 200, 16);
    g.Progress->SetValue(65);
    auto* group = add(Create<TvxGroupBox>(g.Root), 225, 70, 85, 100);
    text(group, "Group");
    return g;
}

// Styles every control of the gallery (as its first paint would).
inline void StyleGallery(TGallery& g) {
    // Goes through the root's direct children only; those that are not a TvxControl are skipped.
    for (int i = 0; i < g.Root->ChildrenCount(); ++i)
        if (auto* c = dynamic_cast<TvxControl*>(g.Root->Children(i))) c->ApplyResource();
    // Comes after the loop so that the layout is done with the styles in place.
    g.Root->Realign();
}

} // namespace zf::testing
