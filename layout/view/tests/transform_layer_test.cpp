/*
 * Checks the transform layer without a window, using a small descendant whose effect is easy to
 * predict: it inverts colours. Each test builds a fresh viewer over a picture of one colour, puts
 * one or more layers on it and drives them by button clicks or direct calls. The results are read
 * from pixels, either rendered, merged or in the picture itself, and from the state of buttons and
 * gauges. Because inverting twice gives the first colour back, a pixel tells whether the transform
 * ran an odd or an even number of times.
 */
#include <gtest/gtest.h>

#include "layout/view/layout_viewer.h"
#include "layout/view/transform_layer.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

// Inverts the colours of what lies under it.
class TInvertLayer : public TcvTransformLayer {
public:
    using TcvTransformLayer::TcvTransformLayer;
    bool Output = false;
    int Runs = 0;
    TcvTransform* CreateTransform() override { return Create<TcvTransform>(); }
    void RunTransform(TcvBitmap32* Bitmap) override {
        // The base version hands the progress handler to the transform, so a descendant calls it
        // before its own work.
        TcvTransformLayer::RunTransform(Bitmap);
        ++Runs;
        for (int i = 0; i < Bitmap->Width() * Bitmap->Height(); ++i)
            Bitmap->Bits()[i] = Bitmap->Bits()[i] ^ 0x00FFFFFFu;
    }
    bool RenderInOutput() override { return Output; }
};

// The picture is uncentred and at normal scale, so a picture pixel is rendered at the same
// coordinates and both can be compared directly.
Owned<TcvImageViewer> MakeTransformViewer() {
    auto v = MakeOwned<TcvImageViewer>();
    v->SetBounds(0, 0, 416, 316);
    v->Picture()->SetSize(400, 300);
    v->Picture()->Clear(0xFF102030);
    v->SetCentered(false);
    v->SetScaleMode(smNormal);
    v->UndoList()->SetStorageMode(cvUndoStoreMemory);
    return v;
}

TEST(TransformLayer, TheBaseCannotBeMade) {
    auto v = MakeTransformViewer();
    // The layer is already in the viewer's list when AfterConstruction throws, so an equal count
    // afterwards shows that its destructor ran and took it out.
    int before = v->LayerCount();
    try {
        Create<TcvTransformLayer>(v.get());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Class TcvTransformLayer has no valid implementation of CreateTransform");
    }
    EXPECT_EQ(v->LayerCount(), before) << "the half-made layer is gone";
}

TEST(TransformLayer, ButtonRowAndPreview) {
    auto v = MakeTransformViewer();
    auto* t = Create<TInvertLayer>(v.get());
    EXPECT_TRUE(t->Visible());
    std::vector<std::string> names;
    for (int i = 0; i < t->HotSpots()->Count(); ++i)
        if (t->HotSpots()->Items(i)->HotID() == TcvGaugeLayer::ButtonHotID) names.push_back(t->HotSpots()->Items(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"pbApply", "pbCancel", "pbBefore", "pbPreview"}));
    TBitmap32 out;
    v->Render(&out);
    // The mask flips the three colour bytes and leaves alpha: 10 20 30 becomes EF DF CF, still
    // under FF.
    EXPECT_EQ(out.Pixel(5, 5), 0xFFEFDFCFu) << "the preview is inverted";
    EXPECT_EQ(v->Picture()->Pixel(5, 5), 0xFF102030u) << "the picture itself is not";
    t->ButtonClicked(t->BeforeButton());
    v->Render(&out);
    EXPECT_EQ(out.Pixel(5, 5), 0xFF102030u) << "before: the untransformed picture";
    EXPECT_EQ(t->BeforeButton()->Caption(), "After");
    EXPECT_FALSE(t->ApplyButton()->Enabled());
    EXPECT_FALSE(t->PreviewButton()->Enabled());
    // Setting this plain field repaints nothing by itself; the click that follows drops the
    // viewer's cached image.
    t->ClipToFrame = true;
    t->ButtonClicked(t->BeforeButton());
    t->SetLocation({10, 10, 20, 20});
    v->Render(&out);
    EXPECT_EQ(out.Pixel(5, 5), 0xFF102030u);
    EXPECT_EQ(out.Pixel(15, 15), 0xFFEFDFCFu) << "only the frame is previewed";
}

TEST(TransformLayer, BeforeTwiceRestoresEveryGauge) {
    auto v = MakeTransformViewer();
    auto* t = Create<TInvertLayer>(v.get());
    // The gauges start in mixed states, one disabled but visible and one enabled but hidden, so a
    // return that simply switched everything on would fail.
    TcvGauge* second = t->AddGauge("Amount");
    second->SetEnabled(false);
    TcvGauge* third = t->AddGauge("Hidden");
    third->SetVisible(false);
    t->ButtonClicked(t->BeforeButton());
    for (int i = 0; i < t->Gauges()->Count(); ++i) {
        EXPECT_FALSE(t->Gauges()->Items(i)->Enabled());
        EXPECT_FALSE(t->Gauges()->Items(i)->Visible());
    }
    t->ButtonClicked(t->BeforeButton());
    EXPECT_TRUE(t->Gauges()->Items(0)->Enabled());
    EXPECT_TRUE(t->Gauges()->Items(0)->Visible());
    EXPECT_FALSE(second->Enabled());
    EXPECT_TRUE(second->Visible());
    EXPECT_TRUE(third->Enabled());
    EXPECT_FALSE(third->Visible());
    EXPECT_TRUE(t->ShowAfter());
    EXPECT_EQ(t->BeforeButton()->Caption(), "Before");
}

TEST(TransformLayer, HiddenPanelKeepsOnlyTheShowButton) {
    auto v = MakeTransformViewer();
    auto* t = Create<TInvertLayer>(v.get());
    TcvGauge* second = t->AddGauge("Amount");
    second->SetEnabled(false);
    t->ButtonClicked(t->PreviewButton());
    EXPECT_TRUE(t->PanelHidden());
    EXPECT_EQ(t->PreviewButton()->Caption(), "Show");
    EXPECT_TRUE(t->PreviewButton()->Visible());
    EXPECT_FALSE(t->ApplyButton()->Visible());
    EXPECT_FALSE(t->BeforeButton()->Visible());
    EXPECT_FALSE(t->CancelButton()->Visible());
    EXPECT_FALSE(t->Gauges()->Items(0)->Enabled());
    EXPECT_FALSE(t->Gauges()->Items(0)->Visible());
    t->ButtonClicked(t->PreviewButton());
    // The first gauge comes back enabled and the second stays disabled, because each gets its own
    // saved state.
    EXPECT_TRUE(t->Gauges()->Items(0)->Enabled());
    EXPECT_FALSE(second->Enabled());
    EXPECT_TRUE(t->ApplyButton()->Visible());
}

TEST(TransformLayer, ApplyBurnsTheTransformWithOrWithoutAnUndoStep) {
    auto v = MakeTransformViewer();
    auto* t = Create<TInvertLayer>(v.get());
    t->UndoOnApply = false;
    t->ButtonClicked(t->ApplyButton());
    EXPECT_EQ(v->Picture()->Pixel(5, 5), 0xFFEFDFCFu);
    EXPECT_EQ(v->UndoList()->Count(), 0);
    EXPECT_FALSE(t->Visible());
    EXPECT_FALSE(t->ApplyMode);

    auto* u = Create<TInvertLayer>(v.get());
    u->Caption = "Invert";
    int applied = 0;
    u->OnApplied = [&](TObject*) { ++applied; };
    EXPECT_TRUE(u->ApplyTransform());
    EXPECT_EQ(applied, 1);
    // The first layer left the picture at EFDFCF, so this second inversion brings back 102030.
    EXPECT_EQ(v->Picture()->Pixel(5, 5), 0xFF102030u);
    ASSERT_EQ(v->UndoList()->Count(), 1);
    EXPECT_EQ(v->UndoList()->Items(0)->Hint(), "Invert");
    auto* w = Create<TInvertLayer>(v.get());
    int cancelled = 0;
    w->OnCancel = [&](TObject*) { ++cancelled; };
    w->CancelTransform();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(w->Visible());
}

TEST(TransformLayer, MergedOutputAndTopLayer) {
    auto v = MakeTransformViewer();
    auto* t = Create<TInvertLayer>(v.get());
    Owned<TcvBitmap32> plain(v->GetMergedBitmap());
    EXPECT_EQ(plain->Pixel(5, 5), 0xFF102030u) << "hidden in the output";
    EXPECT_TRUE(t->Visible());
    t->Output = true;
    // ClipToFrame is off, so the frame does not limit the transform: the pixel at (200, 290), far
    // outside it, is inverted too.
    t->SetLocation({0, 0, 50, 50});
    Owned<TcvBitmap32> merged(v->GetMergedBitmap());
    EXPECT_EQ(merged->Pixel(5, 5), 0xFFEFDFCFu);
    EXPECT_EQ(merged->Pixel(0, 0), 0xFFEFDFCFu) << "no frame";
    EXPECT_EQ(merged->Pixel(200, 290), 0xFFEFDFCFu) << "no panel";
    EXPECT_FALSE(t->ApplyMode);
    EXPECT_TRUE(t->ShowGauges);

    auto* u = Create<TInvertLayer>(v.get());
    EXPECT_TRUE(u->IsTopTransformLayer());
    EXPECT_FALSE(t->IsTopTransformLayer());
    // Only visible layers count, so hiding the upper one passes the top place down.
    u->Hide();
    EXPECT_TRUE(t->IsTopTransformLayer());
}

} // namespace
} // namespace zf
