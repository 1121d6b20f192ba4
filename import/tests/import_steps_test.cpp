// The profile's settings applied by an import: the folders' state, the profile's labels made sure of in the
// catalog, and the portfolio, gallery and collection found or made.
#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_portfolios.h"
#include "catalog/catalog_props.h"
#include "effects/batch/batch_processor.h"
#include "import/tests/import_fixture.h"
#include "macros/picture_macro_parser.h"
#include "model/image_collection.h"
#include "model/image_details.h"
#include "model/portfolio.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"

namespace zf {
namespace {

using ImportSteps = TImportTest;

// Three pictures lie in two folders, so two path rows are expected. Selecting the distinct states
// and getting one value shows that both rows took the profile's state.
TEST_F(ImportSteps, TheFoldersOfThePicturesTakeTheProfilesState) {
    Select({MakeFile("a/IMG_1.JPG"), MakeFile("a/IMG_2.JPG", "blue"), MakeFile("b/IMG_3.JPG", "green")});
    FSession->Profile()->SetImportFolderState(fpsStateRed);
    RunImport();
    EXPECT_EQ(Sql("select count(*) from cvFilePath;"), "2");
    EXPECT_EQ(Sql("select distinct PathState from cvFilePath;"), std::to_string(int(fpsStateRed)));
}

// One label is a template whose name is a macro, the other a path of names. The template must give
// a new label named after the event, and the path must be made once although two lists hold it.
TEST_F(ImportSteps, TheProfilesLabelsAreMadeSureOfOnce) {
    auto events = StoreLabel("Trips", cEventsCategoryGUID);
    auto event = StoreLabel("%EventName", events->GUID());

    TDownloadProfile* profile = FSession->Profile();
    profile->SetEventName("Rome");
    auto* template_ = static_cast<TCatalogItemProp*>(profile->CatalogLabels()->Add());
    // The profile gets a copy of the stored label's fields, so the import meets a label that is
    // already in the catalog under a macro name.
    template_->AssignFields(*event);
    // The same label twice, by the event list and the catalog list, is treated once.
    auto* path = static_cast<TCatalogItemProp*>(profile->CatalogLabels()->Add());
    path->SetPropName("Holidays::Sea");
    static_cast<TCatalogItemProp*>(profile->EventLabels()->Add())->AssignFields(*path);
    Select({MakeFile("a/IMG_1.JPG")});
    RunImport();
    // The new label stands beside its template, under "Trips". The next check shows that the
    // template was neither renamed nor stored a second time.
    EXPECT_EQ(Sql("select ParentGUID from cvProp where PropName = 'Rome';"), events->GUID());
    EXPECT_EQ(Sql("select count(*) from cvProp where PropName = '%EventName';"), "1");
    EXPECT_EQ(Sql("select count(*) from cvProp where PropName = 'Sea';"), "1");
    // The first level of a path names a category.
    EXPECT_EQ(Sql("select count(*) from cvProp p join cvPropCategory c on c.GUID = p.ParentGUID "
                  "where p.PropName = 'Sea' and c.CategoryName = 'Holidays';"),
              "1");
}

// The same template as above, but with the event name left unset: the label is still made under
// "Trips", with a fixed name in place of the macro's value.
TEST_F(ImportSteps, AnEventLabelWithoutEventNameIsNamedNoName) {
    auto events = StoreLabel("Trips", cEventsCategoryGUID);
    auto event = StoreLabel("%EventName", events->GUID());
    static_cast<TCatalogItemProp*>(FSession->Profile()->CatalogLabels()->Add())->AssignFields(*event);
    Select({MakeFile("a/IMG_1.JPG")});
    RunImport();
    EXPECT_EQ(Sql("select ParentGUID from cvProp where PropName = 'no name';"), events->GUID());
}

TEST_F(ImportSteps, AProfileWithoutNamesMakesTheDefaultPortfolio) {
    TDownloadProfile* profile = FSession->Profile();
    profile->SetPortfolioCollection(pcCreateNew);
    Select({MakeFile("a/IMG_1.JPG")});
    RunImport();
    EXPECT_EQ(Sql("select ModelName from cvImageModel;"), "my portfolio");
    EXPECT_EQ(Sql("select GalleryName from cvImageGallery;"), "my gallery");
    // Joining with NULL gives NULL in SQL, so the bar at the end also shows that ParentGUID is
    // stored as an empty text.
    EXPECT_EQ(Sql("select CollectionName || '|' || CollectionSource || '|' || ParentGUID from cvImageCollection;"),
              "my collection|" + profile->TargetFolder() + "|");
}

TEST_F(ImportSteps, ACollectionNameTakesTheEventAndTheFirstPicturesValues) {
    TDownloadProfile* profile = FSession->Profile();
    profile->SetPortfolioCollection(pcCreateNew);
    profile->SetPortfolioName("Travels");
    // The odd capitals show that macro names are matched without regard to case. With the event
    // "Rome" and the first picture IMG_1.JPG the name becomes "Rome IMG_1": %FileName leaves out
    // the extension.
    profile->SetCollectionName("%eventNAME %FileName");
    profile->SetEventName("Rome");
    const std::string first = MakeFile("a/IMG_1.JPG");
    Select({first, MakeFile("a/IMG_2.JPG", "blue")});
    RunImport();
    EXPECT_EQ(Sql("select ModelName from cvImageModel;"), "Travels");
    EXPECT_EQ(Sql("select CollectionName || '|' || CollectionSource from cvImageCollection;"),
              "Rome IMG_1|" + FPics.File("a/"));

    // A second run finds the same portfolio and collection by name.
    TearDown();
    // A new service and session are needed, and SetUp also sets the counters back to 0, as
    // RunImport expects exactly one finalisation. The framework calls TearDown once more after the
    // test, so the pairs stay balanced.
    SetUp();
    FSession->Profile()->SetPortfolioCollection(pcUseExisting);
    FSession->Profile()->SetPortfolioName("Travels");
    FSession->Profile()->SetCollectionName("Rome IMG_1");
    Select({MakeFile("a/IMG_3.JPG")});
    RunImport();
    EXPECT_EQ(Sql("select count(*) from cvImageModel;"), "1");
    EXPECT_EQ(Sql("select count(*) from cvImageCollection;"), "1");
}

// The title holds two macros: the event is shared by the run, while %FileName must be worked out
// anew for each picture. The two files therefore end with different titles.
TEST_F(ImportSteps, TheProfilesDetailsAreWrittenIntoEachPicture) {
    auto source = MakeOwned<TXMP>();
    source->QuickSetProperty(xmpns::Dc, "dc:title", "%EventName at %FileName");
    TDownloadProfile* profile = FSession->Profile();
    profile->DetailsXMP()->LoadFromXMP(source.get(), true);
    profile->SetApplyDetail(true);
    // The details go into the files, not only into the catalog's copy of their XMP.
    FOptions->SetCachedXMP(false);
    profile->SetEventName("Rome");
    const std::string a = MakeFile("a/IMG_1.JPG"), b = MakeFile("a/IMG_2.JPG", "blue");
    Select({a, b});
    RunImport();
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Title " + Quoted(a)), "Rome at IMG_1\n");
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Title " + Quoted(b)), "Rome at IMG_2\n");
    // The event name is the run's own: it leaves the program's macros with the step.
    EXPECT_EQ(CustomValues->FindMacro("%EventName"), nullptr);
}

class ImportBatch : public TImportTest {
protected:
    // Pictures are drawn through the kit's canvas, as in the program.
    static void SetUpTestSuite() {
        // Runs once before the first test of this suite, not before each test.
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

TEST_F(ImportBatch, TheProfilesBatchRunsOverTheImportedPictures) {
    const std::string batchFile = FPics.File("copy.batch"), out = FPics.File("out");
    {
        // The processor is saved and destroyed before the run, so the import can know the batch
        // only through its file.
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->SetOutputFolder(out);
        batch->Save(batchFile, false);
    }
    Select({MakeFile("a/IMG_1.JPG"), MakeFile("a/IMG_2.JPG", "blue")});
    FSession->Profile()->SetRunBatch(true);
    FSession->Profile()->SetBatchFile(batchFile);
    RunImport();
    EXPECT_FALSE(FSession->Cancelled());
    // The output folder is named in the batch file alone, so pictures found there prove that the
    // saved settings were read and used.
    EXPECT_TRUE(std::filesystem::exists(out + "/IMG_1.JPG"));
    EXPECT_TRUE(std::filesystem::exists(out + "/IMG_2.JPG"));
}

// A batch file that does not exist must not cancel the import: the picture still gets its record.
TEST_F(ImportBatch, AMissingBatchFileLeavesThePicturesAlone) {
    Select({MakeFile("a/IMG_1.JPG")});
    FSession->Profile()->SetRunBatch(true);
    FSession->Profile()->SetBatchFile(FPics.File("none.batch"));
    RunImport();
    EXPECT_FALSE(FSession->Cancelled());
    EXPECT_EQ(FSession->CatalogItems()->Count(), 1);
}

} // namespace
} // namespace zf
