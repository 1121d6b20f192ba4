#pragma once
// MessageCallout: a message with icon, title and markup text shown in a call-out beside a control, for
// user scripts.

#include <cstdint>
#include <string>

#include "controls/callout_popup.h"

namespace zf {

class TvxBitmap;

// Icon: 0 warning, 1 error, 2 information, 3 confirmation, 4 none. Answers nullptr for a target outside a
// scene with a root and a scene control.
TvxMessageCallout* MessageCallout(TvxVisualObject* Target, const std::string& Text, const std::string& Caption,
                                  TvxCalloutPosition Position, int Icon, TvxBitmap* Bitmap, bool DisableScene,
                                  uint32_t AutoCloseDelay, bool ScreenCenter, bool Modal, bool Translucent);

} // namespace zf
