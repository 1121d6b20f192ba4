// The Flickr transfer service on two workers against the stand-in Flickr: sign-in from a profile, uploads
// with sets, replacements, dates and positions, what the queue's log shows, and the synchronisation of a
// structure of collections and sets.

#include "transfer/web/flickr/flickr_transfer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "framework/element_tree.h"
#include "framework/tests/normal_priority_workers.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/flickr/tests/flickr_fixture.h"

namespace zf::flickrtest {

// The sync's picture step as a caller's handler does it: a picture already on Flickr is neither sent nor
// changed again. Records the hooks.
struct THooks {
    // Guards Calls. Two workers run at once, so hooks may arrive on either of them.
    std::mutex Lock;
    // One line of text per hook, in order of arrival. With two workers that order may vary, so the
    // tests search for a line instead of counting on its place.
    std::vector<std::string> Calls;
    void Add(const std::string& call) {
        std::lock_guard<std::mutex> guard(Lock);
        Calls.push_back(call);
    }
};
// The service gets the handler as a class and not as an object, so the handler has no link to the
// test. This pointer leads it to the Hooks of the running test.
THooks* gHooks = nullptr;

// Writes down what the sync reports through its hooks and leaves the transfer itself to the base
// class. The tests pass it by its StaticClass to AddStructure.
class TKeepingHandler : public TFlickrFileHandler {
    ZF_CLASS(TKeepingHandler, TFlickrFileHandler)
public:
    bool Prepare(TTransferItem* item) override {
        // A remote ID means the picture is on Flickr already. Both flags are cleared before the
        // inherited Prepare runs, so that it already sees them.
        if (!item->RemoteID().empty()) {
            item->Settings()->SetProp("WithUpload", Variant(false));
            item->Settings()->SetProp("WithMeta", Variant(false));
        }
        return TFlickrFileHandler::Prepare(item);
    }
    void PhotoUploaded(TTransferItem* item, const std::string& id) override {
        gHooks->Add("uploaded " + item->Title() + " " + id);
    }
    void PhotoSetCreated(const std::string& guid, const std::string& id) override {
        gHooks->Add("set created " + guid + " " + id);
    }
    void PhotoSetEmptied(const std::string& guid, const std::string&) override { gHooks->Add("set emptied " + guid); }
    void CollectionCreated(const std::string& guid, const std::string&) override {
        gHooks->Add("collection created " + guid);
    }
};
ZF_IMPLEMENT_CLASS(TKeepingHandler)

namespace {

// Base for the tests of the queue. They share one pattern: sign in with a Profile, hand over items
// with Send, wait for Idle, then compare the server's log and state with what was expected.
// Nothing may be read before Idle, as the workers are still sending until then.
class FlickrTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        gHooks = &Hooks;
        // The thread count and the key pair are written before the service is made just below.
        WriteToRegistry("MailPrefs", "TransferThreads", Variant(2));
        WriteToRegistry("Flickr", "AppAPIKey", Variant(kApiKey));
        WriteToRegistry("Flickr", "AppSharedSecret", Variant(kSecret));
        InitFlickrFileService();
        Service = FlickrFileService;
        threadtest::AtNormalPriority(Service);
        // Gives the photos 1001 to 1003. Later checks for a size of 3 mean that none was added or
        // lost.
        World.Get("/_seed?photos=3");
    }
    void TearDown() override {
        SetFlickrPhotoSetChooser(nullptr);
        // The service goes first and gHooks after it, because a worker that is still running could
        // call a hook and would then follow a null pointer.
        DoneFlickrFileService();
        gHooks = nullptr;
    }
    // A profile that is signed in already.
    TcvElement* Profile(bool askAlbum, const std::string& albumID = "") {
        // The fixture keeps the profile for the rest of the test and hands out only a plain
        // pointer. A second call replaces the first profile.
        ProfileElement = MakeOwned<TcvElement>(nullptr);
        ProfileElement->SetProp("Authenticated", Variant(true));
        ProfileElement->SetProp("Token", Variant(kToken));
        ProfileElement->SetProp("LoginAuthorization", Variant(2));
        ProfileElement->SetProp("AskAlbum", Variant(askAlbum));
        ProfileElement->SetProp("AlbumID", Variant(albumID));
        return ProfileElement.get();
    }
    bool Idle() {
        // The test runs on the main thread, so while it waits it must also serve the calls that
        // the workers pass to that thread. Gives false when the wait runs out, hence the ASSERT at
        // each use.
        return threadtest::WaitUntil(
            [&] {
                return Service->QueueSize() == 0 && Service->PendingCount() == 0 && Service->LiveThreadCount() == 0;
            },
            [] { CheckSynchronize(5); });
    }
    // Makes a real file and an item for it. An empty remoteID stands for a new photo, a given one
    // for a photo that is on Flickr already.
    Owned<TTransferItem> Item(const std::string& name, const std::string& remoteID = "") {
        const std::string file = World.Dir.File(name);
        testkit::WriteFileBytes(file, "jpeg " + name);
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->SetFile(file, nullptr, false);
        item->SetTitle(name);
        item->SetRemoteID(remoteID);
        // Days since 30 December 1899 with the time as a fraction: 46000.5 is noon on 9 December
        // 2025.
        item->Settings()->SetProp("Date", Variant(46000.5));
        return item;
    }
    void Send(TTransferItem* item) { Service->AddItem(item); }
    // Joins the messages shown so far. An empty result means that no item had anything to report.
    std::string QueueLog() {
        std::string all;
        for (const std::string& m : World.Messages)
            all += m + "\n";
        return all;
    }

    FlickrWorld World;
    THooks Hooks;
    // Not owned: InitFlickrFileService makes the object and DoneFlickrFileService ends it.
    TFlickrFileService* Service = nullptr;
    Owned<TcvElement> ProfileElement;
};

TEST_F(FlickrTransfer, TwoWorkersMakeANewSetOnceAndAddToIt) {
    // Plays the user who asks for a new set. It has a title but no ID, so it does not exist on
    // Flickr until the first upload is through.
    SetFlickrPhotoSetChooser([](TFlickrService*, TFlickrPhotosetList* sets, bool, const std::string&,
                                TFlickrUploadOptions&, TFlickrPhotoset*& selected) {
        sets->Sets.push_back(std::make_unique<TFlickrPhotoset>(nullptr));
        sets->Sets.back()->Title = "Trip";
        selected = sets->Sets.back().get();
        return true;
    });
    // AskAlbum is true in this profile, so the chooser above gets its turn.
    ASSERT_TRUE(Service->Authenticate(Profile(true)));
    EXPECT_EQ(Service->ThreadCount(), 2);
    EXPECT_TRUE(World.OpenedNow().empty());
    Send(Item("a.jpg").get());
    Send(Item("b.jpg").get());
    ASSERT_TRUE(Idle());
    EXPECT_EQ(World.Requests("/services/upload/").size(), 2u);
    const auto created = World.Calls("flickr.photosets.create");
    // Either worker may finish first. Whichever does creates the set with its photo, and the other
    // must wait for the ID and add to it; two sets named "Trip" would mean that both had created
    // one.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["query"]["title"], "Trip");
    // Two photos, one of them already in the set as its primary photo, leave a single one to add.
    EXPECT_EQ(World.Calls("flickr.photosets.addPhoto").size(), 1u);
    const auto sets = World.State()["sets"];
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.begin().value()["photos"].size(), 2u);
    // The service's own set now has the id, for later uploads.
    EXPECT_EQ(Service->FlickrService()->SelectedSet->ID, sets.begin().key());
    // The date taken went along, in Flickr's form.
    const auto dates = World.Calls("flickr.photos.setDates");
    ASSERT_EQ(dates.size(), 2u);
    // This is the 46000.5 that Item() sets.
    EXPECT_EQ(dates[0]["query"]["date_taken"], "2025-12-09 12:00:00");
    // Only the date taken was given, so no date of posting may be sent.
    EXPECT_FALSE(dates[0]["query"].contains("date_posted"));
    EXPECT_EQ(QueueLog(), "");
}

TEST_F(FlickrTransfer, AReplacementGoesUpBeforeTheOldPhotoIsDeleted) {
    ASSERT_TRUE(Service->Authenticate(Profile(false)));
    // Uploads are refused, while other calls would still go through, so a deletion attempted in
    // spite of the failure would show in the log.
    World.Set("fail", "upload");
    Send(Item("a.jpg", "1001").get());
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(World.State()["photos"].contains("1001"));
    EXPECT_TRUE(World.Calls("flickr.photos.delete").empty());
    EXPECT_NE(QueueLog().find("Filetype was not recognised"), std::string::npos) << QueueLog();

    // Cleared so that the check at the end sees only the second run.
    World.Messages.clear();
    World.Set("fail", "");
    Send(Item("a.jpg", "1001").get());
    ASSERT_TRUE(Idle());
    const auto photos = World.State()["photos"];
    EXPECT_FALSE(photos.contains("1001"));
    // Three seeded photos, one new, one deleted: still three. Together with the missing 1001 this
    // shows a replacement and not just a deletion.
    EXPECT_EQ(photos.size(), 3u);
    EXPECT_EQ(QueueLog(), "");
}

TEST_F(FlickrTransfer, AnUpdateWithoutUploadSetsTheMetadataOnTheExistingPhoto) {
    ASSERT_TRUE(Service->Authenticate(Profile(false)));
    auto item = Item("a.jpg", "1002");
    // The remote ID alone would make this a replacement. With the flag off, photo 1002 stays and
    // only its data changes.
    item->Settings()->SetProp("WithUpload", Variant(false));
    item->Tags()->Add("big lake");
    item->Tags()->Add("blue");
    Send(item.get());
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(World.Requests("/services/upload/").empty());
    EXPECT_EQ(World.State()["photos"]["1002"]["title"], "a.jpg");
    // A tag with a blank in it is put in quotes, since blanks separate the tags.
    EXPECT_EQ(World.State()["photos"]["1002"]["tags"], "\"big lake\" blue");
}

TEST_F(FlickrTransfer, PositionsGoUpOnlyWhenSetAndWanted) {
    auto profile = Profile(false);
    // The true switches positions on for the service; each item still needs a position of its own.
    ASSERT_TRUE(Service->AuthenticateWithGeo(profile, true));
    // Its GPS values are left as they were made, so it must cause no call.
    Send(Item("default.jpg").get());
    auto placed = Item("placed.jpg");
    placed->Settings()->SetProp("GPSLat", Variant(47.25));
    placed->Settings()->SetProp("GPSLon", Variant(8.5));
    Send(placed.get());
    ASSERT_TRUE(Idle());
    const auto geo = World.Calls("flickr.photos.geo.setLocation");
    // Two items went up but only the placed one has a position. Without this count, a default
    // position sent for the other item would go unnoticed.
    ASSERT_EQ(geo.size(), 1u);
    EXPECT_EQ(geo[0]["query"]["lat"], "47.25");
    EXPECT_EQ(geo[0]["query"]["lon"], "8.5");
    EXPECT_EQ(geo[0]["query"]["accuracy"], "16");
}

TEST_F(FlickrTransfer, BrokenAnswersReachTheQueuesLog) {
    ASSERT_TRUE(Service->Authenticate(Profile(false)));
    // Switched on after the sign-in and left on for the whole loop; only the way of breaking
    // changes.
    World.Set("break", "upload");
    for (const char* mode : {"close", "500", "html"}) {
        SCOPED_TRACE(mode);
        // A message from the turn before would satisfy the check below by itself.
        World.Messages.clear();
        World.Set("mode", mode);
        Send(Item("a.jpg").get());
        ASSERT_TRUE(Idle());
        EXPECT_NE(QueueLog().find("finished with errors"), std::string::npos) << QueueLog();
    }
    // None of the broken uploads left a photo behind.
    EXPECT_EQ(World.State()["photos"].size(), 3u);
}

// The token lost its rights since the profile signed in: the worker asks the user to sign in again, and a
// cancelled sign-in ends the item with an error, not as if it had gone up.
TEST_F(FlickrTransfer, ACancelledSignInOnAWorkerFailsTheItem) {
    ASSERT_TRUE(Service->Authenticate(Profile(false)));
    // Changed only after Authenticate, so the service still counts as signed in and the loss is
    // found by the worker.
    World.Set("perms", "read");
    Send(Item("a.jpg").get());
    ASSERT_TRUE(Idle());
    // No answer was prepared for the question, and that counts as a cancelled sign-in.
    EXPECT_FALSE(World.Questions.empty()) << "the worker asked";
    EXPECT_TRUE(World.Requests("/services/upload/").empty());
    EXPECT_NE(QueueLog().find("finished with errors"), std::string::npos) << QueueLog();
    // The reason must be in the log as well, not just the general note that something failed.
    EXPECT_NE(QueueLog().find("Not signed in to Flickr"), std::string::npos) << QueueLog();
    EXPECT_EQ(World.State()["photos"].size(), 3u);
}

TEST_F(FlickrTransfer, WithoutAKeyPairTheKeyQuestionDecides) {
    // With this off, the key pair that SetUp stored is not used.
    Service->UseApplicationKey = false;
    // There is no stored pair to use and no question set, so the sign-in fails and no inner
    // service is left.
    EXPECT_FALSE(Service->Authenticate(Profile(false)));
    EXPECT_EQ(Service->FlickrService(), nullptr);
    // Answers through its reference parameters; returning true accepts them.
    SetFlickrKeyQuestion([](std::string& key, std::string& secret, bool& geo) {
        key = kApiKey;
        secret = kSecret;
        geo = true;
        return true;
    });
    EXPECT_TRUE(Service->Authenticate(Profile(false)));
    SetFlickrKeyQuestion(nullptr);
    ASSERT_NE(Service->FlickrService(), nullptr);
    // The third answer, geo, ends up in the settings as "1".
    EXPECT_EQ(Service->FlickrService()->Settings->Values("GEOLocation"), "1");
    // The key itself can be read back as it was given, unlike the secret below.
    EXPECT_EQ(VarToStr(ReadFromRegistry("Flickr", "API", Variant(""))), kApiKey);
    // The shared secret is kept scrambled.
    TStringStream stored;
    ASSERT_TRUE(ReadStreamFromRegistry("Flickr", "Shared", &stored));
    EXPECT_EQ(stored.DataString().find(kSecret), std::string::npos);
}

// --- synchronisation ----------------------------------------------------------------------------------

class FlickrSync : public FlickrTransfer {
protected:
    // Starts a new local tree and keeps it in the fixture, so that a test can sync the same one
    // twice. Collection() knows the root by the name given here.
    TcvElement* NewStructure() {
        Structure = MakeOwned<TcvElement>(nullptr);
        Structure->SetName("structure");
        Structure->SetAttr("TotalImageCount", Variant(2));
        return Structure.get();
    }
    // Adds a collection to the local tree. An empty flickrID stands for one that has not been made
    // on Flickr yet.
    static TcvElement* Collection(TcvElement* parent, const std::string& guid, const std::string& flickrID = "") {
        TcvElement* holder = parent;
        // Collections of the root are its direct elements. Deeper ones sit in a
        // "__SubCollections__" property of their parent, made when the first one is added.
        if (parent->Name() != "structure") {
            holder = parent->FindProp("__SubCollections__");
            if (!holder) holder = parent->AddProp("__SubCollections__", Variant());
        }
        TcvElement* col = holder->Elements()->Add();
        col->SetName("collection");
        col->SetProp("FlickrColID", Variant(flickrID));
        col->SetProp("ColName", Variant("C " + guid));
        col->SetProp("ColDesc", Variant(std::string()));
        col->SetProp("ColGUID", Variant(guid));
        return col;
    }
    // Adds a set below a collection. The order of photoIDs is the local order that the sync is to
    // bring to Flickr.
    TcvElement* Set(TcvElement* collection, const std::string& guid, const std::string& flickrID,
                    const std::vector<std::string>& photoIDs) {
        TcvElement* holder = collection->FindProp("__SubSets__");
        if (!holder) holder = collection->AddProp("__SubSets__", Variant());
        TcvElement* set = holder->Elements()->Add();
        set->SetName("set");
        set->SetProp("FlickrSetID", Variant(flickrID));
        set->SetProp("ColName", Variant("S " + guid));
        set->SetProp("ColDesc", Variant(std::string()));
        set->SetProp("ColGUID", Variant(guid));
        TcvElement* photos = set->AddProp("__SetPhotos__", Variant());
        for (const std::string& id : photoIDs) {
            TcvElement* photo = photos->Elements()->Add();
            photo->SetName("photo");
            // Each photo is stored as the text of a whole transfer item. It carries its remote ID,
            // so TKeepingHandler neither uploads it nor changes its data.
            photo->SetProp("ItemData", Variant(Item("p" + id + ".jpg", id)->SaveToText()));
        }
        return set;
    }
    // A set on the stand-in holding ids, in this order; answers its id.
    std::string RemoteSet(const std::vector<std::string>& ids) {
        auto client = World.SignedClient();
        // The set is created with the first ID, so ids must not be empty; the loop then adds the
        // rest, starting at 1.
        const std::string id = client->PhotosetsCreate("S", "", ids.front())->ID;
        for (size_t i = 1; i < ids.size(); ++i)
            client->PhotosetsAddPhoto(id, ids[i]);
        return id;
    }
    // With a parent ID the new collection becomes a sub-collection of it.
    std::string RemoteCollection(const std::string& parent = "") {
        return World.SignedClient()->CollectionsCreate("C", "", parent)->ID;
    }
    void Sync() {
        Service->AddStructure(Structure.get(), TKeepingHandler::StaticClass());
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(Idle());
    }
    // The set must exist on the server, as a missing one has no list to convert.
    std::vector<std::string> SetPhotos(const std::string& id) {
        return World.State()["sets"][id]["photos"].get<std::vector<std::string>>();
    }

    Owned<TcvElement> Structure;
};

TEST_F(FlickrSync, LocalOrderWinsAndPhotosOnlyOnFlickrLeaveTheSetButStay) {
    ASSERT_TRUE(Service->Authenticate(Profile(false)));
    const std::string setID = RemoteSet({"1001", "1002", "1003"});
    const std::string colID = RemoteCollection();
    // Against the remote 1001, 1002, 1003 the local list has another order and lacks 1003, so one
    // sync has to both reorder and remove.
    Set(Collection(NewStructure(), "c1", colID), "s1", setID, {"1002", "1001"});
    Sync();
    const auto reorder = World.Calls("flickr.photosets.reorderPhotos");
    ASSERT_EQ(reorder.size(), 1u);
    EXPECT_EQ(reorder[0]["query"]["photo_ids"], "1002,1001");
    const auto primary = World.Calls("flickr.photosets.setPrimaryPhoto");
    ASSERT_EQ(primary.size(), 1u);
    // The first photo of the local order also becomes the cover of the set.
    EXPECT_EQ(primary[0]["query"]["photo_id"], "1002");
    EXPECT_EQ(SetPhotos(setID), (std::vector<std::string>{"1002", "1001"}));
    EXPECT_TRUE(World.State()["photos"].contains("1003"));
    // Photo 1003 is taken out of the set only; the photo itself is never deleted.
    EXPECT_TRUE(World.Calls("flickr.photos.delete").empty());
    EXPECT_TRUE(World.Requests("/services/upload/").empty());
    EXPECT_EQ(World.State()["collections"][colID]["sets"], nlohmann::json({setID}));
}

TEST_F(FlickrSync, AFailedCallInTheJobRemovesNothing) {
    ASSERT_TRUE(Service->Authenticate(Profile(false)));
    const std::string setID = RemoteSet({"1001", "1002", "1003"});
    const std::string colID = RemoteCollection();
    // A sub-collection that the local tree does not know, and so one that a complete sync would
    // remove.
    const std::string staleSub = RemoteCollection(colID);
    Set(Collection(NewStructure(), "c1", colID), "s1", setID, {"1002", "1001"});
    // The failing call concerns collections and not the set, yet it must hold back every removal
    // of the job.
    World.Set("fail", "flickr.collections.getInfo");
    Sync();
    // Still three: 1003 stays in the set, although it is missing locally.
    EXPECT_EQ(SetPhotos(setID).size(), 3u);
    EXPECT_TRUE(World.Calls("flickr.photosets.removePhoto").empty());
    EXPECT_TRUE(World.Calls("flickr.collections.delete").empty());
    EXPECT_TRUE(World.State()["collections"].contains(staleSub));
    // The same job without the failure tidies up.
    World.Set("fail", "");
    // Runs the same Structure again, so the failure has left nothing behind that stops a later
    // sync.
    Sync();
    EXPECT_EQ(SetPhotos(setID), (std::vector<std::string>{"1002", "1001"}));
    EXPECT_TRUE(World.State()["photos"].contains("1003"));
}

TEST_F(FlickrSync, ASetThatIsGoneIsMadeAnewAndDeepCollectionsAreLeftAlone) {
    ASSERT_TRUE(Service->Authenticate(Profile(false)));
    TcvElement* col = Collection(NewStructure(), "c1");
    // The server has no set with this ID, so the sync must notice that and create one.
    Set(col, "s1", "99999", {"1002", "1001"});
    TcvElement* deep = col;
    // Each new collection goes below the last, which gives the chain c1 to c6.
    for (int depth = 2; depth <= 6; ++depth)
        deep = Collection(deep, "c" + std::to_string(depth));
    Sync();
    // None of the six has a Flickr ID, but only five are created: c6 lies one level too deep.
    EXPECT_EQ(World.Calls("flickr.collections.create").size(), 5u);
    const auto created = World.Calls("flickr.photosets.create");
    ASSERT_EQ(created.size(), 1u);
    // The new set starts with the first local photo.
    EXPECT_EQ(created[0]["query"]["primary_photo_id"], "1002");
    std::lock_guard<std::mutex> guard(Hooks.Lock);
    EXPECT_NE(std::find(Hooks.Calls.begin(), Hooks.Calls.end(), "collection created c5"), Hooks.Calls.end());
    EXPECT_EQ(std::find(Hooks.Calls.begin(), Hooks.Calls.end(), "collection created c6"), Hooks.Calls.end());
    bool setCreated = false;
    // The ID at the end is given by the server, so only the start of the text is compared.
    for (const std::string& call : Hooks.Calls)
        setCreated = setCreated || call.rfind("set created s1 ", 0) == 0;
    EXPECT_TRUE(setCreated);
}

TEST_F(FlickrSync, AnEmptiedLocalSetEmptiesTheFlickrSetAndARemovedSubCollectionGoes) {
    ASSERT_TRUE(Service->Authenticate(Profile(false)));
    const std::string setID = RemoteSet({"1001", "1002"});
    const std::string colID = RemoteCollection();
    const std::string staleSub = RemoteCollection(colID);
    const std::string staleSet = RemoteSet({"1003"});
    // Puts a set into the stale sub-collection, to show that the set goes together with it.
    World.SignedClient()->CollectionsEditSets(staleSub, staleSet);
    // The set is known locally but holds no photos, which is not the same as a set missing from
    // the tree.
    Set(Collection(NewStructure(), "c1", colID), "s1", setID, {});
    Sync();
    EXPECT_TRUE(SetPhotos(setID).empty());
    // Emptying one set and deleting another still leaves all three photos in the library.
    EXPECT_EQ(World.State()["photos"].size(), 3u);
    EXPECT_FALSE(World.State()["collections"].contains(staleSub));
    // The set inside the removed sub-collection is gone too, while the emptied one is still there
    // to be read above.
    EXPECT_FALSE(World.State()["sets"].contains(staleSet));
    std::lock_guard<std::mutex> guard(Hooks.Lock);
    EXPECT_NE(std::find(Hooks.Calls.begin(), Hooks.Calls.end(), "set emptied s1"), Hooks.Calls.end());
}

} // namespace
} // namespace zf::flickrtest
