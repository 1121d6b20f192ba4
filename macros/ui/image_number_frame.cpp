#include "macros/ui/image_number_frame.h"

#include <cmath>

#include "framework/translation.h"
#include "helpers/number_texts.h"
#include "rtl/float_text.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/number_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraImageNumber)

namespace {

// The whole number of a parameter line; a missing line or one that is not a whole number gives the default.
int IntParam(TStringList* params, const std::string& name, int defaultValue) {
    if (params->IndexOfName(name) < 0) return defaultValue;
    int32_t value = 0;
    return TryStrToInt(Trim(params->Values(name)), value) ? value : defaultValue;
}

// Sets or adds the line name=value where it stands.
void SetParam(TStringList* params, const std::string& name, const std::string& value) {
    const int at = params->IndexOfName(name);
    if (at >= 0)
        params->SetStrings(at, name + "=" + value);
    else
        params->Add(name + "=" + value);
}

std::string IntText(float value) { return std::to_string(static_cast<int64_t>(std::trunc(value))); }

} // namespace

TfraImageNumber::TfraImageNumber(TComponent* AOwner) : TvxSceneForm(AOwner) {}

TfraImageNumber::~TfraImageNumber() { delete FParams; }

TvxNumberBox* TfraImageNumber::AddNumberBox(const std::string& Label, float Y, float Max, float Value) {
    auto* label = Create<TvxLabel>();
    label->SetStored(false);
    label->SetBounds(14, Y, 120, 22);
    label->SetTextAlign(vxTextAlignNear);
    label->SetText(TranslateText(Label));
    Root()->AddObject(label);
    auto* box = Create<TvxNumberBox>();
    box->SetStored(false);
    box->SetBounds(140, Y, 100, 22);
    box->SetValueType(vxValueInteger);
    box->SetMin(1);
    box->SetMax(Max);
    box->SetVertIncrement(1);
    box->SetValue(Value);
    box->SetOnChange([this](TObject*) { ControlChanged(); });
    Root()->AddObject(box);
    return box;
}

void TfraImageNumber::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    FParams = new TStringList();
    SetName("fraImageNumber");
    SetCaption(TranslateText("Image Number"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 354, 193);
    Root()->Fill()->SetStyle(vxBrushSolid);
    Root()->Fill()->SetColor("#FF606060");

    seOffset = AddNumberBox("Offset", 10, 9999999, 1);
    cbContinuous = Create<TvxCheckBox>();
    cbContinuous->SetStored(false);
    cbContinuous->SetBounds(250, 10, 100, 22);
    cbContinuous->SetText(TranslateText("continuous offset"));
    cbContinuous->SetHint(
        TranslateText("select this option to make the offset number continue where it last left off..."));
    cbContinuous->SetOnChange([this](TObject*) { ControlChanged(); });
    Root()->AddObject(cbContinuous);
    seIncrement = AddNumberBox("Increment", 40, 9999999, 1);
    seLength = AddNumberBox("Length Padding", 70, 20, 1);

    auto* label = Create<TvxLabel>();
    label->SetStored(false);
    label->SetBounds(14, 100, 120, 22);
    label->SetTextAlign(vxTextAlignNear);
    label->SetText(TranslateText("Reset Number"));
    Root()->AddObject(label);
    cmbReset = Create<TvxComboBox>();
    cmbReset->SetStored(false);
    cmbReset->SetBounds(140, 100, 200, 22);
    for (const char* choice : {"Don't reset", "When the date changes", "When reaching the number...",
                               "After a number of passes..."})
        cmbReset->AddItem(TranslateText(choice));
    cmbReset->SetItemIndex(0);
    cmbReset->SetOnChange([this](TObject*) { cmbResetChanged(); });
    Root()->AddObject(cmbReset);
    seResetIndex = AddNumberBox("", 130, 1000000000, 9999);
    seResetIndex->SetVisible(false);
}

TModalResult TfraImageNumber::ShowModal() {
    LoadControls();
    return TvxSceneForm::ShowModal();
}

void TfraImageNumber::Finalize(TModalResult AResult) {
    if (AResult == mrOk) SaveControls();
    TvxSceneForm::Finalize(AResult);
}

void TfraImageNumber::DoChange() {
    if (OnChange) OnChange(this);
}

void TfraImageNumber::ControlChanged() {
    if (!FUpdating) DoChange();
}

void TfraImageNumber::cmbResetChanged() {
    const int index = cmbReset->ItemIndex();
    seResetIndex->SetVisible(index == 2 || index == 3);
    if (!FUpdating) DoChange();
}

void TfraImageNumber::LoadControls() {
    FUpdating = true;
    struct TClear {
        bool& Flag;
        ~TClear() { Flag = false; }
    } clear{FUpdating};
    // A value that is not a whole number (typed by hand into a rule) keeps its default; the frame still opens.
    seOffset->SetValue(static_cast<float>(IntParam(FParams, "offset", 0)));
    cbContinuous->SetIsChecked(FParams->IndexOf("continuous") >= 0);
    seIncrement->SetValue(static_cast<float>(IntParam(FParams, "increment", 1)));
    seLength->SetValue(static_cast<float>(IntParam(FParams, "length", 1)));

    const std::string reset = FParams->IndexOfName("reset") >= 0 ? FParams->Values("reset") : "never";
    int index = 0;
    if (SameText(reset, "date"))
        index = 1;
    else if (SameText(reset.substr(0, 6), "number"))
        index = 2;
    else if (SameText(reset.substr(0, 6), "passes"))
        index = 3;
    cmbReset->SetItemIndex(index);

    float resetNumber = 9999;
    const size_t comma = reset.find(',');
    if (comma != std::string::npos) {
        const std::string rest = reset.substr(comma + 1);
        double value = 0;
        if (!rest.empty() && IsValidNumberString(rest, false) && TryStrToFloat(rest, value))
            resetNumber = static_cast<float>(std::trunc(value));
    }
    seResetIndex->SetValue(resetNumber);
    seResetIndex->SetVisible(index == 2 || index == 3);
}

void TfraImageNumber::SaveControls() {
    SetParam(FParams, "offset", IntText(seOffset->Value()));
    const int continuous = FParams->IndexOf("continuous");
    if (continuous >= 0) FParams->Delete(continuous);
    if (cbContinuous->IsChecked()) FParams->Add("continuous");
    SetParam(FParams, "increment", IntText(seIncrement->Value()));
    SetParam(FParams, "length", IntText(seLength->Value()));
    std::string reset = "never";
    switch (cmbReset->ItemIndex()) {
    case 1: reset = "date"; break;
    case 2: reset = "number," + IntText(seResetIndex->Value()); break;
    case 3: reset = "passes," + IntText(seResetIndex->Value()); break;
    default: break;
    }
    SetParam(FParams, "reset", reset);
}

} // namespace zf
