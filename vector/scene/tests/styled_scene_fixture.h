#pragma once
// One fixed styled scene of 320 x 240 that the render tests share: a gradient rounded rectangle, a call-out
// rectangle, markup text, a path, and a picture with a drop shadow, on a white background.

#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/scene/background.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/callout_rectangle.h"
#include "vector/scene/image_object.h"
#include "vector/scene/path_object.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf::testing {

// The scene's root: a background filled white holding the five parts; the caller places and frees it.
inline TvxBackground* MakeStyledScene() {
    auto* root = Create<TvxBackground>();
    root->SetBounds(0, 0, 320, 240);
    root->Fill()->SetStyle(vxBrushSolid);
    root->Fill()->SetSolidColor(0xFFFFFFFF);

    auto* round = Create<TvxRoundRect>();
    round->SetBounds(16, 16, 130, 50);
    round->Fill()->SetStyle(vxBrushGradient);
    round->Fill()->Gradient()->SetColor("#FF4A90D9");
    round->Fill()->Gradient()->SetColor1("#FF1C3F66");
    round->Stroke()->SetColor("#FF102030");
    round->SetParent(root);

    auto* callout = Create<TvxCalloutRectangle>();
    callout->SetBounds(170, 12, 134, 70);
    callout->SetxRadius(8);
    callout->SetyRadius(8);
    callout->SetCalloutPosition(vxCalloutBottom);
    callout->Fill()->SetSolidColor(0xFFFFF2B0);
    callout->Stroke()->SetColor("#FF806000");
    callout->SetParent(root);

    auto* text = Create<TvxText>();
    text->SetBounds(16, 96, 180, 60);
    text->SetPaintType(vxHTML);
    text->Font()->SetFamily("DejaVu Sans");
    text->Font()->SetSize(12);
    text->SetText("Plain <b>bold</b> <font color=\"#FFC02020\">red</font><br/><a href=\"x\">a link</a>");
    text->SetParent(root);

    auto* path = Create<TvxPath>();
    path->SetBounds(220, 100, 80, 60);
    path->Data()->SetData("M 0,30 L 40,0 L 80,30 L 40,60 Z");
    path->Fill()->SetSolidColor(0xFF30A050);
    path->Stroke()->SetColor("#FF104020");
    path->SetStrokeThickness(2);
    path->SetParent(root);

    auto* image = Create<TvxImage>();
    image->SetBounds(40, 170, 48, 48);
    auto picture = MakeOwned<TvxBitmap>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture->SetPixels(x, y, (x / 4 + y / 4) % 2 ? 0xFFE04080u : 0xFF4080E0u);
    image->SetBitmap(picture.get());
    image->SetWrapMode(vxImageStretch);
    auto* shadow = Create<TvxShadowEffect>();
    shadow->SetDistance(6);
    shadow->SetParent(image);
    image->SetParent(root);
    return root;
}

} // namespace zf::testing
