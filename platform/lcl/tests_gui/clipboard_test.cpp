// The clipboard round-trips text, pictures and the program's own binary formats, inside the process and
// to another process through the X server.
#include <gmock/gmock.h>

#include "lcl_gui_fixture.h"
#include "platform/lcl/clipboard.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"

namespace zf::testing_lcl {
namespace {

using ClipboardTest = LclGui;

// Bytes of every value, zeros included, in a pattern that shows shifts and cuts.
std::string BinaryBlock(size_t size) {
    std::string data(size, '\0');
    // i * 7 alone would repeat after 256 bytes. Adding i / 251 breaks that: byte 0 is 0, but byte
    // 256 is (1792 + 1) & 0xFF = 1, so a block moved by 256 is noticed.
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return data;
}

TEST_F(ClipboardTest, TextRoundTrips) {
    const std::string text = "Zeile 1\r\nligne 2 — ✓ 写真\n";
    Clipboard()->SetAsText(text);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT_UTF8));
    EXPECT_EQ(Clipboard()->AsText(), text);
    EXPECT_FALSE(Clipboard()->HasFormat("TvxLayeredImage"));
    std::string data;
    EXPECT_FALSE(Clipboard()->GetFormat("TvxLayeredImage", data));
}

TEST_F(ClipboardTest, SeveralFormatsAtOnceEachReadBack) {
    const std::string layered = BinaryBlock(5000);
    // Only the signature is real PNG; the rest is pattern bytes. The clipboard has to pass them on
    // without decoding them.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + BinaryBlock(300);
    Clipboard()->SetFormats({{"TvxLayeredImage", layered}, {CF_PNG, png}, {CF_TEXT_UTF8, "a picture"}});
    std::vector<std::string> formats = Clipboard()->Formats();
    // The check is for a superset because the clipboard may list further names for the same
    // content.
    EXPECT_THAT(formats, ::testing::IsSupersetOf({"TvxLayeredImage", "image/png", "UTF8_STRING"}));
    std::string data;
    ASSERT_TRUE(Clipboard()->GetFormat("TvxLayeredImage", data));
    EXPECT_EQ(data, layered);
    ASSERT_TRUE(Clipboard()->GetFormat(CF_PNG, data));
    EXPECT_EQ(data, png);
    EXPECT_EQ(Clipboard()->AsText(), "a picture");
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BMP));
    // A new content replaces all of it.
    Clipboard()->SetAsText("only text");
    EXPECT_FALSE(Clipboard()->HasFormat("TvxLayeredImage"));
}

TEST_F(ClipboardTest, StreamsGoInFromTheirPositionAndComeOutAtTheirs) {
    Owned<TMemoryStream> in(Create<TMemoryStream>());
    in->WriteBuffer("skip", 4);
    // The length is given because the data holds a zero: 7 letters, the zero and the x make 9
    // bytes.
    in->WriteBuffer("payload\0x", 9);
    in->SetPosition(4);
    Clipboard()->SetFormat("TvxLayeredImage", *in);
    Owned<TMemoryStream> out(Create<TMemoryStream>());
    out->WriteBuffer("hd", 2);
    // out stands at 2 after "hd", so the 9 bytes are written behind it and the size becomes 11.
    ASSERT_TRUE(Clipboard()->GetFormat("TvxLayeredImage", *out));
    EXPECT_EQ(out->Size(), 11);
    std::string bytes(static_cast<size_t>(out->Size()), '\0');
    out->SetPosition(0);
    out->ReadBuffer(bytes.data(), out->Size());
    EXPECT_EQ(bytes, std::string("hdpayload\0x", 11));
}

// Run by the test below in a second process: reads one format and writes what it got to a file.
TEST_F(ClipboardTest, DISABLED_ReaderProcess) {
    const char* format = g_getenv("ZF_CLIPBOARD_FORMAT");
    const char* out = g_getenv("ZF_CLIPBOARD_OUT");
    // Without both variables there is nobody to report to, for instance when someone runs all
    // disabled tests by hand.
    if (!format || !out) GTEST_SKIP() << "only run by AnotherProcessReadsWhatWeOffer";
    std::string data;
    // AsText has no success flag, so the comma expression yields true and text is reported as
    // "ok:" even when it is empty.
    bool ok = std::string(format) == CF_TEXT_UTF8 ? (data = Clipboard()->AsText(), true)
                                                  : Clipboard()->GetFormat(format, data);
    // The "ok:" prefix keeps a format with empty data apart from one that is absent.
    testkit::WriteFileBytes(out, ok ? "ok:" + data : "none");
}

// Starts this same test program again with only the reader test selected, and collects the
// reader's answer from a temporary file.
class ClipboardProcessTest : public LclGui {
protected:
    // What another process reads of format from our clipboard.
    std::string ReadInAnotherProcess(const std::string& format) {
        testkit::TempDir dir;
        std::string out = dir.File("read.bin");
        gchar* self = g_file_read_link("/proc/self/exe", nullptr);
        std::vector<std::string> args{self, "--gtest_also_run_disabled_tests",
                                      "--gtest_filter=ClipboardTest.DISABLED_ReaderProcess"};
        g_free(self);
        gchar** env = g_get_environ();
        // The variables go into a copy of the environment, so this process keeps its own
        // unchanged. g_environ_setenv may move the array, hence the reassignment.
        env = g_environ_setenv(env, "ZF_CLIPBOARD_FORMAT", format.c_str(), TRUE);
        env = g_environ_setenv(env, "ZF_CLIPBOARD_OUT", out.c_str(), TRUE);
        // argv points into the strings of args, which must stay unchanged until the spawn has
        // returned. The array has to end in a null pointer.
        std::vector<gchar*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        GPid pid = 0;
        GError* error = nullptr;
        // G_SPAWN_DO_NOT_REAP_CHILD is needed for the child watch below; otherwise GLib would
        // collect the child itself and its exit status would be lost.
        bool started =
            g_spawn_async(nullptr, argv.data(), env,
                          static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL),
                          nullptr, nullptr, &pid, &error);
        g_strfreev(env);
        EXPECT_TRUE(started) << (error ? error->message : "");
        if (!started) {
            g_clear_error(&error);
            return {};
        }
        bool exited = false;
        int status = -1;
        struct Exit {
            bool* Exited;
            int* Status;
        } exit{&exited, &status};
        // The callback runs from the main loop, inside PumpUntil, and sets the flag that ends the
        // wait.
        g_child_watch_add(
            pid,
            [](GPid p, gint s, gpointer d) {
                auto* e = static_cast<Exit*>(d);
                *e->Exited = true;
                *e->Status = s;
                g_spawn_close_pid(p);
            },
            &exit);
        // Our loop must run meanwhile: it answers the other process's requests.
        EXPECT_TRUE(PumpUntil([&] { return exited; }, 60000));
        EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr));
        // The file is read while dir is still in scope, since the temporary directory belongs to
        // this call.
        return testkit::ReadFileBytes(out);
    }
};

TEST_F(ClipboardProcessTest, AnotherProcessReadsWhatWeOffer) {
    // Large enough that the X server's transfer goes in pieces (INCR).
    const std::string layered = BinaryBlock(700 * 1024);
    Clipboard()->SetFormats({{"TvxLayeredImage", layered}, {CF_TEXT_UTF8, "Grüße ✓"}});
    std::string got = ReadInAnotherProcess("TvxLayeredImage");
    // The 3 extra bytes are the "ok:" prefix: 716800 + 3. Checking the size first tells a cut
    // transfer from altered bytes.
    ASSERT_EQ(got.size(), layered.size() + 3);
    EXPECT_TRUE(got == "ok:" + layered) << "the bytes differ";
    EXPECT_EQ(ReadInAnotherProcess(CF_TEXT_UTF8), "ok:Grüße ✓");
    EXPECT_EQ(ReadInAnotherProcess(CF_BMP), "none");
}

} // namespace
} // namespace zf::testing_lcl
