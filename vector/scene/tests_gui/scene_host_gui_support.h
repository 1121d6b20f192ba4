#pragma once
// What the scene window tests share: the application and the kit started once, a loop pump, a form, and
// the screen's pixels.

#include <functional>
#include <ostream>

#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"
#include "vector/core/bitmap.h"

namespace zf {
class TvxBackground;
class TvxCustomScene;
class TvxScene;
}

namespace zf::testing_scene {

// Starts the application, the kit with its real canvas and the kit timers' loop tick, once per process.
void StartSceneGui();
// Runs the loop for ms milliseconds of wall time.
void Pump(int ms);
// Runs the loop until done() or timeoutMs passed; answers done(). The bound is generous: the tests run side by
// side with many others, and a busy machine may take seconds to deliver an event.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000);
// Runs the loop until what the scene shows has come to rest, the picture a user looks at: every shown control
// has its style (applied at its first paint), no animation runs (a style brought into its control's present
// state fades there over a fraction of a second) and the last frame is on the screen. Answers whether that
// happened within timeoutMs. On a loaded machine a fixed pump may end before the first paint's fades do.
bool PumpUntilStill(TvxCustomScene* scene, int timeoutMs = 20000);
// A form at (left, top) of that client size, shown; the caller frees it.
TForm* MakeForm(int left, int top, int width, int height);
// Such a form with a scene filling it and a background filling the scene; all belong to the form.
struct TSceneWindow {
    TForm* Form;
    TvxScene* Scene;
    TvxBackground* Root;
};
TSceneWindow MakeSceneWindow(int left, int top, int width, int height);
// The screen's pixels of that rectangle (screen pixels) as an opaque bitmap; nullptr when they cannot be read.
TvxBitmap* GrabScreen(int left, int top, int width, int height);
// How two bitmaps of one size differ in their colour channels (alpha ignored): the largest difference of
// one channel, where it first occurs, and how many pixels differ by more than 2 in some channel.
struct TDifference {
    int Value = 0;
    int X = -1, Y = -1;
    int Pixels = 0;
};
TDifference CompareBitmaps(TvxBitmap* a, TvxBitmap* b);
inline std::ostream& operator<<(std::ostream& os, const TDifference& d) {
    return os << "largest " << d.Value << " at (" << d.X << ", " << d.Y << "), " << d.Pixels << " pixels off";
}
// Antialiased edges may come out a little differently when drawing is clipped to update rectangles: the two
// pictures match when a handful of pixels differ by a few levels at most.
inline bool SamePicture(const TDifference& d) {
    return d.Value <= 16 && d.Pixels <= 20;
}

} // namespace zf::testing_scene
