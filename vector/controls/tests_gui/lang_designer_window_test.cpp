// The language designer: a scan collects the texts the scenes show, languages are added by code or by a
// text file's name, a template written and loaded back gives empty translations, typed translations land
// in the table under their own row's text, and the language file round-trips.
#include <gtest/gtest.h>

#include "platform/lcl/application.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"
#include "vector/controls/designers/lang_designer.h"
#include "vector/controls/list_box.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/wide_strings.h"
#include "vector/scene/background.h"
#include "vector/scene/lang.h"
#include "vector/scene/scene_host.h"

namespace zf {
namespace {

using namespace designertest;
using testing_scene::Pump;

// Checks the designer against a window whose scene shows two translatable labels and one with
// translation switched off, next to a language object that starts empty. Designer() makes a form
// that is not shown, hands it the language object and rebuilds the rows; the tests then call its
// button handlers and compare rows, boxes and tables. The fixture owns the language object, so it
// outlives the form local to a test. Only the last test goes through the modal ShowDsgnLang.
class LangDesignerTest : public DesignersFixture {
protected:
    void SetUp() override {
        host = testing_scene::MakeForm(40, 40, 300, 200);
        auto* scene = Create<TvxScene>(host);
        scene->SetBounds(0, 0, 300, 200);
        scene->SetParent(host);
        auto* root = Create<TvxBackground>(scene);
        scene->AddObject(root);
        for (const char* text : {"Open", "Close"}) {
            auto* l = Create<TvxLabel>(root);
            root->AddObject(l);
            l->SetText(text);
        }
        // The tests expect exactly "Close" and "Open" as rows, so this label turning up in a scan
        // would fail them.
        auto* fixed = Create<TvxLabel>(root);
        root->AddObject(fixed);
        fixed->SetText("Not for translation");
        fixed->SetAutoTranslate(false);
        lang = MakeOwned<TvxLang>(nullptr);
        Pump(50);
    }
    void TearDown() override {
        host->Free();
        DesignersFixture::TearDown();
    }
    // The language object is set before the rows are rebuilt, since the rows are made from its
    // texts.
    Owned<TvxLangDesigner> Designer() {
        Owned<TvxLangDesigner> form(Create<TvxLangDesigner>(Application));
        form->SetLang(lang.get());
        form->RebuildRows();
        return form;
    }
    // Reads the source text each row carries in its TagString, in list order.
    static std::vector<std::string> Rows(TvxLangDesigner* f) {
        std::vector<std::string> rows;
        for (int i = 0; i < f->OriginalList()->Count(); ++i) rows.push_back(f->OriginalList()->ItemByIndex(i)->TagString());
        return rows;
    }
    // Also answers the dialogs of the two save buttons, so the cast relies on a save dialog being
    // a kind of open dialog. A later call replaces the earlier answer.
    void AnswerFile(const std::string& file) {
        CommonDialogAnswer() = [file](TCommonDialog& d) {
            static_cast<TOpenDialog&>(d).SetFiles({file});
            return true;
        };
    }
    TForm* host = nullptr;
    Owned<TvxLang> lang;
};

TEST_F(LangDesignerTest, OpeningWithoutSourceTextsScansTheScenes) {
    auto f = Designer();
    // In the order of the collection, which keeps its texts sorted.
    EXPECT_EQ(Rows(f.get()), (std::vector<std::string>{"Close", "Open"}));
    EXPECT_TRUE(f->layoutAdd()->Visible()) << "no languages yet";
    EXPECT_FALSE(f->layoutSelect()->Visible());
    // Without a language only the source texts show.
    EXPECT_FALSE(f->TranslateBox(0)->Visible());

    // A scan appends only what is new.
    lang->Original()->Clear();
    // "Close" is on a label too and must not be doubled, "Extra" is on none and must survive, and
    // the missing "Open" must come in.
    lang->Original()->Add("Close");
    lang->Original()->Add("Extra");
    f->btnCollectClick(nullptr);
    EXPECT_EQ(Rows(f.get()), (std::vector<std::string>{"Close", "Extra", "Open"}));
}

TEST_F(LangDesignerTest, LanguagesByCodeAndByTextFile) {
    auto f = Designer();
    // Added by code, the word becomes "en". Further down the same word names a text file's
    // language and is kept as typed, so the two do not collide.
    f->inputLang()->SetText("english");
    f->btnAddLangClick(nullptr);
    ASSERT_EQ(lang->Resources()->Count(), 1);
    EXPECT_EQ(lang->Resources()->Strings(0), "en");
    EXPECT_EQ(f->SelectedLang(), "en");
    EXPECT_TRUE(f->layoutSelect()->Visible());
    EXPECT_TRUE(f->TranslateBox(0)->Visible());

    // A template written, filled in part by hand, and read back under the whole input as the name.
    const std::string file = Dir.File("template");
    // The name has no extension; the handler adds ".txt", which is why the file is read back under
    // that name.
    AnswerFile(file);
    f->btnCreateTemplateClick(nullptr);
    // The file is UTF-16 with one "text=" line for each source text. Carriage returns are dropped
    // so that the line ending does not matter.
    EXPECT_EQ(testkit::MustRunTool("iconv -f UTF-16 -t UTF-8 '" + file + ".txt' | tr -d '\\r'"), "Close=\nOpen=\n");
    TvxWideStringList lines;
    lines.LoadFromFile(file + ".txt");
    lines.SetStrings(0, "Close=Schliessen");
    lines.Add("New=Neu");
    lines.SaveToFile(file + ".txt");
    f->btnAddNewLangClick(nullptr);
    EXPECT_TRUE(f->btnCancalAdd()->Visible());
    f->inputLang()->SetText("english");
    AnswerFile(file + ".txt");
    f->btnLoadTxtClick(nullptr);
    ASSERT_EQ(lang->Resources()->Count(), 2);
    EXPECT_EQ(lang->Resources()->Strings(1), "english");
    TStringList* table = lang->LangIndex("english");
    ASSERT_NE(table, nullptr);
    // Values gives an empty string for a missing name as well as for an empty translation, so the
    // index check is what proves that "Open" has an entry.
    EXPECT_EQ(table->IndexOfName("Open") >= 0, true);
    EXPECT_EQ(table->Values("Open"), "");
    EXPECT_EQ(table->Values("Close"), "Schliessen");
    EXPECT_EQ(table->Values("New"), "Neu");
    // Row 0 is "Close"; its box showing the loaded text means the new language is also the
    // selected one.
    EXPECT_EQ(f->TranslateBox(0)->Text(), "Schliessen");
}

TEST_F(LangDesignerTest, ATypedTranslationGoesToItsOwnRow) {
    lang->AddLang("de");
    lang->SetLang("de");
    auto f = Designer();
    EXPECT_EQ(f->SelectedLang(), "de");
    // The selected row and the edited box differ on purpose. Were the text stored under the
    // selected row, "Schliessen" would end up under "Open", which the checks below rule out.
    f->OriginalList()->SetItemIndex(1); // "Open"
    TvxTextBox* box = f->TranslateBox(0); // "Close"
    ASSERT_NE(box, nullptr);
    box->SetText("Schliessen");
    box->Change();
    EXPECT_EQ(lang->LangIndex("de")->Values("Close"), "Schliessen");
    EXPECT_EQ(lang->LangIndex("de")->Values("Open"), "");

    // Added and removed texts.
    f->btnAddItemClick(nullptr);
    EXPECT_TRUE(f->layoutAddText()->Visible());
    f->inputAddText()->SetText("Save");
    f->btnAddTextClick(nullptr);
    EXPECT_FALSE(f->layoutAddText()->Visible());
    EXPECT_EQ(Rows(f.get()).back(), "Save");
    // The new text goes to the end, after "Close" and "Open", and is selected, so the remove
    // button that follows takes away "Save".
    EXPECT_EQ(f->OriginalList()->ItemIndex(), 2);
    f->btnRemoveItemClick(nullptr);
    EXPECT_EQ(Rows(f.get()), (std::vector<std::string>{"Close", "Open"}));

    // The language file round-trips.
    const std::string file = Dir.File("ui");
    AnswerFile(file);
    f->btnSaveLngClick(nullptr);
    // Loading into a second object makes sure the values come from the file and not from memory.
    auto other = MakeOwned<TvxLang>(nullptr);
    other->LoadFromFile(file + ".lng");
    ASSERT_NE(other->LangIndex("de"), nullptr);
    EXPECT_EQ(other->LangIndex("de")->Values("Close"), "Schliessen");
    EXPECT_EQ(other->Original()->Count(), 2);
}

TEST_F(LangDesignerTest, ClosingAppliesTheChosenLanguageAndClearsTheGlobal) {
    lang->AddLang("de");
    lang->AddLang("fr");
    WhenModal([] { return vxLangDesigner && vxLangDesigner->Modal() && vxLangDesigner->Showing(); },
              [] {
                  // Index 1 is "fr", the second language added. No button confirms the choice;
                  // closing the form is enough to apply it.
                  vxLangDesigner->langList()->SetItemIndex(1);
                  vxLangDesigner->Close();
              });
    ShowDsgnLang(lang.get());
    EXPECT_EQ(vxLangDesigner, nullptr);
    EXPECT_EQ(lang->Lang(), "fr");
}

} // namespace
} // namespace zf
