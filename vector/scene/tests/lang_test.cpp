// Translation tables: their file and form format, languages found by name in any case, "en" as the
// untranslated texts, the user's language picked on loading, and tables that claim more than they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/env_scope.h"
#include "testkit/temp_dir.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/lang.h"
#include "vector/scene/tests/form_bytes.h"

namespace zf {
namespace {

using testing::FormBytes;
using testing::ReadForm;

class LangTest : public ::testing::Test {
protected:
    // The kit is set up once, before the first test creates or streams any of its objects.
    static void SetUpTestSuite() { VxSceneKitInit(); }
    // SetLang and form reading install a table for the whole process, which would otherwise carry
    // over into the next test.
    void TearDown() override { ResetLang(); }

    testkit::TempDir dir;

    // Source texts "Open", "Save"; "de" and "fr" tables.
    static Owned<TvxLang> Filled() {
        auto lang = MakeOwned<TvxLang>();
        lang->Original()->Add("Open");
        lang->Original()->Add("Save");
        lang->AddLang("de");
        // "Save" goes in ahead of "Open", so a reader that finds "Open" first shows that the table
        // was sorted. LangIndex hands out the table itself, not a copy, which is why adding
        // through it works.
        lang->LangIndex("de")->Add("Save=Sichern");
        lang->LangIndex("de")->Add("Open=Öffnen");
        lang->AddLang("fr");
        lang->LangIndex("fr")->Add("Open=Ouvrir");
        return lang;
    }
};

TEST_F(LangTest, FileHoldsWideTextsInOrder) {
    auto lang = MakeOwned<TvxLang>();
    lang->AddLang("ab");
    lang->SaveToFile(dir.File("one.lng"));
    // Four-byte little-endian numbers and two-byte characters: source length 0, one language, name
    // length 2, "ab", table length 0. That is 4 + 4 + 4 + 4 + 4 = 20 bytes. The explicit size is
    // needed because the text contains zero bytes.
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("one.lng")),
              std::string("\0\0\0\0" "\1\0\0\0" "\2\0\0\0a\0b\0" "\0\0\0\0", 20));

    auto full = Filled();
    full->SaveToFile(dir.File("full.lng"));
    const std::string bytes = testkit::ReadFileBytes(dir.File("full.lng"));
    // Source "Open\r\nSave\r\n": 12 units.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x0C\0\0\0", 4));
    // The length counts characters, not bytes: 12 units take 24 bytes, starting right after the
    // 4-byte length.
    EXPECT_EQ(bytes.substr(4, 24), std::string("O\0p\0e\0n\0\r\0\n\0S\0a\0v\0e\0\r\0\n\0", 24));

    // Reading appends the languages and replaces the source texts; a second read lists them twice.
    auto read = MakeOwned<TvxLang>();
    read->Original()->Add("old");
    read->LoadFromFile(dir.File("full.lng"));
    read->LoadFromFile(dir.File("full.lng"));
    // A missing file raises nothing and changes nothing, so the counts below come from the two
    // real reads.
    read->LoadFromFile(dir.File("missing.lng"));
    EXPECT_EQ(read->Original()->Count(), 2);
    EXPECT_EQ(read->Original()->Strings(1), "Save");
    // Two languages from each of two reads. The source texts stay at 2 because they are replaced,
    // so "old" is gone as well.
    ASSERT_EQ(read->Resources()->Count(), 4);
    // With "de" listed twice, the lookup returns the first one, whatever the case of the name.
    EXPECT_EQ(read->LangIndex("DE"), read->Resources()->Objects(0));
    TStringList* de = read->LangIndex("de");
    ASSERT_EQ(de->Count(), 2);
    EXPECT_TRUE(de->Sorted());
    EXPECT_TRUE(de->CaseSensitive());
    EXPECT_EQ(de->Strings(0), "Open=Öffnen");
    EXPECT_EQ(read->LangIndex("it"), nullptr);

    read->AddLang("FR"); // already there in another case
    EXPECT_EQ(read->Resources()->Count(), 4);
}

TEST_F(LangTest, EnglishIsTheUntranslatedTexts) {
    auto lang = Filled();
    lang->AddLang("en");
    // This text differs from the source text, so the test can tell the "en" table from no table at
    // all.
    lang->LangIndex("en")->Add("Open=Open...");

    lang->SetLang("de");
    ASSERT_NE(LangStrings(), nullptr);
    EXPECT_EQ(LangStrings()->Values("Save"), "Sichern");
    // Exactly "en" removes the active table, even though the object holds a table of that name.
    lang->SetLang("en");
    EXPECT_EQ(LangStrings(), nullptr);
    lang->SetLang("EN"); // not the untranslated texts: the table the list finds for it
    ASSERT_NE(LangStrings(), nullptr);
    EXPECT_EQ(LangStrings()->Values("Open"), "Open...");
    lang->SetLang("it"); // no table: nothing changes
    EXPECT_EQ(LangStrings()->Values("Open"), "Open...");
    // The property takes the new name although no table was found, so Lang() and the active table
    // can disagree.
    EXPECT_EQ(lang->Lang(), "it");
}

TEST_F(LangTest, TheFormKeepsTheTablesOnlyWhenAskedAndTheyExist) {
    auto lang = Filled();
    lang->SetAutoSelect(false);
    const std::string bytes = FormBytes(lang.get());
    EXPECT_NE(bytes.find("ResourcesBin"), std::string::npos);
    auto read = MakeOwned<TvxLang>();
    ReadForm(bytes, read.get());
    ASSERT_EQ(read->Resources()->Count(), 2);
    EXPECT_EQ(read->LangIndex("fr")->Strings(0), "Open=Ouvrir");
    EXPECT_EQ(read->Original()->Count(), 2);

    lang->SetStoreInForm(false);
    EXPECT_EQ(FormBytes(lang.get()).find("ResourcesBin"), std::string::npos);
    auto empty = MakeOwned<TvxLang>();
    // Storing is still at its default here, but an object without tables writes no block.
    EXPECT_EQ(FormBytes(empty.get()).find("ResourcesBin"), std::string::npos);
}

TEST_F(LangTest, LoadingPicksTheUsersLanguageAndTheProgramsFile) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared to let LANG decide.
    testkit::TEnvScope all("LC_ALL", std::nullopt);
    testkit::TEnvScope messages("LC_MESSAGES", std::nullopt);
    testkit::TEnvScope locale("LANG", "de_DE.UTF-8");
    EXPECT_EQ(VxSystemLangCode(), "de");
    // The encoding after the dot is cut off for the locale code, and the country too for the
    // language code.
    EXPECT_EQ(VxSystemLocaleCode(), "de_DE");

    auto lang = Filled();
    const std::string bytes = FormBytes(lang.get());
    auto read = MakeOwned<TvxLang>();
    ReadForm(bytes, read.get());
    EXPECT_EQ(read->Lang(), "de");
    ASSERT_NE(LangStrings(), nullptr);
    EXPECT_EQ(LangStrings()->Values("Open"), "Öffnen");
    ResetLang();

    // The file named after the program, in the current folder.
    Filled()->SaveToFile(dir.File(std::filesystem::read_symlink("/proc/self/exe").filename().string() + ".lng"));
    auto fromFile = MakeOwned<TvxLang>();
    // With the tables kept out of the form, the languages found later can only come from the file.
    fromFile->SetStoreInForm(false);
    // A name that is only an extension is completed with the program's own name: a program called
    // demo would read demo.lng.
    fromFile->SetFileName(".lng");
    const std::string fileForm = FormBytes(fromFile.get());
    // The current folder belongs to the whole process, so it is put back on both ways out,
    // including when reading throws.
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    auto loaded = MakeOwned<TvxLang>();
    try {
        ReadForm(fileForm, loaded.get());
    } catch (...) {
        std::filesystem::current_path(here);
        throw;
    }
    std::filesystem::current_path(here);
    EXPECT_EQ(loaded->Resources()->Count(), 2);
    EXPECT_EQ(loaded->Lang(), "de");

    for (const char* c : {"C", "POSIX", "C.UTF-8"}) {
        // This scope lies inside the one for LANG above and ends with each pass, so every locale
        // is tried on its own.
        testkit::TEnvScope plain("LANG", c);
        EXPECT_EQ(VxSystemLangCode(), "en") << c;
    }
    testkit::TEnvScope countryless("LANG", "pt");
    EXPECT_EQ(VxSystemLocaleCode(), "pt");
    testkit::TEnvScope messagesWin("LC_MESSAGES", "pt_PT.UTF-8");
    // LC_MESSAGES wins over LANG, which still says "pt" without a country.
    EXPECT_EQ(VxSystemLocaleCode(), "pt_PT");
}

// Each case claims more than its bytes hold: a source text of 0x0FFFFFFF characters with nothing
// after it, a length of -1, 0x7FFFFFFF languages, and a name of 80 characters with 2 bytes left.
// All must end in EREadError rather than in a huge allocation or a short result.
TEST_F(LangTest, CountsBeyondTheDataAreReadErrors) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"source text longer than the file", std::string("\xFF\xFF\xFF\x0F", 4)},
        {"negative source length", std::string("\xFF\xFF\xFF\xFF", 4)},
        {"too many languages", std::string("\0\0\0\0\xFF\xFF\xFF\x7F", 8)},
        {"name longer than the file", std::string("\0\0\0\0\1\0\0\0\x50\0\0\0a\0", 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::WriteFileBytes(dir.File("bad.lng"), c.bytes);
        auto lang = MakeOwned<TvxLang>();
        EXPECT_THROW(lang->LoadFromFile(dir.File("bad.lng")), EReadError);
    }
}

} // namespace
} // namespace zf
