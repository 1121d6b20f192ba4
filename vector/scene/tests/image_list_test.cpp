// Images fitted into the list's size as they are added, and the list streamed with a form as PNG data.
#include <gtest/gtest.h>

#include <string>

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "vector/core/bitmap.h"
#include "vector/scene/image_list.h"
#include "vector/scene/tests/form_bytes.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testing::FormBytes;
using testing::ReadForm;

class ImageListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }
};

TEST_F(ImageListTest, AddFitsAndCentresWithoutEnlarging) {
    auto list = MakeOwned<TvxImageList>();
    // The list's default size is 32 x 32. A 64 x 32 picture is scaled by 32 / 64 = 0.5 to 32 x 16
    // and centred with (32 - 16) / 2 = 8 empty rows above and below, so it fills rows 8 to 23.
    TvxBitmap wide(64, 32);
    wide.Clear(0xFFFF0000);
    EXPECT_EQ(list->Add(&wide), 0);
    TvxBitmap* stored = list->Images(0);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->Width(), 32);
    ASSERT_EQ(stored->Height(), 32);
    for (int y = 0; y < 32; ++y) {
        const bool inside = y >= 8 && y <= 23;
        // The alpha alone tells picture from padding. The first and last columns are read to show
        // that the full width is filled.
        EXPECT_EQ(stored->Pixels(0, y) >> 24, inside ? 0xFFu : 0u) << "row " << y;
        EXPECT_EQ(stored->Pixels(31, y) >> 24, inside ? 0xFFu : 0u) << "row " << y;
    }
    EXPECT_EQ(wide.Width(), 64); // the given picture is untouched and not kept

    // A smaller picture keeps its pixels, moved to the centre.
    TvxBitmap small(16, 16);
    // Neighbouring pixels alternate between white and blue, so any scaling or a shift by one pixel
    // would change the result. The offset is (32 - 16) / 2 = 8 on both axes.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) small.SetPixels(x, y, (x + y) % 2 ? 0xFF0000FF : 0xFFFFFFFF);
    EXPECT_EQ(list->Add(&small), 1);
    stored = list->Images(1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
            const TvxColor expected = inside ? small.Pixels(x - 8, y - 8) : 0;
            ASSERT_EQ(stored->Pixels(x, y), expected) << x << "," << y;
        }

    EXPECT_EQ(list->Count(), 2);
    // An index outside 0 to Count - 1 gives null and does not throw, so callers have to test the
    // result.
    EXPECT_EQ(list->Images(-1), nullptr);
    EXPECT_EQ(list->Images(2), nullptr);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(ImageListTest, StreamsImagesWithTheForm) {
    auto list = MakeOwned<TvxImageList>();
    list->SetWidth(4);
    list->SetHeight(2);
    TvxBitmap picture(4, 2);
    picture.Clear(0xFF336699);
    // PNG stores colours that are not multiplied by alpha. Red 64 at alpha 128 is written as about
    // 127 and must come back as exactly 64, which an opaque pixel alone would not prove.
    picture.SetPixels(3, 1, 0x80400000);
    list->Add(&picture);
    list->Add(&picture);

    auto copy = MakeOwned<TvxImageList>();
    // The copy starts with the default size, so the 4 x 2 it ends with must have come from the
    // stream along with the images.
    ReadForm(FormBytes(list.get()), copy.get());
    EXPECT_EQ(copy->Width(), 4);
    EXPECT_EQ(copy->Height(), 2);
    ASSERT_EQ(copy->Count(), 2);
    for (int i = 0; i < 2; ++i)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(copy->Images(i)->Pixels(x, y), list->Images(i)->Pixels(x, y)) << i << ":" << x << "," << y;

    // An empty list writes no "Images", and reading such a stream adds nothing.
    auto empty = MakeOwned<TvxImageList>();
    const std::string bytes = FormBytes(empty.get());
    EXPECT_EQ(bytes.find("Images"), std::string::npos);
    auto fromEmpty = MakeOwned<TvxImageList>();
    ReadForm(bytes, fromEmpty.get());
    EXPECT_EQ(fromEmpty->Count(), 0);
}

TEST_F(ImageListTest, DamagedImageDataIsAReadError) {
    auto list = MakeOwned<TvxImageList>();
    TvxBitmap picture(8, 8);
    picture.Clear(0xFF00FF00);
    list->Add(&picture);
    const std::string good = FormBytes(list.get());
    // The property's data: name, the binary value type, its 32-bit length, then the image count.
    const size_t data = good.find("Images") + 6 + 1 + 4;
    // The cases overwrite two 32-bit values, the image count at data and the first image's size at
    // data + 4, so all 8 bytes must lie inside the stream.
    ASSERT_LT(data + 8, good.size());

    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    // The values are read as signed numbers: 0xFFFFFFFF is -1 and 0x80000000 is the lowest 32-bit
    // value. The two positive ones are far larger than the data that follows.
    const Case cases[] = {
        {"count far beyond the data", data, 0x7FFFFFFF},
        {"negative count", data, 0xFFFFFFFF},
        {"image size beyond the data", data + 4, 0x7FFFFFF0},
        {"negative image size", data + 4, 0x80000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so exactly one field is wrong at a time.
        std::string bad = good;
        // The lowest byte goes first, as in the stream: 0x7FFFFFF0 is written as F0 FF FF 7F.
        for (int i = 0; i < 4; ++i) bad[c.offset + i] = static_cast<char>((c.value >> (8 * i)) & 0xFF);
        auto target = MakeOwned<TvxImageList>();
        EXPECT_THROW(ReadForm(bad, target.get()), EReadError);
    }
}

} // namespace
} // namespace zf
