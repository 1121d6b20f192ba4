/*
 * Converts positions between signed degrees, their degree, minute and second parts and several
 * text forms, and keeps lists of positions with place names. Writers split the absolute value with
 * GpsPos2Deg and, depending on the style, add a hemisphere letter. Readers split the text into
 * items, pass each through GPSTextToNumber, which raises on anything not finite, and turn that
 * exception into false or 0. Numbers are written with fixed format settings and not the user's, so
 * a text reads back under another locale. The conversions keep no state between calls.
 */
#include "metadata/gps/gps_read_write.h"

#include <cmath>
#include <numbers>

#include "framework/translation.h"
#include "helpers/number_ranges.h"
#include "helpers/number_texts.h"
#include "helpers/settings_access.h"
#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/string_list.h"

namespace zf {

ZF_PUBLISHED(TGPSLocation) {
    using T = TGPSLocation;
    c.Property("Latitude", &T::Latitude, &T::SetLatitude);
    c.Property("Longitude", &T::Longitude, &T::SetLongitude);
    c.Property("Altitude", &T::Altitude, &T::SetAltitude);
    c.Property("Location", &T::Location, &T::SetLocation).Kind(tkWString);
    c.Property("City", &T::City, &T::SetCity).Kind(tkWString);
    c.Property("State", &T::State, &T::SetState).Kind(tkWString);
    c.Property("CountryCode", &T::CountryCode, &T::SetCountryCode).Kind(tkWString);
    c.Property("Country", &T::Country, &T::SetCountry).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TGPSLocations)
ZF_PUBLISHED(TGPSReadWrite) {
    using T = TGPSReadWrite;
    c.Property("Language", &T::Language, &T::SetLanguage);
}

TGPSLocation::TGPSLocation(TCollection* collection) : TXOMObject(collection) {}

void TGPSLocation::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FLatitude = cNoGPSLatLon;
    FLongitude = cNoGPSLatLon;
    FAltitude = cNoGPSAltitude;
}

// One differing field is enough, so an altitude alone counts as a position. Exact comparison works
// because the no-position values are assigned constants, not computed results.
bool TGPSLocation::HasGPS() const {
    return FLatitude != cNoGPSLatLon || FLongitude != cNoGPSLatLon || FAltitude != cNoGPSAltitude;
}

bool TGPSLocation::HasGEOLocation() const {
    return !FLocation.empty() || !FCity.empty() || !FState.empty() || !FCountryCode.empty() || !FCountry.empty();
}

// With name "Home", location "Park", city "Bonn" and country "Germany" the result is "Home
// (Park,Bonn,Germany)"; without the name it is "Park (Bonn,Germany)". State and country code are
// not shown.
std::string TGPSLocation::Caption() const {
    std::string result = Name();
    std::string extra;
    if (result.empty())
        result = FLocation;
    else
        extra = FLocation;
    // The comma goes in only when something already stands in extra, so an empty location or city
    // leaves no stray separator.
    for (const std::string* part : {&FCity, &FCountry}) {
        if (part->empty()) continue;
        if (!extra.empty()) extra += ",";
        extra += *part;
    }
    if (!extra.empty()) result += " (" + extra + ")";
    return result;
}

TGPSLocations::TGPSLocations(TPersistent* owner, const std::string& name)
    : TXOMClass(TGPSLocation::StaticClass(), owner, name) {}

// The cast holds because the constructor hands TGPSLocation's class to the base list as its item
// class. AddLocation relies on the same.
TGPSLocation* TGPSLocations::Items(int index) const { return static_cast<TGPSLocation*>(TXOMClass::Items(index)); }

void TGPSLocations::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

// Stores the values as given, without a range check; callers that need one use IsGPSPosition and
// IsGPSAltitude first.
TGPSLocation* TGPSLocations::AddLocation(double latitude, double longitude, double altitude,
                                         const std::string& location, const std::string& city,
                                         const std::string& state, const std::string& countryCode,
                                         const std::string& country) {
    auto* item = static_cast<TGPSLocation*>(Add());
    item->SetLatitude(latitude);
    item->SetLongitude(longitude);
    item->SetAltitude(altitude);
    item->SetLocation(location);
    item->SetCity(city);
    item->SetState(state);
    item->SetCountryCode(countryCode);
    item->SetCountry(country);
    return item;
}

std::string GPSNumberText(double value) { return FloatToStr(value, ISOFormatSettings()); }

// StrToFloat may yield a NaN or an infinity without raising, so the result is checked as well.
// Code that must not raise has to catch, as TryReadCoordinate and XMPRat2Double do.
double GPSTextToNumber(const std::string& text) {
    const double value = StrToFloat(text, ISOFormatSettings());
    if (!std::isfinite(value)) throw EConvertError(Format("'%s' is not a valid floating point value", {text}));
    return value;
}

// A NaN fails both comparisons, so no separate test for finite values is needed. The no-position
// pair 90/90 passes, so this does not tell whether a position is set; HasGPS does that.
bool IsGPSPosition(double latitude, double longitude) {
    return std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

bool IsGPSAltitude(double altitude) { return std::fabs(altitude) <= 1e9; }

namespace {

std::string FixedText(double value, int decimals) {
    return Format("%.*f", {decimals, value}, ISOFormatSettings());
}

// Items as a comma text reads them: commas and white space separate, double quotes group.
std::vector<std::string> CommaItems(const std::string& text, char delimiter = ',') {
    // Non-strict splitting also breaks at white space, so "52, 30.5N" gives the same two items as
    // "52,30.5N".
    TStringList list;
    list.SetDelimiter(delimiter);
    list.SetQuoteChar('"');
    list.SetStrictDelimiter(false);
    list.SetDelimitedText(text);
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i));
    return items;
}

// Takes the reference letter off the last number. The empty case is kept apart because size() - 1
// would wrap around.
std::string WithoutLast(const std::string& text) { return text.empty() ? text : text.substr(0, text.size() - 1); }

} // namespace

void TGPSReadWrite::AfterConstruction() {
    TObject::AfterConstruction();
    FLanguage = ReadFromRegistry("", "GEOLanguage", Variant(UILanguageShort())).AsString();
}

// Simply adds the parts, so all of them must carry the sign of the position: -52, -30, 0 gives
// -52.5. Callers with a hemisphere letter pass positive parts and negate the sum.
double TGPSReadWrite::Deg2GpsPos(double deg, double min, double sec) { return deg + min / 60 + sec / 3600; }

// 52.5125 leaves a rest of 0.5125, which is 30.75 minutes: min becomes 30, and the remaining
// 0.0125 degrees make 45 seconds, apart from rounding noise. Seconds keep their fraction.
void TGPSReadWrite::GpsPos2Deg(double value, double& deg, double& min, double& sec) {
    deg = std::trunc(value);
    const double rest = value - deg;
    min = std::trunc(rest * 60);
    sec = (rest - min / 60) * 3600;
}

std::string TGPSReadWrite::LatDirection(double value) { return value >= 0 ? "N" : "S"; }

std::string TGPSReadWrite::LonDirection(double value) { return value >= 0 ? "E" : "W"; }

// Expects the absolute value, as DegToString passes it: a negative one would put a minus sign
// before the degrees and the minutes besides the letter. Only the first character of ref is used,
// in upper case.
std::string TGPSReadWrite::Deg2XMPGpsPos(double value, const std::string& ref) {
    double deg = 0, min = 0, sec = 0;
    GpsPos2Deg(value, deg, min, sec);
    std::string text = std::to_string(static_cast<int64_t>(deg)) + "," + FixedText(sec / 60 + min, 6);
    if (!ref.empty()) text += static_cast<char>(std::toupper(static_cast<unsigned char>(ref[0])));
    return text;
}

// On false, value may still hold a rejected number, so callers must not use it; XMPGpsPos2Deg and
// GPSStrToFloat put 0 in its place.
bool TGPSReadWrite::TryReadCoordinate(const std::string& text, bool allowPlain, double& value) {
    try {
        const std::vector<std::string> items = CommaItems(text);
        if (allowPlain && items.size() == 1) {
            value = GPSTextToNumber(items[0]);
        } else {
            if (items.size() < 2 || (allowPlain && items.size() > 3)) return false;
            const double deg = GPSTextToNumber(items[0]);
            double min = 0, sec = 0;
            // With two items the letter hangs on the minutes, with three on the seconds.
            // "52,30.5N" is 52 + 30.5/60, about 52.508333; "52,30,15.5S" is 52 + 0.5 + 15.5/3600,
            // negated to about -52.504306.
            if (items.size() == 2) {
                min = GPSTextToNumber(WithoutLast(items[1]));
            } else {
                min = GPSTextToNumber(items[1]);
                sec = GPSTextToNumber(WithoutLast(items[2]));
            }
            value = Deg2GpsPos(deg, min, sec);
            // Two or more items mean that text is not empty, so back() is valid here. Any last
            // character other than S or W, in either case, leaves the value positive.
            const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
            if (last == 'S' || last == 'W') value = -value;
        }
        // Past 180 degrees (or past any number, the parts added up) it is no latitude or longitude.
        return std::fabs(value) <= 180;
    } catch (const Exception&) {
        return false;
    }
}

double TGPSReadWrite::XMPGpsPos2Deg(const std::string& text) {
    double value = 0;
    return TryReadCoordinate(text, false, value) ? value : 0;
}

double TGPSReadWrite::GPSStrToFloat(const std::string& text) {
    double value = 0;
    return !text.empty() && TryReadCoordinate(text, true, value) ? value : 0;
}

std::string TGPSReadWrite::XmpValue(double value) {
    int64_t d = 1;
    // The loop does not change value, so d ends at 1 or at 100000 and nothing in between: 52 gives
    // "52/1" and 52.5 gives "5250000/100000". Digits past the fifth decimal are cut off, not
    // rounded.
    while (DecimalFrac(value) != 0) {
        d *= 10;
        if (d >= 100000) break;
    }
    const auto n = static_cast<int64_t>(std::trunc(value * static_cast<double>(d)));
    return std::to_string(n) + "/" + std::to_string(d);
}

// Accepts a single number or a numerator and denominator: "1/4" gives 0.25. A zero denominator,
// more than two items or an unreadable number answers false with value 0.
bool TGPSReadWrite::XMPRat2Double(const std::string& text, double& value) {
    value = 0;
    try {
        const std::vector<std::string> items = CommaItems(text, '/');
        const char separator = DefaultFormatSettings().DecimalSeparator;
        // Accepts the user's decimal separator besides the dot by turning it into a dot, since
        // GPSTextToNumber knows only that.
        auto number = [separator](std::string item) {
            if (separator != '.')
                for (char& ch : item)
                    if (ch == separator) ch = '.';
            return GPSTextToNumber(item);
        };
        if (items.size() == 1) {
            value = number(items[0]);
            return true;
        }
        if (items.size() == 2) {
            const double numerator = number(items[0]);
            const double denominator = number(items[1]);
            if (denominator == 0) return false;
            value = numerator / denominator;
            return true;
        }
    } catch (const Exception&) {
        value = 0;
    }
    return false;
}

// Splits the absolute value, so the parts never carry a minus sign and the side is left to ref.
// The decimal style is different: it formats value itself, sign included, as in "-13.400000".
std::string TGPSReadWrite::DegToString(double value, bool isLatitude, TGPSStringStyle style) {
    const double absolute = std::fabs(value);
    const std::string ref = isLatitude ? LatDirection(value) : LonDirection(value);
    double deg = 0, min = 0, sec = 0;
    switch (style) {
    case gssXMP:
        return Deg2XMPGpsPos(absolute, ref);
    case gssDegrees:
        GpsPos2Deg(absolute, deg, min, sec);
        // 52.5125 as a latitude gives "52,30,45.00N".
        return Format("%d,%d,%.2f%s", {static_cast<int>(deg), static_cast<int>(min), sec, ref}, ISOFormatSettings());
    case gssPopular:
        GpsPos2Deg(absolute, deg, min, sec);
        // Folds the seconds into the minutes before rounding to three decimals: 52.5125 becomes 30
        // + 45/60 and prints as 52° 30.75'.
        if (sec > 0) min += sec / 60;
        min = RoundToPrecision(min, 3);
        // The hemisphere letter stays off: the paste reader takes this form back as it stands.
        return std::to_string(static_cast<int64_t>(deg)) + "\u00B0 " + GPSNumberText(min) + "'";
    default:
        return FixedText(value, 6);
    }
}

double TGPSReadWrite::DistanceBetween2Points(double lat1, double lon1, double lat2, double lon2) {
    static const double k = std::numbers::pi / 180;
    const double phi1 = lat1 * k;
    const double phi2 = lat2 * k;
    const double deltaPhi = phi2 - phi1;
    const double deltaLambda = (lon2 - lon1) * k;
    const double sinPhi = std::sin(deltaPhi / 2);
    const double sinLambda = std::sin(deltaLambda / 2);
    // The squared sines make a step across the 180 degree meridian work without wrapping: from
    // 179.5 to -179.5 is -359 degrees, whose half has the same squared sine as half of 1 degree.
    const double a = sinPhi * sinPhi + std::cos(phi1) * std::cos(phi2) * sinLambda * sinLambda;
    const double c = 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
    // c is the angle between the points in radians, seen from the centre of the sphere; times the
    // radius in metres it becomes the length along the surface.
    return c * 6371000;
}

// A fraction of 0 gives the first point, 1 the second and 0.5 the middle; 0.25 between 10 and 20
// gives 12.5.
void TGPSReadWrite::MiddlePoint(double lat1, double lon1, double lat2, double lon2, double& latitude,
                                double& longitude, float fraction) {
    latitude = lat1 + (lat2 - lat1) * fraction;
    longitude = lon1 + (lon2 - lon1) * fraction;
}

} // namespace zf
