/*
 * Lets the user edit a canvas size through controls built in code rather than loaded from a
 * resource. Width, height and the swap option go straight from the control handlers into an owned
 * settings object, while the anchor and background colour are kept in the form itself. In the
 * other direction, SettingsToControls loads the stored values into the controls, with FUpdating
 * raised so that the handlers don't write them back. A caller that changes the settings or the
 * background colour from outside has to call it afterwards; SetAnchor refreshes its buttons by
 * itself.
 */
#include "effects/frames/canvas_size_frame.h"

#include "effects/frames/frame_builder.h"
#include "effects/resize_settings.h"
#include "framework/translation.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/dials.h"
#include "vector/controls/number_box.h"
#include "vector/core/brush.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/core/path_data.h"
#include "vector/scene/background.h"
#include "vector/scene/path_object.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraCanvasSize)

namespace {

constexpr const char* CheckmarkPath = "M 0,6 L 2,4 L 5,7 L 11,0 L 13,2 L 5,11 Z";

} // namespace

TfraCanvasSize::TfraCanvasSize(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraCanvasSize::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    const TFrameBuilder b = SetUpSettingsFrame(this, "fraCanvasSize", "Canvas Size", 420, 210);
    TvxBackground* root = Root();

    b.Label(TranslateText("Positioning"), 14, 14, 100);
    // The grid in reading order; each button's anchor by the table of directions.
    const TWindDirection grid[9] = {wdNW, wdN, wdNE, wdW, wdCenter, wdE, wdSW, wdS, wdSE};
    // Must stay in the same order as grid, because one index picks both the direction and the
    // member that receives the button.
    TvxButton** fields[9] = {&bbNW, &bbN, &bbNE, &bbW, &bbCenter, &bbE, &bbSW, &bbS, &bbSE};
    for (int i = 0; i < 9; ++i) {
        auto* button = Create<TvxButton>();
        button->SetStored(false);
        // Integer division gives the row, so i = 5 lands in column 2, row 1, at 74, 70. The 30
        // pitch leaves a gap of 2 between buttons.
        button->SetBounds(14 + float(i % 3) * 30, 40 + float(i / 3) * 30, 28, 28);
        button->SetStaysPressed(true);
        const TWindDirection anchor = grid[i];
        button->SetOnClick([this, anchor](TObject*) { SetAnchor(anchor); });
        root->AddObject(button);
        *fields[i] = button;
        // Indexed by direction value, not by reading order, so the nine directions must be
        // distinct values from 0 to 8.
        FButtons[anchor] = button;
    }
    imgCheckmark = Create<TvxPath>();
    imgCheckmark->SetStored(false);
    // Clicks on the mark have to reach the button underneath it.
    imgCheckmark->SetHitTest(false);
    imgCheckmark->SetBounds(7, 7, 14, 14);
    imgCheckmark->Data()->SetData(CheckmarkPath);
    imgCheckmark->Fill()->SetColor("#FF202020");

    b.Label(TranslateText("Width"), 130, 42, 80);
    seWidth = b.Number(220, 40, 100, 10, 99999, 1024, vxValueInteger, [this] {
        if (!FUpdating) FSettings->SetWidth(static_cast<int32_t>(seWidth->Value()));
    });
    b.Label(TranslateText("pixels"), 330, 42, 70);
    b.Label(TranslateText("Height"), 130, 72, 80);
    seHeight = b.Number(220, 70, 100, 10, 99999, 1024, vxValueInteger, [this] {
        if (!FUpdating) FSettings->SetHeight(static_cast<int32_t>(seHeight->Value()));
    });
    b.Label(TranslateText("pixels"), 330, 72, 70);
    b.Label(TranslateText("Background color"), 130, 110, 110);
    cmbBackgroundColor = Create<TvxColorButton>();
    cmbBackgroundColor->SetStored(false);
    cmbBackgroundColor->SetBounds(250, 108, 70, 22);
    cmbBackgroundColor->SetColor("#FF000000");
    cmbBackgroundColor->SetOnChange([this](TObject*) { cmbBackgroundColorChange(); });
    root->AddObject(cmbBackgroundColor);
    cbSwap = b.Check(TranslateText("swap dimensions for portrait images"), 130, 144, 270, [this] {
        if (!FUpdating) FSettings->SetProportional(cbSwap->IsChecked());
    });

    FSettings = Create<TResizeSettings>();
    FBackgroundColor = 0;
    FAnchor = wdCenter;
    // Gives the check mark its first parent, the centre button.
    UpdateAnchorButtons();
}

void TfraCanvasSize::BeforeDestruction() {
    // The check mark may sit in no button at the end.
    if (imgCheckmark && !imgCheckmark->Parent()) imgCheckmark->Free();
    imgCheckmark = nullptr;
    // The settings object is not part of the scene, so it is released here explicitly.
    if (FSettings) FSettings->Free();
    FSettings = nullptr;
    TvxSceneForm::BeforeDestruction();
}

void TfraCanvasSize::SetAnchor(TWindDirection Value) {
    FAnchor = Value;
    UpdateAnchorButtons();
}

void TfraCanvasSize::UpdateAnchorButtons() {
    for (int i = 0; i < 9; ++i) FButtons[i]->SetIsPressed(i == FAnchor);
    TvxButton* pressed = FButtons[FAnchor];
    // The mark is moved only when the anchor changes, and leaves its old button before it joins
    // the new one.
    if (imgCheckmark->Parent() != pressed) {
        if (imgCheckmark->Parent()) imgCheckmark->Parent()->RemoveObject(imgCheckmark);
        pressed->AddObject(imgCheckmark);
    }
}

void TfraCanvasSize::cmbBackgroundColorChange() {
    if (FUpdating) return;
    // For example, "#80336699" is stored as 0x996633: red 0x33 in the low byte, then green 0x66,
    // then blue 0x99.
    const TvxColor colour = vxStrToColor(cmbBackgroundColor->Color());
    // The colour as it was chosen, its transparency dropped (not mixed into the colour).
    FBackgroundColor = uint32_t(vxRedComponent(colour)) | uint32_t(vxGreenComponent(colour)) << 8 |
                       uint32_t(vxBlueComponent(colour)) << 16;
}

void TfraCanvasSize::SettingsToControls() {
    WithFlag(FUpdating, [this] {
        seWidth->SetValue(static_cast<float>(FSettings->Width()));
        seHeight->SetValue(static_cast<float>(FSettings->Height()));
        UpdateAnchorButtons();
        cmbBackgroundColor->SetColor(vxColorToStr(vxColorFromVCL(FBackgroundColor)));
        cbSwap->SetIsChecked(FSettings->Proportional());
    });
}

} // namespace zf
