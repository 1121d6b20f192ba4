#pragma once
// The window-toolkit libraries for scripts: Controls (TControl, TWinControl), Forms (TForm), StdCtrls
// (TButton), ComCtrls (progress, track and up-down bars, list and tree views, page controls, status and tool
// bars), ExtCtrls (TTimer), Menus (TMenuItem, TPopupMenu) and Dialogs (TOpenDialog, TColorDialog), bound
// over the platform's controls. Windows belong to the main thread: a call from a script running on another thread
// fails with kMainThreadError. Script routines assigned to events run after the handler the object had
// before.

namespace zf {

inline constexpr char kMainThreadError[] = "Controls can only be used from the main thread";

// Registers the libraries by name (once a process); scripts then name them in uses.
void RegisterWindowLibraries();

} // namespace zf
