// The About box: a borderless window with the program's icon, name and version.
#include "composer/main_window.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "layers/svg_reader.h"
#include "vector/controls/buttons.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {

namespace {

// Adds one line of text to the right of the icon and returns it so that the caller can name it.
// The icon ends at 24 + 128 = 152, so the left edge of 170 leaves a gap of 18, and the width of
// 270 ends at 440 in the 464-wide window.
TvxText* AboutLabel(TComponent* Owner, TvxVisualObject* Parent, const std::string& Text, float Y, float H,
                    float Size) {
    auto* t = Create<TvxText>(Owner);
    Parent->AddObject(t);
    t->SetBounds(170, Y, 270, H);
    t->Font()->SetSize(Size);
    t->Fill()->SetColor("#FFE8E8E8");
    t->SetTrustedMarkup(true);
    t->SetText(Text);
    return t;
}

} // namespace

// Builds the window anew on each call, shows it modally and frees it, so the call returns only
// after the box is closed. All parts are created with the dialog as their owner.
void ShowAboutBox(TComponent* Owner) {
    auto* dlg = Create<TForm>(Owner);
    dlg->SetName("dlgSplash");
    dlg->SetBorderStyle(bsNone);
    dlg->SetPosition(poScreenCenter);
    dlg->SetBounds(0, 0, 464, 308);
    auto* scene = Create<TvxScene>(dlg);
    scene->SetParent(dlg);
    scene->SetBounds(0, 0, 464, 308);
    auto* root = Create<TvxBackground>(dlg);
    root->SetAlign(vaClient);
    root->Fill()->SetColor("#FF2A2A2A");
    scene->AddObject(root);
    auto* frame = Create<TvxRectangle>(dlg);
    root->AddObject(frame);
    frame->SetAlign(vaClient);
    frame->Fill()->SetStyle(vxBrushNone);
    frame->Stroke()->SetColor("#FF5A8FC8");
    frame->SetStrokeThickness(5);
    // The frame fills the whole client area, so it must not take mouse clicks meant for what lies
    // under it.
    frame->SetHitTest(false);
    auto* icon = Create<TvxSvg>(dlg);
    root->AddObject(icon);
    icon->SetBounds(24, 40, 128, 128);
    icon->SetHitTest(false);
    icon->LoadFromFile(DefaultResourceDir() + "zuffalo.svg");
    AboutLabel(dlg, root, xomProductName, 48, 36, 20)->SetName("lblApplication");
    // The version is appended after translation, so the text to look up stays the same from build
    // to build.
    AboutLabel(dlg, root, TranslateText("build ") + xomProductVersion, 90, 24, 12)->SetName("lblBuild");
    AboutLabel(dlg, root,
               TranslateText("A picture editor for speech balloons, texts and clip-art. Free software."), 130, 60,
               10);
    auto* close = Create<TvxRoundButton>(dlg);
    root->AddObject(close);
    // Centred across the window: 182 + 100 / 2 = 232, half of 464.
    close->SetBounds(182, 250, 100, 30);
    close->ApplyResource();
    close->SetName("RoundButton1");
    close->SetText(TranslateText("close"));
    close->SetModalResult(mrOk);
    // The handler holds the bare dialog pointer, which stays valid because the dialog is freed
    // only after ShowModal returns.
    close->SetOnClick([dlg](TObject*) { dlg->SetModalResult(mrOk); });
    dlg->ShowModal();
    dlg->Free();
}

} // namespace zf
