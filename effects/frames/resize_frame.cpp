/*
 * Edits a TResizeSettings that the form creates and frees itself. The handlers write each change
 * straight into it, and SettingsToControls copies the other way; FUpdating is set while code fills
 * the controls, so that the handlers leave the settings alone. The chosen method is not stored as
 * one value: it is spread over Proportional, PixelUnit, MaintainRatio and KeepOriginalSize and
 * worked out from them again on loading. Construction does not load the controls, so
 * SettingsToControls has to be called once the settings hold their values.
 */
#include "effects/frames/resize_frame.h"

#include <cmath>

#include "effects/frames/frame_builder.h"
#include "effects/resize_settings.h"
#include "framework/translation.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/number_box.h"
#include "vector/controls/popup_box.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraResize)

TfraResize::TfraResize(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraResize::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    const TFrameBuilder b = SetUpSettingsFrame(this, "fraResize", "Resize", 420, 200);

    b.Label(TranslateText("Resize method"), 14, 14, 150);
    cmbMethod = b.Popup(170, 12, 230,
                        {"Longest Side", "Width x Height", "Keep within the Frame", "Mega Pixels", "Keep Original Size"},
                        [this] { cmbMethodChange(); });
    b.Label(TranslateText("Calculation method"), 14, 44, 150);
    // Item positions matter: cmbInterpolationChange and SettingsToControls map items 3 to 9 to
    // filter values 0 to 6. The separator takes up index 2, and an item added or moved here shifts
    // the mapping.
    cmbInterpolation = b.Popup(170, 42, 230,
                               {"Fastest Resize", "High Quality Resize", "-", "Box Interpolation",
                                "Hermite Interpolation", "B-Spline Interpolation", "Lanczos Interpolation",
                                "Mitchell Interpolation", "Linear Interpolation", "Draft Interpolation"},
                               [this] { cmbInterpolationChange(); });
    cbEnlarge = b.Check(TranslateText("Enlarge images that are smaller"), 170, 72, 230, [this] {
        if (!FUpdating) FSettings->SetEnlargeSmallImages(cbEnlarge->IsChecked());
    });

    // One billion is below the int32_t limit of 2,147,483,647, so the casts in the size handlers
    // cannot overflow.
    const float maxPixels = 1000000000.0f;
    // The three size layouts start at the same place, Y 100, and rely on UpdateVisibility to show
    // at most one of them.
    loLongestSide = b.Layout(0, 100, 420, 30);
    b.In(loLongestSide).Label(TranslateText("Longest side"), 14, 4, 150);
    seLongestSide = b.In(loLongestSide).Number(170, 2, 100, 1, maxPixels, 640, vxValueInteger, [this] {
        if (FUpdating) return;
        // One number serves both sides: typing 800 stores Width 800 and Height 800.
        const auto side = static_cast<int32_t>(seLongestSide->Value());
        FSettings->SetWidth(side);
        FSettings->SetHeight(side);
    });
    b.In(loLongestSide).Label(TranslateText("pixels"), 280, 4, 80);

    loWidthHeight = b.Layout(0, 100, 420, 60);
    const TFrameBuilder wh = b.In(loWidthHeight);
    wh.Label(TranslateText("Width"), 14, 4, 150);
    seWidth = wh.Number(170, 2, 100, 1, maxPixels, 640, vxValueInteger, [this] {
        if (!FUpdating) FSettings->SetWidth(static_cast<int32_t>(seWidth->Value()));
    });
    wh.Label(TranslateText("pixels"), 280, 4, 80);
    wh.Label(TranslateText("Height"), 14, 34, 150);
    seHeight = wh.Number(170, 32, 100, 1, maxPixels, 640, vxValueInteger, [this] {
        if (!FUpdating) FSettings->SetHeight(static_cast<int32_t>(seHeight->Value()));
    });
    wh.Label(TranslateText("pixels"), 280, 34, 80);

    loMegaPixels = b.Layout(0, 100, 420, 30);
    b.In(loMegaPixels).Label(TranslateText("Mega Pixels"), 14, 4, 150);
    seMegaPixels = b.In(loMegaPixels).Number(170, 2, 100, 0.1f, 100, 1.3f, vxValueFloat, [this] {
        if (!FUpdating) FSettings->SetMega(seMegaPixels->Value());
    });
    seMegaPixels->SetDecimalDigits(1);
    seMegaPixels->SetVertIncrement(0.1f);
    seMegaPixels->SetHorzIncrement(0.1f);
    FormCreate();
}

void TfraResize::BeforeDestruction() {
    FormDestroy();
    TvxSceneForm::BeforeDestruction();
}

void TfraResize::FormCreate() { FSettings = Create<TResizeSettings>(); }

void TfraResize::FormDestroy() {
    if (FSettings) FSettings->Free();
    FSettings = nullptr;
}

// Method is an item index of cmbMethod; 4 (original size) and -1 (nothing selected) hide all three
// layouts.
void TfraResize::UpdateVisibility(int Method) {
    loLongestSide->SetVisible(Method == 0);
    loWidthHeight->SetVisible(Method == 1 || Method == 2);
    loMegaPixels->SetVisible(Method == 3);
}

void TfraResize::cmbMethodChange() {
    const int method = cmbMethod->ItemIndex();
    UpdateVisibility(method);
    if (!FUpdating) {
        switch (method) {
        case 0:
            FSettings->SetProportional(true);
            FSettings->SetPixelUnit(puPixel);
            FSettings->SetMaintainRatio(true);
            FSettings->SetKeepOriginalSize(false);
            break;
        case 1:
        case 2:
            FSettings->SetProportional(false);
            FSettings->SetPixelUnit(puPixel);
            FSettings->SetMaintainRatio(method == 2);
            FSettings->SetKeepOriginalSize(false);
            break;
        case 3:
            FSettings->SetProportional(true);
            FSettings->SetPixelUnit(puMegaPixel);
            FSettings->SetMaintainRatio(true);
            FSettings->SetKeepOriginalSize(false);
            break;
        // MaintainRatio keeps its earlier value here. SettingsToControls tests KeepOriginalSize
        // first, so the leftover does not change the method shown.
        case 4:
            FSettings->SetProportional(false);
            FSettings->SetPixelUnit(puPixel);
            FSettings->SetKeepOriginalSize(true);
            break;
        default: break;
        }
    }
    // The boxes of the new method take over the stored sizes. The flag keeps this from counting as
    // typing: going from 800 x 600 to the longest side shows 800, but the stored Height stays 600
    // until the box is edited or Finalize runs.
    WithFlag(FUpdating, [&] {
        if (method == 0) seLongestSide->SetValue(static_cast<float>(FSettings->Width()));
        if (method == 1 || method == 2) {
            seWidth->SetValue(static_cast<float>(FSettings->Width()));
            seHeight->SetValue(static_cast<float>(FSettings->Height()));
        }
        if (method == 3) seMegaPixels->SetValue(FSettings->Mega());
    });
}

void TfraResize::cmbInterpolationChange() {
    if (FUpdating) return;
    const int index = cmbInterpolation->ItemIndex();
    if (index < 0) return;
    // Item 0 only turns interpolation off; the stored filter stays as it was.
    FSettings->SetInterpolated(index != 0);
    // Item 6, Lanczos, gives filter value 3. The separator matches neither branch and leaves the
    // filter alone.
    if (index == 1) FSettings->SetFilter(ifHighQuality);
    else if (index >= 3 && index <= 9) FSettings->SetFilter(static_cast<TvxInterpolationFilter>(index - 3));
}

void TfraResize::SettingsToControls() {
    WithFlag(FUpdating, [this] {
        int method = 1;
        // The order of the tests matters: the longest side and megapixel methods set MaintainRatio
        // as well, so testing it before Proportional would show both as method 2.
        if (FSettings->KeepOriginalSize()) method = 4;
        else if (FSettings->Proportional()) method = FSettings->PixelUnit() == puMegaPixel ? 3 : 0;
        else if (FSettings->MaintainRatio()) method = 2;
        cmbMethod->SetItemIndex(method);
        UpdateVisibility(method);
        seLongestSide->SetValue(static_cast<float>(FSettings->Width()));
        seWidth->SetValue(static_cast<float>(FSettings->Width()));
        seHeight->SetValue(static_cast<float>(FSettings->Height()));
        seMegaPixels->SetValue(FSettings->Mega());
        // The reverse of cmbInterpolationChange: filter value 3 selects item 6. High quality has
        // its own item outside that run, so it is tested before the offset is applied.
        if (!FSettings->Interpolated()) cmbInterpolation->SetItemIndex(0);
        else if (FSettings->Filter() == ifHighQuality) cmbInterpolation->SetItemIndex(1);
        else cmbInterpolation->SetItemIndex(static_cast<int>(FSettings->Filter()) + 3);
        cbEnlarge->SetIsChecked(FSettings->EnlargeSmallImages());
    });
}

void TfraResize::Finalize(TModalResult AResult) {
    // Covers a switch to the longest side without an edit of its box: 800 x 600 becomes 800 x 800.
    // Megapixel rules are Proportional too, so their Height is overwritten as well.
    if (FSettings->Proportional()) FSettings->SetHeight(FSettings->Width());
    TvxSceneForm::Finalize(AResult);
}

} // namespace zf
