/*
 * Keeps map markers in a collection, along with a second collection that records which markers
 * were touched and how each looked at that moment. Markers are created with a kind and a position,
 * then looked up by data key or gathered and deleted by kind. For change tracking, an entry points
 * to the live marker and owns a separate snapshot of it. The snapshot copies the marker as it
 * stands when Track is called, so Track has to run before an edit if the earlier state is wanted.
 */
#include "metadata/maps/gps_markers.h"

#include "rtl/lists.h"
#include "rtl/string_list.h"

namespace zf {

ZF_PUBLISHED(TcvGPSMarker) {
    using T = TcvGPSMarker;
    c.Property("Clickable", &T::Clickable, &T::SetClickable);
    c.Property("Draggable", &T::Draggable, &T::SetDraggable);
    c.Property("IconURL", &T::IconURL, &T::SetIconURL);
    c.Property("Latitude", &T::Latitude, &T::SetLatitude);
    c.Property("Longitude", &T::Longitude, &T::SetLongitude);
    c.Property("Altitude", &T::Altitude, &T::SetAltitude);
    // Registered with StoreMarkerType, not SetMarkerType, because a change of kind through the
    // latter overwrites the Draggable value registered above.
    c.Property("MarkerType", &T::MarkerType, &T::StoreMarkerType);
    c.Property("Title", &T::Title, &T::SetTitle).Kind(tkWString);
    c.Property("Radius", &T::Radius, &T::SetRadius);
    c.Property("City", &T::City, &T::SetCity).Kind(tkWString);
    c.Property("Headline", &T::Headline, &T::SetHeadline).Kind(tkWString);
    c.Property("Description", &T::Description, &T::SetDescription).Kind(tkWString);
    c.Property("Location", &T::Location, &T::SetLocation).Kind(tkWString);
    c.Property("State", &T::State, &T::SetState).Kind(tkWString);
    c.Property("CountryCode", &T::CountryCode, &T::SetCountryCode).Kind(tkWString);
    c.Property("Country", &T::Country, &T::SetCountry).Kind(tkWString);
    c.Property("TimeZone", &T::TimeZone, &T::SetTimeZone).Kind(tkWString);
    c.Property("Visible", &T::Visible, &T::SetVisible);
}
ZF_IMPLEMENT_CLASS(TcvGPSMarkers)
ZF_IMPLEMENT_CLASS(TcvChangedGPSMarker)
ZF_IMPLEMENT_CLASS(TcvChangedGPSMarkers)

std::string MarkerKindName(TcvGPSMarkerType kind) {
    // There is no default branch, so a value outside the listed kinds falls through to the final
    // return.
    switch (kind) {
    case imtSearch: return "Search";
    case imtLocation: return "Location";
    case imtPin: return "Image";
    case imtWaypoint: return "Waypoint";
    case imtTrack: return "Track";
    }
    return "";
}

TcvGPSMarker::TcvGPSMarker(TCollection* collection) : TXOMObject(collection) {}

// The kind and the on-map flag are set here because Clear leaves both alone; clearing a marker
// later therefore keeps its kind.
void TcvGPSMarker::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FMarkerType = imtPin;
    FOnMap = false;
    Clear();
}

void TcvGPSMarker::Clear() {
    FVisible = FClickable = FDraggable = true;
    FDataObject = nullptr;
    FDataTag = 0;
    for (std::string* text : {&FDataKey, &FIconURL, &FTitle, &FHeadline, &FDescription, &FLocation, &FCity, &FState,
                              &FCountry, &FCountryCode, &FTimeZone})
        text->clear();
    // These sentinels mean "not set"; HasPosition compares against the same cNoMarkerPosition.
    FLatitude = FLongitude = cNoMarkerPosition;
    FAltitude = cNoMarkerAltitude;
    FRadius = cNoMarkerRadius;
}

bool TcvGPSMarker::HasPosition() const {
    // One coordinate differing from the sentinel is enough, so a marker with only its latitude set
    // already counts as positioned.
    return FLatitude != cNoMarkerPosition || FLongitude != cNoMarkerPosition;
}

void TcvGPSMarker::SetPosition(double latitude, double longitude) {
    FLatitude = latitude;
    FLongitude = longitude;
}

void TcvGPSMarker::SetMarkerType(TcvGPSMarkerType kind) {
    // Setting the same kind again returns early and so preserves a Draggable value chosen by the
    // caller; only a real change resets it.
    if (kind == FMarkerType) return;
    FMarkerType = kind;
    // Relies on the order of the enumerators: kinds declared before imtWaypoint become draggable,
    // imtWaypoint and those after it do not.
    FDraggable = kind < imtWaypoint;
}

void TcvGPSMarker::BaseAssign(TOMObject* source, bool withObjects) {
    TXOMObject::BaseAssign(source, withObjects);
    auto* marker = dynamic_cast<TcvGPSMarker*>(source);
    if (!marker || marker == this) return;
    // The data fields are not among the published properties, so they are copied by hand. Only the
    // FDataObject pointer is copied, leaving both markers referring to the same object.
    FDataObject = marker->FDataObject;
    FDataTag = marker->FDataTag;
    FDataKey = marker->FDataKey;
}

TcvGPSMarkers::TcvGPSMarkers(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvGPSMarker::StaticClass(), owner, name) {}

TcvGPSMarker* TcvGPSMarkers::Items(int index) const {
    return static_cast<TcvGPSMarker*>(TXOMClass::Items(index));
}

void TcvGPSMarkers::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

TcvGPSMarker* TcvGPSMarkers::AddImageMarker(double latitude, double longitude) {
    auto* marker = static_cast<TcvGPSMarker*>(Add());
    marker->SetMarkerType(imtPin);
    marker->SetPosition(latitude, longitude);
    return marker;
}

TcvGPSMarker* TcvGPSMarkers::AddLocationMarker(double latitude, double longitude) {
    auto* marker = static_cast<TcvGPSMarker*>(Add());
    marker->SetMarkerType(imtLocation);
    marker->SetPosition(latitude, longitude);
    return marker;
}

// Linear search; when several markers share a key, the one with the lowest index wins.
TcvGPSMarker* TcvGPSMarkers::FindByDataKey(const std::string& key) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->DataKey() == key) return Items(i);
    return nullptr;
}

bool TcvGPSMarkers::CollectKinds(TcvGPSMarkerTypes kinds, TList* list) const {
    if (!list) return false;
    bool found = false;
    for (int i = 0; i < Count(); ++i) {
        TcvGPSMarker* marker = Items(i);
        // Each kind is one bit of the set: a kind with value 2 is tested against 1 << 2 = 4. The
        // list is appended to, not emptied first, and the result tells only whether this call
        // added something.
        if (!(kinds & (1u << marker->MarkerType()))) continue;
        list->Add(marker);
        found = true;
    }
    return found;
}

bool TcvGPSMarkers::ListByKinds(TcvGPSMarkerTypes kinds, TStrings* strings) const {
    if (!strings) return false;
    TList found;
    const bool result = CollectKinds(kinds, &found);
    for (int i = 0; i < found.Count(); ++i) {
        auto* marker = static_cast<TcvGPSMarker*>(found.Items(i));
        // The string is the marker's GUID and the attached object is the marker itself, which
        // stays in this collection.
        strings->AddObject(marker->GUID(), marker);
    }
    return result;
}

bool TcvGPSMarkers::DeleteKind(TcvGPSMarkerType kind) {
    bool found = false;
    // Runs backwards because a freed item leaves the collection and shifts the later ones down;
    // going forwards would skip the neighbour of each deleted marker.
    for (int i = Count() - 1; i >= 0; --i) {
        if (Items(i)->MarkerType() != kind) continue;
        Items(i)->Free();
        found = true;
    }
    return found;
}

TcvChangedGPSMarker::TcvChangedGPSMarker(TCollection* collection) : TXOMObject(collection) {}

TcvChangedGPSMarker::~TcvChangedGPSMarker() { FreeAndNil(FSnapshot); }

void TcvChangedGPSMarker::AfterConstruction() {
    TXOMObject::AfterConstruction();
    // Created outside a collection, so the entry itself has to free it, which the destructor does.
    FSnapshot = Create<TcvGPSMarker>(nullptr);
}

TcvChangedGPSMarkers::TcvChangedGPSMarkers(TPersistent* owner, const std::string& name)
    : TXOMClass(TcvChangedGPSMarker::StaticClass(), owner, name) {}

TcvChangedGPSMarker* TcvChangedGPSMarkers::Items(int index) const {
    return static_cast<TcvChangedGPSMarker*>(TXOMClass::Items(index));
}

void TcvChangedGPSMarkers::SetItems(int index, TOMObject* value) { TXOMClass::SetItems(index, value); }

TcvChangedGPSMarker* TcvChangedGPSMarkers::FindByMarker(TcvGPSMarker* marker) const {
    // Markers are matched by pointer, so without this check null would match an entry that has no
    // marker assigned yet.
    if (!marker) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Marker() == marker) return Items(i);
    return nullptr;
}

bool TcvChangedGPSMarkers::FillMarkers(TList* list) const {
    if (!list) return false;
    for (int i = 0; i < Count(); ++i) list->Add(Items(i)->Marker());
    return Count() > 0;
}

// Returns true when a snapshot was taken. A marker tracked twice keeps its first snapshot and the
// second call returns false, except for imtSearch, whose snapshot is refreshed on every call.
bool TcvChangedGPSMarkers::Track(TcvGPSMarker* marker) {
    if (!marker) return false;
    TcvChangedGPSMarker* entry = FindByMarker(marker);
    if (!entry) {
        entry = static_cast<TcvChangedGPSMarker*>(Add());
        entry->SetMarker(marker);
    } else if (marker->MarkerType() != imtSearch) {
        return false;
    }
    entry->Snapshot()->Assign(marker);
    return true;
}

bool TcvChangedGPSMarkers::Remove(TcvGPSMarker* marker) {
    TcvChangedGPSMarker* entry = FindByMarker(marker);
    if (!entry) return false;
    // Frees the entry and, through its destructor, the snapshot; the marker it pointed to is left
    // alone.
    entry->Free();
    return true;
}

} // namespace zf
