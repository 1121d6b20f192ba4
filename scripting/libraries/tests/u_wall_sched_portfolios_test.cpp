// uWallSched's galleries, portfolio and redate and rename settings: no text a script reads of a portfolio
// holds its clear password, the lock answers as the portfolio does, collections come back through the
// script's variable, and the rename and redate rules answer as in C++.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "model/model_unit.h"
#include "model/portfolio.h"
#include "model/portfolio_list.h"
#include "model/tests/model_fixture.h"
#include "rtl/string_list.h"
#include "rtl/typinfo.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

class UWallSchedPortfolios : public TModelTest {
protected:
    // Gives RunScript and ScriptError a set-up step that registers the model as the script global
    // Portfolio. The pointer is captured bare, so the caller's Owned model has to outlive the run.
    testing_scripts::TScriptSetUp With(TImageModel* model) {
        return [model](TatPascalScripter& s) { s.AddObject("Portfolio", model, BoundClass("uWallSched", "timagemodel")); };
    }
};

TEST_F(UWallSchedPortfolios, NoTextAScriptReadsOfAPortfolioHoldsItsClearPassword) {
    const std::string clear = "Open Sesame 42";
    auto model = MakeOwned<TImageModel>();
    model->SetModelName("Holidays");
    model->SetProtection(clear);
    model->Save(FDir.File("holidays.portfolio"), false);
    std::string body;
    int texts = 0;
    // The text properties are taken from the class's property list at run time, so one added to
    // TImageModel later is checked without a change here. Each adds one WriteLn and counts towards
    // the number of lines expected.
    for (PPropInfo prop : GetPropList(TImageModel::StaticClass()))
        if (prop->IsText()) body += "WriteLn(Portfolio." + prop->Name + ");\n", ++texts;
    body += "WriteLn(Portfolio.FileName);\nWriteLn(Portfolio.UniqueGalleryName(nil));\nWriteLn(PasswordList.Text);\n";
    // Without a lower bound, an empty property list would let the search for the clear password
    // pass with hardly anything searched.
    ASSERT_GE(texts, 5);
    std::vector<std::string> lines;
    ASSERT_EQ(ScriptError("uses uWallSched;\nbegin\n" + body + "end.", &lines, With(model.get())), "no error");
    ASSERT_EQ(lines.size(), static_cast<size_t>(texts + 3));
    for (const std::string& line : lines) EXPECT_EQ(line.find(clear), std::string::npos) << line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), model->Password()), lines.end()) << "the hash is what scripts see";
    EXPECT_TRUE(portfolio_password::IsHash(model->Password()));

    // The lock answers as the portfolio does, and a clear text written is kept as its hash.
    lines = RunScript("uses uWallSched; begin WriteLn(Portfolio.IsLocked); Portfolio.LockModel; WriteLn(Portfolio.IsLocked);"
                      " Portfolio.Password := 'another'; WriteLn(Portfolio.Password = 'another'); end.",
                      With(model.get()));
    // Portfolio.Password = 'another' is FALSE because reading the property gives the hash of what
    // was just written; CheckPassword still accepts the clear text.
    EXPECT_EQ(lines, (std::vector<std::string>{"FALSE", "TRUE", "FALSE"}));
    EXPECT_TRUE(model->CheckPassword("another"));
}

TEST_F(UWallSchedPortfolios, CollectionsComeBackThroughTheScriptsVariable) {
    auto model = MakeOwned<TImageModel>();
    TImageGallery* gallery = model->Galleries()->Items(0);
    TImageCollection* coll = gallery->Collections()->AddCollection();
    coll->SetCollectionName("Beach");
    testkit::MustRunTool("convert -size 8x8 xc:red '" + FDir.File("a.jpg") + "'");
    ASSERT_NE(coll->AddImage(FDir.File("a.jpg"), false), nullptr);
    TImageCollection* twin = gallery->Collections()->AddCollection();
    twin->SetCollectionName("Beach");
    // Both collections are called 'Beach', so a unique name for the twin has to be something else.
    // The script asks again with the twin found by its GUID, because a search by name could return
    // either.
    const std::string unique = gallery->UniqueCollectionName(twin);
    ASSERT_NE(unique, "Beach");
    std::vector<std::string> lines;
    // The same Target goes through both calls: with nil as first argument EnumImagesForPeriod
    // leaves it at 0 images, then EnumAllImages brings in the one from Beach. FindFileName gets
    // the path of a picture the portfolio holds and still gives nil, as the other arguments do not
    // fit it.
    EXPECT_EQ(ScriptError(R"(uses uWallSched;
var Target: TImageCollection; G: TImageGallery;
begin
  Target := TImageCollection.Create(nil);
  Portfolio.EnumImagesForPeriod(nil, Target);
  WriteLn(Target.Images);
  Portfolio.EnumAllImages(Target);
  WriteLn(Target.Images);
  G := Portfolio.Galleries.Items[0];
  WriteLn(G.FindCollectionNamed('Beach').CollectionName);
  WriteLn(G.UniqueCollectionName(G.FindCollection(')" + twin->GUID() + R"(')));
  WriteLn(Portfolio.FindFileName(')" + FDir.File("a.jpg") + R"(', 0, 'elsewhere', 99) = nil);
  WriteLn(Portfolio.FilledGalleries);
  Target.Free;
end.)",
                          &lines, With(model.get())),
              "no error");
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "Beach", unique, "TRUE", std::to_string(model->FilledGalleries())}));
    const std::string error =
        ScriptError("uses uWallSched; begin Portfolio.EnumImagesForPeriod(nil, nil); end.", nullptr, With(model.get()));
    // A nil literal in the last place is no variable that the collection could come back through,
    // so the call is refused.
    EXPECT_NE(error.find("variable reference"), std::string::npos) << error;
}

TEST_F(UWallSchedPortfolios, RenameAndRedateRulesAnswerAsInCpp) {
    auto rename = MakeOwned<TRenameSettings>();
    rename->SetCaseSetting(csInitCap);
    std::string cased, cleaned;
    // The C++ results are taken first and serve as the expected lines. HandleCase fills a second
    // argument in C++ but returns its result in the script.
    rename->HandleCase("the old harbour", cased);
    rename->HandleInvalidCharacters("a*b/ c?d", cleaned);
    auto redate = MakeOwned<TRedateSettings>();
    const bool changes = redate->HasChanges();
    // 45000.25 and 45002.25 are exact in binary, so the script can compare them with =. With no
    // shift set the value comes back as it was; ExifShiftDays := 2 adds exactly 2.
    auto lines = RunScript(R"(uses uWallSched;
begin
  WriteLn(Rule.HandleCase('the old harbour'));
  WriteLn(Rule.HandleInvalidCharacters('a*b/ c?d'));
  WriteLn(Redate.HasChanges);
  WriteLn(Redate.AddCumulativeIteration(45000.25) = 45000.25);
  Redate.ExifShiftDays := 2;
  WriteLn(Redate.AddCumulativeIteration(45000.25) = 45002.25);
end.)",
                           [&](TatPascalScripter& s) {
                               s.AddObject("Rule", rename.get(), BoundClass("uWallSched", "trenamesettings"));
                               s.AddObject("Redate", redate.get(), BoundClass("uWallSched", "tredatesettings"));
                           });
    EXPECT_EQ(lines, (std::vector<std::string>{cased, cleaned, changes ? "TRUE" : "FALSE", "TRUE", "TRUE"}));
    // If the case rule did nothing, both sides would still agree, so a real change is asked for as
    // well.
    EXPECT_NE(cased, "the old harbour");
}

// A list of portfolios finds an entry and its portfolio by GUID; an entry keeps its own portfolio, so one
// written is copied in, and a script frees neither.
TEST_F(UWallSchedPortfolios, PortfolioEntriesAreFoundByGUIDAndKeepTheirOwnPortfolio) {
    auto list = MakeOwned<TImageModelItems>();
    const char* const names[][2] = {{"g1", "First"}, {"g2", "Second"}};
    for (const auto& [guid, name] : names) {
        auto* item = static_cast<TImageModelItem*>(list->Add());
        item->Model()->SetGUID(guid);
        item->Model()->SetModelName(name);
    }
    TImageModel* firstOwn = list->Items(0)->Model();
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s->BindGlobalObject("List", list.get());
    // FindModelGUID gives the entry and FindModelWithGUID its portfolio; an unknown GUID gives
    // nil, and so does an empty one. Writing Items[0].Model copies name and GUID, so from then on
    // both entries hold 'g2', and the last line shows that FindModelGUID then returns the later
    // one.
    s->SetSourceCode(R"(uses uWallSched;
begin
  WriteLn(List.FindModelGUID('g2').ModelName);
  WriteLn(List.FindModelWithGUID('g1').ModelName);
  WriteLn(List.FindModelGUID('none') = nil);
  WriteLn(List.FindModelWithGUID('') = nil);
  WriteLn(List.FindModelWithGUID('g2') = List.Items[1].Model);
  List.Items[0].Model := List.Items[1].Model;
  WriteLn(List.Items[0].Model <> List.Items[1].Model);
  WriteLn(List.Items[0].ModelName);
  WriteLn(List.FindModelGUID('g2') = List.Items[1]);
end.)");
    s->Execute();
    EXPECT_EQ(lines, (std::vector<std::string>{"Second", "First", "TRUE", "TRUE", "TRUE", "TRUE", "Second", "TRUE"}));
    EXPECT_EQ(list->Items(0)->Model(), firstOwn);
    EXPECT_EQ(firstOwn->GUID(), "g2");

    const std::pair<const char*, const char*> refused[] = {
        {"List.Items[0].Model := nil;", "expected but nil found"},
        {"List.Items[0].Model.Free;", "Cannot free TImageModel: the program owns it"},
        {"List.FindModelWithGUID('g2').Free;", "Cannot free TImageModel: the program owns it"},
        {"List.FindModelGUID('g2').Free;", "Cannot free TImageModelItem: the program owns it"},
    };
    // The scripter from above is reused with new source, so List stays bound and the entries are
    // as the first script left them. Each statement must raise; one that runs through is reported
    // as a failure.
    for (const auto& [statement, error] : refused) {
        s->SetSourceCode(std::string("uses uWallSched; begin ") + statement + " end.");
        try {
            s->Execute();
            ADD_FAILURE() << statement << " ran through";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(error), std::string::npos) << statement << ": " << e.Message();
        }
    }
    // The refused statements must also have had no effect on the list. The count is asserted
    // before entry 1 is read.
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(0)->Model(), firstOwn);
    EXPECT_EQ(list->Items(1)->Model()->ModelName(), "Second");
}

} // namespace
} // namespace zf
