// The colour-name look-up against a stand-in service on 127.0.0.1.
#include <gtest/gtest.h>

#include "colour/palettes.h"
#include "helpers/processes.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf {
namespace {

// Runs real look-ups over HTTP against a server started for each test, by pointing the global
// ColorNameServiceAddress at it and putting the old address back afterwards. Without a network
// connection the tests are skipped.
class PaletteNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InternetConnected()) GTEST_SKIP() << "the look-up asks only with a network connection";
        server = std::make_unique<testing::LoopbackServer>("", "", ZF_COLOR_NAMES_SERVER);
        saved = ColorNameServiceAddress;
        // Set after the server has started, since its port comes from the running server.
        ColorNameServiceAddress = "http://127.0.0.1:" + std::to_string(server->Port());
    }
    void TearDown() override {
        // TearDown also runs after a skip. The server is then null and saved was never filled, so
        // restoring would overwrite the address with an empty text.
        if (server) ColorNameServiceAddress = saved;
    }
    // The fixed name and author are markers: a test can tell from them whether a look-up replaced
    // them or left them alone.
    TCVPaletteItem* Item(const std::string& html) {
        TCVPaletteItem* item = items->AddColor("mine", html);
        item->SetCopyright("me");
        return item;
    }

    std::unique_ptr<testing::LoopbackServer> server;
    std::string saved;
    Owned<TCVPaletteItems> items = MakeOwned<TCVPaletteItems>();
};

TEST_F(PaletteNamesTest, NamedColourTakesTitleAndAuthor) {
    TCVPaletteItem* red = Item("FF0000");
    EXPECT_TRUE(red->LookUpColorName());
    EXPECT_EQ(red->ItemName(), "Named FF0000");
    EXPECT_EQ(red->Copyright(), "Ann");
    // A half-transparent colour asks with eight digits, alpha first.
    TCVPaletteItem* half = Item("80FF0000");
    EXPECT_TRUE(half->LookUpColorName());
    EXPECT_EQ(half->ItemName(), "Named 80FF0000");
}

TEST_F(PaletteNamesTest, EmptyForeignOrBrokenAnswersChangeNothing) {
    for (const char* html : {"000000", "111111", "222222"}) {
        TCVPaletteItem* item = Item(html);
        EXPECT_FALSE(item->LookUpColorName()) << html;
        EXPECT_EQ(item->ItemName(), "mine");
        EXPECT_EQ(item->Copyright(), "me");
    }
    // No service at all: the request fails and the answer is empty.
    ColorNameServiceAddress = "http://127.0.0.1:1";
    EXPECT_FALSE(Item("FF0000")->LookUpColorName());
}

} // namespace
} // namespace zf
