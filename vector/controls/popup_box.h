#pragma once
// TvxPopupBox: a button showing one choice of a list of texts; a click opens the platform's popup menu of
// all choices over it, and the arrow keys step through them, never onto a "-" separator. TvxPopupCell is the
// grid's cell editor on it: values the grid writes fire no change.

#include "vector/controls/buttons.h"

namespace zf {

class TPopupMenu;
class TvxWideStringList;
class TvxWideStrings;

class TvxPopupBox : public TvxCustomButton {
    ZF_CLASS(TvxPopupBox, TvxCustomButton)
public:
    explicit TvxPopupBox(TComponent* AOwner = nullptr);
    ~TvxPopupBox() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;
    void Click() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void SetText(const std::string& Value) override;

    // Builds the menu and shows it (in a scene); the user's pick selects its entry.
    virtual void Popup();
    TPopupMenu* PopupMenu() const { return FMenu; }
    // The menu caption of an entry: its own UTF-8 text, with the first character as access key; "-" stays a
    // separator line.
    static std::string MenuCaption(const std::string& Entry);

    TvxWideStrings* Items() const;
    void SetItems(TvxWideStrings* Value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    bool AllowSelectingTheSame() const { return FAllowSelectingTheSame; }
    void SetAllowSelectingTheSame(bool Value) { FAllowSelectingTheSame = Value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }

protected:
    TvxWideStringList* FItems = nullptr; // owned
    TPopupMenu* FMenu = nullptr;         // owned
    int FItemIndex = -1;
    bool FAllowSelectingTheSame = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnPopup;
};

class TvxHudPopupBox : public TvxPopupBox {
    ZF_CLASS(TvxHudPopupBox, TvxPopupBox)
public:
    using TvxPopupBox::TvxPopupBox;
};

class TvxPopupCell : public TvxPopupBox {
    ZF_CLASS(TvxPopupCell, TvxPopupBox)
public:
    using TvxPopupBox::TvxPopupBox;
    // The box's value, with OnChange off meanwhile (back also when it fails).
    void SetData(const Variant& Value) override;
};

} // namespace zf
