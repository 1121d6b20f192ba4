#pragma once
// An item row by column position, as the item writer binds it: no column is looked up by name per item.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/sqlite/sqlite3_connection.h"
#include "model/model_base.h"

namespace zf {

// The item table's written columns, in the writer's order.
enum class TItemColumn {
    GUID, MainGUID, cvCreated, LastUpdate, PathGUID, FileName, FileType, FileNameLength, DateTimeStamp, Rating,
    cvLabel, UserGUID, FileSize, FileStamp, ImageName, ImageDescription, UDF1, UDF2, UDF3, UDF4, UDF5, cvInSync,
    cvBookmark, GroupGUID, GroupOrder, cvSignature, cvSimilarityCode, cvGPSLat, cvGPSLon, cvGPSAlt, cvHasRecipe,
    SyncCommand, Count
};
constexpr size_t cItemColumnCount = static_cast<size_t>(TItemColumn::Count);
// The column names, by TItemColumn.
extern const char* const cItemColumnNames[cItemColumnCount];

struct TItemRow {
    // Null where not given. FileName is the full path; the writer splits it and sets PathGUID, FileType and
    // FileNameLength itself.
    std::array<TSqlValue, cItemColumnCount> Columns;
    // The medium of the file, keying its folder row.
    TMediumType MediumType = mtFixed;
    std::string MediumName;
    int32_t MediumSerial = 0;

    TSqlValue& operator[](TItemColumn column) { return Columns[static_cast<size_t>(column)]; }
    const TSqlValue& operator[](TItemColumn column) const { return Columns[static_cast<size_t>(column)]; }
    // The text of a column, "" unless it holds text.
    const std::string& Text(TItemColumn column) const;
    // The integer of a column, 0 unless it holds one.
    int64_t Int(TItemColumn column) const;

    // From named values (the first of a name counts; names of other tables are left out).
    static TItemRow FromValues(const std::vector<TSqlParam>& values);
    // The same as named values: the given columns and the medium.
    std::vector<TSqlParam> Values() const;
};

} // namespace zf
