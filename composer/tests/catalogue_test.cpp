// The German catalogue of the window: compiled beside the program, read by the translator, and the format
// texts keep their arguments.
#include <gtest/gtest.h>

#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "rtl/format.h"

namespace zf {
namespace {

TEST(WindowCatalogue, GermanTextsAreRead) {
    TTranslator translator;
    translator.SetLocaleFolder(DefaultResourceDir() + "locale");
    EXPECT_EQ(translator.GetListOfLanguages(DefaultTextDomain), (std::vector<std::string>{"de"}));
    translator.UseLanguage("de");
    EXPECT_EQ(translator.GetText(DefaultTextDomain, "Open Image"), "Bild öffnen");
    EXPECT_EQ(translator.GetText(DefaultTextDomain, "&File"), "&Datei");
    EXPECT_EQ(Format(translator.GetText(DefaultTextDomain, "Large Size (%dx%d)"), {1920, 1440}),
              "Groß (1920x1440)");
    EXPECT_EQ(Format(translator.GetText(DefaultTextDomain, "%s does not exist."), {std::string("a.jpg")}),
              "a.jpg gibt es nicht.");
    // A text without an entry stays as it is.
    EXPECT_EQ(translator.GetText(DefaultTextDomain, "no such text"), "no such text");
}

} // namespace
} // namespace zf
