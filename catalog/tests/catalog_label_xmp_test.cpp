/*
 * Checks how the labels of an item are written into an XMP packet as metadata other than keywords:
 * persons, event, linked properties, position and stored property values. Each test stores labels
 * below the fixed categories, assigns some of them to one JPEG item and runs a writer on a packet,
 * which is then read back through exiftool or the packet object. Some writers take only the item,
 * while others work on a list of labels that has to be loaded after the last assignment. Labels
 * that are stored but not assigned serve as parents, so the tests can tell what comes from a label
 * itself and what from its place in the tree.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_label_xmp.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/tests/catalog_fixture.h"
#include "model/small_settings.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_params.h"

namespace zf {
namespace {

class CatalogLabelXMP : public TCatalogXMPTest {
protected:
    void SetUp() override {
        TCatalogXMPTest::SetUp();
        // The fixed categories must be in the store first, because these tests store labels
        // directly under the category GUIDs and no path is resolved that could make a missing
        // category.
        StoreFixedCategories();
        ASSERT_TRUE(AddFile2(FCatalog.get(), MakeJpeg("a.jpg"), FItem.get(), false));
    }
    // A label stored under parent and, when assign, assigned to the item; edit sets its fields first.
    template <class Edit>
    TCatalogItemProp* Label(const std::string& name, const std::string& parent, bool assign, Edit edit) {
        auto* label = static_cast<TCatalogItemProp*>(FOwned->Add());
        label->SetPropName(name);
        // Must run before RowValues is taken: a field set later would be missing from the stored
        // row, and so from the labels that Assigned loads.
        edit(label);
        StoreProp(FCatalog->Store(), parent, label->RowValues());
        if (assign) AssignLabel(FCatalog.get(), FItem.get(), label);
        // Owned by FOwned. Its GUID can be passed as the parent of the next label, which is how
        // the tests build deeper levels.
        return label;
    }
    TCatalogItemProp* Label(const std::string& name, const std::string& parent, bool assign = true) {
        return Label(name, parent, assign, [](TCatalogItemProp*) {});
    }
    // Writes the row under the GUID that the labels already have as parent, so it applies to their
    // category. The row comes from a new object, so the name has to be given along with the flag.
    void SetPrivate(const char* guid, const char* name) {
        auto category = MakeOwned<TCatalogPropCategory>(nullptr);
        category->SetGUID(guid);
        category->SetCategoryName(name);
        category->SetIsPrivate(true);
        StoreCategoryRow(FCatalog->Store(), category->RowValues());
    }
    // The labels as the keyword writer hands them on.
    Owned<TCatalogItemProps> Assigned() {
        // A snapshot: labels assigned after this call are not in the list.
        auto list = MakeOwned<TCatalogItemProps>();
        LoadItemLabels(FCatalog.get(), FItem.get(), list.get());
        return list;
    }
    std::string ExifToolSays(TXMP* xmp, const std::string& tags) {
        const std::string file = FPics.File("packet.xmp");
        // The temporary stream closes the file at the end of the statement, before exiftool reads
        // it.
        std::ofstream(file) << xmp->DocumentText();
        return testkit::MustRunTool("exiftool -s -s -sep '|' " + tags + " '" + file + "'");
    }
    static std::string Text(TXMP* xmp, const char* ns, const char* name) {
        return VarToStr(xmp->QuickGetProperty(ns, name));
    }
    Owned<TCatalogItem> FItem = MakeOwned<TCatalogItem>(nullptr);
    Owned<TCatalogItemProps> FOwned = MakeOwned<TCatalogItemProps>();
};

TEST_F(CatalogLabelXMP, PersonsAtAnyDepthAreWrittenByNameAndAPrivateCategoryWritesNone) {
    // Family only groups the persons below it. It is not assigned, so its name must not appear in
    // the result.
    TCatalogItemProp* family = Label("Family", cPersonsCategoryGUID, false);
    Label("Zoe", cPersonsCategoryGUID);
    Label("anna", family->GUID());
    Label("Bob", family->GUID());
    Label("Beach", cPlacesCategoryGUID);
    auto xmp = Packet({{"Iptc4xmpExt:PersonInImage", "Stale"}});
    WritePersonsToXMP(FCatalog.get(), FItem.get(), xmp.get());
    // Names are sorted without regard to case: Zoe, anna, Bob becomes anna, Bob, Zoe, whereas
    // sorting by character code would put anna last. "Stale" is replaced, and Beach is left out
    // because it lies under Places.
    EXPECT_EQ(ExifToolSays(xmp.get(), "-PersonInImage"), "PersonInImage: anna|Bob|Zoe\n");

    SetPrivate(cPersonsCategoryGUID, "Persons");
    WritePersonsToXMP(FCatalog.get(), FItem.get(), xmp.get());
    // With the category private, the names written a moment ago are removed together with the
    // property.
    EXPECT_EQ(xmp->FindDesignProperty(cIptcExt, "Iptc4xmpExt:PersonInImage"), nullptr);
}

TEST_F(CatalogLabelXMP, TheEventNearestItsCategoryIsWrittenElseTheEventIsEmptied) {
    auto xmp = Packet({{"Iptc4xmpExt:Event", "Old party"}});
    // No event label is assigned yet, so the packet's own text is cleared rather than kept.
    WriteEventToXMP(FCatalog.get(), FItem.get(), xmp.get());
    EXPECT_EQ(Text(xmp.get(), cIptcExt, "Iptc4xmpExt:Event"), "");

    TCatalogItemProp* trips = Label("Trips", cEventsCategoryGUID, false);
    // Assigned before Wedding but one level deeper: Alps 2025 lies below Trips, Wedding directly
    // below the category. Depth decides, not the order of assignment.
    Label("Alps 2025", trips->GUID());
    Label("Wedding", cEventsCategoryGUID);
    WriteEventToXMP(FCatalog.get(), FItem.get(), xmp.get());
    EXPECT_EQ(ExifToolSays(xmp.get(), "-Event"), "Event: Wedding\n");

    SetPrivate(cEventsCategoryGUID, "Events");
    WriteEventToXMP(FCatalog.get(), FItem.get(), xmp.get());
    EXPECT_EQ(Text(xmp.get(), cIptcExt, "Iptc4xmpExt:Event"), "");
}

TEST_F(CatalogLabelXMP, LinksWriteNamesIntoPropertiesAndStructureFields) {
    // The inner lambda keeps the bare pointer, so the text must outlive it; the string literals
    // passed here do.
    auto link = [](const char* text) { return [text](TCatalogItemProp* l) { l->SetPropXMPLink(text); }; };
    // One label can carry several links separated by commas. A dot leads from a structure property
    // to one of its fields.
    TCatalogItemProp* france = Label("France", cPlacesCategoryGUID, false,
                                     link("photoshop:Country, Iptc4xmpExt:LocationCreated.Iptc4xmpExt:CountryName"));
    Label("Rennes", france->GUID(), true, [](TCatalogItemProp* l) {
        l->SetPropXMPLink("Iptc4xmpExt:LocationCreated.Iptc4xmpExt:City");
        // France is not assigned. This flag on its child Rennes is what gets the links of the
        // parent written as well.
        l->SetParentXMPLinkAssign(true);
    });
    Label("Blue", cPlacesCategoryGUID, true, link("ccd:Colour"));
    // Neither link can be resolved, and neither may stop the links of the other labels from being
    // written.
    Label("Broken", cPlacesCategoryGUID, true, link("nosuch:Thing,photoshop:Nowhere.photoshop:X"));
    Label("Plain", cPlacesCategoryGUID, true, link("no link"));
    auto xmp = Packet({{"photoshop:Country", "Spain"}, {"photoshop:City", "Kept"}});
    auto labels = Assigned();
    WriteLabelLinks(FCatalog.get(), FItem.get(), labels.get(), xmp.get());
    // photoshop:City keeps its value because Rennes links to the City field inside
    // LocationCreated, a different property. The province is requested to show that a field
    // without a link is not made.
    EXPECT_EQ(ExifToolSays(xmp.get(), "-Country -City -LocationCreatedCity -LocationCreatedCountryName "
                                      "-LocationCreatedProvinceState -XMP-ccd:all"),
              "Country: France\nCity: Kept\nLocationCreatedCity: Rennes\nLocationCreatedCountryName: France\n"
              "Colour: Blue\n");

    // Written again, the linked properties are emptied first: one location, no second one.
    WriteLabelLinks(FCatalog.get(), FItem.get(), labels.get(), xmp.get());
    TMacroParam* location = xmp->FindDesignProperty(cIptcExt, "Iptc4xmpExt:LocationCreated");
    ASSERT_NE(location, nullptr);
    // City and CountryName come from two labels but share one entry of the array, and the second
    // run must not append another.
    EXPECT_EQ(location->ArrayContent()->Count(), 1);
}

TEST_F(CatalogLabelXMP, WriteLinkValueAbandonsUnresolvedLinks) {
    auto xmp = MakeOwned<TXMP>();
    // The failing links in turn: an unknown prefix, a field asked of a plain text property, a
    // field the structure does not have, and an empty field name after the dot.
    EXPECT_FALSE(WriteLinkValue(xmp.get(), "nosuch:Thing", "x"));
    EXPECT_FALSE(WriteLinkValue(xmp.get(), "photoshop:City.photoshop:Field", "x"));
    EXPECT_FALSE(WriteLinkValue(xmp.get(), "Iptc4xmpExt:LocationCreated.Iptc4xmpExt:NoField", "x"));
    EXPECT_FALSE(WriteLinkValue(xmp.get(), "photoshop:City.", "x"));
    // Spaces around a link are ignored, which lists written as "a, b" depend on.
    EXPECT_TRUE(WriteLinkValue(xmp.get(), " photoshop:City ", "Brest"));
    EXPECT_EQ(Text(xmp.get(), "http://ns.adobe.com/photoshop/1.0/", "photoshop:City"), "Brest");
}

TEST_F(CatalogLabelXMP, TheSmallestRadiusThenTheDeepestGeotagWins) {
    auto geo = [](double lat, double lon, double radius, bool ifExist) {
        // Captures by copy because the returned lambda outlives the parameters of this call.
        return [=](TCatalogItemProp* l) {
            l->SetGPSGeoTag(true);
            l->SetGPSLat(lat);
            l->SetGPSLon(lon);
            l->SetGPSRadius(radius);
            l->SetGPSGeoTagIfExist(ifExist);
        };
    };
    struct Case { const char* name; double wideRadius; bool packetHasGPS; bool ifExist; double lat; };
    // Vannes at latitude 47 lies below Bretagne at 48 and has radius 50. It wins the first case by
    // the smaller radius, 50 against 100, and the second by depth alone, as both have 50. With a
    // position already in the packet, 10 stays unless the label's flag lets it be overwritten.
    const Case cases[] = {
        {"radius 50 beats 100", 100, false, false, 47.0},
        {"equal radii: the deeper label", 50, false, false, 47.0},
        {"a position in the packet stays", 50, true, false, 10.0},
        {"unless the label may overwrite it", 50, true, true, 47.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one item, so the assignments of the previous pass must go first or its
        // labels would compete in this one. Clearing FOwned also ends the previous pass's label
        // objects.
        DeleteItemPropAssignments(FCatalog->Store(), FItem->GUID());
        FOwned->Clear();
        TCatalogItemProp* region = Label("Bretagne", cPlacesCategoryGUID, true, geo(48.0, -3.0, c.wideRadius, c.ifExist));
        Label("Vannes", region->GUID(), true, geo(47.0, -2.75, 50, c.ifExist));
        auto xmp = MakeOwned<TXMP>();
        if (c.packetHasGPS) xmp->AddGPSStamp(10.0, 20.0, 0, 46000);
        auto labels = Assigned();
        WriteGPSFromLabels(FCatalog.get(), FItem.get(), labels.get(), xmp.get());
        double lat = 0, lon = 0, alt = 0, stamp = 0;
        ASSERT_TRUE(xmp->GetGPSStamp(lat, lon, alt, stamp));
        // XMP keeps coordinates as text in degrees and minutes, so the value read back may differ
        // slightly from the one set.
        EXPECT_NEAR(lat, c.lat, 1e-6);
    }
    // Upper levels the keyword writer added never give the position.
    DeleteItemPropAssignments(FCatalog->Store(), FItem->GUID());
    auto labels = MakeOwned<TCatalogItemProps>();
    auto* added = static_cast<TCatalogItemProp*>(labels->Add());
    // Applied straight to a list entry that is neither stored nor assigned. Radius 0 and leave to
    // overwrite would make it a strong candidate, so only the value "A" can keep it out.
    geo(1, 2, 0, true)(added);
    added->SetPropValue("A");
    auto xmp = MakeOwned<TXMP>();
    WriteGPSFromLabels(FCatalog.get(), FItem.get(), labels.get(), xmp.get());
    EXPECT_FALSE(xmp->HasGPS());
}

TEST_F(CatalogLabelXMP, TheWriteSettingsSwitchEachPartAndLinksAlwaysRun) {
    Label("Wedding", cEventsCategoryGUID);
    Label("Ann", cPersonsCategoryGUID);
    Label("Here", cPlacesCategoryGUID, true, [](TCatalogItemProp* l) {
        l->SetPropXMPLink("photoshop:City");
        l->SetGPSGeoTag(true);
        l->SetGPSLat(1);
        l->SetGPSLon(2);
    });
    auto settings = MakeOwned<TXMPSyncWriteSettings>(nullptr);
    settings->SetWriteEvent(false);
    settings->SetWritePeople(false);
    settings->SetWriteGPS(false);
    auto xmp = Packet({{"Iptc4xmpExt:Event", "Kept"}});
    auto labels = Assigned();
    WriteLabelMetadataToXMP(FCatalog.get(), FItem.get(), labels.get(), settings.get(), xmp.get());
    // With all three switches off the old event stays and neither person nor position is written,
    // yet City is, since links have no switch.
    EXPECT_EQ(ExifToolSays(xmp.get(), "-Event -PersonInImage -City -GPSLatitude"), "Event: Kept\nCity: Here\n");
    settings->SetWriteEvent(true);
    settings->SetWritePeople(true);
    settings->SetWriteGPS(true);
    WriteLabelMetadataToXMP(FCatalog.get(), FItem.get(), labels.get(), settings.get(), xmp.get());
    // -n prints the latitude as the plain number 1 instead of degrees, minutes and seconds.
    EXPECT_EQ(ExifToolSays(xmp.get(), "-n -Event -PersonInImage -City -GPSLatitude"),
              "Event: Wedding\nPersonInImage: Ann\nCity: Here\nGPSLatitude: 1\n");
}

TEST_F(CatalogLabelXMP, ALabelsStoredValuesAreAppliedToThePacket) {
    auto values = MakeOwned<TXMP>();
    TMacroParam* code = values->AddPropertyToDesign("Iptc4xmpCore:CountryCode");
    ASSERT_NE(code, nullptr);
    code->SetContent(Variant(std::string("FR")));
    code->SetEditState(esReplace);
    Label("France", cPlacesCategoryGUID, true, [&](TCatalogItemProp* l) {
        // Set inside the edit callback so that both the flag and the values are part of the stored
        // row. The label has no link, so the country code can only come from these values.
        l->SetApplyProps(true);
        l->SetApplyPropsFromXMP(values.get());
    });
    auto xmp = MakeOwned<TXMP>();
    auto labels = Assigned();
    WriteLabelLinks(FCatalog.get(), FItem.get(), labels.get(), xmp.get());
    EXPECT_EQ(ExifToolSays(xmp.get(), "-CountryCode"), "CountryCode: FR\n");
    // A stream that is not a stored detail is swallowed.
    labels->Items(0)->SetPropsData("not a detail");
    auto other = MakeOwned<TXMP>();
    EXPECT_NO_THROW(ApplyLabelProperties(FCatalog.get(), labels->Items(0), FItem.get(), other.get()));
}

} // namespace
} // namespace zf
