/*
 * Keeps a table in memory. FRecords owns the rows in storage order, FOrder points at them in
 * display order, and FCurrent is a position in FOrder, so a change of storage or index needs
 * SortOrder before rows are read again. Edit, Append and Insert fill FEditBuffer, which fields use
 * until Post moves it into a row or Cancel drops it; navigation posts first. Post and Delete mark
 * changed rows with a status and any old values, a log that ApplyUpdates, MergeChangeLog or
 * CancelUpdates settles. Packets and TakeRowsFrom fill FRecords while closed and finish through
 * OpenRestored.
 */
#include "data/sqlite/buf_dataset.h"

#include <algorithm>
#include <unordered_map>

#include "data/sqlite/data_packet.h"
#include "rtl/class_builder.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TBufDataSet)

namespace {

// The mask strips the array and by-reference flags, so the base type alone decides; dates and
// booleans count as numbers and are compared as doubles.
bool IsNumeric(const Variant& v) {
    switch (VarType(v) & varTypeMask) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varDate:
    case varBoolean: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64: case varQWord:
        return true;
    default:
        return false;
    }
}

// Null and unassigned sort first; numbers by value; everything else as text.
int CompareValues(const Variant& a, const Variant& b, bool caseInsensitive) {
    bool aNull = VarIsNull(a) || VarIsEmpty(a), bNull = VarIsNull(b) || VarIsEmpty(b);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (IsNumeric(a) && IsNumeric(b)) {
        double x = a.AsDouble(), y = b.AsDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return caseInsensitive ? AnsiCompareText(VarToStr(a), VarToStr(b)) : AnsiCompareStr(VarToStr(a), VarToStr(b));
}

// A blob stream of a plain buffered dataset: the bytes live in the record's value and are written back when
// the stream is freed.
class TBufBlobStream : public TMemoryStream {
    ZF_CLASS(TBufBlobStream, TMemoryStream)
public:
    TBufBlobStream(TBufDataSet* dataSet, TField* field, TBlobStreamMode mode)
        : FDataSet(dataSet), FField(field), FWriting(mode != bmRead) {
        // Only a reading stream is loaded with the present bytes. A writing one starts empty, so
        // what is written through it replaces the whole blob, and a stream freed without a write
        // stores Null.
        if (!FWriting) {
            std::string bytes = field->AsString();
            if (!bytes.empty())
                WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
            SetPosition(0);
        }
    }
    // Copies the bytes out while the inherited memory still exists, then stores them through
    // SetFieldData. The dataset must therefore still be in edit or insert state when a writing
    // stream is freed; otherwise SetFieldData raises.
    void BeforeDestruction() override {
        if (FWriting) {
            std::string bytes(static_cast<size_t>(Size()), '\0');
            if (!bytes.empty())
                std::copy_n(static_cast<const char*>(Memory()), bytes.size(), bytes.data());
            FDataSet->SetFieldData(FField, bytes.empty() ? Null() : Variant(bytes));
        }
        inherited::BeforeDestruction();
    }

private:
    TBufDataSet* FDataSet;
    TField* FField;
    bool FWriting;
};

} // namespace

ZF_IMPLEMENT_CLASS(TBufBlobStream)

TBufDataSet::TBufDataSet(TComponent* owner) : TComponent(owner) {}

TBufDataSet::~TBufDataSet() {
    ClearRows();
    ClearFields();
}

// --- fields ---

TField* TBufDataSet::FindField(const std::string& name) const {
    for (TField* field : FFields)
        if (AnsiSameText(field->FieldName(), name))
            return field;
    return nullptr;
}

TField* TBufDataSet::FieldByName(const std::string& name) const {
    TField* field = FindField(name);
    if (!field)
        throw EDatabaseError("Field not found : \"" + name + "\"");
    return field;
}

Variant TBufDataSet::FieldValues(const std::string& names) const {
    std::vector<std::string> list = SplitFieldNames(names);
    if (list.size() == 1)
        return FieldByName(list[0])->Value();
    std::vector<Variant> values;
    for (const std::string& name : list)
        values.push_back(FieldByName(name)->Value());
    return VarArrayOf(values);
}

void TBufDataSet::SetFieldValues(const std::string& names, const Variant& value) {
    std::vector<std::string> list = SplitFieldNames(names);
    // Elements are counted from the array's own low bound: with bounds 1 to 2, the second name (i
    // = 1) reads element 1 + 1 = 2. The array needs an element for each name.
    if (VarIsArray(value)) {
        int low = VarArrayLowBound(value, 1);
        for (size_t i = 0; i < list.size(); ++i)
            WriteFieldValue(FieldByName(list[i]), value.GetElement({low + static_cast<int>(i)}));
        return;
    }
    WriteFieldValue(FieldByName(names), value);
}

void TBufDataSet::DefineFields(const std::vector<TSQLiteFieldDef>& defs) {
    ClearFields();
    for (size_t i = 0; i < defs.size(); ++i) {
        TSQLiteFieldDef def = defs[i];
        def.FieldNo = static_cast<int>(i) + 1;
        FFields.push_back(Create<TField>(this, def));
    }
}

void TBufDataSet::ClearFields() {
    for (TField* field : FFields)
        field->Free();
    FFields.clear();
}

void TBufDataSet::CreateDataSet() {
    Open();
}

// --- opening ---

void TBufDataSet::Open() {
    if (Active())
        return;
    DoBeforeOpen();
    try {
        InternalOpen();
    } catch (...) {
        // FState is still dsInactive here, so a failed open leaves a closed dataset without rows
        // or fields, and the next Open starts afresh.
        ClearRows();
        ClearFields();
        throw;
    }
    FState = dsBrowse;
    SortOrder();
    First();
    DoAfterOpen();
}

// The rows and fields must already be in place. SortOrder builds FOrder from FRecords and First
// picks the row, since restored records are added to FRecords alone.
void TBufDataSet::OpenRestored() {
    DoBeforeOpen();
    FState = dsBrowse;
    SortOrder();
    First();
    DoAfterOpen();
}

void TBufDataSet::Close() {
    if (!Active())
        return;
    DoBeforeClose();
    FState = dsBrowse; // a pending edit is dropped
    InternalClose();
    ClearRows();
    ClearFields();
    FState = dsInactive;
    DoAfterClose();
}

void TBufDataSet::InternalOpen() {
    DefineFields(FFieldDefs);
}

void TBufDataSet::DoBeforeOpen() {
    if (BeforeOpen)
        BeforeOpen(this);
}

void TBufDataSet::DoAfterOpen() {
    if (AfterOpen)
        AfterOpen(this);
}

void TBufDataSet::DoBeforeClose() {
    if (BeforeClose)
        BeforeClose(this);
}

void TBufDataSet::DoAfterClose() {
    if (AfterClose)
        AfterClose(this);
}

// FOrder holds plain pointers to rows that FRecords owns, so it is emptied along with it. FBof and
// FEof both end up true, the mark of an empty set. FState and the fields are left for the caller
// to reset.
void TBufDataSet::ClearRows() {
    FOrder.clear();
    FRecords.clear();
    FDeleted.clear();
    FCurrent = -1;
    FBof = FEof = true;
    FEditBuffer = TBufRecord();
}

void TBufDataSet::CheckActive() const {
    if (!Active())
        throw EDatabaseError("Operation cannot be performed on an inactive dataset");
}

void TBufDataSet::CheckEditing(const char*) const {
    if (FState != dsEdit && FState != dsInsert)
        throw EDatabaseError("Operation not allowed, dataset \"" + Name() + "\" is not in an edit or insert state.");
}

// --- navigation ---

TBufRecord* TBufDataSet::Current() const {
    if (FCurrent < 0 || FCurrent >= static_cast<int>(FOrder.size()))
        return nullptr;
    return FOrder[static_cast<size_t>(FCurrent)];
}

const TBufRecord* TBufDataSet::ActiveRecord() const {
    if (FState == dsEdit || FState == dsInsert)
        return &FEditBuffer;
    return Current();
}

void TBufDataSet::First() {
    CheckBrowseMode();
    FCurrent = FOrder.empty() ? -1 : 0;
    FBof = true;
    FEof = FOrder.empty();
}

void TBufDataSet::Last() {
    CheckBrowseMode();
    FCurrent = static_cast<int>(FOrder.size()) - 1;
    FEof = true;
    FBof = FOrder.empty();
}

void TBufDataSet::Next() {
    CheckBrowseMode();
    if (FCurrent + 1 < static_cast<int>(FOrder.size())) {
        ++FCurrent;
        FBof = false;
        FEof = false;
    } else {
        // The position stays on the last row while FEof turns true: with 3 rows, Next at position
        // 2 leaves FCurrent at 2. A loop that tests Eof after Next thus ends, yet fields still
        // read the last row.
        FEof = true;
    }
}

void TBufDataSet::Prior() {
    CheckBrowseMode();
    if (FCurrent > 0) {
        --FCurrent;
        FEof = false;
        FBof = false;
    } else {
        FBof = true;
    }
}

int TBufDataSet::RecNo() const {
    if (FState == dsInsert)
        return 0;
    return Current() ? FCurrent + 1 : 0;
}

void TBufDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    if (value < 1 || value > static_cast<int>(FOrder.size()))
        return;
    FCurrent = value - 1;
    FBof = FEof = false;
}

uint64_t TBufDataSet::RecordId() const {
    const TBufRecord* record = Current();
    return record ? record->Id : 0;
}

int TBufDataSet::OrderIndexOf(uint64_t id) const {
    for (size_t i = 0; i < FOrder.size(); ++i)
        if (FOrder[i]->Id == id)
            return static_cast<int>(i);
    return -1;
}

void TBufDataSet::ArrangeRecords(const std::vector<uint64_t>& ids) {
    CheckBrowseMode();
    std::unordered_map<uint64_t, size_t> rank;
    for (size_t i = 0; i < ids.size(); ++i)
        rank.emplace(ids[i], i);
    // Records missing from ids share the rank ids.size(). With ids {7, 3}, record 7 ranks 0,
    // record 3 ranks 1 and the others 2, and the stable sort keeps those others in their present
    // order. A repeated id counts at its first place, as emplace ignores later ones.
    auto rankOf = [&](const std::unique_ptr<TBufRecord>& record) {
        auto found = rank.find(record->Id);
        return found == rank.end() ? ids.size() : found->second;
    };
    std::stable_sort(FRecords.begin(), FRecords.end(),
                     [&](const auto& a, const auto& b) { return rankOf(a) < rankOf(b); });
    uint64_t current = RecordId();
    FIndexName.clear();
    if (!Active())
        return;
    SortOrder();
    int index = OrderIndexOf(current);
    FCurrent = index >= 0 ? index : (FOrder.empty() ? -1 : 0);
}

bool TBufDataSet::BookmarkValid(TBookmark bookmark) const {
    return bookmark != 0 && OrderIndexOf(bookmark) >= 0;
}

void TBufDataSet::GotoBookmark(TBookmark bookmark) {
    CheckBrowseMode();
    int index = OrderIndexOf(bookmark);
    if (index < 0)
        throw EDatabaseError("Could not find the requested record.");
    FCurrent = index;
    FBof = FEof = false;
}

// --- editing ---

void TBufDataSet::CheckBrowseMode() {
    if (FState == dsEdit || FState == dsInsert)
        Post();
}

void TBufDataSet::Edit() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert)
        return;
    if (!CanModify())
        throw EDatabaseError("Dataset is read-only.");
    if (FOrder.empty()) {
        Append();
        return;
    }
    FEditBuffer = *Current();
    FState = dsEdit;
}

void TBufDataSet::Append() {
    CheckActive();
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError("Dataset is read-only.");
    // The new row lives only in FEditBuffer; it joins FRecords and FOrder at Post, so Cancel
    // leaves nothing behind but an unused identity.
    FEditBuffer = TBufRecord();
    FEditBuffer.Id = FNextId++;
    FEditBuffer.Values.assign(FFields.size(), Null());
    FEditBuffer.Status = usInserted;
    FAppending = true;
    FState = dsInsert;
}

// Append does the whole setup, including posting a pending edit, which may move FCurrent; the
// place to insert is therefore read afterwards. In an empty set FCurrent is -1 and max gives 0.
void TBufDataSet::Insert() {
    Append();
    FAppending = false;
    FInsertAt = std::max(FCurrent, 0);
}

void TBufDataSet::SetFieldData(TField* field, const Variant& value) {
    CheckEditing("set a field");
    if (field->ReadOnly())
        throw EDatabaseError("Field " + field->FieldName() + " cannot be modified, it is read-only.");
    FEditBuffer.Values.Set(static_cast<size_t>(field->Index()), value);
    DataChanged(field);
}

void TBufDataSet::Post() {
    CheckEditing("post");
    if (FState == dsEdit) {
        TBufRecord* record = Current();
        // An edit that ends with the same values is not logged, so ApplyUpdates writes nothing for
        // it.
        bool changed = record->Values.size() != FEditBuffer.Values.size();
        for (size_t i = 0; !changed && i < record->Values.size(); ++i)
            changed = !SameFieldValue(record->Values[i], FEditBuffer.Values[i]);
        if (changed) {
            // Old values are taken only at the first change. A row edited twice keeps the values
            // from before the first edit, and a row with status usInserted keeps that status,
            // since it is still to be inserted as a whole.
            if (record->Status == usUnmodified) {
                record->OldValues = record->Values;
                record->Status = usModified;
            }
            record->Values = std::move(FEditBuffer.Values);
        }
    } else {
        auto record = std::make_unique<TBufRecord>(std::move(FEditBuffer));
        TBufRecord* raw = record.get();
        FRecords.push_back(std::move(record));
        // Storage gets the new row at the end in either case; only the place in FOrder differs.
        // The min keeps FInsertAt within the order. The active index is not consulted, so the row
        // stays where it was put until the next SortOrder.
        int at = FAppending ? static_cast<int>(FOrder.size()) : std::min(FInsertAt, static_cast<int>(FOrder.size()));
        FOrder.insert(FOrder.begin() + at, raw);
        FCurrent = at;
        FBof = FEof = false;
    }
    FEditBuffer = TBufRecord();
    FState = dsBrowse;
}

void TBufDataSet::Cancel() {
    if (FState != dsEdit && FState != dsInsert)
        return;
    FEditBuffer = TBufRecord();
    FState = dsBrowse;
}

void TBufDataSet::Delete() {
    CheckActive();
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FState == dsEdit)
        Cancel();
    TBufRecord* record = Current();
    if (!record)
        throw EDatabaseError("Cannot perform this operation on an empty dataset.");
    if (!CanModify())
        throw EDatabaseError("Dataset is read-only.");
    FOrder.erase(FOrder.begin() + FCurrent);
    auto it = std::find_if(FRecords.begin(), FRecords.end(), [record](const auto& r) { return r.get() == record; });
    std::unique_ptr<TBufRecord> owned = std::move(*it);
    FRecords.erase(it);
    // A row still marked usInserted has nothing to undo behind the dataset, so it is freed here
    // and leaves no trace in the log. A modified row already has its OldValues from before the
    // first change, and they are kept.
    if (owned->Status != usInserted) {
        if (owned->Status == usUnmodified)
            owned->OldValues = owned->Values;
        owned->Status = usDeleted;
        FDeleted.push_back(std::move(owned));
    }
    // The position now names the row that followed. Deleting position 2 in a set of 3 leaves size
    // 2, so FCurrent drops to 1; deleting the only row gives -1.
    if (FCurrent >= static_cast<int>(FOrder.size()))
        FCurrent = static_cast<int>(FOrder.size()) - 1;
    FEof = FOrder.empty();
    FBof = FOrder.empty();
}

// --- changes ---

int TBufDataSet::ChangeCount() const {
    int count = static_cast<int>(FDeleted.size());
    for (const auto& record : FRecords)
        if (record->Status != usUnmodified)
            ++count;
    return count;
}

void TBufDataSet::ApplyRecUpdate(TUpdateKind, const TBufRecord&) {
    throw EDatabaseError("Dataset is read-only.");
}

void TBufDataSet::ApplyUpdates(int maxErrors) {
    CheckBrowseMode();
    // Rows are marked as written only once every statement ran, so a failure that rolls the writes back
    // leaves every change in the log.
    int failures = 0;
    std::vector<TBufRecord*> written;
    // With maxErrors 2, the third failure is rethrown: ++failures gives 3, which is above 2. Below
    // 0, nothing is rethrown, and the failed rows keep their status, staying in the log for a
    // later call.
    auto apply = [&](TUpdateKind kind, TBufRecord& record) {
        try {
            ApplyRecUpdate(kind, record);
            written.push_back(&record);
        } catch (...) {
            if (maxErrors >= 0 && ++failures > maxErrors)
                throw;
        }
    };
    // Deletions are handed over first, then inserts and modifications in storage order, so a new
    // row that takes over a deleted row's key comes after the delete.
    for (auto& record : FDeleted)
        apply(ukDelete, *record);
    for (auto& record : FRecords)
        if (record->Status != usUnmodified)
            apply(record->Status == usInserted ? ukInsert : ukModify, *record);
    for (TBufRecord* record : written) {
        record->Status = usUnmodified;
        record->OldValues.clear();
    }
    std::erase_if(FDeleted, [](const auto& record) { return record->Status == usUnmodified; });
}

void TBufDataSet::MergeChangeLog() {
    for (auto& record : FRecords) {
        record->Status = usUnmodified;
        record->OldValues.clear();
    }
    FDeleted.clear();
}

void TBufDataSet::CancelUpdates() {
    Cancel();
    uint64_t current = RecordId();
    std::vector<std::unique_ptr<TBufRecord>> kept;
    for (auto& record : FRecords) {
        if (record->Status == usInserted)
            continue;
        if (record->Status == usModified)
            record->Values = std::move(record->OldValues);
        record->OldValues.clear();
        record->Status = usUnmodified;
        kept.push_back(std::move(record));
    }
    // Restored rows go behind the others, since their former place in storage is not recorded.
    for (auto& record : FDeleted) {
        record->Values = std::move(record->OldValues);
        record->OldValues.clear();
        record->Status = usUnmodified;
        kept.push_back(std::move(record));
    }
    FDeleted.clear();
    FRecords = std::move(kept);
    // Until this rebuild FOrder may hold pointers to the freed inserted rows, so nothing may read
    // it in between.
    SortOrder();
    int index = OrderIndexOf(current);
    FCurrent = index >= 0 ? index : (FOrder.empty() ? -1 : 0);
    FBof = FEof = FOrder.empty();
}

// --- indexes ---

void TBufDataSet::AddIndex(const std::string& name, const std::string& fields, TIndexOptions options) {
    // The default order takes one place: with the limit at 2, the first index passes (0 + 1 < 2)
    // and a second raises (1 + 1 >= 2).
    if (static_cast<int>(FIndexes.size()) + 1 >= FMaxIndexesCount)
        throw EDatabaseError("The maximum amount of indexes is reached");
    FIndexes.push_back({name, fields, options});
}

void TBufDataSet::DeleteIndex(const std::string& name) {
    auto it = std::find_if(FIndexes.begin(), FIndexes.end(),
                           [&](const TBufIndexDef& def) { return AnsiSameText(def.Name, name); });
    if (it == FIndexes.end())
        return;
    // Deselected first, because SortOrder looks the selected name up in FIndexes and counts on
    // finding it.
    if (AnsiSameText(FIndexName, name))
        SetIndexName("");
    FIndexes.erase(it);
}

void TBufDataSet::SetIndexName(const std::string& name) {
    if (!name.empty() && std::none_of(FIndexes.begin(), FIndexes.end(), [&](const TBufIndexDef& def) {
            return AnsiSameText(def.Name, name);
        }))
        throw EDatabaseError("Index '" + name + "' not found");
    CheckBrowseMode();
    std::string previous = FIndexName;
    FIndexName = name;
    if (!Active())
        return;
    uint64_t current = RecordId();
    // SortOrder raises if the index names an unknown field. The earlier index is then put back and
    // the rows are sorted by it again, so the dataset stays usable.
    try {
        SortOrder();
    } catch (...) {
        FIndexName = previous;
        SortOrder();
        throw;
    }
    int index = OrderIndexOf(current);
    FCurrent = index >= 0 ? index : (FOrder.empty() ? -1 : 0);
}

void TBufDataSet::SortOrder() {
    // Starts from storage order, which is also the final order without an index and the
    // tie-breaker with one.
    FOrder.clear();
    FOrder.reserve(FRecords.size());
    for (auto& record : FRecords)
        FOrder.push_back(record.get());
    if (FIndexName.empty())
        return;
    auto def = std::find_if(FIndexes.begin(), FIndexes.end(),
                            [&](const TBufIndexDef& d) { return AnsiSameText(d.Name, FIndexName); });
    std::vector<int> columns;
    for (const std::string& name : SplitFieldNames(def->Fields))
        if (TField* field = FindField(name))
            columns.push_back(field->Index());
        else
            throw EDatabaseError("Field not found : \"" + name + "\"");
    bool descending = def->Options.Contains(ixDescending);
    bool caseInsensitive = def->Options.Contains(ixCaseInsensitive);
    // The sort keys are taken out of the records once, not at every comparison.
    const size_t width = columns.size();
    // One flat array: key k of row a sits at a * width + k, so with two columns, key 1 of row 3 is
    // at 3 * 2 + 1 = 7.
    std::vector<Variant> keys;
    keys.reserve(FOrder.size() * width);
    for (const TBufRecord* record : FOrder)
        for (int column : columns)
            keys.push_back(record->Values[static_cast<size_t>(column)]);
    std::vector<size_t> order(FOrder.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Descending turns the test round instead of reversing the result, so rows with equal keys
    // keep storage order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < width; ++k) {
            int c = CompareValues(keys[a * width + k], keys[b * width + k], caseInsensitive);
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<TBufRecord*> sorted(FOrder.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = FOrder[order[i]];
    FOrder = std::move(sorted);
}

// --- blobs ---

TStream* TBufDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
    return Create<TBufBlobStream>(this, field, mode);
}

bool TBufDataSet::BlobBytes(TField* field, std::string_view& bytes) {
    // The stream would read the field's value as text: Null as no bytes, a text as it is.
    bytes = {};
    const TBufRecord* record = ActiveRecord();
    const size_t index = static_cast<size_t>(field->Index());
    if (!record || field->Index() < 0 || index >= record->Values.size()) return true;
    TVarType type = record->Values.Type(index);
    if (type == varNull || type == varEmpty) return true;
    if (type != varString) return false;
    bytes = record->Values.Text(index);
    return true;
}

// --- packets ---

void TBufDataSet::SaveToStream(TStream* stream) {
    CheckActive();
    CheckBrowseMode();
    // Rows are written in the order of FOrder, so after loading, the order of the active index has
    // become the storage order.
    std::unique_ptr<TDataPacketReader> writer = CreateDatapacketReader(this, stream);
    writer->StoreFieldDefs();
    // FCurrent is moved directly, without Next, so FBof and FEof keep their values and putting the
    // number back restores the whole position.
    int current = FCurrent;
    try {
        // Each record is current while it is stored, so that blob streams read its blobs.
        for (size_t i = 0; i < FOrder.size(); ++i) {
            FCurrent = static_cast<int>(i);
            writer->StoreRecord(*FOrder[i]);
        }
    } catch (...) {
        FCurrent = current;
        throw;
    }
    FCurrent = current;
    writer->StoreEnd();
}

void TBufDataSet::LoadFromStream(TStream* stream) {
    Close();
    std::unique_ptr<TDataPacketReader> reader = CreateDatapacketReader(this, stream);
    try {
        reader->LoadFieldDefs();
        reader->InitLoadRecords();
        while (reader->GetRecord())
            reader->RestoreRecord();
        reader->EndLoadRecords();
    } catch (...) {
        ClearRows();
        ClearFields();
        throw;
    }
    OpenRestored();
}

void TBufDataSet::ReserveRecords(int count) {
    if (count > 0) FRecords.reserve(FRecords.size() + static_cast<size_t>(count));
}

bool TBufDataSet::TakeRowsFrom(TBufDataSet& source) {
    if (&source == this || !source.Active() || source.FState != dsBrowse || source.ChangeCount() > 0 ||
        source.FOrder.size() != source.FRecords.size())
        return false;
    for (const TField* field : source.FFields)
        if (field->DataType() == ftBlob) return false;
    const size_t width = source.FFields.size();
    for (const auto& record : source.FRecords)
        if (record->Values.size() != width || !record->Values.EveryType(PacketKeepsValueType)) return false;
    std::vector<TSQLiteFieldDef> defs;
    defs.reserve(width);
    for (const TField* field : source.FFields) defs.push_back(field->Def());
    Close();
    DefineFields(defs);
    // Room is reserved before ownership is let go: the emplace_back calls below then need no
    // allocation that could fail and leak the released records.
    FRecords.reserve(source.FOrder.size());
    // In the order a packet stores them (the source's current order), each with an identity of this set.
    for (auto& record : source.FRecords) (void)record.release();
    for (TBufRecord* record : source.FOrder) {
        record->Id = FNextId++;
        FRecords.emplace_back(record);
    }
    // The source's owning pointers are null after release, so clearing frees no row that now
    // belongs here. Its fields remain until Close.
    source.ClearRows();
    OpenRestored();
    source.Close();
    return true;
}

TBufRecord& TBufDataSet::AppendRestoredRecord(TRecordValues values) {
    auto record = std::make_unique<TBufRecord>();
    record->Id = FNextId++;
    record->Values = std::move(values);
    // Pads or cuts the record to one value per field, which SortOrder relies on when it indexes
    // Values by column.
    record->Values.resize(FFields.size());
    // The reference outlives growth of FRecords, because the vector holds pointers and the record
    // itself does not move. The row gets into FOrder only when OpenRestored runs.
    TBufRecord& result = *record;
    FRecords.push_back(std::move(record));
    return result;
}

} // namespace zf
