/*
 * Draws small single-colour logos onto plain black pictures and reads the result back from the
 * pixels: where the logo landed, how strongly it covers and that nothing changes when nothing
 * should be drawn. The fixture's Logo helper gives a watermark with a loaded picture and zero
 * offsets, which leaves the tests to vary the remaining settings. The last test moves on to lists
 * and to a round trip through a watermark file.
 */
#include <gtest/gtest.h>

#include "effects/overlays/watermark.h"

#include "effects/overlays/tests/overlay_fixture.h"
#include "model/html_resources.h"
#include "platform/gdiplus/picture_size_limit.h"

namespace zf {
namespace {

class Watermark : public TOverlayTest {
protected:
    // A watermark of a solid red logo of w x h, anchored in the upper left corner without offsets.
    Owned<TImageWatermark> Logo(int w, int h) {
        auto mark = MakeOwned<TImageWatermark>();
        // The size is part of the file name, so logos of different sizes do not share a file.
        // EXPECT is used because ASSERT returns without a value, which this function cannot do.
        EXPECT_TRUE(mark->Resource()->Load(
            Drawn("logo" + std::to_string(w) + "x" + std::to_string(h) + ".png",
                  "-size " + std::to_string(w) + "x" + std::to_string(h) + " xc:'#FF0000'")));
        mark->SetCaptionsPosition(olUpperLeft);
        mark->SetCaptionOffsetX(0);
        mark->SetCaptionOffsetY(0);
        return mark;
    }
    static const TvxColor Black;
};
const TvxColor Watermark::Black = vxColor(0, 0, 0);

TEST_F(Watermark, Defaults) {
    auto mark = MakeOwned<TImageWatermark>();
    EXPECT_FLOAT_EQ(mark->WidthPerc(), 100);
    EXPECT_FLOAT_EQ(mark->HeightPerc(), 100);
    EXPECT_FALSE(mark->Stretched());
    EXPECT_FALSE(mark->Watermarked());
    EXPECT_FALSE(mark->RelativeSizes());
    EXPECT_EQ(mark->RelativityWidth(), 640);
    EXPECT_EQ(mark->RelativityHeight(), 480);
    EXPECT_EQ(mark->Resource()->StreamSize(), 0);
}

TEST_F(Watermark, SizesAndPlaces) {
    // Expected places follow from a 200 x 100 logo on a picture 400 high: at 50 percent it is 100
    // x 50, so in the lower right of 600 x 400 it starts at (500, 350). Against the 640-wide
    // reference, a 1280-wide picture doubles it to 400 x 200.
    const struct {
        const char* name;
        float widthPerc, heightPerc;
        bool relative, stretched;
        int pictureWidth;
        TOffSetLocation position;
        TRect drawn;
    } cases[] = {
        {"half size", 50, 50, false, false, 600, olUpperLeft, {0, 0, 100, 50}},
        {"own size", 100, 100, false, false, 600, olUpperLeft, {0, 0, 200, 100}},
        {"lower right", 50, 50, false, false, 600, olLowerRight, {500, 350, 600, 400}},
        {"twice on a 1280-wide picture", 100, 100, true, false, 1280, olUpperLeft, {0, 0, 400, 200}},
        {"stretched", 100, 100, false, true, 600, olUpperLeft, {0, 0, 600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mark = Logo(200, 100);
        mark->SetWidthPerc(c.widthPerc);
        mark->SetHeightPerc(c.heightPerc);
        mark->SetRelativeSizes(c.relative);
        mark->SetStretched(c.stretched);
        mark->SetCaptionsPosition(c.position);
        auto picture = Plain(c.pictureWidth, 400, Black);
        mark->ApplyToBitmap(picture.get());
        TRect drawn;
        Changed(picture.get(), Black, &drawn);
        EXPECT_EQ(drawn, c.drawn);
        const TvxColor inside = picture->Pixels(drawn.Left + 1, drawn.Top + 1);
        // Resampling may move a channel by a few levels, so nearly pure red is enough.
        EXPECT_GE((inside >> 16) & 0xFF, 250u);
        EXPECT_LE(inside & 0xFFFF, 0x0404u);
    }
}

TEST_F(Watermark, DrawsNothing) {
    // The first case relies on truncation: 0.4 percent of 200 is 0.8, which becomes width 0.
    const struct {
        const char* name;
        std::function<void(TImageWatermark*)> setup;
    } cases[] = {
        {"width rounds to zero", [](TImageWatermark* m) { m->SetWidthPerc(0.4f); }},
        {"disabled", [](TImageWatermark* m) { m->SetEnabled(false); }},
        {"no picture", [](TImageWatermark* m) { m->Resource()->Stream()->Clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mark = Logo(200, 100);
        c.setup(mark.get());
        auto picture = Plain(300, 200, Black);
        mark->ApplyToBitmap(picture.get());
        EXPECT_EQ(Changed(picture.get(), Black), 0);
    }
    // A target without pixels must stay empty and raise nothing.
    auto empty = MakeOwned<TvxBitmap32>();
    Logo(20, 10)->ApplyToBitmap(empty.get());
    EXPECT_TRUE(empty->Empty());
}

// A stored scale that would make the logo a million times the picture is refused with the reason; the
// picture is as it was.
TEST_F(Watermark, ScaleFarBeyondThePictureLimitIsRefused) {
    auto mark = Logo(200, 100);
    // 200 x 100 at 1e6 percent asks for 2,000,000 x 1,000,000 pixels. Scaling works on the logo's
    // own bitmap and the target is written last, so it is still black after the throw.
    mark->SetWidthPerc(1e6f);
    mark->SetHeightPerc(1e6f);
    auto picture = Plain(300, 200, Black);
    EXPECT_THROW(mark->ApplyToBitmap(picture.get()), EPictureTooLarge);
    EXPECT_EQ(picture->Width(), 300);
    EXPECT_EQ(Changed(picture.get(), Black), 0);
}

TEST_F(Watermark, OpacityOnlyWhenWatermarked) {
    auto mark = Logo(20, 10);
    // Opacity is set from the start, yet the first drawing must be fully red, because it counts
    // only once Watermarked is on: 128 of 255 over black then leaves red near 128.
    mark->SetOpacity(128);
    auto plain = Plain(40, 40, Black);
    mark->ApplyToBitmap(plain.get());
    EXPECT_EQ(plain->Pixels(5, 5), vxColor(255, 0, 0));
    mark->SetWatermarked(true);
    auto faint = Plain(40, 40, Black);
    mark->ApplyToBitmap(faint.get());
    const int red = int((faint->Pixels(5, 5) >> 16) & 0xFF);
    EXPECT_NEAR(red, 128, 3);
}

TEST_F(Watermark, ListDrawsInOrderAndFilesKeepEverything) {
    auto marks = MakeOwned<TImageWatermarks>();
    auto first = Logo(20, 10);
    first->CopyTo(marks.get(), true);
    auto second = MakeOwned<TImageWatermark>();
    ASSERT_TRUE(second->Resource()->Load(Drawn("blue.png", "-size 10x10 xc:'#0000FF'")));
    second->SetCaptionsPosition(olUpperLeft);
    second->SetCaptionOffsetX(0), second->SetCaptionOffsetY(0);
    second->CopyTo(marks.get(), true);
    ASSERT_EQ(marks->Count(), 2);
    auto picture = Plain(40, 40, Black);
    marks->ApplyToBitmap(picture.get());
    // Blue covers x 0 to 9 and was added last, so it wins at (5, 5); at x 15 only the 20-wide red
    // logo reaches.
    EXPECT_EQ(picture->Pixels(5, 5), vxColor(0, 0, 255));
    EXPECT_EQ(picture->Pixels(15, 5), vxColor(255, 0, 0));

    // The width percentage and Watermarked leave their defaults here, so a value lost on the way
    // through the file would show.
    first->SetWidthPerc(50), first->SetRotation(90), first->SetWatermarked(true), first->SetOpacity(77);
    const std::string file = FFiles.File("mark.cvwatermark");
    first->SaveToFile(file);
    auto loaded = MakeOwned<TImageWatermark>();
    loaded->LoadFromFile(file);
    EXPECT_FLOAT_EQ(loaded->WidthPerc(), 50);
    EXPECT_DOUBLE_EQ(loaded->Rotation(), 90);
    EXPECT_TRUE(loaded->Watermarked());
    EXPECT_EQ(loaded->Opacity(), 77);
    EXPECT_EQ(loaded->Resource()->StreamSize(), first->Resource()->StreamSize());
    EXPECT_EQ(loaded->Resource()->Extension(), ".png");
}

} // namespace
} // namespace zf
