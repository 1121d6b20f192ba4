// The facade against the stand-in Flickr: settings and the scrambled token, sign-in on first use, calls that
// log and give their neutral result instead of raising, and the photo-set rules.

#include "transfer/web/flickr/flickr_service.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/settings_access.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"
#include "transfer/web/flickr/tests/flickr_fixture.h"

namespace zf::flickrtest {
namespace {

// Tests TFlickrService, which puts stored settings, a sign-in on first use and an error log around
// the client. Facade() stores a token, makes a service with the key pair and points its ErrorLog
// at Log. A test then looks in three places: the returned value, Log for errors that were not
// raised, and World for the requests and browser windows that resulted. Token and options live in
// the registry, so what one service leaves there is what the next one made in the same test finds.
class FlickrFacade : public ::testing::Test {
protected:
    void SetUp() override { World.Get("/_seed?photos=3"); }
    // The chooser is a global hook, and the tests give it lambdas that refer to their own locals.
    // Left in place, it would outlive them.
    void TearDown() override { SetFlickrPhotoSetChooser(nullptr); }
    std::unique_ptr<TFlickrService> Facade(const std::string& token = kToken) {
        // An empty token stores nothing and leaves whatever the registry holds.
        if (!token.empty()) StoreFlickrToken(token);
        auto facade = std::make_unique<TFlickrService>();
        // The blanks must be trimmed before use, as a key sent or signed with them would not match
        // the server's.
        facade->ApiKey = " " + kApiKey + " ";
        facade->SharedSecret = kSecret;
        facade->SetPermLevel(2);
        facade->ErrorLog = &Log;
        return facade;
    }
    // Reads the stored token as raw bytes, whereas StoredFlickrToken gives back the readable one.
    std::string StoredBytes() {
        TStringStream raw;
        ReadStreamFromRegistry("Flickr", "Token", &raw);
        return raw.DataString();
    }

    FlickrWorld World;
    TStringList Log;
};

TEST_F(FlickrFacade, OptionsLoadWithPublicExcludingFriendsAndFamily) {
    WriteToRegistry("Flickr", "AuthPublic", Variant(true));
    WriteToRegistry("Flickr", "AuthFriend", Variant(true));
    WriteToRegistry("Flickr", "AuthSafetyLevel", Variant(2));
    TFlickrService first;
    EXPECT_TRUE(first.Options.IsPublic);
    // Friend was stored as true but is dropped on loading, because public is set too.
    EXPECT_FALSE(first.Options.IsFriend);
    EXPECT_EQ(first.Options.SafetyLevel, 2);
    // Nothing was stored for this one, so 3 is the default.
    EXPECT_EQ(first.Options.PermComment, 3);
    WriteToRegistry("Flickr", "AuthPublic", Variant(false));
    WriteToRegistry("Flickr", "AuthFamily", Variant(true));
    // The options are read when a service is made, so the changed settings need a second object.
    TFlickrService second;
    EXPECT_FALSE(second.Options.IsPublic);
    EXPECT_TRUE(second.Options.IsFamily);
    second.Options.ContentType = 2;
    second.SaveOptions(second.Options);
    // A fresh service reads the value back, which shows that it was saved and not just kept in the
    // second object.
    EXPECT_EQ(TFlickrService().Options.ContentType, 2);
}

TEST_F(FlickrFacade, TheStoredTokenSignsInAtTheFirstCallWithoutTheBrowser) {
    auto facade = Facade();
    EXPECT_TRUE(facade->NeedsAuthentication);
    // The first call that needs Flickr. It signs in with the stored token on the way, at the cost
    // of one checkToken request.
    EXPECT_EQ(facade->UserName(), "anna");
    EXPECT_FALSE(facade->NeedsAuthentication);
    EXPECT_TRUE(World.OpenedNow().empty());
    EXPECT_EQ(World.Calls("flickr.auth.checkToken").size(), 1u);
    ASSERT_TRUE(facade->FindUser());
    EXPECT_EQ(facade->User()->NSID, "77@N00");
    // The token is kept scrambled.
    EXPECT_EQ(StoredFlickrToken(), kToken);
    EXPECT_EQ(StoredBytes().find(kToken), std::string::npos);
    EXPECT_TRUE(Log.Count() == 0) << Log.Text();
}

TEST_F(FlickrFacade, ARefusedStoredTokenIsLoggedAndStays) {
    World.Set("fail", "flickr.auth.checkToken");
    auto facade = Facade();
    // The failed sign-in is not raised: the caller gets a null list and the reason goes to Log.
    EXPECT_EQ(facade->GetPhotoSets(), nullptr);
    ASSERT_GE(Log.Count(), 1);
    EXPECT_EQ(Log.Strings(0), "Error: 99=Insufficient permissions");
    // A refused check keeps the token, unlike the browser sign-in that fails altogether in the
    // next test, which removes it.
    EXPECT_EQ(StoredFlickrToken(), kToken);
    EXPECT_TRUE(facade->NeedsAuthentication);
}

TEST_F(FlickrFacade, AWeakStoredTokenGivesWayToAFreshBrowserSignIn) {
    // The facade asks for level 2, that is "delete", so a token with "write" is too weak.
    World.Set("perms", "write");
    // The first browser sign-in is cancelled, the second one (with no token) goes through.
    World.Answers = {"cancel", "ok"};
    auto facade = Facade();
    ASSERT_NE(facade->FlickrObject(), nullptr);
    EXPECT_EQ(World.OpenedNow().size(), 2u);
    EXPECT_EQ(facade->Token, kToken);
    EXPECT_EQ(StoredFlickrToken(), kToken);
    // A sign-in that fails altogether forgets the stored token and the client.
    auto other = Facade();
    World.Answers = {"cancel", "cancel"};
    EXPECT_EQ(other->FlickrObject(), nullptr);
    EXPECT_EQ(other->Client(), nullptr);
    EXPECT_FALSE(RegistryKeyExists("Flickr", "Token"));
    // With no client left, a call still answers with its neutral result instead of raising.
    EXPECT_FALSE(other->DeletePhoto("1001"));
}

TEST_F(FlickrFacade, ANewSetIsMadeWithTheFirstPhotoAndLaterOnesJoinIt) {
    auto facade = Facade();
    TFlickrPhotoset set(nullptr);
    set.Title = "Trip";
    set.Description = "Alps";
    TFlickrPhoto first(nullptr), second(nullptr);
    first.ID = "1001";
    second.ID = "1002";
    // The set has no ID yet, so it is created with this photo as its primary one. The new ID is
    // written back into set, and that makes the next call add to it instead of creating a second
    // set.
    ASSERT_TRUE(facade->AddPhotoToSet(set, first, true));
    ASSERT_FALSE(set.ID.empty());
    ASSERT_TRUE(facade->AddPhotoToSet(set, second, true));
    const auto created = World.Calls("flickr.photosets.create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["query"]["primary_photo_id"], "1001");
    EXPECT_EQ(created[0]["query"]["title"], "Trip");
    EXPECT_EQ(World.State()["sets"][set.ID]["photos"], nlohmann::json({"1001", "1002"}));
    // Already in the set: a success that leaves no trace, unless asked not to ignore it.
    EXPECT_TRUE(facade->AddPhotoToSetByID(set.ID, "1002", true));
    // The ignored error 3 is wiped from the client too, so that nobody takes it later for a fresh
    // failure.
    EXPECT_EQ(facade->Client()->LastError.Code, "");
    EXPECT_EQ(Log.Count(), 0);
    // The same duplicate with the flag off: false, a line in Log and the code kept in LastError.
    EXPECT_FALSE(facade->AddPhotoToSetByID(set.ID, "1002", false));
    EXPECT_EQ(Log.Strings(0), "Error: 3=Photo already in set");
    EXPECT_EQ(facade->Client()->LastError.Code, "3");
}

TEST_F(FlickrFacade, UploadsWithPermsFollowWithThePermissionCall) {
    auto facade = Facade();
    const std::string file = World.Dir.File("a.jpg");
    testkit::WriteFileBytes(file, "jpeg");
    TFlickrUploadOptions options;
    options.WithPerms = true;
    // The option counts from zero and the upload field from one, so 1 is sent as "2".
    options.SafetyLevel = 1;
    auto photo = facade->UploadPhoto(file, options, "Title", "Text", "a b");
    ASSERT_TRUE(photo);
    const auto upload = World.Requests("/services/upload/");
    ASSERT_EQ(upload.size(), 1u);
    EXPECT_EQ(upload[0]["fields"]["safety_level"], "2");
    EXPECT_EQ(upload[0]["fields"]["content_type"], "1");
    const auto perms = World.Calls("flickr.photos.setPerms");
    ASSERT_EQ(perms.size(), 1u);
    EXPECT_EQ(perms[0]["query"]["photo_id"], photo->ID);
    EXPECT_EQ(perms[0]["query"]["perm_comment"], "4");
    EXPECT_EQ(perms[0]["query"]["perm_addmeta"], "1");
    // A refused permission call keeps the uploaded photo.
    World.Set("fail", "flickr.photos.setPerms");
    EXPECT_TRUE(facade->UploadPhoto(file, options, "", "", ""));
    // Only the refused permission call is logged; the upload itself still returned its photo.
    EXPECT_EQ(Log.Count(), 1);
}

TEST_F(FlickrFacade, ACancelledSetChoiceKeepsTheOptions) {
    auto facade = Facade();
    facade->Options.SafetyLevel = 1;
    // With no chooser set there is no one to ask, which counts as cancelled.
    EXPECT_FALSE(facade->SelectPhotoSet(true, ""));
    EXPECT_EQ(facade->SelectedSet, nullptr);
    bool shown = false;
    SetFlickrPhotoSetChooser([&](TFlickrService*, TFlickrPhotosetList*, bool, const std::string&,
                                 TFlickrUploadOptions& options, TFlickrPhotoset*&) {
        shown = true;
        // The change is made before returning false, so it proves that a cancelled choice does not
        // reach facade->Options.
        options.SafetyLevel = 2;
        return false;
    });
    EXPECT_FALSE(facade->SelectPhotoSet(true, ""));
    EXPECT_TRUE(shown);
    EXPECT_EQ(facade->Options.SafetyLevel, 1);
    EXPECT_EQ(facade->SelectedSet, nullptr);
    // OK with a new set: the facade keeps its own copy, without an ID yet.
    SetFlickrPhotoSetChooser([&](TFlickrService*, TFlickrPhotosetList* sets, bool, const std::string&,
                                 TFlickrUploadOptions& options, TFlickrPhotoset*& selected) {
        // The list owns the new set through a unique_ptr, and selected only points into it.
        sets->Sets.push_back(std::make_unique<TFlickrPhotoset>(nullptr));
        sets->Sets.back()->Title = "New";
        selected = sets->Sets.back().get();
        options.Hidden = true;
        return true;
    });
    ASSERT_TRUE(facade->SelectPhotoSet(true, ""));
    ASSERT_NE(facade->SelectedSet, nullptr);
    EXPECT_EQ(facade->SelectedSet->Title, "New");
    EXPECT_TRUE(facade->SelectedSet->ID.empty());
    EXPECT_TRUE(facade->Options.Hidden);
}

TEST_F(FlickrFacade, WithoutAKeyPairNothingIsCalled) {
    // Made directly and not by Facade(), so it has neither key nor secret.
    TFlickrService facade;
    facade.ErrorLog = &Log;
    EXPECT_EQ(facade.FlickrObject(), nullptr);
    EXPECT_FALSE(facade.DeletePhoto("1001"));
    EXPECT_EQ(facade.GetNotInSet(0, 0), nullptr);
    EXPECT_TRUE(World.Log().empty());
    // A missing key pair is not logged as an error; the neutral results are the only sign of it.
    EXPECT_EQ(Log.Count(), 0);
}

} // namespace
} // namespace zf::flickrtest
