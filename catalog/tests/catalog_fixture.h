#pragma once
// A catalog and a thumbnail database in a private folder, registered for the test's thread, on the image
// model unit.

#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "catalog/catalog_props.h"
#include "catalog/store/thumbnailer.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "model/image_item.h"
#include "model/tests/model_fixture.h"
#include "testkit/run_tool.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/schema/xmp_catalogue.h"

namespace zf {

// The catalog unit with a catalog and a thumbnail database opened and registered for the calling thread.
inline void OpenThreadCatalog(Owned<TCatalog>& catalog, Owned<TThumbnailer>& thumbs, const std::string& dbFile,
                              const std::string& thumbsFile) {
    InitDBXOMDataLayer();
    InitCatalogUnit();
    catalog = MakeOwned<TCatalog>();
    catalog->Open(dbFile);
    thumbs = MakeOwned<TThumbnailer>();
    thumbs->Open(thumbsFile);
    SetThreadCatalog(catalog.get());
    SetThreadThumbnailer(thumbs.get());
}

inline void CloseThreadCatalog(Owned<TCatalog>& catalog, Owned<TThumbnailer>& thumbs) {
    SetThreadCatalog(nullptr);
    SetThreadThumbnailer(nullptr);
    thumbs.reset();
    catalog.reset();
    DoneCatalogUnit();
}

class TCatalogTest : public TMetadataModelTest {
protected:
    void SetUp() override {
        TMetadataModelTest::SetUp();
        OpenThreadCatalog(FCatalog, FThumbs, FDbFile, FPics.File("thumbs.db"));
        // The medium the private folder lies on, as the catalog records it.
        auto picture = MakeOwned<TImageItem>(nullptr);
        picture->SetFileName(FPics.File("x.jpg"));
        picture->UpdateFileInfoBase();
        FMediumType = picture->MediumType();
        FMediumName = picture->MediumName();
        FMediumSerial = picture->MediumSerial();
    }
    void TearDown() override {
        CloseThreadCatalog(FCatalog, FThumbs);
        TMetadataModelTest::TearDown();
    }
    // A small JPEG made with ImageMagick.
    std::string MakeJpeg(const std::string& name, const char* colour = "red") {
        const std::string file = FPics.File(name);
        testkit::MustRunTool(std::string("convert -size 16x12 xc:") + colour + " '" + file + "'");
        return file;
    }
    std::string Sql(const std::string& sql) { return testkit::Sqlite3(FDbFile, sql); }
    // The places, events and persons categories under their fixed GUIDs.
    void StoreFixedCategories() {
        for (const auto& [guid, name] : {std::pair{cPlacesCategoryGUID, "Places"}, std::pair{cEventsCategoryGUID, "Events"},
                                          std::pair{cPersonsCategoryGUID, "Persons"}}) {
            auto category = MakeOwned<TCatalogPropCategory>(nullptr);
            category->SetGUID(guid);
            category->SetCategoryName(name);
            StoreCategoryRow(FCatalog->Store(), category->RowValues());
        }
    }

    testkit::TempDir FPics;
    std::string FDbFile = FPics.File("cat.db");
    Owned<TCatalog> FCatalog;
    Owned<TThumbnailer> FThumbs;
    TMediumType FMediumType = mtFixed;
    std::string FMediumName;
    int32_t FMediumSerial = 0;
};

// The XMP catalogue that packets build their properties from.
inline TMacroParamModel* XMPCatalogue() {
    static Owned<TMacroParamModel> model = [] {
        auto m = MakeOwned<TMacroParamModel>();
        InitializeXMPModel(m.get(), false);
        return m;
    }();
    return model.get();
}

// With the XMP catalogue installed, for tests that make packets.
class TCatalogXMPTest : public TCatalogTest {
protected:
    void SetUp() override {
        TCatalogTest::SetUp();
        FSavedModel = XMPModel;
        XMPModel = XMPCatalogue();
    }
    void TearDown() override {
        XMPModel = FSavedModel;
        TCatalogTest::TearDown();
    }
    // A packet with the given properties ("prefix:name", value).
    static Owned<TXMP> Packet(std::initializer_list<std::pair<const char*, const char*>> properties) {
        auto xmp = MakeOwned<TXMP>();
        for (const auto& [name, value] : properties)
            EXPECT_NE(xmp->QuickSetProperty("", name, Variant(std::string(value))), nullptr) << name;
        return xmp;
    }
    TMacroParamModel* FSavedModel = nullptr;
};

} // namespace zf
