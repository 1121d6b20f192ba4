#pragma once
// The pins of the map panel: one object per pin (its GUID is its identity on the map page), the panel's
// list of them, and the list of pins changed on the map and not saved yet, each with a copy of the pin as it
// was before its first change.

#include <cstdint>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/object_link.h"

namespace zf {

class TList;
class TStrings;

enum TcvGPSMarkerType : uint8_t { imtSearch, imtLocation, imtPin, imtWaypoint, imtTrack };
ZF_ENUM_NAMES(TcvGPSMarkerType, "imtSearch", "imtLocation", "imtPin", "imtWaypoint", "imtTrack")

// A bit set over the kinds, bit n for kind n.
using TcvGPSMarkerTypes = uint8_t;
constexpr TcvGPSMarkerTypes MarkerKinds(std::initializer_list<TcvGPSMarkerType> kinds) {
    TcvGPSMarkerTypes set = 0;
    for (TcvGPSMarkerType kind : kinds) set = static_cast<TcvGPSMarkerTypes>(set | (1u << kind));
    return set;
}
inline constexpr TcvGPSMarkerTypes cLocationAndImageKinds = MarkerKinds({imtLocation, imtPin});

// -360 latitude and longitude: no position; -9999: no altitude; radius -1: no circle.
inline constexpr double cNoMarkerPosition = -360;
inline constexpr double cNoMarkerAltitude = -9999;
inline constexpr double cNoMarkerRadius = -1;

struct TcvGPSCoordinates {
    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
};

// The name of the page's marker set for a kind: "Search", "Location", "Image", "Waypoint", "Track".
std::string MarkerKindName(TcvGPSMarkerType kind);

class TcvGPSMarker : public TXOMObject {
    ZF_CLASS(TcvGPSMarker, TXOMObject)
public:
    explicit TcvGPSMarker(TCollection* collection = nullptr);
    void AfterConstruction() override;

    // The stored properties; the creator's DataObject, DataTag and DataKey come along too.
    void BaseAssign(TOMObject* source, bool withObjects) override;
    // Everything but the kind, OnMap and the GUID back to a new marker's values.
    virtual void Clear();
    virtual bool HasPosition() const;
    // Altitude stays.
    virtual void SetPosition(double latitude, double longitude);
    TcvGPSCoordinates GetPosition() const { return {FLatitude, FLongitude, FAltitude}; }
    // A new kind also decides Draggable: search, location and picture pins can be dragged.
    void SetMarkerType(TcvGPSMarkerType kind);
    std::string KindName() const { return MarkerKindName(FMarkerType); }

    bool Clickable() const { return FClickable; }
    void SetClickable(bool value) { FClickable = value; }
    bool Draggable() const { return FDraggable; }
    void SetDraggable(bool value) { FDraggable = value; }
    const std::string& IconURL() const { return FIconURL; }
    void SetIconURL(const std::string& value) { FIconURL = value; }
    bool OnMap() const { return FOnMap; }
    void SetOnMap(bool value) { FOnMap = value; }
    double Latitude() const { return FLatitude; }
    void SetLatitude(double value) { FLatitude = value; }
    double Longitude() const { return FLongitude; }
    void SetLongitude(double value) { FLongitude = value; }
    double Altitude() const { return FAltitude; }
    void SetAltitude(double value) { FAltitude = value; }
    TcvGPSMarkerType MarkerType() const { return FMarkerType; }
    // The stored value alone (streaming); SetMarkerType is the edit.
    void StoreMarkerType(TcvGPSMarkerType value) { FMarkerType = value; }
    TObject* DataObject() const { return FDataObject.Get(); }
    void SetDataObject(TObject* value) { FDataObject = value; }
    int32_t DataTag() const { return FDataTag; }
    void SetDataTag(int32_t value) { FDataTag = value; }
    const std::string& DataKey() const { return FDataKey; }
    void SetDataKey(const std::string& value) { FDataKey = value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    double Radius() const { return FRadius; }
    void SetRadius(double value) { FRadius = value; }
    const std::string& City() const { return FCity; }
    void SetCity(const std::string& value) { FCity = value; }
    const std::string& Headline() const { return FHeadline; }
    void SetHeadline(const std::string& value) { FHeadline = value; }
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& value) { FDescription = value; }
    const std::string& Location() const { return FLocation; }
    void SetLocation(const std::string& value) { FLocation = value; }
    const std::string& State() const { return FState; }
    void SetState(const std::string& value) { FState = value; }
    const std::string& CountryCode() const { return FCountryCode; }
    void SetCountryCode(const std::string& value) { FCountryCode = value; }
    const std::string& Country() const { return FCountry; }
    void SetCountry(const std::string& value) { FCountry = value; }
    const std::string& TimeZone() const { return FTimeZone; }
    void SetTimeZone(const std::string& value) { FTimeZone = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }

private:
    bool FClickable = true;
    bool FDraggable = true;
    std::string FIconURL;
    bool FOnMap = false;
    double FLatitude = cNoMarkerPosition;
    double FLongitude = cNoMarkerPosition;
    double FAltitude = cNoMarkerAltitude;
    TcvGPSMarkerType FMarkerType = imtPin;
    TObjectLink<TObject> FDataObject; // not owned: watched, nil once whoever gave it frees it
    int32_t FDataTag = 0;
    std::string FDataKey;
    std::string FTitle;
    double FRadius = cNoMarkerRadius;
    std::string FCity, FHeadline, FDescription, FLocation, FState, FCountryCode, FCountry, FTimeZone;
    bool FVisible = true;
};

class TcvGPSMarkers : public TXOMClass {
    ZF_CLASS(TcvGPSMarkers, TXOMClass)
public:
    explicit TcvGPSMarkers(TPersistent* owner = nullptr, const std::string& name = "");
    TcvGPSMarker* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;

    virtual TcvGPSMarker* AddImageMarker(double latitude, double longitude);
    virtual TcvGPSMarker* AddLocationMarker(double latitude, double longitude);
    // The first marker whose DataKey equals key exactly.
    virtual TcvGPSMarker* FindByDataKey(const std::string& key) const;
    // Appends the markers of those kinds in list order; true when one was appended.
    virtual bool CollectKinds(TcvGPSMarkerTypes kinds, TList* list) const;
    // The same as GUID texts with their markers as objects.
    virtual bool ListByKinds(TcvGPSMarkerTypes kinds, TStrings* strings) const;
    // Frees every marker of that kind; true when there was one.
    virtual bool DeleteKind(TcvGPSMarkerType kind);
};

class TcvChangedGPSMarker : public TXOMObject {
    ZF_CLASS(TcvChangedGPSMarker, TXOMObject)
public:
    explicit TcvChangedGPSMarker(TCollection* collection = nullptr);
    ~TcvChangedGPSMarker() override;
    void AfterConstruction() override;

    TcvGPSMarker* Snapshot() const { return FSnapshot; }
    TcvGPSMarker* Marker() const { return FMarker; }
    void SetMarker(TcvGPSMarker* value) { FMarker = value; }

private:
    TcvGPSMarker* FSnapshot = nullptr; // owned
    TcvGPSMarker* FMarker = nullptr;   // not owned
};

class TcvChangedGPSMarkers : public TXOMClass {
    ZF_CLASS(TcvChangedGPSMarkers, TXOMClass)
public:
    explicit TcvChangedGPSMarkers(TPersistent* owner = nullptr, const std::string& name = "");
    TcvChangedGPSMarker* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;

    virtual TcvChangedGPSMarker* FindByMarker(TcvGPSMarker* marker) const;
    virtual bool Contains(TcvGPSMarker* marker) const { return FindByMarker(marker) != nullptr; }
    virtual bool FillMarkers(TList* list) const;
    // Keeps the marker as it was before its first change; the search marker's copy is renewed each time.
    virtual bool Track(TcvGPSMarker* marker);
    virtual bool Remove(TcvGPSMarker* marker);
};

} // namespace zf
