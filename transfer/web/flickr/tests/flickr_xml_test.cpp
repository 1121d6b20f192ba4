// The answer objects: failure answers become EFlickrError with the record filled, what is no XML is refused,
// and each class keeps what its answer holds.

#include "transfer/web/flickr/flickr_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "transfer/web/flickr/flickr_api.h"

namespace zf {
namespace {

std::string Rsp(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\">\n" + inner + "\n</rsp>\n";
}

// The message CheckResponse raised, "" when it raised nothing.
std::string Raised(TFlickrXml& target, const std::string& text, TAPIError& error) {
    try {
        target.CheckResponse(text, error);
    } catch (const EFlickrError& e) {
        return e.Message();
    }
    return "";
}

TEST(FlickrAnswers, FailureAnswersRaiseWithTheRecordFilled) {
    struct Case {
        const char* Text;
        const char* Message;
        const char* Code;
    } cases[] = {
        {"<rsp stat=\"fail\">\n<err code=\"98\" msg=\"m\"/>\n</rsp>", "98=m", "98"},
        {"<rsp stat=\"fail\"><err code=\"x7\" msg=\"Bad code\"/></rsp>", "-1=Bad code", "-1"},
        // Several err elements: the last one counts.
        {"<rsp stat=\"fail\"><err code=\"1\" msg=\"a\"/><err code=\"2\" msg=\"b\"/></rsp>", "2=b", "2"},
        {"<response><status>fail</status><error>17</error><verbose>No such album</verbose></response>",
         "17=No such album", "17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TFlickrPhotoset set(nullptr);
        set.Title = "kept";
        TAPIError error;
        error.Code = "old";
        EXPECT_EQ(Raised(set, c.Text, error), c.Message);
        EXPECT_EQ(error.Code, c.Code);
        EXPECT_EQ(set.Title, "kept");
    }
    TAPIError error;
    TFlickrXml plain;
    Raised(plain, "<rsp stat=\"fail\">\n<err code=\"98\" msg=\"m\"/>\n</rsp>", error);
    EXPECT_EQ(error.Response, "<rsp stat=\"fail\">\r\n<err code=\"98\" msg=\"m\"/>\r\n</rsp>");
    EXPECT_EQ(error.Message, "m");
}

TEST(FlickrAnswers, WhatIsNoXmlIsAnErrorNotAnEmptySuccess) {
    const std::string cases[] = {"", "Service unavailable", "<rsp stat=\"ok\"><photoid>12</photoid>",
                                 std::string(kMaxFlickrAnswer + 1, ' ') + "<rsp stat=\"ok\"/>"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        TFlickrPhotoList list(nullptr);
        TAPIError error;
        EXPECT_FALSE(Raised(list, text, error).empty());
        EXPECT_EQ(error.Code, "-1");
        EXPECT_TRUE(list.Photos.empty());
    }
}

TEST(FlickrAnswers, EntitiesAreNeitherLoadedNorExpanded) {
    const std::string text =
        "<?xml version=\"1.0\"?><!DOCTYPE rsp [<!ENTITY secret SYSTEM \"file:///etc/passwd\">"
        "<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<rsp stat=\"ok\"><photoset id=\"5\"><title>&secret;</title><description>&b;</description></photoset></rsp>";
    TFlickrPhotoset set(nullptr);
    TAPIError error;
    EXPECT_EQ(Raised(set, text, error), "");
    EXPECT_EQ(set.ID, "5");
    EXPECT_EQ(set.Title.find("root"), std::string::npos);
    EXPECT_NE(set.Description, std::string(100, 'a'));
}

TEST(FlickrAnswers, ASuccessWithoutElementsLeavesEveryField) {
    TFlickrPhotoList list(nullptr);
    TFlickrPeople people(nullptr);
    people.UserName = "anna";
    TAPIError error;
    list.CheckResponse(Rsp(""), error);
    people.CheckResponse(Rsp(""), error);
    EXPECT_EQ(list.Page, 0);
    EXPECT_EQ(list.Total, 0);
    EXPECT_EQ(people.UserName, "anna");
    EXPECT_EQ(people.Count, -2);
    // A photos element without attributes leaves the paging as it was.
    list.CheckResponse(Rsp("<photos><photo id=\"1\"/></photos>"), error);
    EXPECT_EQ(list.Pages, 0);
    ASSERT_EQ(list.Count(), 1);
    list.CheckResponse(Rsp("<photos page=\"2\" pages=\"x\" perpage=\"500\" total=\"600\"></photos>"), error);
    EXPECT_EQ(list.Page, 2);
    EXPECT_EQ(list.Pages, -1);
    EXPECT_EQ(list.Total, 600);
}

TEST(FlickrAnswers, APhotoKeepsItsInfoAndTagsTakeRawFirst) {
    TFlickrPhoto photo(nullptr);
    photo.ID = "42";
    TAPIError error;
    photo.CheckResponse(Rsp("<photo id=\"99\" secret=\"abc\" server=\"7\" rotation=\"90\">"
                            "<owner nsid=\"77@N00\" username=\"anna\" realname=\"Anna A\"/>"
                            "<title>  Lake\n   at   dawn </title><description/>"
                            "<visibility ispublic=\"0\" isfriend=\"1\" isfamily=\"0\"/>"
                            "<dates posted=\"100\" taken=\"2020-01-02 03:04:05\" lastupdate=\"x\"/>"
                            "<comments>3</comments>"
                            "<notes><note id=\"n\" author=\"a\" x=\"1\" y=\"2\" w=\"3\" h=\"4\">hello</note></notes>"
                            "<tags><tag id=\"t1\" raw=\"Blue Lake\">bluelake</tag><tag id=\"t2\">dawn</tag></tags>"
                            "<urls><url type=\"photopage\">http://x/p</url></urls></photo>"),
                        error);
    EXPECT_EQ(photo.ID, "42");
    EXPECT_EQ(photo.Secret, "abc");
    EXPECT_EQ(photo.OwnerRealName, "Anna A");
    EXPECT_EQ(photo.Title, "Lake at dawn");
    EXPECT_EQ(photo.IsFriend, "1");
    EXPECT_EQ(photo.DateTaken, "2020-01-02 03:04:05");
    EXPECT_EQ(photo.LastUpdate, -1);
    EXPECT_EQ(photo.Comments, 3);
    ASSERT_EQ(photo.Notes->size(), 1u);
    EXPECT_EQ((*photo.Notes)[0].H, 4);
    EXPECT_EQ((*photo.Notes)[0].Text, "hello");
    ASSERT_EQ(photo.Tags->size(), 2u);
    EXPECT_EQ((*photo.Tags)[0].Raw, "Blue Lake");
    EXPECT_EQ((*photo.Tags)[1].Raw, "dawn");
    ASSERT_EQ(photo.Urls->size(), 1u);
    EXPECT_EQ((*photo.Urls)[0].Url, "http://x/p");
}

TEST(FlickrAnswers, ListsSetsSizesAndThePhotoId) {
    TAPIError error;
    TFlickrPhotosetList sets(nullptr);
    sets.CheckResponse(Rsp("<photosets><photoset id=\"1\" primary=\"10\"><title>Trip</title>"
                           "<description>Alps</description></photoset><photoset id=\"2\" primary=\"20\">"
                           "<title>Home</title></photoset></photosets>"),
                       error);
    ASSERT_EQ(sets.Count(), 2);
    EXPECT_EQ(sets.Items(0)->Description, "Alps");
    EXPECT_EQ(sets.Items(1)->Title, "Home");
    EXPECT_EQ(sets.Items(1)->Primary, "20");

    TFlickrSizeList sizes(nullptr);
    sizes.CheckResponse(Rsp("<sizes><size label=\"Original\" width=\"640\" height=\"x\" "
                            "source=\"http://f/o.jpg\"/></sizes>"),
                        error);
    ASSERT_EQ(sizes.Count(), 1);
    EXPECT_EQ(sizes.Items(0).Width, 640);
    EXPECT_EQ(sizes.Items(0).Height, -1);
    EXPECT_EQ(sizes.Items(0).Source, "http://f/o.jpg");

    TFlickrXml plain;
    EXPECT_EQ(plain.ParsePhotoID(Rsp("<photoid>31</photoid>")), "31");
    EXPECT_EQ(plain.ParsePhotoID(Rsp("")), "");

    TFlickrPhotoset copy(nullptr);
    copy.Assign(*sets.Items(0));
    EXPECT_EQ(copy.ID, "1");
    EXPECT_EQ(copy.Title, "Trip");
}

} // namespace
} // namespace zf
