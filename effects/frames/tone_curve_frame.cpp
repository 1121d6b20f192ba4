/*
 * Edits an RGB curve and three colour curves, keeps them in an effect step and previews that step
 * on a picture. Presets, recipes, colour picks and the reset toggle write into the editor and then
 * call ApplyCurve, while drags in the editor or on the gradient bar reach it through a short
 * timer. ApplyCurve restores the picture from FSourceBitmap, copies the editor into FStep and runs
 * the effect, so the editor is the source of each preview. Points hold the input level as X and
 * 255 minus the output as Y. Previews need both a picture and a processor to be set first.
 */
#include "effects/frames/tone_curve_frame.h"

#include <algorithm>
#include <cmath>

#include "colour/curve_editors.h"
#include "effects/batch/batch_processor.h"
#include "effects/effect_kinds.h"
#include "effects/effect_object.h"
#include "effects/frames/frame_builder.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_processor.h"
#include "effects/recipes/recipe.h"
#include "framework/notifier_receiver.h"
#include "framework/translation.h"
#include "imaging/adjust/tone_curve.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "vector/controls/gradient_edit.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/popup_box.h"
#include "vector/core/color.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_timers.h"
#include "viewer/image_box.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraToneCurve)

namespace {

// Channels 0 to 3 are RGB, red, green and blue, each with a curve of its own. Channel 4, set after
// a colour pick, is a view of the editor and lies outside loops over this count.
constexpr int EditorChannels = 4;

// Cuts the fraction and then limits the range: 254.9 gives 254, -3 gives 0 and 300 gives 255. The
// casts to uint8_t in this code rely on that range.
int Level(float Value) { return std::clamp(static_cast<int>(std::trunc(Value)), 0, 255); }

// A curve's own points (the RGB curve) or a channel's; fewer than two points count as the identity.
TTonePoints* ChannelPoints(TToneCurve* Curve, int Channel) {
    // A colour curve may be absent, which yields null; LoadCurve treats that like a curve with too
    // few points.
    switch (Channel) {
    case 1: return Curve->RedCurve() ? Curve->RedCurve()->Points() : nullptr;
    case 2: return Curve->GreenCurve() ? Curve->GreenCurve()->Points() : nullptr;
    case 3: return Curve->BlueCurve() ? Curve->BlueCurve()->Points() : nullptr;
    default: return Curve->Points();
    }
}

// Edits a curve's points without the editor hearing each step: the tone editor moves the RGB curve's ends
// to its black and white points on every change, which would bend a curve while it is half filled.
struct TQuietCurve {
    TvxMacCurve* Curve;
    TNotifyEvent Saved;
    explicit TQuietCurve(TvxMacCurve* ACurve) : Curve(ACurve), Saved(ACurve->OnChange()) {
        Curve->SetOnChange(nullptr);
    }
    // Puts the handler back without calling it, so whoever filled the curve must bring the
    // gradient bar and the preview up to date afterwards.
    ~TQuietCurve() { Curve->SetOnChange(Saved); }
    // Copying is barred because a second object would restore the handler while the first is still
    // editing.
    TQuietCurve(const TQuietCurve&) = delete;
    TQuietCurve& operator=(const TQuietCurve&) = delete;
};

// All four curves to the identity (0, 255)-(255, 0); the editor's own reset leaves the ends at its corners.
void ResetEditor(TvxMacToneCurve* Editor) {
    // Y counts from the top, so (0, 255) is input 0 to output 0 and (255, 0) is input 255 to
    // output 255. Only the first and last points are moved, which takes at least two of them.
    Editor->ClearCurves(true);
    for (int c = 0; c < EditorChannels; ++c) {
        TvxMacCurve* curve = Editor->Curves(c);
        if (curve->Count() < 2) continue;
        TQuietCurve quiet(curve);
        curve->SetPoint(0, {0, 255});
        curve->SetPoint(curve->Count() - 1, {255, 0});
    }
}

} // namespace

TfraToneCurve::TfraToneCurve(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraToneCurve::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    const TFrameBuilder b = SetUpSettingsFrame(this, "fraToneCurve", "Tone Curve", 420, 356);

    b.Label(TranslateText("Channel"), 14, 14, 60);
    cmbChannel = b.Popup(76, 12, 110, {"RGB", "Red", "Green", "Blue"}, [this] { cmbChannelChange(); });
    b.Label(TranslateText("Preset"), 200, 14, 50);
    cmbPresets = b.Popup(252, 12, 154,
                         {"Default", "-", "Darker ", "Lighter ", "Increase contrast", "Medium contrast",
                          "Strong contrast", "Negative", "Cross Processing"},
                         [this] { cmbPresetsChange(); });

    pnlToneCurve = Create<TvxMacToneCurve>();
    pnlToneCurve->SetStored(false);
    b.Parent->AddObject(pnlToneCurve);
    pnlToneCurve->SetBounds(14, 46, 258, 257);
    // Unpadded curves: an editor point is the step's point as it stands (X the input, Y from the top).
    for (int i = 0; i < EditorChannels; ++i) pnlToneCurve->Curves(i)->Padding()->SetRect({0, 0, 0, 0});
    ResetEditor(pnlToneCurve);
    pnlToneCurve->SetCaption(TranslateText("RGB mode"));
    // Connected after ResetEditor because the handler uses graInputOutput and FApplyTimer, neither
    // of which exists yet. Nothing before the end of FormCreate may change the curves.
    pnlToneCurve->SetOnChange([this](TObject*) { pnlToneCurveChange(); });

    graInputOutput = Create<TvxGradientEdit>();
    graInputOutput->SetStored(false);
    // The bar must keep exactly its two stops: index 0 is read as the black point and the other as
    // the white point.
    graInputOutput->SetCanAddDel(false);
    b.Parent->AddObject(graInputOutput);
    graInputOutput->SetBounds(14, 312, 258, 24);
    graInputOutput->SetOnChange([this](TObject*) { graInputOutputChange(); });

    // Fills the button field passed by reference. The button stays pressed after a click, and
    // StartPicking reads that state to tell starting a pick from calling it off.
    auto pickButton = [&](TvxToolButton*& Button, const char* Text, const char* Hint, float Y,
                          void (TfraToneCurve::*Click)()) {
        Button = Create<TvxToolButton>();
        Button->SetStored(false);
        Button->SetStaysPressed(true);
        Button->SetText(TranslateText(Text));
        Button->SetHint(TranslateText(Hint));
        Button->SetShowHint(true);
        b.Parent->AddObject(Button);
        Button->SetBounds(290, Y, 116, 30);
        Button->SetOnClick([this, Click](TObject*) { (this->*Click)(); });
    };
    pickButton(btnWBBlack, "Black point", "select blackpoint...", 46, &TfraToneCurve::btnWBBlackClick);
    pickButton(btnWBGray, "Gray point", "select graypoint...", 82, &TfraToneCurve::btnWBGrayClick);
    pickButton(btnWBWhite, "White point", "select whitepoint...", 118, &TfraToneCurve::btnWBWhiteClick);

    // Comes after the editor is made, since cmbChannelChange passes the index on to it.
    cmbChannel->SetItemIndex(0);
    FormCreate();
}

void TfraToneCurve::BeforeDestruction() {
    FormDestroy();
    TvxSceneForm::BeforeDestruction();
}

void TfraToneCurve::FormCreate() {
    FStep = Create<TEffectObject>();
    TToneCurve* curve = FStep->EffectToneCurve();
    // The channels are switched on before their curves are filled, because a colour curve can be
    // missing until then.
    curve->SetChannels(TToneCurveChannels{tccRGB, tccRed, tccGreen, tccBlue});
    for (int c = 0; c < EditorChannels; ++c) {
        TToneCurve* target = curve->ChannelCurve(c);
        target->Points()->Clear();
        target->AddCurvePoint(0, 255);
        target->AddCurvePoint(255, 0);
    }
    FSourceBitmap = Create<TvxBitmap32>();
    FApplyTimer = Create<TvxTimer>(nullptr);
    FApplyTimer->SetEnabled(false);
    FApplyTimer->SetInterval(5);
    // Switches itself off first, so each start gives one preview. Handlers restart it on every
    // change, and a quick run of changes ends in a single ApplyCurve.
    FApplyTimer->SetOnTimer([this](TObject*) {
        FApplyTimer->SetEnabled(false);
        ApplyCurve();
    });
    // Stays without points on purpose: LoadCurve shows the identity for such a curve, which is
    // what the reset toggle needs.
    FResetCurve = Create<TToneCurve>();
    FSavedCurve = Create<TToneCurve>();
    FReceiver = Create<TxomNotifyReceiver>();
    FReceiver->SetOnNotification(
        [this](TObject* Sender, const std::string& Command, TcvElement* Data) { NotificationReceived(Sender, Command, Data); });
}

// Cuts the callbacks before freeing anything, as they capture this and lead to code that uses
// FStep and FSourceBitmap. The box is not freed here and may live on, so its handler is removed
// and a running pick is ended.
void TfraToneCurve::FormDestroy() {
    if (FPickBox) {
        FPickBox->SetOnWBPointSelect(nullptr);
        FPickBox->SetPicking(false);
    }
    if (FApplyTimer) {
        FApplyTimer->SetEnabled(false);
        FApplyTimer->SetOnTimer(nullptr);
    }
    if (FReceiver) FReceiver->SetOnNotification(nullptr);
    FreeAndNil(FReceiver);
    FreeAndNil(FApplyTimer);
    FreeAndNil(FStep);
    FreeAndNil(FSourceBitmap);
    FreeAndNil(FResetCurve);
    FreeAndNil(FSavedCurve);
}

// --- tag objects --------------------------------------------------------------------------------------------

void TfraToneCurve::SetTagObject(TObject* Value) {
    TvxSceneForm::SetTagObject(Value);
    auto* picture = dynamic_cast<TImageItem*>(Value);
    if (!picture) return;
    FPicture = picture;
    TvxBitmap32Gr* graphic = picture->Graphic();
    if (graphic && graphic->HasBitmap()) {
        // A copy, because ApplyCurve overwrites the picture's own bitmap. It serves as the start
        // of each preview and as the place where picked colours are read.
        FSourceBitmap->Assign(graphic->Bitmap());
        pnlToneCurve->SetBitmap(FSourceBitmap);
    }
}

void TfraToneCurve::SetTagObject2(TObject* Value) {
    TvxSceneForm::SetTagObject2(Value);
    if (auto* processor = dynamic_cast<TEffectProcessor*>(Value)) FProcessor = processor;
}

void TfraToneCurve::SetTagObject3(TObject* Value) {
    TvxSceneForm::SetTagObject3(Value);
    // Set the picture and the processor before the recipe; otherwise the curve is loaded into the
    // editor but no preview follows.
    if (auto* recipe = dynamic_cast<TRecipe*>(Value)) LoadFromRecipe(recipe);
}

void TfraToneCurve::SetTagObject4(TObject* Value) {
    TvxSceneForm::SetTagObject4(Value);
    auto* box = dynamic_cast<TvxImage32Box*>(Value);
    if (!box) return;
    // A box that is replaced must stop reporting its picks to this frame.
    if (FPickBox && FPickBox != box) FPickBox->SetOnWBPointSelect(nullptr);
    FPickBox = box;
    FPickBox->SetOnWBPointSelect([this](TObject*, TvxColor Color) { WBPointSelected(Color); });
}

// --- curves -------------------------------------------------------------------------------------------------

void TfraToneCurve::LoadFromRecipe(TRecipe* Recipe) {
    if (!Recipe) return;
    // FLoading holds back the ApplyCurve inside LoadCurve, leaving one preview for the end. The
    // batch lives only within this block, so LoadCurve has to copy the curve. With no tone step in
    // the recipe the editor keeps its curves.
    WithFlag(FLoading, [&] {
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->LoadFromRecipe(Recipe);
        if (TEffectObject* tones = batch->Effects()->FindEffect(efTones)) LoadCurve(tones->EffectToneCurve());
    });
    ApplyCurve();
}

void TfraToneCurve::LoadCurve(TToneCurve* Curve) {
    if (!Curve) return;
    TToneCurve* own = FStep->EffectToneCurve();
    // The step gets its own copy, since the caller's curve may be short-lived; the test avoids
    // assigning a curve to itself.
    if (Curve != own) own->Assign(Curve);
    ResetEditor(pnlToneCurve);
    cmbChannel->SetItemIndex(0);
    // Set directly as well, because a pick moves the editor to channel 4 without touching the
    // popup, which may still stand at 0.
    pnlToneCurve->SetChannel(0);
    for (int c = 0; c < EditorChannels; ++c) {
        TvxMacCurve* editor = pnlToneCurve->Curves(c);
        TTonePoints* points = ChannelPoints(own, c);
        // A channel without a curve of its own shows the identity.
        if (!points || points->Count() < 2) continue;
        TQuietCurve quiet(editor);
        // Clear(false) drops the end points too, so the editor ends up with exactly the points of
        // the step.
        editor->Clear(false);
        for (int p = 0; p < points->Count(); ++p)
            editor->AddPointXY(float(points->Items(p)->X()), float(points->Items(p)->Y()));
    }
    ShowInputOutput();
    pnlToneCurve->Repaint();
    ApplyCurve();
}

// Replaces the step's points with the editor's and switches on all four channels, so a step that
// had only an RGB curve leaves with identity curves for the untouched colours. It needs no picture
// or processor, unlike ApplyCurve, and so also serves where nothing is previewed.
void TfraToneCurve::EditorToCurve() {
    TToneCurve* curve = FStep->EffectToneCurve();
    curve->SetChannels(TToneCurveChannels{tccRGB, tccRed, tccGreen, tccBlue});
    for (int c = 0; c < EditorChannels; ++c) {
        TToneCurve* target = curve->ChannelCurve(c);
        target->Points()->Clear();
        for (const TvxPoint& p : pnlToneCurve->Curves(c)->Points()) target->AddCurvePoint(Level(p.X), Level(p.Y));
    }
}

void TfraToneCurve::ApplyCurve() {
    // Leaving here also skips EditorToCurve: without a picture or processor the step keeps its old
    // points, whatever the editor shows.
    if (FLoading || !FPicture || !FProcessor || !FSourceBitmap) return;
    TvxBitmap32Gr* graphic = FPicture->Graphic();
    if (!graphic) return;
    // Every preview starts from the unchanged picture.
    graphic->Bitmap()->Assign(FSourceBitmap);
    FStep->SetEffect(efTones);
    EditorToCurve();
    ApplyEffect(FStep, FPicture, FProcessor);
    // While the reset is shown, the saved curve must stay the user's own, as the second toggle
    // brings it back. Edits made during that time are therefore not kept.
    if (!FResetShown) FSavedCurve->Assign(FStep->EffectToneCurve());
}

// The RGB curve's ends as the editor's black and white points, set in an order the editor's rule (black
// below white) lets through unchanged.
void TfraToneCurve::ShowInputOutput() {
    TvxMacCurve* rgb = pnlToneCurve->Curves(0);
    if (rgb->Count() < 2) return;
    const auto black = uint8_t(Level(rgb->Points().front().X));
    const auto white = uint8_t(Level(rgb->Points().back().X));
    // The heights are read before the setters below touch the ends. For the Negative preset they
    // are 0 and 255, the reverse of the identity.
    const float blackY = rgb->Points().front().Y, whiteY = rgb->Points().back().Y;
    // With the editor's white point still at 100 and a new curve from 120 to 220, setting black
    // first would put it above white, so white goes to 220 first. With white at 255, black can go
    // first.
    if (black < pnlToneCurve->WhitePoint()) {
        pnlToneCurve->SetBlackPoint(black);
        pnlToneCurve->SetWhitePoint(white);
    } else {
        pnlToneCurve->SetWhitePoint(white);
        pnlToneCurve->SetBlackPoint(black);
    }
    // The editor sets the ends' X only; a loaded curve keeps its own heights.
    rgb->SetPoint(0, {rgb->Points().front().X, blackY});
    rgb->SetPoint(rgb->Count() - 1, {rgb->Points().back().X, whiteY});
    // Without the flag, the moved stops would come back through graInputOutputChange as if the
    // user had dragged them. A black point of 51 puts the first stop at 51 / 255 = 0.2.
    WithFlag(FUpdatingGradient, [&] {
        TvxGradientPoints* stops = graInputOutput->Gradient()->Points();
        if (stops->Count() >= 2) {
            stops->Points(0)->SetOffset(pnlToneCurve->BlackPoint() / 255.0f);
            stops->Points(1)->SetOffset(pnlToneCurve->WhitePoint() / 255.0f);
        }
        graInputOutput->Repaint();
    });
}

// --- handlers -----------------------------------------------------------------------------------------------

void TfraToneCurve::pnlToneCurveChange() {
    // Stopping and restarting the timer begins its wait anew, so a drag is not previewed at each
    // step.
    FApplyTimer->SetEnabled(false);
    WithFlag(FUpdatingGradient, [&] {
        TvxGradientPoints* stops = graInputOutput->Gradient()->Points();
        if (stops->Count() >= 2) {
            const float black = pnlToneCurve->BlackPoint() / 255.0f, white = pnlToneCurve->WhitePoint() / 255.0f;
            if (stops->Points(0)->Offset() != black) stops->Points(0)->SetOffset(black);
            if (stops->Points(1)->Offset() != white) stops->Points(1)->SetOffset(white);
            graInputOutput->Repaint();
        }
    });
    FApplyTimer->SetEnabled(true);
}

void TfraToneCurve::graInputOutputChange() {
    if (FUpdatingGradient) return;
    TvxGradientPoints* stops = graInputOutput->Gradient()->Points();
    const int index = graInputOutput->CurrentPoint();
    // There may be no current stop, and then no end of the curve is to be moved.
    if (index < 0 || index >= stops->Count()) return;
    FApplyTimer->SetEnabled(false);
    // Turns the offset back into a level: 0.8 x 255 gives 204.
    const auto level = uint8_t(Level(stops->Points(index)->Offset() * 255));
    if (index == 0)
        pnlToneCurve->SetBlackPoint(level);
    else
        pnlToneCurve->SetWhitePoint(level);
    FApplyTimer->SetEnabled(true);
}

void TfraToneCurve::cmbChannelChange() {
    const int index = cmbChannel->ItemIndex();
    if (index >= 0 && index < EditorChannels) pnlToneCurve->SetChannel(uint8_t(index));
}

// Starts from the identity in all channels, so a preset replaces earlier edits and picks instead
// of adding to them. The case numbers are positions in the list given to cmbPresets, so both must
// change together; Default and the separator fall through to the plain identity.
void TfraToneCurve::cmbPresetsChange() {
    cmbChannel->SetItemIndex(0);
    pnlToneCurve->SetChannel(0);
    ResetEditor(pnlToneCurve);
    TvxMacCurve* rgb = pnlToneCurve->Curves(0);
    auto fill = [](TvxMacCurve* Curve, std::initializer_list<TvxPoint> Points) {
        TQuietCurve quiet(Curve);
        Curve->Clear(false);
        for (const TvxPoint& p : Points) Curve->AddPoint(p);
    };
    switch (cmbPresets->ItemIndex()) {
    // The middle point sends input 130 to output 255 - 154 = 101, which darkens; the next preset
    // sends 96 to 139, which lightens.
    case 2: fill(rgb, {{0, 255}, {130, 154}, {255, 0}}); break;
    case 3: fill(rgb, {{0, 255}, {96, 116}, {255, 0}}); break;
    case 4: fill(rgb, {{0, 255}, {50, 215}, {196, 42}, {255, 0}}); break;
    case 5: fill(rgb, {{0, 255}, {85, 200}, {195, 36}, {225, 8}, {255, 0}}); break;
    case 6: fill(rgb, {{0, 255}, {64, 230}, {196, 36}, {255, 0}}); break;
    case 7: fill(rgb, {{0, 0}, {255, 255}}); break;
    case 8:
        // Only the colour curves are bent here. Blue runs from output 35 to 230, which lifts its
        // shadows and lowers its highlights.
        fill(pnlToneCurve->Curves(1), {{0, 255}, {64, 208}, {192, 64}, {238, 48}, {255, 0}});
        fill(pnlToneCurve->Curves(2), {{0, 255}, {64, 176}, {192, 32}, {255, 0}});
        fill(pnlToneCurve->Curves(3), {{0, 220}, {255, 25}});
        break;
    default: break;
    }
    ShowInputOutput();
    pnlToneCurve->Repaint();
    ApplyCurve();
}

// --- picking ------------------------------------------------------------------------------------------------

void TfraToneCurve::StartPicking(TvxToolButton* Button, uint8_t Mode) {
    // Without a box no pick can arrive, so the button must not stay pressed.
    if (!FPickBox) {
        Button->SetIsPressed(false);
        return;
    }
    for (TvxToolButton* other : {btnWBBlack, btnWBGray, btnWBWhite})
        if (other != Button) other->SetIsPressed(false);
    FPickMode = Mode;
    FPickBox->SetPickMode(Mode);
    // The button has already changed state when this runs: a first click starts the pick, a second
    // one on the same button ends it.
    FPickBox->SetPicking(Button->IsPressed());
}

void TfraToneCurve::ReleasePickButtons() {
    for (TvxToolButton* button : {btnWBBlack, btnWBGray, btnWBWhite}) button->SetIsPressed(false);
}

void TfraToneCurve::WBPointSelected(TvxColor Color) {
    // Curve points are input levels: when the box shows the previewed picture, the colour is read from the
    // picture as it was before any preview.
    if (FPickBox && FPickBox->Bitmap() && FSourceBitmap->Width() == FPickBox->Bitmap()->Width() &&
        FSourceBitmap->Height() == FPickBox->Bitmap()->Height() && FSourceBitmap->Width() > 0) {
        // Equal sizes let the picked pixel's coordinates be used directly in the source copy.
        const TvxPoint at = FPickBox->PickedPixel();
        Color = FSourceBitmap->Pixels(int(at.X), int(at.Y));
    }
    // The first pick drops the curves made so far. Later picks find channel 4 and keep the points
    // already set, so white, black and gray can be picked one after another; choosing a channel in
    // between starts afresh.
    if (pnlToneCurve->Channel() != 4) ResetEditor(pnlToneCurve);
    pnlToneCurve->SetChannel(4);
    const int levels[3] = {int(vxRedComponent(Color)), int(vxGreenComponent(Color)), int(vxBlueComponent(Color))};
    const int mode = FPickBox ? FPickBox->PickMode() : FPickMode;
    // A gray pick maps each channel's level to the colour's mean, so that the picked colour comes out neutral.
    const int gray = (levels[0] + levels[1] + levels[2] + 1) / 3;
    // Picking gray on (120, 128, 136) gives a mean of 385 / 3 = 128, so red gets (120, 127), green
    // (128, 127) and blue (136, 127), each meaning output 128.
    for (int c = 1; c <= 3; ++c) {
        TvxMacCurve* curve = pnlToneCurve->Curves(c);
        // The branches below read the first and last points, so a curve lacking them gets its
        // default ends back.
        if (curve->Count() < 2) curve->Clear(true);
        const int level = levels[c - 1];
        TQuietCurve quiet(curve);
        // Mode 3 moves the white end and mode 1 the black end to the picked level, keeping the
        // height: a red level of 240 under mode 3 turns (255, 0) into (240, 0), so 240 comes out
        // as 255.
        if (mode == 3) {
            curve->SetPoint(curve->Count() - 1, {float(level), curve->Points().back().Y});
        } else if (mode == 1) {
            curve->SetPoint(0, {float(level), curve->Points().front().Y});
        } else if (mode == 2) {
            // Both ends are copied before Clear removes them. Rebuilding the curve also drops an
            // earlier gray point.
            const TvxPoint first = curve->Points().front(), last = curve->Points().back();
            curve->Clear(false);
            curve->AddPoint(first);
            // A level on or beyond an end would break the left-to-right order of the points, so
            // that channel then keeps only its ends.
            if (level > first.X && level < last.X) curve->AddPoint({float(level), float(255 - gray)});
            curve->AddPoint(last);
        }
        curve->Repaint();
    }
    if (FPickBox) FPickBox->SetPicking(false);
    ReleasePickButtons();
    ApplyCurve();
}

// --- reset toggle -------------------------------------------------------------------------------------------

void TfraToneCurve::NotificationReceived(TObject*, const std::string& Command, TcvElement*) {
    if (Command != "AdjustResetFX") return;
    if (!FResetShown) {
        // The curve as the editor shows it, also when no preview has filled the step yet. The toggle is on
        // before the empty curve is previewed, or the preview would take the saved curve's place.
        EditorToCurve();
        FSavedCurve->Assign(FStep->EffectToneCurve());
        FResetShown = true;
        LoadCurve(FResetCurve);
    } else {
        // The toggle goes off after loading, so the preview inside LoadCurve does not write to
        // FSavedCurve while it is the curve being loaded; the last ApplyCurve then stores it
        // again.
        LoadCurve(FSavedCurve);
        FResetShown = false;
    }
    ApplyCurve();
}

} // namespace zf
