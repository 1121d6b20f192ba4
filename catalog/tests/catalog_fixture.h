#pragma once
// A catalog and a thumbnail database in a private folder, registered for the test's thread, on the image
// model unit.

#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "catalog/store/thumbnailer.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "model/tests/model_fixture.h"
#include "testkit/run_tool.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {

class TCatalogTest : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        InitDBXOMDataLayer();
        InitCatalogUnit();
        FCatalog = MakeOwned<TCatalog>();
        FCatalog->Open(FDbFile);
        FThumbs = MakeOwned<TThumbnailer>();
        FThumbs->Open(FPics.File("thumbs.db"));
        SetThreadCatalog(FCatalog.get());
        SetThreadThumbnailer(FThumbs.get());
    }
    void TearDown() override {
        SetThreadCatalog(nullptr);
        SetThreadThumbnailer(nullptr);
        FThumbs.reset();
        FCatalog.reset();
        DoneCatalogUnit();
        TModelTest::TearDown();
    }
    // A small JPEG made with ImageMagick.
    std::string MakeJpeg(const std::string& name, const char* colour = "red") {
        const std::string file = FPics.File(name);
        testkit::MustRunTool(std::string("convert -size 16x12 xc:") + colour + " '" + file + "'");
        return file;
    }
    std::string Sql(const std::string& sql) { return testkit::Sqlite3(FDbFile, sql); }

    testkit::TempDir FPics;
    std::string FDbFile = FPics.File("cat.db");
    Owned<TCatalog> FCatalog;
    Owned<TThumbnailer> FThumbs;
};

} // namespace zf
