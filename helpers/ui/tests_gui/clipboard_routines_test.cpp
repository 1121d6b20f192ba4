// Streams and texts over the real clipboard under the registered format numbers, and the program's text
// resources.
#include <gtest/gtest.h>

#include "helpers/files/public_functions.h"
#include "helpers/ui/clipboard_routines.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "rtl/memory_stream.h"
#include "rtl/resource_stream.h"
#include "rtl/string_stream.h"

namespace zf::testing_lcl {
namespace {

// Sends streams and texts through the clipboard and reads them back, then checks how text
// resources are loaded. The helper formats are registered in SetUp after the base fixture, because
// the tests use their numbers. A stream is stored under a format number, and it can be read back
// only under the format it was copied with.
class ClipboardRoutinesTest : public LclGui {
protected:
    void SetUp() override {
        LclGui::SetUp();
        RegisterHelperClipboardFormats();
    }
    static std::string Bytes(TMemoryStream* s) {
        return std::string(static_cast<const char*>(s->Memory()), size_t(s->Size()));
    }
};

TEST_F(ClipboardRoutinesTest, AStreamComesBackWholeUnderTheDefaultFormat) {
    EXPECT_NE(OctetStreamClipboardFormat, PlainTextClipboardFormat);
    EXPECT_EQ(ClipboardFormatName(OctetStreamClipboardFormat), "application/octet-stream");
    // The explicit length keeps the zero in the middle. The 13 characters written and the
    // literal's closing zero make 14, so the data also ends in a zero byte.
    const std::string data("layers\0\x01\xFFtail", 14);
    TStringStream in(data);
    in.SetPosition(5); // the whole content goes, wherever the stream stands
    ASSERT_TRUE(CopyStreamToClipboard(&in));
    EXPECT_TRUE(ClipBoardHasStream());
    EXPECT_TRUE(Clipboard()->HasFormat("application/octet-stream"));
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    CopyStreamFromClipboard(out.get());
    EXPECT_EQ(Bytes(out.get()), data);
}

TEST_F(ClipboardRoutinesTest, ANamedFormatKeepsItsOwnData) {
    const int layered = RegisterClipboardFormat("TvxLayeredImage");
    // Registering a name again returns the number it already has, so separate callers can share a
    // format by its name.
    EXPECT_EQ(RegisterClipboardFormat("TvxLayeredImage"), layered);
    TStringStream in("object TvxTextLayer end");
    ASSERT_TRUE(CopyStreamToClipboard(&in, layered));
    EXPECT_TRUE(ClipBoardHasStream(layered));
    EXPECT_FALSE(ClipBoardHasStream());
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    CopyStreamFromClipboard(out.get(), layered);
    EXPECT_EQ(Bytes(out.get()), "object TvxTextLayer end");
    // A number nobody registered names no format.
    EXPECT_FALSE(CopyStreamToClipboard(&in, 12345));
    EXPECT_FALSE(ClipBoardHasStream(12345));
}

TEST_F(ClipboardRoutinesTest, ReadingAStreamAfterOnlyTextWasCopiedRaises) {
    CopyTextToClipboard("just words — ✓");
    EXPECT_EQ(Clipboard()->AsText(), "just words — ✓");
    EXPECT_FALSE(ClipBoardHasStream());
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    // The default format and a registered one with no data must fail with the same message.
    for (int format : {-1, RegisterClipboardFormat("TvxLayeredImage")}) {
        try {
            CopyStreamFromClipboard(out.get(), format);
            // Without this line the test would pass silently if nothing were thrown.
            ADD_FAILURE() << "no exception for format " << format;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "CopyStreamFromClipboard: could not find application/octet stream on clipboard!");
        }
    }
    // The failed reads must leave the target stream empty.
    EXPECT_EQ(out->Size(), 0);
}

TEST_F(ClipboardRoutinesTest, TextResourcesPlainAndEnciphered) {
    EXPECT_EQ(LoadResourceString("NO_SUCH_TEXT", false), "");
    EXPECT_EQ(LoadResourceString("NO_SUCH_TEXT", true), "");
    // The 15 bytes are ten letters and blanks, a zero and "junk". As a string the text ends at the
    // zero, and the name is matched without regard to case.
    RegisterResource("GREETING", "TEXT", std::string_view("Hallo Welt\0junk", 15));
    EXPECT_EQ(LoadResourceString("greeting", false), "Hallo Welt");
    const std::string secret = Encode("Grüße");
    // The type is part of the key, so this stands beside the TEXT resource of the same name; the
    // flag of LoadResourceString picks between them.
    RegisterResource("GREETING", "ENCTEXT", secret);
    EXPECT_EQ(LoadResourceString("GREETING", true), "Grüße");
    // The stream routine appends at the stream's position.
    TStringStream stream("<");
    stream.SetPosition(1);
    LoadResourceStream("GREETING", "TEXT", &stream);
    // Loading into a stream copies the raw bytes past the zero: "<" and 15 bytes make 16.
    EXPECT_EQ(stream.DataString(), std::string("<Hallo Welt\0junk", 16));
}

} // namespace
} // namespace zf::testing_lcl
