#pragma once
// TxomSandboxMainForm: the base of the program's main window. Its creation gives the program-wide
// file-access list its file (once) and starts the recorded accesses; a close that is allowed saves the
// list; ToggleFullScreen covers the monitor and goes back to the exact former bounds. Key presses reach the
// shortcut registry before the focused control.

#include "platform/lcl/forms.h"

namespace zf {

class TxomSandboxMainForm : public TForm {
    ZF_CLASS(TxomSandboxMainForm, TForm)
public:
    explicit TxomSandboxMainForm(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    bool FullScreen() const { return FFullScreen; }
    virtual void ToggleFullScreen();

    // The inherited answer; when closing is allowed the file-access list is saved.
    bool CloseQuery() override;

protected:
    void CreateWnd() override;

private:
    bool FFullScreen = false;
    TFormBorderStyle FSavedBorderStyle = bsSizeable;
    lcl::TRect FSavedBounds{};
};

} // namespace zf
