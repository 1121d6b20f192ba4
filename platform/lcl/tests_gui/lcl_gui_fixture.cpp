/*
 * Runs the GUI tests' input and waiting, and records what reaches the control under test. Input
 * goes through Xdo, which starts xdotool on a second thread while the main thread keeps the GTK
 * loop turning. The resulting events reach the probe, whose handlers write them down as text or
 * rectangles and then call the inherited ones. Tests wait for those records with PumpUntil. Forms
 * listed in FForms live until TearDown frees them.
 */
#include "lcl_gui_fixture.h"

#include <atomic>
#include <thread>

#include "testkit/run_tool.h"

namespace zf::testing_lcl {

// Names follow the order of the enum, which indexes the table up to ssExtra2. Shift with the left
// button gives "[Shift,Left]", an empty set "[]".
std::string ShiftText(lcl::TShiftState shift) {
    static const char* names[] = {"Shift",  "Alt",  "Ctrl",  "Left", "Right", "Middle",
                                  "Double", "Meta", "Super", "X1",   "X2"};
    std::string text = "[";
    for (int i = 0; i <= lcl::ssExtra2; ++i) {
        if (!shift.Contains(static_cast<lcl::TShiftStateItem>(i))) continue;
        if (text.size() > 1) text += ",";
        text += names[i];
    }
    return text + "]";
}

// Indexed by the enum's value, so the names must stay in its order.
std::string ButtonText(lcl::TMouseButton button) {
    static const char* names[] = {"left", "right", "middle", "x1", "x2"};
    return names[button];
}

void TProbe::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    Events.push_back("down " + ButtonText(Button) + " " + std::to_string(X) + "," + std::to_string(Y) + " " +
                     ShiftText(Shift));
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TProbe::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    Events.push_back("up " + ButtonText(Button) + " " + std::to_string(X) + "," + std::to_string(Y) + " " +
                     ShiftText(Shift));
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TProbe::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    Events.push_back("move " + std::to_string(X) + "," + std::to_string(Y) + " " + ShiftText(Shift));
    TCustomControl::MouseMove(Shift, X, Y);
}

bool TProbe::DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) {
    Events.push_back("wheel " + std::to_string(WheelDelta) + " " + std::to_string(MousePos.X) + "," +
                     std::to_string(MousePos.Y) + " " + ShiftText(Shift));
    return TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TProbe::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    Events.push_back("keydown " + std::to_string(Key) + " " + ShiftText(Shift));
    // The key is logged as it arrived; the hook may then change it, and the inherited handler sees
    // the changed value.
    if (KeyDownHook) KeyDownHook(Key);
    TCustomControl::KeyDown(Key, Shift);
}

void TProbe::KeyUp(uint16_t& Key, lcl::TShiftState Shift) {
    Events.push_back("keyup " + std::to_string(Key) + " " + ShiftText(Shift));
    TCustomControl::KeyUp(Key, Shift);
}

void TProbe::UTF8KeyPress(std::string& UTF8Key) {
    std::string shown;
    // Control characters are shown by number, so Return becomes "#13". The bytes must be unsigned:
    // as signed values those of a multibyte character would be negative and count as below 32.
    for (unsigned char c : UTF8Key)
        shown += c < 32 ? "#" + std::to_string(c) : std::string(1, static_cast<char>(c));
    Events.push_back("char " + shown);
    TCustomControl::UTF8KeyPress(UTF8Key);
}

void TProbe::Paint(cairo_t* cr, const lcl::TRect& Rect) {
    PaintRects.push_back(Rect);
    if (PaintProc) PaintProc(cr, Rect);
    TCustomControl::Paint(cr, Rect);
}

// Matches only at the start of an event, so "down" does not find "keydown".
std::vector<std::string> TProbe::EventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& e : Events)
        if (e.rfind(prefix, 0) == 0) found.push_back(e);
    return found;
}

void LclGui::SetUpTestSuite() {
    // No accessibility bus under Xvfb: without this GTK waits for one and logs about it.
    g_setenv("NO_AT_BRIDGE", "1", TRUE);
    try {
        InitApplication();
    } catch (const EInvalidOperation&) {
        // Reported by SetUp, for every test.
    }
}

void LclGui::SetUp() {
    // A failed assertion leaves only this function, so a derived SetUp must check HasFatalFailure
    // before it goes on.
    ASSERT_NE(gdk_display_get_default(), nullptr) << "these tests need a display: run them under xvfb-run";
}

void LclGui::TearDown() {
    for (TForm* form : FForms)
        form->Free();
    FForms.clear();
    SetCaptureControl(nullptr);
    // The X server outlives the test, and a button left pressed would spoil the next one.
    Xdo("mouseup 1 mouseup 2 mouseup 3");
    Pump(50);
}

// Runs the loop for the whole time given, even when nothing happens; the short sleep keeps it from
// spinning.
void LclGui::Pump(int ms) {
    gint64 end = g_get_monotonic_time() + ms * 1000;
    while (g_get_monotonic_time() < end) {
        while (g_main_context_pending(nullptr))
            g_main_context_iteration(nullptr, FALSE);
        g_usleep(2000);
    }
}

// The condition is tested many times, so it should have no side effects. It is tested before any
// waiting and once more at the end, so a late success still counts.
bool LclGui::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    gint64 end = g_get_monotonic_time() + timeoutMs * 1000;
    while (!done() && g_get_monotonic_time() < end) {
        while (g_main_context_pending(nullptr))
            g_main_context_iteration(nullptr, FALSE);
        if (!done()) g_usleep(2000);
    }
    return done();
}

void LclGui::Xdo(const std::string& args) {
    // Sends our buffered requests to the X server before xdotool acts on its windows.
    gdk_display_flush(gdk_display_get_default());
    // The loop runs meanwhile: some xdotool commands need our answers (a changed keyboard map must be read
    // before the keys that use it, a drag before the next move).
    std::atomic<bool> done{false};
    std::string output;
    int status = 0;
    std::thread runner([&] {
        output = testkit::RunTool("xdotool " + args + " 2>&1", &status);
        done = true;
    });
    PumpUntil([&] { return done.load(); }, 60000);
    // The thread writes to local variables, so it must end before they are read or go out of
    // scope. This waits even if the pumping above timed out.
    runner.join();
    EXPECT_EQ(status, 0) << "xdotool " << args << ": " << output;
    Pump(30);
}

TForm* LclGui::MakeForm(int left, int top, int width, int height, TProbe** probe) {
    TForm* form = Create<TForm>(nullptr);
    FForms.push_back(form);
    form->SetBounds(left, top, width, height);
    TProbe* p = Create<TProbe>(form);
    p->SetParent(form);
    p->SetAlign(alClient);
    form->Show();
    // The first paint proves that the window is up; input sent earlier could miss it.
    EXPECT_TRUE(PumpUntil([&] { return !p->PaintRects.empty(); })) << "the form was never painted";
    Pump(50);
    if (probe) *probe = p;
    return form;
}

void LclGui::MoveTo(TControl* control, int x, int y) {
    lcl::TPoint p = control->ClientToScreen({x, y});
    Xdo("mousemove " + std::to_string(p.X) + " " + std::to_string(p.Y));
    // Waits until the pointer is seen at the target, so that a following click lands there.
    EXPECT_TRUE(PumpUntil([&] { return GetCursorPos() == p; }, 2000));
}

void LclGui::DragFromScreenTo(int x, int y, TControl* target, int toX, int toY) {
    Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
    Xdo("mousedown 1");
    // Three small steps, 18 pixels each way in all, take the pointer past the distance at which
    // GTK starts a drag.
    for (int i = 1; i <= 3; ++i)
        Xdo("mousemove " + std::to_string(x + 6 * i) + " " + std::to_string(y + 6 * i));
    lcl::TPoint to = target->ClientToScreen({toX, toY});
    for (int i = 1; i <= 4; ++i) {
        // Covers the rest in quarters: from x 100 to 318 it passes 168, 218, 268 and 318.
        // Multiplying before dividing makes the last step exact.
        int px = x + 18 + (to.X - x - 18) * i / 4, py = y + 18 + (to.Y - y - 18) * i / 4;
        Xdo("mousemove " + std::to_string(px) + " " + std::to_string(py));
        Pump(40);
    }
    // One pixel aside and back, since moving the pointer to where it already is gives no motion
    // event.
    Xdo("mousemove " + std::to_string(to.X + 1) + " " + std::to_string(to.Y));
    Pump(60);
    Xdo("mousemove " + std::to_string(to.X) + " " + std::to_string(to.Y));
    Pump(60);
    Xdo("mouseup 1");
}

} // namespace zf::testing_lcl
