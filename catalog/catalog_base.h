#pragma once
// The roots every catalog record and list class shares, and the small enumerations of the items.

#include <string_view>
#include <vector>

#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_dataset.h"
#include "data/sqlite/dbxom_object.h"
#include "data/sqlite/sqlite3_connection.h"
#include "rtl/set.h"
#include "rtl/variant.h"

namespace zf {

class TField;
class TRecordValues;

class TBaseCatalogItem : public TDBXOMObject {
    ZF_CLASS(TBaseCatalogItem, TDBXOMObject)
public:
    using TDBXOMObject::TDBXOMObject;
};

class TBaseCatalogItems : public TDBXOMClass {
    ZF_CLASS(TBaseCatalogItems, TDBXOMClass)
public:
    using TDBXOMClass::TDBXOMClass;
};

enum TCatalogVersionPlaceHolderType { phtNone, phtAlbumDisplay, phtWebDisplay, phtSlideDisplay, phtEmail, phtPrint,
                                      phtUdf1, phtUdf2, phtUdf3, phtUdf4, phtUdf5 };
ZF_ENUM_NAMES(TCatalogVersionPlaceHolderType, "phtNone", "phtAlbumDisplay", "phtWebDisplay", "phtSlideDisplay",
              "phtEmail", "phtPrint", "phtUdf1", "phtUdf2", "phtUdf3", "phtUdf4", "phtUdf5")
using TCatalogVersionPlaceHolderTypes = Set<TCatalogVersionPlaceHolderType>;

enum TXMPSyncCommand { scAuto, scForcedRead, scForcedReadMerged, scForcedWrite };
ZF_ENUM_NAMES(TXMPSyncCommand, "scAuto", "scForcedRead", "scForcedReadMerged", "scForcedWrite")


// A named value for the store's writers.
inline TSqlParam SqlText(const char* name, const std::string& value) { return {name, TSqlValue::Text(value)}; }
inline TSqlParam SqlInt(const char* name, int64_t value) { return {name, TSqlValue::Integer(value)}; }
inline TSqlParam SqlReal(const char* name, double value) { return {name, TSqlValue::Real(value)}; }

// Reading columns: a missing column is skipped (the reader keeps its value); NULL takes the reader's default.
// A reader made with a class's column list reads them by their place in it: the data set finds each name
// once, and the row's values are taken once.
class TRowReader {
public:
    explicit TRowReader(TDBXOMDataSet* dataSet) : FDataSet(dataSet) {}
    TRowReader(TDBXOMDataSet* dataSet, const TDBXOMColumnNames& columns);
    bool Has(const char* column) const;
    // Unassigned for a missing column, Null for NULL.
    Variant Value(const char* column) const;
    // Answers whether the row has the column.
    bool Text(const char* column, std::string& field, const std::string& nullValue = {}) const;
    // The GUID column into object's GUID (NULL as an empty one) and answers it; without the column the object
    // keeps its own, made now if it has none yet.
    const std::string& ReadGUID(TOMObject* object) const;
    void Int(const char* column, int32_t& field, int32_t nullValue = 0) const;
    void Int64(const char* column, int64_t& field, int64_t nullValue = 0) const;
    void Float(const char* column, double& field, double nullValue = 0) const;
    // Column = 1.
    void Flag(const char* column, bool& field) const;
    // The bytes of a blob column.
    void Blob(const char* column, std::string& field) const;

    // The same by place in the column list.
    bool Has(size_t column) const { return Listed(column) != nullptr; }
    // The row has the column and it holds NULL: for a default that costs to make.
    bool IsNull(size_t column) const;
    bool Text(size_t column, std::string& field, const std::string& nullValue = {}) const;
    const std::string& ReadGUID(size_t column, TOMObject* object) const;
    void Int(size_t column, int32_t& field, int32_t nullValue = 0) const;
    void Int64(size_t column, int64_t& field, int64_t nullValue = 0) const;
    void Float(size_t column, double& field, double nullValue = 0) const;
    void Flag(size_t column, bool& field) const;

private:
    // The column's value as Value gives it, without a variant: varEmpty for a missing column, varNull
    // without a current record; the bytes of a text or the word of a number.
    struct TCell {
        TVarType Type = varEmpty;
        uint64_t Word = 0;
        std::string_view Text;
    };
    TCell Cell(const TField* field) const;
    TField* Listed(size_t column) const { return (*FFields)[column]; }
    bool TextOf(const TField* field, std::string& value, const std::string& nullValue) const;
    const std::string& GUIDOf(const TField* field, TOMObject* object) const;
    void IntOf(const TField* field, int32_t& value, int32_t nullValue) const;
    void Int64Of(const TField* field, int64_t& value, int64_t nullValue) const;
    void FloatOf(const TField* field, double& value, double nullValue) const;
    void FlagOf(const TField* field, bool& value) const;

    TDBXOMDataSet* FDataSet;
    // With a column list: its fields, and the values of the current record (none without one).
    const std::vector<TField*>* FFields = nullptr;
    const TRecordValues* FValues = nullptr;
};

} // namespace zf
