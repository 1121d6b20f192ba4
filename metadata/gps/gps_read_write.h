#pragma once
// GPS positions: signed decimal degrees (north and east positive) and metres. TGPSLocation is a named
// position with its place texts; TGPSReadWrite hosts every GPS routine: conversions between degrees,
// minutes and seconds, the XMP coordinate and rational texts, readable texts, distances, the values of the
// EXIF GPS tags (defined beside the tags, metadata/gps_tag_values.cpp), the geo look-ups of the web
// services (geo_lookup.cpp) and the clipboard exchange (gps_clipboard.cpp).

#include <cstdint>
#include <string>

#include "framework/xom_class.h"
#include "rtl/date_time.h"

namespace zf {

class TTifTag;
class TcvElement;

// 90/90/0 is the no-position value of every record that holds a position.
inline constexpr double cNoGPSLatLon = 90;
inline constexpr double cNoGPSAltitude = 0;
// LookupAltitude without a network connection.
inline constexpr double cNoAltitude = -9999;
// TifGPSCoord2Deg on a coordinate text it cannot read.
inline constexpr double cNoGPSCoordinate = -360;

enum TGPSStringStyle { gssDecimal, gssXMP, gssDegrees, gssPopular };
ZF_ENUM_NAMES(TGPSStringStyle, "gssDecimal", "gssXMP", "gssDegrees", "gssPopular")

class TGPSLocation : public TXOMObject {
    ZF_CLASS(TGPSLocation, TXOMObject)
public:
    explicit TGPSLocation(TCollection* collection = nullptr);
    void AfterConstruction() override;

    double Latitude() const { return FLatitude; }
    void SetLatitude(double value) { FLatitude = value; }
    double Longitude() const { return FLongitude; }
    void SetLongitude(double value) { FLongitude = value; }
    double Altitude() const { return FAltitude; }
    void SetAltitude(double value) { FAltitude = value; }
    const std::string& Location() const { return FLocation; }
    void SetLocation(const std::string& value) { FLocation = value; }
    const std::string& City() const { return FCity; }
    void SetCity(const std::string& value) { FCity = value; }
    const std::string& State() const { return FState; }
    void SetState(const std::string& value) { FState = value; }
    const std::string& CountryCode() const { return FCountryCode; }
    void SetCountryCode(const std::string& value) { FCountryCode = value; }
    const std::string& Country() const { return FCountry; }
    void SetCountry(const std::string& value) { FCountry = value; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }

    // Anything but the exact 90/90/0.
    bool HasGPS() const;
    bool HasGEOLocation() const;
    // "Name (Location,City,Country)", the empty parts left out; Location leads when there is no name.
    std::string Caption() const;

private:
    double FLatitude = cNoGPSLatLon;
    double FLongitude = cNoGPSLatLon;
    double FAltitude = cNoGPSAltitude;
    std::string FLocation, FCity, FState, FCountryCode, FCountry;
    int32_t FTag = 0;
};

class TGPSLocations : public TXOMClass {
    ZF_CLASS(TGPSLocations, TXOMClass)
public:
    explicit TGPSLocations(TPersistent* owner = nullptr, const std::string& name = "");
    TGPSLocation* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
    virtual TGPSLocation* AddLocation(double latitude, double longitude, double altitude, const std::string& location,
                                      const std::string& city, const std::string& state,
                                      const std::string& countryCode, const std::string& country);
};

class TGPSReadWrite : public TObject {
    ZF_CLASS(TGPSReadWrite, TObject)
public:
    // Language from the setting "GEOLanguage", the user interface's short code by default.
    void AfterConstruction() override;

    const std::string& Language() const { return FLanguage; }
    void SetLanguage(const std::string& value) { FLanguage = value; }

    // --- positions and texts ---
    double Deg2GpsPos(double deg, double min, double sec);
    // Whole degrees and minutes toward zero; all three parts carry the sign of value.
    void GpsPos2Deg(double value, double& deg, double& min, double& sec);
    std::string LatDirection(double value);
    std::string LonDirection(double value);
    std::string DegToString(double value, bool isLatitude, TGPSStringStyle style);
    std::string LatToString(double value, TGPSStringStyle style) { return DegToString(value, true, style); }
    std::string LonToString(double value, TGPSStringStyle style) { return DegToString(value, false, style); }
    // "52,30.000000N" of |value| and the reference letter.
    std::string Deg2XMPGpsPos(double value, const std::string& ref);
    // The signed degrees of an XMP coordinate text ("52,30.5N", "52,30,15.5S"), with allowPlain plain signed
    // degrees too; false for a text it cannot read (no numbers, "NaN", "Inf") or past 180 degrees.
    bool TryReadCoordinate(const std::string& text, bool allowPlain, double& value);
    // 0 for a text it cannot read or past 180 degrees.
    double XMPGpsPos2Deg(const std::string& text);
    // Also plain signed degrees; 0 for a text it cannot read or past 180 degrees.
    double GPSStrToFloat(const std::string& text);
    // "n/d" with d 1 for whole values, else 100000.
    std::string XmpValue(double value);
    bool XMPRat2Double(const std::string& text, double& value);
    // Haversine distance in metres.
    double DistanceBetween2Points(double lat1, double lon1, double lat2, double lon2);
    // Linear in degrees.
    static void MiddlePoint(double lat1, double lon1, double lat2, double lon2, double& latitude, double& longitude,
                     float fraction);

    // --- EXIF GPS tag values (metadata/gps_tag_values.cpp) ---
    // Raise EConvertError for what a tag cannot hold: StoreValue for a value that is negative, not finite or
    // past 32 bits, WriteGpsPos for degrees outside 0..180.
    void StoreValue(TTifTag* tag, double value);
    void WriteGpsPos(TTifTag* tag, double value);
    void WriteByteValue(TTifTag* tag, uint8_t value);
    void WriteTimeValue(TTifTag* tag, TDateTime value);
    double ReadGpsPos(TTifTag* tag);
    double TifGPSCoord2Deg(const std::string& coord, const std::string& ref);
    std::string TifGPSCoord2XMPGps(const std::string& coord, const std::string& ref);
    TDateTime XMPGpsDateTime(const std::string& dateStamp, const std::string& timeStamp);

    // --- geo look-ups (geo_lookup.cpp): results go into element as named children. Without a connection
    // to the service the boolean look-ups answer false and LookupAltitude cNoAltitude. ---
    bool ReverseLookup(double latitude, double longitude, TcvElement* element, bool withWiki);
    bool ReverseLookupGoogle(double latitude, double longitude, TcvElement* element, bool withWiki,
                             bool addressOnly, bool withAltitude);
    double LookupAltitude(double latitude, double longitude);
    // The service's altitude; false, with altitude unchanged, for any answer that is not one (no connection,
    // an error status, a broken or cut answer), where LookupAltitude cannot tell a failure from sea level.
    bool TryLookupAltitude(double latitude, double longitude, double& altitude, bool* connected = nullptr);
    bool FindWikiLocation(double latitude, double longitude, TcvElement* element, double maxDistance);
    bool FindCountryDetails(const std::string& countryCode, TcvElement* element);
    bool FindTimeZoneOffset(double latitude, double longitude, TcvElement* element);
    // The country list into element itself, sorted by continent and name, stamped "UpdateDate"; a failed
    // download or an error answer leaves element as it was and answers false.
    bool DownloadCountries(TcvElement* element);
    bool FindLocationAlternatives(const std::string& address, TcvElement* element, const std::string& typeFilter);
    bool FindLocation(const std::string& address, double& latitude, double& longitude, double& radius);
    bool LookupLocation(const std::string& address, double& latitude, double& longitude, double& radius) {
        return FindLocation(address, latitude, longitude, radius);
    }

    // --- clipboard (gps_clipboard.cpp): the position as an element tree under GeoClipbrdFormat and as text ---
    void CopyToClipboard(double latitude, double longitude, double altitude);
    void CopyToClipboardFull(double latitude, double longitude, double altitude, const std::string& location,
                             const std::string& city, const std::string& state, const std::string& countryCode,
                             const std::string& country, TcvElement* additional);
    bool CanPaste();
    bool PasteFromClipboard(double& latitude, double& longitude, double& altitude);
    // A tree that cannot be read (or is larger than MaxGeoClipSize) answers false and changes nothing. From
    // text only the numbers are taken.
    bool PasteFromClipboardFull(double& latitude, double& longitude, double& altitude, std::string& location,
                                std::string& city, std::string& state, std::string& countryCode,
                                std::string& country, TcvElement* additional);

private:
    bool ReadClipboardText(double& latitude, double& longitude, double& altitude);
    // The steps whose failures a reverse look-up passes over: altitude; time zone, article and country.
    void AddAltitude(double latitude, double longitude, TcvElement* element);
    void AddPlaceDetails(double latitude, double longitude, TcvElement* element, bool withWiki);
    std::string FLanguage;
};

// The look-ups' settings, read from the settings' root by ReadGeoSettings (on the first look-up when nobody
// called it): "GEONamesURL" (no trailing "/"), "GEONamesAccount", "GoogleMapsURL" (ending with "/"),
// "Use2CharCountryCode", "UseStreetNumbers".
extern std::string gGEONamesURL;
extern std::string gGEONamesAccount;
extern std::string gGoogleMapsURL;
extern bool gUse2CharCountryCode;
extern bool gUseStreetNumbers;
void ReadGeoSettings();
// ReadGeoSettings once, unless it ran already.
void EnsureGeoSettings();
// The clipboard format "GPS/GeoClip" (the same number for the whole run).
int GeoClipbrdFormat();
// Largest position tree read from the clipboard: any program may put data under the format.
inline constexpr int64_t MaxGeoClipSize = 64 * 1024;
// The element tree of a position as the object stream holds it, read without making any class the stream
// names: only elements, their names, flags, values and children. Raises on anything else.
void ReadGeoClipElement(const std::string& bytes, TcvElement* target);

// Largest answer of a web service read.
inline constexpr int64_t MaxGeoAnswerSize = 4 * 1024 * 1024;

// Numbers in coordinate and URL texts: '.' whatever the locale, shortest form that reads back (at most 15
// significant digits).
std::string GPSNumberText(double value);
// A finite number written with '.'; raises EConvertError on anything else ("NaN" and "Inf" too).
double GPSTextToNumber(const std::string& text);
// A position a record may hold: finite, |latitude| <= 90, |longitude| <= 180.
bool IsGPSPosition(double latitude, double longitude);
// An altitude a record may hold: finite and within a million kilometres, so that its texts and tags can
// hold it.
bool IsGPSAltitude(double altitude);

} // namespace zf
