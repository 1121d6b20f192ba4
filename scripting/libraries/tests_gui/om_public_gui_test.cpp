// OMPublic's clipboard, form and control routines by script on the display: texts and streams it copies
// are read by another program (xclip), streams another program offers are read back, and the routines
// that walk and switch controls act on a real form.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <functional>
#include <thread>

#include "helpers/ui/clipboard_routines.h"
#include "platform/lcl/application.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/exceptions.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Put in front of a test's own var and begin parts. Both routines go byte by byte, so zero bytes
// pass like any others, and StreamText goes back to the start first because writing leaves the
// position at the end.
constexpr char kStreamText[] =
    "procedure PutText(m: TStream; s: string); var i: Integer; begin for i := 1 to Length(s) do m.WriteByte(Ord(s[i])); end;\n"
    "function StreamText(m: TStream): string; var i: Integer; begin Result := ''; m.Position := 0;\n"
    "  for i := 1 to m.Size do Result := Result + Chr(m.ReadByte); end;\n";

class OMPublicOnScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Keeps GTK from loading its accessibility bridge. It has to be set before GTK is
        // initialized below.
        g_setenv("NO_AT_BRIDGE", "1", TRUE);
        try {
            // An EInvalidOperation here does not end the suite; the check in SetUp decides before
            // each test whether there is a display to work with.
            InitApplication();
        } catch (const EInvalidOperation&) {
        }
        RegisterHelperClipboardFormats();
        RegisterProgramLibraries();
    }
    // A failed ASSERT in SetUp keeps the test body from running, so no test reaches the clipboard
    // or a form without a display.
    void SetUp() override { ASSERT_NE(gdk_display_get_default(), nullptr) << "these tests need a display"; }

    // Each call has a scripter of its own, so script variables do not carry over, while the
    // clipboard does. The value returned is what the main block assigned to Result.
    static Variant Run(const std::string& source) {
        TatPascalScripter s;
        for (const char* name : {"System", "SysUtils", "Classes", "OMPublic"}) s.AddLibrary(name);
        s.SetSourceCode(source);
        return s.Execute();
    }
    // Runs the GTK loop by hand until done answers true or the time is up, sleeping 2 ms between
    // rounds. A timeout is not reported, so callers have to check the outcome themselves. The
    // clock counts microseconds: 20000 ms become 20000000.
    static void Pump(const std::function<bool()>& done, int timeoutMs = 20000) {
        const gint64 end = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
        while (!done() && g_get_monotonic_time() < end) {
            while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
            if (!done()) g_usleep(2000);
        }
    }
    // Runs a command while the loop answers the clipboard requests made to us.
    static std::string RunAnswering(const std::string& command) {
        // Sends off the requests still buffered here, so the X server knows who owns the clipboard
        // before the other program asks for it.
        gdk_display_flush(gdk_display_get_default());
        std::atomic<bool> done{false};
        std::string output;
        // The tool gets a thread of its own because xclip waits for data that this process hands
        // out from its main loop. Waiting for it on this thread would leave both sides stuck.
        std::thread runner([&] {
            output = testkit::RunTool(command);
            // Set after output is written; together with the join this makes output complete
            // before it is read.
            done = true;
        });
        Pump([&] { return done.load(); });
        runner.join();
        return output;
    }
};

TEST_F(OMPublicOnScreen, TextsAndStreamsCopiedByScriptPasteInAnotherProgram) {
    Run("begin CopyTextToClipboard('copied by a script'); end.");
    EXPECT_EQ(RunAnswering("xclip -selection clipboard -o"), "copied by a script");

    // The script frees the stream before xclip asks for it, so the clipboard must hold its own
    // copy of the bytes.
    Variant r = Run(std::string(kStreamText) +
                    "var m: TMemoryStream; begin m := TMemoryStream.Create; PutText(m, 'raw bytes');\n"
                    "CopyStreamToClipboard(m); Result := ClipBoardHasStream; m.Free; end.");
    EXPECT_TRUE(r.AsBoolean());
    EXPECT_EQ(RunAnswering("xclip -selection clipboard -t application/octet-stream -o"), "raw bytes");
}

TEST_F(OMPublicOnScreen, StreamsComeBackAndTextAloneIsNoStream) {
    // The zero byte in the middle would cut the data short if it were treated as text. The size is
    // checked too, since two empty streams would also be equal: 6 + 1 + 1 + 4 = 12 bytes.
    Variant r = Run(std::string(kStreamText) +
                    "var a, b: TMemoryStream; begin a := TMemoryStream.Create; b := TMemoryStream.Create;\n"
                    "PutText(a, 'layers' + #0 + #1 + 'tail'); CopyStreamToClipboard(a); CopyStreamFromClipboard(b);\n"
                    "Result := [StreamText(b) = StreamText(a), b.Size]; a.Free; b.Free; end.");
    EXPECT_TRUE(r.GetElement({0}).AsBoolean());
    EXPECT_EQ(r.GetElement({1}).AsInteger(), 12);
    try {
        // Copying the text replaces the stream left by the script above. The finally part frees m,
        // and the error still has to come out of Run as a C++ exception.
        Run("var m: TMemoryStream; begin CopyTextToClipboard('text only'); m := TMemoryStream.Create;\n"
            "try CopyStreamFromClipboard(m); finally m.Free; end; end.");
        ADD_FAILURE() << "no stream on the clipboard must fail the script";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "CopyStreamFromClipboard: could not find application/octet stream on clipboard!");
    }
}

TEST_F(OMPublicOnScreen, AScaleSetByScriptHoldsForThePaintScale) {
    // The paint scale is the set value over 96 dots per inch: 120 / 96 = 1.25. The old value is
    // put back at the end, after Result has been filled, so the setting is not left changed.
    Variant r = Run("var old: Integer; begin old := WindowsPixelsPerInch; WindowsPixelsPerInch := 120;\n"
                    "Result := [WindowsPaintScale, WindowsPixelsPerInch]; WindowsPixelsPerInch := old; end.");
    EXPECT_DOUBLE_EQ(r.GetElement({0}).AsDouble(), 1.25);
    EXPECT_EQ(r.GetElement({1}).AsInteger(), 120);
}

TEST_F(OMPublicOnScreen, ControlsAreFoundAndSwitchedOnARealForm) {
    // The button's state is read three times: before Disable, after it, and after SetState. Result
    // is built anew to add the last reading as an eighth element, keeping the first seven as they
    // were.
    Variant r = Run(
        "uses Controls, Forms, StdCtrls;\n"
        "var f: TForm; b: TButton; was: Boolean;\n"
        "begin f := TForm.Create(nil); b := TButton.Create(f); b.Parent := f;\n"
        "  f.Show; was := b.Enabled; Disable(b);\n"
        "  Result := [was, b.Enabled, TopForm(b, False) = f, TopForm(f, True) = f, ParentForm(b) = f,\n"
        "    TopClass(b, 'TForm') = f, WindowsPaintScale > 0];\n"
        "  SetState(b, True); Result := [Result[0], Result[1], Result[2], Result[3], Result[4], Result[5], Result[6], b.Enabled];\n"
        "  f.Free; end.");
    // The single False is b.Enabled right after Disable.
    const char* expected[] = {"True", "False", "True", "True", "True", "True", "True", "True"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(VarToStr(r.GetElement({i})), expected[i]) << i;
}

TEST_F(OMPublicOnScreen, AScriptFindsTheTopFrameAndGivesItsFormAnIconFromABitmap) {
    // The button sits in inner, inner in page, and page in the form. TopFrame gives the outermost
    // frame above its argument and does not count the argument itself, so page has none and gives
    // nil. The 48 x 48 bitmap becomes a 32 x 32 icon, and the form's icon, read back after Show,
    // has that width too.
    Variant r = Run(
        "uses Controls, Forms, StdCtrls, dx_vxcore;\n"
        "var f: TForm; page, inner: TFrame; b: TButton; bmp: TvxBitmap; icon, shown: TIcon;\n"
        "begin f := TForm.Create(nil); page := TFrame.Create(f); page.Parent := f;\n"
        "  inner := TFrame.Create(f); inner.Parent := page; b := TButton.Create(f); b.Parent := inner;\n"
        "  bmp := TvxBitmap.Create(48, 48, True); bmp.Clear($FF00FF00); icon := BitmapToIcon(bmp);\n"
        "  f.Icon := icon; f.Show; shown := f.Icon;\n"
        "  Result := [TopFrame(b) = page, TopFrame(inner) = page, TopFrame(page) = nil, icon.Width, icon.Height,\n"
        "    shown.Width];\n"
        "  shown.Free; icon.Free; bmp.Free; f.Free; end.");
    const char* expected[] = {"True", "True", "True", "32", "32", "32"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(VarToStr(r.GetElement({i})), expected[i]) << i;
}

} // namespace
} // namespace zf
