/*
 * Converts an item row between named values and fixed column positions. FromValues sorts a
 * caller's list into the array once, so later reads go by index; Values turns the row back into
 * names. A column that was not given stays Null and is left out again on the way back.
 */
#include "catalog/store/item_row.h"

namespace zf {

// Indexed by TItemColumn, so the order here must match the enum exactly; two swapped names would
// send values to the wrong columns without any error.
const char* const cItemColumnNames[cItemColumnCount] = {
    "GUID", "MainGUID", "cvCreated", "LastUpdate", "PathGUID", "FileName", "FileType", "FileNameLength",
    "DateTimeStamp", "Rating", "cvLabel", "UserGUID", "FileSize", "FileStamp", "ImageName", "ImageDescription",
    "UDF1", "UDF2", "UDF3", "UDF4", "UDF5", "cvInSync", "cvBookmark", "GroupGUID", "GroupOrder", "cvSignature",
    "cvSimilarityCode", "cvGPSLat", "cvGPSLon", "cvGPSAlt", "cvHasRecipe", "SyncCommand"};

const std::string& TItemRow::Text(TItemColumn column) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const TSqlValue& value = (*this)[column];
    return value.Kind == TSqlValueKind::Text ? value.Bytes : none;
}

int64_t TItemRow::Int(TItemColumn column) const {
    const TSqlValue& value = (*this)[column];
    return value.Kind == TSqlValueKind::Integer ? value.Int : 0;
}

TItemRow TItemRow::FromValues(const std::vector<TSqlParam>& values) {
    TItemRow row;
    // Kept apart from the value, since a given Null counts too: Rating as Null and then as 5 stays
    // Null.
    std::array<bool, cItemColumnCount> given{};
    bool mediumType = false, mediumName = false, mediumSerial = false;
    for (const TSqlParam& p : values) {
        const bool isInt = p.Value.Kind == TSqlValueKind::Integer;
        if (p.Name == "MediumType") {
            if (!mediumType) row.MediumType = static_cast<TMediumType>(isInt ? p.Value.Int : 0);
            mediumType = true;
        } else if (p.Name == "MediumName") {
            if (!mediumName && p.Value.Kind == TSqlValueKind::Text) row.MediumName = p.Value.Bytes;
            mediumName = true;
        } else if (p.Name == "MediumSerial") {
            if (!mediumSerial) row.MediumSerial = static_cast<int32_t>(isInt ? p.Value.Int : 0);
            mediumSerial = true;
        } else {
            for (size_t c = 0; c < cItemColumnCount; ++c)
                if (p.Name == cItemColumnNames[c]) {
                    if (!given[c]) row.Columns[c] = p.Value;
                    given[c] = true;
                    break;
                }
        }
    }
    return row;
}

std::vector<TSqlParam> TItemRow::Values() const {
    std::vector<TSqlParam> values;
    values.reserve(cItemColumnCount + 3);
    for (size_t c = 0; c < cItemColumnCount; ++c)
        if (Columns[c].Kind != TSqlValueKind::Null) values.push_back({cItemColumnNames[c], Columns[c]});
    // The medium is always written, even at its defaults, as it has no Null state to tell that it
    // was not given.
    values.push_back({"MediumType", TSqlValue::Integer(MediumType)});
    values.push_back({"MediumName", TSqlValue::Text(MediumName)});
    values.push_back({"MediumSerial", TSqlValue::Integer(MediumSerial)});
    return values;
}

} // namespace zf

