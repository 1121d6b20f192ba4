#pragma once
// TBufDataSet: rows held in memory with a current record, edit and insert states, a log of changed rows
// for writing them back, indexes that order the rows, blob streams and the binary data packet.
//
// Every record has an identity that stays with it through sorts, edits and packets (RecordId); bookmarks
// are record identities.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/sqlite/db_field.h"
#include "data/sqlite/record_values.h"
#include "rtl/component.h"
#include "rtl/small_blocks.h"
#include "rtl/streams.h"

namespace zf {

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained };
using TIndexOptions = Set<TIndexOption>;
enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
using TBookmark = uint64_t;
using TDataSetNotifyEvent = std::function<void(class TBufDataSet* dataSet)>;

struct TBufIndexDef {
    std::string Name;
    std::string Fields; // names joined by ";"
    TIndexOptions Options;
};

struct TBufRecord {
    uint64_t Id = 0;
    TRecordValues Values;
    TUpdateStatus Status = usUnmodified;
    TRecordValues OldValues; // the values before the first change, for usModified and usDeleted

    static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
    static void operator delete(void* memory, std::size_t size) { FreeSmallBlock(memory, size); }
};

class TBufDataSet : public TComponent {
    ZF_CLASS(TBufDataSet, TComponent)
public:
    explicit TBufDataSet(TComponent* owner = nullptr);
    ~TBufDataSet() override;

    // --- fields ---
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TField* Fields(int index) const { return FFields.at(static_cast<size_t>(index)); }
    // By name, ignoring case; none when absent.
    TField* FindField(const std::string& name) const;
    // Raises EDatabaseError 'Field not found : "name"'.
    TField* FieldByName(const std::string& name) const;
    // Several names separated by ";" answer a variant array.
    Variant FieldValues(const std::string& names) const;
    // A variant array assigns element i to the i-th of the ";"-separated names; each through WriteFieldValue.
    void SetFieldValues(const std::string& names, const Variant& value);
    // Definitions for a dataset made by CreateDataSet (a query takes its own from the statement).
    std::vector<TSQLiteFieldDef>& FieldDefs() { return FFieldDefs; }
    // Opens an empty dataset with the columns of FieldDefs.
    void CreateDataSet();

    // --- opening ---
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool value) { value ? Open() : Close(); }
    void Open();
    void Close();
    TDataSetState State() const { return FState; }
    // -1 fetches every row at open; the layer always does.
    int PacketRecords() const { return FPacketRecords; }
    void SetPacketRecords(int value) { FPacketRecords = value; }

    // --- navigation ---
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty() const { return FOrder.empty(); }
    int RecordCount() const { return Active() ? static_cast<int>(FOrder.size()) : 0; }
    // From 1; 0 without a current record.
    int RecNo() const;
    void SetRecNo(int value);
    // The identity of the current record; 0 without one. Bookmarks are identities.
    uint64_t RecordId() const;
    TBookmark GetBookmark() const { return RecordId(); }
    bool BookmarkValid(TBookmark bookmark) const;
    // Raises EDatabaseError "Could not find the requested record." for an unknown bookmark.
    void GotoBookmark(TBookmark bookmark);
    // Puts the records in the order of the given identities for good (no index stays active); records not
    // named keep their order after them.
    void ArrangeRecords(const std::vector<uint64_t>& ids);

    // --- editing ---
    void Edit();
    void Append();
    void Insert();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert (moving to another record does this too).
    void CheckBrowseMode();
    virtual bool CanModify() const { return true; }

    // --- changes to write back ---
    int ChangeCount() const;
    // Hands every change to ApplyRecUpdate, then forgets the changes; maxErrors below 0 allows any number
    // of failed rows, 0 none (the first failure raises).
    virtual void ApplyUpdates(int maxErrors = 0);
    // Forgets the changes and keeps the current values.
    void MergeChangeLog();
    // Restores the values before the changes.
    void CancelUpdates();

    // --- indexes ---
    // Raises EDatabaseError "The maximum amount of indexes is reached" past MaxIndexesCount (the default
    // order counts as one).
    void AddIndex(const std::string& name, const std::string& fields, TIndexOptions options);
    // Removes an index (the order of arrival returns when it was selected); unknown names do nothing.
    void DeleteIndex(const std::string& name);
    const std::vector<TBufIndexDef>& Indexes() const { return FIndexes; }
    const std::string& IndexName() const { return FIndexName; }
    // Orders the rows by the named index ("" for the order of arrival); the current record stays current.
    void SetIndexName(const std::string& name);
    int MaxIndexesCount() const { return FMaxIndexesCount; }
    void SetMaxIndexesCount(int value) { FMaxIndexesCount = value; }

    // --- blobs ---
    // A stream on the blob of the current record; the caller frees it. Written bytes reach the record when
    // the stream is freed. Read-write acts as write.
    virtual TStream* CreateBlobStream(TField* field, TBlobStreamMode mode);
    // The bytes that a blob stream made now for reading would read, without the stream, where they lie
    // ready (valid until the record changes); false where only a stream can tell. A class that overrides
    // CreateBlobStream overrides this as well.
    virtual bool BlobBytes(TField* field, std::string_view& bytes);

    // --- data packets (through the registered packet reader) ---
    void SaveToStream(TStream* stream);
    // Replaces the rows (and the fields) by those of the packet and opens the dataset.
    void LoadFromStream(TStream* stream);
    // Room for count records, when their number is known before they arrive (a copy of another dataset).
    virtual void ReserveRecords(int count);
    // Replaces the rows and fields by source's, as a packet of source loaded here would (LoadFromStream),
    // by moving its records over; source is closed. False, with neither changed, where a packet would not
    // carry the rows as they are: source closed or with changes not written, a field whose values a packet
    // reader carries apart (ftBlob), a record of another width or a value of a type a packet converts.
    bool TakeRowsFrom(TBufDataSet& source);

    // --- events ---
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;

    // --- what fields and packet readers use ---
    // The record that fields read and write: the edit buffer while editing, else the current record; none.
    const TBufRecord* ActiveRecord() const;
    void SetFieldData(TField* field, const Variant& value);
    // Storage order, for packets.
    int StoredRecordCount() const { return static_cast<int>(FRecords.size()); }
    TBufRecord& StoredRecord(int index) { return *FRecords.at(static_cast<size_t>(index)); }
    // Appends a record in browse state without logging a change (packet restore); it becomes current.
    TBufRecord& AppendRestoredRecord(TRecordValues values);
    // Replaces the fields by these definitions (only while closed or restoring).
    void DefineFields(const std::vector<TSQLiteFieldDef>& defs);

protected:
    enum TUpdateKind { ukModify, ukInsert, ukDelete };
    // Fills the fields and rows; the base defines the fields from FieldDefs and keeps no rows.
    virtual void InternalOpen();
    virtual void InternalClose() {}
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    // Writes one change; the base raises EDatabaseError "Dataset is read-only.".
    virtual void ApplyRecUpdate(TUpdateKind kind, const TBufRecord& record);
    // How SetFieldValues writes one field.
    virtual void WriteFieldValue(TField* field, const Variant& value) { field->SetValue(value); }
    // Called after a value was written into a field of the edited record.
    virtual void DataChanged(TField*) {}
    // Opens with the rows already set (packets): skips InternalOpen.
    void OpenRestored();
    void ClearRows();

private:
    void ClearFields();
    void CheckActive() const;
    void CheckEditing(const char* operation) const;
    void SortOrder();
    TBufRecord* Current() const;
    int OrderIndexOf(uint64_t id) const;

    std::vector<TField*> FFields; // owned
    std::vector<TSQLiteFieldDef> FFieldDefs;
    std::vector<std::unique_ptr<TBufRecord>> FRecords; // storage order
    std::vector<TBufRecord*> FOrder;                    // index order
    std::vector<std::unique_ptr<TBufRecord>> FDeleted;  // deleted rows still to write back
    int FCurrent = -1;                                  // position in FOrder
    bool FBof = true;
    bool FEof = true;
    TDataSetState FState = dsInactive;
    TBufRecord FEditBuffer;
    int FInsertAt = -1;
    bool FAppending = false;
    uint64_t FNextId = 1;
    int FPacketRecords = 10;
    std::vector<TBufIndexDef> FIndexes;
    std::string FIndexName;
    int FMaxIndexesCount = 2;
    bool FOpening = false;
};

} // namespace zf
