#pragma once
// TfraGEODetails: the position (latitude, longitude, altitude) and the five location texts a GPS step writes
// into pictures. Besides typing: look-ups of the place texts, of a position for an address and of the
// altitude; copy and paste; the position of another photo; favourite places kept in a file; a GPX track in
// which the photo's time is matched (with a camera-clock correction); and a map. With several pictures only
// the fields the user changed are written back.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/frame_form.h"
#include "metadata/gps/gps_read_write.h"
#include "metadata/gps/gpx.h"

namespace zf {

class TGPSLocation;
class TGPSLocations;
class TGPSReadWrite;
class TMenuItem;
class TPopupMenu;
class TStringList;
class TTimer;
class TcvElement;
class TcvGPSMarker;
class TcvGPSWebBrowser;
class TvxButton;
class TvxLabel;
class TvxLayout;
class TvxMacStringPopup;
class TvxMacSuggestionTextBox;
class TvxMacToolButton;
class TvxNumberBox;
class TvxPopupBox;
class TvxRectangle;
class TvxRereshIntervalTimer;
class TvxScrollBox;
class TvxSplitter;
class TxomNotifyReceiver;

// The favourites file in the application-data folder.
inline constexpr const char* cGEOFavoritesFile = "GEOFavorites.cva";
// Largest favourites file read: it holds a few hundred places at most.
inline constexpr int64_t MaxGEOFavoritesFileSize = 4 * 1024 * 1024;

// "dd mmm yyyy hh:nn:ss" and "Z".
std::string FormatGPXTime(TDateTime Time);

class TfraGEODetails : public TvxSceneForm {
    ZF_CLASS(TfraGEODetails, TvxSceneForm)
public:
    explicit TfraGEODetails(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Hides the frame's own Apply/Cancel bar first.
    TModalResult ShowModal() override;

    // --- the step dialog's sequence ---
    void SetMultiMode(bool On);
    void SetInfoText(const std::string& Text);
    void Prepare(bool Reload);
    // All eight values, or in multi-image mode only the changed ones; whether anything is to be written.
    bool StoreValues(TcvElement* Element);

    // --- values ---
    double Latitude = cNoGPSLatLon;
    double Longitude = cNoGPSLatLon;
    double Altitude = 0;
    std::string Location, City, State, CountryCode, Country;
    std::vector<std::string> ChangedNames;
    bool Modified = false;
    bool MultiMode = false;
    bool NeedsReload = false;
    bool Updating = false;
    std::vector<std::string> FileNames;
    int LastFileCount = 0;
    TNotifyEvent OnChange;
    TGPSReadWrite* GPS = nullptr;        // owned
    TGPSLocations* Favorites = nullptr;  // owned
    TvxMacStringPopup* FavoritesPopup = nullptr; // owned
    TvxRereshIntervalTimer* RefreshTimer = nullptr; // owned
    TxomNotifyReceiver* Receiver = nullptr; // owned

    bool IsChanged(const std::string& Name) const;
    void MarkChanged(const std::string& Name);
    void UnmarkChanged(const std::string& Name);
    void ClearValues();
    void LoadFromImage();
    void ValuesToControls();
    void RefreshControls();
    void SetPosition(double ALatitude, double ALongitude);

    // --- look-ups, copy and paste, another photo ---
    void ReverseLookup(bool OnlyEmpty);
    void tbGEOReverseClick();
    void tbLocLookupClick();
    void pbGetAltClick();
    void tbGEOLoadClick();
    // The position of that photo; false (after the message) when it has none.
    bool LoadPositionFromFile(const std::string& FileName);
    void tbGEOCopyClick();
    void CopyPositionAndLocation();
    void tbGEOPasteClick();
    // Every language item's check mark from the look-up language.
    void pmLanguagePopup();
    // Code "" is the program's language.
    void SetLookupLanguage(const std::string& Code);
    void pthCountryCodeClick();
    void SetCountry(const std::string& Code, const std::string& Name);
    void tbGEOGoogleMapsClick();

    // --- favourites (geo_favorites.cpp) ---
    std::string FavoritesFileName() const;
    // Empty list when the file is missing; a damaged file is skipped with a message.
    void LoadFavorites();
    void SaveFavorites();
    void tbLocFavoritesClick();
    void BuildFavoritesPopup();
    void ApplyFavorite(TGPSLocation* Favorite);
    // "Location (City,Country)", or "new location".
    std::string ProposedFavoriteName() const;
    // Asks for the name and stores the frame's values under it.
    void StoreAsFavorite();
    void StoreFavorite(const std::string& Name);
    void DeleteFavorite(TGPSLocation* Favorite);

    // --- GPX track and clock correction (geo_details_gpx.cpp) ---
    TGPX* ActiveGPX = nullptr; // owned
    TGPSDeltaTime GPSDelta;
    void tbLocGPXTrackClick();
    // Loads the track (with the current clock correction on it); raises what the loader raises.
    void LoadGPXTrack(const std::string& FileName);
    void UpdateGPXState();
    void timCheckingTimer();
    bool TrackActive() const;
    // The shifted start and finish times into their labels.
    void ShowTrackPeriod();
    void lblGPXStartClick();
    // The correction step's two halves around the dialog (tests drive them without one).
    void ApplyClockCorrection(const std::optional<TGPSDeltaTime>& Answer);
    void tbGPXPointClick();
    void tbGPXPointHoldClick();
    // The photo time in UTC of FileNames[0]; 0 without one.
    TDateTime PhotoTimeUTC();

    // --- map and layout (geo_details_map.cpp) ---
    TcvGPSWebBrowser* Map = nullptr;
    std::vector<TcvGPSMarker*> WaypointMarkers;
    TcvGPSMarker* ClickedMarker = nullptr;
    double ClickLatitude = cNoGPSLatLon, ClickLongitude = cNoGPSLatLon, ClickAltitude = 0;
    bool Compact = false;
    void CreateMap();
    void UpdateMapMarker();
    void UpdateWaypointMarkers();
    void loMainResized();
    // The layout rule on a given free height (loMainResized passes the real one).
    void ArrangeFor(float FreeHeight);
    void SetMarkerHere();
    void MapSearch();
    void ZoomToMarker();
    void CopyMarkerCoordinates();
    void DeleteMarker();

    // The connection test (InternetConnected by default; tests give their own).
    static void SetConnectionTest(std::function<bool()> Test);
    static bool Connected();

    // --- controls ---
    TvxLayout* loMain = nullptr;
    TvxLayout* loMultiMode = nullptr;
    TvxLabel* lblInfo = nullptr;
    TvxScrollBox* sbContent = nullptr;
    TvxRectangle* rectLocation = nullptr;
    TvxRectangle* rectGEO = nullptr;
    TvxLayout* toolLocation = nullptr;
    TvxLayout* toolGEO = nullptr;
    TvxLayout* loGEODetails = nullptr;
    TvxMacSuggestionTextBox* dfLocation = nullptr;
    TvxMacSuggestionTextBox* dfCity = nullptr;
    TvxMacSuggestionTextBox* dfState = nullptr;
    TvxMacSuggestionTextBox* dfCountryCode = nullptr;
    TvxMacSuggestionTextBox* dfCountry = nullptr;
    TvxLabel* lblLocation = nullptr;
    TvxLabel* lblCity = nullptr;
    TvxLabel* lblState = nullptr;
    TvxLabel* lblCountryCode = nullptr;
    TvxLabel* lblCountry = nullptr;
    TvxLabel* lblLatitude = nullptr;
    TvxLabel* lblLongitude = nullptr;
    TvxLabel* lblAltitude = nullptr;
    TvxNumberBox* nbLatitude = nullptr;
    TvxNumberBox* nbLongitude = nullptr;
    TvxNumberBox* nbAltitude = nullptr;
    TvxPopupBox* cmbLatitude = nullptr;
    TvxPopupBox* cmbLongitude = nullptr;
    TvxPopupBox* cmbAltitude = nullptr;
    TvxLabel* lblAltUnit = nullptr;
    TvxButton* pbGetAlt = nullptr;
    TvxMacToolButton* pthCountryCode = nullptr;
    TvxMacToolButton* pthCountry = nullptr;
    TvxMacToolButton* tbLocLookup = nullptr;
    TvxMacToolButton* tbLocFavorites = nullptr;
    TvxMacToolButton* tbLocGPXTrack = nullptr;
    TvxLabel* lblGPXTrack = nullptr;
    TvxMacToolButton* tbGEOReverse = nullptr;
    TvxMacToolButton* tbGEOCopy = nullptr;
    TvxMacToolButton* tbGEOPaste = nullptr;
    TvxMacToolButton* tbGEOGoogleMaps = nullptr;
    TvxMacToolButton* tbGEOLoad = nullptr;
    TvxMacToolButton* tbGPXPoint = nullptr;
    TvxRectangle* rectButtons = nullptr;
    TvxButton* pbApply = nullptr;
    TvxButton* pbCancel = nullptr;
    TvxPopupBox* cmbWorldRegion = nullptr;
    TvxLabel* lblWorldRegion = nullptr;
    TvxRectangle* rectGPXInfo = nullptr;
    TvxLabel* lblGPXStart = nullptr;
    TvxLabel* lblGPXFinish = nullptr;
    TvxSplitter* splitMap = nullptr;
    TvxLayout* loMap = nullptr;
    TvxLabel* lblNoMaps = nullptr;
    TTimer* timChecking = nullptr;
    TPopupMenu* pmCopy = nullptr;
    TPopupMenu* pmLanguage = nullptr;
    TPopupMenu* pmFavItem = nullptr;
    TPopupMenu* pmCountry = nullptr;
    TPopupMenu* pmMap = nullptr;
    TPopupMenu* pmMarker = nullptr;
    // The favourite whose popup row opened pmFavItem.
    TGPSLocation* FavItemTarget = nullptr;

private:
    TvxLabel* LabelOf(const std::string& Name) const;
    void ClearControlOf(const std::string& Name);
    void LatitudeEdited();
    void LongitudeEdited();
    void AltitudeEdited();
    void TextEdited(const std::string& Name);
    void SetValuesFrom(double ALatitude, double ALongitude, double AAltitude, bool MarkAll);
    void DoChange();
    void WriteRightCheck();
    void BuildControls();
    void BuildMenus();
    bool FMapWasVisible = false;
    // The last label click handler taken off, kept while it may still be running.
    TNotifyEvent FRetiredClick;
};

} // namespace zf
