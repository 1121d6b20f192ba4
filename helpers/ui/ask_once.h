#pragma once
// The rules of questions that the user can silence and of questions asked from any thread.
//
// A question with a "don't ask me again" box remembers under the settings key "AskOnce": "ID" + Id (true:
// do not ask again) and "ID_Res_" + Id (the last answer). A message with a "don't tell me again" box
// remembers "ID" + Id only. Only the main thread shows windows: a question from another thread waits while
// the main thread asks it; while the application ends nobody is asked and nothing is remembered.

#include <functional>
#include <string>

namespace zf {

// Asks on the main thread and answers what the user answered: at once on the main thread, else the calling
// thread waits for the main thread to ask. While the application terminates: 0 (no answer), ask not called.
int AskOnMainThread(const std::function<int()>& Ask);

// The asker of AskItOnceWith and SayItOnceWith: shows the question with the check box text and answers the
// modal result; Checked goes in unchecked and comes out as the box was left.
using TAskOnceProc = std::function<int(const std::string& CheckText, bool& Checked)>;

// CheckText "-": the translated default "Don't ask me again". The remembered answer (DefaultAnswer when
// none was stored) when the question is silenced; else the answer of Ask (asked on the main thread), which
// is remembered with the state of the box. Nothing is remembered when nobody was asked.
int AskItOnceWith(const std::string& Id, int DefaultAnswer, const std::string& CheckText, const TAskOnceProc& Ask);
// CheckText "-": the translated default "Don't tell me again". True when the message is silenced (not
// shown) or Ask answered OK (1); the box's state is remembered.
bool SayItOnceWith(const std::string& Id, const std::string& CheckText, const TAskOnceProc& Ask);

} // namespace zf
