/*
 * Builds real gettext catalogues with msgfmt in a temporary folder and checks how texts, languages
 * and components are translated from them. The fixture points the translation code at that folder
 * and puts the global language, folder and hooks back after each test. The first tests look up
 * texts and choose the start language, the middle one walks a component tree through its published
 * properties, and the last two load catalogue files directly, including damaged ones. The msgfmt
 * program must be installed for the catalogues to be made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <map>
#include <optional>

#include "framework/translation.h"
#include "framework/translation_catalog.h"
#include "helpers/settings_access.h"
#include "rtl/class_builder.h"
#include "rtl/component.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"

namespace zf {

namespace {

// Binary mode keeps the line ends exactly as given.
void WriteText(const std::string& fileName, const std::string& text) {
    std::ofstream out(fileName, std::ios::binary);
    out << text;
}

// The entry with the empty msgid is the gettext header. Its charset tells msgfmt that the umlauts
// in the texts are UTF-8.
const char* PoHeader = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// Compiles po text with msgfmt into folder/language/LC_MESSAGES/domain.mo.
void MakeCatalogue(const testkit::TempDir& dir, const std::string& language, const std::string& domain,
                   const std::string& po, const std::string& options = "") {
    std::filesystem::path folder = dir.Path() / language / "LC_MESSAGES";
    std::filesystem::create_directories(folder);
    std::string source = (folder / (domain + ".po")).string();
    WriteText(source, PoHeader + po);
    // The quotes keep a path with blanks together as one argument when the shell splits the
    // command.
    std::string command = "msgfmt " + options + " -o '" + (folder / (domain + ".mo")).string() + "' '" + source + "'";
    // A failed assertion leaves just this helper; the calling test goes on and reports its own
    // failures after it.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Gives each test catalogues for de and pt in the "default" domain and for fr in "other" only.
// That makes fr the case of a folder that exists but does not count as a language of the program.
class TranslationTest : public testing::Test {
protected:
    void SetUp() override {
        MakeCatalogue(Dir, "de", "default",
                      "msgid \"Open\"\nmsgstr \"Öffnen\"\n\n"
                      "msgid \"Save file\"\nmsgstr \"Datei speichern\"\n");
        MakeCatalogue(Dir, "pt", "default", "msgid \"Open\"\nmsgstr \"Abrir\"\n");
        // A catalogue of another domain only: no language of the program.
        MakeCatalogue(Dir, "fr", "other", "msgid \"Open\"\nmsgstr \"Ouvrir\"\n");
        SetTranslationFolder(Dir.Path().string());
    }
    // Language, folder and hooks are global. One test ends with an empty language or with hooks
    // installed by InitTranslation, and the next would inherit that state.
    void TearDown() override {
        SetUILanguage("en");
        SetTranslationFolder("");
        SetLanguageHooks({});
    }
    testkit::TempDir Dir;
};

} // namespace

TEST_F(TranslationTest, KnownTextsAreTranslatedAndUnknownOnesKept) {
    EXPECT_EQ(UILanguage(), "en");
    EXPECT_EQ(TranslateText("Open"), "Open") << "no catalogue for en";
    SetUILanguage("de");
    EXPECT_EQ(TranslateText("Open"), "Öffnen");
    EXPECT_EQ(TranslateText("Save file"), "Datei speichern");
    EXPECT_EQ(TranslateText("Close"), "Close");
    EXPECT_EQ(TranslateText("open"), "open") << "texts are looked up exactly";
    EXPECT_EQ(TranslateText(""), "");
    EXPECT_EQ(GetTranslator()->GetText("other", "Open"), "Open") << "de has no catalogue of that domain";
    // The lookup depends on language and domain together: fr finds nothing in "default" but has
    // the text in "other".
    SetUILanguage("fr");
    EXPECT_EQ(TranslateText("Open"), "Open");
    EXPECT_EQ(GetTranslator()->GetText("other", "Open"), "Ouvrir");
    SetUILanguage("pt_BR");
    EXPECT_EQ(TranslateText("Open"), "Abrir") << "a region without a catalogue uses its language's";
}

TEST_F(TranslationTest, LanguageCodes) {
    // The short code is what stands before the first underscore, so "zh_Hant_TW" gives "zh". An
    // underscore in first place does not cut, since nothing would be left: "_x" stays "_x".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"pt_BR", "pt"}, {"de", "de"}, {"zh_Hant_TW", "zh"}, {"_x", "_x"}, {"", ""}, {"en", "en"},
    };
    for (const auto& [code, shortCode] : cases) {
        SetUILanguage(code);
        EXPECT_EQ(UILanguage(), code);
        EXPECT_EQ(UILanguageShort(), shortCode) << code;
        EXPECT_EQ(GetTranslator()->CurrentLanguage(), code);
    }
    // Without an argument the "default" domain is meant, which leaves fr out although its folder
    // exists.
    EXPECT_EQ(TranslationLanguages(), (std::vector<std::string>{"de", "pt"}));
    EXPECT_EQ(TranslationLanguages("other"), (std::vector<std::string>{"fr"}));
}

TEST_F(TranslationTest, StoredLanguageIsAppliedAtStart) {
    struct Case {
        std::string current;
        std::optional<std::string> stored; // none: the setting is missing
        std::string applied;
    };
    // The stored code needs a catalogue of its own, else English is applied. This is stricter than
    // SetUILanguage, which lets pt_BR use the texts of pt. A match keeps the stored spelling, so
    // "DE" is applied as "DE". With the setting missing, the current language goes through the
    // same check: "de" stays, "xx" becomes "en".
    const std::vector<Case> cases = {
        {"en", "de", "de"},
        {"en", "DE", "DE"},      // languages compare ignoring case
        {"en", "pt", "pt"},
        {"en", "fr", "en"},      // no catalogue of "default"
        {"en", "pt_BR", "en"},   // only pt has one
        {"de", "", "en"},
        {"de", std::nullopt, "de"}, // the current language is the default
        {"xx", std::nullopt, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current + " / " + c.stored.value_or("(missing)"));
        SetUILanguage(c.current);
        std::vector<std::string> asked;
        // Records what was asked for and, for a missing setting, hands back the default as a
        // settings store would.
        auto reader = [&](const std::string& key, const std::string& name, const std::string& defaultValue) {
            asked = {key, name, defaultValue};
            return c.stored.value_or(defaultValue);
        };
        EXPECT_EQ(ApplyStartLanguage(reader), c.applied);
        // The current language is passed as the default, which is why a missing setting can keep
        // it.
        EXPECT_EQ(asked, (std::vector<std::string>{"Defaults", "Language", c.current}));
        EXPECT_EQ(UILanguage(), c.applied);
    }
    // Going back to English first shows that the applied language also changes the lookup, not
    // just the reported code.
    SetUILanguage("en");
    ApplyStartLanguage([](const std::string&, const std::string&, const std::string&) { return "de"; });
    EXPECT_EQ(TranslateText("Open"), "Öffnen");
}

TEST_F(TranslationTest, WithoutCataloguesTheLanguageIsEnglish) {
    SetTranslationFolder((Dir.Path() / "missing").string());
    EXPECT_TRUE(TranslationLanguages().empty());
    EXPECT_EQ(ApplyStartLanguage([](const std::string&, const std::string&, const std::string&) { return "de"; }),
              "en");
    // Choosing a language without a catalogue is no error; lookups just return the text they were
    // given.
    SetUILanguage("de");
    EXPECT_EQ(TranslateText("Open"), "Open");
}

TEST_F(TranslationTest, SettingsRoutinesApplyTheLanguageThroughTheHooks) {
    InitTranslation(Dir.Path().string());
    // Without a settings store the stored value is the default, the current language.
    SetUILanguage("de");
    ApplyStoredLanguage();
    EXPECT_EQ(UILanguage(), "de");
    // There is no catalogue for "it", so the default that comes back fails the check and English
    // is applied.
    SetUILanguage("it");
    ApplyStoredLanguage();
    EXPECT_EQ(UILanguage(), "en");
    // Ending translation clears both codes to an empty string instead of going back to English.
    DoneTranslation();
    EXPECT_EQ(UILanguage(), "");
    EXPECT_EQ(UILanguageShort(), "");
    SetUILanguage("de");
    ApplyStoredLanguage();
    EXPECT_EQ(UILanguage(), "de") << "without the hooks the settings routines leave the language alone";
}

// --- components ---------------------------------------------------------------------------------

namespace {

// Offers one property of each sort the translator meets: plain and wide texts, a string list, a
// property to be ignored and one without a setter. The panel owns its list and frees it in the
// destructor.
class TTransPanel : public TComponent {
    ZF_CLASS(TTransPanel, TComponent)
public:
    using TComponent::TComponent;
    ~TTransPanel() override { Lines->Free(); }
    std::string Caption, Hint, ShortCut;
    TStringList* Lines = Create<TStringList>();
    TStringList* GetLines() const { return Lines; }
    // The text has a translation, but the property is published without a setter, so the walk must
    // pass over it without failing.
    std::string Fixed() const { return "Open"; }
};

// Publishes nothing of its own, so what happens to its texts comes from the properties and the
// ignore rule of its base class.
class TTransButton : public TTransPanel {
    ZF_CLASS(TTransButton, TTransPanel)
public:
    using TTransPanel::TTransPanel;
};

// Its second text refuses to be set.
class TTransFaulty : public TComponent {
    ZF_CLASS(TTransFaulty, TComponent)
public:
    using TComponent::TComponent;
    std::string First, Second, Third;
    // Takes the value it already has and throws on any other. The test fills the field directly,
    // so the first real change is the translation.
    void SetSecond(const std::string& value) {
        if (value != Second) throw EConvertError("refused");
    }
};

} // namespace

ZF_PUBLISHED(TTransPanel) {
    c.Property("Caption", &TTransPanel::Caption, &TTransPanel::Caption);
    c.Property("Hint", &TTransPanel::Hint, &TTransPanel::Hint).Kind(tkWString);
    c.Property("ShortCut", &TTransPanel::ShortCut, &TTransPanel::ShortCut);
    // Published with a getter only: the translation changes the items inside the list and never
    // replaces the list itself.
    c.Property("Lines", &TTransPanel::GetLines);
    c.Property("Fixed", &TTransPanel::Fixed);
}
ZF_IMPLEMENT_CLASS(TTransButton)
ZF_PUBLISHED(TTransFaulty) {
    // The order counts: the test expects First to be reached before Second throws, and Third not
    // at all.
    c.Property("First", &TTransFaulty::First, &TTransFaulty::First);
    c.Property("Second", &TTransFaulty::Second, &TTransFaulty::SetSecond);
    c.Property("Third", &TTransFaulty::Third, &TTransFaulty::Third);
}

TEST_F(TranslationTest, ComponentTexts) {
    // Must come before the translation. "Open" is in the catalogue, so without this rule ShortCut
    // would turn into "Öffnen" like Caption.
    IgnoreTranslationProperty(TTransPanel::StaticClass(), "ShortCut");
    auto make = [] {
        auto panel = MakeOwned<TTransPanel>();
        // The name is a translatable word on purpose, to show that it is left alone all the same.
        panel->SetName("Open");
        panel->Caption = "Open";
        panel->Hint = "Save file";
        panel->ShortCut = "Open";
        panel->Lines->SetText("Open\nOther\nSave file\n");
        // The panel is the owner, so it frees the button and the walk finds it among the panel's
        // components.
        auto* button = Create<TTransButton>(panel.get());
        button->Caption = "Save file";
        button->ShortCut = "Open";
        return panel;
    };
    auto panel = make();
    TranslateComponentTexts(panel.get());
    EXPECT_EQ(panel->Caption, "Open") << "English is the original";

    SetUILanguage("de");
    panel->SetDesigning(true);
    TranslateComponentTexts(panel.get());
    EXPECT_EQ(panel->Caption, "Open") << "not while designing";

    // A fresh panel is needed because the old one is still marked as designing.
    panel = make();
    TranslateComponentTexts(panel.get());
    EXPECT_EQ(panel->Caption, "Öffnen");
    EXPECT_EQ(panel->Hint, "Datei speichern");
    EXPECT_EQ(panel->Name(), "Open") << "a component's name is no text";
    EXPECT_EQ(panel->ShortCut, "Open") << "ignored property";
    // "Other" is not in the catalogue and stays. CommaText puts quotes around the last item
    // because of its blank.
    EXPECT_EQ(panel->Lines->CommaText(), "Öffnen,Other,\"Datei speichern\"");
    auto* button = static_cast<TTransButton*>(panel->Components(0));
    EXPECT_EQ(button->Caption, "Datei speichern") << "owned components too";
    EXPECT_EQ(button->ShortCut, "Open") << "ignored for descendants as well";

    auto faulty = MakeOwned<TTransFaulty>();
    faulty->First = faulty->Second = faulty->Third = "Open";
    // The error ends the walk over this component but does not reach the caller.
    EXPECT_NO_THROW(TranslateComponentTexts(faulty.get()));
    EXPECT_EQ(faulty->First, "Öffnen") << "texts reached before the error stay translated";
    EXPECT_EQ(faulty->Third, "Open");

    SetUILanguage("en_GB");
    panel = make();
    TranslateComponentTexts(panel.get());
    EXPECT_EQ(panel->Caption, "Open");
}

// --- the catalogue reader -------------------------------------------------------------------------

TEST(TranslationCatalogue, EntriesAndByteOrders) {
    testkit::TempDir dir;
    const std::string po =
        "msgid \"One file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"Eine Datei\"\nmsgstr[1] \"%d Dateien\"\n\n"
        "msgctxt \"menu\"\nmsgid \"File\"\nmsgstr \"Datei\"\n\n"
        "#, fuzzy\nmsgid \"Unsure\"\nmsgstr \"Unsicher\"\n\n"
        "msgid \"Untranslated\"\nmsgstr \"\"\n\n"
        "msgid \"Line\\nbreak\"\nmsgstr \"Zeilen\\numbruch\"\n";
    // The same entries are compiled in both byte orders, so one of the two files differs from the
    // machine's own order wherever the test runs.
    MakeCatalogue(dir, "le", "d", po, "--endianness=little");
    MakeCatalogue(dir, "be", "d", po, "--endianness=big");
    for (const char* order : {"le", "be"}) {
        SCOPED_TRACE(order);
        TTranslationCatalogue catalogue;
        ASSERT_TRUE(catalogue.LoadFromFile((dir.Path() / order / "LC_MESSAGES" / "d.mo").string()));
        // A plural entry is found by its singular and gives the first form. "File" is stored
        // together with its context, so the bare text misses. By default msgfmt drops fuzzy and
        // untranslated entries. The header under the empty msgid is in the file, but Find does not
        // return it.
        const std::map<std::string, const char*> cases = {
            {"One file", "Eine Datei"}, {"%d files", nullptr}, {"File", nullptr}, {"Unsure", nullptr},
            {"Untranslated", nullptr},  {"Line\nbreak", "Zeilen\numbruch"},   {"", nullptr},
        };
        for (const auto& [msgid, expected] : cases) {
            const std::string* found = catalogue.Find(msgid);
            if (expected) {
                ASSERT_NE(found, nullptr) << msgid;
                EXPECT_EQ(*found, expected);
            } else {
                EXPECT_EQ(found, nullptr) << msgid;
            }
        }
    }
    TTranslationCatalogue missing;
    EXPECT_FALSE(missing.LoadFromFile((dir.Path() / "none.mo").string()));
}

TEST(TranslationCatalogue, MalformedBytesAreNoCatalogue) {
    testkit::TempDir dir;
    MakeCatalogue(dir, "de", "d", "msgid \"Open\"\nmsgstr \"Öffnen\"\n");
    std::string bytes = testkit::ReadFileBytes((dir.Path() / "de" / "LC_MESSAGES" / "d.mo").string());
    TTranslationCatalogue catalogue;
    ASSERT_TRUE(catalogue.Load(bytes));
    // The file has two entries, the header and "Open"; the header is not counted.
    ASSERT_EQ(catalogue.Count(), 1);
    // Every truncation either fails or keeps to the bytes it has; the sanitizers watch the reads.
    for (size_t length = 0; length < bytes.size(); ++length) catalogue.Load(std::string_view(bytes).substr(0, length));
    // The fixed header of a catalogue file takes seven 32-bit words, 28 bytes, so 27 is one byte
    // short of it. The loop above covers this length too but ignores the result.
    EXPECT_FALSE(catalogue.Load(std::string_view(bytes).substr(0, 27)));
    EXPECT_EQ(catalogue.Count(), 0) << "a failed load leaves the catalogue empty";
    std::string wrongMagic = bytes;
    // The first byte belongs to the magic number, which now fits neither byte order.
    wrongMagic[0] = 'X';
    EXPECT_FALSE(catalogue.Load(wrongMagic));
    std::string farOffset = bytes;
    // Four equal bytes read the same in both byte orders and give an offset of about two billion,
    // far behind the end of the file.
    farOffset[16] = farOffset[17] = farOffset[18] = farOffset[19] = '\x7f'; // the translation table
    EXPECT_FALSE(catalogue.Load(farOffset));
    std::string hugeCount = bytes;
    // Bytes 8 to 11 hold the number of strings. All ones mean 4294967295 entries of eight bytes in
    // each table, far more than the file has.
    hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = '\xff';
    EXPECT_FALSE(catalogue.Load(hugeCount));
}

} // namespace zf
