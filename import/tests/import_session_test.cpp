// An import run into a catalog: the run's pictures become its records (an import of none is cancelled),
// RAW and other files of one name in one folder become versions, GPX tracks place a picture and stamp the
// matched UTC time, and the finalisation asks for thumbnails in batches of 500.
#include <gtest/gtest.h>

#include "catalog/catalog_records.h"
#include "catalog/store/catalog_store.h"
#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "import/import_final_steps.h"
#include "import/profile_service.h"
#include "import/tests/import_fixture.h"
#include "model/options.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

using ImportSession = TImportTest;

// Three names are selected but only two of the files exist, so the missing one must drop out of
// both the records and the session's file list, and the others keep their order. RunImport goes on
// emptying the main queue after the finalisation, which is why FFinished can be read here without
// another wait.
TEST_F(ImportSession, ThePicturesOfTheRunBecomeItsRecords) {
    const std::string a = MakeFile("card/IMG_1.JPG"), b = MakeFile("card/IMG_2.JPG", "blue");
    Select({a, b, FPics.File("card/gone.JPG")});
    RunImport();
    EXPECT_FALSE(FSession->Cancelled());
    ASSERT_EQ(FSession->CatalogItems()->Count(), 2);
    EXPECT_EQ(FSession->CatalogItems()->Items(0)->FileName(), a);
    EXPECT_EQ(FSession->CatalogItems()->Items(1)->FileName(), b);
    EXPECT_EQ(FSession->FileList()->Count(), 2);
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "2");
    EXPECT_EQ(FFinished, 1);
}

// A cancelled run is finalised too, since RunImport asserts exactly one OnFinalize call. The
// session can still be asked for its state afterwards because it lives until the service is freed
// in TearDown.
TEST_F(ImportSession, AnImportWithoutAnyPictureIsCancelled) {
    Select({FPics.File("card/gone.JPG")});
    RunImport();
    EXPECT_TRUE(FSession->Cancelled());
    EXPECT_EQ(FSession->CatalogItems()->Count(), 0);
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "0");
}

// One file selected twice must give one record, one held-off GUID and one block notification.
TEST_F(ImportSession, QuickSyncHoldsOffTheSynchronisationOfEachRecordOnce) {
    // SetUp made PublicOptions point at this object, so the option reaches the program from here;
    // it must be set before the run.
    FOptions->SetAutoQuickSync(true);
    std::vector<std::string> blocked;
    Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>());
    // The vector is declared before the receiver and so outlives it. Other commands heard during
    // the run are left out of the count.
    receiver->SetOnNotification([&](TObject*, const std::string& command, TcvElement*) {
        if (command == "ItemsAutoSyncBlockStart") blocked.push_back(command);
    });
    const std::string a = MakeFile("card/IMG_1.JPG");
    Select({a, a});
    RunImport();
    // This has to stop the test on failure, because the next line reads the first entry of the
    // list.
    ASSERT_EQ(FSession->SyncBlockGUIDs()->Count(), 1);
    EXPECT_EQ(FSession->SyncBlockGUIDs()->Strings(0), FSession->CatalogItems()->Items(0)->GUID());
    EXPECT_EQ(blocked.size(), 1u);
}

TEST_F(ImportSession, AProfileRunReportsTheImportsResultAndFolder) {
    InitImportSessionUnit();
    // A local guard ends the unit on each way out, including an ASSERT that returns early. Being
    // declared before the service and the receiver, it is destroyed after them.
    struct TUnregister {
        ~TUnregister() { DoneImportSessionUnit(); }
    } unregister;
    Owned<TDownloadProfileService> service(Create<TDownloadProfileService>(nullptr));
    std::vector<std::string> reports;
    Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>());
    receiver->SetOnNotification([&](TObject*, const std::string& command, TcvElement* data) {
        if (command != "IngestProfileFinish") return;
        // Result, cancel flag and folder are joined by blanks, so a finished import reads "True
        // False <folder>" and a cancelled one starts with "False True ".
        reports.push_back(VarToStr(data->GetProp("HasResult")) + " " + VarToStr(data->GetProp("Cancelled")) + " " +
                          VarToStr(data->GetProp("Folder")));
    });
    const std::string card = MakeFile("card/DCIM/100CANON/IMG_0001.JPG");
    const struct {
        TDownloadProfileTypes Kinds;
        std::string File, Report;
    } cases[] = {
        // The copies are imported; the report names their folder.
        {TDownloadProfileTypes({dptDownload, dptImport}), card, "True False " + FPics.File("pics/")},
        // An import of nothing is cancelled.
        {TDownloadProfileTypes({dptImport}), FPics.File("card/gone.JPG"), "False True "},
    };
    for (const auto& c : cases) {
        reports.clear();
        // The profile belongs to this pass of the loop, so the pass waits for the finish report
        // before it lets the profile go.
        Owned<TDownloadProfile> profile(Create<TDownloadProfile>(nullptr));
        profile->SetProfileName("Card");
        profile->SetProfileType(c.Kinds);
        profile->SetTargetFolderName(FPics.File("pics"));
        auto* selected = Create<TDownloadImages>(nullptr, "Selected");
        selected->AddFileName(c.File);
        ASSERT_NE(service->RunProfile(selected, profile.get()), nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (reports.empty() && std::chrono::steady_clock::now() < deadline) CheckSynchronize(20);
        ASSERT_EQ(reports.size(), 1u);
        // Only the start of the report is compared. The case without a picture therefore checks
        // its two flags and leaves the folder open.
        EXPECT_EQ(reports[0].substr(0, c.Report.size()), c.Report);
    }
    bool isVersion = true;
    EXPECT_FALSE(Record(FPics.File("pics/IMG_0001.JPG"), isVersion)->GUID().empty());
    // The first case brought in one copy and the cancelled second one added nothing, so the
    // catalog ends with a single record.
    EXPECT_EQ(Sql("select count(*) from cvCatalogItem;"), "1");
}

// --- versions ---

struct TVersionCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* Name;
    // Paths below the private folder, in the order in which they are selected.
    std::vector<const char*> Files;
    // With rvdOTHER_RAW the RAW file becomes a version of the other file; rvdRAW_OTHER turns the
    // pair round.
    TImportVersionDetection Kind;
    const char* Main;    // the picture the version belongs to, or none
    const char* Version; // the file that became a version, or none
};

class ImportVersions : public TImportTest, public ::testing::WithParamInterface<TVersionCase> {};

// Makes and selects the case's files, sets the detection kind before the run, then looks up each
// record. A case without a version expects no file to be recorded as one; otherwise the version
// must point at its main picture through MainGUID.
TEST_P(ImportVersions, PairsARawFileWithTheOtherFilesOfItsNameInItsFolder) {
    const TVersionCase& c = GetParam();
    std::vector<std::string> files;
    for (const char* f : c.Files) files.push_back(MakeFile(f));
    Select(files);
    FSession->Profile()->SetVersionCombiDetectionType(c.Kind);
    RunImport();
    bool isVersion = false;
    if (!c.Version) {
        for (const std::string& f : files) {
            // The record itself is not needed here: the call is made for the flag it sets.
            Record(f, isVersion);
            EXPECT_FALSE(isVersion) << f;
        }
        EXPECT_EQ(Sql("select count(*) from cvImageVersion;"), "0");
        return;
    }
    auto version = Record(FPics.File(c.Version), isVersion);
    ASSERT_TRUE(isVersion);
    // Starts as true so that the check below passes only if Record has really set it to false.
    bool mainIsVersion = true;
    auto main = Record(FPics.File(c.Main), mainIsVersion);
    EXPECT_FALSE(mainIsVersion);
    EXPECT_EQ(version->MainGUID(), main->GUID());
}

// The first two cases use the same pair and differ only in which file leads. The last two must not
// pair: one has the same name in two folders, the other has two RAW files and no other file to go
// with them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportVersions,
    ::testing::Values(
        TVersionCase{"JpegMain", {"a/IMG_0001.CR2", "a/IMG_0001.JPG"}, rvdOTHER_RAW, "a/IMG_0001.JPG", "a/IMG_0001.CR2"},
        TVersionCase{"RawMain", {"a/IMG_0001.CR2", "a/IMG_0001.JPG"}, rvdRAW_OTHER, "a/IMG_0001.CR2", "a/IMG_0001.JPG"},
        TVersionCase{"TwoFolders", {"a/IMG_0001.CR2", "b/IMG_0001.JPG"}, rvdOTHER_RAW, nullptr, nullptr},
        TVersionCase{"TwoRaws", {"a/IMG_0001.CR2", "a/IMG_0001.NEF"}, rvdOTHER_RAW, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

// No detection kind is set, so the profile's default does the pairing and makes the CR2 the
// version. The placeholder's row must be in the catalog before the run, and the profile refers to
// it by GUID alone.
TEST_F(ImportSession, VersionsAreFiledUnderTheProfilesPlaceHolder) {
    auto holder = MakeOwned<TCatalogPlaceHolder>(nullptr);
    holder->SetGUID("{Web}");
    holder->SetPlaceHolder("Web");
    holder->SetPlaceHolderType(vptWebDisplay);
    StorePlaceHolderRow(FCatalog->Store(), holder->RowValues());
    Select({MakeFile("a/IMG_0001.CR2"), MakeFile("a/IMG_0001.JPG")});
    FSession->Profile()->SetPlaceholderGUID("{Web}");
    RunImport();
    EXPECT_EQ(Sql("select v.FileName from cvVersionPlaceHolder p join cvImageVersion v on v.GUID = p.VersionGUID "
                  "where p.PlaceHolderGUID = '{Web}';"),
              "IMG_0001.CR2");
}

// --- GPX positions ---

TEST_F(ImportSession, AGpxTrackPlacesAPictureAndStampsTheMatchedUtcTime) {
    // The pictures' dates carry no time zone, so the zone is fixed for the test and the expected
    // times do not depend on the machine.
    testkit::TEnvScope zone("TZ", "UTC");
    // The camera's clock runs an hour ahead of UTC.
    const std::string gpx = MakeTrack();
    // The camera says 11:30; less the hour set below, that is 10:30 UTC, midway between the two
    // track points.
    const std::string photo = MakeFile("card/IMG_1.JPG");
    testkit::MustRunTool("exiftool -q -overwrite_original '-DateTimeOriginal=2021:06:01 11:30:00' " + Quoted(photo));
    // 15:00 on the camera is 14:00 UTC, three hours after the last track point, so this picture
    // must stay without a position.
    const std::string outside = MakeFile("card/IMG_2.JPG", "blue");
    testkit::MustRunTool("exiftool -q -overwrite_original '-DateTimeOriginal=2021:06:01 15:00:00' " + Quoted(outside));
    Select({photo, outside});
    // A track that is no GPX and one that is missing are left out; the good one still places the picture.
    const std::string broken = FPics.File("broken.gpx");
    testkit::MustRunTool("printf 'not a track' > " + Quoted(broken));
    FSession->Profile()->GEOGPXFiles()->Add(broken);
    FSession->Profile()->GEOGPXFiles()->Add(FPics.File("missing.gpx"));
    FSession->Profile()->GEOGPXFiles()->Add(gpx);
    // The camera's lead over UTC in hours: a positive value is taken off the picture's time before
    // it is matched with the track.
    FSession->Profile()->SetGPXDeltaHour(1);
    RunImport();

    const std::string tags = testkit::MustRunTool(
        "exiftool -s -s -s -n -XMP-exif:GPSLatitude -XMP-exif:GPSLongitude -XMP-exif:GPSAltitude "
        "-XMP-exif:GPSDateTime " + Quoted(photo));
    // Halfway along the track, latitude is (48 + 49) / 2 = 48.5, longitude (11 + 12) / 2 = 11.5
    // and altitude (500 + 700) / 2 = 600. The stamp is the corrected UTC time, not the camera's
    // 11:30.
    EXPECT_EQ(tags, "48.5\n11.5\n600\n2021:06:01 10:30:00Z\n");
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-exif:GPSLatitude " + Quoted(outside)), "");
}

// --- thumbnails ---

class ImportThumbnails : public TImportTest, public ::testing::WithParamInterface<std::pair<int, std::vector<int>>> {};

// Calls RequestThumbnails directly, without an import. The records carry only file names and the
// files do not exist, as just the messages and their sizes are looked at.
TEST_P(ImportThumbnails, RequestsComeInBatchesOfFiveHundred) {
    const auto& [count, expected] = GetParam();
    auto records = MakeOwned<TCatalogItems>();
    for (int i = 0; i < count; ++i) {
        auto* record = static_cast<TCatalogItem*>(records->Add());
        record->SetFileName(FPics.File("p" + std::to_string(i) + ".jpg"));
    }
    std::vector<int> batches;
    std::string first;
    Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>());
    receiver->SetOnNotification([&](TObject*, const std::string& command, TcvElement* data) {
        if (command != "BuildThumbnail") return;
        TcvElement* bag = data->FindProp("Bag");
        // A message without a bag is noted as -1, which can match no expected size.
        batches.push_back(bag ? bag->Count() : -1);
        if (first.empty() && bag && bag->Count() > 0) {
            first = VarToStr(data->GetProp("Batch")) + " " + VarToStr(bag->Elements()->Items(0)->GetProp("FileName")) +
                    " " + VarToStr(bag->Elements()->Items(0)->GetProp("NoneCV"));
        }
    });
    RequestThumbnails(receiver.get(), records.get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (batches.size() < expected.size() && std::chrono::steady_clock::now() < deadline) CheckSynchronize(20);
    // The loop above stops once the expected number has come. These extra rounds let a surplus
    // batch arrive and fail the comparison, which matters most for 0 records, where the loop ends
    // at once.
    for (int i = 0; i < 10; ++i) CheckSynchronize(10);
    EXPECT_EQ(batches, expected);
    if (count > 0) {
        EXPECT_EQ(first, "True " + FPics.File("p0.jpg") + " True");
    }
}

// 1001 leaves a last batch of one, 1000 must not be followed by an empty batch, and 0 must send no
// message.
INSTANTIATE_TEST_SUITE_P(Counts, ImportThumbnails,
                         ::testing::Values(std::pair{1001, std::vector<int>{500, 500, 1}},
                                           std::pair{1000, std::vector<int>{500, 500}},
                                           std::pair{0, std::vector<int>{}}));

} // namespace
} // namespace zf
