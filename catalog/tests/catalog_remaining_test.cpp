// Portfolios in the catalog and in "ccs:Portfolios", the sync queue, the title that follows a rename in the
// XMP, versions added by file, recipes kept in the catalog copy and the merged read of label metadata.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/catalog_block.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_forwarders.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_portfolios.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_recipes.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_sync.h"
#include "catalog/catalog_sync_queue.h"
#include "catalog/catalog_xmp_copy.h"
#include "catalog/tests/catalog_fixture.h"
#include "effects/recipes/recipe.h"
#include "model/image_collection.h"
#include "model/model_unit.h"
#include "model/portfolio.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_params.h"

namespace zf {
namespace {

// Runs catalog calls on freshly made JPEGs and compares the results from two sides: the rows, read
// with plain SQL through Sql, and the metadata in the picture files, read by exiftool through
// Tool. A test usually adds a picture with AddTagged, which fills a TCatalogItem, then passes that
// item on to the calls under test. FRead and FWrite hold the settings for reading and writing XMP;
// tests switch on the options they need before the call that uses them. The sync queue is the one
// piece of state kept outside the fixture, so TearDown has to remove it.
class CatalogRemaining : public TCatalogXMPTest {
protected:
    // Googletest builds a new fixture object for each test, so an option set on FRead or FWrite in
    // one test, such as SetWriteCCS, does not carry over into the next.
    void SetUp() override {
        TCatalogXMPTest::SetUp();
        FRead = MakeOwned<TXMPSyncReadSettings>(nullptr);
        FWrite = MakeOwned<TXMPSyncWriteSettings>(nullptr);
        FRead->SetGEOLevel(glNone);
    }
    // The queue is installed through a global setter and would outlive the test. It is taken away
    // before the base class tears down the catalog, and the queue test counts on starting without
    // one.
    void TearDown() override {
        SetXMPSyncQueue(nullptr);
        TCatalogXMPTest::TearDown();
    }
    // The tags are written before AddFile2, so the catalog meets the file with them already in
    // place. args goes into the command unquoted, which lets it hold several options, but a value
    // with spaces needs its own quotes. A failed add is only recorded by EXPECT_TRUE, and the path
    // is returned all the same, because googletest's ASSERT macros cannot be used in a function
    // that returns a value.
    std::string AddTagged(const std::string& name, const std::string& args, TCatalogItem* item) {
        const std::string file = MakeJpeg(name);
        if (!args.empty()) testkit::MustRunTool("exiftool -q -overwrite_original " + args + " '" + file + "'");
        EXPECT_TRUE(AddFile2(FCatalog.get(), file, item, false));
        return file;
    }
    std::string Tool(const std::string& command) { return testkit::MustRunTool(command); }
    Owned<TXMPSyncReadSettings> FRead;
    Owned<TXMPSyncWriteSettings> FWrite;
};

TEST_F(CatalogRemaining, PortfolioPathsAreReadIntoCollectionsAndWrittenBack) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    const std::string file = AddTagged("p.jpg", "", item.get());
    auto xmp = MakeOwned<TXMP>();
    TMacroParam* bag = xmp->AddPropertyToDesign("ccs:Portfolios");
    ASSERT_NE(bag, nullptr);
    // The part before the first separator names the model, the last part the collection, and parts
    // between them parent collections. "|Trips|France" has an empty model part and so goes to the
    // default model. "OnlyOnePart" and "Family|" lack a model or a collection and must leave no
    // rows, and the repeated "Family|Summer" must not file the picture twice.
    for (const char* path : {"|Trips|France", "Family|Summer", "OnlyOnePart", "Family|", "Family|Summer"})
        bag->AddArrayElement(Variant(std::string(path)));
    EXPECT_TRUE(ReadPortfolios(FCatalog.get(), item.get(), bag));
    // The default model has an empty name, so the query shows its GUID instead. Ordering by rowid
    // lists the models as they were inserted, which follows the order of the paths.
    EXPECT_EQ(Sql("select coalesce(nullif(ModelName, ''), GUID) from cvImageModel order by rowid;"),
              std::string(cDefaultModelGUID) + "\nFamily");
    // No path names a gallery, yet each of the two models gets its own "Main Gallery" to hold its
    // collections.
    EXPECT_EQ(Sql("select count(*) from cvImageGallery where GalleryName = 'Main Gallery';"), "2");
    // Two rows mean that the duplicate path added nothing and that the picture belongs to France
    // itself, not also to its parent Trips.
    EXPECT_EQ(Sql("select c.CollectionName from cvCollectionItem i join cvImageCollection c on c.GUID = i.CollectionGUID "
                  "order by c.CollectionName;"),
              "France\nSummer");
    // The inner self-join drops collections without a parent row, so Summer and Trips vanish from
    // the result and only France's parent is left.
    EXPECT_EQ(Sql("select p.CollectionName from cvImageCollection c join cvImageCollection p on p.GUID = c.ParentGUID;"),
              "Trips");

    // Written back in the catalog block when the store's flag says so, read by exiftool from the file.
    FCatalog->Store().SetPortfolioFlag(true);
    FWrite->SetWriteCCS(true);
    WriteItemToXMP(FCatalog.get(), item.get(), FWrite.get(), false, false);
    // The paths contain "|" themselves, so exiftool is told to join the list with "#". The default
    // model is written as an empty first part again, which makes the text match what was read in.
    EXPECT_EQ(Tool("exiftool -s -s -s -sep '#' -XMP-ccs:Portfolios '" + file + "'"), "|Trips|France#Family|Summer\n");

    // The look-ups over the stored rows.
    auto collections = MakeOwned<TImageCollections>();
    EXPECT_TRUE(LoadItemCollections(FCatalog.get(), item.get(), collections.get()));
    ASSERT_EQ(collections->Count(), 2);
    TImageCollection* france = collections->Items(0);
    EXPECT_EQ(france->CollectionName(), "France");
    std::string path;
    // The collection's own name comes first and the path leading to it follows in brackets. For
    // France that path is the empty name of the default model, the separator and Trips, hence
    // "(|Trips)".
    PortfolioPath(FCatalog.get(), france, "|", true, path);
    EXPECT_EQ(path, "France (|Trips)");
    auto gallery = MakeOwned<TImageGallery>(nullptr);
    EXPECT_TRUE(LoadCollectionGallery(FCatalog.get(), france, gallery.get()));
    EXPECT_EQ(gallery->GalleryName(), "Main Gallery");
    std::string parent;
    GetCollectionParentGUID(FCatalog.get(), france, parent);
    EXPECT_FALSE(parent.empty());
    auto model = MakeOwned<TImageModel>(nullptr);
    // The stored name is "Family", so this also shows that models are found without regard to
    // case.
    EXPECT_TRUE(FindModelByName(FCatalog.get(), "family", model.get()));
    auto galleries = MakeOwned<TImageGalleries>();
    LoadModelGalleries(FCatalog.get(), model.get(), galleries.get(), true);
    ASSERT_EQ(galleries->Count(), 1);
    // The picture counted here is the one filed in Summer, the collection below this gallery.
    EXPECT_EQ(galleries->Items(0)->PhotoCount(), 1);
    EXPECT_TRUE(IsItemInCollection(FCatalog.get(), collections->Items(1)->GUID(), item.get()));
}

TEST_F(CatalogRemaining, AStoredPortfolioKeepsOnlyThePasswordsHash) {
    auto model = MakeOwned<TImageModel>(nullptr);
    model->SetGUID("{M}");
    model->SetModelName("Private");
    // The password is given in plain text; turning it into a hash is left to the store step.
    model->SetProtection("hunter2 secret");
    StoreImageModel(FCatalog.get(), model.get());
    EXPECT_EQ(Sql("select count(*) from cvImageModel where cvPassword like '%hunter2%';"), "0");
    // The prefix "$pbkdf2-sha256$" is exactly 15 characters long. Only this part is compared, so
    // the check does not depend on the rest of the stored string.
    EXPECT_EQ(Sql("select substr(cvPassword, 1, 15) from cvImageModel;"), "$pbkdf2-sha256$");
    auto loaded = MakeOwned<TImageModel>(nullptr);
    // The model is loaded into a fresh object, so CheckPassword has to work from the stored hash
    // and cannot use the plain text that was set on the first object.
    ASSERT_TRUE(LoadImageModel(FCatalog.get(), "{M}", loaded.get(), false));
    EXPECT_TRUE(loaded->CheckPassword("hunter2 secret"));
}

TEST_F(CatalogRemaining, StoringACollectionReadsItsPicturesXMPOnce) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    const std::string file = AddTagged("c.jpg", "-XMP-dc:Subject=Harbour", item.get());
    auto collection = MakeOwned<TImageCollection>(nullptr);
    collection->SetGUID("{C}");
    collection->SetCollectionName("Coast");
    auto* picture = static_cast<TImageItem*>(collection->Items()->Add());
    picture->SetFileName(file);
    picture->UpdateFileInfo(false);
    int calls = 0;
    bool cancelled = false;
    FRead->SetReplaceLabels(ksMerge);
    // The callback gets the number of pictures, a cancel flag it may set by reference, the number
    // done and a text that names the collection. With one picture both numbers are 1 in each of
    // the two calls.
    ASSERT_TRUE(StoreCollection(FCatalog.get(), "{G}", "", [&](int total, bool& cancel, int done, const std::string& text) {
        ++calls;
        EXPECT_EQ(total, 1);
        EXPECT_EQ(done, 1);
        EXPECT_NE(text.find("Coast"), std::string::npos);
        cancel = cancelled;
    }, FRead.get(), true, true, collection.get()));
    EXPECT_EQ(calls, 2); // the rows, then the XMP
    EXPECT_EQ(Sql("select p.PropName from cvPropAssignment a join cvProp p on p.GUID = a.PropGUID;"), "Harbour");
    EXPECT_EQ(Sql("select count(*) from cvCollectionItem where CollectionGUID = '{C}';"), "1");
    auto loaded = MakeOwned<TImageCollection>(nullptr);
    EXPECT_TRUE(LoadCollectionByGUID(FCatalog.get(), "{C}", loaded.get()));
    EXPECT_EQ(loaded->CollectionName(), "Coast");
    EXPECT_EQ(loaded->PhotoCount(), 1);
    // Both lambdas capture this variable by reference. Once it is true, the second store is told
    // to stop from its first callback on and must report that by returning false.
    cancelled = true;
    EXPECT_FALSE(StoreCollection(FCatalog.get(), "{G}", "", [&](int, bool& cancel, int, const std::string&) {
        cancel = cancelled;
    }, FRead.get(), true, true, collection.get()));
}

TEST_F(CatalogRemaining, TheQueueRunsItsRequestsInListOrderAndKeepsThemInItsFile) {
    auto a = MakeOwned<TCatalogItem>(nullptr);
    auto b = MakeOwned<TCatalogItem>(nullptr);
    const std::string fileA = AddTagged("qa.jpg", "", a.get());
    AddTagged("qb.jpg", "", b.get());
    // Without a queue nothing is queued and nothing runs.
    EXPECT_FALSE(SynchronizeItem(FCatalog.get(), a.get(), FRead.get(), FWrite.get(), false, scForcedWrite, true, true));
    // No queue has been installed at this point, so the flush has to cope with there being none.
    FlushSyncQueue();

    SetXMPSyncQueue(Create<TXMPSyncQueue>());
    TXMPSyncQueue* queue = XMPSyncQueue();
    auto items = MakeOwned<TCatalogItems>();
    // The list holds copies of the fields of a and b. Requests are matched by GUID, so the copies
    // and the originals stand for the same pictures.
    static_cast<TCatalogItem*>(items->Add())->AssignFields(*a);
    static_cast<TCatalogItem*>(items->Add())->AssignFields(*b);
    EXPECT_TRUE(SynchronizeItems(FCatalog.get(), items.get(), FRead.get(), FWrite.get(), true, true, false, scForcedWrite));
    ASSERT_EQ(queue->Count(), 2);
    EXPECT_EQ(queue->Request(0).GUID, a->GUID());
    EXPECT_EQ(queue->Request(1).GUID, b->GUID());
    // Queuing an item again moves its request.
    EXPECT_TRUE(SynchronizeItem(FCatalog.get(), a.get(), FRead.get(), FWrite.get(), false, scForcedWrite, true, false));
    // The order goes from a, b to b, a while the count stays at 2: the old request is replaced by
    // one at the end rather than joined by a second.
    EXPECT_EQ(queue->Count(), 2);
    EXPECT_EQ(queue->Request(1).GUID, a->GUID());
    EXPECT_FALSE(queue->Request(1).UseCached);

    // Saved and read back; lines that do not parse are skipped.
    const std::string file = FPics.File("syncdata.queue");
    queue->SaveToFile(file);
    {
        // Three bad lines are appended: one without tabs, one with our own key and four fields but
        // 9 where the other computer's line below has 3, and one of 5000 characters. The inner
        // block closes the stream, so the text is on disk before the file is read.
        std::ofstream out(file, std::ios::app);
        out << "junk line\n" << SyncOwnerKey() << "\t{X}\t9\t0\n" << std::string(5000, 'x') << "\n";
    }
    // A second queue object does the reading, so the two requests found can only come from the
    // file, and the installed queue keeps its own list for the run below.
    auto reread = MakeOwned<TXMPSyncQueue>();
    reread->LoadFromFile(file);
    ASSERT_EQ(reread->Count(), 2);
    EXPECT_EQ(reread->Request(0).GUID, b->GUID());
    EXPECT_EQ(reread->Request(0).Command, scForcedWrite);

    // Our requests run (the label reaches the file); one whose item is gone is dropped.
    queue->Add("{gone}", scAuto, false, true);
    auto label = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.Queued", label.get(), true, "."));
    // The label is assigned after the request was queued. It can reach the file only if the
    // request writes what the catalog holds when it runs, not what it held when it was added.
    AssignLabel(FCatalog.get(), a.get(), label.get());
    auto none = MakeOwned<TCatalogItems>();
    // The list is empty, so this call adds no request of its own; it runs the three already
    // waiting, for b, a and "{gone}".
    EXPECT_TRUE(SynchronizeItems(FCatalog.get(), none.get(), FRead.get(), FWrite.get(), false, true, true));
    EXPECT_EQ(queue->Count(), 0);
    EXPECT_EQ(Tool("exiftool -s -s -s -XMP-dc:Subject '" + fileA + "'"), "Queued\n");
    // A request another computer queued in a shared file stays.
    {
        std::ofstream out(file, std::ios::trunc);
        // The GUID belongs to a picture that does exist, so the foreign owner key is the only
        // thing that keeps this request from running.
        out << "syncOTHER\t" << a->GUID() << "\t3\t0\n";
    }
    queue->LoadFromFile(file);
    EXPECT_EQ(queue->Start(FRead.get(), FWrite.get()), 0);
    EXPECT_EQ(queue->Count(), 1);
}

TEST_F(CatalogRemaining, ARenameRetitlesTheXMPTitleThatWasTheFileName) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    // The title "img_1" equals the name of IMG_1.JPG once the extension is dropped and case is
    // ignored, so it counts as taken from the file name. "Sunset" on the second file does not, and
    // must survive its rename.
    const std::string one = AddTagged("IMG_1.JPG", "-XMP-dc:Title=img_1", item.get());
    auto other = MakeOwned<TCatalogItem>(nullptr);
    const std::string two = AddTagged("IMG_2.JPG", "-XMP-dc:Title=Sunset", other.get());
    const struct {
        std::string From, To, Title;
    } renames[] = {{one, FPics.File("Beach.jpg"), "Beach"}, {two, FPics.File("Sea.jpg"), "Sunset"}};
    // One item object follows both renames: it must read and write the files it names now.
    for (const auto& r : renames) {
        // The file is moved on disk first. FileRenamed then only brings the catalog and the XMP
        // into line with a move that has already happened.
        std::filesystem::rename(r.From, r.To);
        ASSERT_TRUE(FileRenamed(FCatalog.get(), r.From, FMediumType, FMediumName, FMediumSerial, r.To, item.get()));
        auto xmp = MakeOwned<TXMP>();
        LoadItemXMP(FCatalog.get(), item.get(), xmp.get(), true, false, "");
        EXPECT_EQ(VarToStr(xmp->QuickGetProperty(xmpns::Dc, "dc:title")), r.Title) << r.To;
        // The new title is a search row of the item; an untouched title adds none.
        std::string value;
        EXPECT_EQ(LoadSearchDataValue(FCatalog->Store(), item->GUID(), "XMP", "dc:title", value), r.Title == "Beach");
        if (r.Title == "Beach") {
            EXPECT_EQ(value, "Beach");
        }
        EXPECT_EQ(item->XMPFileName(), r.To);
    }
    // An XMP write still aimed at the old name could have brought that file back, so its absence
    // is checked last.
    EXPECT_FALSE(std::filesystem::exists(one));
}

TEST_F(CatalogRemaining, VersionsAddedByFileAreFiledAndListedWithTheirMain) {
    const std::string main = MakeJpeg("m.jpg");
    const std::string web = MakeJpeg("m_web.jpg", "blue");
    const std::string print = MakeJpeg("m_print.jpg", "green");
    auto holder = MakeOwned<TCatalogPlaceHolder>(nullptr);
    holder->SetGUID("{Web}");
    holder->SetPlaceHolder("web display");
    holder->SetPlaceHolderType(vptWebDisplay);
    StorePlaceHolderRow(FCatalog->Store(), holder->RowValues());
    EXPECT_TRUE(AddVersionOfFile(FCatalog.get(), main, web, holder.get()));
    // Without a placeholder the version is still added to its main, but gets no row in
    // cvVersionPlaceHolder, so the query below finds m_web.jpg alone.
    EXPECT_TRUE(AddVersionOfFile(FCatalog.get(), main, print, nullptr));
    EXPECT_FALSE(AddVersionOfFile(FCatalog.get(), main, FPics.File("missing.jpg"), holder.get()));
    EXPECT_EQ(Sql("select v.FileName from cvVersionPlaceHolder h join cvImageVersion v on v.GUID = h.VersionGUID;"),
              "m_web.jpg");
    auto item = MakeOwned<TCatalogItem>(nullptr);
    // The test never adds the main picture itself; it is in the catalog because AddVersionOfFile
    // put it there along with its first version.
    ASSERT_TRUE(FindCatalogItemByFile(FCatalog.get(), main, FMediumType, FMediumName, FMediumSerial, item.get(), false));
    auto list = MakeOwned<TCatalogItems>();
    ASSERT_TRUE(LoadItemWithVersions(FCatalog.get(), item.get(), list.get()));
    // The list holds the main first and then its two versions.
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Items(0)->FileName(), main);
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->SetFileName(web);
    picture->UpdateFileInfo(false);
    auto found = MakeOwned<TCatalogItem>(nullptr);
    EXPECT_TRUE(FindMainCatalogItemOfPicture(FCatalog.get(), picture.get(), found.get()));
    EXPECT_EQ(found->GUID(), item->GUID());
    picture->SetFileName(main);
    // A main picture is not a version of anything, so the answer is false. The item passed in
    // names the main all the same, so the return value tells the two cases apart, not the item.
    EXPECT_FALSE(FindMainCatalogItemOfPicture(FCatalog.get(), picture.get(), found.get()));
    EXPECT_EQ(found->FileName(), main);
    // The placeholders with the versions filed under them, in the version's packet.
    FWrite->SetWriteCCS(true);
    // Only the main item is passed, yet the placeholder turns up in the version's file: writing a
    // main also writes the packets of its versions.
    WriteItemToXMP(FCatalog.get(), item.get(), FWrite.get(), false, false);
    // Given several files, exiftool prints a header line for each and a count at the end. Nothing
    // stands below the header of m_print.jpg because it was added without a placeholder.
    EXPECT_EQ(Tool("exiftool -s -s -s -XMP-ccs:VersionPlaceHolders '" + web + "' '" + print + "'"),
              "======== " + web + "\nweb display\n======== " + print + "\n    2 image files read\n");
    auto areas = MakeOwned<TCatalogAreas>();
    EXPECT_FALSE(LoadAreasOfPicture(FCatalog.get(), picture.get(), areas.get()));
}

TEST_F(CatalogRemaining, RecipesGoIntoTheItemsXMPAndTheCopysRecipeWinsOnRead) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    AddTagged("r.jpg", "", item.get());
    auto recipe = MakeOwned<TRecipe>();
    recipe->Add()->SetAttr("Name", Variant(std::string("Sharpen")));
    ASSERT_TRUE(ApplyRecipeToItemXMP(FCatalog.get(), item.get(), recipe.get(), false));
    EXPECT_EQ(Sql("select cvHasRecipe from cvCatalogItem;"), "1");
    // The file has no recipe (the write went into the copy only), yet a read keeps the copy's.
    FRead->SetIgnoreRecipeIfExists(true);
    ASSERT_TRUE(ReadItemFromXMP(FCatalog.get(), item.get(), FRead.get(), nullptr));
    EXPECT_TRUE(item->_HasRecipe());
    auto more = MakeOwned<TRecipe>();
    more->Add()->SetAttr("Name", Variant(std::string("Blur")));
    // The last argument chooses between adding and replacing. With true, Blur joins Sharpen and
    // two steps are read back; with false, the given recipe takes the place of the old one.
    ASSERT_TRUE(ApplyRecipeToItemXMP(FCatalog.get(), item.get(), more.get(), true));
    auto xmp = MakeOwned<TXMP>();
    LoadItemXMP(FCatalog.get(), item.get(), xmp.get(), true, false, "");
    auto read = MakeOwned<TRecipe>();
    read->LoadFromXMP(xmp.get());
    EXPECT_EQ(read->Count(), 2);
    auto empty = MakeOwned<TRecipe>();
    // Replacing with an empty recipe is the way to clear one, and the flag in the item's row goes
    // back to 0. A null recipe is refused instead.
    ASSERT_TRUE(ApplyRecipeToItemXMP(FCatalog.get(), item.get(), empty.get(), false));
    EXPECT_EQ(Sql("select cvHasRecipe from cvCatalogItem;"), "0");
    EXPECT_FALSE(ApplyRecipeToItemXMP(FCatalog.get(), item.get(), nullptr, false));
}

TEST_F(CatalogRemaining, AMergedReadTakesThePositionOfAGeotaggedLabel) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    AddTagged("g.jpg", "", item.get());
    // The label is stored under cPlacesCategoryGUID further down, so the fixed categories are set
    // up first.
    StoreFixedCategories();
    auto harbour = MakeOwned<TCatalogItemProp>(nullptr);
    harbour->SetPropName("Harbour");
    harbour->SetGPSGeoTag(true);
    harbour->SetGPSLat(47.5);
    harbour->SetGPSLon(-2.5);
    StoreProp(FCatalog->Store(), cPlacesCategoryGUID, harbour->RowValues());
    AssignLabel(FCatalog.get(), item.get(), harbour.get());
    // The file names no labels, and replacing would suggest that Harbour is lost. The merged read
    // keeps it, as the single assignment at the end shows, and the item takes its position from
    // it.
    FRead->SetReplaceLabels(ksReplace);
    ASSERT_TRUE(SynchronizeItem(FCatalog.get(), item.get(), FRead.get(), FWrite.get(), false, scForcedReadMerged));
    EXPECT_EQ(Sql("select round(cvGPSLat, 1) || ' ' || round(cvGPSLon, 1) from cvCatalogItem;"), "47.5 -2.5");
    EXPECT_EQ(Sql("select count(*) from cvPropAssignment;"), "1");
}

TEST_F(CatalogRemaining, ForwardersReachRelationsAndSearchRows) {
    auto item = MakeOwned<TCatalogItem>(nullptr);
    AddTagged("f.jpg", "", item.get());
    auto paris = MakeOwned<TCatalogItemProp>(nullptr);
    auto france = MakeOwned<TCatalogItemProp>(nullptr);
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.Paris", paris.get(), true, "."));
    ASSERT_TRUE(ResolvePropPath(FCatalog.get(), "Places.France", france.get(), true, "."));
    auto relation = MakeOwned<TCatalogPropRelation>(nullptr);
    relation->SetParentGUID(france->GUID());
    relation->SetChildGUID(paris->GUID());
    relation->SetParentRule("is parent for");
    StoreLabelRelation(FCatalog.get(), relation.get());
    EXPECT_FALSE(relation->GUID().empty());
    auto found = MakeOwned<TCatalogPropRelation>(nullptr);
    // Found from either side.
    EXPECT_TRUE(FindLabelRelation(FCatalog.get(), paris.get(), france.get(), found.get()));
    EXPECT_EQ(found->GUID(), relation->GUID());
    auto relations = MakeOwned<TCatalogPropRelations>();
    LoadLabelRelations(FCatalog.get(), paris.get(), relations.get());
    EXPECT_EQ(relations->Count(), 1);

    // The value contains a quote, a closing bracket and an SQL comment mark. It comes back
    // unchanged only if it is passed as data and not pasted into the statement.
    EXPECT_TRUE(AddSearchData(FCatalog.get(), item->GUID(), "XMP", "dc:title", "x'); --"));
    std::string value;
    GetSearchDataValue(FCatalog.get(), item.get(), "XMP", "dc:title", value);
    EXPECT_EQ(value, "x'); --");
    // The rows given replace those the item had: the title added above is gone, and one row, the
    // subject, is left.
    StoreSearchDataFor(FCatalog.get(), item.get(), {{item->GUID(), "XMP", "dc:subject", "sea"}});
    EXPECT_EQ(LoadSearchData(FCatalog.get(), item.get()).size(), 1u);
    // An empty group name does not stand for all groups; nothing is deleted and the result is
    // false.
    EXPECT_FALSE(DeleteXMPSearchData(FCatalog.get(), item.get(), ""));
    EXPECT_TRUE(DeleteXMPSearchData(FCatalog.get(), item.get(), "dc:subject"));
    EXPECT_TRUE(LoadSearchData(FCatalog.get(), item.get()).empty());
    EXPECT_FALSE(AddSearchData(FCatalog.get(), "", "XMP", "dc:title", "v"));

    // Labels, categories, areas and placeholders.
    AssignLabel(FCatalog.get(), item.get(), paris.get());
    EXPECT_EQ(CountItemLabels(FCatalog.get(), item.get()), 1);
    EXPECT_EQ(CountItemLabels(FCatalog.get(), nullptr), 0);
    EXPECT_FALSE(IsVersionFile(FCatalog.get(), item.get()));
    std::string parent, name;
    // Paris lies directly under its category, so its parent is the category "Places". This GUID is
    // used again below wherever a label is stored or looked up under a parent.
    GetPropParentGUID(FCatalog.get(), paris.get(), parent);
    ASSERT_TRUE(GetCategoryName(FCatalog.get(), parent, name));
    EXPECT_EQ(name, "Places");
    EXPECT_FALSE(IsPrivateLabel(FCatalog.get(), paris.get()));
    auto category = MakeOwned<TCatalogPropCategory>(nullptr);
    ASSERT_TRUE(LoadCategory(FCatalog.get(), parent, category.get()));
    // The label itself is not touched. It turns private because its category does, which the check
    // after the store confirms.
    category->SetIsPrivate(true);
    StoreCategory(FCatalog.get(), category.get());
    EXPECT_TRUE(IsPrivateLabel(FCatalog.get(), paris.get()));
    auto area = MakeOwned<TCatalogArea>(nullptr);
    area->SetGUID("{A}");
    area->SetItemGUID(item->GUID());
    EXPECT_TRUE(StoreArea(FCatalog.get(), area.get()));
    EXPECT_FALSE(StoreArea(FCatalog.get(), nullptr));
    auto areas = MakeOwned<TCatalogAreas>();
    EXPECT_TRUE(LoadItemAreas(FCatalog.get(), item.get(), areas.get()));
    auto holders = MakeOwned<TCatalogPlaceHolders>();
    LoadPlaceHolders(FCatalog.get(), holders.get());
    EXPECT_EQ(holders->Count(), 0);
    EnterSyncLock();
    LeaveSyncLock();
    // Labels marked "A" stay when an item's labels are deleted.
    france->SetPropValue("A");
    // The mark has to be in the stored row before the deletion below, which then removes Paris and
    // leaves France.
    StoreProp(FCatalog->Store(), parent, france->RowValues());
    AssignLabel(FCatalog.get(), item.get(), france.get());
    EXPECT_TRUE(DeleteItemLabelAssignments(FCatalog.get(), item.get()));
    EXPECT_EQ(Sql("select p.PropName from cvPropAssignment a join cvProp p on p.GUID = a.PropGUID;"), "France");
    EXPECT_FALSE(DeleteItemLabelAssignments(FCatalog.get(), nullptr));

    auto labels = MakeOwned<TCatalogItemProps>();
    auto* copy = static_cast<TCatalogItemProp*>(labels->Add());
    copy->SetGUID(paris->GUID());
    copy->SetPropName(paris->PropName());
    StoreLabelAssignments(FCatalog.get(), item.get(), labels.get());
    auto loaded = MakeOwned<TCatalogItemProps>();
    // Two labels are found although only Paris was passed in: France, kept by its mark, is still
    // assigned.
    EXPECT_EQ(LoadMainItemLabels(FCatalog.get(), item.get(), loaded.get()), 2);
    auto under = MakeOwned<TCatalogItemProps>();
    EXPECT_EQ(LoadItemLabelsUnder(FCatalog.get(), item.get(), parent, under.get()), 2);
    // Geotags: only those of the radius asked for.
    paris->SetGPSGeoTag(true);
    paris->SetGPSLat(48.86);
    paris->SetGPSLon(2.35);
    paris->SetGPSRadius(5);
    StoreProp(FCatalog->Store(), parent, paris->RowValues());
    auto geo = MakeOwned<TCatalogItemProps>();
    EXPECT_EQ(LoadGeoTagLabels(FCatalog.get(), geo.get(), 5), 1);
    auto far = MakeOwned<TCatalogItemProps>();
    // Asking for 6 does not find the label with radius 5, so the radius must match and is not an
    // upper limit.
    EXPECT_EQ(LoadGeoTagLabels(FCatalog.get(), far.get(), 6), 0);

    // Labels by name under a parent, made once when asked.
    auto byName = MakeOwned<TCatalogItemProp>(nullptr);
    EXPECT_TRUE(FindLabelUnderParent(FCatalog.get(), "PARIS", parent, byName.get()));
    EXPECT_EQ(byName->GUID(), paris->GUID());
    std::string guid;
    // With false as the last argument a missing label is not made, and guid stays empty to say so.
    FindOrCreateLabelUnderParent(FCatalog.get(), "Lyon", parent, guid, false);
    EXPECT_TRUE(guid.empty());
    FindOrCreateLabelUnderParent(FCatalog.get(), "Lyon", parent, guid, true);
    ASSERT_FALSE(guid.empty());
    std::string again;
    // The name differs only in case, so the existing label is returned even though creating is
    // allowed, and the table still holds a single Lyon.
    FindOrCreateLabelUnderParent(FCatalog.get(), "lyon", parent, again, true);
    EXPECT_EQ(again, guid);
    EXPECT_EQ(Sql("select count(*) from cvProp where PropName = 'Lyon';"), "1");
}

} // namespace
} // namespace zf
