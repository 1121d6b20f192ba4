/*
 * Draws the styles of a sheet into one bitmap, a row per style and a tile per state.
 * PaintStyleGallery first gathers the states of every row, since the longest row sets the bitmap's
 * width, and only then builds an off-screen scene whose canvas draws into that bitmap. Each tile
 * gets a control that takes the style by name, and ShowStyleState then sets the animations and
 * effects inside that control. The painting comes last, in UpdateBuffer, when all tiles are in
 * their states.
 */
#include "vector/scene/styles/style_gallery.h"

#include <algorithm>

#include "rtl/string_utils.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/scene/animations.h"
#include "vector/scene/background.h"
#include "vector/scene/control.h"
#include "vector/scene/effects.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/style_resources.h"
#include "vector/scene/text_object.h"

namespace zf {

namespace {

constexpr float Margin = 10;        // around the control in its tile
constexpr float CaptionHeight = 14; // the state's name under the control

// Empty text stands both for an object that is neither animation nor effect and for one without a
// trigger; StyleStates skips both.
std::string TriggerOf(TvxObject* AObject) {
    if (auto* animation = dynamic_cast<TvxAnimation*>(AObject)) return animation->Trigger();
    if (auto* effect = dynamic_cast<TvxEffect*>(AObject)) return effect->Trigger();
    return {};
}

TvxText* AddCaption(TvxObject* AParent, const TvxRect& ARect, const std::string& AText, float ASize) {
    auto* text = Create<TvxText>();
    // ARect holds edges while SetBounds takes a size, hence the subtractions.
    text->SetBounds(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
    text->Font()->SetFamily("DejaVu Sans");
    text->Font()->SetSize(ASize);
    text->Fill()->SetStyle(vxBrushSolid);
    text->Fill()->SetSolidColor(0xFFE0E0E0);
    text->SetWordWrap(true);
    text->SetHitTest(false);
    text->SetText(AText);
    text->SetParent(AParent);
    return text;
}

} // namespace

std::vector<std::string> StyleStates(TvxObject* AStyle) {
    std::vector<std::string> states{""};
    if (!AStyle) return states;
    std::vector<TvxObject*> all;
    AStyle->AddObjectsToList(all);
    for (TvxObject* o : all) {
        const std::string trigger = TriggerOf(o);
        // Triggers that differ only in case are one state, shown in the spelling met first.
        // Inverse triggers are not gathered, so they get no tile of their own.
        if (!trigger.empty() && std::none_of(states.begin(), states.end(),
                                             [&](const std::string& s) { return SameText(s, trigger); }))
            states.push_back(trigger);
    }
    return states;
}

void ShowStyleState(TvxObject* AControl, const std::string& AState) {
    std::vector<TvxObject*> all;
    AControl->AddObjectsToList(all);
    for (TvxObject* o : all) {
        if (auto* animation = dynamic_cast<TvxAnimation*>(o)) {
            // Without this an animation with an empty trigger would match the empty state and run;
            // the normal tile keeps the values the style starts with.
            if (AState.empty()) continue;
            const bool forward = SameText(animation->Trigger(), AState);
            // When both triggers match, the forward run wins.
            const bool backward = !forward && SameText(animation->TriggerInverse(), AState);
            if (!forward && !backward) continue;
            // A run shorter than a millisecond applies its end at once.
            animation->SetDelay(0);
            animation->SetDuration(0);
            animation->SetLoop(false);
            animation->SetInverse(backward);
            animation->Start();
        } else if (auto* effect = dynamic_cast<TvxEffect*>(o); effect && !effect->Trigger().empty()) {
            // In the empty state this turns off every effect that has a trigger. Effects without
            // one are left as they are.
            effect->SetEnabled(SameText(effect->Trigger(), AState));
        }
    }
}

Owned<TvxBitmap> PaintStyleGallery(TvxResources* ASheet) {
    TvxObject* root = ASheet ? ASheet->Root() : LoadBuiltinStyle();
    if (!root || root->ChildrenCount() == 0) return nullptr;
    std::vector<std::vector<std::string>> states;
    size_t columns = 1;
    for (int i = 0; i < root->ChildrenCount(); ++i) {
        TvxObject* style = root->Children(i);
        // A style that is not visual still gets an entry, so that states[i] always belongs to
        // child i of the root.
        states.push_back(style->IsVisual() ? StyleStates(style) : std::vector<std::string>{""});
        columns = std::max(columns, states.back().size());
    }
    // For example, 3 styles with at most 4 states give 200 + 4 * 170 = 880 by 3 * 80 = 240 pixels.
    const int width = StyleGalleryNameWidth + int(columns) * StyleGalleryTileWidth;
    const int height = int(states.size()) * StyleGalleryTileHeight;
    auto gallery = MakeOwned<TvxBitmap>(width, height);

    auto* scene = Create<TvxCustomScene>(nullptr);
    scene->SetCanvas(DefaultCanvasClass->CreateFromBitmap(gallery.get()));
    scene->SetBounds(0, 0, width, height);
    if (ASheet) scene->SetStyle(ASheet);
    auto* page = Create<TvxBackground>();
    page->SetBounds(0, 0, float(width), float(height));
    page->Fill()->SetStyle(vxBrushSolid);
    page->Fill()->SetSolidColor(0xFF2B2B2B);
    scene->AddObject(page);
    for (int i = 0; i < root->ChildrenCount(); ++i) {
        TvxObject* style = root->Children(i);
        const float top = float(i * StyleGalleryTileHeight);
        AddCaption(page, {4, top + 4, StyleGalleryNameWidth - 4.0f, top + StyleGalleryTileHeight - 4.0f},
                   style->ResourceName() + " (" + style->ClassName() + ")", 9);
        // The control finds its style by name, so a nameless or non-visual style has only its
        // caption in the row.
        if (!style->IsVisual() || style->ResourceName().empty()) continue;
        for (size_t j = 0; j < states[size_t(i)].size(); ++j) {
            const std::string& state = states[size_t(i)][j];
            const float left = float(StyleGalleryNameWidth) + float(j) * StyleGalleryTileWidth;
            auto* control = Create<TvxControl>();
            // This leaves 150 by 46: 170 - 20 wide and 80 - 20 - 14 high. The control ends 56
            // below the row's top, where the state's caption begins.
            control->SetBounds(left + Margin, top + Margin, StyleGalleryTileWidth - 2 * Margin,
                               StyleGalleryTileHeight - 2 * Margin - CaptionHeight);
            control->SetParent(page);
            control->SetResource(style->ResourceName());
            // Has to follow SetResource, because it works on the style objects found under the
            // control.
            ShowStyleState(control, state);
            AddCaption(page,
                       {left + 2, top + StyleGalleryTileHeight - Margin - CaptionHeight,
                        left + StyleGalleryTileWidth - 2, top + StyleGalleryTileHeight - 2},
                       state.empty() ? "normal" : state, 7);
        }
    }
    scene->UpdateBuffer();
    // The scene draws into the gallery through its canvas, so it is freed while the bitmap is
    // still held here.
    scene->Free();
    return gallery;
}

} // namespace zf
