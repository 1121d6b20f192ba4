// The geo look-ups against a loopback server of canned GeoNames and Maps answers: what each query writes,
// the last of several street results, error elements and statuses, HTTP 500, cut answers, a refused
// connection, encoded parameters, and the country list kept when its download fails.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "framework/element_tree.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/gps/tests/geo_service_scope.h"
#include "platform/net/http_send.h"
#include "rtl/date_time.h"
#include "rtl/numbers.h"
#include "transfer/net/tests/loopback_server.h"

namespace zf {
namespace {

using testing::RefusingPort;

// Drives TGPSReadWrite over real HTTP and checks what lands in an element tree. The addresses and
// the account are globals: SetUp saves and redirects them through TGeoServiceScope, Serve and
// Refuse change them again inside a test, and TearDown puts them back. The server is shared by the
// suite, while each test has its own reader and its own empty FElement. LastRequest asks the
// server what the preceding look-up sent, so it has to follow that look-up directly.
class GeoLookups : public ::testing::Test {
protected:
    // One server for the suite: starting it costs more than the cases.
    static void SetUpTestSuite() { Server = new testing::LoopbackServer("", "", ZF_GEO_SERVER); }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }
    // The scope comes before any look-up because the redirected globals decide where a query goes.
    // The language set here is the "de" that the request checks expect in language=de and lang=de.
    void SetUp() override {
        FGeo = std::make_unique<testing::TGeoServiceScope>(Server);
        FGps->SetLanguage("de");
    }
    // Destroying the scope writes back the three settings it saved. The two flags are not among
    // them, so they are reset by hand; otherwise a test that sets them would change the street and
    // country codes seen by later ones.
    void TearDown() override {
        FGeo.reset();
        gUse2CharCountryCode = false;
        gUseStreetNumbers = false;
    }
    // The two addresses differ in shape: Serve("broken", "broken") gives "/broken" for GeoNames
    // and "/broken/" for Maps, the same forms the scope sets. The account stays as it was.
    void Serve(const std::string& geonames, const std::string& google) {
        gGEONamesURL = Server->Url("/" + geonames);
        gGoogleMapsURL = Server->Url("/" + google + "/");
    }
    void Refuse() {
        // RefusingPort is asked once, so both services point at the same port.
        const std::string base = "http://127.0.0.1:" + std::to_string(RefusingPort());
        gGEONamesURL = base + "/geonames";
        gGoogleMapsURL = base + "/google/";
    }
    // The raw path of the request the server saw last.
    std::string LastRequest() {
        auto http = MakeOwned<THTTPSend>();
        http->HTTPMethod("GET", Server->Url("/last"));
        return std::string(static_cast<const char*>(http->Document()->Memory()),
                           static_cast<size_t>(http->Document()->Size()));
    }
    static std::string Prop(TcvElement* e, const std::string& name) { return VarToStr(e->GetProp(name)); }

    static testing::LoopbackServer* Server;
    Owned<TGPSReadWrite> FGps = MakeOwned<TGPSReadWrite>();
    Owned<TcvElement> FElement = MakeOwned<TcvElement>();
    std::unique_ptr<testing::TGeoServiceScope> FGeo;
};

testing::LoopbackServer* GeoLookups::Server = nullptr;

TEST_F(GeoLookups, GoogleReverseLookupFillsThePlaceFromTheLastStreet) {
    // With these three flags neither the altitude nor the time zone is written; the second call
    // below, with each flag reversed, gets both and the wiki entry as well.
    ASSERT_TRUE(FGps->ReverseLookupGoogle(52.5, 13.4, FElement.get(), false, true, false));
    EXPECT_NE(LastRequest().find("/google/geocode/json?latlng=52.5,13.4&sensor=false&oe=utf8&language=de"),
              std::string::npos)
        << LastRequest();
    EXPECT_EQ(Prop(FElement.get(), "Location"), "Last Street");
    EXPECT_EQ(Prop(FElement.get(), "City"), "Berlin");
    EXPECT_EQ(Prop(FElement.get(), "County"), "Mitte");
    EXPECT_EQ(Prop(FElement.get(), "State"), "Land Berlin");
    EXPECT_EQ(Prop(FElement.get(), "Country"), "Germany");
    EXPECT_EQ(Prop(FElement.get(), "CountryCode"), "DE");
    // An index of -1 proves that the property was not created at all, not just that its text is
    // empty.
    EXPECT_EQ(FElement->IndexOfProp("Altitude"), -1);
    EXPECT_EQ(FElement->IndexOfProp("TimeZoneOffset"), -1);

    // This flag appends the house number, turning "Last Street" into "Last Street 9". The second
    // call gets a new element, so nothing left from the first can pass for its result.
    gUseStreetNumbers = true;
    auto full = MakeOwned<TcvElement>();
    ASSERT_TRUE(FGps->ReverseLookupGoogle(52.5, 13.4, full.get(), true, false, true));
    EXPECT_EQ(Prop(full.get(), "Location"), "Last Street 9");
    EXPECT_EQ(full->GetProp("Altitude").AsDouble(), 34.5);
    EXPECT_EQ(Prop(full.get(), "TimeZoneOffset"), "1.0");
    EXPECT_EQ(Prop(full.get(), "DLSTimeZoneOffset"), "2.0");
    EXPECT_EQ(Prop(full.get(), "WikiTitle"), "Brandenburg Gate");
    EXPECT_EQ(Prop(full.get(), "WikiSummary"), "A gate.\r\nen.wikipedia.org/wiki/Gate");
    EXPECT_EQ(Prop(full.get(), "CountryCode3"), "DEU");
    // With the flag on, FindCountryDetails puts the two-letter code into CountryCode3, replacing
    // the "DEU" written before by "DE".
    gUse2CharCountryCode = true;
    EXPECT_TRUE(FGps->FindCountryDetails("DE", full.get()));
    EXPECT_EQ(Prop(full.get(), "CountryCode3"), "DE");
}

TEST_F(GeoLookups, FailedAnswersAreFalse) {
    // An error status, a street without locality (its street is written all the same), HTTP 500, a cut answer.
    EXPECT_FALSE(FGps->ReverseLookupGoogle(3, 13.4, FElement.get(), false, false, true));
    EXPECT_EQ(FElement->Count(), 0);
    // The latitude selects the canned answer. At 4 the call returns false and still leaves "Elm
    // Road" in the element, so false does not mean that the element is untouched.
    EXPECT_FALSE(FGps->ReverseLookupGoogle(4, 13.4, FElement.get(), false, true, false));
    EXPECT_EQ(Prop(FElement.get(), "Location"), "Elm Road");
    for (const char* base : {"broken", "truncated"}) {
        Serve(base, base);
        auto element = MakeOwned<TcvElement>();
        EXPECT_FALSE(FGps->ReverseLookupGoogle(52.5, 13.4, element.get(), false, false, true)) << base;
        EXPECT_EQ(element->Count(), 0) << base;
        // A server that answers badly gives an altitude of 0, the same number as a place at sea
        // level; the refused connection in the next test gives cNoAltitude instead.
        EXPECT_EQ(FGps->LookupAltitude(52.5, 13.4), 0) << base;
        EXPECT_FALSE(FGps->FindTimeZoneOffset(52.5, 13.4, element.get())) << base;
        EXPECT_FALSE(FGps->FindLocationAlternatives("Berlin", element.get(), "")) << base;
    }
}

TEST_F(GeoLookups, ARefusedConnectionMeansNoInternet) {
    Refuse();
    EXPECT_EQ(FGps->LookupAltitude(52.5, 13.4), cNoAltitude);
    EXPECT_FALSE(FGps->ReverseLookupGoogle(52.5, 13.4, FElement.get(), true, false, true));
    EXPECT_FALSE(FGps->ReverseLookup(52.5, 13.4, FElement.get(), true));
    EXPECT_FALSE(FGps->FindWikiLocation(52.5, 13.4, FElement.get(), 0));
    EXPECT_FALSE(FGps->FindCountryDetails("DE", FElement.get()));
    EXPECT_FALSE(FGps->DownloadCountries(FElement.get()));
    EXPECT_EQ(FElement->Count(), 0);
    // The outputs start at 1 so that the zeros checked below must have been written by the failing
    // FindLocation.
    double lat = 1, lon = 1, radius = 1;
    EXPECT_FALSE(FGps->FindLocation("Berlin", lat, lon, radius));
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(radius, 0);
    // A null element is accepted here as well: with the connection refused, the call simply
    // returns false.
    EXPECT_FALSE(FGps->ReverseLookup(52.5, 13.4, nullptr, false));
}

TEST_F(GeoLookups, ParametersReachTheServerEncoded) {
    // Unencoded, the "&x=1" would end the user name and start a parameter of its own. Encoded, "&"
    // becomes %26, "=" becomes %3D and the blank becomes %20 rather than a plus sign.
    gGEONamesAccount = "my name&x=1";
    EXPECT_TRUE(FGps->FindCountryDetails("a&b", FElement.get()));
    EXPECT_EQ(LastRequest(), "/geonames/countryInfo?country=a%26b&lang=de&style=full&maxRows=1&username=my%20name%26x%3D1");
    // The result is ignored because the request is what counts. The accented letter is two UTF-8
    // bytes and is encoded byte by byte as %C3%A9, while the apostrophe passes unchanged.
    FGps->FindLocationAlternatives("Rue de l'\xC3\xA9glise 4 & 5", FElement.get(), "");
    EXPECT_NE(LastRequest().find("address=Rue%20de%20l'%C3%A9glise%204%20%26%205&"), std::string::npos)
        << LastRequest();
    // Coordinates go out with a decimal point and no padding, so 13 stays "13", and the comma
    // between them is left unencoded.
    FGps->LookupAltitude(-0.125, 13);
    EXPECT_NE(LastRequest().find("locations=-0.125,13&sensor=false"), std::string::npos) << LastRequest();
}

TEST_F(GeoLookups, GeoNamesReverseLookupFallsBackStepByStep) {
    struct Case {
        double latitude;
        const char *location, *city, *state, *county, *countryCode;
    };
    const Case cases[] = {
        // The address without a number keeps its blank; only the empty county comes from the postal code.
        {52.5, "Unter den Linden ", "Berlin", "Berlin", "P County", "DE"},
        // No address: the nearby place, then the postal code for what is still empty.
        {2, "10117", "Mitte", "Land Berlin", "P County", "DE"},
        // Error elements everywhere: nothing found, and still true once the address queries have run.
        {3, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Each row needs an empty element: the fallback fills what is still empty, so a value from
        // the row before would hide a missing answer.
        auto element = MakeOwned<TcvElement>();
        EXPECT_TRUE(FGps->ReverseLookup(c.latitude, 13.4, element.get(), true)) << c.latitude;
        EXPECT_EQ(Prop(element.get(), "Location"), c.location) << c.latitude;
        EXPECT_EQ(Prop(element.get(), "City"), c.city) << c.latitude;
        EXPECT_EQ(Prop(element.get(), "State"), c.state) << c.latitude;
        EXPECT_EQ(Prop(element.get(), "County"), c.county) << c.latitude;
        EXPECT_EQ(Prop(element.get(), "CountryCode"), c.countryCode) << c.latitude;
        // The altitude arrives in all three rows, even at latitude 3 where no place is found, so
        // it does not depend on the place queries.
        EXPECT_EQ(element->GetProp("Altitude").AsDouble(), 34.5);
    }
    // The last argument limits the distance: 0.5 rejects the article 0.7 away and writes nothing,
    // while 0 means no limit and accepts it.
    EXPECT_FALSE(FGps->FindWikiLocation(52.6, 13.4, FElement.get(), 0.5));
    EXPECT_EQ(FElement->Count(), 0);
    EXPECT_TRUE(FGps->FindWikiLocation(52.6, 13.4, FElement.get(), 0));
    EXPECT_EQ(FElement->GetProp("WikiDistance").AsDouble(), 0.7);
}

TEST_F(GeoLookups, TheCountryListIsKeptWhenItsDownloadFails) {
    ASSERT_TRUE(FGps->DownloadCountries(FElement.get()));
    ASSERT_EQ(FElement->Count(), 3);
    EXPECT_EQ(Prop(FElement->Elements()->Items(0), "countryName"), "Germany");
    EXPECT_EQ(Prop(FElement->Elements()->Items(1), "countryName"), "Norway");
    EXPECT_EQ(Prop(FElement->Elements()->Items(2), "countryName"), "Chile");
    // The stamp is a whole day number; Trunc drops the time of day from Now.
    EXPECT_EQ(FElement->GetAttr("UpdateDate").AsDouble(), static_cast<double>(Trunc(Now())));

    // An old stamp of 1 makes a wrong update visible: after the three failed downloads below, both
    // the three countries and this 1 must still be there.
    FElement->SetAttr("UpdateDate", Variant(1));
    gGEONamesAccount = "nobody";  // the server answers with an error element
    EXPECT_FALSE(FGps->DownloadCountries(FElement.get()));
    Serve("broken", "broken");
    EXPECT_FALSE(FGps->DownloadCountries(FElement.get()));
    Serve("truncated", "truncated");
    EXPECT_FALSE(FGps->DownloadCountries(FElement.get()));
    EXPECT_EQ(FElement->Count(), 3);
    EXPECT_EQ(FElement->GetAttr("UpdateDate").AsDouble(), 1);
}

TEST_F(GeoLookups, ForwardGeocodingListsTheAlternatives) {
    ASSERT_TRUE(FGps->FindLocationAlternatives("Berlin", FElement.get(), ""));
    EXPECT_EQ(Prop(FElement.get(), "SearchLocation"), "Berlin");
    EXPECT_EQ(FElement->GetProp("ErrorCode").AsDouble(), -1);
    TcvElement* data = FElement->FindProp("Data");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->Count(), 2);
    TcvElement* first = data->Elements()->Items(0);
    EXPECT_EQ(Prop(first, "Location"), "Berlin Road");
    EXPECT_EQ(first->GetProp("Latitude").AsDouble(), 52.5);
    EXPECT_EQ(first->GetProp("ViewportNE_Longitude").AsDouble(), 13.5);
    // 11119.5 m is a tenth of a degree of arc on a sphere of 6371 km radius (111195 m per degree);
    // the tolerance is one metre.
    EXPECT_NEAR(first->GetProp("Radius").AsDouble(), 11119.5, 1);
    EXPECT_EQ(Prop(first, "City"), "Berlin");
    EXPECT_EQ(Prop(first, "County"), "Germany");  // neither administrative level: the country
    EXPECT_EQ(Prop(first, "CountryCode"), "DE");

    auto filtered = MakeOwned<TcvElement>();
    // The last argument filters by result type: "locality" drops the street at 52.5 and keeps the
    // entry at 52.52, where the empty text above kept both.
    ASSERT_TRUE(FGps->FindLocationAlternatives("Berlin", filtered.get(), "locality"));
    ASSERT_EQ(filtered->FindProp("Data")->Count(), 1);
    EXPECT_EQ(filtered->FindProp("Data")->Elements()->Items(0)->GetProp("Latitude").AsDouble(), 52.52);

    auto none = MakeOwned<TcvElement>();
    EXPECT_FALSE(FGps->FindLocationAlternatives("nowhere", none.get(), ""));
    EXPECT_EQ(none->FindProp("Data"), nullptr);
    // ErrorCode is -1 here just as in the successful search above, so it cannot tell the two
    // apart; the return value and the absent Data node do.
    EXPECT_EQ(none->GetProp("ErrorCode").AsDouble(), -1);

    double lat = 0, lon = 0, radius = 0;
    // FindLocation reduces the list to its first entry, hence 52.5 and not 52.52.
    ASSERT_TRUE(FGps->FindLocation("Berlin", lat, lon, radius));
    EXPECT_EQ(lat, 52.5);
    EXPECT_EQ(lon, 13.4);
    EXPECT_GT(radius, 11000);
    EXPECT_TRUE(FGps->LookupLocation("Berlin", lat, lon, radius));
}

} // namespace
} // namespace zf
