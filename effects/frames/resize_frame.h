#pragma once
// TfraResize: the dialog of an editing step's resize rule: the method (longest side, width and height
// stretched or kept within them, megapixels, or the original size), the size, the calculation method and
// whether smaller pictures are enlarged.

#include "controls/frame_form.h"

namespace zf {

class TResizeSettings;
class TvxCheckBox;
class TvxLayout;
class TvxNumberBox;
class TvxPopupBox;

class TfraResize : public TvxSceneForm {
    ZF_CLASS(TfraResize, TvxSceneForm)
public:
    explicit TfraResize(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // A longest-side rule keeps Height equal to Width.
    void Finalize(TModalResult AResult) override;

    void SettingsToControls();
    TResizeSettings* Settings() const { return FSettings; }
    bool Updating() const { return FUpdating; }

    TvxPopupBox* cmbMethod = nullptr;
    TvxPopupBox* cmbInterpolation = nullptr;
    TvxCheckBox* cbEnlarge = nullptr;
    TvxLayout* loLongestSide = nullptr;
    TvxNumberBox* seLongestSide = nullptr;
    TvxLayout* loWidthHeight = nullptr;
    TvxNumberBox* seWidth = nullptr;
    TvxNumberBox* seHeight = nullptr;
    TvxLayout* loMegaPixels = nullptr;
    TvxNumberBox* seMegaPixels = nullptr;

private:
    void FormCreate();
    void FormDestroy();
    void cmbMethodChange();
    void cmbInterpolationChange();
    void UpdateVisibility(int Method);

    TResizeSettings* FSettings = nullptr; // owned
    bool FUpdating = false;
};

} // namespace zf
