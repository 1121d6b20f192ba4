#pragma once
// Forms: top-level windows (GtkWindow) whose client area holds child controls; a control with alClient fills
// it. Closing a form goes through OnCloseQuery and OnClose; a modal form (ShowModal) runs its own loop
// until ModalResult is set or the form is closed. Closing the application's main form ends Application.Run.

#include <functional>
#include <string>

#include "platform/lcl/controls.h"

namespace zf {

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
    ZF_CLASS(TCustomForm, TWinControl)
public:
    explicit TCustomForm(TComponent* AOwner = nullptr);
    ~TCustomForm() override;
    void BeforeDestruction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);

    // Left/Top/Width/Height are the window's place on the screen and the size of its inside (the client area;
    // decorations are the window manager's), kept up to date when the user moves or sizes the window.
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    // wsFullScreen covers the monitor without decorations.
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    // Keeps the window above the others of the desktop.
    bool StayOnTop() const { return FStayOnTop; }
    void SetStayOnTop(bool Value);

    // The control that takes the focus when the form is shown or activated.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Value);

    // Show maps the window and raises it; Hide unmaps it.
    void SetVisible(bool Value) override;
    // Shows the form modally (the other windows of the application stop taking input) and runs a loop until
    // ModalResult is not mrNone or the form is closed (mrCancel); answers ModalResult. Raises
    // EInvalidOperation ("Cannot make a visible window modal") for a form already shown.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value);
    bool Modal() const { return FModal; }
    // OnCloseQuery may refuse; OnClose chooses the action (caHide by default; caFree frees the form from the
    // loop; the main form's close ends the application). A modal form gets ModalResult mrCancel when unset.
    void Close();
    // The form becomes the active window.
    void BringToFront();
    bool Active() const;
    // Whether the form is shown (mapped) now.
    bool Showing() const;
    // Frees the form from the main loop, after the current event (safe inside its own handlers).
    void Release();

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    GtkWidget* ContainerWidget() const override { return FClient; }

protected:
    GtkWidget* CreateWidget() override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void BoundsChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual bool CloseQuery();
    virtual void DoClose(TCloseAction& Action);
    virtual void DoShow();
    virtual void DoHide();

private:
    friend struct TFormGlue;
    std::string FCaption;
    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TWindowState FWindowState = wsNormal;
    bool FStayOnTop = false;
    TWinControl* FActiveControl = nullptr;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FFreeAfterModal = false;
    bool FPlaced = false;      // the first Show has placed the window
    bool FInConfigure = false; // bounds are being taken from the window, not given to it
    // Full screen done by hand where no window manager does it: the bounds to go back to.
    bool FEmulatedFullScreen = false;
    lcl::TRect FRestoreBounds;
    GtkWidget* FClient = nullptr; // the GtkLayout inside the window
    int FClientSeenWidth = 0, FClientSeenHeight = 0; // the client area's last allocated size
};

class TForm : public TCustomForm {
    ZF_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner = nullptr) : TCustomForm(AOwner) {}
};

} // namespace zf
