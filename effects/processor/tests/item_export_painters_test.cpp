// The picture item's exported copies decorated through the installed painters: frame designs on a thumbnail
// file, a frame and captions on a processed copy (sizes read back by identify); without painters a
// decoration asked for is an error, never a copy silently without it.
#include "effects/processor/item_export_painters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "effects/overlays/frame_design.h"
#include "effects/processor/tests/processor_fixture.h"
#include "layout/collage/image_caption.h"
#include "model/item_export_steps.h"
#include "model/resize_settings.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

class ItemExportPainters : public TProcessorTest {
protected:
    void SetUp() override {
        TProcessorTest::SetUp();
        InstallItemExportPainters();
    }
    void TearDown() override {
        UninstallItemExportPainters();
        TProcessorTest::TearDown();
    }
    // A design that adds a frame of size pixels on every side.
    static Owned<TFrameDesign> Frame(int size) {
        auto design = MakeOwned<TFrameDesign>();
        design->SetFramingStyle(frAdditive);
        design->AddFramer()->SetFrameSize(size);
        return design;
    }
    static Owned<TResizeSettings> Size(int side) {
        auto settings = MakeOwned<TResizeSettings>(nullptr);
        settings->SetWidth(side);
        settings->SetHeight(side);
        settings->SetProportional(true);
        return settings;
    }
    // The size the processor's own frame step gives a grey w x h picture, design after design.
    static std::string FramedSize(int w, int h, std::initializer_list<TFrameDesign*> designs) {
        auto item = MakeOwned<TImageItem>();
        item->Graphic()->Bitmap()->SetSize(w, h);
        auto processor = MakeOwned<TEffectProcessor>();
        for (TFrameDesign* design : designs) processor->EffectFrame(item.get(), design, nullptr);
        return std::to_string(item->Graphic()->Width()) + "x" + std::to_string(item->Graphic()->Height());
    }
    std::string Identify(const std::string& file) {
        return testkit::MustRunTool("identify -format '%wx%h' " + Quoted(file));
    }
};

TEST_F(ItemExportPainters, ThumbnailFilesTakeEveryFrameDesignInTurn) {
    auto item = Picture("wide.jpg", "-size 200x100 xc:gray", false);
    auto designs = MakeOwned<TFrameDesigns>();
    for (int size : {10, 5}) designs->Add()->Assign(Frame(size).get());
    // The 100 x 50 thumbnail framed by the first design, then by the second.
    const std::string expected = FramedSize(100, 50, {designs->Items(0), designs->Items(1)});
    ASSERT_NE(expected, FramedSize(100, 50, {designs->Items(0)}));
    std::string dimensions;
    const std::string written = item->StoreThumb(FDir.File("thumbs"), 90, dimensions, Size(100).get(), nullptr,
                                                 false, false, false, 0xFFFFFF, nullptr, designs.get());
    ASSERT_NE(written, "");
    EXPECT_EQ(dimensions, expected);
    EXPECT_EQ(Identify(written), expected);
    // An empty list leaves the thumbnail as rendered.
    auto none = MakeOwned<TFrameDesigns>();
    EXPECT_EQ(Identify(item->StoreThumb(FDir.File("plain"), 90, dimensions, Size(100).get(), nullptr, false, false,
                                        false, 0xFFFFFF, nullptr, none.get())),
              "100x50");
}

TEST_F(ItemExportPainters, ProcessedCopiesTakeTheFrameAndTheCaptions) {
    auto item = Picture("copy.jpg", "-size 300x200 xc:'#404040'", false);
    auto frame = Frame(20);
    auto captions = MakeOwned<TImageCaptions>();
    captions->Add()->CaptionText()->SetText("%FileName");
    captions->EnableAll();
    std::string dimensions;
    Owned<TvxBitmap32> received = MakeOwned<TvxBitmap32>();
    auto receiver = [&](TvxBitmap32* picture) { received->Assign(picture); };
    auto settings = Size(300);
    const std::string written =
        item->StoreSmallImage(FDir.File("out"), dimensions, settings.get(), nullptr, false, 0, 0, 0, false, false,
                              nullptr, false, nullptr, receiver, false, false, 0, frame.get(), captions.get());
    ASSERT_NE(written, "");
    const std::string expected = FramedSize(300, 200, {frame.get()});
    ASSERT_NE(expected, "300x200");
    EXPECT_EQ(dimensions, expected);
    EXPECT_EQ(Identify(written), expected);
    // The caption painted text inside the framed picture: some pixels are neither frame nor picture grey.
    std::string plainDimensions;
    Owned<TvxBitmap32> framedOnly = MakeOwned<TvxBitmap32>();
    item->StoreSmallImage(FDir.File("framed"), plainDimensions, settings.get(), nullptr, false, 0, 0, 0, false,
                          false, nullptr, false, nullptr, [&](TvxBitmap32* p) { framedOnly->Assign(p); }, false,
                          false, 0, frame.get(), nullptr);
    ASSERT_EQ(framedOnly->Width(), received->Width());
    int differing = 0;
    for (int y = 0; y < received->Height(); ++y)
        for (int x = 0; x < received->Width(); ++x) differing += received->Pixels(x, y) != framedOnly->Pixels(x, y);
    EXPECT_GT(differing, 20) << "the caption shows";
}

TEST_F(ItemExportPainters, DecorationsWithoutPaintersAreErrors) {
    UninstallItemExportPainters();
    auto item = Picture("lone.jpg", "-size 60x40 xc:gray", false);
    auto frame = Frame(5);
    auto designs = MakeOwned<TFrameDesigns>();
    std::string dimensions;
    EXPECT_THROW(item->StoreThumb(FDir.File("t"), 90, dimensions, Size(50).get(), nullptr, false, false, false,
                                  0xFFFFFF, nullptr, designs.get()),
                 Exception);
    EXPECT_THROW(item->StoreSmallImage(FDir.File("s"), dimensions, Size(50).get(), nullptr, false, 0, 0, 0, false,
                                       false, nullptr, false, nullptr, nullptr, false, false, 0, frame.get()),
                 Exception);
    EXPECT_FALSE(std::filesystem::exists(FDir.File("s/lone.jpg")));
}

} // namespace
} // namespace zf
