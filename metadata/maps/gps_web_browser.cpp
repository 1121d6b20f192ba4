/*
 * Runs a map page inside an embedded browser and keeps it in step with the marker objects held
 * here. Commands go out as script calls and answers are read back from the page's ReturnValue
 * variable, while the user's actions arrive as queued events that HandleEvent sorts by name.
 * StartMap loads the page, DocumentComplete waits for its "mapstarted" event, and InitView then
 * sets the view and shows the markers. A marker and its page copy share a GUID, and OnMap tells
 * whether that copy exists. Edited markers stay in FChangedMarkers until SaveMarker or
 * RevertMarker settles them. Address lookups are queued on FLookupService or run at once.
 */
#include "metadata/maps/gps_web_browser.h"

#include <algorithm>
#include <cctype>

#include "framework/element_tree.h"
#include "framework/file_system.h"
#include "framework/flag_scope.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "helpers/calendar_units.h"
#include "helpers/html_coding.h"
#include "helpers/number_texts.h"
#include "helpers/processes.h"
#include "helpers/settings_access.h"
#include "helpers/system_info.h"
#include "helpers/ui/message_dialogs.h"
#include "metadata/maps/reverse_lookup_service.h"
#include "model/image_item.h"
#include "model/item_macros.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/lists.h"
#include "rtl/string_utils.h"
#include "rtl/variant.h"

namespace zf {

ZF_PUBLISHED(TcvGPSWebBrowser) {
    using T = TcvGPSWebBrowser;
    c.Property("AutoRestore", &T::AutoRestore, &T::SetAutoRestore);
    c.Property("AcceptDropFiles", &T::AcceptDropFiles, &T::SetAcceptDropFiles);
    c.Property("AutoReverseLookup", &T::AutoReverseLookup, &T::SetAutoReverseLookup);
    c.Property("GPSLanguage", &T::GPSLanguage, &T::SetGPSLanguage);
}

namespace {

// InfoHTML returns this for a marker without a position, and the OnHTMLInfoForMarker handler is
// not asked then.
const char* const cNoGPSInfo =
    "<span style=\"font-family: arial,verdana; font-size: 8pt;\"><b>No GPS Information</b></span>";
// Also serves as a mark: InfoHTML compares the handler's result with this text, and only an
// unchanged template is filled in. A macro name ends at the first character that is neither a
// letter, a digit nor a colon, so "%ImageGPSLatitude,%ImageGPSLongitude" holds two macros with a
// plain comma between them.
const char* const cInfoTemplate =
    "<span style=\"font-family: arial,verdana; font-size: 8pt;\"><b>%xmp:dc:title</b><br/><small><i>"
    "%ImageGPSLatitude,%ImageGPSLongitude (%ImageGPSAltitude)</i></small><br/>%xmp:photoshop:Headline"
    "%xmp:dc:description<div style=\"float: left; padding: 3px;\"><table><tr><td colspan=\"2\">%thumbnail</td>"
    "</tr><tr><td><b>Location</b></td><td>%xmp:Iptc4xmpCore:Location</td></tr><tr><td><b>City    </b></td><td>"
    "%xmp:photoshop:City</td></tr><tr><td><b>State   </b></td><td>%xmp:photoshop:State</td></tr><tr><td><b>"
    "Country </b></td><td>%xmp:photoshop:Country (%xmp:Iptc4xmpCore:CountryCode)</td></tr></table></div></span>";

// The tile addresses when the settings name none: the public map of the free world map project.
const char* const cDefaultTileURL = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
const char* const cDefaultAttribution = "&copy; OpenStreetMap contributors";

// Short forms for building script calls. Q escapes a text for use inside a script string but adds
// no quotes, so the callers write those themselves.
std::string F(double x) { return TxomWebBrowser::FloatText(x); }
std::string Q(const std::string& s) { return TxomWebBrowser::ScriptText(s); }
std::string B(bool b) { return TxomWebBrowser::BoolText(b); }

// The two kinds whose changed state is sent to the page, the same two as in
// cLocationAndImageKinds.
bool IsLocationOrImage(const TcvGPSMarker* m) {
    return m->MarkerType() == imtLocation || m->MarkerType() == imtPin;
}

// Reads a number from the settings, an event or a JSON answer. Empty, null and unreadable values
// give the fallback, so one damaged setting cannot stop the map from starting.
double NumberOf(const Variant& v, double fallback) {
    if (VarIsEmpty(v) || VarIsNull(v)) return fallback;
    try {
        // Texts in the invariant form; numbers and the settings' date-typed doubles as they are.
        if (VarIsStr(v)) return StrToFloat(Trim(VarToStr(v)), ISOFormatSettings());
        return v.AsDouble();
    } catch (const Exception&) {
        return fallback;
    }
}

} // namespace

// These names also build the names of the tile settings and address parameters: NORMAL gives the
// setting "TileURL_NORMAL" and the parameter "TileNORMAL". Changing one would cut off tile
// addresses already stored under it.
std::string MapTypeName(TcvGPSMapType type) {
    switch (type) {
    case gmtNormal: return "NORMAL";
    case gmtSattelite: return "SATELLITE";
    case gmtHybrid: return "HYBRID";
    case gmtTerrain: return "PHYSICAL";
    case gmtEarth: return "SATELLITE_3D";
    }
    // Reached only by a value outside the enum.
    return "NORMAL";
}

TcvGPSWebBrowser::TcvGPSWebBrowser(TComponent* owner) : TxomEventWebBrowser(owner) {}

TcvGPSWebBrowser* TcvGPSWebBrowser::CreateParented(TComponent* owner, TWinControl* parent) {
    auto* panel = Create<TcvGPSWebBrowser>(owner);
    panel->SetParent(parent);
    return panel;
}

TcvGPSWebBrowser::~TcvGPSWebBrowser() = default;

// Builds the services, the marker lists and the search marker. The methods below use FMarkers and
// FChangedMarkers without a null test, so they need this to have run.
void TcvGPSWebBrowser::AfterConstruction() {
    TxomEventWebBrowser::AfterConstruction();
    FGPSLanguage = WindowsCountryISO();
    FLookupService = Create<TcvGPSReverseLookupService>(nullptr);
    // The service keeps a pointer back to this panel, which BeforeDestruction has to take away
    // again.
    FLookupService->SetMapPanel(this);
    FLookupService->SetTitle("GPS Reverse Lookup Service");
    FLookupService->SetMaxThreads(InstalledProcessors());
    FSequentialService = Create<TxomThreadService>(nullptr);
    FSequentialService->SetTitle("GPS Sequential Service");
    // With one thread the jobs of this service run one after another, unlike the lookups above,
    // which may use as many threads as there are processors.
    FSequentialService->SetMaxThreads(1);
    FPageFolder = DefaultResourceDir() + "GPS/";
    FMarkers = Create<TcvGPSMarkers>(nullptr, "Markers");
    FChangedMarkers = Create<TcvChangedGPSMarkers>(nullptr, "ChangedMarkers");
    // The search marker is not a member of FMarkers. Loops over that list therefore miss it, and
    // FindMarker, InitView and CollectByView handle it separately.
    FSearchMarker = Create<TcvGPSMarker>(nullptr);
    FSearchMarker->SetName("Search");
    // The fixed GUID lets page events that name the search marker be matched by FindMarker.
    FSearchMarker->SetGUID(cSearchMarkerGUID);
    FSearchMarker->SetPosition(52.1234, 4.1234);
    FSearchMarker->SetRadius(cNoMarkerRadius);
    FSearchMarker->SetVisible(false);
    FSearchMarker->SetClickable(true);
    // Setting the kind also decides Draggable, so an explicit SetDraggable would have to come
    // after this line.
    FSearchMarker->SetMarkerType(imtSearch);
}

void TcvGPSWebBrowser::BeforeDestruction() {
    FreeAndNil(FSearchMarker);
    FreeAndNil(FMarkers);
    FreeAndNil(FChangedMarkers);
    // The panel is detached first, so the service holds no pointer to it during its own
    // destruction.
    if (FLookupService) FLookupService->SetMapPanel(nullptr);
    FreeAndNil(FLookupService);
    FreeAndNil(FSequentialService);
    TxomEventWebBrowser::BeforeDestruction();
}

// --- page and queue ----------------------------------------------------------------------------------------
std::string TcvGPSWebBrowser::PageAddress() const {
    std::string address = "file:///" + URLEncode(FPageFolder) + "GPSPanel.html";
    address = StringReplace(address, "\\", "/", {rfReplaceAll});
    address = StringReplace(address, "%2F", "/", {rfReplaceAll});
    address = StringReplace(address, "file:////", "file:///", TReplaceFlags{});
    address += "?GoogleLanguage=" + URLEncode(UILanguageShort());
    // gmtEarth gets no tile address. Only NORMAL has a default; the other three are left out of
    // the address when the settings name nothing for them.
    for (TcvGPSMapType type : {gmtNormal, gmtSattelite, gmtHybrid, gmtTerrain}) {
        const std::string name = MapTypeName(type);
        const std::string fallback = type == gmtNormal ? cDefaultTileURL : "";
        const std::string url = VarToStr(ReadFromRegistry(cMapSettingsKey, "TileURL_" + name, fallback));
        if (!url.empty()) address += "&Tile" + name + "=" + URLEncode(url);
    }
    address += "&Attribution=" +
               URLEncode(VarToStr(ReadFromRegistry(cMapSettingsKey, "TileAttribution", cDefaultAttribution)));
    return address;
}

// True only when this call requested the page. A second call returns false, and so does a call
// without a connection, but the latter leaves FPageRequested unset, so the user can connect and
// try again.
bool TcvGPSWebBrowser::StartMap() {
    if (FPageRequested) return false;
    if (!InternetConnected()) {
        ShowMessageDlgSub(TranslateText("Please connect to the Internet if you wish to use the map."),
                          TranslateText("This feature uses the Google Maps web service for controlling the map."));
        return false;
    }
    Navigate(PageAddress());
    FPageRequested = true;
    return true;
}

// Code sent while the panel is updating is dropped, not kept for later. Whoever changes markers
// during an update has to refresh them on the page afterwards.
void TcvGPSWebBrowser::ExecScript(const std::string& code) {
    if (IsUpdating()) return;
    TxomEventWebBrowser::ExecScript(code);
}

void TcvGPSWebBrowser::DocumentComplete(const std::string& url) {
    // While updating or already reading the queue, an answer would be the previous one: no polling then.
    if (!IsUpdating() && !InEvents()) {
        // Marks the queue as being read, so a DocumentComplete that arrives during this loop, for
        // instance through a handler of OnMapStarted, does not start polling as well.
        TFlagScope guard(FInEvents, true);
        // Takes events off the queue until "mapstarted" is found. Events before it are discarded,
        // while those after it stay queued, because FMapStarted then ends the loop.
        while (!FMapStarted && HasEngine() && PollEvent()) {
            if (VarToStr(CurrentEvent()->GetProp("name")) != "mapstarted") continue;
            FMapStarted = true;
            // The view and the markers are set up before the OnMapStarted handlers run, so these
            // find the map in its starting state and can still change it.
            InitView();
            DoMapStarted();
        }
    }
    // Asked again because the handlers above may have begun an update. The call then goes straight
    // to TxomWebBrowser and passes over the version that reads events.
    if (IsUpdating()) {
        TxomWebBrowser::DocumentComplete(url);
        return;
    }
    TxomEventWebBrowser::DocumentComplete(url);
}

// Chooses the starting view and then puts the markers on the page. A latitude of 90 means "not
// set", both in the stored bounds and in FInitialPosition, so it cannot be used as a real starting
// place.
void TcvGPSWebBrowser::InitView() {
    ExecScript("document.body.parentElement.style.overflow = \"hidden\";");
    TcvGPSBounds restored{{90, 90, 0}, {90, 90, 0}};
    int zoom = 4;
    if (FAutoRestore) {
        restored.TopLeft.Latitude = NumberOf(ReadFromRegistry(cMapSettingsKey, "BoundsTL_Lat", 90.0), 90);
        restored.TopLeft.Longitude = NumberOf(ReadFromRegistry(cMapSettingsKey, "BoundsTL_Lon", 90.0), 90);
        restored.BottomRight.Latitude = NumberOf(ReadFromRegistry(cMapSettingsKey, "BoundsBR_Lat", 90.0), 90);
        restored.BottomRight.Longitude = NumberOf(ReadFromRegistry(cMapSettingsKey, "BoundsBR_Lon", 90.0), 90);
        zoom = static_cast<int>(NumberOf(ReadFromRegistry(cMapSettingsKey, "BoundsZoom", 4), 4));
        ReadFromRegistry(cMapSettingsKey, "MapType", "NORMAL");
    }
    // Taken when nothing is to be restored or when stored bounds exist. An initial position wins
    // over stored bounds and zooms to 18. With neither of them the page keeps the view it opened
    // with.
    if (!FAutoRestore || restored.TopLeft.Latitude != 90) {
        if (FInitialPosition.Latitude != 90) {
            SetCenter(FInitialPosition);
            SetZoom(18);
        } else if (FAutoRestore) {
            SetMapBounds(restored);
            // Sent after the bounds, so that the stored zoom has the last word.
            SetZoom(zoom);
        }
        if (FPendingMarker) {
            FPendingMarker->SetVisible(true);
            ShowMarkerOnMap(FPendingMarker);
        }
    } else if (FInitialPosition.Latitude != 90) {
        SetCenter(FInitialPosition);
    } else {
        SetCenter({40.689376, -74.044465, 0});
    }
    ReshowMarkers();
    // ReshowMarkers walks FMarkers only, so the search marker needs a call of its own.
    UpdateMarker(FSearchMarker);
}

// A missing or unreadable value counts as 0, so a caller that must tell "absent" from zero has to
// use FindProp first, as HandleEvent does for the radius.
double TcvGPSWebBrowser::EventNumber(const std::string& name) {
    return NumberOf(CurrentEvent()->GetProp(name), 0);
}

// Finds the marker whose GUID the event carries in "value". An unknown GUID throws instead of
// giving null, so the branches of HandleEvent can use the result without a test.
TcvGPSMarker* TcvGPSWebBrowser::EventMarker() {
    const std::string id = VarToStr(CurrentEvent()->GetProp("value"));
    TcvGPSMarker* m = FindMarker(id);
    if (!m) throw Exception("missing marker " + id);
    return m;
}

void TcvGPSWebBrowser::HandleEvent() {
    TxomEventWebBrowser::HandleEvent();
    TcvElement* e = CurrentEvent();
    const std::string name = VarToStr(e->GetProp("name"));
    if (name == "markerChanged") {
        TcvGPSMarker* m = EventMarker();
        // Has to come before the new radius and position are written: Track copies the marker as
        // it is at this moment. Called later, it would keep the moved position, and RevertMarker
        // would have nothing to go back to.
        MarkChanged(m);
        const double latitude = EventNumber("latitude");
        const double longitude = EventNumber("longitude");
        // The page may leave the radius out; the marker then keeps the one it has.
        if (e->FindProp("radius")) {
            const double radius = EventNumber("radius");
            if (radius != m->Radius()) m->SetRadius(radius);
        }
        m->SetPosition(latitude, longitude);
        DoMarkerChanged(m);
        // The lookup is only queued, so the handlers have already been told of the new position
        // when the address arrives.
        if (FAutoReverseLookup) ReverseLookupMarker(m, true, true);
    } else if (name == "markerRightClick") {
        DoMarkerRightClick(EventMarker());
    } else if (name == "mapRightClick") {
        TcvGPSCoordinates pos;
        pos.Latitude = EventNumber("latitude");
        pos.Longitude = EventNumber("longitude");
        DoMapRightClick(pos);
    } else if (name == "markerSelected") {
        TcvGPSMarker* m = EventMarker();
        // A track marker is ignored: no focus, no info window and no OnMarkerSelected.
        if (m->MarkerType() == imtTrack) return;
        if (m->MarkerType() == imtPin) FocusMarker(m);
        if (m != FSearchMarker) OpenInfoWindow(m);
        DoMarkerSelected(m);
    } else if (name == "markerInfo") {
        TcvGPSMarker* m = EventMarker();
        TcvGPSCoordinates c;
        c.Latitude = EventNumber("latitude");
        c.Longitude = EventNumber("longitude");
        // Uses the coordinates from the event, not the marker's own, and asks for the full lookup,
        // not the quick one.
        ReverseLookup(c, m, true, false);
    } else if (name == "mapBoundsChanged") {
        TcvGPSBounds b;
        // The corners are filled to suit the argument order of SetMapBounds. When InitView hands
        // the stored values back, the call gets latitudeSW and longitudeSW as its first pair, and
        // latitudeNE and longitudeNE as its second.
        b.TopLeft.Latitude = EventNumber("latitudeSW");
        b.TopLeft.Longitude = EventNumber("longitudeNE");
        b.BottomRight.Latitude = EventNumber("latitudeNE");
        b.BottomRight.Longitude = EventNumber("longitudeSW");
        // Writes the settings that InitView reads at the next start, so the names must match in
        // both places. The event below is raised whether or not they are written.
        if (FAutoRestore) {
            WriteToRegistry(cMapSettingsKey, "BoundsTL_Lat", b.TopLeft.Latitude);
            WriteToRegistry(cMapSettingsKey, "BoundsTL_Lon", b.TopLeft.Longitude);
            WriteToRegistry(cMapSettingsKey, "BoundsBR_Lat", b.BottomRight.Latitude);
            WriteToRegistry(cMapSettingsKey, "BoundsBR_Lon", b.BottomRight.Longitude);
            WriteToRegistry(cMapSettingsKey, "BoundsZoom", static_cast<int>(EventNumber("zoom")));
            WriteToRegistry(cMapSettingsKey, "MapType", VarToStr(e->GetProp("mapType")));
        }
        DoMapBoundsChanged(b);
    } else {
        LogEvent("unknown event " + name);
    }
}

// --- view --------------------------------------------------------------------------------------------------
void TcvGPSWebBrowser::SetCenter(const TcvGPSCoordinates& c) {
    // Like the other view commands, this does nothing unless CanCall agrees, and the request is
    // not remembered.
    if (CanCall()) ExecScript("mapSetCenter(" + F(c.Latitude) + ", " + F(c.Longitude) + ")");
}
void TcvGPSWebBrowser::SetZoom(int level) {
    if (CanCall()) ExecScript("mapSetZoom(" + IntToStr(level) + ")");
}
void TcvGPSWebBrowser::SetMinZoom(int level) {
    if (CanCall()) ExecScript("mapSetMinZoom(" + IntToStr(level) + ")");
}
void TcvGPSWebBrowser::SetMapBounds(const TcvGPSBounds& b) {
    // The corners are crossed over into two other corners. With TopLeft 52, 4 and BottomRight 51,
    // 5 the call is mapSetBounds(52, 5, 51, 4): first the upper latitude with the right longitude,
    // then the lower latitude with the left one.
    if (CanCall())
        ExecScript("mapSetBounds(" + F(b.TopLeft.Latitude) + ", " + F(b.BottomRight.Longitude) + ", " +
                   F(b.BottomRight.Latitude) + ", " + F(b.TopLeft.Longitude) + ")");
}
void TcvGPSWebBrowser::SetMapType(const std::string& name) {
    if (CanCall()) ExecScript("mapSetMapType(\"" + Q(name) + "\")");
}
std::string TcvGPSWebBrowser::GetMapType() {
    if (!CanCall()) return "";
    // The script leaves its answer in the page variable ReturnValue. It has to be read directly
    // after the call, before another query replaces it.
    ExecScript("mapGetMapType()");
    return GetVariable("ReturnValue");
}
int TcvGPSWebBrowser::GetZoom() {
    if (!CanCall()) return 0;
    ExecScript("mapGetZoom()");
    const std::string answer = Trim(GetVariable("ReturnValue"));
    // An answer that is not a number gives 0, the same result as when the page cannot be called,
    // so 0 does not prove a zoom level of 0.
    if (!IsValidNumberString(answer, false)) return 0;
    return static_cast<int>(NumberOf(Variant(answer), 0));
}
// Without an answer c stays as the caller set it, and a coordinate missing from the answer keeps
// its old value. The altitude is not touched.
void TcvGPSWebBrowser::GetCenter(TcvGPSCoordinates& c) {
    if (!CanCall()) return;
    ExecScript("mapGetCenter()");
    const std::string answer = GetVariable("ReturnValue");
    if (answer.empty()) return;
    auto e = MakeOwned<TcvElement>(nullptr);
    e->WideLoadFromJSON(answer);
    c.Latitude = NumberOf(e->GetProp("latitude"), c.Latitude);
    c.Longitude = NumberOf(e->GetProp("longitude"), c.Longitude);
}
// An empty answer leaves b unchanged, but unlike in GetCenter a value missing from an answer
// becomes 0.
void TcvGPSWebBrowser::GetMapBounds(TcvGPSBounds& b) {
    if (!CanCall()) return;
    ExecScript("mapGetBounds()");
    const std::string answer = GetVariable("ReturnValue");
    if (answer.empty()) return;
    auto e = MakeOwned<TcvElement>(nullptr);
    e->WideLoadFromJSON(answer);
    b.TopLeft.Latitude = NumberOf(e->GetProp("latitudeNE"), 0);
    b.TopLeft.Longitude = NumberOf(e->GetProp("longitudeSW"), 0);
    b.BottomRight.Latitude = NumberOf(e->GetProp("latitudeSW"), 0);
    b.BottomRight.Longitude = NumberOf(e->GetProp("longitudeNE"), 0);
}
void TcvGPSWebBrowser::SetFeature(const std::string& name, bool enabled) {
    if (CanCall()) ExecScript("mapSetFeature(\"" + Q(name) + "\", " + B(enabled) + ")");
}
void TcvGPSWebBrowser::SetParam(const std::string& key, const std::string& value) {
    if (CanCall()) ExecScript("setPARAMS({\"" + Q(key) + "\": \"" + Q(value) + "\"})");
}
void TcvGPSWebBrowser::SetBoolParam(const std::string& key, bool value) {
    // The value goes out unquoted as a script boolean, whereas SetParam sends a quoted string.
    if (CanCall()) ExecScript("setPARAMS({\"" + Q(key) + "\": " + B(value) + "})");
}
void TcvGPSWebBrowser::ShowMarkerSet(const std::string& setName, bool show) {
    if (CanCall()) ExecScript("markersetShow(\"" + Q(setName) + "\", " + B(show) + ")");
}
// Without an answer both results keep what the caller put in, so callers should give them a
// starting value.
void TcvGPSWebBrowser::PixelToLatLng(int x, int y, double& latitude, double& longitude) {
    if (!CanCall()) return;
    ExecScript("mapPixelToLatLng(" + IntToStr(x) + ", " + IntToStr(y) + ")");
    const std::string answer = GetVariable("ReturnValue");
    if (answer.empty()) return;
    auto e = MakeOwned<TcvElement>(nullptr);
    e->WideLoadFromJSON(answer);
    latitude = NumberOf(e->GetProp("latitude"), latitude);
    longitude = NumberOf(e->GetProp("longitude"), longitude);
}
void TcvGPSWebBrowser::LatLngToPixel(double latitude, double longitude, int& x, int& y) {
    if (!CanCall()) return;
    ExecScript("mapLatLngToPixel(" + F(latitude) + ", " + F(longitude) + ")");
    const std::string answer = GetVariable("ReturnValue");
    if (answer.empty()) return;
    auto e = MakeOwned<TcvElement>(nullptr);
    e->WideLoadFromJSON(answer);
    x = static_cast<int>(NumberOf(e->GetProp("xvalue"), x));
    y = static_cast<int>(NumberOf(e->GetProp("yvalue"), y));
}
// Gives 0, 0 when the page does not answer. The altitude is 0 in any case, as the page returns
// none here.
TcvGPSCoordinates TcvGPSWebBrowser::PointToCoordinates(const lcl::TPoint& p) {
    TcvGPSCoordinates c;
    PixelToLatLng(p.X, p.Y, c.Latitude, c.Longitude);
    return c;
}
lcl::TPoint TcvGPSWebBrowser::CoordinatesToPoint(const TcvGPSCoordinates& c) {
    lcl::TPoint p;
    LatLngToPixel(c.Latitude, c.Longitude, p.X, p.Y);
    return p;
}
TcvGPSBounds TcvGPSWebBrowser::RectToBounds(const lcl::TRect& r) {
    return {PointToCoordinates({r.Left, r.Top}), PointToCoordinates({r.Right, r.Bottom})};
}
lcl::TRect TcvGPSWebBrowser::BoundsToRect(const TcvGPSBounds& b) {
    const lcl::TPoint a = CoordinatesToPoint(b.TopLeft);
    const lcl::TPoint z = CoordinatesToPoint(b.BottomRight);
    return {a.X, a.Y, z.X, z.Y};
}

// --- markers on the page -----------------------------------------------------------------------------------
void TcvGPSWebBrowser::AddMarkers(TList* list) {
    if (!list) return;
    auto root = MakeOwned<TcvElement>(nullptr);
    root->SetName("markers");
    std::vector<TcvGPSMarker*> sent;
    for (int i = 0; i < list->Count(); ++i) {
        auto* m = static_cast<TcvGPSMarker*>(list->Items(i));
        // Markers without a position are left out, except the search marker: the page has to know
        // it before an address search can give it a place.
        if (!m || (!m->HasPosition() && m != FSearchMarker)) continue;
        // Numbered by the markers sent, not by list index, so skipped ones leave no gap: of three
        // markers with no position for the second, the page gets "marker0" and "marker1".
        TcvElement* child = root->AddProperty("marker" + IntToStr(static_cast<int>(sent.size())), Variant());
        sent.push_back(m);
        child->SetProp("setname", m->KindName());
        child->SetProp("id", m->GUID());
        child->SetProp("title", m->Title());
        child->SetProp("latitude", m->Latitude());
        child->SetProp("longitude", m->Longitude());
        child->SetProp("radius", m->Radius());
        child->SetProp("iconurl", m->IconURL().empty() ? Null() : Variant(m->IconURL()));
        child->SetProp("isVisible", m->Visible() ? 1 : 0);
        child->SetProp("isClickable", m->Clickable() ? 1 : 0);
        child->SetProp("isDraggable", m->Draggable() ? 1 : 0);
    }
    if (sent.empty()) return;
    std::string json;
    root->SaveAsJSONString(json);
    // The JSON text goes in as one escaped literal: titles and addresses cannot end it.
    ExecScript("addMarkers(\"" + Q(json) + "\")");
    // Set only after the call. If it throws, none of these markers counts as being on the page,
    // and a later UpdateMarker adds them again.
    for (TcvGPSMarker* m : sent) m->SetOnMap(true);
}

void TcvGPSWebBrowser::ModifyMarker(TcvGPSMarker* m) {
    if (!m || !CanCall()) return;
    // Without an icon the script word undefined is passed, so it must stay unquoted; a real
    // address brings its own quotes.
    const std::string icon = m->IconURL().empty() ? "undefined" : "\"" + Q(m->IconURL()) + "\"";
    ExecScript("markerModify(\"" + Q(m->GUID()) + "\", " + F(m->Latitude()) + ", " + F(m->Longitude()) +
               ", false, \"" + Q(m->Title()) + "\", " + F(m->Radius()) + ", " + icon + ", " +
               (m->Visible() ? "1" : "0") + ", " + (m->Draggable() ? "1" : "0") + ")");
    // The changed state travels in its own call. This is also how the mark disappears after
    // SaveMarker or RevertMarker has removed the entry.
    if (IsLocationOrImage(m)) SetChangeState(m, FChangedMarkers->Contains(m));
}

// Removes the page's copy only; the marker object and its place in the list remain. OnMap is
// cleared even when the page cannot be called, so the next UpdateMarker takes the adding path.
void TcvGPSWebBrowser::ClearMarker(TcvGPSMarker* m) {
    if (!m) return;
    if (CanCall()) ExecScript("markerClear(\"" + Q(m->GUID()) + "\")");
    m->SetOnMap(false);
}

void TcvGPSWebBrowser::ShowMarkerOnMap(TcvGPSMarker* m) {
    if (m && m->OnMap() && CanCall()) ExecScript("markerShowOnMap(\"" + Q(m->GUID()) + "\")");
}

void TcvGPSWebBrowser::CenterMarkerOnMap(TcvGPSMarker* m) {
    if (m && m->OnMap() && CanCall()) ExecScript("markerCenterOnMap(\"" + Q(m->GUID()) + "\")");
}

void TcvGPSWebBrowser::OpenInfoWindow(TcvGPSMarker* m) {
    // InfoHTML returns text that is already escaped. Passing it through Q again would put the
    // escape characters into the window.
    if (m && CanCall()) ExecScript("markerOpenInfoWindowHtml(\"" + Q(m->GUID()) + "\", \"" + InfoHTML(m) + "\")");
}

// Focusing a marker without a position takes the focus away from whichever marker has it.
void TcvGPSWebBrowser::FocusMarker(TcvGPSMarker* m) {
    if (!m || !CanCall()) return;
    if (m->HasPosition())
        ExecScript("markerUpdateState(\"" + Q(m->GUID()) + "\", " + B(FChangedMarkers->Contains(m)) + ", true)");
    else
        ExecScript("markerClearFocus()");
}

void TcvGPSWebBrowser::SetChangeState(TcvGPSMarker* m, bool changed) {
    if (m && CanCall()) ExecScript("markerSetChangeState(\"" + Q(m->GUID()) + "\", " + B(changed) + ")");
}

void TcvGPSWebBrowser::SetMarkerAddress(TcvGPSMarker* m, const std::string& address) {
    if (m && CanCall()) ExecScript("markerSetAddress(\"" + Q(m->GUID()) + "\", \"" + Q(address) + "\")");
}

// Brings the page in line with the marker, whatever was changed. With a position it is modified if
// already there and added if not; without one it is cleared if there. The search marker counts as
// having a position throughout, so it is never cleared here.
void TcvGPSWebBrowser::UpdateMarker(TcvGPSMarker* m) {
    if (!m) return;
    if (m->HasPosition() || m == FSearchMarker) {
        if (m->OnMap())
            ModifyMarker(m);
        else
            AddMarker(m);
    } else if (m->OnMap()) {
        ClearMarker(m);
    }
}

void TcvGPSWebBrowser::AddMarker(TcvGPSMarker* m) {
    if (!CanCall() || !m || (!m->HasPosition() && m != FSearchMarker)) return;
    TList one;
    one.Add(m);
    AddMarkers(&one);
    // AddMarkers does not send the changed state, so a marker with unsaved changes gets its mark
    // here.
    if (IsLocationOrImage(m) && FChangedMarkers->Contains(m)) SetChangeState(m, true);
}

void TcvGPSWebBrowser::AddMarkerList(TcvGPSMarkers* list) {
    if (!list) return;
    TList all;
    for (int i = 0; i < list->Count(); ++i) all.Add(list->Items(i));
    AddMarkers(&all);
}

// Tests bit n for kind n: imtLocation is 1 and imtPin is 2, so cLocationAndImageKinds is 2 + 4 =
// 6, and a waypoint, with bit 8, is passed over.
void TcvGPSWebBrowser::RefreshKinds(TcvGPSMarkerTypes kinds) {
    for (int i = 0; i < FMarkers->Count(); ++i)
        if (kinds & (1u << FMarkers->Items(i)->MarkerType())) UpdateMarker(FMarkers->Items(i));
}

void TcvGPSWebBrowser::ClearKinds(TcvGPSMarkerTypes kinds) {
    for (int i = FMarkers->Count() - 1; i >= 0; --i) {
        TcvGPSMarker* m = FMarkers->Items(i);
        if ((kinds & (1u << m->MarkerType())) && m->OnMap()) ClearMarker(m);
    }
}

// Clearing resets OnMap, so the refresh adds the markers anew instead of modifying copies that a
// reloaded page may no longer have. Waypoints and tracks are not included.
void TcvGPSWebBrowser::ReshowMarkers() {
    ClearKinds(cLocationAndImageKinds);
    RefreshKinds(cLocationAndImageKinds);
}

namespace {

// The template's macros expanded for picture one at a time, each value escaped: what the picture says (its
// title, its place) is text in the page, never markup.
std::string ExpandedAsText(TImageItem* picture, const std::string& html) {
    // Copies the plain text between macros unchanged. The search goes on behind each macro in the
    // template, not in the value put in, so a percent sign in a picture's title is not expanded in
    // turn.
    std::string out;
    size_t at = 0;
    for (size_t mark = html.find('%'); mark != std::string::npos; mark = html.find('%', at)) {
        size_t end = mark + 1;
        while (end < html.size() && (std::isalnum(static_cast<unsigned char>(html[end])) || html[end] == ':')) ++end;
        out += html.substr(at, mark - at) + HTMLEncode(ItemMacroExpander()(picture, html.substr(mark, end - mark), false));
        at = end;
    }
    return out + html.substr(at);
}

// The info template as the user is to read it: a picture's pin has the template's macros expanded for the
// picture; any other marker (or a program without the macro expansion) shows its own title and position, as
// the macro names themselves mean nothing to the user.
std::string FilledInfoTemplate(TcvGPSMarker* m) {
    // Null when the marker has no data object, when the object is something other than a picture,
    // or when the picture has been freed, since the link then clears itself.
    TImageItem* picture = ClassCast<TImageItem>(m->DataObject());
    if (picture && ItemMacroExpander()) {
        // The pin's thumbnail has no address the page could load.
        return ExpandedAsText(picture, StringReplace(cInfoTemplate, "%thumbnail", "", {rfReplaceAll}));
    }
    const std::string title = m->Title().empty() ? m->Description() : m->Title();
    return "<span style=\"font-family: arial,verdana; font-size: 8pt;\"><b>" + HTMLEncode(title) +
           "</b><br/><small><i>" + F(m->Latitude()) + "," + F(m->Longitude()) + "</i></small></span>";
}

} // namespace

// Returns HTML already escaped for a quoted script string. Text supplied by a handler is sent as
// it stands apart from that, so the handler must HTML-encode any data it puts in.
std::string TcvGPSWebBrowser::InfoHTML(TcvGPSMarker* m) {
    if (!m) return "";
    std::string text = m->HasPosition() ? DoHTMLInfoForMarker(m, cInfoTemplate) : cNoGPSInfo;
    if (text == cInfoTemplate) text = FilledInfoTemplate(m);
    return Q(text);
}

void TcvGPSWebBrowser::SearchAddress(const std::string& text) {
    if (Trim(text).empty()) return;
    // Drops the position and texts of the previous search but keeps the GUID, by which the page
    // finds the marker in the next call.
    FSearchMarker->Clear();
    SetMarkerAddress(FSearchMarker, text);
}

void TcvGPSWebBrowser::ShowSearchMarker() {
    FSearchMarker->SetVisible(true);
    UpdateMarker(FSearchMarker);
}

void TcvGPSWebBrowser::HideSearchMarker() {
    // Hiding keeps the marker on the page and only turns its visibility off.
    FSearchMarker->SetVisible(false);
    UpdateMarker(FSearchMarker);
}

// Creates the marker in FMarkers without showing it; ShowNewImageMarker or a later UpdateMarker
// puts it on the page.
TcvGPSMarker* TcvGPSWebBrowser::NewImageMarker(bool clickable, bool draggable, double latitude, double longitude,
                                               const std::string& iconURL) {
    TcvGPSMarker* m = FMarkers->AddImageMarker(latitude, longitude);
    m->SetClickable(clickable);
    // Set after the marker was added, because choosing a kind also decides Draggable and would
    // overwrite the caller's wish.
    m->SetDraggable(draggable);
    m->SetIconURL(iconURL);
    // The handlers run before the marker is shown, so what they change is already part of the
    // first version ShowNewImageMarker sends.
    DoMarkerCreated(m);
    return m;
}

TcvGPSMarker* TcvGPSWebBrowser::NewLocationMarker(bool clickable, bool draggable, double latitude,
                                                  double longitude, const std::string& iconURL) {
    TcvGPSMarker* m = FMarkers->AddLocationMarker(latitude, longitude);
    m->SetClickable(clickable);
    m->SetDraggable(draggable);
    m->SetIconURL(iconURL);
    DoMarkerCreated(m);
    return m;
}

TcvGPSMarker* TcvGPSWebBrowser::ShowNewImageMarker(bool clickable, bool draggable, double latitude,
                                                   double longitude, const std::string& iconURL) {
    TcvGPSMarker* m = NewImageMarker(clickable, draggable, latitude, longitude, iconURL);
    UpdateMarker(m);
    return m;
}

TcvGPSMarker* TcvGPSWebBrowser::ShowNewLocationMarker(bool clickable, bool draggable, double latitude,
                                                      double longitude, const std::string& iconURL) {
    TcvGPSMarker* m = NewLocationMarker(clickable, draggable, latitude, longitude, iconURL);
    UpdateMarker(m);
    return m;
}

// Compares the GUID texts exactly. The result is null when no marker matches, for example when an
// event refers to a marker deleted in the meantime.
TcvGPSMarker* TcvGPSWebBrowser::FindMarker(const std::string& id) {
    for (int i = 0; i < FMarkers->Count(); ++i)
        if (FMarkers->Items(i)->GUID() == id) return FMarkers->Items(i);
    if (FSearchMarker && FSearchMarker->GUID() == id) return FSearchMarker;
    return nullptr;
}

// Call this before editing the marker, as the snapshot is taken here. The page is told each time,
// even if the marker was tracked already.
bool TcvGPSWebBrowser::MarkChanged(TcvGPSMarker* m) {
    if (!m) return false;
    const bool result = FChangedMarkers->Track(m);
    if (IsLocationOrImage(m)) SetChangeState(m, true);
    return result;
}

void TcvGPSWebBrowser::SaveMarker(TcvGPSMarker* m) {
    if (!m) return;
    // The handler stores the marker while it is still tracked. If it throws, the entry and its
    // snapshot survive, and the marker can still be saved again or reverted.
    DoSaveMarker(m);
    // The entry has to be gone before the update, since ModifyMarker reads the changed state from
    // FChangedMarkers. For a marker that was not tracked nothing is redrawn, but both save events
    // still occur.
    if (FChangedMarkers->Remove(m)) UpdateMarker(m);
    DoMarkerSaved(m);
}

void TcvGPSWebBrowser::SaveChangedMarkers() {
    // Works on a copy of the list, because each SaveMarker removes an entry from FChangedMarkers.
    // The search marker is skipped and stays tracked.
    TList tracked;
    FChangedMarkers->FillMarkers(&tracked);
    for (int i = 0; i < tracked.Count(); ++i) {
        auto* m = static_cast<TcvGPSMarker*>(tracked.Items(i));
        if (m->MarkerType() != imtSearch) SaveMarker(m);
    }
}

void TcvGPSWebBrowser::RevertMarker(TcvGPSMarker* m) {
    TcvChangedGPSMarker* entry = FChangedMarkers->FindByMarker(m);
    if (!entry) return;
    // The snapshot belongs to the entry, so it must be copied back before Remove discards it.
    m->Assign(entry->Snapshot());
    if (FChangedMarkers->Remove(m)) UpdateMarker(m);
    DoMarkerChanged(m);
}

void TcvGPSWebBrowser::RevertChangedMarkers() {
    // A copy of the list again, for RevertMarker removes entries too.
    TList tracked;
    FChangedMarkers->FillMarkers(&tracked);
    for (int i = 0; i < tracked.Count(); ++i) {
        auto* m = static_cast<TcvGPSMarker*>(tracked.Items(i));
        if (m->MarkerType() != imtSearch) RevertMarker(m);
    }
}

// The result tells whether the marker was on the page, not whether it was deleted: one that was
// never shown is freed as well, yet gives false. Afterwards the caller's pointer is invalid.
bool TcvGPSWebBrowser::DeleteMarker(TcvGPSMarker* m) {
    if (!m || m == FSearchMarker) return false;
    // Unsaved changes are saved, not dropped. This has to happen while the marker still exists,
    // and it also removes the entry that points to it.
    if (FChangedMarkers->Contains(m)) SaveMarker(m);
    bool result = false;
    if (m->OnMap()) {
        ClearMarker(m);
        result = true;
    }
    // InitView would otherwise use a pointer to a freed marker.
    if (FPendingMarker == m) FPendingMarker = nullptr;
    m->Free();
    return result;
}

void TcvGPSWebBrowser::DeleteAllMarkers() {
    // Runs backwards as the list shrinks. The second test covers handlers that delete further
    // markers: if five are left and deleting the last one takes two more along, Count is 2, and
    // the indexes 3 and 2 are passed over.
    for (int i = FMarkers->Count() - 1; i >= 0; --i)
        if (i < FMarkers->Count()) DeleteMarker(FMarkers->Items(i));
}

void TcvGPSWebBrowser::DropFile(const std::string& fileName, const TcvGPSCoordinates& c) {
    // A refused file leaves no trace, because the handler is asked before the marker is created.
    if (!DoAcceptDropFile(c, fileName)) return;
    TcvGPSMarker* m = FMarkers->AddImageMarker(c.Latitude, c.Longitude);
    m->SetTitle(ActiveFileSystem()->WideExtractFileName(fileName));
    UpdateMarker(m);
    // A dropped file starts out as an unsaved marker. It is put on the page first, so the changed
    // mark finds a marker to apply to.
    MarkChanged(m);
    DoMarkerAdded(m);
    if (FAutoReverseLookup) ReverseLookupMarker(m, true, true);
}

void TcvGPSWebBrowser::ZoomToKind(TcvGPSMarkerType kind) {
    TcvGPSBounds box;
    bool found = false;
    for (int i = 0; i < FMarkers->Count(); ++i) {
        TcvGPSMarker* m = FMarkers->Items(i);
        if (m->MarkerType() != kind) continue;
        if (!found) {
            // The box starts from the first match, not from the zeros of a new TcvGPSBounds, which
            // would pull the point 0, 0 into view. Markers at 52, 4 and 51, 5 give TopLeft 52, 4
            // and BottomRight 51, 5.
            box.TopLeft = box.BottomRight = m->GetPosition();
            found = true;
            continue;
        }
        box.TopLeft.Latitude = std::max(box.TopLeft.Latitude, m->Latitude());
        box.TopLeft.Longitude = std::min(box.TopLeft.Longitude, m->Longitude());
        box.BottomRight.Latitude = std::min(box.BottomRight.Latitude, m->Latitude());
        box.BottomRight.Longitude = std::max(box.BottomRight.Longitude, m->Longitude());
    }
    // Without a marker of this kind the view stays as it is.
    if (found) SetMapBounds(box);
}

// Asks the page for the marker's pixel position, so each test costs a script call. The right and
// bottom edges are outside: at a client width of 800, X may be 0 to 799.
bool TcvGPSWebBrowser::IsMarkerInView(TcvGPSMarker* m) {
    if (!m) return false;
    const lcl::TPoint p = CoordinatesToPoint(m->GetPosition());
    return p.X >= 0 && p.Y >= 0 && p.X < ClientWidth() && p.Y < ClientHeight();
}

// Appends to the list without clearing it, and returns true when something was added. The search
// marker comes last, and only if its kind was asked for.
bool TcvGPSWebBrowser::CollectByView(TList* list, TcvGPSMarkerTypes kinds, bool inView) {
    if (!list) return false;
    bool found = false;
    for (int i = 0; i < FMarkers->Count(); ++i) {
        TcvGPSMarker* m = FMarkers->Items(i);
        if ((kinds & (1u << m->MarkerType())) && IsMarkerInView(m) == inView) {
            list->Add(m);
            found = true;
        }
    }
    if ((kinds & (1u << imtSearch)) && IsMarkerInView(FSearchMarker) == inView) {
        list->Add(FSearchMarker);
        found = true;
    }
    return found;
}

bool TcvGPSWebBrowser::CollectInView(TList* list, TcvGPSMarkerTypes kinds) { return CollectByView(list, kinds, true); }

bool TcvGPSWebBrowser::CollectOutOfView(TList* list, TcvGPSMarkerTypes kinds) {
    return CollectByView(list, kinds, false);
}

void TcvGPSWebBrowser::ReverseLookupMarker(TcvGPSMarker* m, bool queued, bool quick) {
    if (m) ReverseLookup(m->GetPosition(), m, queued, quick);
}

void TcvGPSWebBrowser::ReverseLookup(const TcvGPSCoordinates& c, TcvGPSMarker* m, bool queued, bool quick) {
    if (!m) return;
    auto* request = Create<TcvElement>(nullptr);
    // A queued request can outlive the marker, so it carries the GUID and not a pointer.
    request->SetProp("MarkerGUID", m->GUID());
    request->SetProp("Latitude", c.Latitude);
    request->SetProp("Longitude", c.Longitude);
    request->SetProp("GPSLanguage", FGPSLanguage);
    request->SetProp("QuickLookup", quick);
    if (queued) {
        // Returns at once; the marker is unchanged until the service has handled the request.
        FLookupService->QueueElement(request, TcvGPSReverseLookupHandler::StaticClass(), "reverse lookup");
        return;
    }
    // Runs the same handler class directly, so the caller waits for the lookup. The answer is then
    // read from the data object, applied, shown and reported before this returns.
    auto data = MakeOwned<TxomThreadDataObject>(nullptr);
    data->SetData(request);
    auto handler = Owned<TcvGPSReverseLookupHandler>(
        static_cast<TcvGPSReverseLookupHandler*>(CreateInstance(TcvGPSReverseLookupHandler::StaticClass())));
    handler->Execute(data.get());
    ApplyLookup(data->DataElement(), m);
    UpdateMarker(m);
    DoMarkerChanged(m);
}

// Takes over only what the answer contains: a lookup that returns just City leaves Location,
// State, Country and Altitude as they were.
void TcvGPSWebBrowser::ApplyLookup(TcvElement* e, TcvGPSMarker* m) {
    if (!e || !m) return;
    if (e->FindProp("Altitude")) m->SetAltitude(NumberOf(e->GetProp("Altitude"), m->Altitude()));
    if (e->FindProp("Location")) m->SetLocation(VarToStr(e->GetProp("Location")));
    if (e->FindProp("City")) m->SetCity(VarToStr(e->GetProp("City")));
    if (e->FindProp("State")) m->SetState(VarToStr(e->GetProp("State")));
    if (e->FindProp("Country")) m->SetCountry(VarToStr(e->GetProp("Country")));
}

// --- events ------------------------------------------------------------------------------------------------
void TcvGPSWebBrowser::DoMapStarted() {
    // The Do methods from here on raise their event only when a handler is set, so the rest of the
    // class can call them without testing.
    if (OnMapStarted) OnMapStarted(this);
}
void TcvGPSWebBrowser::DoMapBoundsChanged(const TcvGPSBounds& bounds) {
    if (OnMapBoundsChanged) OnMapBoundsChanged(this, bounds);
}
void TcvGPSWebBrowser::DoMapRightClick(const TcvGPSCoordinates& pos) {
    if (OnMapRightClick) OnMapRightClick(this, pos);
}
void TcvGPSWebBrowser::DoMarkerCreated(TcvGPSMarker* m) {
    if (OnMarkerCreated) OnMarkerCreated(this, m);
}
void TcvGPSWebBrowser::DoMarkerAdded(TcvGPSMarker* m) {
    if (OnMarkerAdded) OnMarkerAdded(this, m);
}
void TcvGPSWebBrowser::DoMarkerSelected(TcvGPSMarker* m) {
    if (OnMarkerSelected) OnMarkerSelected(this, m);
}
void TcvGPSWebBrowser::DoSaveMarker(TcvGPSMarker* m) {
    if (OnSaveMarker) OnSaveMarker(this, m);
}
void TcvGPSWebBrowser::DoMarkerSaved(TcvGPSMarker* m) {
    if (OnMarkerSaved) OnMarkerSaved(this, m);
}
void TcvGPSWebBrowser::DoMarkerChanged(TcvGPSMarker* m) {
    if (OnMarkerChanged) OnMarkerChanged(this, m);
}
void TcvGPSWebBrowser::DoMarkerRightClick(TcvGPSMarker* m) {
    if (OnMarkerRightClick) OnMarkerRightClick(this, m);
}
bool TcvGPSWebBrowser::DoAcceptDropFile(const TcvGPSCoordinates& pos, const std::string& text) {
    // Without a handler the file is accepted; a handler refuses it by setting accept to false.
    bool accept = true;
    if (OnAcceptDropFile) OnAcceptDropFile(this, pos, text, accept);
    return accept;
}
std::string TcvGPSWebBrowser::DoHTMLInfoForMarker(TcvGPSMarker* m, const std::string& text) {
    // The handler edits a copy in place. Leaving it unchanged, or having no handler, returns the
    // same text, by which InfoHTML knows to fill in the template itself.
    std::string result = text;
    if (OnHTMLInfoForMarker) OnHTMLInfoForMarker(this, m, result);
    return result;
}

} // namespace zf
