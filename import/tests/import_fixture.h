#pragma once
// An import session run in full over files of a private folder, into a catalog opened for the test's
// thread; the session's steps open the same catalog file on their own workers.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/tests/catalog_fixture.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "import/download_images.h"
#include "import/download_profile.h"
#include "import/import_session.h"
#include "import/session_service.h"
#include "macros/picture_macro_parser.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/file_name_parts.h"
#include "rtl/main_queue.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"

namespace zf {

class TImportTest : public TCatalogXMPTest {
protected:
    void SetUp() override {
        TCatalogXMPTest::SetUp();
        InitXomNotifierGlobals();
        InitAsyncBroadcastQueues();
        InitMacroUnit();
        PublicOptions = FOptions.get();
        FFinished = FFinalized = 0;
        FService.reset(Create<TxomSessionService>(nullptr));
        FSession = static_cast<TImportSession*>(FService->CreateSession("Import test", TImportSession::StaticClass()));
        FSession->SetShowProgress(false);
        FService->OnSessionFinish = [this](TObject*, TxomSession*) { ++FFinished; };
        // Kept until the service goes, so that the test can look at it after the run.
        FSession->OnFinalize = [this](TObject*) { ++FFinalized; };
    }
    void TearDown() override {
        FService.reset();
        PublicOptions = nullptr;
        DoneMacroUnit();
        DoneAsyncBroadcastQueues();
        TCatalogXMPTest::TearDown();
    }

    // A file made by ImageMagick in a sub-folder of the private folder ("a/IMG_1.JPG"); a name ending in
    // a RAW extension holds a TIFF, as camera RAW files do.
    std::string MakeFile(const std::string& name, const std::string& colour = "red") {
        const std::string file = FPics.File(name);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        const std::string ext = UpperCase(ExtractFileExt(name));
        const std::string format = ext == ".JPG" ? "jpg:" : "tiff:";
        testkit::MustRunTool("convert -size 16x12 xc:" + colour + " " + format + Quoted(file));
        return file;
    }
    // A GPX track of two points an hour apart, 48 N 11 E at 10:00 UTC and 49 N 12 E at 11:00 UTC on
    // 2021-06-01, at 500 and 700 metres.
    std::string MakeTrack() {
        const std::string csv = FPics.File("track.csv"), gpx = FPics.File("track.gpx");
        testkit::MustRunTool("printf 'lat,lon,alt,date,time\\n48.0,11.0,500,2021/06/01,10:00:00\\n"
                             "49.0,12.0,700,2021/06/01,11:00:00\\n' > " + Quoted(csv));
        testkit::MustRunTool("gpsbabel -t -i unicsv,utc=0 -f " + Quoted(csv) +
                             " -x transform,trk=wpt,del -o gpx -F " + Quoted(gpx));
        return gpx;
    }
    // The files become the session's selection, in order.
    void Select(const std::vector<std::string>& files) {
        for (const std::string& file : files) FSession->Selected()->AddFileName(file);
    }
    // Runs the session's one item and waits until the run has ended: finalized, or cancelled and idle.
    void RunImport() {
        FSession->Run();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            CheckSynchronize(20);
            if (FFinalized > 0) break;
        }
        // Queued finish notifications arrive on this thread.
        for (int i = 0; i < 10; ++i) CheckSynchronize(20);
        ASSERT_EQ(FFinalized, 1) << "the import did not end";
    }
    // A label stored in the catalog under the parent (a category or a label).
    Owned<TCatalogItemProp> StoreLabel(const std::string& name, const std::string& parentGUID) {
        auto label = MakeOwned<TCatalogItemProp>(nullptr);
        label->SetPropName(name);
        StorePropTree(FCatalog.get(), label.get(), parentGUID, false);
        return label;
    }
    // The record of a file, found as a picture or as a version.
    Owned<TCatalogItem> Record(const std::string& file, bool& isVersion) {
        auto item = MakeOwned<TCatalogItem>(nullptr);
        isVersion = FindVersionByFile(FCatalog.get(), file, FMediumType, FMediumName, FMediumSerial, item.get());
        if (!isVersion) FindCatalogItemByFile(FCatalog.get(), file, FMediumType, FMediumName, FMediumSerial, item.get(), false);
        return item;
    }

    // The program's options for the run.
    Owned<TOptions> FOptions = MakeOwned<TOptions>();
    Owned<TxomSessionService> FService;
    TImportSession* FSession = nullptr;
    int FFinished = 0;
    int FFinalized = 0;
};

} // namespace zf
