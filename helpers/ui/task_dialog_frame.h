#pragma once
// TfraTaskDialog: the window behind every message and question of the program, a scene-drawn dialog frame.
// It shows an icon, a bold main text, a sub-text, details the user can unfold, optional command rows (some
// with check boxes), an optional check box and a right-aligned bar of buttons; it answers accelerator
// letters, the arrow keys for the rows, Enter, Escape and Ctrl+C, and sizes itself to its content.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/frame_form.h"

namespace zf {

class TStringList;
class TvxCheckBox;
class TvxImage;
class TvxLabel;
class TvxLayout;
class TvxPathButton;
class TvxProgressBar;
class TvxRectangle;
class TvxVertScrollBox;

// One custom row of a question: a command row, or a row whose check box a click toggles.
struct TomCustomButton {
    std::string Caption; // "html:" in front: markup
    int32_t ModalResult = 0;
    bool IsDefault = false;
    bool IsCheckBox = false;
};
using TomCustomButtons = std::vector<TomCustomButton>;

// DefaultResult when there is no default.
inline constexpr int32_t NoDefaultResult = -999999999;

// Called with the label and the hot spot of a link clicked in a dialog text; opens web and mail links
// unless the program installs another handler.
extern std::function<void(TObject* Label, TObject* Hotspot)> DialogHotspotClick;

class TfraTaskDialog : public TvxSceneForm {
    ZF_CLASS(TfraTaskDialog, TvxSceneForm)
public:
    explicit TfraTaskDialog(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    void SetText(const std::string& Value);
    void SetSubText(const std::string& Value);
    void SetInfoText(const std::string& Value);
    std::string Text() const;
    std::string SubText() const;
    std::string InfoText() const;
    // 0 warning, 1 error, 2 information, 3 question; others: no icon.
    void SetDlgType(int Value);
    int DlgType() const { return FDlgType; }
    void SetButtons(TMsgDlgButtons Value);
    TMsgDlgButtons Buttons() const { return FButtons; }
    void SetCheckText(const std::string& Value);
    void SetChecked(bool Value);
    bool Checked() const;
    // Appends copies of Rows (only the first IsDefault stays); a check row starts checked when CheckedRows
    // holds an entry of its ModalResult.
    void SetCustomButtons(const TomCustomButtons& Rows, const TomCustomButtons& CheckedRows);
    // Appends the check rows whose boxes are checked, in row order.
    void GetCheckedRows(TomCustomButtons& List) const;

    // The frame handles Enter and Escape itself.
    bool IsDialogKey(uint16_t Key, lcl::TShiftState Shift) override;
    TModalResult ShowModal() override;
    virtual void ClearButtons();
    virtual void BuildButtons();
    virtual void ClearRows();
    virtual void BuildRows();

    // The result Enter gives: the default row, else the first OK or Yes button, else the rightmost button.
    int32_t DefaultResult() const;
    // Caption, texts, rows, check box and buttons as plain text (CR LF line ends), as Ctrl+C copies it.
    std::string DialogText() const;
    // Sizes the window to its content (done when the dialog is shown).
    void LayoutContent();
    void ToggleDetails();
    // The texts of the control that unfolds and folds the details; empty: "show details" and "hide details".
    void SetDetailsCaptions(const std::string& Expand, const std::string& Collapse);
    // A progress bar over Min .. Max below the sub-text (made on first use).
    TvxProgressBar* ShowProgressBar(float Min, float Max);
    TvxProgressBar* ProgressBar() const { return FProgress; }
    // Enables or disables the buttons and rows that answer Result; a disabled one answers neither a click
    // nor its letter.
    void EnableResult(int32_t Result, bool Enable);
    // The key handling of the dialog's scene (on key release).
    void SceneKeyUp(TObject* Sender, uint16_t& Key, lcl::TShiftState Shift, bool& Handled);

    // The buttons from right to left; the rows in order; the details shown or not.
    const std::vector<TvxPathButton*>& ButtonList() const { return FButtonList; }
    const std::vector<TvxRectangle*>& RowList() const { return FRowList; }
    const TomCustomButtons& Rows() const { return FRows; }
    // The letter of a button or row label ('\0' when it has none).
    char32_t AcceleratorOf(TObject* Control) const;
    bool DetailsShown() const { return FDetailsShown; }
    TvxLabel* TextLabel() const { return FText; }
    TvxLabel* SubTextLabel() const { return FSubText; }
    TvxLabel* InfoLabel() const { return FInfoText; }
    TvxLayout* CustomLayout() const { return FCustom; }
    TvxCheckBox* CheckBox() const { return FCheckBox; }
    // The scroll box of the content above the button bar, and the content in it.
    TvxVertScrollBox* ContentScroll() const { return FScroll; }
    TvxRectangle* Content() const { return FMain; }
    TvxLabel* DetailsLabel() const { return FDetailsLabel; }

private:
    void SetLabelText(TvxLabel* Label, const std::string& Value, float MinHeight);
    void AddAccelerator(const std::string& Caption, TObject* Control);
    void CloseWith(TModalResult Result);
    void RowClicked(size_t Row);
    std::string DetailsCaption() const;
    void SelectRow(int Delta);
    void CopyText(const std::string& Text);
    void MarkDefaultButton();

    TvxVertScrollBox* FScroll = nullptr;
    TvxRectangle* FMain = nullptr;
    TvxLabel* FText = nullptr;
    TvxLabel* FSubText = nullptr;
    TvxLayout* FCustom = nullptr;
    TvxLabel* FInfoText = nullptr;
    TvxLayout* FIcon = nullptr;
    TvxImage* FIcons[4] = {};
    TvxLayout* FToolbar = nullptr;
    TvxCheckBox* FCheckBox = nullptr;
    TvxLayout* FDetails = nullptr;
    TvxLabel* FDetailsLabel = nullptr;
    TvxRectangle* FFocusFrame = nullptr;
    TvxProgressBar* FProgress = nullptr;
    std::string FExpandCaption, FCollapseCaption;

    int FDlgType = 2;
    TMsgDlgButtons FButtons;
    std::vector<TvxPathButton*> FButtonList;
    TomCustomButtons FRows;
    std::vector<TvxRectangle*> FRowList;
    std::vector<TvxCheckBox*> FRowCheckBoxes; // one per row; nullptr for command rows
    std::vector<std::pair<char32_t, TObject*>> FAccelerators;
    std::vector<TObject*> FRowLabels;
    bool FDetailsShown = false;
};

} // namespace zf
