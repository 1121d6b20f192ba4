#pragma once
// The event of the editors whose frame fades in on hover and focus: AOpacity is the frame's new opacity.

#include <functional>

#include "rtl/object.h"

namespace zf {

using TvxOpacityEvent = std::function<void(TObject* Sender, float AOpacity)>;

} // namespace zf
