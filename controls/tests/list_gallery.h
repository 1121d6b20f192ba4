#pragma once
// One fixed picture of the set's list (320 x 240 on a dark background): a striped list of text rows with
// one current row, a checked check row, a divider, a row with a sub-item arrow, a shadowed caption, and a
// second list of an arrow row and a round-box row. Built in a test scene; the caller frees the root.

#include <string>

#include "controls/mac_list_box.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"
#include "vector/scene/tests/test_scene.h"

namespace zf::testing {

struct TListGallery {
    TvxBackground* Root = nullptr;
    TvxMacListBox* List = nullptr;    // eight rows: 0-2 text, 3 check, 4 divider, 5 sub-items, 6 shadow, 7 text
    TvxMacListBox* Buttons = nullptr; // an arrow row and a round-box row
};

inline TListGallery MakeListGallery(TvxBackground* Root) {
    TListGallery g;
    g.Root = Root;
    g.List = Create<TvxMacListBox>(Root);
    Root->AddObject(g.List);
    g.List->SetBounds(10, 10, 180, 220);
    g.List->SetAlternatingRowBackground(true);
    g.List->SetHideSelectionUnfocused(false);
    g.List->ApplyResource();
    static const char* const texts[] = {"Layers", "Channels", "Paths", "Snap to grid",
                                        "",       "Blend mode", "Shadowed", "History"};
    for (int i = 0; i < 8; ++i) {
        TvxMacListBoxItem* row = g.List->AddItem(texts[i]);
        row->Font()->SetFamily("DejaVu Sans");
        row->Font()->SetSize(11);
        row->ApplyResource();
    }
    g.List->RowByIndex(3)->SetItemStyle(lisCheck);
    g.List->RowByIndex(3)->SetIsChecked(true);
    g.List->RowByIndex(4)->SetItemStyle(lisDivider);
    g.List->RowByIndex(5)->SetHasSubItems(true);
    g.List->RowByIndex(6)->SetFontShadow(true);
    g.List->SetItemHeight(22);
    g.List->SetItemIndex(1);

    g.Buttons = Create<TvxMacListBox>(Root);
    Root->AddObject(g.Buttons);
    g.Buttons->SetBounds(200, 10, 110, 80);
    g.Buttons->ApplyResource();
    for (const char* text : {"Back", "Options"}) {
        TvxMacListBoxItem* row = g.Buttons->AddItem(text);
        row->Font()->SetFamily("DejaVu Sans");
        row->Font()->SetSize(11);
        row->ApplyResource();
    }
    g.Buttons->RowByIndex(0)->SetItemStyle(lisArrowLeft);
    g.Buttons->RowByIndex(1)->SetItemStyle(lisRoundBox);
    g.Buttons->SetItemHeight(30);
    return g;
}

inline TListGallery MakeListGallery(TTestScene& scene) {
    auto* root = Create<TvxBackground>();
    root->SetBounds(0, 0, 320, 240);
    root->Fill()->SetStyle(vxBrushSolid);
    root->Fill()->SetSolidColor(0xFF3A3A3A);
    scene.AddObject(root);
    return MakeListGallery(root);
}

} // namespace zf::testing
