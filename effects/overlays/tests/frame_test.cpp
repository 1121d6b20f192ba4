/*
 * Checks frame layers and frame designs by framing small plain grey pictures and reading back
 * sizes, rectangles and single pixels. The FrameLayer tests drive one TFramer, mostly through
 * FrameBitmap, which changes the bitmap it is given, so a new picture is made for each framing.
 * The FrameDesign tests put layers into TFramers or TFrameDesign and look at fitting, progress,
 * watermarks and loading from a file. Masks, textures and logos are drawn into files by
 * ImageMagick, so those tests need its convert tool.
 */
#include <gtest/gtest.h>

#include "effects/overlays/frame_design.h"
#include "effects/overlays/frame_layer.h"
#include "effects/overlays/watermark.h"

#include "effects/effect_object.h"
#include "effects/overlays/tests/overlay_fixture.h"
#include "framework/translation.h"
#include "model/html_resources.h"
#include "model/image_item.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "imaging/bitmap_graphic.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

class FrameLayer : public TOverlayTest {
protected:
    static const TvxColor Grey;
    static Owned<TFramer> Layer(double size) {
        auto layer = MakeOwned<TFramer>();
        layer->SetFrameSize(size);
        // A side of -1 has no size of its own and takes FrameSize, which lets a test set all four
        // with one value.
        layer->SetFrameSizeLeft(-1), layer->SetFrameSizeTop(-1);
        layer->SetFrameSizeRight(-1), layer->SetFrameSizeBottom(-1);
        return layer;
    }
};
const TvxColor FrameLayer::Grey = vxColor(0x40, 0x40, 0x40);

// Percentages count from the shorter side: 10 percent of 300 is 30 on every edge, giving 460 x
// 360. At 50 percent the limit is a quarter of each dimension, 100 across and 75 down. By ratio
// the upper edge shrinks with the picture's shape, 30 * 300 / 400 = 22.5, cut to 22. The shadow of
// 3 is a percentage as well: 9 pixels, added only on the right and at the bottom.
TEST_F(FrameLayer, SizesAndPictureRect) {
    const struct {
        const char* name;
        int w, h;
        std::function<void(TFramer*)> setup;
        TFramingMethod method;
        int rw, rh;
        TRect picture;
    } cases[] = {
        {"10 percent", 400, 300, [](TFramer*) {}, fmNormal, 460, 360, {30, 30, 430, 330}},
        {"50 percent clamps to a quarter", 400, 300, [](TFramer* f) { f->SetFrameSize(50); }, fmNormal, 600, 450,
         {100, 75, 500, 375}},
        {"by ratio", 400, 300, [](TFramer*) {}, fmRatio, 460, 344, {30, 22, 430, 322}},
        {"pixels with one own side", 400, 300,
         [](TFramer* f) {
             // Left has its own 12 and the other three sides take 4, so the width is 400 + 12 + 4
             // = 416 and the height 300 + 4 + 4 = 308.
             f->SetFrameUnit(fuPixels), f->SetFrameSize(4), f->SetFrameSizeLeft(12);
         },
         fmNormal, 416, 308, {12, 4, 412, 304}},
        {"transparent frame keeps the size", 400, 300, [](TFramer* f) { f->SetTransparantFrame(true); }, fmNormal,
         400, 300, {30, 30, 370, 270}},
        {"all sizes 0", 400, 300, [](TFramer* f) { f->SetFrameSize(0); }, fmNormal, 400, 300, {0, 0, 400, 300}},
        {"shadow south-east", 400, 300,
         [](TFramer* f) { f->SetFrameSize(0), f->SetDropShadow(true), f->SetShadowSize(3); }, fmNormal, 409, 309,
         {0, 0, 400, 300}},
        {"inner shadow grows nothing", 400, 300,
         [](TFramer* f) {
             f->SetFrameSize(0), f->SetDropShadow(true), f->SetShadowPosition(spInner);
         },
         fmNormal, 400, 300, {0, 0, 400, 300}},
        {"mask keeps the size", 400, 300, [](TFramer* f) { f->SetFrameStyle(fsCustomMask); }, fmNormal, 400, 300,
         {0, 0, 400, 300}},
        {"circle", 400, 300, [](TFramer* f) { f->SetFrameStyle(fsCircle); }, fmNormal, 460, 360, {30, 30, 430, 330}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = Layer(10);
        c.setup(layer.get());
        auto bitmap = Plain(c.w, c.h, Grey);
        TRect picture;
        layer->FrameBitmap(bitmap.get(), c.method, 0, false, picture);
        EXPECT_EQ(bitmap->Width(), c.rw);
        EXPECT_EQ(bitmap->Height(), c.rh);
        EXPECT_EQ(picture, c.picture);
        // The result is opaque everywhere.
        EXPECT_EQ(bitmap->Pixels(0, 0) >> 24, 0xFFu);
        EXPECT_EQ(bitmap->Pixels(c.rw - 1, c.rh - 1) >> 24, 0xFFu);
    }
}

// Sizes from a stored frame far beyond the picture: refused with the reason (the picture as it was), or cut to
// the picture; never an allocation past the picture size limit.
TEST_F(FrameLayer, StoredSizesFarBeyondThePicture) {
    // 2000000000 still fits a 32-bit int but twice that does not, so sizes added up in int would
    // wrap.
    const struct {
        const char* name;
        std::function<void(TFramer*)> setup;
    } cases[] = {
        {"shadow of 2e9 pixels", [](TFramer* f) { f->SetDropShadow(true), f->SetShadowUnit(fuPixels), f->SetShadowSize(2000000000); }},
        {"shadow of 2e9 percent", [](TFramer* f) { f->SetDropShadow(true), f->SetShadowSize(2000000000); }},
        {"masked, shadow of 2e9 pixels",
         [](TFramer* f) {
             f->SetFrameStyle(fsCustomMask), f->SetDropShadow(true), f->SetShadowUnit(fuPixels), f->SetShadowSize(2000000000);
         }},
        {"frame of 1e9 pixels", [](TFramer* f) { f->SetFrameUnit(fuPixels), f->SetFrameSize(1e9); }},
        {"transparent frame of 1e9 pixels",
         [](TFramer* f) { f->SetTransparantFrame(true), f->SetFrameUnit(fuPixels), f->SetFrameSize(1e9); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = Layer(10);
        c.setup(layer.get());
        auto bitmap = Plain(40, 30, Grey);
        TRect picture;
        try {
            layer->FrameBitmap(bitmap.get(), fmNormal, 0, false, picture);
            // Multiplied in 64 bits, since the product of two int sides can exceed an int and then
            // seem to be under the limit.
            EXPECT_LE(int64_t(bitmap->Width()) * bitmap->Height(), MaxPicturePixels);
        } catch (const EPictureTooLarge& e) {
            EXPECT_EQ(bitmap->Width(), 40) << e.Message();
            EXPECT_EQ(bitmap->Height(), 30);
            EXPECT_EQ(bitmap->Pixels(39, 29), Grey);
        }
    }
}

TEST_F(FrameLayer, FillsTheBorderAndShowsThePictureInTheOpening) {
    auto layer = Layer(10);
    // TColor holds red in the low byte, while vxColor takes red, green and blue in that order;
    // hence 0x0000FF here and (255, 0, 0) below.
    layer->SetFrameColor(0x0000FF); // red
    auto bitmap = Plain(400, 300, Grey);
    TRect picture;
    layer->FrameBitmap(bitmap.get(), fmNormal, 0, false, picture);
    EXPECT_EQ(bitmap->Pixels(5, 5), vxColor(255, 0, 0));
    EXPECT_EQ(bitmap->Pixels(455, 355), vxColor(255, 0, 0));
    EXPECT_EQ(bitmap->Pixels(230, 180), Grey);

    // An oval opening: the corners of the picture's place are frame, its centre picture.
    layer->SetFrameStyle(fsEllipse);
    auto oval = Plain(400, 300, Grey);
    layer->FrameBitmap(oval.get(), fmNormal, 0, false, picture);
    // (32, 32) is inside the picture's place, which starts at (30, 30), but well outside the oval
    // with centre (230, 180) and radii 200 and 150.
    EXPECT_EQ(oval->Pixels(32, 32), vxColor(255, 0, 0));
    EXPECT_EQ(oval->Pixels(230, 180), Grey);

    // FrameOnly: the opening stays black.
    layer->SetFrameStyle(fsRectangle);
    auto frameOnly = Plain(400, 300, Grey);
    layer->FrameBitmap(frameOnly.get(), fmNormal, 0, true, picture);
    EXPECT_EQ(frameOnly->Pixels(230, 180), vxColor(0, 0, 0));
    EXPECT_EQ(frameOnly->Pixels(5, 5), vxColor(255, 0, 0));
}

TEST_F(FrameLayer, SmartColourAndClipping) {
    auto layer = Layer(10);
    layer->SetFrameColor(clSmartFrameColor);
    auto bitmap = Plain(100, 100, Grey);
    TRect picture;
    // The third argument stands in for clSmartFrameColor: green is passed and the border turns
    // green, though the picture is grey.
    layer->FrameBitmap(bitmap.get(), fmNormal, 0x00FF00, false, picture);
    EXPECT_EQ(bitmap->Pixels(2, 2), vxColor(0, 255, 0));
    EXPECT_TRUE(layer->UsesSmartColor());
    auto gradientOnly = Layer(10);
    EXPECT_FALSE(gradientOnly->UsesSmartColor());
    gradientOnly->SetGradientColor(clSmartFrameColor);
    EXPECT_TRUE(gradientOnly->UsesSmartColor());
    auto accentOnly = Layer(10);
    // The marker counts in the gradient colour and in the accent layer's shadow colour too, even
    // though this test switches neither gradient nor accent on.
    accentOnly->AccentFramer()->SetShadowColor(clSmartFrameColor);
    EXPECT_TRUE(accentOnly->UsesSmartColor());
    // On a light picture a clipped frame colour is inverted.
    auto clipped = Layer(10);
    clipped->SetFrameColor(0x000000);
    clipped->SetClipFrameColor(true);
    auto light = Plain(100, 100, Grey);
    // The picture's lightness comes from the argument 0xF0F0F0; the bitmap itself is dark grey.
    // Black inverted gives the expected white.
    clipped->FrameBitmap(light.get(), fmNormal, 0xF0F0F0, false, picture);
    EXPECT_EQ(light->Pixels(2, 2), vxColor(255, 255, 255));
}

TEST_F(FrameLayer, MasksFromTheirStreams) {
    // Without a mask stream the mask is transparent: the picture shows unchanged.
    auto layer = Layer(10);
    layer->SetFrameStyle(fsCustomMask);
    auto bitmap = Plain(60, 40, Grey);
    TRect picture;
    layer->FrameBitmap(bitmap.get(), fmNormal, 0, false, picture);
    EXPECT_EQ(bitmap->Pixels(30, 20), Grey);
    // An overlay mask (a PNG, named in capitals) lies over the picture where it is opaque.
    auto overlay = Layer(0);
    overlay->SetFrameStyle(fsOverlayMask);
    overlay->SetFrameColor(0x0000FF);
    auto stream = MakeOwned<TMemoryStream>();
    // Columns 0 to 29 are white and the rest transparent, so (10, 20) must show the mask and (50,
    // 20) the picture. The white is the mask's own: the red frame colour set above does not
    // appear.
    stream->LoadFromFile(Drawn("mask.png", "-size 60x40 xc:none -fill white -draw 'rectangle 0,0 29,39'"));
    stream->SaveToStream(overlay->CustomMaskStream());
    overlay->SetCustomMaskExt(".PNG");
    auto masked = Plain(60, 40, Grey);
    overlay->FrameBitmap(masked.get(), fmNormal, 0, false, picture);
    EXPECT_EQ(masked->Width(), 60);
    EXPECT_EQ(masked->Pixels(10, 20), vxColor(255, 255, 255));
    EXPECT_EQ(masked->Pixels(50, 20), Grey);
    // A stream that is no picture leaves the mask transparent.
    overlay->CustomMaskStream()->Clear();
    overlay->CustomMaskStream()->Write("not a picture", 13);
    auto damaged = Plain(60, 40, Grey);
    overlay->FrameBitmap(damaged.get(), fmNormal, 0, false, picture);
    EXPECT_EQ(damaged->Pixels(10, 20), Grey);
}

TEST_F(FrameLayer, TextureGradientAndAccentFills) {
    TRect picture;
    // A texture from its stream tiles the border.
    auto textured = Layer(10);
    textured->SetFrameFillStyle(ffsTexture);
    auto stream = MakeOwned<TMemoryStream>();
    stream->LoadFromFile(Drawn("texture.png", "-size 4x4 xc:'#0000FF'"));
    stream->SaveToStream(textured->FrameTextureStream());
    textured->SetFrameTextureExt(".png");
    // 10 percent of 80 is 8, so (3, 3) lies in the border and (60, 48) inside the picture, which
    // starts at (8, 8).
    auto bitmap = Plain(100, 80, Grey);
    textured->FrameBitmap(bitmap.get(), fmNormal, 0, false, picture);
    EXPECT_EQ(bitmap->Pixels(3, 3), vxColor(0, 0, 255));
    EXPECT_EQ(bitmap->Pixels(60, 48), Grey);

    // A gradient from the frame colour to the gradient colour across the frame.
    auto gradient = Layer(10);
    gradient->SetFrameFillStyle(ffsGradient);
    gradient->SetFrameColor(0x0000FF);
    gradient->SetGradientColor(0xFF0000);
    auto shaded = Plain(100, 80, Grey);
    gradient->FrameBitmap(shaded.get(), fmNormal, 0, false, picture);
    // Only a difference between opposite corners is required; the direction and the shades in
    // between are left open.
    EXPECT_NE(shaded->Pixels(1, 1), shaded->Pixels(shaded->Width() - 2, shaded->Height() - 2));

    // The accent frames the picture inside the outer layer's opening.
    auto accented = Layer(10);
    accented->SetFrameColor(0x0000FF);
    accented->SetUseAccentFramer(true);
    accented->AccentFramer()->SetFrameSize(10);
    accented->AccentFramer()->SetFrameSizeLeft(-1), accented->AccentFramer()->SetFrameSizeTop(-1);
    accented->AccentFramer()->SetFrameSizeRight(-1), accented->AccentFramer()->SetFrameSizeBottom(-1);
    accented->AccentFramer()->SetFrameColor(0x00FF00);
    auto layered = Plain(200, 100, Grey);
    accented->FrameBitmap(layered.get(), fmNormal, 0, false, picture);
    // The rectangle is the outer layer's opening: 10 percent of 100 on each side of a 200 x 100
    // picture. The accent lies within it, so (3, 3) is outer red, (12, 60) accent green and (110,
    // 60) picture.
    EXPECT_EQ(picture, (TRect{10, 10, 210, 110}));
    EXPECT_EQ(layered->Pixels(3, 3), vxColor(255, 0, 0));
    EXPECT_EQ(layered->Pixels(12, 60), vxColor(0, 255, 0));
    EXPECT_EQ(layered->Pixels(110, 60), Grey);
}

TEST_F(FrameLayer, FrameOnGraphics) {
    auto layer = Layer(10);
    auto source = MakeOwned<TvxBitmap32Gr>();
    source->Bitmap()->SetSize(400, 300);
    source->Bitmap()->Clear(Grey);
    auto target = MakeOwned<TvxBitmap32Gr>();
    // Frame writes into target and leaves source at 400, unlike FrameBitmap, which enlarges the
    // bitmap it is given.
    layer->Frame(source.get(), target.get(), fmNormal, 0);
    EXPECT_EQ(target->Width(), 460);
    EXPECT_EQ(source->Width(), 400);
}

TEST_F(FrameLayer, DescriptionStreamsAndAssign) {
    auto layer = Layer(10);
    // The text gives the sizes in effect: all four sides are stored as -1, yet 10.00 is shown.
    // Below, the accent adds the (a) and the shadow its default size of 3.
    EXPECT_EQ(layer->Description(), "rect L:10.00 T:10.00 R:10.00 B:10.00 perc");
    layer->SetDropShadow(true);
    layer->SetShadowUnit(fuPixels);
    layer->SetUseAccentFramer(true);
    EXPECT_EQ(layer->Description(), "(a) rect L:10.00 T:10.00 R:10.00 B:10.00 perc shadow 3 pix");
    EXPECT_EQ(layer->Effect()->Effect(), efGray);
    EXPECT_DOUBLE_EQ(layer->Effect()->EffectValue(), 3.0);

    layer->FrameTextureStream()->Write("texture", 7);
    layer->SetFrameTextureExt(".jpg");
    layer->AccentFramer()->SetFrameColor(0x123456);
    auto copy = MakeOwned<TFramer>();
    // A round trip through the string has to carry the stream contents, the nested accent layer
    // and the extension, and an empty stream must come back empty. Assign has to carry the texture
    // stream and the accent switch as well.
    copy->FromString(layer->AsString());
    EXPECT_EQ(copy->FrameTextureStream()->Size(), 7);
    EXPECT_EQ(copy->CustomMaskStream()->Size(), 0);
    EXPECT_EQ(copy->AccentFramer()->FrameColor(), 0x123456);
    EXPECT_EQ(copy->FrameTextureExt(), ".jpg");
    auto assigned = MakeOwned<TFramer>();
    assigned->Assign(layer.get());
    EXPECT_EQ(assigned->FrameTextureStream()->Size(), 7);
    EXPECT_TRUE(assigned->UseAccentFramer());
}

// Adds nothing; it gives the design tests their own suite name while they keep Layer and Grey.
class FrameDesign : public FrameLayer {};

// frAdditive keeps the 460 x 360 that a 10 percent border makes of 400 x 300. frFit scales this
// back until the longer side is 400 again: 360 * 400 / 460 is about 313. A square ends at its own
// size.
TEST_F(FrameDesign, FitAndAdditive) {
    const struct {
        int w, h;
        TFramingStyle style;
        int rw, rh;
    } cases[] = {
        {400, 300, frFit, 400, 313}, {400, 300, frAdditive, 460, 360}, {300, 400, frFit, 313, 400},
        {300, 300, frFit, 300, 300},
    };
    for (const auto& c : cases) {
        auto framers = MakeOwned<TFramers>();
        // CopyTo adds a copy to the collection, so the layer made here may go at the end of the
        // statement.
        Layer(10)->CopyTo(framers.get(), true);
        auto source = Plain(c.w, c.h, Grey);
        auto result = MakeOwned<TvxBitmap32>();
        std::vector<float> progress;
        framers->FrameBitmap(source.get(), result.get(), c.style, fmNormal,
                             [&](TObject*, float p) { progress.push_back(p); });
        EXPECT_EQ(result->Width(), c.rw) << c.w << "x" << c.h;
        EXPECT_EQ(result->Height(), c.rh) << c.w << "x" << c.h;
        EXPECT_EQ(progress, (std::vector<float>{0, 90, 95, 100}));
    }
}

TEST_F(FrameDesign, ProgressOverThreeLayers) {
    auto framers = MakeOwned<TFramers>();
    for (int i = 0; i < 3; ++i) Layer(2)->CopyTo(framers.get(), true);
    auto source = Plain(50, 40, Grey);
    auto result = MakeOwned<TvxBitmap32>();
    std::vector<float> progress;
    framers->FrameBitmap(source.get(), result.get(), frAdditive, fmNormal,
                         [&](TObject*, float p) { progress.push_back(p); });
    // The layers share the first 90 percent equally, 30 each here, and the last two reports, 95
    // and 100, come after them. One layer alone goes straight to 90, as in FitAndAdditive.
    EXPECT_EQ(progress, (std::vector<float>{0, 30, 60, 90, 95, 100}));
}

TEST_F(FrameDesign, ANewDesignAndItsLayers) {
    auto design = MakeOwned<TFrameDesign>();
    EXPECT_TRUE(design->Enabled());
    EXPECT_EQ(design->FrameName(), TranslateText("(new frame)"));
    TFramer* layer = design->AddFramer();
    EXPECT_EQ(layer->FrameSizeLeft(), -1);
    EXPECT_EQ(layer->FrameSizeBottom(), -1);
    EXPECT_EQ(layer->Name(), TranslateText("(new frame layer)"));
    design->Clear();
    EXPECT_EQ(design->Framers()->Count(), 0);
}

TEST_F(FrameDesign, PaintsIntoThePictureWithWatermarks) {
    auto item = MakeOwned<TImageItem>();
    item->Graphic()->Bitmap()->SetSize(400, 300);
    item->Graphic()->Bitmap()->Clear(Grey);
    item->Graphic()->SetXDotsPerInch(300);
    auto design = MakeOwned<TFrameDesign>();
    auto mark = MakeOwned<TImageWatermark>();
    ASSERT_TRUE(mark->Resource()->Load(Drawn("logo.png", "-size 20x10 xc:'#FF0000'")));
    mark->SetCaptionsPosition(olUpperLeft);
    mark->SetCaptionOffsetX(0), mark->SetCaptionOffsetY(0);
    mark->CopyTo(design->Watermarks(), true);

    // No layers: the picture keeps its size and still gets its watermark.
    design->ApplyToBitmap(item->Graphic()->Bitmap(), item.get(), nullptr);
    EXPECT_EQ(item->Graphic()->Width(), 400);
    EXPECT_EQ(item->Graphic()->Bitmap()->Pixels(5, 5), vxColor(255, 0, 0));
    EXPECT_EQ(item->Graphic()->Bitmap()->Pixels(200, 150), Grey);

    // A layer with frFit; the resolution stays.
    design->Framers()->Assign(MakeOwned<TFramers>().get());
    TFramer* layer = design->AddFramer();
    layer->SetFrameSize(10);
    design->ApplyToBitmap(item->Graphic()->Bitmap(), item.get(), nullptr);
    EXPECT_EQ(item->Graphic()->Width(), 400);
    EXPECT_EQ(item->Graphic()->Height(), 313);
    EXPECT_FLOAT_EQ(item->Graphic()->XDotsPerInch(), 300);

    // Disabled or without a picture item: nothing.
    design->SetEnabled(false);
    design->ApplyToBitmap(item->Graphic()->Bitmap(), item.get(), nullptr);
    // Another framing would start from 400 x 313 and change the height, so 313 shows that nothing
    // was done.
    EXPECT_EQ(item->Graphic()->Height(), 313);
    design->SetEnabled(true);
    design->ApplyToBitmap(item->Graphic()->Bitmap(), nullptr, nullptr);
}

TEST_F(FrameDesign, ModelRepairsCategoriesOnLoad) {
    const std::string file = FFiles.File("designs.cvframes");
    {
        // The writing model ends with this block, so what is checked below can come only from the
        // file.
        auto model = MakeOwned<TFrameDesignModel>();
        model->Categories()->Add("Divers");
        model->Categories()->Add("Modern");
        TFrameDesign* design = model->FrameDesigns()->Add();
        design->SetCategory("Divers");
        design->AddFramer()->SetFrameSize(7);
        model->Save(file, false);
    }
    auto model = MakeOwned<TFrameDesignModel>();
    model->Load(file, false);
    // Loading alone marks the model as changed, because the categories were altered on the way in.
    EXPECT_TRUE(model->Modified());
    ASSERT_EQ(model->FrameDesigns()->Count(), 1);
    EXPECT_EQ(model->FrameDesigns()->Items(0)->Category(), "Various");
    EXPECT_EQ(model->FrameDesigns()->Items(0)->Framers()->Items(0)->FrameSize(), 7);
    // Divers becomes Various in its old place, Modern stays second, and four further names follow.
    EXPECT_EQ(model->Categories()->Text(),
              "Various\nModern\nClassic\nEffect Frames\nSloppy Art Frames\nSmart Coloring Frames\n");
}

} // namespace
} // namespace zf
