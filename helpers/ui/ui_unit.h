#pragma once
// Start and end of the helper library's window services: the dialogs' switches and pictures, the shared
// drag source and the desktop notices.

namespace zf {

void InitHelperUi();
// The control set's information messages shown as message dialogs.
void InitControlSetMessages();
void DoneHelperUi();

} // namespace zf
