/*
 * Exercises a resource that keeps bytes in a stream along with a name, an extension and a hash
 * key, and the list that finds resources by name. Bytes enter through Load or a direct write to
 * the stream. They leave as files by Save and Store, as text by StringValue, or as a picture by
 * EnumPicture, which gives a placeholder when they cannot be shown. The PNG inputs come from the
 * external convert tool, which these tests need installed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/bitmap_graphic.h"
#include "model/html_resources.h"
#include "model/tests/model_fixture.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

class HtmlResourceTest : public TModelTest {
protected:
    std::string MakePng(const std::string& name, int w, int h) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:red '" + file + "'");
        return file;
    }
    // Clears the stream first, or a shorter text would leave the tail of the one before it. The
    // extension is not touched, so a test that needs another one sets it separately.
    static void SetData(THTMLResource* r, const std::string& bytes) {
        r->Stream()->Clear();
        r->Stream()->Write(bytes.data(), int64_t(bytes.size()));
    }
};

TEST_F(HtmlResourceTest, NewResourceAndHashKeyWithZeroBytes) {
    auto r = MakeOwned<THTMLResource>();
    EXPECT_EQ(r->DisplayHeight(), 21);
    EXPECT_EQ(r->StreamSize(), 0);
    // The length 4 must be given, as a plain literal would end at the first zero byte. Each zero
    // byte is stored as a byte of value 1.
    r->SetHashKey(std::string("a\0b\0", 4));
    EXPECT_EQ(r->HashKey(), std::string("a\1b\1", 4));
}

// Owned data goes with the resource or with the next owned data; plain data refers without owning (a
// freed object is no longer reached through it).
TEST_F(HtmlResourceTest, OwnedDataIsFreedOnceAndPlainDataOnlyRefers) {
    auto r = MakeOwned<THTMLResource>();
    TObject* first = Create<TObject>();
    TObject* second = Create<TObject>();
    r->SetOwnedData(first);
    r->SetOwnedData(first); // the same object again is kept, not freed
    EXPECT_EQ(r->OwnedData(), first);
    r->SetOwnedData(second); // frees the first (ASan reports a leak or a second free)
    EXPECT_EQ(r->OwnedData(), second);
    TObject* plain = Create<TObject>();
    r->SetData(VarFromObject(plain));
    EXPECT_EQ(VarToObject(r->Data()), plain);
    plain->Free();
    EXPECT_THROW(VarToObject(r->Data()), EInvalidCast);
    r.reset(); // frees the second
}

TEST_F(HtmlResourceTest, LoadNamesTheResourceAndSaveStoreWriteTheBytes) {
    const std::string png = MakePng("logo.png", 20, 10);
    auto r = MakeOwned<THTMLResource>();
    // A failed load leaves the resource unnamed: the next Load still names it "logo", though a
    // name already set would be kept.
    EXPECT_FALSE(r->Load(FDir.File("missing.png")));
    ASSERT_TRUE(r->Load(png));
    EXPECT_EQ(r->ResourceName(), "logo");
    EXPECT_EQ(r->Extension(), ".png");
    EXPECT_EQ(r->StreamSize(), int64_t(testkit::ReadFileBytes(png).size()));
    auto named = MakeOwned<THTMLResource>();
    named->SetResourceName("kept");
    ASSERT_TRUE(named->Load(png));
    EXPECT_EQ(named->ResourceName(), "kept");

    // Neither deep nor deep/er exists yet; Save makes the folders.
    EXPECT_TRUE(r->Save(FDir.File("deep/er/copy.png")));
    EXPECT_EQ(testkit::ReadFileBytes(FDir.File("deep/er/copy.png")), testkit::ReadFileBytes(png));
    std::string stored;
    r->Store(FDir.File("out"), "pre_", stored);
    // The path is folder, slash, prefix, name and extension, handed back through the third
    // argument, which is empty after a failure.
    EXPECT_EQ(stored, FDir.File("out") + "/pre_logo.png");
    EXPECT_EQ(testkit::ReadFileBytes(stored), testkit::ReadFileBytes(png));
    // A folder that cannot be made: a file stands where it would go.
    r->Store(png + "/sub", "", stored);
    EXPECT_EQ(stored, "");
    EXPECT_FALSE(r->Save(png + "/sub/x.png"));

    auto copy = MakeOwned<THTMLResource>();
    copy->Assign(r.get());
    EXPECT_EQ(copy->ResourceName(), "logo");
    EXPECT_EQ(copy->StreamSize(), r->StreamSize());
    // The copy has a stream of its own, so writing to one resource does not change the other.
    EXPECT_NE(copy->Stream(), r->Stream());
}

TEST_F(HtmlResourceTest, StringValueAndCaselessFind) {
    auto list = MakeOwned<THTMLResources>();
    THTMLResource* css = list->Add();
    css->SetResourceName("Style");
    SetData(css, "body {}\r\np {}\r\n");
    // Each CR LF pair comes out as a single LF.
    EXPECT_EQ(css->StringValue(), "body {}\np {}\n");
    EXPECT_EQ(list->FindResource("STYLE"), css);
    EXPECT_EQ(list->FindResource("other"), nullptr);
}

TEST_F(HtmlResourceTest, PicturesThatCannotBeShownGiveThePlaceholder) {
    auto picture = MakeOwned<TvxBitmap32Gr>();
    auto r = MakeOwned<THTMLResource>();
    ASSERT_TRUE(r->Load(MakePng("pic.png", 20, 10)));
    r->EnumPicture(picture.get());
    EXPECT_EQ(picture->Width(), 20);
    EXPECT_EQ(picture->Height(), 10);
    EnumResourcePicture(r.get(), picture.get());
    EXPECT_EQ(picture->Width(), 20);

    struct Case {
        const char* ext;
        std::string bytes;
    } cases[] = {{".png", "not a picture at all"}, {".xyz", "bytes"}, {".png", ""}};
    // Three ways to fail: a known extension with bytes that do not decode, an extension without a
    // format, and no bytes at all. The picture is set to 5 by 5 before each, so one left untouched
    // would not pass for the 32 by 32 placeholder.
    for (const Case& c : cases) {
        r->SetExtension(c.ext);
        SetData(r.get(), c.bytes);
        picture->NewImage(5, 5);
        r->EnumPicture(picture.get());
        EXPECT_EQ(picture->Width(), 32) << c.ext << " " << c.bytes;
        EXPECT_EQ(picture->Height(), 32);
        EnumResourcePicture(r.get(), picture.get());
        EXPECT_EQ(picture->Width(), 32) << c.ext << " " << c.bytes;
    }
    EXPECT_TRUE(HasImageFormat("a.PNG"));
    EXPECT_FALSE(HasImageFormat("a.xyz"));
}

} // namespace
} // namespace zf
