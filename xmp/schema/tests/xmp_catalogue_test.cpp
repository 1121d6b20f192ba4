// The XMP schema catalogue: its namespaces and entries, and when it is read from or written to its file.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "rtl/date_time.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"
#include "xmp/schema/catalogue_rows.h"
#include "xmp/schema/xmp_catalogue.h"
#include "xmp/schema/xmp_settings.h"

using namespace zf;

namespace {

// One catalogue for the tests that only read it.
TMacroParamModel* Catalogue() {
    // Built on the first call and kept until the program ends, so a change made by one test would
    // be seen by those that run after it. The flag false keeps the catalogue file out of play: the
    // content comes from the row texts, whatever is stored on disk.
    static Owned<TMacroParamModel> model = [] {
        auto m = MakeOwned<TMacroParamModel>();
        InitializeXMPModel(m.get(), false);
        return m;
    }();
    return model.get();
}

// A missing command is reported with its name here, because the null pointer handed back would not
// tell the reader of a failed run which entry was looked for.
TMacroParam* Entry(const std::string& command) {
    TMacroParam* p = Catalogue()->FindCommand(command, true);
    EXPECT_NE(p, nullptr) << command;
    return p;
}

// Flattens the choices to "name=content" so that a whole list can be compared at once. Null
// content is written as "~", which keeps it apart from empty text: "Undefined=~" has no value,
// while "No Label=" has an empty one.
std::vector<std::string> Choices(TMacroParam* p) {
    std::vector<std::string> out;
    for (int i = 0; i < p->ValidValues()->Count(); ++i) {
        TMacroParam* v = p->ValidValues()->Items(i);
        out.push_back(v->ParamName() + "=" + (VarIsNull(v->Content()) ? "~" : VarToStr(v->Content())));
    }
    return out;
}

} // namespace

TEST(XmpCatalogue, NamespacesAndPropertyCounts) {
    // Listed in catalogue order, since the loop below compares by position with both the built
    // model and the Namespaces table. Inserting a namespace in the middle shifts all the later
    // rows.
    const std::pair<const char*, int> expected[] = {
        {"dc", 15},   {"photoshop", 17},    {"xap", 11},          {"xapRights", 5},       {"xapMM", 15},
        {"xapBJ", 1}, {"xapTPg", 2},        {"pdf", 3},           {"tiff", 25},           {"mwg-rs", 1},
        {"exif", 79}, {"exifEX", 6},        {"aux", 2},           {"Iptc4xmpCore", 6},    {"Iptc4xmpExt", 21},
        {"plus", 61}, {"ccs", 8},           {"ccd", 0},           {"mediapro", 3},        {"expressionmedia", 3},
        {"lr", 1},    {"MicrosoftPhoto", 1}};
    TMacroParamModel* m = Catalogue();
    EXPECT_EQ(m->ModelName(), "XMP - eXtensible Metadata Platform");
    // A fatal check, because the loop below indexes 22 groups and must not run past a shorter
    // list.
    ASSERT_EQ(m->Params()->Count(), 22);
    int total = 0;
    for (int i = 0; i < 22; ++i) {
        TMacroParam* ns = m->Params()->Items(i);
        EXPECT_EQ(ns->ParamCommand(), expected[i].first);
        EXPECT_EQ(ns->Id(), expected[i].first);
        EXPECT_EQ(ns->ParamType(), ptGroup);
        EXPECT_EQ(ns->ParamName(), catalogue::Namespaces[i].Caption);
        EXPECT_EQ(VarToStr(ns->Content()), catalogue::Namespaces[i].URI);
        EXPECT_EQ(ns->SubParams()->Count(), expected[i].second) << expected[i].first;
        // The table states a property count of its own; this holds it to the number of rows that
        // were really built.
        EXPECT_EQ(catalogue::Namespaces[i].PropertyCount, expected[i].second);
        total += ns->SubParams()->Count();
        for (int j = 0; j < ns->SubParams()->Count(); ++j) {
            TMacroParam* p = ns->SubParams()->Items(j);
            // rfind with position 0 can match at the very start alone, which makes it a
            // starts-with test. The colon is part of the prefix, so "exif:" does not accept an
            // exifEX command and "xap:" does not accept an xapMM one.
            EXPECT_TRUE(p->ParamCommand().rfind(std::string(expected[i].first) + ":", 0) == 0) << p->ParamCommand();
            EXPECT_FALSE(p->Description().empty()) << p->ParamCommand();
        }
    }
    // The sum of the expected column, 15 + 17 + 11 and so on up to 1 + 1; it changes along with
    // any count above.
    EXPECT_EQ(total, 286);
    EXPECT_EQ(VarToStr(m->FindID("MicrosoftPhoto")->Content()), "http://ns.microsoft.com/photo/1.0");
    EXPECT_EQ(VarToStr(m->FindID("dc")->Content()), "http://purl.org/dc/elements/1.1/");
}

TEST(XmpCatalogue, OnlyOrientationDoesNotCascade) {
    TStringList list;
    EXPECT_TRUE(Catalogue()->EnumNonCascadableParams(&list));
    EXPECT_EQ(list.CommaText(), "tiff:Orientation");
    EXPECT_EQ(Choices(Entry("tiff:Orientation")).front(), "Normal=1");
    // A choice's position is not its value: position 1 holds the orientation value 3.
    EXPECT_EQ(Choices(Entry("tiff:Orientation"))[1], "Rotated 180°=3");
}

TEST(XmpCatalogue, TagNumbers) {
    // The same number may serve two schemas, as 42036 does for aux:Lens and exifEX:LensModel, so a
    // tag does not identify one entry. Several entries are expected to carry 0 although they
    // belong to Exif, such as exif:MakerNote.
    const std::pair<const char*, int> tags[] = {
        {"exif:ExposureProgram", 34850}, {"dc:creator", 80},          {"dc:title", 5},
        {"tiff:Orientation", 274},       {"aux:Lens", 42036},         {"exifEX:LensModel", 42036},
        {"aux:SerialNumber", 42033},     {"exifEX:BodySerialNumber", 42033},
        {"mediapro:People", 118},        {"expressionmedia:People", 118}, {"MicrosoftPhoto:Rating", 18249},
        {"exif:ComponentsConfiguration", 0}, {"exif:MakerNote", 0},   {"exif:GPSLatitude", 0},
        {"exifEX:LensSpecification", 0}, {"tiff:Copyright", 33432},   {"exif:Flash", 37385}};
    for (auto [command, tag] : tags) EXPECT_EQ(Entry(command)->Tag(), tag) << command;
    for (int i = 0; i < Catalogue()->FindID("exif")->SubParams()->Count(); ++i) {
        TMacroParam* p = Catalogue()->FindID("exif")->SubParams()->Items(i);
        // Exif numbers its GPS tags in a directory of their own, apart from the main tags. The
        // catalogue gives these entries 0, and the loop covers whichever exif:GPS rows exist, so a
        // new one is checked without being listed.
        if (p->ParamCommand().rfind("exif:GPS", 0) == 0) {
            EXPECT_EQ(p->Tag(), 0) << p->ParamCommand();
        }
    }
}

TEST(XmpCatalogue, EntriesAsDefined) {
    TMacroParam* title = Entry("dc:title");
    EXPECT_EQ(title->ParamName(), "Titles");
    EXPECT_EQ(title->ParamType(), ptAlternative);
    ASSERT_EQ(title->Qualifiers()->Count(), 1);
    EXPECT_EQ(title->Qualifiers()->Items(0)->ValidValues()->Count(), 11);
    EXPECT_EQ(Entry("photoshop:CaptionWriter")->ParamName(), "Caption Writer");
    EXPECT_EQ(Entry("xap:CreateDate")->ParamName(), "Create Date");
    EXPECT_EQ(Entry("photoshop:Category")->Description(), "Category. Limited to 3 7-bit ASCII characters");

    // No rating is null rather than 0, so an unset value can be told from a rating of zero.
    EXPECT_TRUE(VarIsNull(Entry("xap:Rating")->Content()));
    EXPECT_EQ(Choices(Entry("xapRights:Marked")),
              (std::vector<std::string>{"Undefined=~", "Public Domain=False", "Copyrighted=True"}));
    EXPECT_EQ(Choices(Entry("xap:Label")).front(), "No Label=");
    EXPECT_EQ(Entry("xap:Identifier")->Qualifiers()->Items(0)->ParamCommand(), "xmpidq:Scheme");

    // Here the entry and its elements both have the structure type. That differs from
    // Iptc4xmpExt:PersonInImageWDetails, whose own type is ptBag with structures as elements.
    for (const char* command : {"xapMM:History", "xapMM:Ingredients", "xapMM:Versions", "plus:CopyrightOwner"}) {
        EXPECT_EQ(Entry(command)->ParamType(), ptStructure) << command;
        EXPECT_EQ(Entry(command)->ArrayElementParamType(), ptStructure) << command;
    }
    TMacroParam* derived = Entry("xapMM:DerivedFrom");
    // For a structure, Id and Content describe the structure's namespace, not the property's: the
    // prefix is stRef with its URI, although the command starts with xapMM.
    EXPECT_EQ(derived->Id(), "stRef");
    EXPECT_EQ(VarToStr(derived->Content()), "http://ns.adobe.com/xap/1.0/sType/ResourceRef#");
    EXPECT_EQ(derived->DataType(), MDT::dtUnknown);
    ASSERT_EQ(derived->CustomParams()->Count(), 9);
    TMacroParam* rendition = derived->CustomParams()->FindCommand("stRef:renditionClass", false);
    EXPECT_EQ(VarToStr(rendition->Content()), "default");
    // Fixes the order of the choices too, since the sixth one is fetched by position.
    EXPECT_EQ(rendition->ValidValues()->Items(5)->ParamCommand(), "low-res");
    // A structure inside a structure: the version's event field brings its own five fields, so
    // nested templates must be expanded as well.
    TMacroParam* event = Entry("xapMM:Versions")->CustomParams()->FindCommand("stVer:event", false);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->ParamType(), ptStructure);
    EXPECT_EQ(event->CustomParams()->Count(), 5);
    EXPECT_EQ(Entry("xap:Thumbnails")->CustomParams()->Items(0)->Id(), "xapGImg");
}

TEST(XmpCatalogue, TechnicalEntries) {
    TMacroParam* ycc = Entry("tiff:YCbCrSubSampling");
    // The value is a pair of numbers, so each choice is a sequence of two items as well and is not
    // a single content value.
    ASSERT_EQ(ycc->ArrayContent()->Count(), 2);
    EXPECT_EQ(ycc->ArrayContent()->Items(0)->ParamType(), ptVariable);
    EXPECT_EQ(ycc->ValidValues()->Items(0)->ParamType(), ptSequence);
    EXPECT_EQ(ycc->ValidValues()->Items(0)->ArrayContent()->Count(), 2);
    // AdobeRGB is listed for both 2 and 65535. The value therefore leads to one name, but the name
    // does not lead back to one value.
    EXPECT_EQ(Choices(Entry("exif:ColorSpace")),
              (std::vector<std::string>{"Embedded=-1", "sRGB=1", "AdobeRGB=2", "AdobeRGB=65535", "Uncalibrated=-32786"}));
    TMacroParam* components = Entry("exif:ComponentsConfiguration");
    // For an array the value lies in ArrayContent and Content stays null, for the entry and for
    // its choices alike. In the second choice, the item at index 2 is the third component.
    EXPECT_TRUE(VarIsNull(components->Content()));
    EXPECT_EQ(components->ArrayContent()->Count(), 4);
    EXPECT_TRUE(VarIsNull(components->ValidValues()->Items(1)->Content()));
    EXPECT_EQ(components->ValidValues()->Items(1)->ArrayContent()->Items(2)->Content().AsInteger(), 3);
    EXPECT_EQ(Entry("exif:GPSAltitude")->Content().AsInteger(), 0);
    EXPECT_EQ(Entry("exif:GPSAltitude")->EditType(), etRational);
    // Compared as text because 0/0 has no numeric value; the default of a rational may be such a
    // string, or a plain 0 as for exif:GPSAltitude.
    EXPECT_EQ(VarToStr(Entry("exif:FNumber")->Content()), "0/0");
    EXPECT_EQ(Entry("exif:GPSTimeStamp")->Content().AsDouble(), 0.0);
    EXPECT_EQ(Choices(Entry("exif:GPSSpeedRef")).back(), "knots=N");
    EXPECT_EQ(Entry("exif:GPSLatitude")->EditType(), etLabel);
    TMacroParam* flash = Entry("exif:Flash");
    EXPECT_EQ(flash->ParamType(), ptStructure);
    EXPECT_EQ(flash->Id(), "exif");
    EXPECT_EQ(flash->CustomParams()->Count(), 5);
    EXPECT_EQ(VarToStr(Entry("exif:OECF")->Content()), "http://ns.adobe.com/exif/1.0/");
    EXPECT_EQ(Entry("exif:ISOSpeedRatings")->Content().AsInteger(), 100);
    // Holds both when there is no array content and when there is an empty one. The entry has a
    // single default of 100, not a list.
    EXPECT_FALSE(Entry("exif:ISOSpeedRatings")->HasArrayContent() &&
                 Entry("exif:ISOSpeedRatings")->ArrayContent()->Count() > 0);
}

TEST(XmpCatalogue, IptcPlusRegionsAndCatalogEntries) {
    TMacroParam* scene = Entry("Iptc4xmpCore:Scene");
    // A scene code is text: read as a number, 011900 would lose its leading zero.
    EXPECT_EQ(VarToStr(scene->Content()), "011900");
    EXPECT_EQ(scene->ArrayElementEditType(), etComboBox);
    EXPECT_EQ(scene->ValidValues()->Count(), 24);
    TMacroParam* regions = Entry("mwg-rs:Regions");
    // Descends one level at a time, from the regions to their list to the area, and each pointer
    // is checked before the next step uses it.
    TMacroParam* list = regions->CustomParams()->FindCommand("mwg-rs:RegionList", false);
    ASSERT_NE(list, nullptr);
    TMacroParam* area = list->CustomParams()->FindCommand("mwg-rs:Area", false);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->ParamType(), ptStructure);
    EXPECT_EQ(area->CustomParams()->Count(), 5);
    TMacroParam* person = Entry("Iptc4xmpExt:PersonInImageWDetails");
    EXPECT_EQ(person->ParamType(), ptBag);
    EXPECT_EQ(person->ArrayElementParamType(), ptStructure);
    TMacroParam* characteristic = person->CustomParams()->FindCommand("Iptc4xmpExt:PersonCharacteristic", false);
    ASSERT_NE(characteristic, nullptr);
    EXPECT_EQ(characteristic->CustomParams()->Count(), 4);
    EXPECT_EQ(VarToStr(Entry("Iptc4xmpExt:DigitalSourcefileType")->ValidValues()->Items(1)->Content()),
              "scantransparancy");
    EXPECT_EQ(Entry("plus:Licensee")->DataType(), MDT::dtString);
    EXPECT_EQ(Entry("plus:Custom10")->ParamName(), "Custom 10");
    EXPECT_EQ(Entry("plus:Licensor")->CustomParams()->Count(), 14);

    TMacroParam* tags = Entry("ccs:TagStructure");
    TMacroParam* sub = tags->CustomParams()->FindCommand("ccs:SubLabels", false);
    TMacroParam* inner = sub->CustomParams()->FindCommand("ccs:SubLabels", false);
    ASSERT_NE(inner, nullptr);
    // The flag belongs on the inner SubLabels alone. The outer one lists its fields in full, and
    // the inner one refers back to that description.
    EXPECT_TRUE(inner->ArrayRecursive());
    EXPECT_FALSE(sub->ArrayRecursive());
    TMacroParam* main = Entry("ccs:MainVersionFile");
    // The two spellings of a default in the ccs rows: #0 gives a number, and a bare default= gives
    // empty text.
    EXPECT_EQ(main->CustomParams()->Items(0)->Content().AsInteger(), 0);
    EXPECT_EQ(VarToStr(Entry("ccs:AreaTags")->CustomParams()->Items(0)->Content()), "");
    EXPECT_EQ(Entry("lr:hierarchicalSubject")->Description(), Entry("dc:subject")->Description());
}

TEST(XmpCatalogue, DateTimeDefaultsHoldTheBuildTime) {
    // A fresh model is built, as the shared one may have been created long before this moment.
    // TDateTime counts in days, so 1.0 / 86400 is one second, allowed on either side for rounding.
    // The licence start date shows that a date entry need not receive the build time.
    TDateTime before = Now();
    auto m = MakeOwned<TMacroParamModel>();
    InitializeXMPModel(m.get(), false);
    double built = m->FindCommand("xap:CreateDate")->Content().AsDouble();
    EXPECT_GE(built, before - 1.0 / 86400);
    EXPECT_LE(built, Now() + 1.0 / 86400);
    EXPECT_EQ(VarToStr(m->FindCommand("plus:LicenseStartDate")->Content()), "");
}

TEST(XmpCatalogue, CatalogueFile) {
    testkit::TempDir dir;
    // The path is a global setting, so it is pointed into the temporary directory for the steps
    // below and put back at the end. The steps build on each other: each relies on the file and
    // the model left by the one before.
    std::string saved = MetaSchemaModelFile;
    MetaSchemaModelFile = dir.File("default.cvxmpdef");

    auto m = MakeOwned<TMacroParamModel>();
    InitializeXMPModel(m.get(), true); // no file: built, nothing written
    EXPECT_EQ(m->Params()->Count(), 22);
    EXPECT_FALSE(std::filesystem::exists(MetaSchemaModelFile));

    testkit::WriteFileBytes(MetaSchemaModelFile, "not a model");
    InitializeXMPModel(m.get(), false); // flag off: the file is neither read nor written
    EXPECT_EQ(testkit::ReadFileBytes(MetaSchemaModelFile), "not a model");
    InitializeXMPModel(m.get(), true); // unreadable: rebuilt and written
    // Still 22 and not a multiple of it, though the same model has been initialised three times:
    // its old entries are replaced, not added to.
    EXPECT_EQ(m->Params()->Count(), 22);
    EXPECT_NE(testkit::ReadFileBytes(MetaSchemaModelFile), "not a model");

    auto small = MakeOwned<TMacroParamModel>();
    // One made-up group, so the count tells the two outcomes apart: 1 means that the file was
    // read, 22 that the catalogue was rebuilt.
    small->Params()->AddParam("Only", "only", "uri", ptGroup, "only", MDT::dtString, etDefault);
    small->Save(MetaSchemaModelFile, false);
    InitializeXMPModel(m.get(), true); // readable: taken as it is
    ASSERT_EQ(m->Params()->Count(), 1);
    EXPECT_EQ(m->Params()->Items(0)->ParamCommand(), "only");
    MetaSchemaModelFile = saved;
}

TEST(XmpCatalogue, StoredCatalogueReadsBackTheSame) {
    testkit::TempDir dir;
    Catalogue()->Save(dir.File("c.cvxmpdef"), false);
    auto back = MakeOwned<TMacroParamModel>();
    back->Load(dir.File("c.cvxmpdef"), false);
    ASSERT_EQ(back->Params()->Count(), 22);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(back->Params()->Items(i)->SubParams()->Count(), Catalogue()->Params()->Items(i)->SubParams()->Count());
    // These look below the property level, at choices, qualifiers and structure fields, which the
    // counts above would not miss if they were lost in storage.
    EXPECT_EQ(back->FindCommand("exif:ColorSpace")->ValidValues()->Count(), 5);
    EXPECT_EQ(back->FindCommand("dc:title")->Qualifiers()->Items(0)->ValidValues()->Count(), 11);
    EXPECT_EQ(back->FindCommand("xapMM:DerivedFrom")->CustomParams()->Count(), 9);
    // Null has to survive saving and loading; coming back as 0 or as empty text would turn an
    // unset rating into a value.
    EXPECT_TRUE(VarIsNull(back->FindCommand("xap:Rating")->Content()));
}

TEST(XmpCatalogue, ParameterTextsUseTheCataloguesChoices) {
    TMacroParamModel* saved = XMPModel;
    // The parameter below has a command but no choices of its own; it finds them through this
    // global model by that command. The earlier pointer is put back at the end so that later tests
    // do not see the shared catalogue here.
    XMPModel = Catalogue();
    auto p = MakeOwned<TMacroParam>();
    p->SetParamCommand("tiff:Orientation");
    p->SetDataType(MDT::dtInteger);
    p->SetContent(6);
    EXPECT_EQ(p->StrContent(), "Counter Clockwise 90°");
    TStringList strings;
    // The result is not the number of strings, which is 8. It fits the position of the current
    // content: 1 is at position 0, 3 at position 1 and 6 at position 2.
    EXPECT_EQ(p->EnumValidValuesToStrings(&strings), 2);
    EXPECT_EQ(strings.Count(), 8);
    XMPModel = saved;
}
