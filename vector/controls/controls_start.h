#pragma once
// The controls' start: every control class becomes known to streams (the built-in style names them) and to
// the designer's palette by category, and the tree code learns the classes it recognises by identity. Runs
// once on the main thread after the scene layer's start (VxSceneKitInit, VxScenePaintInit); running it again
// adds nothing.

namespace zf {

class TPopupMenu;

void VxControlsKitInit();
// Frees what the start made (the shared context menus).
void VxControlsKitDone();

// The context menus all text boxes share (items tagged 2 to 6: cut, copy, paste, delete, select all) and all
// memos share (tagged 1 to 6: undo, then the same five). Made by VxControlsKitInit without captions: the box
// that opens one sets each item's caption, state and click (Items()->FindByTag), makes itself the popup
// component and pops it up; a click whose box has gone meanwhile finds PopupComponent() cleared.
extern TPopupMenu* TextBoxPopupMenu;
extern TPopupMenu* MemoPopupMenu;

} // namespace zf
