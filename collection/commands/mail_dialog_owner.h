#pragma once
// The window that owns the mail program's dialogs when pictures are handed to it.

#include <cstdint>

namespace zf {

// The X window id of the active top-level window, else of the application's main form; 0 without a shown
// window (or without a display).
uint32_t MailDialogOwner();

} // namespace zf
