#pragma once
// The reviewed half-size render: an 800 x 600 picture with a balloon of the second style, a shadowed text
// and a vector layer multiplied at half opacity; built for the layer list and for the control, and checked
// pixel by pixel and against the reviewed picture.

#include <gtest/gtest.h>

#include <string>

#include "layers/balloon_layer.h"
#include "layers/balloon_presets.h"
#include "layers/balloon_shapes.h"
#include "layers/layer_lists.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "testkit/reference_png.h"
#include "vector/core/bounds.h"
#include "vector/core/gradient.h"

namespace zf::testkit {

inline int Red(TvxColor c) {
    return int((c >> 16) & 255);
}
inline int Green(TvxColor c) {
    return int((c >> 8) & 255);
}
inline int Blue(TvxColor c) {
    return int(c & 255);
}

// The second balloon style: a red gradient, a white outline of 4 and white text.
inline void SecondPreset(TvxBalloonPreset* preset) {
    TvxOverlaySettings* fill = preset->OverlaySettings();
    fill->SetStyle(vxBrushGradient);
    fill->Gradient()->Points()->Points(0)->SetColor("#FFFA7E71");
    fill->Gradient()->Points()->Points(1)->SetColor("#FFDF0705");
    fill->Gradient()->StopPosition()->SetPoint({0, 1});
    fill->SetOpacity(1);
    preset->StrokeSettings()->SetSolidColor(0xFFFFFFFF);
    preset->StrokeSettings()->SetThickness(4);
    preset->FontFill()->SetSolidColor(0xFFFFFFFF);
    preset->Font()->SetFamily(BalloonFontFamily());
    preset->Font()->SetSize(28);
}

// Two halves, blue-grey on the left, sand on the right.
inline Owned<TvxBitmap> RenderScenePicture() {
    auto picture = MakeOwned<TvxBitmap>(800, 600);
    for (int y = 0; y < 600; ++y) {
        TvxColor* row = picture->Scanline(y);
        for (int x = 0; x < 800; ++x) row[x] = x < 400 ? 0xFF3070A0 : 0xFFE0D0B0;
    }
    return picture;
}

// The three layers, added to the list; the balloon is answered.
inline TvxBalloonLayer* BuildRenderScene(TvxLayers& layers) {
    auto* balloon = Create<TvxBalloonLayer>(nullptr);
    balloon->BeginUpdate();
    balloon->Path()->SetData(kBuiltInBalloonPath);
    TvxBounds padding(kBuiltInBalloonPadding);
    balloon->SetTextPadding(&padding);
    balloon->SetBounds(40, 30, 360, 240);
    balloon->SetText("Hello from the balloon!");
    balloon->EndUpdate();
    layers.Add(balloon);
    TvxBalloonPresets presets;
    Owned<TvxBalloonPreset> preset(presets.AddPreset(nullptr));
    SecondPreset(preset.get());
    balloon->LoadFromPreset(preset.get());

    TvxTextLayer* text = layers.AddTextLayer("Zuffalo");
    text->BeginUpdate();
    text->SetBounds(430, 60, 320, 120);
    text->Fill()->SetSolidColor(0xFFFFD700);
    text->ShadowSettings()->SetDistance(8);
    text->ShadowSettings()->SetSize(6);
    text->SetShowShadow(true);
    text->EndUpdate();

    TvxVectorLayer* multiply = layers.AddVectorLayer(
        "<svg xmlns='http://www.w3.org/2000/svg'><g><path d='M0,0 H30 V20 H0 Z' fill='#8080FF'/></g></svg>");
    multiply->SetBounds(420, 330, 300, 200);
    multiply->SetBlendMode(vxBlendMultiply);
    multiply->SetOpacity(0.5f);

    return balloon;
}

// The half-size render of the scene (400 x 300) holds what the reviewed picture shows.
inline void CheckHalfSizeRender(TvxBitmap* target) {
    // The picture where no layer lies.
    EXPECT_EQ(target->Pixels(5, 295), 0xFF3070A0u);
    EXPECT_EQ(target->Pixels(395, 295), 0xFFE0D0B0u);
    // The balloon's red fill near its top, away from the text.
    const TvxColor fill = target->Pixels(110, 22);
    EXPECT_EQ(AlphaOf(fill), 255);
    EXPECT_GT(Red(fill), 200);
    EXPECT_LT(Green(fill), 140);
    // White letters inside the balloon, yellow letters with a dark shadow over the light half.
    int white = 0, yellow = 0, shadow = 0;
    for (int y = 15; y < 135; ++y)
        for (int x = 20; x < 200; ++x) white += target->Pixels(x, y) == 0xFFFFFFFFu;
    for (int y = 25; y < 100; ++y)
        for (int x = 205; x < 390; ++x) {
            const TvxColor c = target->Pixels(x, y);
            yellow += Red(c) > 230 && Green(c) > 190 && Blue(c) < 60;
            shadow += Red(c) < 150 && Green(c) < 140 && Blue(c) < 120;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(yellow, 300);
    EXPECT_GT(shadow, 100);
    // Multiply at half opacity over the light half: each channel halfway between picture and product.
    const TvxColor m = target->Pixels(280, 215);
    EXPECT_NEAR(Red(m), (0xE0 + 0xE0 * 0x80 / 255) / 2, 3);
    EXPECT_NEAR(Green(m), (0xD0 + 0xD0 * 0x80 / 255) / 2, 3);
    EXPECT_NEAR(Blue(m), 0xB0, 3);

    EXPECT_TRUE(testkit::MatchesReferencePng(target->Bits(), 400, 300, 1600,
                                             std::string(ZF_TEST_DATA) + "/render_half.png", 2));
}

} // namespace zf::testkit
