#pragma once
// Class-less routines over forms and controls: the window that owns the program's dialogs, the form or
// frame or class that holds a control, monitors, the foreground, keys and mouse, a text view's caret, the
// screen's scale, window icons from bitmaps, dialog button captions, shortened texts and enabled states.

#include <cstdint>
#include <string>

#include "platform/lcl/lcl_types.h"
#include "rtl/object.h"

typedef struct _GtkWidget GtkWidget;

namespace zf {

class TComponent;
class TControl;
class TCustomForm;
class TFrame;
class TIcon;
class TvxBitmap;
class TWinControl;

// The application's main form, the owner of every dialog; nullptr when there is none.
TCustomForm* HVZGetWinOwner();
// Its window (made when needed); nullptr when there is no main form.
GtkWidget* HVZGetWndOwner();

// The outermost form that holds Control (Control itself when IncludeSelf and it is a form).
TCustomForm* TopForm(TControl* Control, bool IncludeSelf);
// The outermost frame that holds Control: walking up the parents, the frame with no frame above it, so in a
// dialog that stacks frames the one at the bottom of the stack, which holds the others.
TFrame* TopFrame(TControl* Control);
// The nearest form that holds Control, parented or not.
TCustomForm* ParentForm(TControl* Control);
// Walking up the parents (Control excluded): the first control of AClass or a class derived from it.
TControl* TopClass(TControl* Control, TClass AClass);
TControl* ParentControlClass(TControl* Control, TClass AClass);
// Walking up the owners (Component excluded): the first component of AClass or derived.
TComponent* TopOwnerClass(TComponent* Component, TClass AClass);

// Restores Form and makes it the active window; false at once while no window of the application is
// active (the desktop's foreground is left alone), else whether Form is the active window at the end.
bool ForceForegroundWindow(TCustomForm* Form);
// Moves Form to the monitor of that index, keeping its relative place (centred forms are centred there).
void ForceFormToMonitor(TCustomForm* Form, int Monitor);
// Whether the desktop's screen saver runs (asked over the session bus); false when nobody answers.
bool ScreenSaverRunning();

// The logical pixels per inch; 0 until WindowsPaintScale reads the screen's. A value set by hand stays.
extern int WindowsPixelsPerInch;
double WindowsPaintScale();

bool IsMouseOverControl(TControl* Control);
// 0 left, 1 right, 2 middle (logical buttons, after the user's swap); other values false.
bool IsMouseButtonDown(int Button);

// Hands a key press and release (virtual key code, shift state) to Control as if typed, then lets the
// application handle what is pending. Extended has no meaning here.
void SimulateKey(TWinControl* Control, uint16_t Key, lcl::TShiftState Shift, bool Extended = false);
void PostKeyToWindow(TWinControl* Control, uint16_t Key, lcl::TShiftState Shift, bool Extended = false);
// The caret of a text field: X its column, Y its line, both counted from 0 in characters. A control or
// widget that edits no text answers (0, 0).
lcl::TPoint GetMemoCaretPos(TWinControl* Control);
lcl::TPoint GetCaretPosOfHandle(GtkWidget* Wnd);
// A shortcut (key code with 8192 Shift, 16384 Ctrl, 32768 Alt, 4096 Meta) split into key and shift state.
void ShortCutToKeyAndShift(uint16_t ShortCut, uint16_t& Key, lcl::TShiftState& Shift);

// A new window icon of the desktop's icon size with Bitmap stretched into it; the bitmap's transparent
// pixels are the icon's mask. The caller owns the icon; nullptr for no bitmap.
TIcon* BitmapToIcon(TvxBitmap* Bitmap);

// The translated caption of a dialog button kind (0 Yes ... 11 Close); empty for other values.
std::string ButtonCaption(int Kind);
// Text cut to MaxLength characters (at least 1), Ellipsis added at the end (AtEnd) or the start.
std::string ShortStringStyle(const std::string& Text, int MaxLength, bool AtEnd, const std::string& Ellipsis);
void SetState(TControl* Control, bool Enabled);
void Enable(TControl* Control);
void Disable(TControl* Control);
// Value rounded to 12 decimal places, ties to even.
double SafeTime(double Value);

} // namespace zf
