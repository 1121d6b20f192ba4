/*
 * Checks how database rows become items, versions, folders, place holders, areas, search terms and
 * labels, with most weight on what a NULL, missing or out-of-range column turns into. Small cases
 * go through FromRow, where a literal select stands in for a table row. The large listing test
 * inserts real rows, loads them as a list and one by one, and compares a text dump of each item.
 * The remaining tests cover lookups by name and GUID, file identity, and what threads see of an
 * item and of the catalog registered for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_items.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "catalog/store/catalog_store.h"
#include "catalog/tests/catalog_fixture.h"
#include "model/users.h"
#include "rtl/memory_stream.h"
#include "rtl/typinfo.h"

namespace zf {
namespace {

using CatalogRows = TCatalogTest;

// Fills a record from a row made by a literal select.
template <class T>
Owned<T> FromRow(TCatalog* catalog, const std::string& select) {
    // A failed load is reported with its select text, but the record is returned all the same.
    // ASSERT_TRUE cannot be used in a function that returns a value, so the caller's own checks
    // run on after a failure.
    auto record = MakeOwned<T>(nullptr);
    EXPECT_TRUE(catalog->Store().LoadRow(select, {}, record.get())) << select;
    return record;
}

TEST_F(CatalogRows, ItemRowsTakeTheirNullDefaults) {
    auto item = FromRow<TCatalogItem>(FCatalog.get(),
        "select '{A}' as GUID, -3 as Rating, null as cvGPSLat, null as cvGPSLon, null as cvGPSAlt, null as cvLabel");
    EXPECT_EQ(item->GUID(), "{A}");
    // A rating below the range becomes 0, and -3 is such a one.
    EXPECT_EQ(item->Rating(), 0);
    // 90 in both coordinates stands for no position. A reader of latitude and longitude must ask
    // HasGPS first, or it takes 90/90 for a place.
    EXPECT_EQ(item->_Latitude(), 90);
    EXPECT_EQ(item->_Longitude(), 90);
    EXPECT_FALSE(item->HasGPS());
    EXPECT_EQ(item->_SyncCommand(), scAuto);
    auto high = FromRow<TCatalogItem>(FCatalog.get(), "select '{B}' as GUID, null as cvGPSLat, null as cvGPSLon, 12.5 as cvGPSAlt, 3 as SyncCommand");
    // An altitude alone counts as GPS data: latitude and longitude are NULL here, and 12.5 is
    // enough.
    EXPECT_TRUE(high->HasGPS());
    EXPECT_EQ(high->_SyncCommand(), scForcedWrite);
}

TEST_F(CatalogRows, VersionRowsFillPlaceHoldersOnlyForTheAlbumDisplay) {
    const struct {
        const char* Value;
        TCatalogVersionPlaceHolderTypes Expected;
    } cases[] = {{"1", {phtAlbumDisplay}}, {"0", {}}, {"2", {}}, {"null", {}}};
    // Of the four values only 1 gives a place holder. 0, 2 and NULL all end in the empty set,
    // which is not the same as {phtNone}, the default that the item row at the end keeps.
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

// Every value an item shows, published or not, as one line a field.
std::string ItemValues(TCatalogItem* item) {
    std::string text;
    auto add = [&](const std::string& name, const std::string& value) { text += name + "=" + value + "\n"; };
    auto number = [](long double value) {
        char buffer[40];
        // 17 significant digits are enough to tell any two doubles apart. The dates in the rows
        // below end in fractions such as .25, .5 and .125, which binary holds exactly, so they
        // print as they were typed; 0.1 would not.
        std::snprintf(buffer, sizeof buffer, "%.17Lg", value);
        return std::string(buffer);
    };
    // The published properties come first, in the order of the property list, then the values that
    // need a getter call. The expected texts follow this order line by line, so a new, renamed or
    // moved published property changes them. Properties that are neither text, ordinal nor float
    // are passed over.
    for (PPropInfo prop : GetPropList(item->ClassType())) {
        // The place in a list, not a value of the row.
        if (prop->Name == "OriginalIndex") continue;
        if (prop->IsText()) add(prop->Name, GetStrProp(item, prop));
        else if (prop->IsOrdinal()) add(prop->Name, std::to_string(GetOrdProp(item, prop)));
        else if (prop->Kind == tkFloat) add(prop->Name, number(GetFloatProp(item, prop)));
    }
    add("MainGUID", item->MainGUID());
    for (int i = 1; i <= 5; ++i) add("UDF" + std::to_string(i), item->UDF(i));
    add("PlaceHolders", std::to_string(item->PlaceHolders().ToBits()));
    add("PropCount", std::to_string(item->_PropCount()));
    add("InSync", std::to_string(SyncStateToInteger(item->InSync())));
    add("GPS", number(item->_Latitude()) + " " + number(item->_Longitude()) + " " + number(item->_Altitude()));
    add("HasRecipe", std::to_string(item->_HasRecipe()));
    add("SyncCommand", std::to_string(item->_SyncCommand()));
    return text;
}

// Items and versions of a list carry every value of their rows, and the NULLs of a row take their
// defaults: read in the list's order, again in the other order, and each row on its own through LoadRow.
TEST_F(CatalogRows, ListedItemsAndVersionsCarryEveryValueOfTheirRows) {
    TCatalogStore& store = FCatalog->Store();
    store.Exec("insert into cvFilePath (GUID, FilePath, MediumType, MediumName, MediumSerial) values "
               "('F1', '/pics/a', 1, 'CARD', -5)");
    // No column names are given, so the values go by the column order of the table, and a changed
    // table needs a changed insert. Nearly every value differs from its default, so a column that
    // was not read shows up. The file size of 5000000000 does not fit in 32 bits.
    store.Exec("insert into cvCatalogItem values ('I1', 'V1', 45000.25, 45001.5, 'F1', 'one.jpg', 'JPG', 7, "
               "44000.75, 4, 'Red', '{U}', 5000000000, 45002.125, 'One', 'first', 'u1', 'u2', 'u3', 'u4', 'u5', 5, 1, "
               "'{G}', 3, 'sig', 'sim', 48.5, 2.25, 35.5, 1, 2)");
    // The counterpart of I1: whatever is left out or NULL has to come back as a default. Two
    // values are present but out of range: the rating of -3 and the sync command 9 are both
    // expected as 0.
    store.Exec("insert into cvCatalogItem (GUID, PathGUID, FileName, Rating, cvInSync, cvBookmark, cvHasRecipe, "
               "SyncCommand) values ('I2', 'F1', 'two.jpg', -3, null, null, null, 9)");
    store.Exec("insert into cvImageVersion values ('V1', 'I1', 45003.5, 45004.5, 'F1', 'one-v.jpg', 'JPG', 45005.25, "
               "'v one', 1234, 45006.5, 2, 'Blue', 1, 1, 0, '{H}', 1, 'vs', 'vc', 10.5, 20.25, 0, 0, 3)");
    // A version with a NULL place holder type gets the empty set, shown as PlaceHolders=0. An
    // item's default {phtNone} shows as 1, and {phtAlbumDisplay}, which V1 has, shows as 2.
    store.Exec("insert into cvImageVersion (GUID, MainImageGUID, PathGUID, FileName, DateCreated, PlaceHolderType, "
               "LastUpdate) values ('V2', 'I1', 'F1', 'one-w.jpg', 45007.5, null, 45008.5)");
    // {L} is on both items and on no version, so a search for it finds I1 and I2. {K} serves the
    // counts: I1 reaches PropCount=2, and V1 gets 1 without being listed under {L}.
    store.Exec("insert into cvPropAssignment (ImageGUID, PropGUID, cvAssigned) values ('I1', '{L}', 0), "
               "('I1', '{K}', 0), ('I2', '{L}', 0), ('V1', '{K}', 0)");
    const std::string common = "GUID=%\nName=\nMarked=0\nFileName=/pics/a/%\nMediumName=CARD\nMediumSerial=-5\nMediumType=1\n";
    auto expected = [&](const std::string& guid, const std::string& file, const std::string& rest) {
        std::string head = common;
        // The order matters: the first replacement uses up the first percent sign, so the second
        // one finds the sign in the file name. With I1 and one.jpg the head holds GUID=I1 and
        // FileName=/pics/a/one.jpg. Neither argument may contain a percent sign itself.
        head.replace(head.find('%'), 1, guid);
        head.replace(head.find('%'), 1, file);
        return head + rest;
    };
    // An item row without a UserGUID belongs to the catalog's current user.
    ASSERT_NE(CurrentUser(), nullptr);
    const std::string user = CurrentUser()->GUID();
    // MainGUID reads in both directions: for the item I1 it names the version V1, and for the
    // versions V1 and V2 it names their item I1. VersionCount=2 on I1 counts the two version rows.
    const std::map<std::string, std::string> wanted = {
        {"I1", expected("I1", "one.jpg",
                        "ImportDate=45000.25\nLastUpdate=45001.5\nPathGUID=F1\nDateTimeStamp=44000.75\nRating=4\n"
                        "cvLabel=Red\nUserGUID={U}\nFileSize=5000000000\nFileStamp=45002.125\nImageName=One\n"
                        "ImageDescription=first\nSmallFile=\nMediumFile=\nThumbFile=\nIsVersion=0\nVersionCount=2\n"
                        "Bookmark=1\nGroupGUID={G}\nGroupOrder=3\nRemark=\nSignature=sig\nSimilarityCode=sim\n"
                        "MainGUID=V1\nUDF1=u1\nUDF2=u2\nUDF3=u3\nUDF4=u4\nUDF5=u5\nPlaceHolders=1\nPropCount=2\n"
                        "InSync=5\nGPS=48.5 2.25 35.5\nHasRecipe=1\nSyncCommand=2\n")},
        {"I2", expected("I2", "two.jpg",
                        "ImportDate=0\nLastUpdate=now\nPathGUID=F1\nDateTimeStamp=0\nRating=0\ncvLabel=\nUserGUID=" + user + "\n"
                        "FileSize=0\nFileStamp=0\nImageName=\nImageDescription=\nSmallFile=\nMediumFile=\nThumbFile=\n"
                        "IsVersion=0\nVersionCount=0\nBookmark=0\nGroupGUID=\nGroupOrder=0\nRemark=\nSignature=\n"
                        "SimilarityCode=\nMainGUID=\nUDF1=\nUDF2=\nUDF3=\nUDF4=\nUDF5=\nPlaceHolders=1\nPropCount=1\n"
                        "InSync=0\nGPS=90 90 0\nHasRecipe=0\nSyncCommand=0\n")},
        {"V1", expected("V1", "one-v.jpg",
                        "ImportDate=45003.5\nLastUpdate=45004.5\nPathGUID=F1\nDateTimeStamp=45005.25\nRating=2\n"
                        "cvLabel=Blue\nUserGUID=\nFileSize=1234\nFileStamp=45006.5\nImageName=v one\n"
                        "ImageDescription=\nSmallFile=\nMediumFile=\nThumbFile=\nIsVersion=1\nVersionCount=0\n"
                        "Bookmark=0\nGroupGUID={H}\nGroupOrder=1\nRemark=\nSignature=vs\nSimilarityCode=vc\n"
                        "MainGUID=I1\nUDF1=\nUDF2=\nUDF3=\nUDF4=\nUDF5=\nPlaceHolders=2\nPropCount=1\nInSync=1\n"
                        "GPS=10.5 20.25 0\nHasRecipe=0\nSyncCommand=3\n")},
        {"V2", expected("V2", "one-w.jpg",
                        "ImportDate=0\nLastUpdate=45008.5\nPathGUID=F1\nDateTimeStamp=45007.5\nRating=0\ncvLabel=\n"
                        "UserGUID=\nFileSize=0\nFileStamp=0\nImageName=\nImageDescription=\nSmallFile=\nMediumFile=\n"
                        "ThumbFile=\nIsVersion=1\nVersionCount=0\nBookmark=0\nGroupGUID=\nGroupOrder=0\nRemark=\n"
                        "Signature=\nSimilarityCode=\nMainGUID=I1\nUDF1=\nUDF2=\nUDF3=\nUDF4=\nUDF5=\nPlaceHolders=0\n"
                        "PropCount=0\nInSync=0\nGPS=90 90 0\nHasRecipe=0\nSyncCommand=0\n")},
    };
    // Taken before anything is loaded, so that the time filled in for I2 must lie between this
    // moment and the check.
    const TDateTime before = Now();
    // A LastUpdate of NULL reads as the time of the fill.
    auto values = [&](TCatalogItem* item) {
        // The dump must come first: the replacement works on this text. For I2 the changing time
        // is checked against its two bounds and then swapped for the word now, so that the rest
        // can be compared as fixed text.
        std::string text = ItemValues(item);
        const std::string key = "LastUpdate=";
        const size_t at = text.find(key) + key.size();
        const size_t end = text.find('\n', at);
        if (item->GUID() == "I2") {
            EXPECT_GE(item->LastUpdate(), before);
            EXPECT_LE(item->LastUpdate(), Now());
            text.replace(at, end - at, "now");
        }
        return text;
    };
    auto items = MakeOwned<TCatalogItems>();
    ASSERT_EQ(LoadItemsOfProp(store, "{L}", items.get()), 2);
    // Adds to the list that already holds the two items, which makes 4: I1, I2, V1 and V2.
    ASSERT_TRUE(LoadVersions(store, "I1", items.get()));
    ASSERT_EQ(items->Count(), 4);
    for (bool backwards : {false, true}) {
        // Collected by GUID, so the comparison does not depend on the place in the list. An item
        // that never came up reads as an empty string from the map and fails against its expected
        // text.
        std::map<std::string, std::string> got;
        for (int n = 0; n < items->Count(); ++n) {
            // With four items the backward pass turns n = 0, 1, 2, 3 into the indexes 3, 2, 1, 0,
            // so an item's values may not depend on a neighbour having been read before it.
            TCatalogItem* item = items->Items(backwards ? items->Count() - 1 - n : n);
            got[item->GUID()] = values(item);
        }
        for (const auto& [guid, text] : wanted) EXPECT_EQ(got[guid], text) << guid << (backwards ? " backwards" : "");
        items->DeEnumerateAll();
    }
    for (const auto& [guid, text] : wanted) {
        auto item = MakeOwned<TCatalogItem>(nullptr);
        // The first letter of the GUID picks the loader: I1 and I2 are items, V1 and V2 are
        // versions. This holds for the GUIDs of this test and is no rule of the catalog.
        ASSERT_TRUE(guid[0] == 'I' ? LoadItemViewRow(store, guid, item.get()) : LoadVersionViewRow(store, guid, item.get()));
        EXPECT_EQ(values(item.get()), text) << guid << " alone";
    }
}

// A new item has a braced GUID of its own; a listed item asked for its GUID before its fill has one too,
// and its row's replaces it.
TEST_F(CatalogRows, NewItemsHaveBracedGUIDsUntilARowGivesTheirs) {
    const std::regex braced("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}");
    auto fresh = MakeOwned<TCatalogItem>(nullptr);
    const std::string own = fresh->GUID();
    EXPECT_TRUE(std::regex_match(own, braced)) << own;
    // Asking twice gives the same GUID, so it is kept once made and not drawn anew by each call.
    EXPECT_EQ(fresh->GUID(), own);
    EXPECT_NE(MakeOwned<TCatalogItem>(nullptr)->GUID(), own);
    TCatalogStore& store = FCatalog->Store();
    store.Exec("insert into cvFilePath (GUID, FilePath) values ('F1', '/pics')");
    store.Exec("insert into cvCatalogItem (GUID, PathGUID, FileName) values ('I1', 'F1', 'a.jpg')");
    store.Exec("insert into cvPropAssignment (ImageGUID, PropGUID, cvAssigned) values ('I1', '{L}', 0)");
    auto items = MakeOwned<TCatalogItems>();
    ASSERT_EQ(LoadItemsOfProp(store, "{L}", items.get()), 1);
    // CleanItems must be asked before Items: it hands out the item with its own GUID still in
    // place, while Items delivers it with the row's values. In the other order the GUID would
    // already be I1, which is not braced.
    EXPECT_TRUE(std::regex_match(items->CleanItems(0)->GUID(), braced)) << items->CleanItems(0)->GUID();
    EXPECT_EQ(items->Items(0)->GUID(), "I1");
}

// An item's thumbnail stream is made when first asked for, once, by whichever thread asks first.
TEST_F(CatalogRows, AnItemsThumbnailStreamIsOneWhoeverAsksFirst) {
    // A fresh item each round, because an item makes its stream once and so offers one chance for
    // the threads to collide. Twenty rounds give twenty chances.
    for (int round = 0; round < 20; ++round) {
        auto item = MakeOwned<TCatalogItem>(nullptr);
        // Sized before the threads start and not changed afterwards, since each thread holds a
        // reference to its own slot. No two threads write the same slot, and the slots are read
        // after all joins, so the test itself needs no lock.
        std::vector<TMemoryStream*> seen(4);
        std::vector<std::thread> askers;
        for (TMemoryStream*& stream : seen) askers.emplace_back([&item, &stream] { stream = item->ThumbStream(); });
        for (std::thread& asker : askers) asker.join();
        ASSERT_NE(seen[0], nullptr);
        for (TMemoryStream* stream : seen) ASSERT_EQ(stream, seen[0]);
        EXPECT_EQ(item->ThumbStream(), seen[0]);
        EXPECT_EQ(seen[0]->Size(), 0);
    }
}

// Folder names differ by letter case on Linux: two folders, two GUIDs. The medium's name is a label and folds.
TEST_F(CatalogRows, FoldersOfOnePathInOtherLetterCaseAreTwoFolders) {
    auto upper = FromRow<TCatalogFilePath>(FCatalog.get(), "select 'x1' as GUID, '/Pics/Holiday' as FilePath, 0 as MediumType");
    auto lower = FromRow<TCatalogFilePath>(FCatalog.get(), "select 'x2' as GUID, '/pics/holiday' as FilePath, 0 as MediumType");
    EXPECT_NE(upper->GUID(), lower->GUID());
    // These two rows bring no GUID, so equal GUIDs mean that it is worked out from the row's other
    // values, with CARD and card counting as the same name.
    auto card = FromRow<TCatalogFilePath>(FCatalog.get(), "select '/pics/holiday' as FilePath, 1 as MediumType, 'CARD' as MediumName");
    auto cardLower = FromRow<TCatalogFilePath>(FCatalog.get(), "select '/pics/holiday' as FilePath, 1 as MediumType, 'card' as MediumName");
    EXPECT_EQ(card->GUID(), cardLower->GUID());
    EXPECT_EQ(upper->Name(), upper->GUID());
    EXPECT_EQ(upper->PathState(), fpsNormal);
    auto other = FromRow<TCatalogFilePath>(FCatalog.get(), "select '/pics/holiday' as FilePath, 1 as MediumType, 'CARD' as MediumName, 3 as PathState");
    // The path is the same, but one folder is on a medium of type 1 named CARD and the other has
    // type 0 and no name.
    EXPECT_NE(other->GUID(), lower->GUID());
    EXPECT_EQ(other->PathState(), fpsStateRed);
}

TEST_F(CatalogRows, FolderCaptionsShowTheRootAndTheMediumSerial) {
    // The serial is shown in hexadecimal: 305419896 is 12345678, split after four digits into
    // 1234-5678, while 74565 is 12345 and stays whole. Type 0 shows the bare path. In the third
    // row, where root and path are the same, the place of the root stays blank, hence the two
    // spaces after the @ sign.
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
    // -1 keeps a count that is not known apart from a real count of 0. Without a stored order the
    // holder falls back on its AbsoluteIndex.
    EXPECT_EQ(holder->PhotoCount(), -1);
    EXPECT_EQ(holder->cvOrder(), holder->AbsoluteIndex());
    auto area = FromRow<TCatalogArea>(FCatalog.get(), "select '{R}' as GUID, 2 as cvIsFace, null as cvColor, 0.25 as cvPosLeft");
    EXPECT_EQ(area->AreaType(), catPet);
    EXPECT_EQ(area->Color(), 255);
    EXPECT_FLOAT_EQ(area->Area().Left, 0.25f);
    // The whole word decides, not its beginning: CATITEM ranks 10, but CATITEMS, one letter
    // longer, gets 0 like an empty type. Types are found here in small as well as in capital
    // letters.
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
    // A missing column and a stored 0 are different answers: without cvCatIsPrivate the state is
    // undetermined, with 0 it is tsFalse.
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
    // The distance is measured from the south pole, so latitude -90 gives 0.
    EXPECT_NEAR(south->GEODistance(), 0, 1e-6);
    auto north = MakeOwned<TCatalogItemProp>(nullptr);
    north->SetGPSLat(90);
    north->SetGPSLon(0);
    // GEODistance is in metres, hence the division. From pole to pole is half the circumference:
    // pi times an earth radius of 6371 km is about 20015.1 km.
    EXPECT_NEAR(north->GEODistance() / 1000, 20015.1, 0.1);
}

TEST_F(CatalogRows, ColourLabelsAreFoundByValueOrCaptionInAnyCase) {
    EXPECT_EQ(LabelObjectByText("rED")->Value(), "Red");
    EXPECT_EQ(LabelObjectByText("Purple")->GUID(), "{lab:Purple}");
    // The text is not trimmed, so one leading space is enough to miss Red.
    EXPECT_EQ(LabelObjectByText(" Red")->Value(), "");
    // An unknown text yields the label captioned No Label and not null, so the result can be used
    // without a check in these cases.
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
    // The nested Paris comes earlier in a depth-first walk, because Europe stands before paris.
    // The top-level entry must win all the same, and letter case does not count.
    EXPECT_EQ(list->FindPropByName("PARIS", true), top);
    // Without the second argument set, sub-lists are not entered, so a nested label is not found
    // even by its exact GUID.
    EXPECT_EQ(list->FindPropByGUID(nested->GUID(), false), nullptr);
    EXPECT_EQ(list->FindPropByGUID(nested->GUID(), true), nested);
}

TEST_F(CatalogRows, AThreadWithoutARegisteredCatalogGetsFalseAnswers) {
    // Both start as true, so the thread has to write the false answers; the checks cannot pass on
    // untouched values.
    bool sawCatalog = true, thumbExists = true;
    std::thread other([&] {
        sawCatalog = ThreadCatalog() != nullptr;
        auto item = MakeOwned<TCatalogItem>(nullptr);
        thumbExists = item->ThumbExists();
    });
    other.join();
    EXPECT_FALSE(sawCatalog);
    EXPECT_FALSE(thumbExists);
    // The registration belongs to the thread: the main thread still has its catalog after the
    // other found none.
    EXPECT_EQ(ThreadCatalog(), FCatalog.get());
}

TEST_F(CatalogRows, FileTypesAndFileIdentity) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    item->SetFileName("/p/IMG_1.cr2");
    // The type is the extension in capitals without its dot. The file name itself keeps its letter
    // case, and IsFile compares it exactly.
    EXPECT_EQ(item->FileType(), "CR2");
    EXPECT_TRUE(item->IsFile("/p/IMG_1.cr2", mtFixed, "", 0));
    EXPECT_FALSE(item->IsFile("/P/img_1.CR2", mtFixed, "", 0));
    item->SetMediumName("Card");
    // Path, type and serial are those that matched above, so Card against card is what makes the
    // difference. IsFile does not fold the medium's name, unlike the folder GUIDs.
    EXPECT_FALSE(item->IsFile("/p/IMG_1.cr2", mtFixed, "card", 0));
    item->SetFileName("/p/README");
    EXPECT_EQ(item->FileType(), "");
}

} // namespace
} // namespace zf
