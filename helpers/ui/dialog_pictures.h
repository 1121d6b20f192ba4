#pragma once
// The pictures of the message dialogs, drawn here and kept as PNG resources of the program: the four
// 64 x 64 icons of a task dialog ("TaskIconWarning", "TaskIconError", "TaskIconInformation",
// "TaskIconConfirmation"), the 24 x 24 arrow of its rows ("TaskRowArrow") and the 64 x 64 picture of the
// input query ("InputQueryPicture").

#include <string>

namespace zf {

// PNG bytes of one of the pictures; empty for another name.
std::string DrawDialogPicture(const std::string& Name);
// Registers every picture as a resource of type "PNG" (once).
void RegisterDialogPictures();

} // namespace zf
