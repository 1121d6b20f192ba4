// The geo look-ups: GeoNames queries (XML answers) and the Google Maps geocoding and elevation API (JSON and
// XML answers). Every call owns its HTTP client and answer tree, so calls may run on any thread.
#include <atomic>
#include <mutex>

#include "framework/element_tree.h"
#include "helpers/html_coding.h"
#include "helpers/settings_access.h"
#include "metadata/gps/gps_read_write.h"
#include "platform/net/http_send.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"

namespace zf {

// ReadGeoSettings fills these five from the settings. GoogleURL and GeoNamesURL call
// EnsureGeoSettings before they use an address, so the first query finds them set.
std::string gGEONamesURL;
std::string gGEONamesAccount;
std::string gGoogleMapsURL;
// When set, FindCountryDetails puts the two-letter code into "CountryCode3" instead of the
// three-letter one.
bool gUse2CharCountryCode = false;
// When set, ReverseLookupGoogle adds the house number after the street name.
bool gUseStreetNumbers = false;

namespace {

std::once_flag SettingsOnce;
// Tells EnsureGeoSettings that ReadGeoSettings was already called directly, so the settings are
// not read a second time.
std::atomic<bool> SettingsRead{false};

// One answer of a service: Connected is false when no server answered at all.
struct TAnswer {
    // Connected with an empty Body means that a server was reached but gave nothing usable, such
    // as an error code, a cut body or too many redirects. Callers use this to tell "no network"
    // from "no result".
    bool Connected = false;
    std::string Body;
};

// Counts the redirects, not the requests: the loop in Fetch runs from 0 to 5, so up to six
// requests are sent.
constexpr int MaxRedirects = 5;

// GET with redirects followed; the body only for a 2xx answer read whole and within MaxGeoAnswerSize.
TAnswer Fetch(std::string url) {
    TAnswer answer;
    auto http = MakeOwned<THTTPSend>();
    http->Timeout = 30000;
    int64_t received = 0;
    bool answered = false;
    // The hook watches the transfer while HTTPMethod is still running and can end it early through
    // StopFlag. It works on the locals of Fetch by reference, so it must not be used after Fetch
    // returns.
    http->OnSockStatus = [&](TObject*, THookSocketReason reason, const std::string& value) {
        if (reason == HR_CanRead) {
            answered = true;
            // A declared length beyond the limit is refused before its body comes.
            for (int i = 0; i < http->Headers()->Count(); ++i) {
                // Lower case makes the name comparison independent of how the server writes it.
                // The number starts after the 15 characters of "content-length:", and strtoll
                // skips the blank before it.
                const std::string line = LowerCase(http->Headers()->Strings(i));
                if (line.rfind("content-length:", 0) == 0 &&
                    std::strtoll(line.c_str() + 15, nullptr, 10) > MaxGeoAnswerSize)
                    http->StopFlag = true;
            }
        } else if (reason == HR_ReadCount) {
            // Catches answers that declare no length or a wrong one: the bytes that really arrive
            // are added up and the transfer stops once they pass the limit.
            received += std::strtoll(value.c_str(), nullptr, 10);
            if (received > MaxGeoAnswerSize) http->StopFlag = true;
        }
    };
    for (int hop = 0; hop <= MaxRedirects; ++hop) {
        http->Clear();
        // Both are counted per request, so the bytes of a redirect page do not use up the limit of
        // the page it leads to.
        received = 0;
        answered = false;
        const bool read = http->HTTPMethod("GET", url);
        // A server that answered, even with a cut body, is a connection.
        if (!answered && !read) return answer;
        answer.Connected = true;
        const int code = http->ResultCode;
        if (code >= 300 && code < 400) {
            std::string location;
            for (int i = 0; i < http->Headers()->Count(); ++i) {
                const std::string line = http->Headers()->Strings(i);
                // 9 is the length of "location:". The value is cut from the unchanged line, as the
                // path in a URL can depend on upper and lower case.
                if (LowerCase(line).rfind("location:", 0) == 0) location = Trim(line.substr(9));
            }
            // A 3xx answer without a target, such as 304, ends the search with an empty body.
            if (location.empty()) return answer;
            // The target may be relative, so it is resolved against the URL that was just asked.
            url = ResolveURL(url, location);
            continue;
        }
        // All conditions are needed: a body cut by the limit or by a broken connection could
        // otherwise be parsed as if it were whole.
        if (read && !http->StopFlag && code >= 200 && code < 300) {
            TMemoryStream* document = http->Document();
            answer.Body.assign(static_cast<const char*>(document->Memory()), static_cast<size_t>(document->Size()));
        }
        return answer;
    }
    // Reached when the sixth answer is still a redirect; Connected is true and Body is empty.
    return answer;
}

std::string Num(double value) { return GPSNumberText(value); }

// An answer tree; a body that is not XML or JSON gives an empty tree.
Owned<TcvElement> XMLAnswer(const std::string& body) {
    auto answer = MakeOwned<TcvElement>();
    answer->SetTypedXML(false);
    try {
        answer->LoadFromXML(body);
    } catch (const Exception&) {
        // Drops what was loaded before the error, so callers see a count of 0 and not half an
        // answer.
        answer->Clear();
    }
    return answer;
}

Owned<TcvElement> JSONAnswer(const std::string& body) {
    auto answer = MakeOwned<TcvElement>();
    try {
        // An empty body is not given to the parser; the tree just stays empty.
        if (!body.empty()) answer->LoadFromJSON(body);
    } catch (const Exception&) {
        answer->Clear();
    }
    return answer;
}

// The first result of a GeoNames answer; none for an empty answer or an error element.
TcvElement* FirstResult(TcvElement* answer) {
    if (answer->Count() == 0) return nullptr;
    TcvElement* first = answer->Elements()->Items(0);
    // GeoNames reports an error as a "status" element in the place of a result. The pointer
    // belongs to the answer tree and is valid only as long as that tree.
    return first->Name() == "status" ? nullptr : first;
}

std::string Text(TcvElement* from, const std::string& name) { return VarToStr(from->GetProp(name)); }

bool IsEmptyProp(TcvElement* element, const std::string& name) { return Text(element, name).empty(); }

// Takes a number as it is and reads a text with GPSTextToNumber; an empty text counts as 0. The
// conversion may raise, so callers wrap it in a try block.
double NumberOf(const Variant& value) {
    if (VarIsNumeric(value)) return value.AsDouble();
    const std::string text = VarToStr(value);
    return GPSTextToNumber(text.empty() ? "0.0" : text);
}

// The entry of list whose "types" hold type; the last of several.
TcvElement* FindByType(TcvElement* list, const std::string& type) {
    TcvElement* found = nullptr;
    // Lets callers pass on the result of FindProp or FindNamed unchecked.
    if (!list) return nullptr;
    for (int i = 0; i < list->Count(); ++i) {
        TcvElement* entry = list->Elements()->Items(i);
        TcvElement* types = entry->FindProp("types");
        if (!types) continue;
        for (int j = 0; j < types->Count(); ++j)
            if (VarToStr(types->Elements()->Items(j)->Value()) == type) found = entry;
    }
    return found;
}

// Gives an empty text when no entry has the type, which lets ReverseLookupGoogle test for it and
// fall back to another type.
std::string Component(TcvElement* components, const std::string& type, const std::string& key) {
    TcvElement* entry = FindByType(components, type);
    return entry ? Text(entry, key) : std::string();
}

// The first "address_component" of an XML result with a "type" child of that value.
TcvElement* XMLComponent(TcvElement* result, const std::string& type) {
    // The XML form repeats "type" children inside a component, where the JSON form has one "types"
    // list; hence a search of its own beside FindByType.
    for (int i = 0; i < result->Count(); ++i) {
        TcvElement* component = result->Elements()->Items(i);
        if (component->Name() != "address_component") continue;
        for (int j = 0; j < component->Count(); ++j) {
            TcvElement* child = component->Elements()->Items(j);
            if (child->Name() == "type" && VarToStr(child->Value()) == type) return component;
        }
    }
    return nullptr;
}

// The order of types is the order of preference. With {"administrative_area_level_1", "country"},
// a place without the first type gets the country's text. The first component found decides, even
// when its key is empty.
std::string XMLComponentText(TcvElement* result, std::initializer_list<const char*> types, const char* key) {
    for (const char* type : types)
        if (TcvElement* component = XMLComponent(result, type)) return Text(component, key);
    return {};
}

} // namespace

void ReadGeoSettings() {
    auto text = [](const char* name, const char* defaultValue) {
        return VarToStr(ReadFromRegistry("", name, Variant(std::string(defaultValue))));
    };
    auto flag = [](const char* name) {
        // A flag may be stored as the text "true" in any case or as a number other than 0; other
        // values count as false.
        const Variant value = ReadFromRegistry("", name, Variant(false));
        return SameText(VarToStr(value), "true") || (VarIsNumeric(value) && value.AsDouble() != 0);
    };
    gGEONamesURL = text("GEONamesURL", "https://secure.geonames.org");
    gGEONamesAccount = text("GEONamesAccount", "zuffalo");
    gGoogleMapsURL = text("GoogleMapsURL", "https://maps.googleapis.com/maps/api/");
    gUse2CharCountryCode = flag("Use2CharCountryCode");
    gUseStreetNumbers = flag("UseStreetNumbers");
    // Set last, so that it does not announce settings that are still being read.
    SettingsRead = true;
}

void EnsureGeoSettings() {
    // Threads that arrive together wait here until the first one has read the settings. If that
    // read raises, call_once does not count it as done and the next call tries again.
    std::call_once(SettingsOnce, [] {
        if (!SettingsRead) ReadGeoSettings();
    });
}

namespace {

// base + path + "?" + the parameters, each value URL-encoded.
std::string QueryURL(const std::string& base, const std::string& path,
                     std::initializer_list<std::pair<const char*, std::string>> params) {
    std::string url = base + path;
    // The first parameter follows "?", the later ones "&": the path "/timezone" with lat 1.5 and
    // lng 2 ends as "/timezone?lat=1.5&lng=2". Only values are encoded, so names must be plain URL
    // text.
    char separator = '?';
    for (const auto& [name, value] : params) {
        url += separator;
        url += std::string(name) + "=" + URLEncode(value);
        separator = '&';
    }
    return url;
}

std::string GoogleURL(const std::string& path, std::initializer_list<std::pair<const char*, std::string>> params) {
    // Has to come before gGoogleMapsURL is read below. Paths are passed without a leading slash,
    // so the configured address must end with one.
    EnsureGeoSettings();
    return QueryURL(gGoogleMapsURL, path, params);
}

// B + path + the parameters + "&username=" A.
std::string GeoNamesURL(const std::string& path, std::initializer_list<std::pair<const char*, std::string>> params) {
    EnsureGeoSettings();
    // The user name is joined with "&", so params must hold at least one entry, or the URL would
    // have no "?". Paths start with a slash here, unlike those of GoogleURL.
    return QueryURL(gGEONamesURL, path, params) + "&username=" + URLEncode(gGEONamesAccount);
}

// A GeoNames query about a position ("&style=full" unless plain), its answer as a tree.
struct TPositionQuery {
    TAnswer Answer;
    Owned<TcvElement> Tree;
    // Points into Tree, so it must not be used after the query is gone. It is null for a failed
    // request, an error or an empty answer alike; Answer.Connected tells the first case apart.
    TcvElement* First = nullptr;
};

TPositionQuery PositionQuery(const std::string& path, double latitude, double longitude, const std::string& language,
                             bool plain = false) {
    TPositionQuery query;
    // GPSNumberText makes the text of both coordinates, the same form that the Google queries use.
    const std::string lat = Num(latitude), lng = Num(longitude);
    query.Answer = Fetch(plain ? GeoNamesURL(path, {{"lat", lat}, {"lng", lng}, {"lang", language}, {"maxRows", "1"}})
                               : GeoNamesURL(path, {{"lat", lat}, {"lng", lng}, {"lang", language}, {"style", "full"},
                                                    {"maxRows", "1"}}));
    // After a failed request the body is empty, which leads to an empty tree and a null First, so
    // no separate check is needed.
    query.Tree = XMLAnswer(query.Answer.Body);
    query.First = FirstResult(query.Tree.get());
    return query;
}

} // namespace

// Returns cNoAltitude only when no server answered. A server that answered without a usable height
// gives 0, which cannot be told from sea level; TryLookupAltitude makes that difference.
double TGPSReadWrite::LookupAltitude(double latitude, double longitude) {
    double altitude = 0;
    bool connected = false;
    if (TryLookupAltitude(latitude, longitude, altitude, &connected)) return altitude;
    return connected ? 0 : cNoAltitude;
}

bool TGPSReadWrite::TryLookupAltitude(double latitude, double longitude, double& altitude, bool* connected) {
    const TAnswer answer = Fetch(GoogleURL("elevation/json", {{"locations", Num(latitude) + "," + Num(longitude)},
                                                              {"sensor", "false"}}));
    // Stored before the first failure return, so the caller learns about the connection even when
    // the result is false.
    if (connected) *connected = answer.Connected;
    if (!answer.Connected) return false;
    auto tree = JSONAnswer(answer.Body);
    if (Text(tree.get(), "status") != "OK") return false;
    try {
        // The dotted path leads through "results" to its entry "element1". If the conversion
        // raises, altitude keeps the value the caller gave it.
        altitude = NumberOf(tree->GetProp("results.element1.elevation"));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool TGPSReadWrite::FindWikiLocation(double latitude, double longitude, TcvElement* element, double maxDistance) {
    if (!element) return false;
    const TPositionQuery query = PositionQuery("/findNearbyWikipedia", latitude, longitude, FLanguage);
    TcvElement* first = query.First;
    if (!first) return false;
    double distance = 0;
    try {
        distance = NumberOf(first->GetProp("distance"));
    } catch (const Exception&) {
        return false;
    }
    // A maxDistance of 0 or less means no limit. The limit itself is already too far: with 0.5, a
    // distance of 0.49 passes and 0.5 does not. element is still untouched at this point.
    if (maxDistance > 0 && distance >= maxDistance) return false;
    element->SetProp("WikiDistance", Variant(distance));
    element->SetProp("WikiTitle", Variant(Text(first, "title")));
    // The page address goes on a line of its own below the summary.
    element->SetProp("WikiSummary", Variant(Text(first, "summary") + "\r\n" + Text(first, "wikipediaUrl")));
    return true;
}

bool TGPSReadWrite::FindCountryDetails(const std::string& countryCode, TcvElement* element) {
    if (!element) return false;
    const TAnswer answer = Fetch(GeoNamesURL("/countryInfo", {{"country", countryCode},
                                                              {"lang", FLanguage},
                                                              {"style", "full"},
                                                              {"maxRows", "1"}}));
    auto tree = XMLAnswer(answer.Body);
    TcvElement* first = FirstResult(tree.get());
    if (!first) return false;
    // Replaces a "Country" that is already there, such as the one ReverseLookupGoogle took from
    // its own answer.
    element->SetProp("Country", Variant(Text(first, "countryName")));
    element->SetProp("CountryCode3", Variant(Text(first, gUse2CharCountryCode ? "countryCode" : "isoAlpha3")));
    return true;
}

bool TGPSReadWrite::FindTimeZoneOffset(double latitude, double longitude, TcvElement* element) {
    if (!element) return false;
    const TPositionQuery query = PositionQuery("/timezone", latitude, longitude, FLanguage);
    TcvElement* first = query.First;
    if (!first) return false;
    // The three offsets are kept as the texts the service sent, not turned into numbers.
    element->SetProp("TimeZoneOffset", Variant(Text(first, "rawOffset")));
    element->SetProp("GMTTimeZoneOffset", Variant(Text(first, "gmtOffset")));
    element->SetProp("DLSTimeZoneOffset", Variant(Text(first, "dstOffset")));
    return true;
}

bool TGPSReadWrite::DownloadCountries(TcvElement* element) {
    if (!element) return false;
    const TAnswer answer = Fetch(GeoNamesURL("/countryInfo", {{"lang", FLanguage}}));
    if (answer.Body.empty()) return false;
    // The answer goes into a separate tree first, so that a failed download or an error answer
    // leaves the country list in element as it was.
    auto tree = MakeOwned<TcvElement>();
    tree->SetTypedXML(false);
    try {
        tree->LoadFromXML(answer.Body);
    } catch (const Exception&) {
        return false;
    }
    if (!FirstResult(tree.get())) return false;
    element->SetTypedXML(false);
    element->Assign(tree.get());
    element->Elements()->SortByProp("continentName,countryName", false);
    // A TDateTime counts days, with the time of day as the fraction; Trunc leaves the day alone.
    element->SetAttr("UpdateDate", Variant(static_cast<int64_t>(Trunc(Now()))));
    return true;
}

void TGPSReadWrite::AddAltitude(double latitude, double longitude, TcvElement* element) {
    // The height is an extra: an exception here must not undo the address that was already found.
    // Without a connection, "Altitude" gets cNoAltitude.
    try {
        element->SetProp("Altitude", Variant(LookupAltitude(latitude, longitude)));
    } catch (const Exception&) {
    }
}

// Expects the caller to have stored "CountryCode", as the country query depends on it. The results
// of the three queries are ignored, so one that finds nothing does not stop the next, but an
// exception skips the rest.
void TGPSReadWrite::AddPlaceDetails(double latitude, double longitude, TcvElement* element, bool withWiki) {
    try {
        FindTimeZoneOffset(latitude, longitude, element);
        if (withWiki) FindWikiLocation(latitude, longitude, element, 0.5);
        const std::string code = Text(element, "CountryCode");
        if (!code.empty()) FindCountryDetails(code, element);
    } catch (const Exception&) {
    }
}

bool TGPSReadWrite::ReverseLookup(double latitude, double longitude, TcvElement* element, bool withWiki) {
    if (!element) return false;
    // Asks from the most exact source to the roughest: nearest address, then place name, then
    // postal code. Only a missing connection on this first query makes the method fail; afterwards
    // it returns true, even if the later queries find nothing.
    const TPositionQuery address = PositionQuery("/findNearestAddress", latitude, longitude, FLanguage, true);
    if (!address.Answer.Connected) return false;
    if (TcvElement* first = address.First) {
        element->SetProp("Location", Variant(Text(first, "street") + " " + Text(first, "streetNumber")));
        element->SetProp("City", Variant(Text(first, "placename")));
        element->SetProp("State", Variant(Text(first, "adminName1")));
        element->SetProp("County", Variant(Text(first, "adminName2")));
        element->SetProp("CountryCode", Variant(Text(first, "countryCode")));
    } else {
        const TPositionQuery nearby = PositionQuery("/findNearbyPlaceName", latitude, longitude, FLanguage);
        // This answer is used for neither "Location" nor "County"; the postal code query below can
        // fill those.
        if (TcvElement* place = nearby.First) {
            element->SetProp("City", Variant(Text(place, "name")));
            element->SetProp("State", Variant(Text(place, "adminName1")));
            element->SetProp("CountryCode", Variant(Text(place, "countryCode")));
        }
    }
    AddAltitude(latitude, longitude, element);
    static const char* const Fields[] = {"Location", "City", "State", "County", "CountryCode"};
    bool anyEmpty = false;
    // Looks at element and not at the answers, so values that the caller had already stored count
    // as filled.
    for (const char* field : Fields) anyEmpty = anyEmpty || IsEmptyProp(element, field);
    if (anyEmpty) {
        const TPositionQuery postalCodes = PositionQuery("/findNearbyPostalCodes", latitude, longitude, FLanguage);
        if (TcvElement* postal = postalCodes.First) {
            static const std::pair<const char*, const char*> Postal[] = {{"Location", "postalCode"},
                                                                         {"City", "name"},
                                                                         {"State", "adminName1"},
                                                                         {"County", "adminName2"},
                                                                         {"CountryCode", "countryCode"}};
            // Fills gaps only, so the better values from the queries above stay. An empty
            // "Location" gets the postal code.
            for (const auto& [field, source] : Postal)
                if (IsEmptyProp(element, field)) element->SetProp(field, Variant(Text(postal, source)));
        }
    }
    // Comes last because it reads the "CountryCode" that any of the queries above may have set.
    AddPlaceDetails(latitude, longitude, element, withWiki);
    return true;
}

bool TGPSReadWrite::ReverseLookupGoogle(double latitude, double longitude, TcvElement* element, bool withWiki,
                                        bool addressOnly, bool withAltitude) {
    if (!element) return false;
    const TAnswer answer = Fetch(GoogleURL("geocode/json", {{"latlng", Num(latitude) + "," + Num(longitude)},
                                                            {"sensor", "false"},
                                                            {"oe", "utf8"},
                                                            {"language", FLanguage}}));
    if (!answer.Connected) return false;
    auto tree = JSONAnswer(answer.Body);
    if (tree->Count() == 0) return false;
    TcvElement* results = tree->Elements()->FindNamed("results");
    if (!results) return false;
    // The results describe the same point at several levels. The street comes from the
    // "street_address" entry and is optional; the town and what lies above it come from
    // "locality", without which the method returns false.
    if (TcvElement* street = FindByType(results, "street_address")) {
        TcvElement* components = street->FindProp("address_components");
        std::string location = Component(components, "route", "long_name");
        if (gUseStreetNumbers) location += " " + Component(components, "street_number", "long_name");
        // Trim removes the joining blank when the route or the house number is missing.
        element->SetProp("Location", Variant(Trim(location)));
    }
    TcvElement* locality = FindByType(results, "locality");
    if (!locality) return false;
    if (TcvElement* components = locality->FindProp("address_components")) {
        element->SetProp("City", Variant(Component(components, "locality", "long_name")));
        std::string county = Component(components, "administrative_area_level_2", "long_name");
        // Where there is no second administrative level, the sublocality stands in as the county.
        if (county.empty()) county = Component(components, "sublocality", "long_name");
        element->SetProp("County", Variant(county));
        element->SetProp("State", Variant(Component(components, "administrative_area_level_1", "long_name")));
        element->SetProp("Country", Variant(Component(components, "country", "long_name")));
        // The short name is the country code that AddPlaceDetails passes on to FindCountryDetails.
        element->SetProp("CountryCode", Variant(Component(components, "country", "short_name")));
    }
    if (withAltitude) AddAltitude(latitude, longitude, element);
    // withWiki has an effect only when addressOnly is false; the altitude above is added
    // independently of both.
    if (!addressOnly) AddPlaceDetails(latitude, longitude, element, withWiki);
    return true;
}

bool TGPSReadWrite::FindLocationAlternatives(const std::string& address, TcvElement* element,
                                             const std::string& typeFilter) {
    if (!element) return false;
    element->SetProp("Error", Variant(std::string()));
    // -1 stays unless an exception replaces it, on success as well, so the return value and not
    // this code tells whether something was found.
    element->SetProp("ErrorCode", Variant(-1));
    try {
        const TAnswer answer = Fetch(GoogleURL("geocode/xml", {{"address", address},
                                                               {"sensor", "false"},
                                                               {"oe", "utf8"},
                                                               {"language", FLanguage}}));
        if (!answer.Connected) return false;
        element->SetProp("SearchLocation", Variant(address));
        auto tree = MakeOwned<TcvElement>();
        tree->SetTypedXML(false);
        // Loaded directly and not through XMLAnswer, so that a parse error reaches the handler
        // below and its message ends up in "Error".
        tree->LoadFromXML(answer.Body);
        if (Text(tree.get(), "status") != "OK") return false;
        TcvElement* data = element->AddProp("Data", Variant());
        bool any = false;
        for (int i = 0; i < tree->Count(); ++i) {
            TcvElement* result = tree->Elements()->Items(i);
            // The root also holds other children, such as the "status" read above.
            if (result->Name() != "result") continue;
            // An empty filter lets every result pass; otherwise one "type" child must equal it
            // exactly.
            if (!typeFilter.empty()) {
                bool passes = false;
                for (int j = 0; j < result->Count() && !passes; ++j) {
                    TcvElement* child = result->Elements()->Items(j);
                    passes = child->Name() == "type" && VarToStr(child->Value()) == typeFilter;
                }
                if (!passes) continue;
            }
            auto number = [result](const char* path) { return GPSTextToNumber(Trim(Text(result, path))); };
            // The new item belongs to the collection under "Data", so it is not freed here.
            auto* item = static_cast<TcvElement*>(data->Elements()->Add());
            item->SetProp("Location", Variant(Text(result, "formatted_address")));
            const double lat = number("geometry.location.lat"), lng = number("geometry.location.lng");
            const double swLat = number("geometry.viewport.southwest.lat");
            const double swLng = number("geometry.viewport.southwest.lng");
            item->SetProp("Latitude", Variant(lat));
            item->SetProp("Longitude", Variant(lng));
            item->SetProp("ViewportSW_Latitude", Variant(swLat));
            item->SetProp("ViewportSW_Longitude", Variant(swLng));
            item->SetProp("ViewportNE_Latitude", Variant(number("geometry.viewport.northeast.lat")));
            item->SetProp("ViewportNE_Longitude", Variant(number("geometry.viewport.northeast.lng")));
            // The distance from the centre to the south-west corner of the viewport, so the circle
            // roughly covers the whole viewport.
            item->SetProp("Radius", Variant(DistanceBetween2Points(lat, lng, swLat, swLng)));
            item->SetProp("City", Variant(XMLComponentText(result, {"locality"}, "long_name")));
            // Falls back to the state and then to the country, so a result that names only a
            // country has the same text in "County", "State" and "Country".
            item->SetProp("County",
                          Variant(XMLComponentText(
                              result, {"administrative_area_level_2", "administrative_area_level_1", "country"},
                              "long_name")));
            item->SetProp("State",
                          Variant(XMLComponentText(result, {"administrative_area_level_1", "country"}, "long_name")));
            item->SetProp("Country", Variant(XMLComponentText(result, {"country"}, "long_name")));
            item->SetProp("CountryCode", Variant(XMLComponentText(result, {"country"}, "short_name")));
            any = true;
        }
        // False when the filter let nothing through; "Data" then exists but is empty.
        return any;
    } catch (const Exception& error) {
        element->SetProp("Error", Variant(error.Message()));
        element->SetProp("ErrorCode", Variant(error.HelpContext()));
        return false;
    }
}

bool TGPSReadWrite::FindLocation(const std::string& address, double& latitude, double& longitude, double& radius) {
    // Set first, so a caller that ignores the result reads zeros and not old values.
    latitude = longitude = radius = 0;
    auto found = MakeOwned<TcvElement>();
    if (!FindLocationAlternatives(address, found.get(), "")) return false;
    TcvElement* data = found->FindProp("Data");
    if (!data || data->Count() == 0) return false;
    // Takes the first result in the order the service sent them. The three values were stored as
    // numbers, so they are read back without parsing text.
    TcvElement* first = data->Elements()->Items(0);
    latitude = first->GetProp("Latitude").AsDouble();
    longitude = first->GetProp("Longitude").AsDouble();
    radius = first->GetProp("Radius").AsDouble();
    return true;
}

} // namespace zf
