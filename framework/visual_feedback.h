#pragma once
// Short on-screen feedback messages: "VisualFeedback" on a notifier of its own, to which the control set's
// visual-feedback layout listens. Payload: an element with the children "Text" (a wide string) and "DisplayMs"
// (a floating-point number of milliseconds); Sender none.

#include <string>

#include "framework/notifier.h"

namespace zf {

// The notifier of feedback messages, made on first use.
TxomNotifier* VisualFeedbackNotifier();
// Frees it; a later VisualFeedbackNotifier() makes a new one.
void DoneVisualFeedbackNotifier();

// With async the message is queued on the second broadcast queue without delay; otherwise it is broadcast at
// once, and the receivers have run when this returns.
void ShowVisualFeedback(const std::string& text, double displayMs, bool async);

} // namespace zf
