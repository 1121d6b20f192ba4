#pragma once
// TButton: a push button that paints its caption and fires OnClick when the left button is released over
// it (or Click is called); a ModalResult other than mrNone closes its modal form with that result.

#include <string>

#include "platform/lcl/controls.h"
#include "platform/lcl/lcl_types.h"

namespace zf {

class TButton : public TCustomControl {
    ZF_CLASS(TButton, TCustomControl)
public:
    explicit TButton(TComponent* AOwner = nullptr);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    // Fires OnClick, then hands ModalResult to the form.
    virtual void Click();

    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;

private:
    std::string FCaption;
    TModalResult FModalResult = mrNone;
    bool FPressed = false;
};

} // namespace zf
