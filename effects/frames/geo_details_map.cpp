// The map of the GPS details frame (the position as the search marker, the track's waypoints, its menus) and
// the frame's two arrangements of details and map.
#include "effects/frames/geo_details_frame.h"

#include "framework/translation.h"
#include "framework/visual_feedback.h"
#include "helpers/html_coding.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/maps/gps_markers.h"
#include "metadata/maps/gps_web_browser.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/menus.h"
#include "rtl/lists.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/splitter.h"
#include "vector/controls/text_control.h"
#include "vector/scene/background.h"

namespace zf {

namespace {

// Read again for each waypoint marker, so a changed setting shows at the next rebuild of the
// markers. Without a stored value the flag picture is taken.
std::string WaypointIcon() {
    return ReadFromRegistry("", "GEOWaypointIcon", Variant("GPS/flag.png")).AsString();
}

// Opens a menu at the mouse pointer.
void PopupAtPointer(TPopupMenu* Menu) {
    const lcl::TPoint p = GetCursorPos();
    Menu->Popup(p.X, p.Y);
}

} // namespace

// Makes the browser control once; later calls return at once. The handlers are attached before
// StartMap, so that events raised while the map starts already find them.
void TfraGEODetails::CreateMap() {
    if (Map) return;
    Map = TcvGPSWebBrowser::CreateParented(nullptr, this);
    Map->SetAutoRestore(false);
    Map->SetVisible(loMap->Visible());
    // Until the map has started, UpdateMapMarker can only hand over an initial position. This
    // second call puts the marker itself on the map.
    Map->OnMapStarted = [this](TObject*) { UpdateMapMarker(); };
    // The menu's commands run after this handler has returned, so the clicked position is kept in
    // the Click fields, where SetMarkerHere picks it up.
    Map->OnMapRightClick = [this](TObject*, const TcvGPSCoordinates& pos) {
        ClickLatitude = pos.Latitude;
        ClickLongitude = pos.Longitude;
        ClickAltitude = pos.Altitude;
        PopupAtPointer(pmMap);
    };
    // The search marker stands for the frame's position. Changes to other markers, such as the
    // track's waypoints, leave the details alone.
    Map->OnMarkerChanged = [this](TObject*, TcvGPSMarker* marker) {
        if (marker && marker == Map->SearchMarker()) SetPosition(marker->Latitude(), marker->Longitude());
    };
    // A waypoint opens the map menu with its own position as the clicked one, so the user still
    // decides whether to take it. A location marker is taken over immediately, with its address
    // fields.
    Map->OnMarkerSelected = [this](TObject*, TcvGPSMarker* marker) {
        if (!marker) return;
        if (marker->MarkerType() == imtWaypoint) {
            ClickLatitude = marker->Latitude();
            ClickLongitude = marker->Longitude();
            ClickAltitude = marker->Altitude();
            PopupAtPointer(pmMap);
        } else if (marker->MarkerType() == imtLocation) {
            // The marker type alone does not prove what the data object is. If it is no
            // TGPSLocation, the click does nothing.
            if (auto* place = dynamic_cast<TGPSLocation*>(marker->DataObject())) {
                Latitude = place->Latitude();
                Longitude = place->Longitude();
                Altitude = place->Altitude();
                Location = place->Location();
                City = place->City();
                State = place->State();
                CountryCode = place->CountryCode();
                Country = place->Country();
                for (const char* name : {"Latitude", "Longitude", "Altitude", "Location", "City", "State",
                                         "CountryCode", "Country"})
                    MarkChanged(name);
                DoChange();
                RefreshControls();
            }
        }
    };
    // ClickedMarker is stored even when null, so that the marker menu's commands do not act on the
    // marker of an earlier click; they test it themselves.
    Map->OnMarkerRightClick = [this](TObject*, TcvGPSMarker* marker) {
        ClickedMarker = marker;
        if (marker) {
            ClickLatitude = marker->Latitude();
            ClickLongitude = marker->Longitude();
            ClickAltitude = marker->Altitude();
        }
        PopupAtPointer(pmMarker);
    };
    // For other marker types the text stays as it came in. The description is encoded because it
    // is plain text placed into HTML, where a "<" or "&" would be read as markup.
    Map->OnHTMLInfoForMarker = [this](TObject*, TcvGPSMarker* marker, std::string& text) {
        if (!marker || (marker->MarkerType() != imtWaypoint && marker->MarkerType() != imtLocation)) return;
        text = "<span style=\"font-family: arial,verdana; font-size: 8pt;\"><b>" + HTMLEncode(marker->Description()) +
               "</b><br/><small><i>" + GPS->LatToString(marker->Latitude(), gssPopular) + "," +
               GPS->LonToString(marker->Longitude(), gssPopular) + "</i></small><br/></span>";
    };
    // Needs Map to be assigned already: it gives the browser its place over loMap before the map
    // starts.
    loMainResized();
    Map->StartMap();
}

// Brings the search marker in line with Latitude and Longitude. Latitude decides whether there is
// a position: 0 and cNoGPSLatLon both mean none and hide the marker.
void TfraGEODetails::UpdateMapMarker() {
    if (!Map || !loMap->Visible()) return;
    TcvGPSMarker* search = Map->SearchMarker();
    if (!search) return;
    if (Latitude == 0 || Latitude == cNoGPSLatLon) {
        Map->HideSearchMarker();
        return;
    }
    search->SetPosition(Latitude, Longitude);
    if (Map->MapStarted()) {
        Map->UpdateMarker(search);
        Map->CenterMarkerOnMap(search);
        Map->ShowSearchMarker();
    } else {
        Map->SetInitialPosition({Latitude, Longitude, Altitude});
    }
}

// Replaces the whole set of waypoint markers. The old ones are taken off the map first, as
// otherwise a second track would be shown together with the first. Without a track the set stays
// empty.
void TfraGEODetails::UpdateWaypointMarkers() {
    for (TcvGPSMarker* marker : WaypointMarkers)
        if (Map) Map->DeleteMarker(marker);
    WaypointMarkers.clear();
    if (!Map || !ActiveGPX) return;
    // Only carries the markers to a single AddMarkers call. WaypointMarkers is the lasting record,
    // needed to remove them at the next rebuild.
    auto list = MakeOwned<TList>();
    for (int i = 0; i < ActiveGPX->Waypoints()->Count(); ++i) {
        TGPSWaypoint* point = ActiveGPX->Waypoints()->Items(i);
        TcvGPSMarker* marker =
            Map->NewLocationMarker(true, false, point->Latitude(), point->Longitude(), WaypointIcon());
        marker->SetMarkerType(imtWaypoint);
        marker->SetDescription(point->Description());
        marker->SetDataObject(point);
        WaypointMarkers.push_back(marker);
        list->Add(marker);
    }
    Map->AddMarkers(list.get());
    Map->ZoomToKind(imtWaypoint);
}

// Moves the frame's position to the last clicked point. ClickAltitude is not passed on.
void TfraGEODetails::SetMarkerHere() {
    SetPosition(ClickLatitude, ClickLongitude);
    UpdateMapMarker();
}

// The query is stored before the map is checked, so it is proposed again next time even if there
// was no map to search. Cancelling stores nothing.
void TfraGEODetails::MapSearch() {
    std::string query = ReadFromRegistry("", "GEOSearchAddress", Variant("")).AsString();
    if (!InputQueryValue(TranslateText("Search"), TranslateText("Lookup Location"),
                         TranslateText("For coordinate lookup, enter a location name or address."), query, true))
        return;
    WriteToRegistry("", "GEOSearchAddress", Variant(query));
    if (!Map) return;
    Map->SearchAddress(query);
    Map->SetZoom(18);
    Map->ShowSearchMarker();
    // The place found is read from the search marker, as SearchAddress is not asked for a result
    // here.
    if (TcvGPSMarker* search = Map->SearchMarker()) SetPosition(search->Latitude(), search->Longitude());
    UpdateMapMarker();
}

void TfraGEODetails::ZoomToMarker() {
    if (!ClickedMarker || !Map) return;
    Map->CenterMarkerOnMap(ClickedMarker);
    Map->SetZoom(18);
}

void TfraGEODetails::CopyMarkerCoordinates() {
    if (!ClickedMarker) return;
    Clipboard()->SetAsText(GPSNumberText(ClickedMarker->Latitude()) + "," +
                           GPSNumberText(ClickedMarker->Longitude()));
    ShowVisualFeedback(TranslateText("Marker coordinates are copied to the clipboard"), 3000, true);
}

// ClickedMarker merely permits the command. What is cleared is the frame's position: 0, 0 counts
// as none, so UpdateMapMarker hides the search marker, while the track's waypoint markers stay.
void TfraGEODetails::DeleteMarker() {
    if (!ClickedMarker) return;
    SetPosition(0, 0);
    UpdateMapMarker();
}

// ArrangeFor goes first because it may move or resize loMap, whose bounds are then copied to the
// browser. The browser does not follow the layout by itself, so its absolute place has to be set
// here.
void TfraGEODetails::loMainResized() {
    ArrangeFor(loMain->Height() - (loMultiMode->Visible() ? loMultiMode->Height() : 0));
    if (Map) {
        const TvxPoint at = loMap->LocalToAbsolute(TvxPoint{0, 0});
        Map->SetBounds(int(at.X), int(at.Y), int(loMap->Width()), int(loMap->Height()));
    }
}

// Switches between the two arrangements with a gap between the limits, so that resizing around one
// height does not flip them back and forth. Shrinking to 390 turns Compact on, growing to 500
// changes nothing, and 563 turns it off. At 563 the content's 362 leaves 201 for the map, no less
// than the 200 it has when compact.
void TfraGEODetails::ArrangeFor(float FreeHeight) {
    splitMap->SetMaxSize(FreeHeight - 50);
    if (!Compact && FreeHeight < 400) {
        Compact = true;
        sbContent->SetAlign(vaClient);
        splitMap->SetAlign(vaBottom);
        // Without a visible map there is nothing for the splitter to divide.
        splitMap->SetVisible(loMap->Visible());
        loMap->SetAlign(vaMostBottom);
        loMap->SetHeight(200);
        loMain->Realign();
    } else if (Compact && FreeHeight > 562) {
        Compact = false;
        sbContent->SetAlign(vaTop);
        sbContent->SetHeight(362);
        loMap->SetAlign(vaClient);
        splitMap->SetVisible(false);
        loMain->Realign();
    }
}

} // namespace zf
