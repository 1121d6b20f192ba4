#pragma once
// TfraText: a dialog with one multi-line text box, for editing a whole rename rule as text or the script of
// a code part. It keeps nothing: the caller sets the text, shows the frame and reads the text back.

#include <string>

#include "controls/frame_form.h"

namespace zf {

class TvxLabel;
class TvxLayout;
class TvxMemo;
class TvxRectangle;

class TfraText : public TvxSceneForm {
    ZF_CLASS(TfraText, TvxSceneForm)
public:
    explicit TfraText(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    std::string GetText() const;
    void SetText(const std::string& Text);

    TvxRectangle* Rectangle1 = nullptr;
    TvxMemo* mmText = nullptr;
    // A line above the text, hidden unless a caller has something to say there.
    TvxLayout* loInfo = nullptr;
    TvxLabel* lblInfo = nullptr;
};

} // namespace zf
