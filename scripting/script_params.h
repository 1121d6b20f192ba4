#pragma once
// Parameters handed to scripts as text, one "name=value" line each, turned into named values.

#include <string>

namespace zf {

class TcvElement;
class TObject;

// Adds to element one child per line of text: named by the text before the first "=" (trimmed), values
// without a name as "Param1", "Param2", ..., and a repeated name followed by a number. The value is the text
// after the first "=" (the whole line without one); with a context (a picture) a value holding macros is
// expanded for it.
void PassScriptParams(const std::string& text, TcvElement* element, TObject* context);

} // namespace zf
