#include "imaging/adjust/healing.h"

#include <functional>

#include <gtest/gtest.h>

#include "imaging/adjust/stored_path.h"
#include "imaging/adjust/tests/adjust_test_util.h"
#include "vector/core/canvas_gdiplus.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

using testkit::BusyPicture;
using testkit::Filled;
using testkit::MakePicture;
using testkit::SamePixels;

class Healing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

TEST_F(Healing, RedAmount) {
    EXPECT_DOUBLE_EQ(RedAmount(0xFFC83264u, 255), 0.5);
    EXPECT_DOUBLE_EQ(RedAmount(0xFF0000FFu, 255), 0);
    EXPECT_DOUBLE_EQ(RedAmount(0xFF646464u, 255), 0);
    EXPECT_DOUBLE_EQ(RedAmount(0xFFC83264u, 0), 0);
}

TEST_F(Healing, RedEyeOnTheWholePicture) {
    // Feathered off with the whole picture as the area: every pixel at full strength.
    Owned<TvxBitmap> b = MakePicture(3, 1, [](int x, int) {
        const TvxColor c[] = {0xFFC83264u, 0xFF32C864u, 0x80641932u}; // red eye, green, half-transparent red
        return c[x];
    });
    Owned<TvxRedEyeTransform> red = MakeOwned<TvxRedEyeTransform>();
    red->SetFeathered(false);
    red->SetArea(b->BoundsRect());
    red->Apply(b.get());
    EXPECT_EQ(b->Pixels(0, 0), 0xFF643264u); // 200 x (1 - 100 / 200) = 100
    EXPECT_EQ(b->Pixels(1, 0), 0xFF32C864u); // red not above green and blue: unchanged
    // At alpha 128 the strength is 128: amount (100 - 50) / 100 x 128 / 255.
    EXPECT_EQ(b->Pixels(2, 0), 0x804B1932u); // 100 x (1 - 0.251) = 75
}

TEST_F(Healing, RedEyeInAnArea) {
    Owned<TvxBitmap> b = Filled(60, 40, 0xFFC83232u);
    Owned<TvxRedEyeTransform> red = MakeOwned<TvxRedEyeTransform>();
    red->SetArea(TvxRect{20, 10, 20, 30}); // no width: nothing
    red->Apply(b.get());
    EXPECT_EQ(b->Pixels(20, 20), 0xFFC83232u);
    red->SetArea(TvxRect{20, 10, 40, 30});
    red->Apply(b.get());
    // The centre is corrected nearly fully, the far corners not at all, the feather in between.
    const int centre = int((b->Pixels(30, 20) >> 16) & 255);
    EXPECT_LT(centre, 90);
    EXPECT_EQ(b->Pixels(2, 2), 0xFFC83232u);
    EXPECT_EQ(b->Pixels(55, 35), 0xFFC83232u);
    const int edge = int((b->Pixels(19, 20) >> 16) & 255);
    EXPECT_GT(edge, centre);
    red->SetFeather(250);
    EXPECT_EQ(red->Feather(), 100);
}

TEST_F(Healing, SpotHealingCopiesARoundPatch) {
    // A white picture with a black spot; the stroke copies the white from elsewhere over the spot.
    Owned<TvxBitmap> b = Filled(100, 100, 0xFFFFFFFFu);
    for (int y = 45; y < 55; ++y)
        for (int x = 45; x < 55; ++x) b->SetPixels(x, y, 0xFF000000u);
    Owned<TcvPath> path = MakeOwned<TcvPath>();
    // A segment of one point is ignored (it only prepares a brush of the default size).
    path->Add()->Points()->Add();
    TcvPathSegment* seg = path->Add();
    seg->SegmentData()->SetProp("BrushSize", 30);
    TcvPathPoint* spot = seg->Points()->Add();
    spot->SetX(0.5);
    spot->SetY(0.5);
    TcvPathPoint* from = seg->Points()->Add();
    from->SetX(0.2);
    from->SetY(0.2);
    Owned<TvxSpotHealingTransform> heal = MakeOwned<TvxSpotHealingTransform>();
    heal->SetPath(path.get());
    heal->Apply(b.get());
    EXPECT_EQ(heal->Brush()->Width(), 30);
    // The feathered brush lays the white in at most of its strength over the black spot.
    EXPECT_GT(b->Pixels(50, 50) & 0xFF, 200u);
    EXPECT_EQ(b->Pixels(5, 5), 0xFFFFFFFFu);
    // The brush is round: its corners are empty, its centre full.
    EXPECT_EQ(heal->Brush()->Pixels(0, 0) >> 24, 0u);
    EXPECT_GT(heal->Brush()->Pixels(15, 15) >> 24, 0xF0u);
}

TEST_F(Healing, SpotHealingSourcePartlyOutside) {
    // The patch from beyond the top-left corner holds only the inside part; the rest is transparent and
    // leaves the target as it was.
    Owned<TvxBitmap> b = MakePicture(100, 100, [](int x, int y) {
        return x < 50 && y < 50 ? 0xFF0000FFu : 0xFF00FF00u;
    });
    Owned<TcvPath> path = MakeOwned<TcvPath>();
    TcvPathSegment* seg = path->Add();
    seg->SegmentData()->SetProp("BrushSize", 40);
    seg->SegmentData()->SetProp("Feather", 0);
    TcvPathPoint* t = seg->Points()->Add();
    t->SetX(0.75);
    t->SetY(0.75);
    TcvPathPoint* s = seg->Points()->Add();
    s->SetX(0);
    s->SetY(0);
    Owned<TvxSpotHealingTransform> heal = MakeOwned<TvxSpotHealingTransform>();
    heal->SetPath(path.get());
    heal->Apply(b.get());
    // Target centre (75, 75) receives the source's bottom-right quarter (blue); its top-left quarter (from
    // outside the picture) leaves the green.
    EXPECT_EQ(b->Pixels(80, 80) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(b->Pixels(70, 70), 0xFF00FF00u);
}

TEST_F(Healing, Fingerprint) {
    TvxSimularityCalculator calc;
    std::string a, b, c;
    // The same light distribution in other colours: the same fingerprint.
    Owned<TvxBitmap> grey = MakePicture(128, 96, [](int x, int y) {
        const uint32_t v = uint32_t((x * 2 + y) % 256);
        return 0xFF000000u | v * 0x010101u;
    });
    Owned<TvxBitmap> tinted = MakePicture(128, 96, [](int x, int y) {
        const uint32_t v = uint32_t((x * 2 + y) % 256);
        return 0xFF000000u | v << 16 | (v / 2) << 8; // same lightness order, other hue
    });
    calc.Calculate(grey.get(), a);
    calc.Calculate(tinted.get(), b);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a, b);
    // A mirrored picture differs.
    Owned<TvxBitmap> mirrored = MakePicture(128, 96, [](int x, int y) {
        const uint32_t v = uint32_t(((127 - x) * 2 + y) % 256);
        return 0xFF000000u | v * 0x010101u;
    });
    calc.Calculate(mirrored.get(), c);
    EXPECT_NE(a, c);
    for (char ch : a) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) << a;
    // Tiny and empty pictures still give 32 digits.
    Owned<TvxBitmap> tiny = Filled(3, 2, 0xFF808080u), none = MakeOwned<TvxBitmap>();
    calc.Calculate(tiny.get(), c);
    EXPECT_EQ(c.size(), 32u);
    calc.Calculate(none.get(), c);
    EXPECT_EQ(c.size(), 32u);
}

TEST_F(Healing, StoredPath) {
    Owned<TcvPath> path = MakeOwned<TcvPath>();
    TcvPathSegment* seg = path->Add();
    EXPECT_EQ(seg->Points()->Add()->X(), 0.0);
    EXPECT_TRUE(VarIsNull(seg->SegmentData()->GetProp("BrushSize")) ||
                VarIsEmpty(seg->SegmentData()->GetProp("BrushSize")));
    EXPECT_EQ(path->Count(), 1);
}


// The path model in each of its stored forms gives back the same path: the same points and brush settings,
// and so the same healing.
TEST_F(Healing, PathModelStoresThePath) {
    Owned<TcvPath> path = MakeOwned<TcvPath>();
    TcvPathSegment* first = path->Add();
    first->SegmentData()->SetProp("BrushSize", 30);
    first->SegmentData()->SetProp("Feather", 20);
    const double points[][2] = {{0.5, 0.5}, {0.2, 0.25}, {0.1, 1.0 / 3}};
    for (const auto& xy : points) {
        TcvPathPoint* p = first->Points()->Add();
        p->SetX(xy[0]);
        p->SetY(xy[1]);
    }
    TcvPathSegment* plain = path->Add(); // no brush settings: 10 and 50 when healing
    for (const auto& xy : {std::pair{0.7, 0.3}, std::pair{0.3, 0.7}}) {
        TcvPathPoint* p = plain->Points()->Add();
        p->SetX(xy.first);
        p->SetY(xy.second);
    }
    Owned<TcvPathModel> model = MakeOwned<TcvPathModel>();
    model->SetPath(path.get());
    ASSERT_EQ(model->Path()->Count(), 2);
    ASSERT_NE(model->Path(), path.get());

    Owned<TvxBitmap> picture = BusyPicture(90, 60);
    auto healed = [&](TcvPath* p) {
        Owned<TvxBitmap> b = MakeOwned<TvxBitmap>();
        b->Assign(picture.get());
        Owned<TvxSpotHealingTransform> heal = MakeOwned<TvxSpotHealingTransform>();
        heal->SetPath(p);
        heal->Apply(b.get());
        return b;
    };
    Owned<TvxBitmap> expected = healed(path.get());

    testkit::TempDir dir;
    const std::string text = model->AsString();
    EXPECT_NE(text.find("BrushSize"), std::string::npos) << text;
    using TRead = std::function<void(TcvPathModel*)>;
    const std::pair<const char*, TRead> forms[] = {
        {"stream", [&](TcvPathModel* m) { Owned<TMemoryStream> s(model->AsStream()); m->FromStream(s.get()); }},
        {"text", [&](TcvPathModel* m) { m->FromString(text); }},
        {"file", [&](TcvPathModel* m) { model->Save(dir.File("path.dat")); m->Load(dir.File("path.dat")); }},
        {"compressed file",
         [&](TcvPathModel* m) { model->Save(dir.File("path.z"), true); m->Load(dir.File("path.z"), true); }},
        {"assigned", [&](TcvPathModel* m) { m->Assign(model.get()); }},
    };
    for (const auto& [name, read] : forms) {
        SCOPED_TRACE(name);
        Owned<TcvPathModel> back = MakeOwned<TcvPathModel>();
        back->Path()->Add()->Points()->Add(); // what it held before is replaced
        read(back.get());
        TcvPath* p = back->Path();
        ASSERT_EQ(p->Count(), 2);
        ASSERT_EQ(p->Items(0)->Points()->Count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p->Items(0)->Points()->Items(i)->X(), points[i][0]) << i;
            EXPECT_EQ(p->Items(0)->Points()->Items(i)->Y(), points[i][1]) << i;
        }
        EXPECT_EQ(p->Items(0)->SegmentData()->GetProp("BrushSize").AsInteger(), 30);
        EXPECT_EQ(p->Items(0)->SegmentData()->GetProp("Feather").AsInteger(), 20);
        EXPECT_EQ(p->Items(1)->SegmentData()->Count(), 0);
        EXPECT_EQ(p->Items(1)->Points()->Items(1)->Y(), 0.7);
        EXPECT_TRUE(SamePixels(healed(p).get(), expected.get()));
    }

    // A stream without segments gives a fresh model an empty path (the recipe reader reads into a fresh one).
    Owned<TcvPathModel> empty = MakeOwned<TcvPathModel>();
    Owned<TcvPathModel> back = MakeOwned<TcvPathModel>();
    back->FromString(empty->AsString());
    EXPECT_EQ(back->Path()->Count(), 0);

    // Taking the path out leaves a new empty one, which still stores.
    back->FromString(text);
    TcvPath* before = back->Path();
    Owned<TcvPath> taken = back->TakePath();
    EXPECT_EQ(taken.get(), before);
    EXPECT_EQ(taken->Count(), 2);
    ASSERT_NE(back->Path(), nullptr);
    EXPECT_EQ(back->Path()->Count(), 0);
    back->FromString(text);
    EXPECT_EQ(back->Path()->Count(), 2);
    EXPECT_EQ(taken->Count(), 2);
    back->Clear();
    EXPECT_EQ(back->Path()->Count(), 0);
}

} // namespace
} // namespace zf
