#pragma once
// TTaskDialog: a task dialog as a component (title, instruction, content, expandable details, footer,
// verification box, common, custom and radio buttons, a display time), shown in the program's own
// scene-drawn task-dialog frame. Custom buttons become command rows numbered 100, 101, ...; radio buttons
// become check rows numbered 200, 201, ... of which the first checked is the answer. A progress dialog shows a
// bar whose position OnDialogProgress gives at each tick of the dialog's timer.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/lcl_types.h"
#include "rtl/component.h"
#include "rtl/set.h"

namespace zf {

class TfraTaskDialog;
class TvxProgressBar;

enum TTaskDialogOption {
    doCommandLinks,
    doProgressBar,
    doTimer,
    doHyperlinks,
    doPositionRelativeToWindow,
    doCanBeMinimized,
    doAllowEscape,
    doOpenExpanded
};
using TTaskDialogOptions = Set<TTaskDialogOption>;
enum TTaskDialogProgressState { psNormal, psErrors, psPaused };

struct TTaskDialogButton {
    int Number = 0;
    std::string Text;
};

class TTaskDialog : public TComponent {
    ZF_CLASS(TTaskDialog, TComponent)
public:
    static constexpr int IconError = 32513;
    static constexpr int IconQuestion = 32514;
    static constexpr int IconWarning = 32515;
    static constexpr int IconInformation = 32516;

    explicit TTaskDialog(TComponent* AOwner = nullptr);

    // Shows the dialog; answers the number of the button pressed (2 for Escape or the close box, 0 when the
    // display time ran out). The buttons are used up: a second Execute needs them again.
    int Execute();
    int TaskDialog(int AIcon, const std::string& ATitle, const std::string& AInstruction, const std::string& AContent,
                   const std::string& AExpandedtext, TMsgDlgButtons ACommonButtons,
                   const std::vector<std::string>& ACustomButtons, int AFooterIcon, const std::string& AFooter);
    int ShowMessage(const std::string& AInstruction, const std::string& AContent, const std::string& AExpandedtext,
                    const std::string& AFooter);
    int ShowInfoMessage(const std::string& AInstruction, const std::string& AContent, const std::string& AExpandedtext);
    int ShowErrorMessage(const std::string& AInstruction, const std::string& AContent, const std::string& AExpandedtext);
    int ShowWarningMessage(const std::string& AInstruction, const std::string& AContent,
                           const std::string& AExpandedtext);
    int ShowConfirmMessage(const std::string& AInstruction, const std::string& AContent,
                           const std::string& AExpandedtext);
    int VerifyYesNo(const std::string& ATitle, const std::string& AInstruction, const std::string& AContent);
    int VerifyYesNoCancel(const std::string& ATitle, const std::string& AInstruction, const std::string& AContent);
    // "Do you want to save your work?": 6 save, 7 don't save, 2 cancel.
    int VerifySave(const std::string& ATitle);
    // A dialog with a progress bar and Cancel; AOnDialogProgress moves the bar.
    int ProgressDialog(const std::string& ATitle, const std::string& AInstruction,
                       std::function<void(TObject* Sender, int& Pos, TTaskDialogProgressState& State)> AOnDialogProgress);

    // "\n" (not after a second backslash) becomes a line break.
    void AddCustombutton(const std::string& AText);
    void AddRadiobutton(const std::string& AText);
    void AssignCustomButtons(const std::vector<TTaskDialogButton>& AButtons) { FCustomButtons = AButtons; }
    void AssignRadioButtons(const std::vector<TTaskDialogButton>& AButtons) { FRadioButtons = AButtons; }
    const std::vector<TTaskDialogButton>& CustomButtons() const { return FCustomButtons; }
    const std::vector<TTaskDialogButton>& RadioButtons() const { return FRadioButtons; }
    void ClearCommonButtons() { FCommonButtons = {}; }
    void ClearCustomButtons() { FCustomButtons.clear(); }
    void ClearRadioButtons() { FRadioButtons.clear(); }
    void ClearAll();
    // While the dialog runs: presses a button (its number), or enables or disables it.
    void ClickButton(int ANumber);
    void EnableButton(int ANumber, bool AEnable);

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    const std::string& Instruction() const { return FInstruction; }
    void SetInstruction(const std::string& Value) { FInstruction = Value; }
    const std::string& Content() const { return FContent; }
    void SetContent(const std::string& Value) { FContent = Value; }
    const std::string& Expandedtext() const { return FExpandedtext; }
    void SetExpandedtext(const std::string& Value) { FExpandedtext = Value; }
    const std::string& Verificationtext() const { return FVerificationtext; }
    void SetVerificationtext(const std::string& Value) { FVerificationtext = Value; }
    const std::string& Footer() const { return FFooter; }
    void SetFooter(const std::string& Value) { FFooter = Value; }
    TMsgDlgButtons CommonButtons() const { return FCommonButtons; }
    void SetCommonButtons(TMsgDlgButtons Value) { FCommonButtons = Value; }
    int DefaultButton() const { return FDefaultButton; }
    void SetDefaultButton(int Value) { FDefaultButton = Value; }
    int DefaultRadioButton() const { return FDefaultRadioButton; }
    void SetDefaultRadioButton(int Value) { FDefaultRadioButton = Value; }
    bool DefaultCheckboxChecked() const { return FDefaultCheckboxChecked; }
    void SetDefaultCheckboxChecked(bool Value) { FDefaultCheckboxChecked = Value; }
    bool VerifyResult() const { return FVerifyResult; }
    int Icon() const { return FIcon; }
    void SetIcon(int Value) { FIcon = Value; }
    int Footericon() const { return FFootericon; }
    void SetFootericon(int Value) { FFootericon = Value; }
    int RadioButtonResult() const { return FRadioButtonResult; }
    TTaskDialogOptions Options() const { return FOptions; }
    void SetOptions(TTaskDialogOptions Value) { FOptions = Value; }
    int DisplayTimeMs() const { return FDisplayTimeMs; }
    void SetDisplayTimeMs(int Value) { FDisplayTimeMs = Value; }
    bool TimedClose() const { return FTimedClose; }
    bool UseOldDialogStyle() const { return FUseOldDialogStyle; }
    void SetUseOldDialogStyle(bool Value) { FUseOldDialogStyle = Value; }
    const std::string& ExpandControlText() const { return FExpandControlText; }
    void SetExpandControlText(const std::string& Value) { FExpandControlText = Value; }
    const std::string& CollapseControlText() const { return FCollapseControlText; }
    void SetCollapseControlText(const std::string& Value) { FCollapseControlText = Value; }
    // The dialog's window stays above the others.
    bool ForceTopMost() const { return FForceTopMost; }
    void SetForceTopMost(bool Value) { FForceTopMost = Value; }
    // Kept for callers; this system has no help viewer to open with it.
    int Helpcontext() const { return FHelpcontext; }
    void SetHelpcontext(int Value) { FHelpcontext = Value; }
    // The progress range, shared by every task dialog (one runs at a time).
    int MinProgressBar() const;
    void SetMinProgressBar(int Value);
    int MaxProgressBar() const;
    void SetMaxProgressBar(int Value);
    TTaskDialogProgressState ProgressState() const { return FProgressState; }

    // Each tick of the display timer: the milliseconds since the dialog was shown.
    std::function<void(TObject* Sender, int ATimerMs, bool AClose)> OnTimerUpdate;
    // Each tick of a progress dialog: the handler sets the position (clamped to the range) and the state.
    std::function<void(TObject* Sender, int& Pos, TTaskDialogProgressState& State)> OnDialogProgress;

private:
    // One tick of a progress dialog: the handler's position and state, the percentage, the bar.
    void ProgressTick(TfraTaskDialog* Frame, TvxProgressBar* Bar);

    std::string FTitle, FInstruction, FContent, FExpandedtext, FVerificationtext, FFooter;
    TMsgDlgButtons FCommonButtons;
    std::vector<TTaskDialogButton> FCustomButtons;
    std::vector<TTaskDialogButton> FRadioButtons;
    int FDefaultButton = -1;
    int FDefaultRadioButton = -1;
    bool FDefaultCheckboxChecked = false;
    bool FVerifyResult = false;
    int FIcon = 0;
    int FFootericon = 0;
    int FRadioButtonResult = -1;
    TTaskDialogOptions FOptions{doHyperlinks};
    int FDisplayTimeMs = 0;
    bool FTimedClose = false;
    bool FUseOldDialogStyle = false;
    std::string FExpandControlText, FCollapseControlText;
    bool FForceTopMost = false;
    int FHelpcontext = 0;
    TTaskDialogProgressState FProgressState = psNormal;
    TObject* FRunning = nullptr; // the frame while the dialog runs
};

// "\n" and "\N" become line breaks unless a second backslash stands before them ("\\n" stays "\n").
std::string TaskDialogLineBreaks(const std::string& Text);

} // namespace zf
