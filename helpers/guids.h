#pragma once
// New GUIDs as text, the system's most used identifier form.

#include <string>

namespace zf {

// A new random GUID in lower-case hexadecimal, its fields in the standard order: with compact the 32 digits
// alone (the form of object identities and temporary names, "0f8fad5bd9cb469fa16570867728950e"); otherwise
// the braced registry form "{0f8fad5b-d9cb-469f-a165-70867728950e}". Empty when the system has no random
// source.
std::string CreateGUIDString(bool compact);
std::string NewGUID(bool compact);

} // namespace zf
