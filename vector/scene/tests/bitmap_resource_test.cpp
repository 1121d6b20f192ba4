// A bitmap linked to a bitmap resource object: it stands for the object's bitmap in brushes and image objects,
// passes the link on when assigned, and forgets the object when it goes. The image object's loaded event, and
// the bitmap's GTK conversions.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/canvas.h"
#include "vector/scene/bitmap_gtk.h"
#include "vector/scene/image_object.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testing::TTestScene;

struct TCount {
    int Count = 0;
    // The handler counts through the address of this object, so a copy of the counter would not
    // see later calls.
    TNotifyEvent Handler() {
        return [this](TObject*) { ++Count; };
    }
};

class BitmapResourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::StartPaintKit(); }

    // The picture is freed when this function ends, yet the tests still read it through the
    // resource, so SetBitmap takes over the content and not the pointer. Its green marks pixels
    // that come from the resource.
    void SetUp() override {
        resource = Create<TvxBitmapObject>();
        resource->SetName("logo");
        auto picture = MakeOwned<TvxBitmap>(4, 4);
        picture->Clear(0xFF00FF00);
        resource->SetBitmap(picture.get());
    }
    void TearDown() override {
        // Null when the test has freed the resource itself and cleared the pointer.
        if (resource) resource->Free();
    }

    TvxBitmapObject* resource = nullptr;
};

TEST_F(BitmapResourceTest, LinkTakesTheNameReportsAndForgetsTheObject) {
    auto b = MakeOwned<TvxBitmap>(2, 2);
    TCount changes;
    b->SetOnChange(changes.Handler());
    b->SetResource(resource);
    EXPECT_EQ(b->ResourceName(), "logo");
    EXPECT_EQ(b->ResourceBitmap(), resource->Bitmap());
    EXPECT_EQ(changes.Count, 1);
    b->SetResource(resource); // unchanged: nothing
    // Setting the same link again reports no change, which spares the listeners a needless
    // repaint.
    EXPECT_EQ(changes.Count, 1);

    // The bitmap does not own the resource. It has to be told when the object goes, or its pointer
    // would lead to freed memory.
    resource->Free();
    resource = nullptr;
    EXPECT_EQ(b->Resource(), nullptr) << "the link was told that the object went";
    EXPECT_EQ(b->ResourceBitmap(), nullptr) << "a name alone finds nothing in the global registry";

    // A bitmap that goes first leaves nothing behind in the object.
    auto* second = Create<TvxBitmapObject>();
    {
        auto linked = MakeOwned<TvxBitmap>();
        linked->SetResource(second);
    }
    // By now the linked bitmap is gone. Had it not taken itself off the resource's list, this call
    // would report to a destroyed object.
    second->Free();
}

TEST_F(BitmapResourceTest, AssignPassesOnTheLinkAndNotThePixels) {
    auto source = MakeOwned<TvxBitmap>(3, 3);
    source->SetResource(resource);
    source->SetBlendMode(vxBlendScreen);
    // Differs from the source in size and colour, so copied pixels would show at once as a width
    // of 3.
    auto target = MakeOwned<TvxBitmap>(5, 5);
    target->Clear(0xFF112233);
    TCount changes;
    target->SetOnChange(changes.Handler());
    target->Assign(source.get());
    EXPECT_EQ(target->Resource(), resource);
    EXPECT_EQ(target->ResourceName(), "logo");
    EXPECT_EQ(target->Width(), 5) << "own size and pixels are not touched";
    EXPECT_EQ(target->Pixels(4, 4), 0xFF112233u);
    EXPECT_EQ(target->BlendMode(), vxBlendScreen);
    EXPECT_GE(changes.Count, 1);

    // From a bitmap without a link: the link goes and the pixels come.
    auto plain = MakeOwned<TvxBitmap>(2, 1);
    plain->Clear(0xFF0000FF);
    // The opposite case must drop the old link, as a linked bitmap shows the resource's picture
    // and would hide the pixels just copied.
    target->Assign(plain.get());
    EXPECT_EQ(target->Resource(), nullptr);
    EXPECT_EQ(target->ResourceName(), "");
    EXPECT_EQ(target->Width(), 2);
    EXPECT_EQ(target->Pixels(1, 0), 0xFF0000FFu);
}

TEST_F(BitmapResourceTest, BrushWithALinkedBitmapPaintsTheResourcePicture) {
    auto brush = MakeOwned<TvxBrush>(vxBrushBitmap, 0);
    auto linked = MakeOwned<TvxBitmap>(4, 4);
    linked->Clear(0xFFFF0000); // its own pixels must not show
    linked->SetResource(resource);
    brush->Bitmap()->SetBitmap(linked.get());
    // The brush holds a bitmap of its own, so this also shows that setting it passes on the link.
    // It ends the test if not, because the painted colour would then prove nothing.
    ASSERT_EQ(brush->Bitmap()->Bitmap()->Resource(), resource);

    auto target = MakeOwned<TvxBitmap>(10, 10);
    TvxCanvas* canvas = target->Canvas();
    canvas->Fill()->Assign(brush.get());
    canvas->BeginScene();
    canvas->FillRect({0, 0, 10, 10}, 0, 0, AllCorners, 1, vxCornerRound);
    canvas->EndScene();
    // Green is the resource's picture; red here would mean that the linked bitmap's own pixels
    // were painted.
    EXPECT_EQ(target->Pixels(5, 5), 0xFF00FF00u);
}

TEST_F(BitmapResourceTest, ImageShowsTheResourcePicture) {
    // Declared before the scene that paints into it, so that it is destroyed after that scene.
    auto scene_bitmap = MakeOwned<TvxBitmap>(20, 20);
    TTestScene scene{scene_bitmap.get()};
    auto image = MakeOwned<TvxImage>();
    image->SetBounds(0, 0, 20, 20);
    image->SetWrapMode(vxImageStretch);
    scene.AddObject(image.get());
    // A size other than the resource's 4 x 4 makes the scale telling: 20 / 4 is 5, while the
    // image's own 8 pixels would give 2.5.
    image->Bitmap()->SetSize(8, 8);
    image->Bitmap()->Clear(0xFFFF0000);
    image->Bitmap()->SetResource(resource);
    testing::PaintScene(scene);
    EXPECT_EQ(scene_bitmap->Pixels(10, 10), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(image->BitmapScale(), 5.0f) << "the scale is that of the 4 x 4 resource picture";
    // The image belongs to this test and is destroyed before the scene, which must not be left
    // holding it.
    scene.RemoveObject(image.get());
}

TEST_F(BitmapResourceTest, ImageReportsEachLoadOnce) {
    testkit::TempDir dir;
    const std::string file = dir.File("picture.png");
    // Writes a real file, so the loads below go through the same decoding as any picture.
    resource->Bitmap()->SaveToFile(file);

    auto image = MakeOwned<TvxImage>();
    TCount loads;
    image->SetOnBitmapLoaded(loads.Handler());
    // A string given as data is taken as a file name and loaded. This way of loading and the
    // bitmap's own LoadFromFile below must both raise the event, once per load.
    image->SetData(Variant(file));
    EXPECT_EQ(loads.Count, 1);
    EXPECT_EQ(image->Bitmap()->Width(), 4);
    image->Bitmap()->LoadFromFile(file);
    EXPECT_EQ(loads.Count, 2);
    // Assigning, a missing file and a failed load are no loads.
    image->SetBitmap(resource->Bitmap());
    // A missing file must be passed over without an exception, which would end the test here.
    image->SetData(Variant(dir.File("missing.png")));
    EXPECT_EQ(loads.Count, 2);
}

TEST_F(BitmapResourceTest, PixbufsBothWays) {
    auto b = MakeOwned<TvxBitmap>(3, 2);
    // The bitmap stores colours multiplied by alpha, a pixbuf does not. Red 128 at alpha 128
    // therefore becomes 128 * 255 / 128 = 255 in the pixbuf, with alpha 128 beside it.
    b->SetPixels(0, 0, 0x80800000); // half red
    b->SetPixels(1, 0, 0xFF102030);
    b->SetPixels(2, 1, 0x40404040); // quarter white
    GdkPixbuf* pixbuf = vxPixbufFromBitmap(b.get());
    ASSERT_NE(pixbuf, nullptr);
    const guchar* p = gdk_pixbuf_read_pixels(pixbuf);
    // Eight bytes are the first two pixels, in the order red, green, blue, alpha.
    EXPECT_EQ(std::vector<int>(p, p + 8), (std::vector<int>{255, 0, 0, 128, 0x10, 0x20, 0x30, 255}));
    auto back = MakeOwned<TvxBitmap>();
    TCount changes;
    back->SetOnChange(changes.Handler());
    vxBitmapFromPixbuf(back.get(), pixbuf);
    ASSERT_EQ(back->Width(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back->Pixels(x, y), b->Pixels(x, y)) << x << "," << y;
    EXPECT_GE(changes.Count, 1);
    // With alpha ignored the pixbuf's red of 255 is taken as it stands, so the half red pixel
    // becomes fully opaque red.
    vxBitmapFromPixbuf(back.get(), pixbuf, false); // alpha ignored: opaque
    EXPECT_EQ(back->Pixels(0, 0), 0xFFFF0000u);
    // The conversion hands its caller a reference, which has to be given back.
    g_object_unref(pixbuf);

    // Without an alpha channel a pixel takes three bytes instead of four, and the last byte of the
    // fill colour has no effect. The result has to be opaque.
    GdkPixbuf* rgb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 1, 1);
    gdk_pixbuf_fill(rgb, 0x11223300);
    vxBitmapFromPixbuf(back.get(), rgb);
    EXPECT_EQ(back->Pixels(0, 0), 0xFF112233u);
    g_object_unref(rgb);
    // An empty bitmap gives null and not an empty pixbuf, so callers have to check before using
    // the result.
    EXPECT_EQ(vxPixbufFromBitmap(MakeOwned<TvxBitmap>().get()), nullptr);
}

TEST_F(BitmapResourceTest, IconOfAFileTypeAtTheAskedSize) {
    auto icon = MakeOwned<TvxBitmap>();
    // No such file exists: the icon follows from the name's extension alone. The test does need an
    // icon theme with picture icons on the machine it runs on.
    icon->LoadIconForFile("/nowhere/holiday.png", 24);
    ASSERT_FALSE(icon->IsEmpty()) << "the icon theme has an icon for pictures";
    // Measures the longer side, since an icon need not be square.
    EXPECT_EQ(icon->LongestSideSize(), 24);
    bool visible = false;
    // Which pixels are drawn depends on the theme, so one that is not fully transparent is enough.
    // This rules out an icon of the right size with nothing in it.
    for (int k = 0; k < icon->Width() * icon->Height(); ++k) visible = visible || (icon->Bits()[k] >> 24) != 0;
    EXPECT_TRUE(visible);
}

} // namespace
} // namespace zf
