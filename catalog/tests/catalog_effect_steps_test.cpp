// The effect processor's steps against a real catalog file: thumbnails after a save, versions that follow a
// rename and a redate, turns by orientation only, and image-details sets written through the catalog. The
// catalog and thumbnail files are read back by sqlite3, the pictures by exiftool and identify.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_xmp_copy.h"
#include "catalog/tests/catalog_fixture.h"
#include "effects/processor/effect_processor.h"
#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "effects/save_settings.h"
#include "model/image_details.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "testkit/env_scope.h"
#include "xmp/packet/xmp_namespaces.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// The processor is never handed the catalog. The base fixture registers it for the test's thread
// before each test.
class CatalogEffectSteps : public TCatalogXMPTest {
protected:
    // Members are built in the order they are declared, so the zone is fixed before the processor
    // exists. In UTC there is no change to summer time that could move a shifted date by an extra
    // hour.
    testkit::TEnvScope FZone{"TZ", "UTC"};
    Owned<TEffectProcessor> Processor = MakeOwned<TEffectProcessor>(nullptr, true);

    // The gradient makes rows of pixels differ, so a turn of the picture data would change its
    // hash. exiftoolArgs goes into the shell command as it stands: a caller whose argument holds a
    // space brings its own quotes, as the redate test does.
    std::string Picture(const std::string& name, const std::string& size, const std::string& exiftoolArgs = "") {
        const std::string file = FPics.File(name);
        testkit::MustRunTool("convert -size " + size + " gradient:red-blue '" + file + "'");
        if (!exiftoolArgs.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " '" + file + "'");
        return file;
    }
    Owned<TImageItem> Item(const std::string& file) {
        auto item = MakeOwned<TImageItem>(nullptr);
        item->SetFileName(file);
        item->UpdateFileInfo(false);
        return item;
    }
    std::string Added(const std::string& file) {
        auto item = MakeOwned<TCatalogItem>(nullptr);
        EXPECT_TRUE(AddFile2(FCatalog.get(), file, item.get(), false)) << file;
        return item->GUID();
    }
    // Three times -s leaves the bare value and -n gives numbers instead of words, so an
    // orientation reads 6. The line end of the tool's output stays in the result, which is why the
    // expected strings here end in a newline while those for Sql do not.
    std::string Tag(const std::string& file, const std::string& tag) {
        return testkit::MustRunTool("exiftool -s -s -s -n " + tag + " '" + file + "'");
    }
    std::string Thumbs(const std::string& sql) { return testkit::Sqlite3(FPics.File("thumbs.db"), sql); }
    // The size of the picture stored under the GUID and type, decoded by identify.
    std::string StoredSize(const std::string& guid, const char* type) {
        const std::string out = FPics.File(std::string("stored-") + type + ".jpg");
        // writefile belongs to the sqlite3 shell, not to the SQL library. It writes the blob out
        // byte for byte, so identify judges the stored data itself.
        Thumbs("select writefile('" + out + "', cvData) from cvThumb where GUID = '" + guid + "' and ImageType = '" +
               type + "';");
        return testkit::MustRunTool("identify -format '%m %wx%h' '" + out + "'");
    }
};

TEST_F(CatalogEffectSteps, SaveRefreshesTheThumbnailsOfACataloguedPicture) {
    const std::string file = Picture("a.jpg", "800x600");
    const std::string guid = Added(file);
    const std::string loose = Picture("loose.jpg", "800x600");
    // Both pictures take the same steps and differ only in having a record. The loose one gives
    // the count of two rows below its meaning: had its save stored thumbnails too, there would be
    // more.
    for (const auto& name : {file, loose}) {
        auto picture = Item(name);
        picture->Load(false, false, true);
        picture->Graphic()->Bitmap()->FlipHorizontal();
        auto settings = MakeOwned<TSaveSettings>(nullptr);
        settings->SetFileName(name);
        Processor->EffectSave(picture.get(), settings.get(), true);
        EXPECT_EQ(picture->Graphic()->Width(), 800); // the loaded picture stays
    }
    // Both sizes keep the 4:3 shape of 800x600: 320 is 0.4 of 800 and 240 is 0.4 of 600, while the
    // M picture uses the factor 0.8.
    EXPECT_EQ(StoredSize(guid, "T"), "JPEG 320x240");
    EXPECT_EQ(StoredSize(guid, "M"), "JPEG 640x480");
    // A picture without a record stores nothing, and a save without the catalog flag leaves the thumbnails.
    EXPECT_EQ(Thumbs("select count(*) from cvThumb;"), "2");
    Thumbs("delete from cvThumb;");
    auto picture = Item(file);
    picture->Load(false, false, true);
    auto settings = MakeOwned<TSaveSettings>(nullptr);
    settings->SetFileName(file);
    Processor->EffectSave(picture.get(), settings.get(), false);
    EXPECT_EQ(Thumbs("select count(*) from cvThumb;"), "0");
}

TEST_F(CatalogEffectSteps, RenameTakesTheVersionsAlong) {
    const std::string main = Picture("IMG_1.jpg", "16x12");
    const std::string version = Picture("IMG_1_edit.jpg", "16x12");
    Added(main);
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), main, version, {}));
    auto rule = MakeOwned<TRenameSettings>(nullptr);
    rule->SetMask("Trip");
    // Main file and version lie in one folder and share the mask, so they cannot both become
    // Trip.jpg. The test therefore fixes the main name exactly and asks of the version's only that
    // it starts with Trip, has changed and exists on disk.
    rule->SetUnique(true);
    rule->SetRenameVersions(true);
    auto picture = Item(main);
    Processor->CommandRename(picture.get(), rule.get(), nullptr, nullptr);
    EXPECT_EQ(picture->FileName(), FPics.File("Trip.jpg"));
    EXPECT_EQ(Sql("select FileName from cvCatalogItem;"), "Trip.jpg");
    const std::string versionName = Sql("select FileName from cvImageVersion;");
    EXPECT_NE(versionName, "IMG_1_edit.jpg");
    EXPECT_TRUE(versionName.starts_with("Trip")) << versionName;
    EXPECT_TRUE(fs::exists(FPics.File(versionName))) << versionName;
    EXPECT_FALSE(fs::exists(main));
    EXPECT_FALSE(fs::exists(version));

    // Without the versions flag the version keeps its name.
    rule->SetRenameVersions(false);
    rule->SetMask("Home");
    Processor->CommandRename(picture.get(), rule.get(), nullptr, nullptr);
    EXPECT_EQ(Sql("select FileName from cvCatalogItem;"), "Home.jpg");
    EXPECT_EQ(Sql("select FileName from cvImageVersion;"), versionName);
}

TEST_F(CatalogEffectSteps, RedateReachesTheVersionsWhenAsked) {
    const std::string dates = "'-AllDates=2020:05:01 10:00:00'";
    const std::string main = Picture("m.jpg", "16x12", dates);
    const std::string version = Picture("v.jpg", "16x12", dates);
    Added(main);
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), main, version, {}));
    auto rule = MakeOwned<TRedateSettings>(nullptr);
    // The shift counts from the date each file holds at that moment. The first run takes the main
    // picture from 10 to 11 and leaves the version at 10; the second, with versions included,
    // takes them to 12 and 11.
    rule->SetExifShiftHours(1);
    double offsets[3] = {0, 0, 0};
    auto picture = Item(main);
    Processor->CommandRedate(picture.get(), rule.get(), offsets);
    EXPECT_EQ(Tag(main, "-DateTimeOriginal"), "2020:05:01 11:00:00\n");
    EXPECT_EQ(Tag(version, "-DateTimeOriginal"), "2020:05:01 10:00:00\n");
    rule->SetRedateVersions(true);
    Processor->CommandRedate(picture.get(), rule.get(), offsets);
    EXPECT_EQ(Tag(main, "-DateTimeOriginal"), "2020:05:01 12:00:00\n");
    EXPECT_EQ(Tag(version, "-DateTimeOriginal"), "2020:05:01 11:00:00\n");
}

TEST_F(CatalogEffectSteps, QuickTurnOnlyChangesTheOrientation) {
    Processor->Options()->SetQuickRotate(true);
    // Angles count clockwise, and the orientation is the EXIF value a viewer needs to show the
    // turned picture: 6 for a quarter turn clockwise, 8 for one the other way, 3 for a half turn.
    struct Case {
        const char* name;
        bool cached;
        double angle;
        const char* orientation;
    } cases[] = {{"cw.jpg", false, 90, "6"}, {"ccw.jpg", false, -90, "8"}, {"half.jpg", false, 180, "3"},
                 {"cached.jpg", true, 90, "6"}};
    // The item reads the program's options.
    TOptions* saved = PublicOptions;
    PublicOptions = Processor->Options();
    // A failed ASSERT leaves the test body at once. The destructor puts the old pointer back on
    // that path too, so the global does not go on pointing at this test's options.
    struct TRestore {
        TOptions* Saved;
        ~TRestore() { PublicOptions = Saved; }
    } restore{saved};
    for (const Case& c : cases) {
        Processor->Options()->SetCachedXMP(c.cached);
        const std::string file = Picture(c.name, "16x12", "-Orientation=1 -n");
        // The hash covers raw 8-bit pixels alone. convert does not apply the orientation unless
        // told to, so a rewritten tag leaves the hash equal and a turn of the pixels would not.
        const std::string pixels = testkit::MustRunTool("convert '" + file + "' -depth 8 rgb:- | md5sum");
        auto picture = Item(file);
        // The distance of c from the start of the array is its index, 0 to 3, which gives each
        // case its own GUID of the right length. cached.jpg gets the one ending in 3.
        picture->SetGUID("{00000000-0000-0000-0000-00000000000" + std::to_string(&c - cases) + "}");
        // The result is false although the turn is made, as the checks below show; don't read it
        // as a failure.
        EXPECT_FALSE(Processor->EffectQuickRotate(picture.get(), true, c.angle)) << c.name;
        // The picture was added under its own GUID; the pixels stay as they were.
        EXPECT_EQ(Sql("select count(*) from cvCatalogItem where FileName = '" + std::string(c.name) + "' and GUID = '" +
                      picture->GUID() + "';"),
                  "1")
            << c.name;
        EXPECT_EQ(testkit::MustRunTool("convert '" + file + "' -depth 8 rgb:- | md5sum"), pixels) << c.name;
        if (c.cached) {
            // The file waits; the catalog's copy of the packet holds the turn.
            EXPECT_EQ(Tag(file, "-Orientation"), "1\n");
            auto record = MakeOwned<TCatalogItem>(nullptr);
            ASSERT_TRUE(LoadCatalogItemByGUID(FCatalog.get(), picture->GUID(), record.get()));
            auto copy = MakeOwned<TXMP>();
            bool marked = false;
            ASSERT_TRUE(LoadCatalogXMP(FCatalog.get(), record.get(), copy.get(), "", marked));
            EXPECT_EQ(VarToStr(copy->QuickGetProperty(xmpns::Tiff, "tiff:Orientation")), "6");
        } else {
            EXPECT_EQ(Tag(file, "-Orientation"), std::string(c.orientation) + "\n") << c.name;
        }
    }
}

TEST_F(CatalogEffectSteps, PropertiesReachTheRecordAndTheVersionGroup) {
    // With CachedXMP off the packet goes into the file at once, which the exiftool checks below
    // rely on. With it on the file would wait, as the cached case of the quick turn shows.
    Processor->Options()->SetCachedXMP(false);
    Processor->Options()->SetCatalogMetaCascadeStyle(cmcsLabels);
    const std::string main = Picture("p.jpg", "16x12");
    const std::string version = Picture("p_web.jpg", "16x12");
    Added(main);
    ASSERT_TRUE(AddVersionByFileNames(FCatalog.get(), main, version, {}));
    // The version gets a rating that differs from the 4 about to be set, so a rating that came
    // along with the label would show.
    Sql("update cvImageVersion set Rating = 2;");

    auto source = MakeOwned<TXMP>();
    source->QuickSetProperty(xmpns::Xap, "xap:Rating", 4)->SetEditState(esReplace);
    source->QuickSetProperty(xmpns::Xap, "xap:Label", "Red")->SetEditState(esReplace);
    source->QuickSetProperty(xmpns::Dc, "dc:title", "Harbour")->SetEditState(esReplace);
    auto detail = MakeOwned<TImageDetail>(nullptr);
    detail->LoadFromXMP(source.get(), true);
    auto picture = Item(main);
    Processor->CommandProperties(picture.get(), detail.get(), nullptr, false, true, nullptr, false, nullptr, nullptr,
                                 "", true);
    EXPECT_EQ(Sql("select Rating || ' ' || cvLabel from cvCatalogItem;"), "4 Red");
    EXPECT_EQ(Tag(main, "-XMP-dc:Title"), "Harbour\n");
    EXPECT_EQ(Sql("select count(*) from cvSearchData where ContentGroup = 'dc:title' and ContentValue = 'Harbour';"),
              "1");
    // The label reaches the version; its rating stays.
    EXPECT_EQ(Sql("select Rating || ' ' || cvLabel from cvImageVersion;"), "2 Red");
    EXPECT_EQ(Tag(version, "-XMP-xmp:Label"), "Red\n");

    // A cleared rating is 0 in the catalog.
    auto cleared = MakeOwned<TXMP>();
    cleared->QuickSetProperty(xmpns::Xap, "xap:Rating", "")->SetEditState(esClear);
    auto clearDetail = MakeOwned<TImageDetail>(nullptr);
    clearDetail->LoadFromXMP(cleared.get(), true);
    Processor->CommandProperties(picture.get(), clearDetail.get(), nullptr, false, true, nullptr, false, nullptr,
                                 nullptr, "", true);
    EXPECT_EQ(Sql("select Rating || ' ' || cvLabel from cvCatalogItem;"), "0 Red");
}

TEST_F(CatalogEffectSteps, ImportedXmpReachesTheRecordOfANewPicture) {
    Processor->Options()->SetCachedXMP(false);
    const std::string file = Picture("i.jpg", "16x12");
    const std::string source = FPics.File("i.import.xmp");
    testkit::MustRunTool("exiftool -q -o '" + source + "' -XMP-dc:Title=Imported -XMP-xmp:Rating=3 -XMP-xmp:Label=Green");
    // No record exists for the picture at this point. The query below has no condition, so it also
    // proves that the import made exactly one.
    auto picture = Item(file);
    Processor->CommandImportXMP(picture.get(), source, nullptr, nullptr);
    // The picture was added to the catalog, which holds what the file now says.
    EXPECT_EQ(Sql("select FileName || ' ' || Rating || ' ' || cvLabel from cvCatalogItem;"), "i.jpg 3 Green");
    EXPECT_EQ(Tag(file, "-XMP-dc:Title"), "Imported\n");
    EXPECT_EQ(Tag(file, "-XMP-xmp:Rating"), "3\n");
}

TEST_F(CatalogEffectSteps, PropertiesKeywordsBecomeLabels) {
    Processor->Options()->SetCachedXMP(false);
    const std::string file = Picture("k.jpg", "16x12");
    Added(file);
    auto source = MakeOwned<TXMP>();
    source->QuickSetProperty(xmpns::Dc, "dc:subject", "Harbour,Boats")->SetEditState(esReplace);
    auto detail = MakeOwned<TImageDetail>(nullptr);
    detail->LoadFromXMP(source.get(), true);
    auto picture = Item(file);
    // The seventh argument is true here and false in the version group test. It is the one
    // difference between the flags of the two calls, and here the keywords are expected as labels.
    Processor->CommandProperties(picture.get(), detail.get(), nullptr, false, true, nullptr, true, nullptr, nullptr,
                                 "", true);
    EXPECT_EQ(Sql("select p.PropName from cvPropAssignment a join cvProp p on p.GUID = a.PropGUID order by 1;"),
              "Boats\nHarbour");
    EXPECT_EQ(Tag(file, "-XMP-dc:Subject"), "Harbour, Boats\n");

    // Keywords the dialog changed replace the labels.
    auto changed = MakeOwned<TXMP>();
    changed->QuickSetProperty(xmpns::Dc, "dc:subject", "Harbour")->SetEditState(esReplace);
    auto changedDetail = MakeOwned<TImageDetail>(nullptr);
    changedDetail->LoadFromXMP(changed.get(), true);
    // Boats is missing from the new list, so it has to go from the file and its assignment from
    // the catalog, while Harbour must not be assigned twice.
    Processor->CommandProperties(picture.get(), changedDetail.get(), nullptr, false, true, nullptr, true, nullptr,
                                 nullptr, "", true);
    EXPECT_EQ(Tag(file, "-XMP-dc:Subject"), "Harbour\n");
    EXPECT_EQ(Sql("select p.PropName from cvPropAssignment a join cvProp p on p.GUID = a.PropGUID order by 1;"),
              "Harbour");
}

} // namespace
} // namespace zf
