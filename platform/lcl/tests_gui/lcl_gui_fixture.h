#pragma once
// Shared by the windowing tests: one application for the process, a loop pump, xdotool, and a probe control
// that records what reaches it.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/lcl/application.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/keys.h"

namespace zf::testing_lcl {

std::string ShiftText(lcl::TShiftState shift);
std::string ButtonText(lcl::TMouseButton button);

// Records every input handler call as a line of text, and paints with PaintProc when set.
class TProbe : public TCustomControl {
public:
    explicit TProbe(TComponent* AOwner = nullptr) : TCustomControl(AOwner) {}

    std::vector<std::string> Events;
    std::vector<lcl::TRect> PaintRects;
    std::function<void(cairo_t*, const lcl::TRect&)> PaintProc;
    // Called on KeyDown; may change Key.
    std::function<void(uint16_t&)> KeyDownHook;

    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) override;
    void MouseEnter() override { Events.push_back("enter"); }
    void MouseLeave() override { Events.push_back("leave"); }
    void KeyDown(uint16_t& Key, lcl::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, lcl::TShiftState Shift) override;
    void UTF8KeyPress(std::string& UTF8Key) override;
    void Paint(cairo_t* cr, const lcl::TRect& Rect) override;

    // The events whose text starts with prefix.
    std::vector<std::string> EventsStartingWith(const std::string& prefix) const;
};

class LclGui : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs the loop for ms milliseconds of wall time.
    static void Pump(int ms);
    // Runs the loop until done() or timeoutMs passed; answers done(). The bound is generous: the tests run side
    // by side with many others, and a busy machine may take seconds to deliver an event.
    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000);
    // Runs xdotool with args, then lets the events arrive.
    static void Xdo(const std::string& args);

    // A form at (left, top) of the given client size, shown, with a probe filling it; waits for the first
    // paint.
    TForm* MakeForm(int left, int top, int width, int height, TProbe** probe = nullptr);
    // Moves the pointer to a point of a control (client pixels).
    void MoveTo(TControl* control, int x, int y);
    // Presses at a screen point, moves in steps to a point of target (client pixels) and releases there.
    static void DragFromScreenTo(int x, int y, TControl* target, int toX, int toY);

    std::vector<TForm*> FForms;
};

} // namespace zf::testing_lcl
