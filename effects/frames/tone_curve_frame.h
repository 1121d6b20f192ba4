#pragma once
// TfraToneCurve: the dialog of a tone step's curves: one curve for all colours and one each for red, green
// and blue over the picture's histogram, presets, the input black and white points on a two-stop bar, and
// black, gray and white points picked in an image box. Given a picture and a processor it previews the
// curve on the picture a moment after the last edit; given a recipe it shows the recipe's first tone curve.
//
// Editor points and the step's curve points share one form: X the input 0..255, Y from the top, so the
// output is 255 - Y.

#include <cstdint>

#include "controls/frame_form.h"
#include "vector/core/types.h"

namespace zf {

class TcvElement;
class TEffectObject;
class TEffectProcessor;
class TImageItem;
class TRecipe;
class TToneCurve;
class TvxBitmap32;
class TvxGradientEdit;
class TvxImage32Box;
class TvxMacToneCurve;
class TvxPopupBox;
class TvxTimer;
class TvxToolButton;
class TxomNotifyReceiver;

class TfraToneCurve : public TvxSceneForm {
    ZF_CLASS(TfraToneCurve, TvxSceneForm)
public:
    explicit TfraToneCurve(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // A TImageItem: the preview picture, its bitmap kept as it is and its histogram shown.
    void SetTagObject(TObject* Value) override;
    // A TEffectProcessor: runs the previews.
    void SetTagObject2(TObject* Value) override;
    // A TRecipe: its first tone step's curve is shown.
    void SetTagObject3(TObject* Value) override;
    // A TvxImage32Box: where black, gray and white points are picked.
    void SetTagObject4(TObject* Value) override;

    // The picture without reading its histogram (the step dialog's way).
    void SetPicture(TImageItem* Value) { FPicture = Value; }
    // Shows the curve in the editor (nothing for nullptr) and previews it.
    void LoadCurve(TToneCurve* Curve);
    // The editor's four curves into the step's curve, points truncated and kept within 0..255.
    void EditorToCurve();
    // With a picture, a processor and its unchanged bitmap (and not while loading): the picture back to its
    // unchanged bitmap, the editor's curve into the step, the step run on the picture.
    void ApplyCurve();
    void LoadFromRecipe(TRecipe* Recipe);

    TEffectObject* Step() const { return FStep; }
    TImageItem* Picture() const { return FPicture; }
    TEffectProcessor* Processor() const { return FProcessor; }
    TvxBitmap32* SourceBitmap() const { return FSourceBitmap; }
    TvxImage32Box* PickBox() const { return FPickBox; }
    TvxTimer* ApplyTimer() const { return FApplyTimer; }
    bool Loading() const { return FLoading; }
    bool ResetShown() const { return FResetShown; }
    TToneCurve* SavedCurve() const { return FSavedCurve; }

    TvxMacToneCurve* pnlToneCurve = nullptr;
    TvxPopupBox* cmbChannel = nullptr;
    TvxPopupBox* cmbPresets = nullptr;
    TvxGradientEdit* graInputOutput = nullptr;
    TvxToolButton* btnWBBlack = nullptr;
    TvxToolButton* btnWBGray = nullptr;
    TvxToolButton* btnWBWhite = nullptr;

    void pnlToneCurveChange();
    void graInputOutputChange();
    void cmbChannelChange();
    void cmbPresetsChange();
    void btnWBBlackClick() { StartPicking(btnWBBlack, 1); }
    void btnWBGrayClick() { StartPicking(btnWBGray, 2); }
    void btnWBWhiteClick() { StartPicking(btnWBWhite, 3); }
    // The pick box's picked colour (0xAARRGGBB).
    void WBPointSelected(TvxColor Color);

private:
    void FormCreate();
    void FormDestroy();
    void StartPicking(TvxToolButton* Button, uint8_t Mode);
    void ReleasePickButtons();
    void NotificationReceived(TObject* Sender, const std::string& Command, TcvElement* Data);
    void ShowInputOutput();

    TEffectObject* FStep = nullptr;        // owned
    TImageItem* FPicture = nullptr;
    TEffectProcessor* FProcessor = nullptr;
    TvxBitmap32* FSourceBitmap = nullptr;  // owned
    TvxImage32Box* FPickBox = nullptr;
    TvxTimer* FApplyTimer = nullptr;       // owned
    bool FLoading = false;
    TToneCurve* FResetCurve = nullptr;     // owned
    TToneCurve* FSavedCurve = nullptr;     // owned
    bool FResetShown = false;
    TxomNotifyReceiver* FReceiver = nullptr; // owned
    uint8_t FPickMode = 0;
    bool FUpdatingGradient = false;
};

} // namespace zf
