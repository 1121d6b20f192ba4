// uGPSReadWrite: GPX files with their tracks, segments, points and waypoints, lists of positions, the
// coordinate conversions, the GPS tags of a picture, the place-name services and the position clipboard.
// Time shifts cross as TGPSDeltaTimeWrapper records; GPX files a script loads are read within the reader's
// own limits.

#include "framework/element_tree.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/gps/gpx.h"
#include "metadata/tif_tags.h"
#include "platform/script/gui/binding_kit.h"
#include "platform/script/library.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

// The time-shift record as scripts see it: seven signed 16-bit fields.
class TGPSDeltaTimeWrapper : public TatRecordWrapper {
    // Adds no members to the record wrapper. It gives the record a class of its own, so that
    // scripts can declare variables of that type.
    ZF_CLASS(TGPSDeltaTimeWrapper, TatRecordWrapper)
};

ZF_IMPLEMENT_CLASS(TGPSDeltaTimeWrapper)

namespace u_gps_read_write_library {

using namespace model_binding;

namespace {

// The order matters: entry i here names the member at entry i of kDeltaMembers, and both
// conversion loops run over the seven pairs. A new field needs a change in both tables and in both
// loop limits.
constexpr const char* kDeltaFields[] = {"Year", "Month", "Day", "Hour", "Minute", "Second", "MilliSecond"};

int16_t TGPSDeltaTime::*const kDeltaMembers[] = {&TGPSDeltaTime::Year,   &TGPSDeltaTime::Month,
                                                 &TGPSDeltaTime::Day,    &TGPSDeltaTime::Hour,
                                                 &TGPSDeltaTime::Minute, &TGPSDeltaTime::Second,
                                                 &TGPSDeltaTime::MilliSecond};

std::vector<std::pair<std::string, Variant>> DeltaFields(const TGPSDeltaTime& delta) {
    std::vector<std::pair<std::string, Variant>> fields;
    // Each 16-bit field is widened to a 32-bit integer for the script, which keeps its sign.
    for (int i = 0; i < 7; ++i) fields.emplace_back(kDeltaFields[i], static_cast<int32_t>(delta.*kDeltaMembers[i]));
    return fields;
}

// Fills a new TGPSDeltaTimeWrapper, not a plain record wrapper, so that the result fits the
// variables scripts declare. The delta is copied, and later changes to the wrapper do not reach
// it.
Variant CreateFromRecord(const TGPSDeltaTime& delta) {
    return TatRecordWrapper::Make(Create<TGPSDeltaTimeWrapper>(), DeltaFields(delta));
}

// A missing wrapper is the script's error.
TGPSDeltaTime ToRecord(const Variant& wrapper) {
    // Nil has to be caught before TatRecordWrapper::Of, which needs an object to refer to. With no
    // class given, any object passes this test.
    if (!ValueAsObject(wrapper, static_cast<TClass>(nullptr), true)) RaiseScriptError("A delta time wrapper is expected, not nil");
    TatRecordWrapper& w = TatRecordWrapper::Of(wrapper);
    TGPSDeltaTime delta;
    // Fields are read by name and cut to 16 bits, so each belongs in -32768 to 32767: -5 passes
    // unchanged, 40000 would arrive as -25536.
    for (int i = 0; i < 7; ++i) delta.*kDeltaMembers[i] = static_cast<int16_t>(ValueAsInteger(w[kDeltaFields[i]]));
    return delta;
}

// Lists are bound under XOM's TXOMClass, while ObjectClass binds the single items under
// TXOMObject, so the two helpers are not interchangeable.
template <class Ls, class I>
TatClass* ListClass(TatLibrary& lib, const char* name) {
    return BindList<Ls, I>(lib, name, bindlib::ClassOfLibrary("XOM", "TXOMClass"));
}

TatClass* ObjectClass(TatLibrary& lib, const char* name, TClass cls) {
    return lib.BindClass(name, bindlib::ClassOfLibrary("XOM", "TXOMObject"), cls);
}

// ShiftTimes and ShiftDelta of a GPX object.
template <class T>
void BindShifts(TatClass* c, const char* shiftTimes = "ShiftTimes") {
    Method(c, shiftTimes, [](T* o, double days) {
        // The member is called ShiftTimes in some classes and ShiftTime in others. The choice is
        // made when the template is compiled, so the branch that does not fit T is discarded and
        // need not compile.
        if constexpr (requires { o->ShiftTimes(days); })
            o->ShiftTimes(days);
        else
            o->ShiftTime(days);
    });
    // The delta comes in as a plain Variant because only ToRecord can unpack it. ToRecord raises
    // on nil before the object is shifted.
    Method(c, "ShiftDelta", [](T* o, const Variant& delta) { o->ShiftDelta(ToRecord(delta)); });
}

void BindLocations(TatLibrary& lib) {
    TatClass* location = ObjectClass(lib, "TGPSLocation", TGPSLocation::StaticClass());
    Method<&TGPSLocation::HasGPS>(location, "HasGPS");
    Method<&TGPSLocation::HasGEOLocation>(location, "HasGEOLocation");
    Property<&TGPSLocation::Tag, &TGPSLocation::SetTag>(location, "Tag");
    Property<&TGPSLocation::Caption>(location, "Caption");
    TatClass* locations = ListClass<TGPSLocations, TGPSLocation>(lib, "TGPSLocations");
    Method<&TGPSLocations::AddLocation>(locations, "AddLocation");
}

void BindTracks(TatLibrary& lib) {
    // A track point keeps the singular script name; the other classes take the default ShiftTimes.
    BindShifts<TGPSTrackPoint>(ObjectClass(lib, "TGPSTrackPoint", TGPSTrackPoint::StaticClass()), "ShiftTime");
    TatClass* points = ListClass<TGPSTrackPoints, TGPSTrackPoint>(lib, "TGPSTrackPoints");
    Method<&TGPSTrackPoints::FindTrackPointsForZuluTime>(points, "FindTrackPointsForZuluTime");

    TatClass* segment = ObjectClass(lib, "TGPSTrackSegment", TGPSTrackSegment::StaticClass());
    BindShifts<TGPSTrackSegment>(segment);
    Method<&TGPSTrackSegment::FirstTrackPoint>(segment, "FirstTrackPoint");
    Method<&TGPSTrackSegment::LastTrackPoint>(segment, "LastTrackPoint");
    TatClass* segments = ListClass<TGPSTrackSegments, TGPSTrackSegment>(lib, "TGPSTrackSegments");
    Method<&TGPSTrackSegments::FindTrackSegmentForZuluTime>(segments, "FindTrackSegmentForZuluTime");

    TatClass* track = ObjectClass(lib, "TGPSTrack", TGPSTrack::StaticClass());
    BindShifts<TGPSTrack>(track);
    Method<&TGPSTrack::FirstTrackPoint>(track, "FirstTrackPoint");
    Method<&TGPSTrack::LastTrackPoint>(track, "LastTrackPoint");
    TatClass* tracks = ListClass<TGPSTracks, TGPSTrack>(lib, "TGPSTracks");
    Method<&TGPSTracks::FindTrackForZuluTime>(tracks, "FindTrackForZuluTime");
}

void BindGPX(TatLibrary& lib) {
    BindShifts<TGPSWaypoint>(ObjectClass(lib, "TGPSWaypoint", TGPSWaypoint::StaticClass()));
    // The result is not kept, as this list needs nothing beyond the members that BindList gives
    // it.
    ListClass<TGPSWaypoints, TGPSWaypoint>(lib, "TGPSWaypoints");
    TatClass* gpx = ObjectClass(lib, "TGPX", TGPX::StaticClass());
    Method<&TGPX::Clear>(gpx, "Clear");
    Method<&TGPX::LoadGPXFile>(gpx, "LoadGPXFile");
    BindShifts<TGPX>(gpx);
    Method<&TGPX::FindCoordinatesForZuluTimeStamp>(gpx, "FindCoordinatesForZuluTimeStamp");
    Method<&TGPX::FindCoordinatesForTimezoneTimeStamp>(gpx, "FindCoordinatesForTimezoneTimeStamp");
    Method<&TGPX::FindCoordinatesForLocalTimeStamp>(gpx, "FindCoordinatesForLocalTimeStamp");
    Property<&TGPX::TagString, &TGPX::SetTagString>(gpx, "TagString");
    TatClass* gpxs = ListClass<TGPXs, TGPX>(lib, "TGPXs");
    Method<&TGPXs::FindTag>(gpxs, "FindTag");
}

using G = TGPSReadWrite;

void BindConversions(TatClass* c) {
    Method<&G::Deg2GpsPos>(c, "Deg2GpsPos");
    Method<&G::Deg2XMPGpsPos>(c, "Deg2XMPGpsPos");
    Method<&G::GpsPos2Deg>(c, "GpsPos2Deg");
    Method<&G::GPSStrToFloat>(c, "GPSStrToFloat");
    // The members bound through NotNil take objects to read from or write to, unlike the plain
    // conversions around them.
    Method(c, "ReadGpsPos", NotNil<&G::ReadGpsPos>());
    Method(c, "StoreValue", NotNil<&G::StoreValue>());
    Method(c, "WriteByteValue", NotNil<&G::WriteByteValue>());
    Method(c, "WriteGpsPos", NotNil<&G::WriteGpsPos>());
    Method(c, "WriteTimeValue", NotNil<&G::WriteTimeValue>());
    Method<&G::XMPGpsPos2Deg>(c, "XMPGpsPos2Deg");
    Method<&G::XMPRat2Double>(c, "XMPRat2Double");
    Method<&G::XmpValue>(c, "XmpValue");
    Method<&G::DistanceBetween2Points>(c, "DistanceBetween2Points");
    // Latitude and longitude are references, so the computed point goes back into the script's own
    // variables. The object is ignored, since the member is called through the class.
    Method(c, "MiddlePoint", [](G*, double lat1, double lon1, double lat2, double lon2, double& latitude,
                                double& longitude, float fraction) {
        G::MiddlePoint(lat1, lon1, lat2, lon2, latitude, longitude, fraction);
    });
    Method<&G::TifGPSCoord2Deg>(c, "TifGPSCoord2Deg");
    Method<&G::TifGPSCoord2XMPGps>(c, "TifGPSCoord2XMPGps");
    Method<&G::LatDirection>(c, "LatDirection");
    Method<&G::LonDirection>(c, "LonDirection");
    Method<&G::DegToString>(c, "DegToString");
    Method<&G::LatToString>(c, "LatToString");
    Method<&G::LonToString>(c, "LonToString");
    Method(c, "XMPGpsDateTime", [](G* o, const std::string& date, const std::string& time) {
        // Turns the result into a date value, so the script receives a date and not a bare number.
        return VarFromDateTime(o->XMPGpsDateTime(date, time));
    });
}

void BindLookUps(TatClass* c) {
    // The element receives the answer, so it passes through Needed before the look-up starts.
    // ReverseLookup below is the exception.
    Method(c, "FindWikiLocation", [](G* o, double latitude, double longitude, TcvElement* e, double limit) {
        return o->FindWikiLocation(latitude, longitude, Needed(e), limit);
    });
    Method(c, "FindCountryDetails", [](G* o, const std::string& code, TcvElement* e) { return o->FindCountryDetails(code, Needed(e)); });
    Method(c, "FindTimeZoneOffset", [](G* o, double latitude, double longitude, TcvElement* e) {
        return o->FindTimeZoneOffset(latitude, longitude, Needed(e));
    });
    Method(c, "DownloadCountries", [](G* o, TcvElement* e) { return o->DownloadCountries(Needed(e)); });
    // The element is the script's: it is filled, and the same reference goes back.
    Method(c, "ReverseLookup", [](G* o, double latitude, double longitude, TcvElement*& e, bool withWiki) {
        // A nil element answers False at once: the && stops before the look-up is made, so no
        // error is raised.
        return e && o->ReverseLookup(latitude, longitude, e, withWiki);
    });
    Method(c, "ReverseLookupGoogle", [](G* o, double latitude, double longitude, TcvElement*& e, bool withWiki,
                                        bool addressOnly, bool withAltitude) {
        // The element is a reference to the script's variable, as in ReverseLookup, but here it
        // goes through Needed and is not tested for an answer of False.
        return o->ReverseLookupGoogle(latitude, longitude, Needed(e), withWiki, addressOnly, withAltitude);
    });
    Method<&G::LookupAltitude>(c, "LookupAltitude");
    Method<&G::FindLocation>(c, "FindLocation");
    Method<&G::LookupLocation>(c, "LookupLocation");
    Method(c, "FindLocationAlternatives", [](G* o, const std::string& address, TcvElement* e, const std::string& filter) {
        return o->FindLocationAlternatives(address, Needed(e), filter);
    });
}

// The clipboard is the display's: its members run on the main thread only.
void BindClipboard(TatClass* c) {
    Method(c, "CopyToClipboard", [](G* o, double latitude, double longitude, double altitude) {
        // Comes first in each clipboard member, so that a call from another thread is stopped
        // before the clipboard is touched.
        script_gui::CheckThread();
        o->CopyToClipboard(latitude, longitude, altitude);
    });
    Method(c, "CopyToClipboardFull", [](G* o, double latitude, double longitude, double altitude,
                                        const std::string& location, const std::string& city, const std::string& state,
                                        const std::string& code, const std::string& country, TcvElement* more) {
        script_gui::CheckThread();
        // The additional element is passed as given, so a script may leave it nil.
        o->CopyToClipboardFull(latitude, longitude, altitude, location, city, state, code, country, more);
    });
    Method(c, "CanPaste", [](G* o) {
        script_gui::CheckThread();
        return o->CanPaste();
    });
    Method(c, "PasteFromClipboard", [](G* o, double& latitude, double& longitude, double& altitude) {
        script_gui::CheckThread();
        // The three coordinates are references, so what the member writes to them lands in the
        // script's variables, and the result is handed back beside them.
        return o->PasteFromClipboard(latitude, longitude, altitude);
    });
    Method(c, "PasteFromClipboardFull", [](G* o, double& latitude, double& longitude, double& altitude,
                                           std::string& location, std::string& city, std::string& state,
                                           std::string& code, std::string& country, TcvElement*& more) {
        script_gui::CheckThread();
        // All nine values are references, the element included, so the member can also put another
        // element into the script's variable.
        return o->PasteFromClipboardFull(latitude, longitude, altitude, location, city, state, code, country, more);
    });
}

void BindUnit(TatLibrary& lib) {
    lib.BindMethod("InvertGPSDeltaTime", 1, true,
                   [](VM& vm) { vm.SetResult(CreateFromRecord(InvertGPSDeltaTime(ToRecord(vm.ArgValue(0))))); });
    // The format is asked for at each read. Going through uint32_t before widening keeps a value
    // with its top bit set positive: 0x80000000 reads as 2147483648.
    lib.AddVariable("gGeoClipbrdFormat", [] { return Variant(static_cast<int64_t>(static_cast<uint32_t>(GeoClipbrdFormat()))); },
                    [](const Variant&) { RaiseScriptError("The clipboard format is the display's and cannot be changed"); });
    // This is the program's own global, not a copy, so an assignment takes effect outside the
    // script too and nothing here puts the old value back.
    lib.AddVariable("gUse2CharCountryCode", [] { return Variant(gUse2CharCountryCode); },
                    [](const Variant& v) { gUse2CharCountryCode = v.AsBoolean(); });
    // Every read is a new wrapper; the zero delta itself stays as it is.
    lib.AddVariable("NullDelta", [] { return CreateFromRecord(NullDelta); },
                    [](const Variant&) { RaiseScriptError("NullDelta is the zero delta and cannot be changed"); });
    EnumConstants(lib, {"gssDecimal", "gssXMP", "gssDegrees", "gssPopular"});
    lib.BindConstant("cNoGPSAltitude", 0);
    lib.BindConstant("cNoGPSLatLon", 90);
    lib.BindConstant("cNoAltitude", -9999);
    lib.BindConstant("cNoGPSCoordinate", -360);
}

void InitUGPSReadWrite(TatLibrary& lib) {
    BindLocations(lib);
    BindTracks(lib);
    BindGPX(lib);
    // Scripts declare variables of the record's wrapper class; they get its objects from the library.
    lib.BindClass("TGPSDeltaTimeWrapper", nullptr, TGPSDeltaTimeWrapper::StaticClass());
    // The reader is bound without a script parent, and the three groups after it add their members
    // to this one class object.
    TatClass* readWrite = lib.BindClass("TGPSReadWrite", nullptr, G::StaticClass());
    Constructor<G>(readWrite);
    BindConversions(readWrite);
    BindLookUps(readWrite);
    BindClipboard(readWrite);
    BindUnit(lib);
}

} // namespace
} // namespace u_gps_read_write_library

void RegisterUGPSReadWriteLibrary() {
    RegisterBindingLibrary("uGPSReadWrite", &u_gps_read_write_library::InitUGPSReadWrite);
}

} // namespace zf
