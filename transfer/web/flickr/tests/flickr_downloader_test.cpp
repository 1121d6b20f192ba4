// The downloader against the stand-in Flickr into a temporary folder: sets into sub-folders, the photos
// outside every set page by page, files replaced only by complete downloads, server names kept inside the
// target, progress.

#include "transfer/web/flickr/flickr_downloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/tests/normal_priority_workers.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "testkit/write_contract.h"
#include "transfer/web/flickr/tests/flickr_fixture.h"

namespace zf::flickrtest {
namespace {

namespace fs = std::filesystem;

class FlickrDownload : public ::testing::Test {
protected:
    void SetUp() override {
        StoreFlickrToken(kToken);
        Facade.ApiKey = kApiKey;
        Facade.SharedSecret = kSecret;
        Facade.Token = kToken;
        Facade.SetPermLevel(2);
        Facade.ErrorLog = &Errors;
        Target = World.Dir.File("library");
        // Download refuses a folder that does not exist, so it is made here.
        fs::create_directories(Target);
        Downloader.Flickr = &Facade;
        Downloader.TargetDir = Target;
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        // Walks into sub-folders and lists every regular file, so a partial file left behind shows
        // up in the comparisons too.
        for (const auto& entry : fs::recursive_directory_iterator(Target))
            if (entry.is_regular_file()) names.push_back("library/" + fs::relative(entry.path(), Target).string());
        // Directory iteration has no fixed order, so the names are sorted before tests compare
        // them by index.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are built in the order of declaration, so the endpoint settings are written before
    // Facade is made.
    FlickrWorld World;
    TFlickrService Facade;
    TStringList Errors;
    TFlickrDownloader Downloader;
    std::string Target;
};

TEST_F(FlickrDownload, SetsGoIntoCleanSubFoldersAndTheRestIntoTheTarget) {
    World.Get("/_seed?photos=3");
    // Used as a path, this title would climb out of the target. Photo 1001 is the set's primary
    // photo and so belongs to it, which leaves 1002 and 1003 outside every set.
    World.SignedClient()->PhotosetsCreate("Trip/../..", "", "1001");
    std::vector<float> reported;
    Downloader.OnProgress = [&](TFlickrDownloader* d, bool&) { reported.push_back(d->Position); };
    Downloader.Download();
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 3u) << ::testing::PrintToString(files);
    // The slashes become "_" and the dots stay, harmless inside a single folder name. "T" sorts
    // before "f", so the sub-folder comes first.
    EXPECT_EQ(files[0], "library/Trip_.._../f1001.jpg");
    EXPECT_EQ(files[1], "library/f1002.jpg");
    EXPECT_EQ(files[2], "library/f1003.jpg");
    EXPECT_EQ(testkit::ReadFileBytes(Target + "/f1002.jpg"), "data of f1002.jpg");
    ASSERT_FALSE(reported.empty());
    EXPECT_FLOAT_EQ(reported.back(), 100.0f);
    // Neighbouring reports must differ in tenths of a percent: 33.31 followed by 33.34 would fail,
    // as both round to 333.
    for (size_t i = 1; i < reported.size(); ++i)
        EXPECT_NE(std::round(reported[i] * 10), std::round(reported[i - 1] * 10));
    EXPECT_EQ(Errors.Count(), 0) << Errors.Text();
}

TEST_F(FlickrDownload, AFailedDownloadLeavesTheFileThatWasThere) {
    World.Get("/_seed?photos=1");
    testkit::WriteFileBytes(Target + "/f1001.jpg", "the old picture");
    for (const char* mode : {"500", "close", "empty"}) {
        SCOPED_TRACE(mode);
        // "empty" is no broken connection but a good answer without content, so it goes through
        // the "download" switch with "break" off. The std::string makes this a comparison of text,
        // not of two pointers.
        World.Set("break", mode == std::string("empty") ? "" : "download");
        World.Set("mode", mode);
        World.Set("download", mode == std::string("empty") ? "empty" : "ok");
        Downloader.Download();
        EXPECT_EQ(testkit::ReadFileBytes(Target + "/f1001.jpg"), "the old picture");
        // Besides the old content, this holds that no partial file is left next to it.
        EXPECT_EQ(Files(), (std::vector<std::string>{"library/f1001.jpg"}));
    }
    World.Set("break", "");
    World.Set("download", "ok");
    // With the switches back to normal the same call replaces the old picture, so the failures
    // above were not a refusal to overwrite.
    Downloader.Download();
    EXPECT_EQ(testkit::ReadFileBytes(Target + "/f1001.jpg"), "data of f1001.jpg");
}

// While a file arrives its bytes are on disk already (the partial file grows; nothing waits whole in memory),
// and a file above the bound is refused without a trace, the file that was there kept.
TEST_F(FlickrDownload, FilesGoStraightToDiskUpToTheirBound) {
    World.Get("/_seed?photos=1");
    constexpr int size = 3000000;
    World.Set("download", "big:" + std::to_string(size));
    std::string expected;
    while (expected.size() < size_t(size)) expected += "0123456789abcdef";
    // The loop adds 16 bytes at a time and may overshoot for other sizes; 3000000 is exactly
    // 187500 times 16.
    expected.resize(size);
    testkit::WriteFileBytes(World.Dir.File("expected.jpg"), expected);
    // The partial file as progress reports find it, part way through.
    bool partWayOnDisk = false;
    // Looks into the folder from within the download. Only a size strictly between 0 and the full
    // one counts, since a complete partial file would not show that bytes are written as they
    // arrive.
    Downloader.OnProgress = [&](TFlickrDownloader*, bool&) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Target, ec)) {
            if (entry.path().extension() != ".part") continue;
            // With the error_code form, a partial file that is renamed or removed after the
            // listing is skipped instead of throwing out of the handler.
            const std::uintmax_t onDisk = fs::file_size(entry.path(), ec);
            if (!ec && onDisk > 0 && onDisk < std::uintmax_t(size)) partWayOnDisk = true;
        }
    };
    Downloader.Download();
    EXPECT_TRUE(partWayOnDisk);
    // cmp prints nothing for equal files. Its error output is joined in, so a missing file fails
    // the check as well.
    EXPECT_EQ(testkit::MustRunTool("cmp '" + Target + "/f1001.jpg' '" + World.Dir.File("expected.jpg") + "' 2>&1"), "");
    EXPECT_EQ(Errors.Count(), 0) << Errors.CommaText();

    testkit::WriteFileBytes(Target + "/f1001.jpg", "the old picture");
    // The bound is now 1000000 bytes, a third of what the server sends.
    Downloader.MaxFileSize = size / 3;
    Downloader.Download();
    EXPECT_EQ(testkit::ReadFileBytes(Target + "/f1001.jpg"), "the old picture");
    EXPECT_EQ(Files(), (std::vector<std::string>{"library/f1001.jpg"}));
    EXPECT_GT(Errors.Count(), 0);
}

// A download over a file that is there already (the library downloaded before).
TEST_F(FlickrDownload, ADownloadOverAnOldFileKeepsTheWriteContract) {
    constexpr size_t size = 40000;
    World.Set("download", "big:" + std::to_string(size));
    std::string expected;
    while (expected.size() < size) expected += "0123456789abcdef";
    expected.resize(size);
    const std::string url = World.Server.Url("/files/f1001.jpg");
    // Describes one way of writing a file to the shared contract check: how to make the old file,
    // how to write the new one and how to judge the result.
    testkit::TWriterUnderTest writer;
    writer.Name = "TFlickrDownloader::DownloadFile";
    writer.TargetName = "f1001.jpg";
    // The old file differs from the new one in both length and content, so a mixture of the two
    // cannot pass for either.
    writer.MakeOld = [](const std::string& path) { testkit::WriteFileBytes(path, std::string(30000, 'o')); };
    // The name goes in as a variable and is compared afterwards, so a download that ended up under
    // another name counts as failed.
    writer.Write = [this, url](const std::string& target) {
        std::string name = target;
        return Downloader.DownloadFile(url, name, 1) && name == target;
    };
    // An empty text means the content is right.
    writer.ReadBack = [expected](const std::string& file) -> std::string {
        return testkit::ReadFileBytes(file) == expected ? "" : "not the bytes the server sent";
    };
    testkit::ExpectWriteContract(writer);
}

TEST_F(FlickrDownload, AServerNameOnlyGivesTheExtensionInsideTheTarget) {
    World.Get("/_seed?photos=1");
    // The header names a file two folders up that ends in .png. Only that ending is used; the name
    // stays f1001.
    World.Set("disposition", "attachment%3B%20filename%3D%22..%2F..%2Fx.png%22");
    Downloader.Download();
    EXPECT_EQ(Files(), (std::vector<std::string>{"library/f1001.png"}));
    // This name has no extension to take over, so the file is saved as .jpg.
    World.Set("disposition", "attachment%3B%20filename%3D..%2F..%2Fevil");
    // Otherwise the .png from the first run would be listed as well.
    fs::remove(Target + "/f1001.png");
    Downloader.Download();
    EXPECT_EQ(Files(), (std::vector<std::string>{"library/f1001.jpg"}));
}

TEST_F(FlickrDownload, AMissingTargetIsRefusedBeforeAnyCall) {
    Downloader.TargetDir = World.Dir.File("nowhere");
    try {
        Downloader.Download();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Flickr Download TargetDir doesn't exists");
    }
    Downloader.TargetDir.clear();
    EXPECT_THROW(Downloader.Download(), Exception);
    Downloader.Flickr = nullptr;
    EXPECT_THROW(Downloader.Download(), Exception);
    // One look at the end covers the three refusals above: none of them sent a request.
    EXPECT_TRUE(World.Log().empty());
}

TEST_F(FlickrDownload, ALargeLibraryIsPagedThroughAsAJobOfTheService) {
    // Six hundred photos, two pages; every hundredth has an original to download.
    for (int i = 0; i < 6; ++i) {
        // Six rounds of 1 plus 99 photos make 600, of which 6 have an original.
        World.Get("/_seed?photos=1");
        World.Get("/_seed?photos=99&label=Thumbnail");
    }
    WriteToRegistry("MailPrefs", "TransferThreads", Variant(1));
    WriteToRegistry("Flickr", "AppAPIKey", Variant(kApiKey));
    WriteToRegistry("Flickr", "AppSharedSecret", Variant(kSecret));
    InitFlickrFileService();
    threadtest::AtNormalPriority(FlickrFileService);
    auto profile = MakeOwned<TcvElement>(nullptr);
    profile->SetProp("Authenticated", Variant(true));
    profile->SetProp("Token", Variant(kToken));
    profile->SetProp("AskAlbum", Variant(false));
    ASSERT_TRUE(FlickrFileService->Authenticate(profile.get()));
    FlickrFileService->AddDownload(Target);
    // Six hundred round trips to the stand-in server: on a loaded machine this takes minutes, not seconds.
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] {
            // The three counts must be zero together, since an empty queue alone does not show
            // that the worker is done with its last item.
            return FlickrFileService->QueueSize() == 0 && FlickrFileService->PendingCount() == 0 &&
                   FlickrFileService->LiveThreadCount() == 0;
        },
        [] { CheckSynchronize(5); }, 5 * threadtest::kPatienceMs));
    DoneFlickrFileService();
    const auto pages = World.Calls("flickr.photos.getNotInSet");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1]["query"]["page"], "2");
    // The sizes are asked for once per photo, yet only the 6 with an original give a file.
    EXPECT_EQ(World.Calls("flickr.photos.getSizes").size(), 600u);
    EXPECT_EQ(Files().size(), 6u);
}

} // namespace
} // namespace zf::flickrtest
