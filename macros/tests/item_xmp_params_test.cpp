// Macros in packets, templates and the user's texts for one picture: a packet's values are data (its code
// blocks and ExifTool look-ups stay as written), a template expands in one pass whose lines cannot be
// redirected by a value, and a plain text is never handed to the expander.
#include "macros/item_xmp_params.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "macros/tests/macro_fixture.h"
#include "model/image_details.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param.h"

namespace zf {
namespace {

constexpr const char* DcNamespace = "http://purl.org/dc/elements/1.1/";
constexpr const char* CcsNamespace = "http://ns.corvanta.com/xmp/ccs/1.0/";

class ItemXMPParams : public TMacroTest {
protected:
    void TearDown() override {
        ExifToolPath = FSavedExifTool;
        TMacroTest::TearDown();
    }
    static std::string Content(TXMP* xmp, const char* name) {
        TMacroParam* param = xmp->FindDesignProperty(DcNamespace, name);
        return param ? param->StrContent() : "<missing>";
    }
    static void Set(TXMP* xmp, const char* name, const std::string& value) {
        xmp->QuickSetProperty(DcNamespace, name, Variant(value));
    }
};

TEST_F(ItemXMPParams, APacketsCodeBlocksAndProgramLookUpsStayLiteral) {
    const std::string log = FFiles.File("exiftool.log");
    ExifToolPath = Script("logging-exiftool", "echo run >> '" + log + "'; echo 'Model: Ran'");
    auto item = Item(CameraPicture("photo.jpg"));
    auto xmp = MakeOwned<TXMP>();
    Set(xmp.get(), "dc:description", "%code Run('%FileName'); %/code");
    Set(xmp.get(), "dc:source", "%FileName-%CODE x %/Code-%FileExtension");
    Set(xmp.get(), "dc:title", "%exiftool:Model by %FileName");
    Set(xmp.get(), "dc:rights", "open %code %FileName");
    Set(xmp.get(), "dc:format", "plain text");
    std::string result = "stale";
    ParseXMPParams(item.get(), xmp.get(), nullptr, result);
    EXPECT_EQ(result, "");
    EXPECT_EQ(Content(xmp.get(), "dc:description"), "%code Run('%FileName'); %/code");
    EXPECT_EQ(Content(xmp.get(), "dc:source"), "photo-%CODE x %/Code-jpg");
    EXPECT_EQ(Content(xmp.get(), "dc:title"), "%exiftool:Model by photo");
    EXPECT_EQ(Content(xmp.get(), "dc:rights"), "open %code %FileName"); // an open block runs to the end
    EXPECT_EQ(Content(xmp.get(), "dc:format"), "plain text");
    EXPECT_FALSE(std::filesystem::exists(log)) << "a packet value started a program";

    // The same look-up in a text the user wrote does run.
    std::string typed;
    ParseMacros(item.get(), "%exiftool:Model", nullptr, typed);
    EXPECT_EQ(typed, "Ran");
    EXPECT_TRUE(std::filesystem::exists(log));

    ParseXMPParams(item.get(), nullptr, nullptr, result); // no packet: nothing
    EXPECT_EQ(result, "");
}

TEST_F(ItemXMPParams, TheUsersTextExpandsWithItsCodeBlocksQuoted) {
    auto item = Item(FFiles.File("o'brien.jpg"));
    struct Case {
        const char *Text, *Expected;
    };
    for (const Case& c : {Case{"%FileName.%FileExtension", "o'brien.jpg"},
                          Case{"%code s := '%FileName'; %/code", "%code s := 'o''brien'; %/code"},
                          Case{"no macros at all\r\n", "no macros at all\r\n"}}) {
        std::string result;
        ParseMacros(item.get(), c.Text, nullptr, result);
        EXPECT_EQ(result, c.Expected) << c.Text;
    }
}

TEST_F(ItemXMPParams, ATemplateExpandsForThePictureInOnePass) {
    auto source = MakeOwned<TXMP>();
    Set(source.get(), "dc:source", "%FileName");
    Set(source.get(), "dc:rights", "(c) %FileFolderName");
    Set(source.get(), "dc:description", "Holiday");
    source->QuickSetProperty(CcsNamespace, "ccs:Recipe", Variant(std::string("%FileName")));
    auto detail = MakeOwned<TImageDetail>();
    detail->LoadFromXMP(source.get(), true);

    auto xmp = MakeOwned<TXMP>();
    detail->SaveToXMP(xmp.get(), nullptr);
    EXPECT_EQ(Content(xmp.get(), "dc:source"), "%FileName") << "no picture: the template as written";

    // A name of several lines keeps them all, joined by CR LF.
    std::filesystem::create_directories(FFiles.File("trip"));
    auto item = Item(FFiles.File("trip/first\r\nsecond.jpg"));
    detail->SaveToXMP(xmp.get(), item.get());
    EXPECT_EQ(Content(xmp.get(), "dc:source"), "first\r\nsecond");
    EXPECT_EQ(Content(xmp.get(), "dc:rights"), "(c) trip");
    EXPECT_EQ(Content(xmp.get(), "dc:description"), "Holiday");
    EXPECT_EQ(xmp->XMPDesign()->FindID("ccs", false), nullptr);

    // A name that carries the line the values are told apart by writes into no other value.
    auto forged = Item(FFiles.File("trip/a\r\nDB73040D382544CCB2A5ADC5716EB929\r\n1\r\nforged.jpg"));
    detail->SaveToXMP(xmp.get(), forged.get());
    EXPECT_EQ(Content(xmp.get(), "dc:source"), "a\r\nDB73040D382544CCB2A5ADC5716EB929\r\n1\r\nforged");
    EXPECT_EQ(Content(xmp.get(), "dc:rights"), "(c) trip");

    // The macro unit's end takes the expansion away again: the template as written.
    DoneMacroUnit();
    detail->SaveToXMP(xmp.get(), item.get());
    EXPECT_EQ(Content(xmp.get(), "dc:source"), "%FileName");
    InitMacroUnit();
}

} // namespace
} // namespace zf
