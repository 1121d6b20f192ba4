#pragma once
// TfraImageNumber: the settings of one sequence number part of a rename rule. It edits the part's parameter
// lines ("offset=N", "continuous", "increment=N", "length=N", "reset=...") by name, so lines it does not know
// survive; the caller fills Params before showing the frame and reads them after OK.

#include <string>

#include "controls/frame_form.h"
#include "rtl/object.h"

namespace zf {

class TStringList;
class TvxCheckBox;
class TvxComboBox;
class TvxLabel;
class TvxNumberBox;

class TfraImageNumber : public TvxSceneForm {
    ZF_CLASS(TfraImageNumber, TvxSceneForm)
public:
    explicit TfraImageNumber(TComponent* AOwner = nullptr);
    ~TfraImageNumber() override;
    void AfterConstruction() override;
    TModalResult ShowModal() override;
    // Closing with OK writes the controls into Params first.
    void Finalize(TModalResult AResult) override;

    // Fills the controls from Params; a value that is not a whole number leaves its control at the default.
    void LoadControls();
    void SaveControls();
    virtual void DoChange();

    TStringList* Params() const { return FParams; }
    bool Updating() const { return FUpdating; }
    TNotifyEvent OnChange;

    TvxNumberBox* seOffset = nullptr;
    TvxCheckBox* cbContinuous = nullptr;
    TvxNumberBox* seIncrement = nullptr;
    TvxNumberBox* seLength = nullptr;
    TvxComboBox* cmbReset = nullptr;
    TvxNumberBox* seResetIndex = nullptr;

private:
    void ControlChanged();
    void cmbResetChanged();
    TvxNumberBox* AddNumberBox(const std::string& Label, float Y, float Max, float Value);
    TStringList* FParams = nullptr; // owned
    bool FUpdating = false;
};

} // namespace zf
