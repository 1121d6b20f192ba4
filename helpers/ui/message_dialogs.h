#pragma once
// The program's messages, questions and input queries. Every message and question goes through TaskDlg,
// which shows a TfraTaskDialog modally on the main thread; the wrappers fix the title and the arguments most
// callers need. SayItOnce and AskItOnce remember the user's "don't tell / ask me again" under the settings key
// "AskOnce". A thread other than the main thread that asks waits while the main thread asks the user.

#include <cstdint>
#include <string>

#include "helpers/ui/task_dialog_frame.h"
#include "rtl/variant.h"

namespace zf {

class TPopupMenu;

// Dialog types: they choose the icon.
inline constexpr int mtWarning = 0;
inline constexpr int mtError = 1;
inline constexpr int mtInformation = 2;
inline constexpr int mtConfirmation = 3;
inline constexpr int mtCustom = 4;

// SayItOnce and AskItOnce go through TTaskDialog (its own window closing after DisplayTimeMs) when set.
extern bool VistaDialogsEnabled;

// Shows the dialog and answers its modal result (2 for Escape or the close box). Checked and CheckedRows go
// in as the starting states and come out as the final ones. Off the main thread the call waits for the main
// thread to ask; while the application terminates nothing is shown and the answer is 0.
int TaskDlg(const std::string& Caption, const std::string& Text, const std::string& SubText,
            const std::string& Details, int DlgType, TMsgDlgButtons Buttons, const TomCustomButtons& CustomButtons,
            const std::string& CheckText, bool& Checked, TomCustomButtons& CheckedRows);

void ShowMessageDlg(const Variant& Text, TMsgDlgButtons Buttons = {mbOK}, int DlgType = mtInformation);
void ShowMessageDlgSub(const Variant& Text, const std::string& SubText, TMsgDlgButtons Buttons = {mbOK},
                       int DlgType = mtInformation);
void ShowMessageDlgEx(const Variant& Text, const std::string& SubText, const std::string& Details,
                      TMsgDlgButtons Buttons = {mbOK}, int DlgType = mtInformation);
void ShowTaskMessage(const std::string& Caption, const Variant& Text, const std::string& SubText,
                     const std::string& Details, TMsgDlgButtons Buttons, int DlgType);
int AskMessageDlg(const Variant& Text, TMsgDlgButtons Buttons, int DlgType = mtConfirmation);
int AskMessageDlgSub(const Variant& Text, const std::string& SubText, TMsgDlgButtons Buttons,
                     int DlgType = mtConfirmation);
int AskMessageDlgEx(const Variant& Text, const std::string& SubText, const std::string& Details,
                    TMsgDlgButtons Buttons, int DlgType = mtConfirmation);
int AskMessageDlgChecked(const Variant& Text, const std::string& SubText, const std::string& Details,
                         const std::string& CheckText, bool& Checked, TMsgDlgButtons Buttons,
                         int DlgType = mtConfirmation);
int AskTaskMessage(const std::string& Caption, const Variant& Text, const std::string& SubText,
                   const std::string& Details, const std::string& CheckText, bool& Checked,
                   const TomCustomButtons& CustomButtons, TomCustomButtons& CheckedRows, TMsgDlgButtons Buttons,
                   int DlgType);

// CheckText "-" is the default text of the check box. True when confirmed with OK or not shown.
bool SayItOnce(const std::string& Id, const std::string& Text, const std::string& SubText = "",
               const std::string& Details = "", int DisplayTimeMs = 0, const std::string& CheckText = "-");
// Message once per Key, with the default "Don't tell me again" box (SayItOnce without further texts).
void SayOnce(const std::string& Key, const std::string& Message);
// The modal result, or the remembered one ("ID_Res_" + Id, DefaultAnswer when none) when not asked.
int AskItOnce(const std::string& Id, const std::string& Text, const std::string& SubText,
              const std::string& Details, TMsgDlgButtons Buttons, int DefaultAnswer, int DisplayTimeMs = 0,
              const std::string& CheckText = "-", int DlgType = mtConfirmation);

// Asks for one line of text; true on OK (only then Value changes). With Menu, a "..." button in the box
// pops it up; the menu's Tag holds the box while the dialog is open.
bool InputQueryDlg(const std::string& Caption, const std::string& Prompt, const std::string& SubText,
                   std::string& Value, bool Password = false, TPopupMenu* Menu = nullptr);
// Asks again while Required and the value is empty; false on Cancel.
bool InputQueryValue(const std::string& Caption, const std::string& Prompt, const std::string& SubText,
                     std::string& Value, bool Required, bool Password = false, TPopupMenu* Menu = nullptr);
bool AskName(const std::string& Caption, const std::string& Prompt, std::string& Value, bool Required,
             bool Password = false, TPopupMenu* Menu = nullptr);

} // namespace zf
