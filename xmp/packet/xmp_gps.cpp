// TXMP's photo dates, its GPS stamp (read, written, removed) and the place names and altitude of a position
// looked up through the geo services.

#include "framework/element_tree.h"
#include "helpers/iso_dates.h"
#include "helpers/number_texts.h"
#include "helpers/processes.h"
#include "helpers/time_zones.h"
#include "metadata/gps/gps_read_write.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"

namespace zf {

namespace {

// An XMP schema is identified by the exact text of its URI, trailing slash included, so these must
// match the packet's namespace declarations character for character.
constexpr const char* IptcCore = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";
constexpr const char* IptcExt = "http://iptc.org/std/Iptc4xmpExt/2008-02-29/";

// Null and empty variants are caught first, so only a real value is turned into text. Text made of
// spaces alone counts as blank too.
bool IsBlank(const Variant& v) {
    return VarIsNull(v) || VarIsEmpty(v) || Trim(VarToStr(v)).empty();
}

// A zone the value never had counts as none: moving by the marker would throw the date centuries off.
double ZoneDays(const TMacroParam* p) {
    // The zone is kept in hours while dates count in days, so +2 becomes 2 / 24 = 0.0833.
    return p->DateTimeZone() == NoDateTimeZone ? 0.0 : p->DateTimeZone() / 24;
}

// RemoveGPS works from this table alone. It covers what SetGPSGMTStamp writes, so a property newly
// written there has to be listed here too, or it would outlive a removal.
const char* const GPSProperties[] = {
    "exif:GPSVersionID",      "exif:GPSLatitude",      "exif:GPSLongitude",      "exif:GPSAltitudeRef",
    "exif:GPSAltitude",       "exif:GPSTimeStamp",     "exif:GPSSatellites",     "exif:GPSStatus",
    "exif:GPSMeasureMode",    "exif:GPSDOP",           "exif:GPSSpeedRef",       "exif:GPSSpeed",
    "exif:GPSTrackRef",       "exif:GPSTrack",         "exif:GPSImgDirectionRef", "exif:GPSImgDirection",
    "exif:GPSMapDatum",       "exif:GPSDestLatitude",  "exif:GPSDestLongitude",  "exif:GPSDestBearingRef",
    "exif:GPSDestBearing",    "exif:GPSDestDistanceRef", "exif:GPSDestDistance", "exif:GPSProcessingMethod",
    "exif:GPSAreaInformation", "exif:GPSDifferencial"};

} // namespace

// Takes the date from the first of the three properties that exists, in the caller's order. A
// result of 0 means no date, whether the properties are missing, the content is null or the
// conversion threw.
TDateTime TXMP::DateFromProperties(const char* const (&names)[3], bool asGMT) {
    TMacroParam* p = nullptr;
    for (const char* name : names) {
        // The lookup wants the prefix and the full name: "exif:DateTimeOriginal" gives "exif" plus
        // the unchanged name.
        const std::string command(name);
        // The search ends at the first property found, before its content is looked at; a null
        // content then gives 0 and the later names are not tried.
        if ((p = FXMPDesign->FindIdCommand(command.substr(0, command.find(':')), command, true))) break;
    }
    if (!p || VarIsNull(p->Content())) return 0;
    try {
        p->SetDataType(TMacroParamDataType::dtDateTime);
        const Variant value = VarIsStr(p->Content()) ? ContentFromXMLValue(p, p->Content()) : p->Content();
        TDateTime result = value.AsDateTime();
        // With asGMT a photo taken at 14:00 in zone +2 comes back as 12:00. Without a known zone
        // the time stays as it is.
        if (asGMT) result -= ZoneDays(p);
        return result;
    } catch (const Exception&) {
        return 0;
    }
}

TDateTime TXMP::PhotoDate(bool asGMT) {
    static const char* const order[3] = {"exif:DateTimeOriginal", "exif:DateTimeDigitized", "tiff:DateTime"};
    return DateFromProperties(order, asGMT);
}

TDateTime TXMP::PhotoDateDigitized() {
    static const char* const order[3] = {"exif:DateTimeDigitized", "exif:DateTimeOriginal", "tiff:DateTime"};
    return DateFromProperties(order, false);
}

// A position needs both coordinates. A missing, null or empty property is replaced by the
// no-position text, so one comparison handles absence and the marker alike.
bool TXMP::HasGPS() {
    try {
        const std::string none = FloatToISOFloatString(90);
        auto text = [&](const char* name) {
            TMacroParam* p = FindDesignProperty(xmpns::Exif, name);
            if (!p || VarIsNull(p->Content()) || VarToStr(p->Content()).empty()) return none;
            return VarToStr(p->Content());
        };
        // "90" is as much the no-position value as the "+90" the number text gives.
        auto isNone = [&](const std::string& t) {
            if (t == none) return true;
            try {
                return ISOFloatStringToFloat(Trim(t)) == cNoGPSLatLon;
            } catch (const Exception&) {
                // Text the number conversion throws on, such as a coordinate with a hemisphere
                // letter, is not the marker and counts as present. Whether it can really be read
                // is decided later in ReadGPSStamp.
                return false;
            }
        };
        return !isNone(text("exif:GPSLatitude")) && !isNone(text("exif:GPSLongitude"));
    } catch (const Exception&) {
        return false;
    }
}

// Reads position, altitude and time independently, each with its own exception handling, so a
// broken altitude does not cost the caller the position. The outputs are set to their "none"
// values first and are therefore defined even when the result is false.
bool TXMP::ReadGPSStamp(double& latitude, double& longitude, double& altitude, double& dateTime, bool asGMT) {
    latitude = cNoGPSLatLon;
    longitude = cNoGPSLatLon;
    altitude = cNoGPSAltitude;
    dateTime = 0;
    // Without both coordinates nothing else is read, so altitude and time stay at their "none"
    // values even if the packet has them.
    if (!HasGPS()) return false;
    Owned<TGPSReadWrite> gps(Create<TGPSReadWrite>());
    bool refused = false;
    auto coordinate = [&](const char* name, double& value) {
        try {
            TMacroParam* p = FindDesignProperty(xmpns::Exif, name);
            if (!p || IsBlank(p->Content())) return;
            std::string text = VarToStr(p->Content());
            // These bytes are the UTF-8 form of the º sign. Text holding it loses the sign and its
            // spaces, "48.85º N" becoming "48.85N", and the result is stored back, so a mere read
            // can change the packet's content.
            if (text.find("\xC2\xBA") != std::string::npos) {
                text = StringReplace(text, "\xC2\xBA", "", {rfReplaceAll});
                text = StringReplace(text, " ", "", {rfReplaceAll});
                p->SetContent(text);
            }
            // A text that is no coordinate leaves no position at all, the other coordinate's neither.
            if (double read = 0; gps->TryReadCoordinate(text, true, read))
                value = read;
            else
                refused = true;
        } catch (const Exception&) {
        }
    };
    coordinate("exif:GPSLatitude", latitude);
    coordinate("exif:GPSLongitude", longitude);
    // Nor is a latitude past a pole.
    if (refused || !IsGPSPosition(latitude, longitude)) {
        latitude = cNoGPSLatLon;
        longitude = cNoGPSLatLon;
    }
    // The altitude itself carries no sign; a reference above 0 puts it below sea level. Reference
    // 1 with a value of 12.5 gives -12.5. A blank or unreadable reference stays 0 and leaves the
    // altitude positive.
    int64_t reference = 0;
    try {
        const Variant v = QuickGetProperty(xmpns::Exif, "exif:GPSAltitudeRef");
        if (!IsBlank(v)) reference = StrToInt64(Trim(VarToStr(v)));
    } catch (const Exception&) {
    }
    try {
        const Variant v = QuickGetProperty(xmpns::Exif, "exif:GPSAltitude");
        double value = 0;
        if (!IsBlank(v) && gps->XMPRat2Double(VarToStr(v), value)) altitude = reference > 0 ? -value : value;
    } catch (const Exception&) {
    }
    try {
        TMacroParam* p = FindDesignProperty(xmpns::Exif, "exif:GPSTimeStamp");
        if (p && !IsBlank(p->Content())) {
            const Variant& c = p->Content();
            if (VarIsStr(c)) {
                double zone = NoDateTimeZone;
                dateTime = ISODateStringToDateTime(VarToStr(c), zone);
                // The zone found in the text is stored on the parameter because ZoneDays reads it
                // from there a few lines on.
                p->SetDateTimeZone(zone);
            } else {
                dateTime = c.AsDateTime();
            }
            // 0 stands for "no time" and must not be shifted, or the zone would turn it into a
            // seemingly real one.
            if (dateTime != 0) dateTime += asGMT ? -ZoneDays(p) : ZoneDays(p);
        }
    } catch (const Exception&) {
    }
    // An altitude alone is enough for true, so callers must still compare the coordinates with
    // cNoGPSLatLon.
    return latitude != cNoGPSLatLon || longitude != cNoGPSLatLon || altitude != cNoGPSAltitude;
}

bool TXMP::GetGPSStamp(double& latitude, double& longitude, double& altitude, double& dateTime) {
    return ReadGPSStamp(latitude, longitude, altitude, dateTime, false);
}

// The time returned here fits SetGPSGMTStamp with an offset of 0, which is how LookupGPSAltitude
// carries it over.
bool TXMP::GetGPSGMTStamp(double& latitude, double& longitude, double& altitude, double& dateTime) {
    return ReadGPSStamp(latitude, longitude, altitude, dateTime, true);
}

// Has three outcomes: all three values being markers removes the stamp, an impossible position or
// altitude changes nothing, and anything else is written. gmtOffset is in hours and belongs to
// dateTime.
void TXMP::SetGPSGMTStamp(double latitude, double longitude, double altitude, double dateTime, double gmtOffset) {
    const bool noPosition = latitude == cNoGPSLatLon && longitude == cNoGPSLatLon && altitude == cNoGPSAltitude;
    // Two sets of markers are in use, and a set counts only when all three of its values match.
    // Both are tested before the range check, so that a request to clear cannot be dropped there.
    const bool invalid =
        latitude == cNoGPSCoordinate && longitude == cNoGPSCoordinate && altitude == cNoAltitude;
    if (noPosition || invalid) {
        RemoveGPS();
        return;
    }
    // A position past a pole or the date line, or not a number at all, is never written.
    if (!IsGPSPosition(latitude, longitude) || !IsGPSAltitude(altitude)) return;
    Owned<TGPSReadWrite> gps(Create<TGPSReadWrite>());
    QuickSetProperty(xmpns::Exif, "exif:GPSVersionID", "2.0.0.0");
    // The sign moves into the hemisphere letter: -33.9 is written as 33.9 with "S". Zero counts as
    // north, and as east for the longitude.
    QuickSetProperty(xmpns::Exif, "exif:GPSLatitude",
                     gps->Deg2XMPGpsPos(std::abs(latitude), latitude >= 0 ? "N" : "S"));
    QuickSetProperty(xmpns::Exif, "exif:GPSLongitude",
                     gps->Deg2XMPGpsPos(std::abs(longitude), longitude >= 0 ? "E" : "W"));
    // An altitude of -12.5 is split into reference 1 and value 12.5, which ReadGPSStamp joins
    // again.
    QuickSetProperty(xmpns::Exif, "exif:GPSAltitudeRef", altitude >= 0 ? 0 : 1);
    QuickSetProperty(xmpns::Exif, "exif:GPSAltitude", gps->XmpValue(std::abs(altitude)));
    // A dateTime of 0 means "now", taken with this machine's own offset while gmtOffset is
    // ignored. Otherwise 14:00 with an offset of 2 becomes 14:00 - 2 / 24 of a day = 12:00.
    const TDateTime gmt = dateTime == 0 ? Now() - GMTOffsetForDate(Now()) / 24 : dateTime - gmtOffset / 24;
    // Zone 0 marks the value as GMT already, so ZoneDays gives 0 and does not shift it again.
    if (TMacroParam* stamp = QuickSetProperty(xmpns::Exif, "exif:GPSTimeStamp", VarFromDateTime(gmt)))
        stamp->SetDateTimeZone(0);
    QuickSetProperty(xmpns::Exif, "exif:GPSMapDatum", "WGS-84");
}

// Expects local time. The offset is taken for the stamp's own date rather than today, so summer
// and winter time come out right.
void TXMP::AddGPSStamp(double latitude, double longitude, double altitude, double dateTime) {
    SetGPSGMTStamp(latitude, longitude, altitude, dateTime, GMTOffsetForDate(dateTime));
}

void TXMP::RemoveGPS() {
    for (const char* name : GPSProperties)
        if (TMacroParam* p = FindDesignProperty(xmpns::Exif, name)) p->Free();
}

// Writes each place name twice: as a flat property and as a field of the first LocationCreated
// element. True means the service answered, not that any name was filled in.
bool TXMP::GEOReverseLookup(double latitude, double longitude) {
    if (!InternetConnected()) return false;
    Owned<TGPSReadWrite> gps(Create<TGPSReadWrite>());
    Owned<TcvElement> place(Create<TcvElement>());
    // A failed look-up leaves the packet as it was.
    if (!gps->ReverseLookupGoogle(latitude, longitude, place.get(), false, false, false)) return false;
    TMacroParam* location = FindDesignProperty(IptcExt, "Iptc4xmpExt:LocationCreated");
    TMacroParam* element = nullptr;
    // Reuses the first element, so repeated look-ups update one location instead of piling up new
    // ones.
    auto firstElement = [](TMacroParam* node) {
        return node->HasArrayContent() && node->ArrayContent()->Count() > 0 ? node->ArrayContent()->Items(0)
                                                                           : node->AddArrayElement(Null());
    };
    auto setField = [&](const char* command, const Variant& value) {
        // If LocationCreated could not be added there is no element, and only the flat properties
        // are written.
        if (!element) return;
        if (TMacroParam* f = element->CustomParams()->SetCommandContent(command, command, value, true))
            f->SetEditState(esReplace);
    };
    if (location) {
        element = firstElement(location);
    } else if ((location = AddPropertyToDesign("Iptc4xmpExt:LocationCreated"))) {
        element = firstElement(location);
        // Set only for a location created here; an existing one keeps its own region.
        setField("Iptc4xmpExt:WorldRegion", "World");
    }
    if (location) location->SetEditState(esReplace);
    auto text = [&](const char* name) { return VarToStr(place->GetProp(name)); };
    auto write = [&](const std::string& value, const char* ns, const char* property, const char* field,
                     const std::string& fieldValue) {
        // A name missing from the answer leaves both old values standing, so an earlier city can
        // survive beside a new country.
        if (value.empty()) return;
        if (TMacroParam* p = QuickSetProperty(ns, property, value)) p->SetEditState(esReplace);
        setField(field, fieldValue);
    };
    write(text("Location"), IptcCore, "Iptc4xmpCore:Location", "Iptc4xmpExt:Sublocation", text("Location"));
    write(text("City"), xmpns::Photoshop, "photoshop:City", "Iptc4xmpExt:City", text("City"));
    write(text("State"), xmpns::Photoshop, "photoshop:State", "Iptc4xmpExt:ProvinceState", text("State"));
    // The flat property takes CountryCode3 and the field takes CountryCode. The test is on
    // CountryCode3: if that is empty, neither is written.
    write(text("CountryCode3"), IptcCore, "Iptc4xmpCore:CountryCode", "Iptc4xmpExt:CountryCode", text("CountryCode"));
    write(text("Country"), xmpns::Photoshop, "photoshop:Country", "Iptc4xmpExt:CountryName", text("Country"));
    return true;
}

bool TXMP::LookupGPSAltitude(double latitude, double longitude) {
    if (!InternetConnected()) return false;
    double lat = 0, lon = 0, alt = 0, stamp = 0;
    // Only the time is used from this read. It has to be fetched before the write below, which
    // replaces the whole stamp; with no time found, stamp is 0 and the current time is written.
    GetGPSGMTStamp(lat, lon, alt, stamp);
    Owned<TGPSReadWrite> gps(Create<TGPSReadWrite>());
    double altitude = 0;
    // Without an answer the stamp stays: a failed look-up is no height at sea level.
    if (!gps->TryLookupAltitude(latitude, longitude, altitude)) return false;
    SetGPSGMTStamp(latitude, longitude, altitude, stamp, 0);
    return true;
}

} // namespace zf
