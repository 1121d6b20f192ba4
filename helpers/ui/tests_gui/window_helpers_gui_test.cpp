// The window helpers on real forms: the forms, frames and classes that hold a control, the mouse over a
// control, the foreground, keys handed to a control, a text view's caret moved by typing, and a window icon
// made from a bitmap as the X server shows it.
#include <gmock/gmock.h>
#include <gdk/gdkx.h>

#include <sstream>

#include "helpers/ui/window_helpers.h"
#include "platform/lcl/application.h"
#include "platform/lcl/frames.h"
#include "platform/lcl/icon.h"
#include "platform/lcl/memo.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "testkit/run_tool.h"
#include "vector/core/bitmap.h"

namespace zf::testing_lcl {
namespace {

class WindowHelpersGuiTest : public LclGui {};

TEST_F(WindowHelpersGuiTest, FormsAndClassesThatHoldAControl) {
    TForm* outer = Create<TForm>(nullptr);
    FForms.push_back(outer);
    TForm* inner = Create<TForm>(outer);
    inner->SetParent(outer); // a form docked in another
    TWinControl* panel = Create<TWinControl>(inner);
    panel->SetParent(inner);
    TProbe* probe = Create<TProbe>(panel);
    probe->SetParent(panel);

    EXPECT_EQ(TopForm(probe, false), outer);
    EXPECT_EQ(ParentForm(probe), inner);
    EXPECT_EQ(TopForm(outer, true), outer);
    EXPECT_EQ(TopForm(outer, false), nullptr);
    EXPECT_EQ(TopClass(probe, TWinControl::StaticClass()), panel);
    EXPECT_EQ(ParentControlClass(probe, TCustomForm::StaticClass()), inner);
    EXPECT_EQ(TopClass(probe, TCustomControl::StaticClass()), nullptr); // itself excluded
    EXPECT_EQ(TopOwnerClass(probe, TCustomForm::StaticClass()), inner);
    EXPECT_EQ(TopOwnerClass(nullptr, TCustomForm::StaticClass()), nullptr);
}

TEST_F(WindowHelpersGuiTest, TopFrameIsTheOutermostFrameOfTheStack) {
    TForm* dialog = Create<TForm>(nullptr);
    FForms.push_back(dialog);
    TFrame* page = Create<TFrame>(dialog);
    page->SetParent(dialog);
    TWinControl* panel = Create<TWinControl>(dialog);
    panel->SetParent(page);
    TFrame* inner = Create<TFrame>(dialog);
    inner->SetParent(panel);
    TProbe* probe = Create<TProbe>(dialog);
    probe->SetParent(inner);

    EXPECT_EQ(TopFrame(probe), page);
    EXPECT_EQ(TopFrame(inner), page);
    EXPECT_EQ(TopFrame(page), nullptr); // itself excluded
    EXPECT_EQ(TopFrame(dialog), nullptr);
    EXPECT_EQ(TopFrame(nullptr), nullptr);
    EXPECT_EQ(TopClass(probe, TFrame::StaticClass()), inner);
}

TEST_F(WindowHelpersGuiTest, TheCaretOfATextViewFollowsWhatIsTyped) {
    TForm* form = Create<TForm>(nullptr);
    FForms.push_back(form);
    form->SetBounds(100, 100, 300, 200);
    TMemo* memo = Create<TMemo>(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 280, 180);
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    // A key the control's handler takes never reaches the text.
    memo->OnKeyDown = [](TObject*, uint16_t& Key, lcl::TShiftState) {
        if (Key == 'Q') Key = 0;
    };
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return form->Showing(); }));
    Pump(100);
    lcl::TPoint inside = memo->ClientToScreen({140, 90});
    Xdo("mousemove " + std::to_string(inside.X) + " " + std::to_string(inside.Y) + " click 1");
    ASSERT_TRUE(PumpUntil([&] { return memo->Focused(); }));
    EXPECT_EQ(GetMemoCaretPos(memo), (lcl::TPoint{0, 0}));

    struct TStep {
        const char* Keys;
        lcl::TPoint Caret;
    };
    const TStep steps[] = {
        {"type abq", {2, 0}},
        {"key Return", {0, 1}},
        {"type cde", {3, 1}},
        {"key Left", {2, 1}},
        {"key Up", {2, 0}},
        {"key Home", {0, 0}},
        {"key ctrl+End", {3, 1}},
    };
    for (const TStep& step : steps) {
        Xdo(step.Keys);
        EXPECT_TRUE(PumpUntil([&] { return GetMemoCaretPos(memo) == step.Caret; }, 5000))
            << step.Keys << ": caret at column " << GetMemoCaretPos(memo).X << ", line " << GetMemoCaretPos(memo).Y;
    }
    EXPECT_EQ(memo->Text(), "ab\ncde");
    EXPECT_EQ(memo->SelStart(), 6);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(GetCaretPosOfHandle(memo->Handle()), (lcl::TPoint{3, 1}));

    // Controls that edit no text have no caret.
    TProbe* probe = nullptr;
    MakeForm(450, 100, 100, 100, &probe);
    EXPECT_EQ(GetMemoCaretPos(probe), (lcl::TPoint{0, 0}));
    EXPECT_EQ(GetMemoCaretPos(nullptr), (lcl::TPoint{0, 0}));
}

// The icon property as xprop prints it in decimal: width, height, then one ARGB word per pixel.
std::vector<uint64_t> WindowIconWords(TCustomForm* form) {
    std::string xid = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(form->Handle())));
    std::string out = testkit::MustRunTool("xprop -id " + xid + " -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON");
    std::vector<uint64_t> words;
    size_t eq = out.find('=');
    if (eq == std::string::npos) return words;
    std::string list = out.substr(eq + 1);
    for (char& c : list)
        if (c == ',') c = ' ';
    std::istringstream in(list);
    for (uint64_t w; in >> w;) words.push_back(w);
    return words;
}

TEST_F(WindowHelpersGuiTest, AnIconMadeFromABitmapShowsOnTheWindow) {
    // Left half opaque red, right half transparent, half-transparent blue in the bottom-left corner.
    auto bitmap = MakeOwned<TvxBitmap>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) bitmap->SetPixels(x, y, y < 48 ? 0xFFFF0000u : 0x80000080u);
    Owned<TIcon> icon(BitmapToIcon(bitmap.get()));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 32);
    EXPECT_EQ(icon->Height(), 32);
    struct TProbePixel {
        int X, Y;
        uint32_t Color;
    };
    const TProbePixel pixels[] = {{4, 4, 0xFFFF0000u}, {12, 20, 0xFFFF0000u}, {24, 4, 0}, {30, 30, 0},
                                  {4, 30, 0x800000FFu}};
    // Stretching may round a channel by one.
    auto near = [](uint32_t a, uint32_t b) {
        for (int k = 0; k < 32; k += 8)
            if (std::abs(int((a >> k) & 255) - int((b >> k) & 255)) > 1) return false;
        return true;
    };
    for (const TProbePixel& p : pixels)
        EXPECT_TRUE(near(icon->Pixel(p.X, p.Y), p.Color)) << p.X << "," << p.Y << ": " << std::hex << icon->Pixel(p.X, p.Y);
    EXPECT_EQ(BitmapToIcon(nullptr), nullptr);

    TForm* form = MakeForm(100, 100, 200, 100);
    SetFormIcon(form, icon.get());
    std::vector<uint64_t> words;
    ASSERT_TRUE(PumpUntil([&] { return (words = WindowIconWords(form)).size() >= 2; }, 5000));
    ASSERT_EQ(words[0], 32u);
    ASSERT_EQ(words[1], 32u);
    ASSERT_GE(words.size(), 2u + 32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(words[2 + size_t(y) * 32 + size_t(x)], icon->Pixel(x, y)) << x << "," << y;
    Owned<TIcon> shown(FormIcon(form));
    EXPECT_EQ(shown->Pixels(), icon->Pixels());

    SetFormIcon(form, nullptr); // the desktop's default again
    Owned<TIcon> none(FormIcon(form));
    EXPECT_TRUE(none->Empty());
}

TEST_F(WindowHelpersGuiTest, MouseOverControlAndButtons) {
    TProbe* probe = nullptr;
    MakeForm(100, 100, 200, 100, &probe);
    MoveTo(probe, 0, 0);
    EXPECT_TRUE(IsMouseOverControl(probe));
    MoveTo(probe, 199, 99);
    EXPECT_TRUE(IsMouseOverControl(probe));
    Xdo("mousemove 300 200"); // the first pixel right of and below the control
    EXPECT_FALSE(IsMouseOverControl(probe));
    EXPECT_FALSE(IsMouseOverControl(nullptr));
    Xdo("mousedown 2");
    EXPECT_TRUE(IsMouseButtonDown(2));
    EXPECT_FALSE(IsMouseButtonDown(0));
    EXPECT_FALSE(IsMouseButtonDown(3));
    Xdo("mouseup 2");
}

TEST_F(WindowHelpersGuiTest, ForegroundOnlyWhileTheApplicationIsActiveAndKeysReachTheControl) {
    TProbe* probe = nullptr;
    TForm* form = MakeForm(100, 100, 200, 100, &probe);
    probe->SetTabStop(true);
    form->Hide();
    Pump(100);
    EXPECT_FALSE(ForceForegroundWindow(form)); // no window of ours is active
    EXPECT_FALSE(form->Showing());

    SimulateKey(probe, 'K', lcl::TShiftState{lcl::ssCtrl});
    EXPECT_THAT(probe->Events, ::testing::Contains(::testing::StartsWith("keydown 75")));
    EXPECT_THAT(probe->Events, ::testing::Contains(::testing::StartsWith("keyup 75")));
    SimulateKey(nullptr, 'K', {});
}

TEST_F(WindowHelpersGuiTest, ForceFormToMonitorKeepsThePlaceOrCentres) {
    TForm* form = MakeForm(100, 120, 200, 100);
    lcl::TRect monitor = DisplayMonitorBounds(0);
    ForceFormToMonitor(form, 0); // the same monitor: the same place
    EXPECT_EQ(form->Left(), 100);
    EXPECT_EQ(form->Top(), 120);
    ForceFormToMonitor(form, 7); // no such monitor
    EXPECT_EQ(form->Left(), 100);

    form->SetPosition(poScreenCenter);
    ForceFormToMonitor(form, 0);
    EXPECT_EQ(form->Left(), monitor.Left + monitor.Width() / 2 - 100);
    EXPECT_EQ(form->Top(), monitor.Top + monitor.Height() / 2 - 50);
    EXPECT_EQ(form->Position(), poScreenCenter);
}

} // namespace
} // namespace zf::testing_lcl
