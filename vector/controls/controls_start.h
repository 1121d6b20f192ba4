#pragma once
// The controls' start: every control class becomes known to streams (the built-in style names them) and to
// the designer's palette by category, and the tree code learns the classes it recognises by identity. Runs
// once on the main thread after the scene layer's start (VxSceneKitInit, VxScenePaintInit); running it again
// adds nothing.

namespace zf {

void VxControlsKitInit();

} // namespace zf
