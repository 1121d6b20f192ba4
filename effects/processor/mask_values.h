#pragma once
// For the processor's own sources: the filter that masks naming files hand their expanded values through.

#include <string>

namespace zf {

class TObject;

// A value taken from the picture's metadata may not lead out of the folder the user's mask names: "/", "\"
// and ".." are dropped from it. The macros of the picture's own location ("%File...") keep their values.
void KeepValueInFolder(TObject* sender, const std::string& name, std::string& text);

} // namespace zf
