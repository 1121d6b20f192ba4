#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "catalog/catalog_items.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "catalog/tests/catalog_fixture.h"

namespace zf {
namespace {

using CatalogRows = TCatalogTest;

// Fills a record from a row made by a literal select.
template <class T>
Owned<T> FromRow(TCatalog* catalog, const std::string& select) {
    auto record = MakeOwned<T>(nullptr);
    EXPECT_TRUE(catalog->Store().LoadRow(select, {}, record.get())) << select;
    return record;
}

TEST_F(CatalogRows, ItemRowsTakeTheirNullDefaults) {
    auto item = FromRow<TCatalogItem>(FCatalog.get(),
        "select '{A}' as GUID, -3 as Rating, null as cvGPSLat, null as cvGPSLon, null as cvGPSAlt, null as cvLabel");
    EXPECT_EQ(item->GUID(), "{A}");
    EXPECT_EQ(item->Rating(), 0);
    EXPECT_EQ(item->_Latitude(), 90);
    EXPECT_EQ(item->_Longitude(), 90);
    EXPECT_FALSE(item->HasGPS());
    EXPECT_EQ(item->_SyncCommand(), scAuto);
    auto high = FromRow<TCatalogItem>(FCatalog.get(), "select '{B}' as GUID, null as cvGPSLat, null as cvGPSLon, 12.5 as cvGPSAlt, 3 as SyncCommand");
    EXPECT_TRUE(high->HasGPS());
    EXPECT_EQ(high->_SyncCommand(), scForcedWrite);
}

TEST_F(CatalogRows, VersionRowsFillPlaceHoldersOnlyForTheAlbumDisplay) {
    const struct {
        const char* Value;
        TCatalogVersionPlaceHolderTypes Expected;
    } cases[] = {{"1", {phtAlbumDisplay}}, {"0", {}}, {"2", {}}, {"null", {}}};
    for (const auto& c : cases) {
        auto item = FromRow<TCatalogItem>(FCatalog.get(), std::string("select '{V}' as GUID, 0 as DateCreated, 'v1' as VersionName, ") +
                                                              c.Value + " as PlaceHolderType, '{M}' as MainImageGUID");
        EXPECT_TRUE(item->PlaceHolders() == c.Expected) << c.Value;
        EXPECT_EQ(item->MainGUID(), "{M}");
        EXPECT_EQ(item->ImageName(), "v1");
    }
    // An item row leaves the default.
    auto main = FromRow<TCatalogItem>(FCatalog.get(), "select '{M}' as GUID, 1 as PlaceHolderType");
    EXPECT_TRUE(main->PlaceHolders() == TCatalogVersionPlaceHolderTypes{phtNone});
}

// Folder names differ by letter case on Linux: two folders, two GUIDs. The medium's name is a label and folds.
TEST_F(CatalogRows, FoldersOfOnePathInOtherLetterCaseAreTwoFolders) {
    auto upper = FromRow<TCatalogFilePath>(FCatalog.get(), "select 'x1' as GUID, '/Pics/Holiday' as FilePath, 0 as MediumType");
    auto lower = FromRow<TCatalogFilePath>(FCatalog.get(), "select 'x2' as GUID, '/pics/holiday' as FilePath, 0 as MediumType");
    EXPECT_NE(upper->GUID(), lower->GUID());
    auto card = FromRow<TCatalogFilePath>(FCatalog.get(), "select '/pics/holiday' as FilePath, 1 as MediumType, 'CARD' as MediumName");
    auto cardLower = FromRow<TCatalogFilePath>(FCatalog.get(), "select '/pics/holiday' as FilePath, 1 as MediumType, 'card' as MediumName");
    EXPECT_EQ(card->GUID(), cardLower->GUID());
    EXPECT_EQ(upper->Name(), upper->GUID());
    EXPECT_EQ(upper->PathState(), fpsNormal);
    auto other = FromRow<TCatalogFilePath>(FCatalog.get(), "select '/pics/holiday' as FilePath, 1 as MediumType, 'CARD' as MediumName, 3 as PathState");
    EXPECT_NE(other->GUID(), lower->GUID());
    EXPECT_EQ(other->PathState(), fpsStateRed);
}

TEST_F(CatalogRows, FolderCaptionsShowTheRootAndTheMediumSerial) {
    const struct {
        const char* Row;
        const char* Caption;
    } cases[] = {
        {"'/data/pics' as FilePath, '/data/pics' as RootName, 0 as MediumType", "/data/pics"},
        {"'/media/c/pics' as FilePath, '/media/c' as RootName, 1 as MediumType, 'CARD' as MediumName, 305419896 as MediumSerial",
         "/media/c/pics @ /media/c  (CARD | 1234-5678)"},
        {"'/m/p' as FilePath, '/m/p' as RootName, 1 as MediumType, 'USB' as MediumName, 74565 as MediumSerial",
         "/m/p @  (USB | 12345)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromRow<TCatalogFilePath>(FCatalog.get(), std::string("select ") + c.Row)->CaptionTitle(), c.Caption);
}

TEST_F(CatalogRows, PlaceHoldersAreasAndSearchTermsTakeTheirDefaults) {
    auto holder = FromRow<TCatalogPlaceHolder>(FCatalog.get(), "select '{H}' as GUID, null as PhotoCount, null as cvOrder");
    EXPECT_EQ(holder->PhotoCount(), -1);
    EXPECT_EQ(holder->cvOrder(), holder->AbsoluteIndex());
    auto area = FromRow<TCatalogArea>(FCatalog.get(), "select '{R}' as GUID, 2 as cvIsFace, null as cvColor, 0.25 as cvPosLeft");
    EXPECT_EQ(area->AreaType(), catPet);
    EXPECT_EQ(area->Color(), 255);
    EXPECT_FLOAT_EQ(area->Area().Left, 0.25f);
    const struct {
        const char* Type;
        int Rank;
    } ranks[] = {{"coll", 70}, {"CATITEM", 10}, {"CATITEMS", 0}, {"area", 120}, {"", 0}};
    for (const auto& r : ranks) {
        auto term = FromRow<TCatalogSearchAlternative>(FCatalog.get(), std::string("select '") + r.Type + "' as ContentType, null as cvTerm");
        EXPECT_EQ(term->ContentSort(), r.Rank) << r.Type;
        EXPECT_EQ(term->Alternative(), "");
    }
}

TEST_F(CatalogRows, LabelRowsReadTheirOptionalColumns) {
    auto label = FromRow<TCatalogItemProp>(FCatalog.get(), "select '{L}' as GUID, 'Paris' as PropName, 1 as Quick, null as cvGPSLat");
    EXPECT_TRUE(label->Generated());
    EXPECT_EQ(label->GPSLat(), 90);
    EXPECT_EQ(label->CatPrivateState(), tsUndetermined);
    EXPECT_EQ(label->AssignedDate(), 0);
    EXPECT_FALSE(label->HasRelation());
    auto joined = FromRow<TCatalogItemProp>(FCatalog.get(), "select '{L}' as GUID, 0 as cvCatIsPrivate, 45000.5 as cvAssigned, 'r' as RelGUID");
    EXPECT_EQ(joined->CatPrivateState(), tsFalse);
    EXPECT_EQ(joined->AssignedDate(), 45000.5);
    EXPECT_TRUE(joined->HasRelation());
}

TEST_F(CatalogRows, LabelDistancesGrowWithTheLatitude) {
    auto south = MakeOwned<TCatalogItemProp>(nullptr);
    south->SetGPSLat(-90);
    south->SetGPSLon(0);
    EXPECT_NEAR(south->GEODistance(), 0, 1e-6);
    auto north = MakeOwned<TCatalogItemProp>(nullptr);
    north->SetGPSLat(90);
    north->SetGPSLon(0);
    EXPECT_NEAR(north->GEODistance() / 1000, 20015.1, 0.1);
}

TEST_F(CatalogRows, ColourLabelsAreFoundByValueOrCaptionInAnyCase) {
    EXPECT_EQ(LabelObjectByText("rED")->Value(), "Red");
    EXPECT_EQ(LabelObjectByText("Purple")->GUID(), "{lab:Purple}");
    EXPECT_EQ(LabelObjectByText(" Red")->Value(), "");
    EXPECT_EQ(LabelObjectByText("Orange")->Caption(), "No Label");
    EXPECT_EQ(LabelObjectByText("")->Value(), "");
}

TEST_F(CatalogRows, SubLabelSearchesTheWholeListBeforeAnySubList) {
    auto list = MakeOwned<TCatalogItemProps>();
    auto* first = static_cast<TCatalogItemProp*>(list->Add());
    first->SetPropName("Europe");
    auto* nested = static_cast<TCatalogItemProp*>(first->SubProps()->Add());
    nested->SetPropName("Paris");
    auto* top = static_cast<TCatalogItemProp*>(list->Add());
    top->SetPropName("paris");
    EXPECT_EQ(list->FindPropByName("PARIS", true), top);
    EXPECT_EQ(list->FindPropByGUID(nested->GUID(), false), nullptr);
    EXPECT_EQ(list->FindPropByGUID(nested->GUID(), true), nested);
}

TEST_F(CatalogRows, AThreadWithoutARegisteredCatalogGetsFalseAnswers) {
    bool sawCatalog = true, thumbExists = true;
    std::thread other([&] {
        sawCatalog = ThreadCatalog() != nullptr;
        auto item = MakeOwned<TCatalogItem>(nullptr);
        thumbExists = item->ThumbExists();
    });
    other.join();
    EXPECT_FALSE(sawCatalog);
    EXPECT_FALSE(thumbExists);
    EXPECT_EQ(ThreadCatalog(), FCatalog.get());
}

TEST_F(CatalogRows, FileTypesAndFileIdentity) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    item->SetFileName("/p/IMG_1.cr2");
    EXPECT_EQ(item->FileType(), "CR2");
    EXPECT_TRUE(item->IsFile("/p/IMG_1.cr2", mtFixed, "", 0));
    EXPECT_FALSE(item->IsFile("/P/img_1.CR2", mtFixed, "", 0));
    item->SetMediumName("Card");
    EXPECT_FALSE(item->IsFile("/p/IMG_1.cr2", mtFixed, "card", 0));
    item->SetFileName("/p/README");
    EXPECT_EQ(item->FileType(), "");
}

} // namespace
} // namespace zf
