/*
 * Checks markers, their collection and the list of unsaved changes on their own, with no map page
 * or panel involved. The marker tests cover defaults, clearing, copying and the link between kind
 * and dragging; the collection test takes four markers through search, collection and deletion;
 * the last one follows snapshots over repeated tracking. Steps within a test build on the state
 * left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include "metadata/maps/gps_markers.h"
#include "rtl/lists.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

TEST(GPSMarker, NewMarkerHasNoPositionAndIsAPin) {
    auto marker = MakeOwned<TcvGPSMarker>(nullptr);
    EXPECT_FALSE(marker->HasPosition());
    EXPECT_TRUE(marker->Visible());
    EXPECT_TRUE(marker->Clickable());
    EXPECT_TRUE(marker->Draggable());
    EXPECT_EQ(imtPin, marker->MarkerType());
    EXPECT_EQ(-1, marker->Radius());
    EXPECT_EQ(-9999, marker->Altitude());
    EXPECT_FALSE(marker->GUID().empty());
    EXPECT_EQ("Image", marker->KindName());

    // Latitudes run from -90 to 90, yet -360 together with longitude 12 counts as a position:
    // HasPosition does not check the range.
    marker->SetLatitude(-360);
    marker->SetLongitude(12);
    EXPECT_TRUE(marker->HasPosition());
}

TEST(GPSMarker, ClearKeepsKindGuidAndOnMap) {
    auto marker = MakeOwned<TcvGPSMarker>(nullptr);
    marker->SetMarkerType(imtTrack);
    marker->SetOnMap(true);
    marker->SetTitle("t");
    marker->SetDataKey("k");
    marker->SetPosition(1, 2);
    marker->SetAltitude(5);
    marker->SetVisible(false);
    const std::string guid = marker->GUID();
    marker->Clear();
    EXPECT_EQ(imtTrack, marker->MarkerType());
    EXPECT_TRUE(marker->OnMap());
    EXPECT_EQ(guid, marker->GUID());
    EXPECT_TRUE(marker->Title().empty());
    EXPECT_TRUE(marker->DataKey().empty());
    EXPECT_FALSE(marker->HasPosition());
    EXPECT_EQ(-9999, marker->Altitude());
    EXPECT_TRUE(marker->Visible());
    // True again although the kind is still imtTrack, which had switched dragging off: Clear
    // restores the general default, not the kind's.
    EXPECT_TRUE(marker->Draggable());
}

TEST(GPSMarker, KindDecidesDraggable) {
    auto marker = MakeOwned<TcvGPSMarker>(nullptr);
    marker->SetMarkerType(imtTrack);
    EXPECT_FALSE(marker->Draggable());
    marker->SetMarkerType(imtLocation);
    EXPECT_TRUE(marker->Draggable());
    // Set against the kind's default on purpose: if the next call applied the rule for locations
    // again, dragging would return to true.
    marker->SetDraggable(false);
    marker->SetMarkerType(imtLocation); // the same kind changes nothing
    EXPECT_FALSE(marker->Draggable());

    struct Case {
        TcvGPSMarkerType kind;
        const char* name;
        bool draggable;
    };
    for (const Case& c : {Case{imtSearch, "Search", true}, Case{imtLocation, "Location", true},
                          Case{imtWaypoint, "Waypoint", false}, Case{imtTrack, "Track", false}}) {
        // A fresh marker starts out draggable, so false for a waypoint or track can only come from
        // setting the kind.
        auto m = MakeOwned<TcvGPSMarker>(nullptr);
        m->SetMarkerType(c.kind);
        EXPECT_EQ(c.name, m->KindName());
        EXPECT_EQ(c.draggable, m->Draggable()) << c.name;
    }
}

TEST(GPSMarker, SetPositionKeepsAltitudeAndAssignCopiesCreatorData) {
    auto marker = MakeOwned<TcvGPSMarker>(nullptr);
    marker->SetAltitude(120);
    // 48.5 and -3.25 have exact binary forms, so the comparisons below need no tolerance. The
    // altitude of 120 was set earlier and must survive this call.
    marker->SetPosition(48.5, -3.25);
    const TcvGPSCoordinates c = marker->GetPosition();
    EXPECT_EQ(48.5, c.Latitude);
    EXPECT_EQ(-3.25, c.Longitude);
    EXPECT_EQ(120, c.Altitude);

    TStringList data;
    marker->SetDataObject(&data);
    marker->SetDataTag(7);
    marker->SetDataKey("key");
    marker->SetTitle("Caf\xC3\xA9");
    marker->SetMarkerType(imtWaypoint);
    auto copy = MakeOwned<TcvGPSMarker>(nullptr);
    copy->Assign(marker.get());
    // The copy refers to the very same object. It is a local variable of this test, so neither
    // marker may free it.
    EXPECT_EQ(&data, copy->DataObject());
    EXPECT_EQ(7, copy->DataTag());
    EXPECT_EQ("key", copy->DataKey());
    EXPECT_EQ("Caf\xC3\xA9", copy->Title());
    EXPECT_EQ(imtWaypoint, copy->MarkerType());
    EXPECT_FALSE(copy->Draggable());
    EXPECT_EQ(48.5, copy->Latitude());
}

TEST(GPSMarkers, AddFindCollectAndDeleteByKind) {
    TcvGPSMarkers markers;
    TcvGPSMarker* image = markers.AddImageMarker(1, 2);
    TcvGPSMarker* location = markers.AddLocationMarker(3, 4);
    auto* waypoint = static_cast<TcvGPSMarker*>(markers.Add());
    waypoint->SetMarkerType(imtWaypoint);
    TcvGPSMarker* image2 = markers.AddImageMarker(5, 6);
    // Two markers share "a" and a third has "A": the search must return the first match in
    // collection order and tell upper from lower case.
    image->SetDataKey("a");
    image2->SetDataKey("a");
    location->SetDataKey("A");

    EXPECT_EQ(imtPin, image->MarkerType());
    EXPECT_EQ(imtLocation, location->MarkerType());
    EXPECT_EQ(3, location->Latitude());
    EXPECT_EQ(image, markers.FindByDataKey("a"));
    EXPECT_EQ(location, markers.FindByDataKey("A"));
    EXPECT_EQ(nullptr, markers.FindByDataKey("b"));

    TList list;
    EXPECT_TRUE(markers.CollectKinds(cLocationAndImageKinds, &list));
    ASSERT_EQ(3, list.Count());
    EXPECT_EQ(image, list.Items(0));
    EXPECT_EQ(location, list.Items(1));
    EXPECT_EQ(image2, list.Items(2));
    // No match gives false and leaves the list as it was: it still holds three entries afterwards,
    // neither cleared nor extended.
    EXPECT_FALSE(markers.CollectKinds(MarkerKinds({imtTrack}), &list));
    EXPECT_FALSE(markers.CollectKinds(cLocationAndImageKinds, nullptr));
    EXPECT_EQ(3, list.Count());

    TStringList strings;
    EXPECT_TRUE(markers.ListByKinds(MarkerKinds({imtWaypoint}), &strings));
    ASSERT_EQ(1, strings.Count());
    EXPECT_EQ(waypoint->GUID(), strings.Strings(0));
    EXPECT_EQ(waypoint, strings.Objects(0));

    EXPECT_TRUE(markers.DeleteKind(imtWaypoint));
    // The result tells whether anything was deleted, so a second call for the same kind gives
    // false.
    EXPECT_FALSE(markers.DeleteKind(imtWaypoint));
    ASSERT_EQ(3, markers.Count());
    EXPECT_EQ(image, markers.Items(0));
    EXPECT_EQ(location, markers.Items(1));
    EXPECT_EQ(image2, markers.Items(2));
    // The two pins lie on either side of the location marker, so this also shows that removing
    // several entries in one call skips none.
    EXPECT_TRUE(markers.DeleteKind(imtPin));
    ASSERT_EQ(1, markers.Count());
    EXPECT_EQ(location, markers.Items(0));
}

TEST(ChangedGPSMarkers, SnapshotKeepsFirstStateExceptForSearch) {
    TcvGPSMarkers markers;
    TcvGPSMarker* location = markers.AddLocationMarker(10, 20);
    auto* search = static_cast<TcvGPSMarker*>(markers.Add());
    search->SetMarkerType(imtSearch);
    search->SetPosition(1, 1);
    TcvChangedGPSMarkers changed;

    EXPECT_FALSE(changed.Track(nullptr));
    EXPECT_TRUE(changed.Track(location));
    location->SetPosition(11, 21);
    // False means the marker was already tracked. The snapshot stays at 10, 20 although the marker
    // stands at 11, 21 by now.
    EXPECT_FALSE(changed.Track(location));
    location->SetPosition(12, 22);
    ASSERT_NE(nullptr, changed.FindByMarker(location));
    EXPECT_EQ(10, changed.FindByMarker(location)->Snapshot()->Latitude());
    EXPECT_EQ(20, changed.FindByMarker(location)->Snapshot()->Longitude());

    EXPECT_TRUE(changed.Track(search));
    search->SetPosition(2, 2);
    // A search marker gives true every time and has its snapshot retaken, so the latitude moves on
    // from 1 to 2.
    EXPECT_TRUE(changed.Track(search));
    EXPECT_EQ(2, changed.FindByMarker(search)->Snapshot()->Latitude());

    TList list;
    EXPECT_TRUE(changed.FillMarkers(&list));
    // Tracking the search marker twice has not added a second entry.
    ASSERT_EQ(2, list.Count());
    EXPECT_EQ(location, list.Items(0));
    EXPECT_EQ(search, list.Items(1));
    EXPECT_FALSE(changed.FillMarkers(nullptr));

    EXPECT_TRUE(changed.Contains(location));
    EXPECT_TRUE(changed.Remove(location));
    EXPECT_FALSE(changed.Remove(location));
    EXPECT_FALSE(changed.Contains(location));
    EXPECT_FALSE(changed.Contains(nullptr));
    EXPECT_EQ(1, changed.Count());
    EXPECT_TRUE(changed.Remove(search));
    TList empty;
    // With nothing tracked the result is false, just as for a missing list.
    EXPECT_FALSE(changed.FillMarkers(&empty));
}

} // namespace
} // namespace zf
