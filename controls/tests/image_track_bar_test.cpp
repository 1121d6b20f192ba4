// Image track bars: where the pictures go, the value write (snapping from zero with halves toward zero,
// clamping, the event on every accepted write), the bounds and Frequency rules, clicks, drags, keys, the
// double click, the looks' pictures, the unflooded track, and a streamed value that stays as it was.
#include <gtest/gtest.h>

#include "controls/image_track_bar.h"
#include "controls/unit_services.h"
#include "rtl/memory_stream.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/scene/object_streaming.h"

namespace zf {
namespace {

// Checks a slider drawn from pictures by reading back its value, its change events and the
// rectangles it paints. Writes, keys, clicks and drags all end in a value that is snapped to
// Frequency and kept within PosMin and PosMax. Clicks and drags turn a position into a value
// differently: a click measures over the whole width, a drag over the path of the thumb's centre.
// Most tests paint to a recording canvas; one moves the bar into a scene with a real bitmap to
// compare pixels. Mouse calls go straight to the bar, in its own coordinates.
class TrackbarTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxMacTrackbar* track = nullptr;
    int changes = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        track = Add<TvxMacTrackbar>(0, 0, 150, 20);
        track->SetOnValueChanged([this](TObject* s) {
            EXPECT_EQ(s, track);
            ++changes;
        });
    }
    // The rectangles of the pictures the bar draws, in order.
    std::vector<TvxRect> PaintedRects() {
        scene.Recording()->Calls.clear();
        track->Paint();
        std::vector<TvxRect> rects;
        for (const auto& c : scene.Recording()->Calls)
            if (c.Name == "DrawBitmap") rects.push_back(c.Rect);
        return rects;
    }
    void Press(float x, float y) { track->MouseDown(mbLeft, {ssLeft}, x, y); }
    void Release(float x, float y) { track->MouseUp(mbLeft, {}, x, y); }
};

TEST_F(TrackbarTest, ANewBarPaintsCapsTrackAndThumbWhereTheValuePutsThem) {
    EXPECT_EQ(track->Value(), 25);
    EXPECT_EQ(track->TrackbarStyle(), tbsITunes);
    EXPECT_FLOAT_EQ(track->Width(), 150);
    EXPECT_FLOAT_EQ(track->Height(), 20);
    const std::vector<TvxRect> r = PaintedRects();
    // Left cap, filled 6..40 (35 pieces), empty 40..144 (105 pieces), right cap, thumb.
    ASSERT_EQ(r.size(), 1u + 35u + 105u + 1u + 1u);
    auto expect = [](const TvxRect& got, TvxRect want, const char* what) {
        EXPECT_FLOAT_EQ(got.Left, want.Left) << what;
        EXPECT_FLOAT_EQ(got.Top, want.Top) << what;
        EXPECT_FLOAT_EQ(got.Right, want.Right) << what;
        EXPECT_FLOAT_EQ(got.Bottom, want.Bottom) << what;
    };
    expect(r[0], {2, 1.5f, 6, 10.5f}, "left cap");
    expect(r[1], {6, 1.5f, 7, 10.5f}, "first filled piece");
    expect(r[35], {40, 1.5f, 41, 10.5f}, "last filled piece");
    expect(r[36], {40, 1.5f, 41, 10.5f}, "first empty piece");
    expect(r[140], {144, 1.5f, 145, 10.5f}, "last empty piece");
    expect(r[141], {144, 1.5f, 148, 10.5f}, "right cap");
    // The thumb's left edge is 25 / 100 * 140 = 35, where 140 is the width of 150 less the thumb's
    // 10. The track, 9 high, is centred on the thumb's 12, hence its top at 1.5.
    expect(r[142], {35, 0, 45, 12}, "thumb");
    EXPECT_FLOAT_EQ(track->TrackLength(), 140);
}

TEST_F(TrackbarTest, WritesSnapFromZeroHalvesTowardZeroAndClamp) {
    track->SetPosMin(-100);
    track->SetFrequency(10);
    struct Case {
        int Given, Kept;
    } cases[] = {{14, 10}, {15, 10}, {16, 20}, {-15, -10}, {-16, -20}, {150, 100}, {-150, -100}, {27, 30}};
    for (const Case& c : cases) {
        track->SetValue(c.Given);
        EXPECT_EQ(track->Value(), c.Kept) << c.Given;
    }
    // 27 after 30 snaps back to 30 and still tells; writing the current value tells nothing.
    changes = 0;
    // The value as given, 27, is compared with the current 30 before it is snapped. They differ,
    // so the write is accepted and the event comes, although the kept value is the same.
    track->SetValue(27);
    EXPECT_EQ(track->Value(), 30);
    EXPECT_EQ(changes, 1);
    track->SetValue(30);
    EXPECT_EQ(changes, 1);
    // With 2, an odd value goes to the even one toward zero.
    track->SetFrequency(2);
    // 7 is 3.5 steps of 2; the half is dropped, which leaves 3 steps, or 6.
    track->SetValue(7);
    EXPECT_EQ(track->Value(), 6);
    track->SetValue(-7);
    EXPECT_EQ(track->Value(), -6);
}

TEST_F(TrackbarTest, BoundsRevalidateAndABadFrequencyIsIgnored) {
    track->SetValue(80);
    changes = 0;
    // Lowering the bound below the value pulls the value along and raises the event once.
    track->SetPosMax(60);
    EXPECT_EQ(track->Value(), 60);
    EXPECT_EQ(changes, 1);
    // A frequency must be at least 1 and no larger than the range, here 60 - 0. Others leave the
    // old one in force, and 60 itself is still accepted.
    for (int f : {0, -3, 61}) {
        track->SetFrequency(f);
        EXPECT_EQ(track->Frequency(), 1) << f;
    }
    track->SetFrequency(60);
    EXPECT_EQ(track->Frequency(), 60);
}

TEST_F(TrackbarTest, TheArrowKeysStepByOneAndAnUnreachableStepStillTells) {
    auto key = [&](uint16_t k, TShiftState s = {}) {
        char32_t c = 0;
        track->KeyDown(k, c, s);
    };
    // Right (39) and up (38) add one, left (37) and down (40) take one away.
    key(39);
    key(38);
    EXPECT_EQ(track->Value(), 27);
    key(37);
    key(40);
    EXPECT_EQ(track->Value(), 25);
    key(39, {ssCtrl});
    EXPECT_EQ(track->Value(), 25) << "only without modifiers";
    // This already snaps the value from 25 to 20, so the count is reset after it. Right then asks
    // for 21 and left for 19; both snap back to 20, and each raises the event.
    track->SetFrequency(10);
    changes = 0;
    key(39);
    key(37);
    EXPECT_EQ(track->Value(), 20);
    EXPECT_EQ(changes, 2);
}

TEST_F(TrackbarTest, AClickJumpsAThumbPressDragsAndDoesNotJump) {
    // The rectangles aren't needed here; the call paints the bar, so that the press is tested
    // against a thumb drawn at the current value.
    PaintedRects();
    Press(75, 5);
    EXPECT_FALSE(track->Dragging()) << "75 is not on the thumb at 35..45";
    Release(75, 5);
    EXPECT_EQ(track->Value(), 50);
    PaintedRects();
    // The thumb now spans 70..80; a press and release on it changes nothing.
    Press(72, 5);
    EXPECT_TRUE(track->Dragging());
    Release(72, 5);
    EXPECT_FALSE(track->Dragging());
    EXPECT_EQ(track->Value(), 50);
    // A drag puts the thumb's centre under the pointer: centre at 110 is Round(105 / 140 * 100) = 75.
    Press(75, 5);
    track->MouseMove({ssLeft}, 110, 5, 35, 0);
    EXPECT_EQ(track->Value(), 75);
    // The pointer may leave the bar during a drag; the value then stops at the bound.
    track->MouseMove({ssLeft}, 500, 5, 390, 0);
    EXPECT_EQ(track->Value(), 100);
    Release(500, 5);
    EXPECT_EQ(track->Value(), 100);
    // Only the left button drags.
    track->MouseDown(mbRight, {ssRight}, 145, 5);
    EXPECT_FALSE(track->Dragging());
}

TEST_F(TrackbarTest, ADoubleClickSetsItsValueAndTheReleaseAfterItDoesNotMoveIt) {
    track->DblClick();
    EXPECT_EQ(track->Value(), 25) << "no value to set by default";
    track->SetDblClickSetsTo(50);
    // The release sets the value, over the full width: 120 / 150 * 100 = 80.
    Press(120, 5);
    Release(120, 5);
    EXPECT_EQ(track->Value(), 80);
    track->DblClick();
    EXPECT_EQ(track->Value(), 50);
    // A double click is followed by one more release of the button, which would otherwise put 80
    // back over the 50 just set.
    Release(120, 5);
    EXPECT_EQ(track->Value(), 50);
    Release(120, 5);
    EXPECT_EQ(track->Value(), 80) << "the mark lasts one release";
}

TEST_F(TrackbarTest, EveryLookLoadsPicturesOfItsSizesAndOffset) {
    struct Case {
        TvxMacTrackbarStyle Style;
        int Offset, CapW, TrackH, ThumbW, ThumbH;
    } cases[] = {
        {tbsITunes, 3, 4, 9, 10, 12},  {tbsIPhone, 4, 5, 7, 15, 16}, {tbsCorvanta, 8, 4, 9, 30, 15},
        {tbsAmber, 5, 4, 9, 24, 12},   {tbsLarge, 41, 13, 28, 82, 26}, {tbsSimple, 3, 4, 4, 11, 14},
        {tbsSimpleReversed, 3, 4, 4, 11, 14},
    };
    for (const Case& c : cases) {
        track->SetTrackbarStyle(c.Style);
        // Fetched again after each change of style, since the pictures belong to the current look.
        TvxMacTrackbarImages* im = track->Images();
        EXPECT_EQ(im->Offset, c.Offset) << c.Style;
        for (TvxBitmap* cap : {im->bmpL, im->bmpR}) {
            EXPECT_EQ(cap->Width(), c.CapW) << c.Style;
            EXPECT_EQ(cap->Height(), c.TrackH) << c.Style;
        }
        for (TvxBitmap* middle : {im->bmpM, im->bmpMoff}) {
            // The middle pictures are one pixel wide because the track is built by repeating them.
            EXPECT_EQ(middle->Width(), 1) << c.Style;
            EXPECT_EQ(middle->Height(), c.TrackH) << c.Style;
        }
        for (TvxBitmap* thumb : {im->bmpToff, im->bmpTon}) {
            EXPECT_EQ(thumb->Width(), c.ThumbW) << c.Style;
            EXPECT_EQ(thumb->Height(), c.ThumbH) << c.Style;
        }
    }
    // The reversed simple thumbs are pictures of their own.
    track->SetTrackbarStyle(tbsSimple);
    // A copy is needed: the next change of style replaces the pictures, and the bar's own bitmap
    // could no longer be compared.
    Owned<TvxBitmap> plain(Create<TvxBitmap>());
    plain->Assign(track->Images()->bmpToff);
    track->SetTrackbarStyle(tbsSimpleReversed);
    bool differs = false;
    for (int y = 0; y < 14 && !differs; ++y)
        for (int x = 0; x < 11 && !differs; ++x)
            differs = plain->Pixels(x, y) != track->Images()->bmpToff->Pixels(x, y);
    EXPECT_TRUE(differs);
}

TEST_F(TrackbarTest, AnUnfloodedTrackIsEmptyOnBothSidesOfTheThumb) {
    Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(150, 20);
    testing::TTestScene real{picture.get()};
    track->SetValue(75);
    auto paint = [&] {
        // The bar is lent to the second scene for one painting and taken out again, so that scene
        // doesn't hold it when it ends.
        real.AddObject(track);
        picture->Clear(0);
        real.Canvas()->BeginScene();
        real.Canvas()->SetMatrix(track->AbsoluteMatrix());
        track->Paint();
        real.Canvas()->EndScene();
        real.RemoveObject(track);
    };
    paint();
    // The track's middle row, well left and well right of the thumb (which spans 105..115).
    EXPECT_NE(picture->Pixels(40, 6), picture->Pixels(140, 6)) << "flooded: the two parts differ";
    track->SetFlooded(false);
    paint();
    EXPECT_EQ(picture->Pixels(40, 6), picture->Pixels(140, 6));
    // Gives the bar back to the fixture's tree, from which the painting took it.
    root->AddObject(track);
}

TEST_F(TrackbarTest, AStreamedValueStaysAsWritten) {
    // The upper bound is raised first, as a write of 150 would otherwise be cut to 100.
    track->SetPosMax(200);
    track->SetValue(150);
    TMemoryStream stream;
    track->SaveToBinStream(&stream);
    // Saving leaves the stream at its end, so it is rewound before reading.
    stream.SetPosition(0);
    Owned<TvxObject> copy(CreateObjectFromBinStream(nullptr, &stream));
    auto* read = dynamic_cast<TvxMacTrackbar*>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->PosMax(), 200);
    EXPECT_EQ(read->Value(), 150) << "read before PosMax, yet not clamped to the default 100";
}

} // namespace
} // namespace zf
