#pragma once
// Per-pixel alpha on a form's window: what its controls paint with alpha shows the desktop through it.

namespace zf {

class TCustomForm;

// Gives the form's window an RGBA visual and no background of GTK's own; a window already made is made again
// (shown again when it was). False when the screen has no RGBA visual or there is no form.
bool SetWindowPerPixelAlpha(TCustomForm* Form);

} // namespace zf
