#pragma once
// Two event types of the kit that no object of its own publishes: a tick of the animation clock and a
// painting on a canvas without a rectangle. Scripts know them by these names.

#include <functional>

namespace zf {

class TObject;
class TvxCanvas;

// The time since the clock started and since its last tick, in seconds.
using TvxProcessTickEvent = std::function<void(TObject* Sender, float time, float deltaTime)>;
using TvxPaintEvent = std::function<void(TObject* Sender, TvxCanvas* Canvas)>;

} // namespace zf
