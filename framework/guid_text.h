#pragma once
// New GUIDs as text, the system's most used identifier form.

#include <string>

namespace zf {

// A new GUID in lower-case hexadecimal: with compact, the 32 digits alone (the form of object identities
// and temporary names); otherwise the braced registry form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
// Empty when the system cannot make a GUID.
std::string CreateGUIDString(bool compact);
std::string NewGUID(bool compact);

} // namespace zf
