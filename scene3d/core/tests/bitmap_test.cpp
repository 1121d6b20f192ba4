// 3D bitmaps: sizes, pixel mapping and its change events, texture owners' notices, the 2D bitmap both ways,
// the picture kind of the streamed "PNG" property; named bitmap lists and their registry.
#include <gtest/gtest.h>

#include <cstring>

#include "rtl/memory_stream.h"
#include "scene3d/core/bitmap.h"
#include "scene3d/core/bitmap_list.h"
#include "stream_host.h"
#include "vector/core/bitmap.h"

namespace zf {

// A filter that keeps the format it was asked for beside the raw pixels: "fmt|params|" w h pixels.
class TdxRawTestFilter : public TdxFilter {
    ZF_CLASS(TdxRawTestFilter, TdxFilter)
public:
    bool LoadFromFile(const std::string&, float, TdxBitmap&) override { return false; }
    bool LoadThumbnailFromFile(const std::string&, float, float, bool, TdxBitmap&) override { return false; }
    void SaveToFile(const std::string&, TdxBitmap&, const std::string&) override {}
    // The header has no stored length, so it is read byte by byte until the second bar. For a 2 by
    // 1 picture saved as "png||" the stream is 5 header bytes, 8 bytes of size and 8 bytes of
    // pixels.
    bool LoadFromStream(TStream* AStream, TdxBitmap& ABitmap) override {
        std::string head;
        char c;
        int bars = 0;
        while (bars < 2 && AStream->Read(&c, 1) == 1) {
            head += c;
            if (c == '|') ++bars;
        }
        int32_t size[2];
        // A stream that ends inside the header or the size fails here, before SetSize, so the
        // bitmap keeps what it held.
        if (bars < 2 || AStream->Read(size, 8) != 8) return false;
        ABitmap.SetSize(size[0], size[1]);
        uint32_t* bits = nullptr;
        // Locked for writing, so the unlock below raises the bitmap's change event; the streaming
        // test counts it as the first of its two changes.
        if (ABitmap.LockBitmapBits(bits, true)) {
            AStream->ReadBuffer(bits, int64_t(size[0]) * size[1] * 4);
            ABitmap.UnlockBitmapBits();
        }
        LastFormat = head;
        return true;
    }
    // Must mirror LoadFromStream byte for byte: both bars are written even when the parameters are
    // empty, because the reader counts bars to find the end of the header.
    void SaveToStream(TStream* AStream, TdxBitmap& ABitmap, const std::string& AFormat,
                      const std::string& AParams) override {
        const std::string head = AFormat + "|" + AParams + "|";
        AStream->WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
        const int32_t size[2] = {ABitmap.Width(), ABitmap.Height()};
        AStream->WriteBuffer(size, 8);
        uint32_t* bits = nullptr;
        if (ABitmap.LockBitmapBits(bits, false)) AStream->WriteBuffer(bits, int64_t(size[0]) * size[1] * 4);
        LastFormat = head;
    }
    // Static, so tests can read it without holding the filter instance. Loading and saving both
    // overwrite it, so a test has to check it before the next picture passes through.
    static inline std::string LastFormat;
};
ZF_IMPLEMENT_CLASS(TdxRawTestFilter)

namespace {

struct TextureOwner : IdxBitmapHandleOwner {
    std::vector<TdxBitmap*> Dropped;
    void DestroyBitmapHandle(TdxBitmap* ABitmap) override {
        Dropped.push_back(ABitmap);
        // The owner takes itself off the list while the bitmap is still giving notice, so the
        // bitmap's walk over its owners has to cope with entries leaving under it.
        ABitmap->RemoveNotify(this);
    }
};

TEST(DxBitmap, SizesAndTextureNotices) {
    TdxBitmap bitmap(2, 2);
    ASSERT_NE(bitmap.Bits(), nullptr);
    bitmap.Bits()[3] = 0xFF112233;
    TextureOwner a, b;
    bitmap.AddNotify(&a);
    bitmap.AddNotify(&b);
    // A repeated registration: the size change below must still reach this owner just once.
    bitmap.AddNotify(&a);
    int changes = 0;
    bitmap.SetOnChange([&](TObject*) { ++changes; });
    bitmap.SetNeedUpdate(false);
    bitmap.SetSize(2, 2); // the same size: pixels kept, nobody told
    EXPECT_EQ(bitmap.Bits()[3], 0xFF112233u);
    EXPECT_TRUE(a.Dropped.empty());
    EXPECT_FALSE(bitmap.NeedUpdate());
    // A real size change drops the textures, marks the bitmap for update and clears the pixels,
    // yet leaves OnChange silent.
    bitmap.SetSize(3, 1);
    EXPECT_EQ(a.Dropped.size(), 1u);
    EXPECT_EQ(b.Dropped.size(), 1u);
    EXPECT_TRUE(bitmap.NeedUpdate());
    EXPECT_EQ(changes, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bitmap.Bits()[i], 0u);
    // A negative width becomes 0 while the height is kept, which leaves a bitmap without pixels to
    // lock.
    bitmap.SetSize(-5, 10);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 10);
    // Starts as a non-null junk value, so the check after the failed lock proves that the lock
    // itself wrote nullptr.
    uint32_t* bits = reinterpret_cast<uint32_t*>(1);
    EXPECT_FALSE(bitmap.LockBitmapBits(bits, true));
    EXPECT_EQ(bits, nullptr);
    // A size beyond the one picture limit gives no pixels rather than a giant block.
    bitmap.SetSize(1 << 20, 1 << 20);
    EXPECT_EQ(bitmap.Bits(), nullptr);

    // Declared outside the block so that it outlives the bitmap, whose destructor sends the
    // notice.
    TextureOwner last;
    {
        TdxBitmap dying(1, 1);
        dying.AddNotify(&last);
    }
    EXPECT_EQ(last.Dropped.size(), 1u);
}

TEST(DxBitmap, MappingReportsOnlyWrites) {
    TdxBitmap bitmap(1, 1);
    int changes = 0;
    bitmap.SetOnChange([&](TObject*) { ++changes; });
    uint32_t* bits = nullptr;
    ASSERT_TRUE(bitmap.LockBitmapBits(bits, false));
    bitmap.UnlockBitmapBits();
    EXPECT_EQ(changes, 0);
    bitmap.SetNeedUpdate(false);
    ASSERT_TRUE(bitmap.LockBitmapBits(bits, true));
    bits[0] = 0x80FFFFFF;
    bitmap.UnlockBitmapBits();
    // An unlock without a matching lock is ignored: the count stays at 1.
    bitmap.UnlockBitmapBits();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(bitmap.NeedUpdate());
}

TEST(DxBitmap, AssignsWithTheTwoDimensionalBitmap) {
    TvxBitmap flat(3, 2);
    flat.SetPixels(2, 1, 0xFF00FF00);
    flat.SetPixels(0, 0, 0x80402010);
    TdxBitmap bitmap;
    int changes = 0;
    bitmap.SetOnChange([&](TObject*) { ++changes; });
    bitmap.Assign(&flat);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(bitmap.Width(), 3);
    // Pixels lie row by row, so x 2, y 1 in a width of 3 is index 1 * 3 + 2 = 5.
    EXPECT_EQ(bitmap.Bits()[5], 0xFF00FF00u);
    EXPECT_EQ(bitmap.Bits()[0], 0x80402010u);
    TvxBitmap back;
    back.Assign(&bitmap);
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Pixels(2, 1), 0xFF00FF00u);
    TdxBitmap copy;
    copy.Assign(&bitmap);
    EXPECT_EQ(copy.Bits()[5], 0xFF00FF00u);
    // An empty source clears the target and still counts as a change.
    TvxBitmap empty;
    bitmap.Assign(&empty);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(bitmap.Width(), 0);
    TStringList notABitmap;
    EXPECT_THROW(bitmap.Assign(&notABitmap), EConvertError);
}

class DxBitmapPicture : public ::testing::Test {
protected:
    // The filter class is a global, so TearDown has to reset it: the test that runs without a
    // filter relies on finding none.
    void SetUp() override { dxDefaultFilterClass = TdxRawTestFilter::StaticClass(); }
    void TearDown() override { dxDefaultFilterClass = nullptr; }
};

TEST_F(DxBitmapPicture, OpaqueBitmapsAreWrittenAsJpegOthersAsPng) {
    auto host = MakeOwned<TdxStreamHost>();
    host->SetName("Host");
    TdxBitmap bitmap(2, 1);
    host->SetExtraObject(&bitmap);
    bitmap.Bits()[0] = 0xFFFFFFFF;
    bitmap.Bits()[1] = 0xFF000000;
    const std::string opaque = ComponentTextOf(host.get());
    EXPECT_EQ(TdxRawTestFilter::LastFormat, "jpg|quality=100|");
    // One pixel with alpha FE, a single step below opaque, is enough to switch the whole picture
    // from jpg to png.
    bitmap.Bits()[1] = 0xFE000000;
    const std::string translucent = ComponentTextOf(host.get());
    EXPECT_EQ(TdxRawTestFilter::LastFormat, "png||");

    TdxBitmap read;
    int changes = 0;
    read.SetOnChange([&](TObject*) { ++changes; });
    auto copy = MakeOwned<TdxStreamHost>();
    copy->SetExtraObject(&read);
    ReadComponentText(translucent, copy.get());
    ASSERT_EQ(read.Width(), 2);
    EXPECT_EQ(read.Bits()[1], 0xFE000000u);
    EXPECT_EQ(changes, 2); // the filter's write, then the load itself

    // A bitmap without pixels leaves the property out of the text altogether.
    TdxBitmap none;
    host->SetExtraObject(&none);
    EXPECT_EQ(ComponentTextOf(host.get()).find("Extra.PNG"), std::string::npos);
    EXPECT_NE(opaque, translucent);
}

TEST(DxBitmap, WithoutAFilterNothingIsReadOrWritten) {
    TdxBitmap bitmap(1, 1);
    auto stream = MakeOwned<TMemoryStream>();
    bitmap.SaveBmpToStream(stream.get());
    EXPECT_EQ(stream->Size(), 0);
    int changes = 0;
    bitmap.SetOnChange([&](TObject*) { ++changes; });
    bitmap.LoadBmpFromStream(stream.get());
    EXPECT_EQ(changes, 0);
}

TEST(DxBitmapList, RegistryFindsNamesWithoutCase) {
    auto first = MakeOwned<TdxBitmapList>();
    auto second = MakeOwned<TdxBitmapList>();
    auto* a = As<TdxBitmapStream>(first->Bitmaps()->Add());
    auto* b = As<TdxBitmapStream>(second->Bitmaps()->Add());
    EXPECT_EQ(a->DisplayName(), "(Bitmap)");
    a->SetName("Wood");
    // Names that differ only in case may coexist; a lookup then returns the one registered first.
    b->SetName("WOOD");
    EXPECT_EQ(dxFindNamedBitmap("wood"), a->Bitmap());
    EXPECT_EQ(dxFindNamedBitmap(""), nullptr);
    // Renaming the first item uncovers the second, which was hidden behind the same name.
    a->SetName("Stone");
    EXPECT_EQ(dxFindNamedBitmap("stone"), a->Bitmap());
    EXPECT_EQ(dxFindNamedBitmap("wood"), b->Bitmap());
    // Precedence follows the order of registration, not of naming, so taking the name back hides
    // the second item again.
    a->SetName("Wood");
    EXPECT_EQ(dxFindNamedBitmap("wood"), a->Bitmap()); // the first registered keeps the name
    // Freeing a list takes its items out of the registry, and the name passes to the next holder.
    first.reset();
    EXPECT_EQ(dxFindNamedBitmap("Wood"), b->Bitmap());
    second.reset();
    EXPECT_EQ(dxFindNamedBitmap("Wood"), nullptr);
    EXPECT_EQ(NamedBitmapRegistry->Count(), 0);
}

TEST(DxBitmapList, StreamsItsItemsWhichEnterTheRegistry) {
    dxDefaultFilterClass = TdxRawTestFilter::StaticClass();
    auto list = MakeOwned<TdxBitmapList>();
    list->SetName("Textures");
    auto* item = As<TdxBitmapStream>(list->Bitmaps()->Add());
    item->SetName("Brick");
    TdxBitmap picture(1, 1);
    picture.Bits()[0] = 0x7F123456;
    item->SetBitmap(&picture);
    // Passing nullptr leaves the item's picture alone: the pixel read back at the end is still
    // 7F123456.
    item->SetBitmap(nullptr);
    const std::string text = ComponentTextOf(list.get());
    // Freed before the text is read, so the later lookup can only find the item that streaming
    // created.
    list.reset();
    EXPECT_EQ(dxFindNamedBitmap("brick"), nullptr);
    auto read = MakeOwned<TdxBitmapList>();
    ReadComponentText(text, read.get());
    ASSERT_EQ(read->Bitmaps()->Count(), 1);
    TdxBitmap* found = dxFindNamedBitmap("BRICK");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->Width(), 1);
    EXPECT_EQ(found->Bits()[0], 0x7F123456u);
    dxDefaultFilterClass = nullptr;
}

} // namespace
} // namespace zf
