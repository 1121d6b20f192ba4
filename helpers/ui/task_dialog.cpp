#include "helpers/ui/task_dialog.h"

#include <algorithm>

#include "framework/translation.h"
#include "helpers/ui/task_dialog_frame.h"
#include "platform/lcl/application.h"
#include "platform/lcl/timers.h"
#include "vector/controls/indicators.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/tick.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TTaskDialog)

std::string TaskDialogLineBreaks(const std::string& Text) {
    std::string result;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\\' && i + 1 < Text.size()) {
            char next = Text[i + 1];
            if (next == '\\' && i + 2 < Text.size() && (Text[i + 2] == 'n' || Text[i + 2] == 'N')) {
                result += '\\';
                result += Text[i + 2];
                i += 2;
                continue;
            }
            if (next == 'n' || next == 'N') {
                result += "\r\n";
                ++i;
                continue;
            }
        }
        result += Text[i];
    }
    return result;
}

namespace {

// "&" marks an access letter in a caption ("&&" is an "&"); the frame chooses its letters itself.
std::string WithoutAccessMarks(const std::string& text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                result += '&';
                ++i;
            }
            continue;
        }
        result += text[i];
    }
    return result;
}

} // namespace

namespace {

// The progress range and position: one dialog runs at a time.
int gMinProgressBar = 0;
int gMaxProgressBar = 100;
int gProgressPos = 0;

} // namespace

TTaskDialog::TTaskDialog(TComponent* AOwner) : TComponent(AOwner) {}

int TTaskDialog::MinProgressBar() const { return gMinProgressBar; }
void TTaskDialog::SetMinProgressBar(int Value) { gMinProgressBar = Value; }
int TTaskDialog::MaxProgressBar() const { return gMaxProgressBar; }
void TTaskDialog::SetMaxProgressBar(int Value) { gMaxProgressBar = Value; }

void TTaskDialog::AddCustombutton(const std::string& AText) {
    FCustomButtons.push_back(
        {100 + static_cast<int>(FCustomButtons.size()), WithoutAccessMarks(TaskDialogLineBreaks(AText))});
}

void TTaskDialog::AddRadiobutton(const std::string& AText) {
    FRadioButtons.push_back({200 + static_cast<int>(FRadioButtons.size()), AText});
}

void TTaskDialog::ClearAll() {
    ClearCommonButtons();
    ClearCustomButtons();
    ClearRadioButtons();
    FTitle.clear();
    FInstruction.clear();
    FContent.clear();
    FExpandedtext.clear();
    FVerificationtext.clear();
    FFooter.clear();
    FIcon = FFootericon = 0;
    FVerifyResult = false;
    FOptions = {doHyperlinks};
    OnTimerUpdate = nullptr;
    OnDialogProgress = nullptr;
    FHelpcontext = 0;
    FDefaultButton = FDefaultRadioButton = -1;
    FDefaultCheckboxChecked = false;
    FProgressState = psNormal;
    gMinProgressBar = 0;
    gMaxProgressBar = 100;
    FRadioButtonResult = -1;
}

namespace {

// A modal loop ends only on a result other than 0: a click on button 0 (the timer's close) ends it with
// this stand-in, and Execute answers 0.
constexpr int NoButtonResult = -1;

} // namespace

void TTaskDialog::EnableButton(int ANumber, bool AEnable) {
    if (auto* frame = dynamic_cast<TfraTaskDialog*>(FRunning)) frame->EnableResult(ANumber, AEnable);
}

void TTaskDialog::ClickButton(int ANumber) {
    auto* frame = dynamic_cast<TfraTaskDialog*>(FRunning);
    if (!frame) return;
    FRunning = nullptr; // one click ends the dialog
    frame->Finalize(ANumber == 0 ? NoButtonResult : ANumber);
}

namespace {

int DlgTypeOfIcon(int icon) {
    switch (icon) {
    case TTaskDialog::IconError: return 1;
    case TTaskDialog::IconQuestion: return 3;
    case TTaskDialog::IconWarning: return 0;
    case TTaskDialog::IconInformation: return 2;
    default: return 4;
    }
}

} // namespace

int TTaskDialog::Execute() {
    gProgressPos = 0;
    FVerifyResult = FDefaultCheckboxChecked;
    FTimedClose = false;
    if (FDisplayTimeMs > 0)
        FOptions.Include(doTimer);
    else
        FOptions.Exclude(doTimer);
    if (!Application) InitApplication();
    Owned<TfraTaskDialog> frame(Create<TfraTaskDialog>(nullptr));
    std::string title = FTitle.empty() && Application ? Application->Title() : FTitle;
    std::string content = TaskDialogLineBreaks(FContent);
    if (!FFooter.empty()) content += (content.empty() ? "" : "\r\n\r\n") + FFooter;
    frame->SetCaption(title);
    frame->SetText(TaskDialogLineBreaks(FInstruction));
    frame->SetSubText(content);
    frame->SetInfoText(TaskDialogLineBreaks(FExpandedtext));
    frame->SetDetailsCaptions(FExpandControlText, FCollapseControlText);
    frame->SetStayOnTop(FForceTopMost);
    frame->SetDlgType(DlgTypeOfIcon(FIcon));
    TMsgDlgButtons common = FCommonButtons;
    common.Exclude(mbClose); // not offered
    frame->SetButtons(common);
    frame->SetCheckText(FVerificationtext);
    frame->SetChecked(FVerifyResult);
    TomCustomButtons rows, checked;
    for (const TTaskDialogButton& b : FCustomButtons) rows.push_back({b.Text, b.Number, b.Number == FDefaultButton, false});
    for (const TTaskDialogButton& b : FRadioButtons) {
        rows.push_back({b.Text, b.Number, false, true});
        if (b.Number == FDefaultRadioButton) checked.push_back(rows.back());
    }
    frame->SetCustomButtons(rows, checked);

    const bool progress = FOptions.Contains(doProgressBar);
    TvxProgressBar* bar = progress ? frame->ShowProgressBar(gMinProgressBar, gMaxProgressBar) : nullptr;
    Owned<TTimer> timer;
    if (progress || FOptions.Contains(doTimer)) {
        timer.reset(Create<TTimer>(nullptr));
        uint64_t started = GetTickCount64();
        TfraTaskDialog* shown = frame.get();
        timer->SetInterval(200);
        timer->SetOnTimer([this, started, shown, bar](TObject*) {
            if (bar) {
                ProgressTick(shown, bar);
                return;
            }
            int elapsed = static_cast<int>(GetTickCount64() - started);
            if (OnTimerUpdate) OnTimerUpdate(this, elapsed, false);
            if (elapsed >= FDisplayTimeMs) {
                FTimedClose = true;
                ClickButton(0);
                return;
            }
            shown->SetSubText(Format("%d sec(s)", {(FDisplayTimeMs - elapsed) / 1000}));
        });
        timer->SetEnabled(true);
    }
    FRunning = frame.get();
    int result = frame->ShowModal();
    if (result == NoButtonResult) result = 0;
    FRunning = nullptr;
    if (timer) timer->SetEnabled(false);
    FVerifyResult = frame->Checked();
    TomCustomButtons checkedRows;
    frame->GetCheckedRows(checkedRows);
    FRadioButtonResult = -1;
    for (const TomCustomButton& row : checkedRows)
        if (row.ModalResult >= 200) {
            FRadioButtonResult = row.ModalResult;
            break;
        }
    ClearRadioButtons();
    ClearCommonButtons();
    ClearCustomButtons();
    return result;
}

void TTaskDialog::ProgressTick(TfraTaskDialog* Frame, TvxProgressBar* Bar) {
    // The handler moves the bar; without one it stays at the range's start.
    TTaskDialogProgressState state = FProgressState;
    if (OnDialogProgress) OnDialogProgress(this, gProgressPos, state);
    FProgressState = state;
    gProgressPos = std::clamp(gProgressPos, std::min(gMinProgressBar, gMaxProgressBar),
                              std::max(gMinProgressBar, gMaxProgressBar));
    if (gMaxProgressBar != gMinProgressBar)
        Frame->SetSubText(IntToStr(static_cast<int>(static_cast<double>(gProgressPos) /
                                                     (gMaxProgressBar - gMinProgressBar) * 100)) +
                          TranslateText("% done"));
    Bar->SetValue(static_cast<float>(gProgressPos));
}

int TTaskDialog::ProgressDialog(
    const std::string& ATitle, const std::string& AInstruction,
    std::function<void(TObject* Sender, int& Pos, TTaskDialogProgressState& State)> AOnDialogProgress) {
    ClearAll();
    FTitle = ATitle;
    FInstruction = AInstruction;
    FOptions.Include(doProgressBar);
    FCommonButtons = {mbCancel};
    OnDialogProgress = std::move(AOnDialogProgress);
    return Execute();
}

int TTaskDialog::TaskDialog(int AIcon, const std::string& ATitle, const std::string& AInstruction,
                            const std::string& AContent, const std::string& AExpandedtext,
                            TMsgDlgButtons ACommonButtons, const std::vector<std::string>& ACustomButtons,
                            int AFooterIcon, const std::string& AFooter) {
    ClearAll();
    FTitle = ATitle.empty() && Application ? Application->Title() : ATitle;
    FIcon = AIcon;
    FCommonButtons = ACommonButtons.Empty() && ACustomButtons.empty() ? TMsgDlgButtons{mbOK} : ACommonButtons;
    for (const std::string& text : ACustomButtons) AddCustombutton(text);
    FInstruction = AInstruction;
    FContent = AContent;
    FExpandedtext = AExpandedtext;
    FFootericon = AFooterIcon;
    FFooter = AFooter;
    return Execute();
}

int TTaskDialog::ShowMessage(const std::string& AInstruction, const std::string& AContent,
                             const std::string& AExpandedtext, const std::string& AFooter) {
    return TaskDialog(IconInformation, "", AInstruction, AContent, AExpandedtext, {}, {}, 0, AFooter);
}

int TTaskDialog::ShowInfoMessage(const std::string& AInstruction, const std::string& AContent,
                                 const std::string& AExpandedtext) {
    return TaskDialog(IconInformation, "", AInstruction, AContent, AExpandedtext, {}, {}, 0, "");
}

int TTaskDialog::ShowErrorMessage(const std::string& AInstruction, const std::string& AContent,
                                  const std::string& AExpandedtext) {
    return TaskDialog(IconError, "", AInstruction, AContent, AExpandedtext, {}, {}, 0, "");
}

int TTaskDialog::ShowWarningMessage(const std::string& AInstruction, const std::string& AContent,
                                    const std::string& AExpandedtext) {
    return TaskDialog(IconWarning, "", AInstruction, AContent, AExpandedtext, {}, {}, 0, "");
}

int TTaskDialog::ShowConfirmMessage(const std::string& AInstruction, const std::string& AContent,
                                    const std::string& AExpandedtext) {
    return TaskDialog(IconQuestion, "", AInstruction, AContent, AExpandedtext, {}, {}, 0, "");
}

int TTaskDialog::VerifyYesNo(const std::string& ATitle, const std::string& AInstruction,
                             const std::string& AContent) {
    return TaskDialog(IconQuestion, ATitle, AInstruction, AContent, "", {mbYes, mbNo}, {}, 0, "");
}

int TTaskDialog::VerifyYesNoCancel(const std::string& ATitle, const std::string& AInstruction,
                                   const std::string& AContent) {
    return TaskDialog(IconQuestion, ATitle, AInstruction, AContent, "", {mbYes, mbNo, mbCancel}, {}, 0, "");
}

int TTaskDialog::VerifySave(const std::string& ATitle) {
    int result = TaskDialog(IconQuestion, ATitle, TranslateText("Do you want to save your work?"),
                            TranslateText("If you wish to keep any changes you should save your work."), "", {},
                            {TranslateText("&Save"), TranslateText("&Don't save"), TranslateText("&Cancel")}, 0, "");
    switch (result) {
    case 100: return mrYes;
    case 101: return mrNo;
    case 102: return mrCancel;
    default: return result;
    }
}

} // namespace zf
