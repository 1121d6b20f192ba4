// The tone curve frame in real windows: the presets as curve points and as previews through the processor on
// a picture made by ImageMagick, black, gray and white points picked by xdotool clicks on that picture in an
// image box, a curve stored in a recipe file and loaded from it, the reset toggle, and the step dialog taking
// the edited curve on OK and nothing on Cancel.
#include <gtest/gtest.h>

#include "frames_fixture.h"

#include "colour/curve_editors.h"
#include "effects/effect_object.h"
#include "effects/frames/effect_props_dialog.h"
#include "effects/frames/tone_curve_frame.h"
#include "effects/processor/effect_processor.h"
#include "effects/recipes/recipe.h"
#include "framework/notifier_public.h"
#include "helpers/ui/scene_helpers.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/gradient_edit.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/popup_box.h"
#include "vector/core/color.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/kit_timers.h"
#include "viewer/image32.h"
#include "viewer/image_box.h"

namespace zf::frames_test {
namespace {

using TPts = std::vector<std::pair<int, int>>;

// A channel curve's points as whole numbers (0 RGB, 1 red, 2 green, 3 blue).
TPts CurvePoints(TToneCurve* Curve, int Channel) {
    TPts result;
    TTonePoints* points = Curve->ChannelCurve(Channel)->Points();
    for (int i = 0; i < points->Count(); ++i) result.emplace_back(points->Items(i)->X(), points->Items(i)->Y());
    return result;
}

TPts EditorPoints(TfraToneCurve* Frame, int Channel) {
    TPts result;
    for (const TvxPoint& p : Frame->pnlToneCurve->Curves(Channel)->Points())
        result.emplace_back(int(p.X), int(p.Y));
    return result;
}

const TPts Identity{{0, 255}, {255, 0}};

struct TRgb {
    int R, G, B;
    bool operator==(const TRgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TRgb& c) { return os << c.R << "," << c.G << "," << c.B; }
// Within one level per channel: the curve is sampled through a spline.
bool Near(const TRgb& a, const TRgb& b) {
    return std::abs(a.R - b.R) <= 1 && std::abs(a.G - b.G) <= 1 && std::abs(a.B - b.B) <= 1;
}

class ToneCurveFrame : public FramesFixture {
protected:
    // Three bands of 100 x 60 pixels: dark (20, 30, 40), gray (120, 128, 136) and light (240, 235, 250).
    void SetUp() override {
        FramesFixture::SetUp();
        InitXomNotifierGlobals();
        File = Dir.File("bands.png");
        testkit::MustRunTool("convert -size 100x60 xc:'rgb(20,30,40)' xc:'rgb(120,128,136)' "
                             "xc:'rgb(240,235,250)' +append png24:'" + File + "'");
        testkit::MustRunTool("pngcheck -q '" + File + "'");
        Item = MakeOwned<TImageItem>();
        Item->SetFileName(File);
        Item->Load(false, true, true);
        ASSERT_TRUE(Item->Graphic() && Item->Graphic()->Bitmap()->Width() == 300);
    }
    void TearDown() override {
        Frame.reset();
        if (BoxForm) BoxForm->Free();
        Processor.reset();
        Item.reset();
        FramesFixture::TearDown();
    }
    TfraToneCurve* NewFrame() {
        Frame.reset(Create<TfraToneCurve>());
        return Frame.get();
    }
    TRgb Band(int Index) {
        const TvxColor c = Item->Graphic()->Bitmap()->Pixels(50 + 100 * Index, 30);
        return {vxRedComponent(c), vxGreenComponent(c), vxBlueComponent(c)};
    }
    void Preset(const char* Item, TfraToneCurve* Of = nullptr) {
        TvxPopupBox* presets = (Of ? Of : Frame.get())->cmbPresets;
        for (int i = 0; i < presets->Items()->Count(); ++i)
            if (presets->Items()->Strings(i) == Item) return presets->SetItemIndex(i);
        FAIL() << "no preset " << Item;
    }
    // A form with an image box showing the picture at 100 %, beside the frame.
    TvxImage32Box* ShowPickBox() {
        BoxForm = testing_scene::MakeForm(500, 60, 340, 100);
        auto* scene = Create<TvxScene>(BoxForm);
        scene->SetBounds(0, 0, 340, 100);
        scene->SetParent(BoxForm);
        auto* root = Create<TvxBackground>(scene);
        scene->AddObject(root);
        root->SetBounds(0, 0, 340, 100);
        auto* box = Create<TvxImage32Box>(root);
        root->AddObject(box);
        box->SetBounds(10, 10, 320, 80);
        box->SetAnimated(false);
        box->ApplyResource();
        box->SetBitmap(Item->Graphic()->Bitmap());
        box->SetBitmapScale(1);
        testing_scene::Pump(200);
        return box;
    }
    static void ClickAt(TvxVisualObject* Control, float X, float Y) {
        const TvxPoint p = vxControlToScreen(Control, TvxPoint{X, Y});
        testkit::MustRunTool("xdotool mousemove " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                             " click 1");
    }

    testkit::TempDir Dir;
    std::string File;
    Owned<TImageItem> Item;
    Owned<TEffectProcessor> Processor;
    Owned<TfraToneCurve> Frame;
    TForm* BoxForm = nullptr;
};

TEST_F(ToneCurveFrame, NewFrameHoldsIdentityCurvesOnAllChannels) {
    TfraToneCurve* frame = NewFrame();
    EXPECT_EQ(frame->Caption(), "Tone Curve");
    TToneCurve* curve = frame->Step()->EffectToneCurve();
    EXPECT_EQ(curve->Channels(), (TToneCurveChannels{tccRGB, tccRed, tccGreen, tccBlue}));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(CurvePoints(curve, c), Identity) << c;
    frame->EditorToCurve();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(CurvePoints(curve, c), Identity) << c;
    EXPECT_EQ(frame->ApplyTimer()->Interval(), 5u);
    EXPECT_FALSE(frame->ApplyTimer()->Enabled());
    EXPECT_EQ(frame->btnWBBlack->GetHint(), "select blackpoint...");
    EXPECT_EQ(frame->btnWBGray->GetHint(), "select graypoint...");
    EXPECT_EQ(frame->btnWBWhite->GetHint(), "select whitepoint...");
    EXPECT_EQ(frame->cmbPresets->Items()->Strings(2), "Darker ");
}

TEST_F(ToneCurveFrame, PresetsAsCurvePointsAndPreviews) {
    const struct {
        const char* Name;
        TPts Rgb, Red, Green, Blue;
        TRgb Dark, Gray, Light; // the bands after the preview
    } cases[] = {
        {"Negative", {{0, 0}, {255, 255}}, Identity, Identity, Identity, {235, 225, 215}, {135, 127, 119}, {15, 20, 5}},
        {"Darker ", {{0, 255}, {130, 154}, {255, 0}}, Identity, Identity, Identity, {}, {}, {}},
        {"Lighter ", {{0, 255}, {96, 116}, {255, 0}}, Identity, Identity, Identity, {}, {}, {}},
        {"Increase contrast", {{0, 255}, {50, 215}, {196, 42}, {255, 0}}, Identity, Identity, Identity, {}, {}, {}},
        {"Medium contrast", {{0, 255}, {85, 200}, {195, 36}, {225, 8}, {255, 0}}, Identity, Identity, Identity,
         {}, {}, {}},
        {"Strong contrast", {{0, 255}, {64, 230}, {196, 36}, {255, 0}}, Identity, Identity, Identity, {}, {}, {}},
        {"Cross Processing", Identity, {{0, 255}, {64, 208}, {192, 64}, {238, 48}, {255, 0}},
         {{0, 255}, {64, 176}, {192, 32}, {255, 0}}, {{0, 220}, {255, 25}}, {}, {}, {}},
        {"Default", Identity, Identity, Identity, Identity, {20, 30, 40}, {120, 128, 136}, {240, 235, 250}},
    };
    Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    TfraToneCurve* frame = NewFrame();
    frame->SetTagObject(Item.get());
    frame->SetTagObject2(Processor.get());
    TToneCurve* curve = frame->Step()->EffectToneCurve();
    for (const auto& c : cases) {
        frame->cmbChannel->SetItemIndex(2);
        Preset(c.Name);
        EXPECT_EQ(frame->cmbChannel->ItemIndex(), 0) << c.Name;
        EXPECT_EQ(frame->pnlToneCurve->Channel(), 0) << c.Name;
        // The preview filled the step from the editor.
        EXPECT_EQ(frame->Step()->Effect(), efTones);
        EXPECT_EQ(CurvePoints(curve, 0), c.Rgb) << c.Name;
        EXPECT_EQ(CurvePoints(curve, 1), c.Red) << c.Name;
        EXPECT_EQ(CurvePoints(curve, 2), c.Green) << c.Name;
        EXPECT_EQ(CurvePoints(curve, 3), c.Blue) << c.Name;
        if (c.Dark.R || c.Dark.G) {
            EXPECT_PRED2(Near, Band(0), c.Dark) << c.Name;
            EXPECT_PRED2(Near, Band(1), c.Gray) << c.Name;
            EXPECT_PRED2(Near, Band(2), c.Light) << c.Name;
        }
    }
    // "Darker " gives output 101 at input 130; "Lighter " 139 at 96.
    Preset("Darker ");
    EXPECT_EQ(255 - curve->Points()->FindX(130)->Y(), 101);
    Preset("Lighter ");
    EXPECT_EQ(255 - curve->Points()->FindX(96)->Y(), 139);
    // Every preview starts from the unchanged picture: the lighter curve lifts the gray band once.
    const TRgb lighter = Band(1);
    frame->ApplyCurve();
    EXPECT_EQ(Band(1), lighter);
    EXPECT_GT(lighter.R, 120);
}

TEST_F(ToneCurveFrame, WithoutProcessorNothingIsPreviewed) {
    TfraToneCurve* frame = NewFrame();
    frame->SetTagObject(Item.get());
    Preset("Negative");
    EXPECT_EQ(Band(0), (TRgb{20, 30, 40}));
    // Nor is the step refilled from the editor.
    EXPECT_EQ(CurvePoints(frame->Step()->EffectToneCurve(), 0), Identity);
    EXPECT_EQ(EditorPoints(frame, 0), (TPts{{0, 0}, {255, 255}}));
}

TEST_F(ToneCurveFrame, InputBarFollowsTheCurveAndMovesItsEnds) {
    Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    TfraToneCurve* frame = NewFrame();
    frame->SetTagObject(Item.get());
    frame->SetTagObject2(Processor.get());
    TvxMacCurve* rgb = frame->pnlToneCurve->Curves(0);
    // A drag of the black end to 51 moves the bar's first stop to 0.2.
    rgb->MouseMove({ssLeft}, 0.5f, 255, 0, 0);
    rgb->MouseMove({ssLeft}, 51, 255, 0, 0);
    rgb->MouseUp(mbLeft, {}, 51, 255);
    EXPECT_EQ(frame->pnlToneCurve->BlackPoint(), 51);
    TvxGradientPoints* stops = frame->graInputOutput->Gradient()->Points();
    EXPECT_FLOAT_EQ(stops->Points(0)->Offset(), 0.2f);
    EXPECT_TRUE(frame->ApplyTimer()->Enabled());
    // The preview follows a moment later: the dark band's channels are below 51 and turn black, the light
    // band's stretch as (v - 51) x 255 / 204.
    EXPECT_EQ(Band(0), (TRgb{20, 30, 40}));
    ASSERT_TRUE(testing_scene::PumpUntil([&] { return !frame->ApplyTimer()->Enabled(); }));
    EXPECT_PRED2(Near, Band(0), (TRgb{0, 0, 0}));
    EXPECT_PRED2(Near, Band(2), (TRgb{236, 230, 249}));
    // The second stop at 0.8 makes 204 the white point.
    frame->graInputOutput->SetCurrentPoint(1);
    stops->Points(1)->SetOffset(0.8f);
    frame->graInputOutputChange();
    EXPECT_EQ(frame->pnlToneCurve->WhitePoint(), 204);
    EXPECT_EQ(EditorPoints(frame, 0).back().first, 204);
    frame->EditorToCurve();
    EXPECT_EQ(CurvePoints(frame->Step()->EffectToneCurve(), 0), (TPts{{51, 255}, {204, 0}}));
}

TEST_F(ToneCurveFrame, PicksBlackGrayAndWhitePointsWithTheMouse) {
    Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    TvxImage32Box* box = ShowPickBox();
    TfraToneCurve* frame = NewFrame();
    frame->SetTagObject(Item.get());
    frame->SetTagObject2(Processor.get());
    frame->SetTagObject4(box);
    frame->SetLeft(40);
    frame->SetTop(60);
    frame->Show();
    testing_scene::Pump(300);

    // The box's image shows the picture at 100 %: band n is at x = 100 n .. 100 n + 99 of the image.
    auto pick = [&](TvxToolButton* Button, int BandIndex) {
        ClickAt(Button, 40, 15);
        if (!testing_scene::PumpUntil([&] { return box->Picking(); })) return false;
        const TvxPoint onBox = box->AbsoluteToLocal(box->Image()->LocalToAbsolute({50.0f + 100 * BandIndex, 30}));
        ClickAt(box, onBox.X, onBox.Y);
        return testing_scene::PumpUntil([&] { return !box->Picking(); });
    };
    TToneCurve* curve = frame->Step()->EffectToneCurve();

    ASSERT_TRUE(pick(frame->btnWBWhite, 2)) << "the white pick never arrived";
    EXPECT_EQ(frame->pnlToneCurve->Channel(), 4);
    EXPECT_FALSE(frame->btnWBWhite->IsPressed());
    EXPECT_EQ(CurvePoints(curve, 1), (TPts{{0, 255}, {240, 0}}));
    EXPECT_EQ(CurvePoints(curve, 2), (TPts{{0, 255}, {235, 0}}));
    EXPECT_EQ(CurvePoints(curve, 3), (TPts{{0, 255}, {250, 0}}));
    EXPECT_PRED2(Near, Band(2), (TRgb{255, 255, 255}));

    // The black pick keeps the white points (the editor already shows the colours together); the box picks
    // from the picture as it was when picking began.
    ASSERT_TRUE(pick(frame->btnWBBlack, 0)) << "the black pick never arrived";
    EXPECT_EQ(CurvePoints(curve, 1), (TPts{{20, 255}, {240, 0}}));
    EXPECT_EQ(CurvePoints(curve, 2), (TPts{{30, 255}, {235, 0}}));
    EXPECT_EQ(CurvePoints(curve, 3), (TPts{{40, 255}, {250, 0}}));
    EXPECT_PRED2(Near, Band(0), (TRgb{0, 0, 0}));
    EXPECT_PRED2(Near, Band(2), (TRgb{255, 255, 255}));

    // Gray: each channel's level of the gray band goes to the band's mean, 128.
    ASSERT_TRUE(pick(frame->btnWBGray, 1)) << "the gray pick never arrived";
    EXPECT_EQ(CurvePoints(curve, 1), (TPts{{20, 255}, {120, 127}, {240, 0}}));
    EXPECT_EQ(CurvePoints(curve, 2), (TPts{{30, 255}, {128, 127}, {235, 0}}));
    EXPECT_EQ(CurvePoints(curve, 3), (TPts{{40, 255}, {136, 127}, {250, 0}}));
    EXPECT_PRED2(Near, Band(1), (TRgb{128, 128, 128}));
    frame->Hide();
}

TEST_F(ToneCurveFrame, PickButtonsNeedABoxAndOneStaysPressed) {
    TfraToneCurve* frame = NewFrame();
    frame->btnWBWhite->SetIsPressed(true);
    frame->btnWBWhiteClick();
    EXPECT_FALSE(frame->btnWBWhite->IsPressed());

    TvxImage32Box* box = ShowPickBox();
    frame->SetTagObject4(box);
    frame->btnWBWhite->SetIsPressed(true);
    frame->btnWBWhiteClick();
    EXPECT_TRUE(box->Picking());
    EXPECT_EQ(box->PickMode(), 3);
    frame->btnWBBlack->SetIsPressed(true);
    frame->btnWBBlackClick();
    EXPECT_FALSE(frame->btnWBWhite->IsPressed());
    EXPECT_EQ(box->PickMode(), 1);
    frame->btnWBBlack->SetIsPressed(false);
    frame->btnWBBlackClick();
    EXPECT_FALSE(box->Picking());
    // The frame gone, the box no longer reports to it.
    Frame.reset();
    EXPECT_FALSE(box->OnWBPointSelect());
}

TEST_F(ToneCurveFrame, CurveStoredInARecipeFileIsLoadedBack) {
    // A step with the "Darker " curve on red only, written to a recipe file.
    auto step = MakeOwned<TEffectObject>();
    step->SetEffect(efTones);
    step->SetEffectValue(5003);
    TToneCurve* stored = step->EffectToneCurve();
    stored->SetChannels(TToneCurveChannels{tccRed});
    for (auto [x, y] : TPts{{0, 255}, {130, 154}, {255, 0}}) stored->RedCurve()->AddPoint(x, y);
    auto recipe = MakeOwned<TRecipe>();
    recipe->AddEffect(step.get());
    const std::string file = Dir.File("curves.cvrcp");
    recipe->SaveToFile(file);

    auto loaded = MakeOwned<TRecipe>();
    loaded->LoadFromFile(file);
    ASSERT_EQ(loaded->Count(), 1);
    Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    TfraToneCurve* frame = NewFrame();
    frame->SetTagObject(Item.get());
    frame->SetTagObject2(Processor.get());
    frame->SetTagObject3(loaded.get());
    EXPECT_FALSE(frame->Loading());
    EXPECT_EQ(EditorPoints(frame, 1), (TPts{{0, 255}, {130, 154}, {255, 0}}));
    EXPECT_EQ(EditorPoints(frame, 0), Identity);
    // Loaded, then previewed: red darkened, green and blue as they were.
    const TRgb gray = Band(1);
    EXPECT_LT(gray.R, 120);
    EXPECT_EQ(gray.G, 128);
    EXPECT_EQ(gray.B, 136);

    // A recipe without a tone step changes nothing.
    auto empty = MakeOwned<TRecipe>();
    frame->SetTagObject3(empty.get());
    EXPECT_EQ(EditorPoints(frame, 1), (TPts{{0, 255}, {130, 154}, {255, 0}}));
}

TEST_F(ToneCurveFrame, ResetToggleShowsTheEmptyCurveAndBringsTheUsersBack) {
    Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    TfraToneCurve* frame = NewFrame();
    frame->SetTagObject(Item.get());
    frame->SetTagObject2(Processor.get());
    Preset("Negative");
    const TRgb negative = Band(0);
    PublicBroadcast(nullptr, "AdjustResetFX", nullptr);
    EXPECT_TRUE(frame->ResetShown());
    EXPECT_EQ(EditorPoints(frame, 0), Identity);
    EXPECT_EQ(Band(0), (TRgb{20, 30, 40}));
    PublicBroadcast(nullptr, "AdjustResetFX", nullptr);
    EXPECT_FALSE(frame->ResetShown());
    EXPECT_EQ(EditorPoints(frame, 0), (TPts{{0, 0}, {255, 255}}));
    EXPECT_EQ(Band(0), negative);
    PublicBroadcast(nullptr, "SomethingElse", nullptr);
    EXPECT_FALSE(frame->ResetShown());
}

TEST_F(ToneCurveFrame, StepDialogTakesTheEditedCurveOnOkOnly) {
    for (TEffect kind : {efTones, efHueMixer}) {
        auto step = MakeOwned<TEffectObject>();
        step->SetEffect(kind);
        TToneCurve* curve = step->EffectToneCurve();
        curve->SetChannels(TToneCurveChannels{tccRGB});
        for (auto [x, y] : TPts{{0, 255}, {96, 116}, {255, 0}}) curve->AddPoint(x, y);

        OnNextModal<TfraToneCurve>([&](TfraToneCurve* frame) {
            EXPECT_EQ(frame->Picture(), Item.get());
            EXPECT_EQ(EditorPoints(frame, 0), (TPts{{0, 255}, {96, 116}, {255, 0}}));
            Preset("Negative", frame);
        }, mrCancel);
        EXPECT_FALSE(AskEffectProps(step.get(), Item.get(), false, nullptr));
        EXPECT_EQ(CurvePoints(curve, 0), (TPts{{0, 255}, {96, 116}, {255, 0}}));
        EXPECT_EQ(curve->Channels(), (TToneCurveChannels{tccRGB}));

        // OK: no processor in the dialog, yet the edited curve reaches the step.
        OnNextModal<TfraToneCurve>([&](TfraToneCurve* frame) { Preset("Negative", frame); });
        EXPECT_TRUE(AskEffectProps(step.get(), Item.get(), false, nullptr));
        EXPECT_EQ(CurvePoints(curve, 0), (TPts{{0, 0}, {255, 255}}));
        EXPECT_EQ(curve->Channels(), (TToneCurveChannels{tccRGB, tccRed, tccGreen, tccBlue}));
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(CurvePoints(curve, c), Identity) << c;
        // The picture itself was not touched.
        EXPECT_EQ(Band(0), (TRgb{20, 30, 40}));
        EXPECT_TRUE(AllActed());
    }
}

} // namespace
} // namespace zf::frames_test
