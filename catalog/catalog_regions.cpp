/*
 * Carries picture areas between the catalog's rows and an XMP packet. WriteRegionsToXMP rebuilds
 * the packet's region list from the item's rows; three readers go the other way, for the mwg-rs
 * list, the MP:RegionInfo structure and the ccs:AreaTags bag. Rows hold edges as fractions of the
 * picture, while mwg-rs holds a centre and a size turned by the item's orientation, so its writer
 * and its reader apply opposite orientations. Each reader stores at most cMaxPacketRegions new
 * rows in a call.
 */
#include "catalog/catalog_regions.h"

#include <algorithm>

#include "catalog/catalog.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "framework/translation.h"
#include "helpers/colors.h"
#include "metadata/tif_unit.h"
#include "rtl/float_text.h"
#include "rtl/format_settings.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_params.h"

namespace zf {

namespace {

constexpr const char* cRegionsNamespace = "http://www.metadataworkinggroup.com/schemas/regions/";
constexpr const char* cMicrosoftPhoto12 = "http://ns.microsoft.com/photo/1.2/";

// 7 significant digits with "." whatever the user's locale.
std::string CoordinateText(double value) {
    // With a decimal comma from the locale, ValidNumber could not read the text back, as it parses
    // with the invariant settings too. One third becomes 0.3333333.
    return FloatToStrF(value, ffGeneral, 7, 0, TFormatSettings::Invariant());
}

// A null or plain structure gives null, so lookups can be chained and only the last result needs a
// test.
TMacroParam* Field(TMacroParam* structure, const char* name) {
    return structure && structure->HasCustomParams() ? structure->CustomParams()->FindCommand(name, false) : nullptr;
}

// A field the structure does not have is passed over silently, so the layout AddPropertyToDesign
// supplies decides what gets written.
void SetField(TMacroParam* structure, const char* name, const std::string& value) {
    if (TMacroParam* field = Field(structure, name)) field->SetContent(Variant(value));
}

// The limits are exclusive and a NaN fails both comparisons, so an accepted value fits an int. On
// false, value may already hold the rejected number; callers reset it or drop the region.
bool ValidNumber(const std::string& text, double& value) {
    return TryStrToFloat(text, value, TFormatSettings::Invariant()) && value > -1e6 && value < 1e6;
}

} // namespace

// A null item or packet ends the call quietly, but the catalog must exist. Areas come from the
// store and not from memory, so edits have to be stored before this is called.
void WriteRegionsToXMP(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return;
    auto areas = MakeOwned<TCatalogAreas>();
    LoadItemAreaRows(catalog->Store(), item->GUID(), areas.get());
    // The catalog's areas supersede a legacy "ccs:AreaTags" bag, which is never written: left in the packet,
    // the next read would replace the areas edited since with the old ones.
    if (areas->Count() > 0) xmp->QuickRemoveProperty(xmpns::Ccs, "ccs:AreaTags");
    // Without a picture size the AppliedToDimensions could not be filled, so such areas are left
    // out. Those stored by ReadMPRegions are among them, as it sets no dimensions.
    std::vector<TCatalogArea*> kept;
    for (int i = 0; i < areas->Count(); ++i)
        if (areas->Items(i)->DimensionX() != 0 && areas->Items(i)->DimensionY() != 0) kept.push_back(areas->Items(i));
    // With nothing to write, the packet loses its regions altogether, so areas deleted in the
    // catalog do not live on in it.
    if (kept.empty()) {
        xmp->QuickRemoveProperty(cRegionsNamespace, "mwg-rs:Regions");
        return;
    }
    // Removed first so that the structure is built anew and no field of an earlier list stays
    // behind.
    xmp->QuickRemoveProperty(cRegionsNamespace, "mwg-rs:Regions");
    TMacroParam* regions = xmp->AddPropertyToDesign("mwg-rs:Regions");
    TMacroParam* dimensions = Field(regions, "mwg-rs:AppliedToDimensions");
    TMacroParam* list = Field(regions, "mwg-rs:RegionList");
    if (!dimensions || !list) return;
    // The orientation comes from the packet being written, and one inverse is used for all areas,
    // so that centres, sizes and dimensions are turned alike.
    const int inverse = InverseExifOrientation(item->Orientation(xmp));
    const bool swapped = OrientationSwapsAxes(static_cast<uint8_t>(inverse));
    const TCatalogArea* first = kept.front();
    // One size serves the whole list, taken from the first kept area. If the axes swap, 4000 by
    // 3000 is written as w 3000 and h 4000.
    SetField(dimensions, "stDim:w", std::to_string(swapped ? first->DimensionY() : first->DimensionX()));
    SetField(dimensions, "stDim:h", std::to_string(swapped ? first->DimensionX() : first->DimensionY()));
    SetField(dimensions, "stDim:unit", "pixel");
    // Elements that came with the new property would otherwise stand before the catalog's areas.
    list->ArrayContent()->Clear();
    for (const TCatalogArea* area : kept) {
        TMacroParam* element = list->AddArrayElement(Null());
        if (!element) continue;
        // Indexed by TCatalogAreaType, so the order must match the enum. An unspecified area is
        // written as "Face" and is therefore catFace when StoreRegionsAsAreas reads it back.
        static const char* const types[] = {"Face", "Face", "Pet", "Focus", "BarCode"};
        SetField(element, "mwg-rs:Type", types[area->AreaType()]);
        if (area->AreaType() == catFocus) SetField(element, "mwg-rs:FocusUsage", area->AreaDescription());
        if (area->AreaType() == catBarCode) SetField(element, "mwg-rs:BarCodeValue", area->AreaDescription());
        SetField(element, "mwg-rs:Name", area->Caption());
        SetField(element, "mwg-rs:Description", area->AreaDescription());
        TMacroParam* box = Field(element, "mwg-rs:Area");
        const TFloatRect& r = area->Area();
        // The format wants the middle of the box and not its corner. Edges 0.1, 0.2, 0.4 and 0.6
        // give the centre 0.25, 0.4; with orientation 3, a half turn, this becomes 0.75, 0.6.
        const TOrientPoint centre =
            OrientNormalizedPoint(inverse, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        // Taken before turning. A quarter turn exchanges the two when they are written below,
        // while a half turn or a mirroring leaves them as they are.
        const double width = r.Right - r.Left, height = r.Bottom - r.Top;
        SetField(box, "stArea:x", CoordinateText(centre.X));
        SetField(box, "stArea:y", CoordinateText(centre.Y));
        SetField(box, "stArea:w", CoordinateText(swapped ? height : width));
        SetField(box, "stArea:h", CoordinateText(swapped ? width : height));
    }
}

// Returns true when at least one region is in the catalog afterwards, whether stored now or found
// there already.
bool ReadMPRegions(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return false;
    TMacroParam* info = xmp->FindDesignProperty(cMicrosoftPhoto12, "MP:RegionInfo");
    // Leaving here, before the deletion below, keeps the stored faces when the packet has no
    // region info.
    if (!info || !info->HasCustomParams() || info->CustomParams()->Count() == 0) return false;
    // Detected faces without a person are read anew each time.
    DeleteItemAreaRows(catalog->Store(), item->GUID(), true, false);
    bool stored = false;
    // Counts new rows only and runs on across all fields; regions already in the catalog do not
    // use up the limit.
    int count = 0;
    for (int f = 0; f < info->CustomParams()->Count(); ++f) {
        TMacroParam* field = info->CustomParams()->Items(f);
        // The region list is not looked up by name: each array in the structure is tried, and
        // elements without a name and a rectangle drop out below.
        if (!TMacroParam::IsArrayKind(field->ParamType()) || !field->HasArrayContent()) continue;
        for (int e = 0; e < field->ArrayContent()->Count() && count < cMaxPacketRegions; ++e) {
            TMacroParam* element = field->ArrayContent()->Items(e);
            TMacroParam* name = Field(element, "MPReg:PersonDisplayName");
            TMacroParam* rectangle = Field(element, "MPReg:Rectangle");
            if (!name || !rectangle) continue;
            const std::string text = VarToStr(rectangle->Content());
            std::vector<std::string> parts;
            size_t start = 0;
            // The separator is a comma with a space, so "0.1,0.2,0.3,0.4" stays one part and is
            // refused. The limit of five stops a long text early; it then has too many parts
            // anyway.
            for (size_t comma; (comma = text.find(", ", start)) != std::string::npos && parts.size() < 5;
                 start = comma + 2)
                parts.push_back(text.substr(start, comma - start));
            parts.push_back(text.substr(start));
            double v[4];
            // The size test must come first, since v has room for four numbers and the lambda
            // writes one for each part.
            if (parts.size() != 4 || !std::all_of(parts.begin(), parts.end(), [&, i = 0](const std::string& p) mutable {
                    return ValidNumber(p, v[i++]);
                }))
                continue;
            try {
                auto area = MakeOwned<TCatalogArea>(nullptr);
                const std::string person = VarToStr(name->Content());
                area->SetCaption(person.empty() ? TranslateText("(New Area)") : person);
                area->SetAreaDescription(person);
                auto label = MakeOwned<TCatalogItemProps>();
                // Looks for the person by name under the persons category and takes the first hit;
                // only a name not found there gets a new label, which the next region of the same
                // person then finds.
                if (FindLabelsByName(catalog, area->Caption(), label.get(), cPersonsCategoryGUID, true, 1)) {
                    area->SetPropGUID(label->Items(0)->GUID());
                } else {
                    auto made = MakeOwned<TCatalogItemProp>(nullptr);
                    made->SetPropName(area->Caption());
                    StorePropTree(catalog, made.get(), cPersonsCategoryGUID, false);
                    area->SetPropGUID(made->GUID());
                }
                // The rectangle is left, top, width, height, while the area keeps edges: "0.1,
                // 0.2, 0.3, 0.4" becomes 0.1, 0.2, 0.4, 0.6.
                area->SetArea({static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[0] + v[2]),
                               static_cast<float>(v[1] + v[3])});
                area->SetItemGUID(item->GUID());
                area->SetIsFaceDetected(true);
                // Each region carries its person's label, so it outlives the clean-up above: a region read
                // again is not stored twice.
                const TFloatRect& r = area->Area();
                // The same label at the same place, within 1e-6 on each edge, counts as the same
                // region. The tolerance is needed because the edges pass through floats, where
                // equality could fail.
                if (catalog->Store().Scalar(
                        "select count(*) from cvImageArea where ImageGUID = :Item and PropGUID = :Prop and "
                        "abs(cvPosLeft - :L) < 1e-6 and abs(cvPosTop - :T) < 1e-6 and abs(cvPosRight - :R) < 1e-6 and "
                        "abs(cvPosBottom - :B) < 1e-6",
                        {SqlText("Item", item->GUID()), SqlText("Prop", area->PropGUID()), SqlReal("L", r.Left),
                         SqlReal("T", r.Top), SqlReal("R", r.Right), SqlReal("B", r.Bottom)}).Int > 0) {
                    stored = true;
                    continue;
                }
                StoreAreaRow(catalog->Store(), area->RowValues());
                stored = true;
                ++count;
            } catch (const Exception&) {
                // This region is lost; the others are read.
            }
        }
    }
    return stored;
}

// Returns how many rows were added, so a packet whose regions are all known gives 0. Existing rows
// are not deleted or changed.
int StoreRegionsAsAreas(TCatalog* catalog, TCatalogItem* item, TXMP* xmp) {
    if (!item || !xmp) return 0;
    TMacroParam* regions = xmp->FindDesignProperty(cRegionsNamespace, "mwg-rs:Regions");
    TMacroParam* list = Field(regions, "mwg-rs:RegionList");
    if (!list || !list->HasArrayContent()) return 0;
    const int orientation = item->Orientation(xmp);
    const bool swapped = OrientationSwapsAxes(static_cast<uint8_t>(InverseExifOrientation(orientation)));
    // Missing, unreadable and out-of-range fields all count as 0. The reset is needed because 5e6
    // parses into value before the range test refuses it.
    auto number = [](TMacroParam* structure, const char* name) {
        double value = 0;
        TMacroParam* field = Field(structure, name);
        if (!field || !ValidNumber(Trim(VarToStr(field->Content())), value)) value = 0;
        return value;
    };
    auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
    TMacroParam* dimensions = Field(regions, "mwg-rs:AppliedToDimensions");
    // Clamped before the cast, so a negative size becomes 0. Areas with a 0 here are stored, but
    // not written to a packet later.
    const int w = static_cast<int>(std::clamp(number(dimensions, "stDim:w"), 0.0, 1e6));
    const int h = static_cast<int>(std::clamp(number(dimensions, "stDim:h"), 0.0, 1e6));
    int stored = 0;
    // The limit counts the elements visited, including known and skipped ones, unlike the one in
    // ReadMPRegions.
    for (int e = 0; e < list->ArrayContent()->Count() && e < cMaxPacketRegions; ++e) {
        TMacroParam* element = list->ArrayContent()->Items(e);
        TMacroParam* box = Field(element, "mwg-rs:Area");
        if (!box) continue;
        // Back from the upright picture to the stored one: the orientation undoes its inverse.
        const TOrientPoint centre = OrientNormalizedPoint(
            orientation, {unit(number(box, "stArea:x")), unit(number(box, "stArea:y"))});
        double width = unit(number(box, "stArea:w")), height = unit(number(box, "stArea:h"));
        if (swapped) std::swap(width, height);
        auto area = MakeOwned<TCatalogArea>(nullptr);
        const std::string type = Trim(VarToStr(Field(element, "mwg-rs:Type") ? Field(element, "mwg-rs:Type")->Content() : Variant()));
        // A missing or unknown type is taken as a face.
        area->SetAreaType(AnsiSameText(type, "Pet")       ? catPet
                          : AnsiSameText(type, "Focus")   ? catFocus
                          : AnsiSameText(type, "BarCode") ? catBarCode
                                                          : catFace);
        if (TMacroParam* name = Field(element, "mwg-rs:Name")) area->SetCaption(VarToStr(name->Content()));
        if (TMacroParam* text = Field(element, "mwg-rs:Description")) area->SetAreaDescription(VarToStr(text->Content()));
        // Centre 0.5, 0.5 with width 0.2 and height 0.4 gives 0.4, 0.3, 0.6, 0.7. Each edge is
        // clamped by itself, so a box reaching over the border is cut there: centre 0.05 and width
        // 0.2 run from 0 to 0.15.
        area->SetArea({unit(centre.X - width / 2), unit(centre.Y - height / 2), unit(centre.X + width / 2),
                       unit(centre.Y + height / 2)});
        // Mirrors the exchange made in WriteRegionsToXMP: the h it wrote from DimensionX returns
        // to DimensionX.
        area->SetDimensionX(swapped ? h : w);
        area->SetDimensionY(swapped ? w : h);
        area->SetItemGUID(item->GUID());
        const TFloatRect& r = area->Area();
        // The caption identifies the region here, as no label is set. The tolerance of 1e-4 is
        // wide enough for the rounding to seven digits and the way through centre and size;
        // coalesce lets a NULL caption match an empty one.
        if (catalog->Store().Scalar(
                "select count(*) from cvImageArea where ImageGUID = :Item and coalesce(cvCaption, '') = :Caption and "
                "abs(cvPosLeft - :L) < 1e-4 and abs(cvPosTop - :T) < 1e-4 and abs(cvPosRight - :R) < 1e-4 and "
                "abs(cvPosBottom - :B) < 1e-4",
                {SqlText("Item", item->GUID()), SqlText("Caption", area->Caption()), SqlReal("L", r.Left),
                 SqlReal("T", r.Top), SqlReal("R", r.Right), SqlReal("B", r.Bottom)}).Int > 0)
            continue;
        StoreAreaRow(catalog->Store(), area->RowValues());
        ++stored;
    }
    return stored;
}

bool ReadAreaTags(TCatalog* catalog, TCatalogItem* item, TMacroParam* areaTags) {
    if (!item || !areaTags || !areaTags->HasArrayContent() || areaTags->ArrayContent()->Count() == 0) return false;
    // Reached only with a bag that has elements, so an empty one leaves the catalog's rows alone.
    DeleteItemAreaRows(catalog->Store(), item->GUID(), false, false);
    // The present flag tells a missing field from one that holds 0, which matters for the two
    // original sizes below; the other callers ignore it.
    auto number = [](TMacroParam* element, const char* name, bool& present) {
        TMacroParam* field = Field(element, name);
        present = field != nullptr;
        double value = 0;
        if (field && !ValidNumber(Trim(VarToStr(field->Content())), value)) value = 0;
        return value;
    };
    const int count = std::min(areaTags->ArrayContent()->Count(), cMaxPacketRegions);
    for (int e = 0; e < count; ++e) {
        TMacroParam* element = areaTags->ArrayContent()->Items(e);
        bool hasX = false, hasY = false, present = false;
        double originalX = number(element, "ccs:AreaOriginalX", hasX);
        double originalY = number(element, "ccs:AreaOriginalY", hasY);
        // A size of 0 would divide by zero: it counts as 1.
        if (hasX && originalX == 0) originalX = 1;
        if (hasY && originalY == 0) originalY = 1;
        auto area = MakeOwned<TCatalogArea>(nullptr);
        area->SetDimensionX(static_cast<int32_t>(number(element, "ccs:AreaAppliedDimX", present)));
        area->SetDimensionY(static_cast<int32_t>(number(element, "ccs:AreaAppliedDimY", present)));
        if (TMacroParam* caption = Field(element, "ccs:AreaCaption")) area->SetCaption(VarToStr(caption->Content()));
        if (TMacroParam* text = Field(element, "ccs:AreaDescription")) area->SetAreaDescription(VarToStr(text->Content()));
        // Edges are divided by the original size to become fractions: a left edge of 400 with an
        // original width of 4000 gives 0.1. Without that field the divisor is 1 and the edge is
        // kept as written.
        const double dx = hasX ? originalX : 1, dy = hasY ? originalY : 1;
        area->SetArea({static_cast<float>(number(element, "ccs:AreaRegionLeft", present) / dx),
                       static_cast<float>(number(element, "ccs:AreaRegionTop", present) / dy),
                       static_cast<float>(number(element, "ccs:AreaRegionRight", present) / dx),
                       static_cast<float>(number(element, "ccs:AreaRegionBottom", present) / dy)});
        TMacroParam* colour = Field(element, "ccs:AreaColor");
        // A missing, null or empty colour becomes red, so the conversion does not get an empty
        // text.
        const std::string html = colour && !VarIsNull(colour->Content()) ? VarToStr(colour->Content()) : "#FF0000";
        area->SetColor(HTMLColorToColor(html.empty() ? "#FF0000" : html));
        area->SetItemGUID(item->GUID());
        StoreAreaRow(catalog->Store(), area->RowValues());
    }
    return true;
}

} // namespace zf
