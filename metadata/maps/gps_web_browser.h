/*
 * Joins C++ code, a scripted map page and a background look-up service in one control: calls go
 * out as script, page events come back as C++ callbacks. Loading comes first: StartMap requests
 * the page, and the view methods count only after the map has started, which CanCall tests. One
 * collection holds the markers and a second one their unsaved changes. Look-up answers come back
 * in through the public marker methods: find the pin, mark it changed, apply the answer, update
 * the page, raise the change event.
 */
#pragma once
// The map panel: a web view on the program's own map page ("GPSPanel.html" in the resource folder's "GPS"),
// driven only by script calls; the page reports the user's actions through its event queue. The panel keeps
// the page's pins in step with its markers, tracks unsaved moves with save and revert, restores the last
// view and starts place look-ups for moved pins on its look-up service.

#include <functional>
#include <string>

#include "metadata/maps/gps_markers.h"
#include "metadata/maps/web_browser.h"
#include "platform/lcl/lcl_types.h"

namespace zf {

class TList;
class TxomThreadService;
// Declared only by name because the service's own header names the panel the same way; neither
// header includes the other, which would make a cycle.
class TcvGPSReverseLookupService;

struct TcvGPSBounds {
    TcvGPSCoordinates TopLeft;
    TcvGPSCoordinates BottomRight;
};

enum TcvGPSMapType { gmtNormal, gmtSattelite, gmtHybrid, gmtTerrain, gmtEarth };
// The strings stand in the order of the enumerators, so a new map type goes into both lists at the
// same place. They are not the names the page uses: gmtTerrain is "gmtTerrain" here but "PHYSICAL"
// from MapTypeName.
ZF_ENUM_NAMES(TcvGPSMapType, "gmtNormal", "gmtSattelite", "gmtHybrid", "gmtTerrain", "gmtEarth")
// "NORMAL", "SATELLITE", "HYBRID", "PHYSICAL", "SATELLITE_3D".
std::string MapTypeName(TcvGPSMapType type);

using TcvGPSBoundsEvent = std::function<void(TObject* sender, const TcvGPSBounds& bounds)>;
using TcvGPSCoordinatesEvent = std::function<void(TObject* sender, const TcvGPSCoordinates& pos)>;
using TcvGPSMarkerEvent = std::function<void(TObject* sender, TcvGPSMarker* marker)>;
using TcvGPSCoordinatesTextAcceptEvent =
    std::function<void(TObject* sender, const TcvGPSCoordinates& pos, const std::string& text, bool& accept)>;
using TcvGPSMarkerTextEvent = std::function<void(TObject* sender, TcvGPSMarker* marker, std::string& text)>;

// The settings key of the saved view and of the map tiles.
inline constexpr const char* cMapSettingsKey = "GoogleMaps";
// The fixed identity of the search pin on the page.
inline constexpr const char* cSearchMarkerGUID = "4B0D6910780B4084BEF4E52396CED0C8";

class TcvGPSWebBrowser : public TxomEventWebBrowser {
    ZF_CLASS(TcvGPSWebBrowser, TxomEventWebBrowser)
public:
    explicit TcvGPSWebBrowser(TComponent* owner = nullptr);
    static TcvGPSWebBrowser* CreateParented(TComponent* owner, TWinControl* parent);
    ~TcvGPSWebBrowser() override;
    // Work that relies on virtual methods belongs here and not in the constructor, where C++ would
    // not yet reach a subclass's override.
    void AfterConstruction() override;
    // The counterpart for teardown: the object is still complete here, while in the destructor
    // virtual calls no longer reach a subclass.
    void BeforeDestruction() override;

    // --- page and queue ---
    // Loads the page once; false when it was requested already or there is no network.
    virtual bool StartMap();
    // Blocks may nest because this is a counter, not a flag: after two BeginUpdate calls and one
    // EndUpdate the count is 1 and IsUpdating is still true. Each call needs its own EndUpdate, on
    // early exits too.
    void BeginUpdate() { ++FUpdateCount; }
    // Only lowers the count; nothing is sent to the page from here, so refreshing after a batch is
    // a separate step.
    void EndUpdate() { --FUpdateCount; }
    bool IsUpdating() const { return FUpdateCount > 0; }
    void ExecScript(const std::string& code) override;
    void DocumentComplete(const std::string& url) override;
    void HandleEvent() override;
    // The address StartMap loads: the page, the interface language and the tile addresses.
    std::string PageAddress() const;
    // Two stages of one start-up: a requested page may still be loading, so PageRequested alone
    // does not allow view calls.
    bool MapStarted() const { return FMapStarted; }
    bool PageRequested() const { return FPageRequested; }
    const std::string& PageFolder() const { return FPageFolder; }
    // Stores the folder without reloading anything. Since StartMap loads the page only once, set
    // it before that call.
    void SetPageFolder(const std::string& value) { FPageFolder = value; }

    // --- view; each only once the map started ---
    void SetCenter(const TcvGPSCoordinates& c);
    void SetZoom(int level);
    void SetMinZoom(int level);
    void SetMapBounds(const TcvGPSBounds& b);
    // Takes the page's name for the type, not the enumerator's: convert with MapTypeName first, so
    // gmtEarth is passed as "SATELLITE_3D".
    void SetMapType(const std::string& name);
    std::string GetMapType();
    int GetZoom();
    void GetCenter(TcvGPSCoordinates& c);
    void GetMapBounds(TcvGPSBounds& b);
    void SetFeature(const std::string& name, bool enabled);
    void SetParam(const std::string& key, const std::string& value);
    void SetBoolParam(const std::string& key, bool value);
    void ShowMarkerSet(const std::string& setName, bool show);
    // Mind the order of the results: x runs along the longitude, which comes second, and y along
    // the latitude, which comes first.
    void PixelToLatLng(int x, int y, double& latitude, double& longitude);
    void LatLngToPixel(double latitude, double longitude, int& x, int& y);
    TcvGPSCoordinates PointToCoordinates(const lcl::TPoint& p);
    lcl::TPoint CoordinatesToPoint(const TcvGPSCoordinates& c);
    TcvGPSBounds RectToBounds(const lcl::TRect& r);
    lcl::TRect BoundsToRect(const TcvGPSBounds& b);

    // --- markers on the page ---
    void AddMarkers(TList* list);
    void ModifyMarker(TcvGPSMarker* m);
    void ClearMarker(TcvGPSMarker* m);
    void ShowMarkerOnMap(TcvGPSMarker* m);
    void CenterMarkerOnMap(TcvGPSMarker* m);
    void OpenInfoWindow(TcvGPSMarker* m);
    void FocusMarker(TcvGPSMarker* m);
    void SetChangeState(TcvGPSMarker* m, bool changed);
    void SetMarkerAddress(TcvGPSMarker* m, const std::string& address);
    virtual void UpdateMarker(TcvGPSMarker* m);
    virtual void AddMarker(TcvGPSMarker* m);
    virtual void AddMarkerList(TcvGPSMarkers* list);
    // Takes a set, so several kinds can go in one call, built for instance with
    // MarkerKinds({imtTrack}); ZoomToKind takes a single kind instead.
    virtual void RefreshKinds(TcvGPSMarkerTypes kinds);
    virtual void ClearKinds(TcvGPSMarkerTypes kinds);
    virtual void ReshowMarkers();
    virtual std::string InfoHTML(TcvGPSMarker* m);
    virtual void SearchAddress(const std::string& text);
    virtual void ShowSearchMarker();
    virtual void HideSearchMarker();
    // Two bools and two doubles stand side by side, so swapped arguments still compile: clickable
    // comes before draggable, latitude before longitude.
    virtual TcvGPSMarker* NewImageMarker(bool clickable, bool draggable, double latitude, double longitude,
                                         const std::string& iconURL);
    virtual TcvGPSMarker* NewLocationMarker(bool clickable, bool draggable, double latitude, double longitude,
                                            const std::string& iconURL);
    virtual TcvGPSMarker* ShowNewImageMarker(bool clickable, bool draggable, double latitude, double longitude,
                                             const std::string& iconURL);
    virtual TcvGPSMarker* ShowNewLocationMarker(bool clickable, bool draggable, double latitude, double longitude,
                                                const std::string& iconURL);
    // Callers must expect nullptr: the look-up service searches by GUID when an answer arrives,
    // and the pin may be gone by then.
    virtual TcvGPSMarker* FindMarker(const std::string& id);
    // Call this before altering the pin, as the look-up service does. The changed list keeps the
    // state it sees when a pin is first tracked, so a later call would record the new values as
    // the old ones.
    virtual bool MarkChanged(TcvGPSMarker* m);
    virtual void SaveMarker(TcvGPSMarker* m);
    virtual void SaveChangedMarkers();
    // The state to return to is the first one tracked: a location pin tracked at 10, 20 and then
    // moved to 11, 21 and 12, 22 still has 10, 20 in its snapshot. The search kind is the
    // exception, as its snapshot is retaken at every tracking.
    virtual void RevertMarker(TcvGPSMarker* m);
    virtual void RevertChangedMarkers();
    virtual bool DeleteMarker(TcvGPSMarker* m);
    virtual void DeleteAllMarkers();
    virtual void DropFile(const std::string& fileName, const TcvGPSCoordinates& c);
    virtual void ZoomToKind(TcvGPSMarkerType kind);
    virtual bool IsMarkerInView(TcvGPSMarker* m);
    virtual bool CollectInView(TList* list, TcvGPSMarkerTypes kinds);
    virtual bool CollectOutOfView(TList* list, TcvGPSMarkerTypes kinds);
    // A request that carries no quick setting is treated as quick by the worker, so a full look-up
    // has to be asked for explicitly.
    virtual void ReverseLookupMarker(TcvGPSMarker* m, bool queued, bool quick);
    virtual void ReverseLookup(const TcvGPSCoordinates& c, TcvGPSMarker* m, bool queued, bool quick);
    // Receives the same element the worker used for the request. The look-up service calls it on
    // the main thread and follows it with UpdateMarker and DoMarkerChanged, so an override need
    // not do either.
    virtual void ApplyLookup(TcvElement* e, TcvGPSMarker* m);

    // --- events ---
    virtual void DoMapStarted();
    virtual void DoMapBoundsChanged(const TcvGPSBounds& bounds);
    virtual void DoMapRightClick(const TcvGPSCoordinates& pos);
    virtual void DoMarkerCreated(TcvGPSMarker* m);
    virtual void DoMarkerAdded(TcvGPSMarker* m);
    virtual void DoMarkerSelected(TcvGPSMarker* m);
    virtual void DoSaveMarker(TcvGPSMarker* m);
    virtual void DoMarkerSaved(TcvGPSMarker* m);
    // Also called when a look-up answer has been written into a pin, so it does not always mean
    // that the user has just moved something.
    virtual void DoMarkerChanged(TcvGPSMarker* m);
    virtual void DoMarkerRightClick(TcvGPSMarker* m);
    virtual bool DoAcceptDropFile(const TcvGPSCoordinates& pos, const std::string& text);
    virtual std::string DoHTMLInfoForMarker(TcvGPSMarker* m, const std::string& text);

    // --- properties ---
    bool AutoRestore() const { return FAutoRestore; }
    void SetAutoRestore(bool value) { FAutoRestore = value; }
    bool AcceptDropFiles() const { return FAcceptDropFiles; }
    void SetAcceptDropFiles(bool value) { FAcceptDropFiles = value; }
    bool AutoReverseLookup() const { return FAutoReverseLookup; }
    void SetAutoReverseLookup(bool value) { FAutoReverseLookup = value; }
    const std::string& GPSLanguage() const { return FGPSLanguage; }
    void SetGPSLanguage(const std::string& value) { FGPSLanguage = value; }
    TcvGPSMarker* PendingMarker() const { return FPendingMarker; }
    void SetPendingMarker(TcvGPSMarker* value) { FPendingMarker = value; }
    const TcvGPSCoordinates& InitialPosition() const { return FInitialPosition; }
    void SetInitialPosition(const TcvGPSCoordinates& value) { FInitialPosition = value; }
    TcvGPSReverseLookupService* LookupService() const { return FLookupService; }
    TcvGPSMarker* SearchMarker() const { return FSearchMarker; }
    TcvGPSMarkers* Markers() const { return FMarkers; }
    TcvChangedGPSMarkers* ChangedMarkers() const { return FChangedMarkers; }

    TNotifyEvent OnMapStarted;
    // Calling an empty std::function throws std::bad_function_call, so a handler has to be tested
    // for presence before it is called.
    TcvGPSBoundsEvent OnMapBoundsChanged;
    TcvGPSCoordinatesEvent OnMapRightClick;
    TcvGPSMarkerEvent OnMarkerAdded, OnMarkerSelected, OnSaveMarker, OnMarkerCreated, OnMarkerSaved,
        OnMarkerChanged, OnMarkerRightClick;
    // The handler returns nothing and gives its verdict through the accept reference.
    TcvGPSCoordinatesTextAcceptEvent OnAcceptDropFile;
    // The text arrives by reference, so a handler can extend or replace it in place.
    TcvGPSMarkerTextEvent OnHTMLInfoForMarker;

private:
    void InitView();
    bool CanCall() const { return FMapStarted; }
    TcvGPSMarker* EventMarker();
    double EventNumber(const std::string& name);
    bool CollectByView(TList* list, TcvGPSMarkerTypes kinds, bool inView);

    int FUpdateCount = 0;
    // A plain pointer that does not notice when its marker is deleted; whoever deletes the marker
    // has to reset it.
    TcvGPSMarker* FPendingMarker = nullptr;
    // Latitude and longitude both start at 90; the last value is the altitude that a new or
    // cleared marker also reports.
    TcvGPSCoordinates FInitialPosition{90, 90, -9999};
    // The service holds an unowned pointer back to its panel and uses it whenever an answer
    // arrives, so that pointer must not outlive the panel.
    TcvGPSReverseLookupService* FLookupService = nullptr;
    TxomThreadService* FSequentialService = nullptr;
    bool FMapStarted = false;
    bool FPageRequested = false;
    std::string FPageFolder;
    TcvGPSMarker* FSearchMarker = nullptr;
    TcvGPSMarkers* FMarkers = nullptr;
    TcvChangedGPSMarkers* FChangedMarkers = nullptr;
    bool FAutoRestore = false;
    bool FAcceptDropFiles = false;
    bool FAutoReverseLookup = false;
    std::string FGPSLanguage;
};

} // namespace zf
