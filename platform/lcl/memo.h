#pragma once
// TMemo: a multi-line text the user edits (a GTK text view). Text counts lines by "\n"; the caret and the
// selection are the widget's own, and typing, the arrow keys and clicks move them as on any text field.

#include <string>

#include "platform/lcl/controls.h"

namespace zf {

class TMemo : public TWinControl {
    ZF_CLASS(TMemo, TWinControl)
public:
    explicit TMemo(TComponent* AOwner = nullptr);

    // The text as typed; set before the window exists, it is shown once it does.
    std::string Text() const;
    void SetText(const std::string& Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // The caret's place in the text, in characters from its start (0-based).
    int SelStart() const;
    void SetSelStart(int Value);

    GtkWidget* ContainerWidget() const override { return nullptr; }

    TNotifyEvent OnChange;

protected:
    GtkWidget* CreateWidget() override;
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    friend struct TMemoGlue;
    std::string FText; // kept while there is no window
    bool FReadOnly = false;
    int FSelStart = 0;
};

} // namespace zf
