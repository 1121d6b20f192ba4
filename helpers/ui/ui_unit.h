#pragma once
// Start and end of the helper library's window services: the dialogs' switches and pictures, the clipboard
// formats, the shared drag source, the desktop notices and the display's screen size for SystemInfoString.

namespace zf {

void InitHelperUi();
// The control set's information messages shown as message dialogs.
void InitControlSetMessages();
// The thread services' information dialogs (failed queues, raised errors, sign-in notes) and the failures of
// RunApp and RunAppAndWait shown as message dialogs; DoneServiceMessages sends them back to their defaults.
void InitServiceMessages();
void DoneServiceMessages();
void DoneHelperUi();

} // namespace zf
