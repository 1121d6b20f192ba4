#pragma once
// The screen as a whole: its resolution, its monitors, the forms it shows, the pointer's buttons, the
// keyboard's modifiers, the cursor shown over every form, the bell, and the detection of a drag start.

#include <vector>

#include "platform/lcl/lcl_types.h"

namespace zf {

class TCustomForm;
class TWinControl;

// The logical pixels per inch of the screen; 96 when the display tells none (or there is no display).
int ScreenPixelsPerInch();

// The monitors, in the display's order; their bounds in screen pixels. Without a display: none.
int DisplayMonitorCount();
lcl::TRect DisplayMonitorBounds(int Index);
// The monitor that shows most of form (the one at its centre before it has a window); 0 without a display.
int DisplayMonitorOfForm(const TCustomForm* Form);

// The forms that have a window, in the window system's order of top-level windows.
std::vector<TCustomForm*> ScreenForms();

// Whether a pointer button is held now (lcl buttons: logical left, right and middle, after the user's swap
// of the buttons).
bool PointerButtonDown(lcl::TMouseButton Button);
// The Shift, Alt, Ctrl and Super (the Windows key) modifiers held now.
lcl::TShiftState KeyboardShiftState();

// The cursor shown over every form (crDefault: each control's own); forms shown later take it too.
TCursor ScreenCursor();
void SetScreenCursor(TCursor Value);

// Rings the display's bell.
void Beep();

// True when the user, holding a mouse button pressed at Point (Window's client pixels), drags: the pointer
// leaves the rectangle of the system's drag threshold around Point after at least 200 ms. False when the
// button is released first (the release still reaches Window) or the drag is cancelled. True at once for no
// Window. Events keep being handled meanwhile.
bool DetectDrag(TWinControl* Window, lcl::TPoint Point);

} // namespace zf
