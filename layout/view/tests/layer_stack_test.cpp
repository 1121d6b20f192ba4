/*
 * Checks how the viewer keeps its stack of layers: which are active or focused, how they are
 * ordered, when their caches drop, and what ends up in a selected, merged or burned-in bitmap.
 * Small probe layers count notifications, record keys or throw while painting, so the viewer's
 * calls can be seen from outside. Merging is compared pixel by pixel with ImageMagick's composite
 * command, which has to be installed. The rest covers zooming, replacing the picture, and
 * restoring layer visibility after a failed rendering.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "layout/view/layout_viewer.h"
#include "layout/view/selection_layers.h"
#include "layout/view/viewer_layers.h"
#include "rtl/exceptions.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

Owned<TcvImageViewer> MakeStackViewer(int PicW = 100, int PicH = 100) {
    auto v = MakeOwned<TcvImageViewer>();
    v->SetBounds(0, 0, 216, 216);
    v->Picture()->SetSize(PicW, PicH);
    // Opaque, so the alpha of copied or merged pixels is known beforehand.
    v->Picture()->Clear(0xFF204060);
    return v;
}

// A custom layer that counts its notifications.
class TCountingLayer : public TcvCustomLayer {
public:
    using TcvCustomLayer::TcvCustomLayer;
    int Changes = 0, Enters = 0, Exits = 0;
    void Changed() override {
        ++Changes;
        // The base call has to stay: it passes the change on, and the cache test depends on that.
        TcvCustomLayer::Changed();
    }
    void FocusEnter() override { ++Enters; }
    void FocusExit() override { ++Exits; }
};

// Counts real paints. A render served from the cache does not reach DoPaint, so Paints stays where
// it was.
class TBufferedProbe : public TcvBufferedCustomLayer {
public:
    using TcvBufferedCustomLayer::TcvBufferedCustomLayer;
    int Paints = 0;

protected:
    void DoPaint(TBitmap32* Buffer) override {
        ++Paints;
        Buffer->FillRectS(0, 0, 4, 4, 0xFFFF00FF);
    }
};

TEST(ViewerLayers, SingleActiveLayerUnlessMultiAllowed) {
    auto v = MakeStackViewer();
    auto* a = Create<TCountingLayer>(v.get());
    auto* b = Create<TCountingLayer>(v.get());
    int fired = 0;
    v->OnActiveLayersChanged = [&](TObject*) { ++fired; };
    v->AddActiveLayer(a);
    EXPECT_EQ(fired, 1);
    fired = 0;
    v->AddActiveLayer(b);
    EXPECT_EQ(v->ActiveLayers(), (std::vector<TViewLayer*>{b}));
    EXPECT_EQ(fired, 2) << "once for emptying, once for the addition";
    v->AddActiveLayer(b);
    EXPECT_EQ(fired, 2) << "already active";

    v->SetAllowMultiActiveLayers(true);
    v->AddActiveLayer(a);
    // The list keeps the order of addition, not the stacking order: b was active before a joined
    // it.
    EXPECT_EQ(v->ActiveLayers(), (std::vector<TViewLayer*>{b, a}));

    fired = 0;
    auto* c = Create<TCountingLayer>(v.get());
    v->KeepActiveLayer(a);
    EXPECT_EQ(v->ActiveLayers(), (std::vector<TViewLayer*>{a}));
    // Dropping b while a stays is one change, unlike the two steps of a replacement above.
    EXPECT_EQ(fired, 1);
    v->KeepActiveLayer(c);
    EXPECT_TRUE(v->ActiveLayers().empty()) << "keeping an inactive layer empties the list";
    // The list is already empty, so the removal finds nothing, returns -1 and fires no event; the
    // count of 2 comes from the two keep calls.
    EXPECT_EQ(v->RemoveActiveLayerEx(c, false), -1);
    EXPECT_EQ(fired, 2);
}

TEST(ViewerLayers, DestroyedLayerLeavesFocusAndActiveListQuietly) {
    auto v = MakeStackViewer();
    v->SetAllowMultiActiveLayers(true);
    auto* a = Create<TCountingLayer>(v.get());
    auto* b = Create<TCountingLayer>(v.get());
    v->AddActiveLayer(a);
    v->AddActiveLayer(b);
    v->SetFocusedLayer(a);
    EXPECT_EQ(a->Enters, 1);
    int fired = 0;
    v->OnActiveLayersChanged = [&](TObject*) { ++fired; };
    // The layer is both focused and active when it goes, so the viewer has to forget it in both
    // places or be left with a dangling pointer. The pointer a is dead from here on.
    a->Free();
    EXPECT_EQ(v->FocusedLayer(), nullptr);
    EXPECT_EQ(v->ActiveLayers(), (std::vector<TViewLayer*>{b}));
    // No event, as b is still active; the event below comes when the last active layer goes.
    EXPECT_EQ(fired, 0);
    b->Free();
    EXPECT_TRUE(v->ActiveLayers().empty());
    EXPECT_EQ(fired, 1) << "the list became empty";
}

TEST(ViewerLayers, FocusMovesWithExitAndEnter) {
    auto v = MakeStackViewer();
    auto* a = Create<TCountingLayer>(v.get());
    auto* b = Create<TCountingLayer>(v.get());
    v->SetFocusedLayer(a);
    // Focusing the focused layer again does nothing, which is why a is entered once and not twice.
    v->SetFocusedLayer(a);
    v->SetFocusedLayer(b);
    EXPECT_EQ(a->Enters, 1);
    EXPECT_EQ(a->Exits, 1);
    EXPECT_EQ(b->Enters, 1);
}

TEST(ViewerLayers, ShowingNotifiesHidingDoesNotAndAlwaysOnTopStaysOnTop) {
    auto v = MakeStackViewer();
    auto* a = Create<TCountingLayer>(v.get());
    auto* b = Create<TCountingLayer>(v.get());
    // Clears whatever creation has counted, so that just the hide and the show are measured.
    a->Changes = 0;
    a->Hide();
    EXPECT_EQ(a->Changes, 0);
    a->Show();
    EXPECT_EQ(a->Changes, 1);
    int index = b->Index();
    // Setting the index a layer already has must leave it in place.
    b->SetIndex(index);
    EXPECT_EQ(b->Index(), index);

    a->SetAlwaysOnTop(true);
    // Index 0 is the bottom of the stack and LayerCount() - 1 the top.
    EXPECT_EQ(a->Index(), v->LayerCount() - 1);
    a->SetIndex(0);
    EXPECT_EQ(a->Index(), v->LayerCount() - 1) << "an always-on-top layer returns to the top";
    b->BringToFront();
    EXPECT_EQ(b->Index(), v->LayerCount() - 1) << "another layer may still be brought up";
}

TEST(ViewerLayers, ChangeDropsOnlyTheCachesAbove) {
    auto v = MakeStackViewer();
    auto* below = Create<TBufferedProbe>(v.get());
    auto* middle = Create<TCountingLayer>(v.get());
    auto* above = Create<TBufferedProbe>(v.get());
    TBitmap32 out;
    v->Render(&out);
    EXPECT_TRUE(below->HasCache());
    EXPECT_TRUE(above->HasCache());
    v->Render(&out);
    EXPECT_EQ(above->Paints, 1) << "the second paint comes from the cache";
    // What lies above a changed layer is painted over it and has to be made anew; what lies below
    // does not depend on it.
    middle->Changed();
    EXPECT_TRUE(below->HasCache());
    EXPECT_FALSE(above->HasCache());
    // Drops the caches wherever they are in the stack, so the lowest one goes as well.
    v->InvalidateLayerCaches();
    EXPECT_FALSE(below->HasCache());
    // The end of streaming (the reader's Loaded) drops them too.
    v->Render(&out);
    ASSERT_TRUE(below->HasCache());
    v->Loaded();
    EXPECT_FALSE(below->HasCache());
    EXPECT_FALSE(above->HasCache());
}

TEST(ViewerLayers, InsertBelowSelection) {
    auto v = MakeStackViewer();
    auto* a = Create<TCountingLayer>(v.get());
    v->InsertLayerBelowSelection(a);
    EXPECT_EQ(a->Index(), v->LayerCount() - 1) << "selection hidden: on top";
    v->ShowSelection();
    // Created after the selection is shown, so the insertion has to put it under the selection:
    // the selection keeps the last index and b takes the one before it.
    auto* b = Create<TCountingLayer>(v.get());
    v->InsertLayerBelowSelection(b);
    EXPECT_EQ(v->SelectionLayer()->Index(), v->LayerCount() - 1);
    EXPECT_EQ(b->Index(), v->LayerCount() - 2);
}

TEST(ViewerSelection, ShowHideAndSelectionBitmap) {
    auto v = MakeStackViewer();
    v->Picture()->SetPixel(10, 20, 0xFFFFFFFF);
    int shown = 0;
    v->OnSelectionVisibility = [&](TObject*) { ++shown; };
    // Without a visible selection the whole picture is returned. The caller owns the bitmap.
    Owned<TcvBitmap32> whole(v->GetSelectionBitmap());
    EXPECT_EQ(whole->Width(), 100);
    EXPECT_EQ(whole->Pixel(10, 20), 0xFFFFFFFFu);
    v->ShowSelection();
    v->ShowSelection();
    EXPECT_EQ(shown, 1);
    // Left equals right, so the area is empty and counts as no selection: the full 100 pixels come
    // back, not a bitmap of no width.
    v->SelectionLayer()->SetLocation({10, 20, 10, 30});
    Owned<TcvBitmap32> zeroWidth(v->GetSelectionBitmap());
    EXPECT_EQ(zeroWidth->Width(), 100);
    // The edges go to the nearest pixel: 15.4 becomes 15, so the width is 5, and 27.6 becomes 28,
    // so the height is 8.
    v->SelectionLayer()->SetLocation({10, 20, 15.4f, 27.6f});
    Owned<TcvBitmap32> part(v->GetSelectionBitmap());
    EXPECT_EQ(part->Width(), 5);
    EXPECT_EQ(part->Height(), 8);
    // The white pixel set at (10, 20) is now the corner, which shows that the copy starts at the
    // selection's top left.
    EXPECT_EQ(part->Pixel(0, 0), 0xFFFFFFFFu);
    v->HideSelection();
    // One event for showing and one for hiding; the second ShowSelection and the moves added none.
    EXPECT_EQ(shown, 2);
}

TEST(ViewerSelection, CopyAreaKeepsPixelsWhereTheyLieRelativeToTheRectangle) {
    auto v = MakeStackViewer();
    // Each pixel holds its own coordinates as red and green, so a shifted copy shows up in the
    // values.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) v->Picture()->SetPixel(x, y, Color32(x, y, 7));
    // Starts 10 pixels left of and above the picture: the part outside stays 0, fully transparent,
    // and picture pixel (0, 0) lands at (10, 10).
    Owned<TcvBitmap32> a(v->CopyArea({-10, -10, 20, 20}));
    ASSERT_EQ(a->Width(), 30);
    EXPECT_EQ(a->Pixel(0, 0), 0u);
    EXPECT_EQ(a->Pixel(10, 10), Color32(0, 0, 7));
    EXPECT_EQ(a->Pixel(29, 29), Color32(19, 19, 7));
    Owned<TcvBitmap32> all(v->CopyArea({0, 0, 100, 100}));
    EXPECT_EQ(all->Pixel(99, 99), Color32(99, 99, 7));
}

TEST(ViewerSelection, DrawIntoSelectionStretchesOverIt) {
    auto v = MakeStackViewer();
    v->ShowSelection();
    v->SelectionLayer()->SetLocation({10, 10, 30, 20});
    auto g = MakeOwned<TcvBitmap32>();
    // Two pixels stretched over 20 by 10. The right and bottom edges are exclusive: (29, 19) is
    // the last pixel covered and (30, 19) keeps the old colour.
    g->SetSize(2, 1);
    g->Clear(0xFFFF0000);
    v->DrawIntoSelection(g.get());
    EXPECT_EQ(v->Picture()->Pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(v->Picture()->Pixel(29, 19), 0xFFFF0000u);
    EXPECT_EQ(v->Picture()->Pixel(30, 19), 0xFF204060u);
}

// Writes a bitmap as a PAM file: a text header, then four bytes a pixel with no padding between
// rows. The channels are taken out one by one, so the order in the file does not depend on how
// TColor32 lies in memory.
void WritePam(const TBitmap32& B, const std::string& Path) {
    std::string s = "P7\nWIDTH " + std::to_string(B.Width()) + "\nHEIGHT " + std::to_string(B.Height()) +
                    "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int y = 0; y < B.Height(); ++y)
        for (int x = 0; x < B.Width(); ++x) {
            TColor32 c = B.Pixel(x, y);
            s += char(RedComponent(c));
            s += char(GreenComponent(c));
            s += char(BlueComponent(c));
            s += char(AlphaComponent(c));
        }
    testkit::WriteFileBytes(Path, s);
}

TEST(ViewerRender, MergedBitmapMatchesImageMagickComposite) {
    auto v = MakeStackViewer(64, 48);
    // The factors keep the channels within a byte: 63 x 4 is 252 and 47 x 5 is 235.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) v->Picture()->SetPixel(x, y, Color32(x * 4, y * 5, 200));
    auto* l1 = Create<TcvBitmapLayer>(v.get());
    l1->Bitmap()->SetSize(30, 20);
    // Alpha climbs from 40 to 214 across the layer, so the mix is checked at many strengths.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) l1->Bitmap()->SetPixel(x, y, Color32(250, x * 8, 10, 40 + x * 6));
    // As large as the bitmap, 30 by 20, so nothing is scaled and the offset alone has to match the
    // tool's +10+8.
    l1->SetLocation({10, 8, 40, 28});
    auto* l2 = Create<TcvBitmapLayer>(v.get());
    l2->Bitmap()->SetSize(25, 30);
    l2->Bitmap()->Clear(Color32(0, 255, 128, 100));
    // Overlaps the first layer in columns 30 to 39 and rows 12 to 27, where the stacking order
    // decides the colour.
    l2->SetLocation({30, 12, 55, 42});
    // Visible on purpose: the tool's result has no selection in it, so a frame drawn into the
    // merged bitmap would fail the comparison.
    v->ShowSelection();
    v->SelectionLayer()->SetLocation({0, 0, 20, 20});

    Owned<TcvBitmap32> merged(v->GetMergedBitmap());
    EXPECT_TRUE(v->SelectionLayer()->Visible()) << "a visible selection stays visible";
    EXPECT_FALSE(v->Rendering());

    testkit::TempDir dir;
    WritePam(*v->Picture(), dir.File("pic.pam"));
    WritePam(*l1->Bitmap(), dir.File("l1.pam"));
    WritePam(*l2->Bitmap(), dir.File("l2.pam"));
    // Works from the bottom up as the viewer does: the first layer goes over the picture, then the
    // second over that result.
    testkit::MustRunTool("composite -compose over -geometry +10+8 " + dir.File("l1.pam") + " " + dir.File("pic.pam") +
                         " " + dir.File("t1.pam") + " 2>&1");
    testkit::MustRunTool("composite -compose over -geometry +30+12 " + dir.File("l2.pam") + " " + dir.File("t1.pam") +
                         " -depth 8 rgba:" + dir.File("out.raw") + " 2>&1");
    // Raw RGBA has no header, so the size must be exactly 64 x 48 x 4 = 12288 bytes before it is
    // indexed.
    std::string raw = testkit::ReadFileBytes(dir.File("out.raw"));
    ASSERT_EQ(raw.size(), size_t(64 * 48 * 4));
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            TColor32 c = merged->Pixel(x, y);
            // Read as unsigned, because a plain char may be signed and bytes above 127 would turn
            // negative.
            const unsigned char* p = reinterpret_cast<const unsigned char*>(raw.data()) + (y * 64 + x) * 4;
            worst = std::max({worst, std::abs(RedComponent(c) - p[0]), std::abs(GreenComponent(c) - p[1]),
                              std::abs(BlueComponent(c) - p[2]), std::abs(AlphaComponent(c) - p[3])});
        }
    // One step of difference in a channel is allowed for rounding.
    EXPECT_LE(worst, 1);
    // (35, 15) lies under both layers, so a merge that left them out could not pass by chance.
    EXPECT_NE(merged->Pixel(35, 15), v->Picture()->Pixel(35, 15)) << "the layers are in";
}

TEST(ViewerRender, ApplyLayerBurnsOneLayerIntoThePicture) {
    auto v = MakeStackViewer(20, 20);
    auto* l1 = Create<TcvBitmapLayer>(v.get());
    l1->Bitmap()->SetSize(5, 5);
    l1->Bitmap()->Clear(0xFFFF0000);
    l1->SetLocation({0, 0, 5, 5});
    auto* l2 = Create<TcvBitmapLayer>(v.get());
    l2->Bitmap()->SetSize(5, 5);
    l2->Bitmap()->Clear(0xFF00FF00);
    l2->SetLocation({2, 2, 7, 7});
    TViewLayer* applied = nullptr;
    v->OnAppliedLayer = [&](TObject*, TViewLayer* l) { applied = l; };
    // A hidden layer can still be applied, and it is hidden again afterwards.
    l1->Hide();
    v->ApplyLayer(l1, v->Picture());
    EXPECT_EQ(applied, l1);
    // Both layers cover (3, 3) and the green one is on top, so red proves that it was kept out.
    EXPECT_EQ(v->Picture()->Pixel(3, 3), 0xFFFF0000u) << "the other layer stays out";
    EXPECT_FALSE(l1->Visible());
    EXPECT_TRUE(l2->Visible());
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// Takes the keys it is given and refuses the focus when asked to.
class TKeyLayer : public TcvCustomLayer {
public:
    using TcvCustomLayer::TcvCustomLayer;
    std::vector<uint16_t> Keys;
    bool Refuse = false, Handled = false;
    void KeyDown(uint16_t& Key, lcl::TShiftState) override {
        Keys.push_back(Key);
        // Zero marks the key as consumed, which keeps it from the viewer's own handling.
        Key = 0;
    }
    bool CanViewerFocus() override { return !Refuse; }
    bool DblClick(lcl::TShiftState, int, int) override { return Handled = true; }

protected:
    // Takes a hit anywhere, so the position of the double click does not matter.
    bool DoHitTest(int, int) override { return true; }
};

TEST(ViewerLayers, KeysGoToTheFocusedLayerAndEveryLayerVotesOnFocus) {
    auto v = MakeStackViewer();
    auto* k = Create<TKeyLayer>(v.get());
    // Replaces the whole option set: the layer has to be visible and take mouse events for the
    // double click below to find it.
    k->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS);
    int reached = 0;
    v->OnKeyDown = [&](TObject*, uint16_t&, lcl::TShiftState) { ++reached; };
    uint16_t key = 65;
    // The layer exists but has no focus, so its key list stays empty.
    v->KeyDown(key, {});
    EXPECT_EQ(reached, 1) << "no focused layer: the control's own handling";
    v->SetFocusedLayer(k);
    key = 66;
    v->KeyDown(key, {});
    EXPECT_EQ(k->Keys, (std::vector<uint16_t>{66}));
    EXPECT_EQ(reached, 1) << "consumed by the layer";
    EXPECT_TRUE(v->CanViewerFocus());
    // A single refusal is enough to keep the viewer from taking the focus.
    k->Refuse = true;
    EXPECT_FALSE(v->CanViewerFocus());
    // A double click comes as an ordinary press with ssDouble in the shift state.
    v->MouseDown(lcl::mbLeft, {lcl::ssLeft, lcl::ssDouble}, 10, 10);
    EXPECT_TRUE(k->Handled) << "a double click reaches the layer under it";
    v->MouseUp(lcl::mbLeft, {}, 10, 10);
}

TEST(ViewerZoomMore, ZoomToSelectionAndZoomAtAPicturePoint) {
    auto v = MakeOwned<TcvImageViewer>();
    v->SetBounds(0, 0, 416, 316);
    v->Picture()->SetSize(400, 300);
    v->ShowSelection();
    // The last pixels count as inside: 199 - 100 + 1 gives 100 across, and 149 - 100 + 1 gives 50
    // down.
    v->SelectionLayer()->SetLocation({100, 100, 199, 149});
    v->ZoomToSelection();
    // min(100 x 416 / 100, 100 x 316 / 50) = 416 %.
    EXPECT_FLOAT_EQ(v->Scale(), 4.16f);
    // The middle of the 400 by 300 viewport should show the middle of the selection, about (149.5,
    // 124.5).
    TFloatPoint centre = v->ControlToBitmapF({200, 150});
    EXPECT_NEAR(centre.X, 149, 1);
    EXPECT_NEAR(centre.Y, 124, 1);

    v->SetZoomPercent(200);
    // Zooming to the selection has scrolled the picture; the next step needs a known start.
    v->SetScrollPositions(0, 0);
    v->ZoomInAtBitmapPoint({200, 150}); // shown at (400, 300), just outside: centred on first
    // One step in from 200 percent is 250 percent.
    EXPECT_FLOAT_EQ(v->Scale(), 2.5f);
    TPoint shown = v->BitmapToControl({200, 150});
    EXPECT_NEAR(shown.X, 200, 3);
    EXPECT_NEAR(shown.Y, 150, 3);
}

TEST(ViewerZoomMore, SetImageTakesTheNewPictureAndResetLocationMakesA30PixelSquare) {
    auto v = MakeStackViewer(100, 100);
    auto b = MakeOwned<TcvBitmap32>();
    b->SetSize(50, 20);
    // The viewer takes the bitmap over, so the handle gives it up first; raw is kept to compare
    // identity.
    TcvBitmap32* raw = b.release();
    v->SetImage(raw);
    EXPECT_EQ(v->Picture(), raw);
    EXPECT_EQ(v->Picture()->Width(), 50);
    // Handing over the picture it already holds must not free it, or raw would dangle.
    v->SetImage(raw);
    EXPECT_EQ(v->Picture(), raw);
    auto* s = v->SelectionLayer();
    s->KeepAspectRatio = true;
    // AspectWidth stays at its default of 1, so a 30 pixel width gives a height of 60.
    s->AspectHeight = 2;
    s->ResetLocation();
    TRect c = s->ControlRect();
    EXPECT_EQ(c.Right - c.Left, 30);
    EXPECT_EQ(c.Bottom - c.Top, 60);
    EXPECT_EQ(c.Left, v->GetBitmapRect().Left);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

class TFailingLayer : public TcvCustomLayer {
public:
    using TcvCustomLayer::TcvCustomLayer;
    void Paint(TBitmap32*) override { throw Exception("paint failed"); }
};

TEST(ViewerRender, FailedRenderingRestoresEveryLayer) {
    auto v = MakeStackViewer();
    v->ShowSelection();
    auto* bad = Create<TFailingLayer>(v.get());
    // The exception leaves GetMergedBitmap before there is a bitmap to own. The selection, hidden
    // for the merge, must be shown again and the rendering flag cleared on the way out.
    EXPECT_THROW(Owned<TcvBitmap32>(v->GetMergedBitmap()), Exception);
    EXPECT_TRUE(v->SelectionLayer()->Visible());
    EXPECT_FALSE(v->Rendering());
    // A bystander: applying one layer hides the others for the time being, and this one must be
    // visible again after the failure.
    auto* other = Create<TcvBitmapLayer>(v.get());
    EXPECT_THROW(v->ApplyLayer(bad, v->Picture()), Exception);
    EXPECT_TRUE(other->Visible());
    EXPECT_TRUE(v->SelectionLayer()->Visible());
    EXPECT_FALSE(v->Rendering());
}

} // namespace
} // namespace zf
