/*
 * Shows messages, questions and text inputs as modal dialogs and returns what the user answered.
 * The message and question routines fill in defaults and pass the call down to TaskDlg, which runs
 * ShowTaskDialog through AskOnMainThread; a caller on another thread waits there for the answer.
 * The questions that can be silenced hand a lambda to AskItOnceWith or SayItOnceWith, which decide
 * whether it runs and store the outcome. Text input goes the same way to the main thread, with
 * TfraInputQuery as its window. Results passed by reference are written while the caller waits, so
 * they may be its local variables.
 */
#include "helpers/ui/message_dialogs.h"

#include "framework/trace.h"
#include "framework/translation.h"
#include "helpers/number_texts.h"
#include "helpers/ui/ask_once.h"
#include "helpers/ui/input_query_frame.h"
#include "helpers/ui/task_dialog.h"
#include "helpers/ui/window_helpers.h"
#include "platform/lcl/application.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "rtl/main_queue.h"
#include "vector/controls/text_box.h"

namespace zf {

// Read only by SayItOnce and AskItOnce: true shows their question with TTaskDialog, false with
// TfraTaskDialog. TaskDlg uses TfraTaskDialog either way.
bool VistaDialogsEnabled = false;

namespace {

bool AppTerminating() { return Application && Application->Terminated(); }

// The screen cursor is the arrow while a dialog is up.
struct TArrowCursor {
    // Initialised before the constructor body sets the arrow, so it holds the cursor from before
    // the dialog. The destructor restores it when an exception leaves the dialog, too.
    TCursor Saved = ScreenCursor();
    TArrowCursor() { SetScreenCursor(lcl::crDefault); }
    ~TArrowCursor() { SetScreenCursor(Saved); }
};

// Must run on the main thread; callers get there through AskOnMainThread. Checked and CheckedRows
// work both ways: they set up the dialog and come back as the user left them, whichever button
// closed it.
int ShowTaskDialog(const std::string& Caption, const std::string& Text, const std::string& SubText,
                   const std::string& Details, int DlgType, TMsgDlgButtons Buttons,
                   const TomCustomButtons& CustomButtons, const std::string& CheckText, bool& Checked,
                   TomCustomButtons& CheckedRows) {
    TArrowCursor arrow;
    // A dialog may be wanted before the program has created its Application.
    if (!Application) InitApplication();
    Owned<TfraTaskDialog> frame(Create<TfraTaskDialog>(HVZGetWinOwner()));
    frame->SetCaption(Caption);
    frame->SetText(Text);
    frame->SetSubText(SubText);
    frame->SetInfoText(Details);
    frame->SetDlgType(DlgType);
    frame->SetButtons(Buttons);
    frame->SetCheckText(CheckText);
    frame->SetChecked(Checked);
    frame->SetCustomButtons(CustomButtons, CheckedRows);
    // Cleared only after SetCustomButtons has received the incoming rows, and before
    // GetCheckedRows fills in the new ones.
    CheckedRows.clear();
    int result = frame->ShowModal();
    Checked = frame->Checked();
    frame->GetCheckedRows(CheckedRows);
    return result;
}

void RepaintForms() {
    // A form without a window handle has nothing on screen to repaint, so it is passed over.
    for (TCustomForm* form : ScreenForms())
        if (form->HandleAllocated()) form->Invalidate();
}

std::string TextOf(const Variant& value) { return Val(value).AsString(); }

} // namespace

int TaskDlg(const std::string& Caption, const std::string& Text, const std::string& SubText,
            const std::string& Details, int DlgType, TMsgDlgButtons Buttons, const TomCustomButtons& CustomButtons,
            const std::string& CheckText, bool& Checked, TomCustomButtons& CheckedRows) {
    // Only leaves a trace for debugging. The call still goes on to AskOnMainThread, which answers
    // 0 without showing anything while the application ends.
    if (AppTerminating() && IsDebugging()) DebugLog("OMPublic", "TaskDlg call on terminated application: " + Text, 0);
    return AskOnMainThread([&] {
        return ShowTaskDialog(Caption, Text, SubText, Details, DlgType, Buttons, CustomButtons, CheckText, Checked,
                              CheckedRows);
    });
}

void ShowMessageDlg(const Variant& Text, TMsgDlgButtons Buttons, int DlgType) {
    ShowMessageDlgEx(Text, "", "", Buttons, DlgType);
}

void ShowMessageDlgSub(const Variant& Text, const std::string& SubText, TMsgDlgButtons Buttons, int DlgType) {
    ShowMessageDlgEx(Text, SubText, "", Buttons, DlgType);
}

void ShowMessageDlgEx(const Variant& Text, const std::string& SubText, const std::string& Details,
                      TMsgDlgButtons Buttons, int DlgType) {
    ShowTaskMessage(TranslateText("Information"), Text, SubText, Details, Buttons, DlgType);
}

void ShowTaskMessage(const std::string& Caption, const Variant& Text, const std::string& SubText,
                     const std::string& Details, TMsgDlgButtons Buttons, int DlgType) {
    bool checked = false;
    TomCustomButtons checkedRows;
    // The answer and both output arguments are dropped: a message has no check box text and no
    // custom buttons.
    TaskDlg(Caption, TextOf(Text), SubText, Details, DlgType, Buttons, {}, "", checked, checkedRows);
    // Forms belong to the main thread, so a call from another thread leaves out the repaint.
    if (IsMainThread()) RepaintForms();
}

int AskMessageDlg(const Variant& Text, TMsgDlgButtons Buttons, int DlgType) {
    return AskMessageDlgEx(Text, "", "", Buttons, DlgType);
}

int AskMessageDlgSub(const Variant& Text, const std::string& SubText, TMsgDlgButtons Buttons, int DlgType) {
    return AskMessageDlgEx(Text, SubText, "", Buttons, DlgType);
}

int AskMessageDlgEx(const Variant& Text, const std::string& SubText, const std::string& Details,
                    TMsgDlgButtons Buttons, int DlgType) {
    bool checked = false;
    // checked only fills the parameter; with an empty check text its value is of no interest here.
    return AskMessageDlgChecked(Text, SubText, Details, "", checked, Buttons, DlgType);
}

int AskMessageDlgChecked(const Variant& Text, const std::string& SubText, const std::string& Details,
                         const std::string& CheckText, bool& Checked, TMsgDlgButtons Buttons, int DlgType) {
    TomCustomButtons checkedRows;
    return AskTaskMessage(TranslateText("Info"), Text, SubText, Details, CheckText, Checked, {}, checkedRows,
                          Buttons, DlgType);
}

int AskTaskMessage(const std::string& Caption, const Variant& Text, const std::string& SubText,
                   const std::string& Details, const std::string& CheckText, bool& Checked,
                   const TomCustomButtons& CustomButtons, TomCustomButtons& CheckedRows, TMsgDlgButtons Buttons,
                   int DlgType) {
    int result = TaskDlg(Caption, TextOf(Text), SubText, Details, DlgType, Buttons, CustomButtons, CheckText, Checked,
                         CheckedRows);
    if (IsMainThread()) RepaintForms();
    return result;
}

bool SayItOnce(const std::string& Id, const std::string& Text, const std::string& SubText,
               const std::string& Details, int DisplayTimeMs, const std::string& CheckText) {
    // The lambda runs only when the message is not silenced, and then already on the main thread,
    // so it calls ShowTaskDialog directly instead of TaskDlg. It may capture by reference because
    // SayItOnceWith returns only after it has finished.
    return SayItOnceWith(Id, CheckText, [&](const std::string& checkText, bool& checked) {
        // DisplayTimeMs has an effect only in the TTaskDialog branch below.
        if (!VistaDialogsEnabled) {
            TomCustomButtons checkedRows;
            return ShowTaskDialog(TranslateText("Info"), Text, SubText, Details, mtConfirmation, {mbOK}, {}, checkText,
                                  checked, checkedRows);
        }
        auto dialog = MakeOwned<TTaskDialog>();
        dialog->SetTitle("Info");
        dialog->SetInstruction(Text);
        dialog->SetContent(SubText);
        dialog->SetExpandedtext(Details);
        dialog->SetCommonButtons({mbOK});
        dialog->SetIcon(TTaskDialog::IconInformation);
        dialog->SetVerificationtext(checkText);
        dialog->SetDisplayTimeMs(DisplayTimeMs);
        int result = dialog->Execute();
        // The state of the box is known only after Execute; SayItOnceWith stores it under the Id.
        checked = dialog->VerifyResult();
        return result;
    });
}

// Key serves as the Id, so messages that share a Key are silenced together. The answer is dropped.
void SayOnce(const std::string& Key, const std::string& Message) {
    SayItOnce(Key, Message);
}

int AskItOnce(const std::string& Id, const std::string& Text, const std::string& SubText,
              const std::string& Details, TMsgDlgButtons Buttons, int DefaultAnswer, int DisplayTimeMs,
              const std::string& CheckText, int DlgType) {
    // The stored answer comes back without the lambda when the question is silenced. Otherwise the
    // lambda's result is stored with the state of the box, unless it is mrNone, which counts as no
    // answer and gives DefaultAnswer.
    return AskItOnceWith(Id, DefaultAnswer, CheckText, [&](const std::string& checkText, bool& checked) {
        if (!VistaDialogsEnabled) {
            TomCustomButtons checkedRows;
            return ShowTaskDialog(TranslateText("Info"), Text, SubText, Details, DlgType, Buttons, {}, checkText,
                                  checked, checkedRows);
        }
        auto dialog = MakeOwned<TTaskDialog>();
        dialog->SetTitle("Info");
        dialog->SetInstruction(Text);
        dialog->SetContent(SubText);
        dialog->SetExpandedtext(Details);
        dialog->SetCommonButtons(Buttons);
        // Every type except mtWarning gets the question icon in this branch.
        dialog->SetIcon(DlgType == mtWarning ? TTaskDialog::IconWarning : TTaskDialog::IconQuestion);
        dialog->SetVerificationtext(checkText);
        dialog->SetDisplayTimeMs(DisplayTimeMs);
        int result = dialog->Execute();
        checked = dialog->VerifyResult();
        // A dialog that closed by its timer answers DefaultAnswer. AskItOnceWith cannot tell this
        // from a click, so it stores that answer as well.
        return dialog->TimedClose() ? DefaultAnswer : result;
    });
}

namespace {

// Value is the text shown at first and is overwritten only on OK; any other way of closing leaves
// it as it was and returns false.
bool ShowInputQuery(const std::string& Caption, const std::string& Prompt, const std::string& SubText,
                    std::string& Value, bool Password, TPopupMenu* Menu) {
    TArrowCursor arrow;
    if (!Application) InitApplication();
    Owned<TfraInputQuery> frame(Create<TfraInputQuery>(HVZGetWinOwner()));
    frame->SetCaption(Caption);
    frame->SetPrompt(Prompt);
    frame->SetValue(Value);
    frame->SetSubText(SubText);
    // The menu's handlers find the value box through its Tag (a live-object handle) while the dialog is up.
    struct TTagScope {
        TPopupMenu* Menu;
        int64_t Saved;
        // tag is declared after frame and so destroyed before it: the menu has its old Tag back
        // before the value box is freed, on OK, on Cancel and on an exception alike.
        ~TTagScope() {
            if (Menu) Menu->SetTag(Saved);
        }
    } tag{Menu, Menu ? Menu->Tag() : 0};
    if (Menu) {
        // Set before the dialog opens, so the menu's handlers find the box from the first click
        // on.
        Menu->SetTag(ObjectHandle(frame->ValueBox()));
        frame->SetMenu(Menu);
    }
    frame->ValueBox()->SetPassword(Password);
    frame->PrepareModal({mbOK, mbCancel});
    if (frame->ShowModal() != mrOk) return false;
    Value = frame->Value();
    return true;
}

} // namespace

bool InputQueryDlg(const std::string& Caption, const std::string& Prompt, const std::string& SubText,
                   std::string& Value, bool Password, TPopupMenu* Menu) {
    // The bool travels as 1 or 0 because AskOnMainThread returns an int. Its 0 for an ending
    // application therefore reads like Cancel.
    return AskOnMainThread([&] { return ShowInputQuery(Caption, Prompt, SubText, Value, Password, Menu) ? 1 : 0; }) == 1;
}

bool InputQueryValue(const std::string& Caption, const std::string& Prompt, const std::string& SubText,
                     std::string& Value, bool Required, bool Password, TPopupMenu* Menu) {
    // Asks again while a required value comes back empty, so the user leaves with a text or by
    // cancelling. When Required is false, the first OK ends the loop even with an empty text. An
    // ending application gives false from InputQueryDlg, so the loop cannot hold it up.
    while (true) {
        if (!InputQueryDlg(Caption, Prompt, SubText, Value, Password, Menu)) return false;
        if (!Value.empty() || !Required) return true;
    }
}

bool AskName(const std::string& Caption, const std::string& Prompt, std::string& Value, bool Required,
             bool Password, TPopupMenu* Menu) {
    return InputQueryValue(Caption, Prompt, "", Value, Required, Password, Menu);
}

} // namespace zf
