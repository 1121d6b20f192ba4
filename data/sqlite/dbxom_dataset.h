#pragma once
// The row datasets of a database-backed list. A TDBXOMDataSet holds a copy of one query result in a
// TDBXOMBufDataSet of its own, so the query can be closed; it remembers the statement and the last sort
// text, and looks fields up by name through a hashed index built once. TDBXOMDataSets is the list's
// collection of them, in the order they were attached.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/sqlite/dbxom_buf_dataset.h"
#include "framework/hashed_string_list.h"
#include "framework/xom_class.h"

namespace zf {

// Field name -> field.
class TDBXOMHashStringList : public TMyHashedStringList {
    ZF_CLASS(TDBXOMHashStringList, TMyHashedStringList)
public:
    using TMyHashedStringList::TMyHashedStringList;
};

// The columns a record class reads row after row, by name: a constant of the class, whose address keys
// the data set's answers.
struct TDBXOMColumnNames {
    const char* const* Names;
    size_t Count;
};

// Called with the swap file's path once a copy has written its packet there (the file still exists).
using TSwapFileObserver = std::function<void(const std::string& path)>;

class TDBXOMDataSet : public TXOMObject {
    ZF_CLASS(TDBXOMDataSet, TXOMObject)
public:
    explicit TDBXOMDataSet(TCollection* collection = nullptr);
    ~TDBXOMDataSet() override;

    // The rows: the own buffer, unless another buffered dataset stands in for it (SetDataSet).
    TBufDataSet* DataSet() const { return FDataSet; }
    // Lets dataSet stand in for the own buffer; none gives the own buffer back.
    void SetDataSet(TBufDataSet* dataSet);
    TDBXOMBufDataSet* OwnDataSet() const { return FOwnDataSet.get(); }

    // The statement the rows came from and the last sort text given to CustomSort.
    const std::string& Sql() const { return FSql; }
    void SetSql(const std::string& value) { FSql = value; }
    const std::string& CustomDataSort() const { return FCustomDataSort; }
    void SetCustomDataSort(const std::string& value) { FCustomDataSort = value; }

    // Replaces the rows by those of query, through a binary data packet in memory or, for large results,
    // in a swap file "<guid>.~swpdat" in a private folder under WindowsTempDir(). A query that was closed is
    // closed again, also on error. The buffer's Tag then holds ObjectHandle(query).
    virtual void CopyFrom(TBufDataSet* query);
    // CopyFrom for a query its caller is done with: in memory mode the rows move over where a packet would
    // carry them as they are (TBufDataSet::TakeRowsFrom), and query is left closed; else as CopyFrom.
    void TakeFrom(TBufDataSet* query);

    // By name, ignoring case; none.
    virtual TField* FindField(const std::string& name);
    // FindField for a name held elsewhere (the column names a fill asks for): a name answered before is
    // answered again without a string made for it.
    TField* FindFieldNamed(std::string_view name);
    // The field of each of columns' names (FindField; none for a name the set lacks), in their order:
    // found once while the set's fields stay, so that a fill of many rows looks no name up again.
    const std::vector<TField*>& FieldsNamed(const TDBXOMColumnNames& columns);
    // Answers a repeated question about the same name (ignoring case) from a one-entry cache.
    bool FieldExists(const std::string& name);
    // The field's value; unassigned for an unknown name.
    Variant FieldValues(const std::string& name);
    // Assigns a value that differs from the field's (in type or value) and adds pfInUpdate to the field;
    // an equal value or an unknown name changes nothing. The buffer must be in edit state.
    void SetFieldValues(const std::string& name, const Variant& value);
    // The same for a field of the buffer; answers whether the value changed.
    static bool SetFieldValue(TField* field, const Variant& value);
    // The buffer's record count while it is open, else 0.
    int RecordCount() const;
    // Copies the blob of field in the current row into stream at its position; the position stays.
    void ReadBlobFieldToStream(TField* field, TStream* stream);
    // Remembers sortText as CustomDataSort and orders the rows by it.
    void CustomSort(const std::string& sortText);

    // The transfer mode of CopyFrom: 0 chooses by size (memory up to 10000 rows, a swap file above),
    // 1 always memory, 2 always a swap file. Process-wide; 0 at start.
    static uint8_t DataBufferType();
    static void SetDataBufferType(uint8_t value);
    // For diagnosis and tests; none removes the observer.
    static void SetSwapFileObserver(TSwapFileObserver observer);

    static constexpr int MemoryTransferLimit = 10000;

private:
    // CopyFrom; mayTake lets the rows move out of query (a query this copy opens itself is closed after it
    // anyway, so its rows may always move).
    void Transfer(TBufDataSet* query, bool mayTake);
    void ClearFieldIndex();
    // The remembered answer for name; none when it was not asked before. The entry after the last one
    // answered is tried first, inline; the others apart, so that the common case stays small.
    std::pair<std::string, TField*>* RecentField(std::string_view name) {
        const size_t count = FRecentFields.size();
        if (count == 0) return nullptr;
        const size_t next = FRecentNext < count ? FRecentNext : 0;
        auto& entry = FRecentFields[next];
        if (IsNamed(entry, name)) {
            FRecentNext = next + 1;
            return &entry;
        }
        return count > 1 ? FindRecentField(name) : nullptr;
    }
    [[gnu::noinline]] std::pair<std::string, TField*>* FindRecentField(std::string_view name);
    // Exactly as asked. Field names are short: a plain loop, not a call to memcmp each.
    static bool IsNamed(const std::pair<std::string, TField*>& entry, std::string_view name) {
        if (entry.first.size() != name.size()) return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (entry.first[i] != name[i]) return false;
        return true;
    }
    // FindField through the index, remembering the answer.
    [[gnu::noinline]] TField* FindFieldInIndex(const std::string& name);

    Owned<TDBXOMBufDataSet> FOwnDataSet;
    TBufDataSet* FDataSet = nullptr;
    std::string FSql;
    std::string FCustomDataSort;
    Owned<TDBXOMHashStringList> FFieldIndex;
    // The index's answers for the names last asked, exactly as asked: filling a row asks the same few
    // names again and again, and the index folds the case of each name before it hashes it. Nil for a name
    // the open set lacks.
    std::vector<std::pair<std::string, TField*>> FRecentFields;
    // Each row asks in the same order: the entry after the last one found is tried first.
    size_t FRecentNext = 0;
    // FieldsNamed's answers by list, found anew on each call while the set has no fields. A deque: a fill
    // may ask for another list while it reads through the fields of its own.
    struct TColumnFields {
        const TDBXOMColumnNames* Columns;
        bool Settled; // found while the set had its fields
        std::vector<TField*> Fields;
    };
    std::deque<TColumnFields> FColumnFields;
    std::string FLastCheckedName;
    bool FLastCheckResult = false;
};

class TDBXOMDataSets : public TXOMClass {
    ZF_CLASS(TDBXOMDataSets, TXOMClass)
public:
    explicit TDBXOMDataSets(TPersistent* owner = nullptr) : TXOMClass(TDBXOMDataSet::StaticClass(), owner) {}

    TDBXOMDataSet* Items(int index) const override;
    // A new dataset without rows carrying source's Sql and CustomDataSort; none for no source.
    TDBXOMDataSet* AddDBXOMDataset(TDBXOMDataSet* source);
    void AddDBXOMDatasets(TDBXOMDataSets* source);
    // The first dataset whose buffer was last copied from query; none.
    TDBXOMDataSet* FindDataSet(TObject* query) const;
};

} // namespace zf
