/*
 * Keeps blob contents outside the records of a buffered dataset, carries them through data
 * packets, and sorts a dataset by building an index. Blob fields have columns of words placed by
 * record id: a word is 0 for no bytes, the address of a length-prefixed block, or a tagged pointer
 * to a memory stream. Loading a packet fills blocks; the first write turns a block into a stream.
 * While a packet record is restored, SetPacketRecord points blob access at it instead of the
 * active record. InitDBXOMDataLayer registers the packet reader and has to run before packets can
 * use it.
 */
#include "data/sqlite/dbxom_buf_dataset.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "framework/stream_classes.h"
#include "helpers/guids.h"
#include "rtl/class_builder.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TDBXOMBufDataSet)
ZF_IMPLEMENT_CLASS(TDBXOMBufBlobStream)

// --- the row buffer ---

TDBXOMBufDataSet::TDBXOMBufDataSet(TComponent* owner) : TBufDataSet(owner) {}

TDBXOMBufDataSet::~TDBXOMBufDataSet() = default;

void TDBXOMBufDataSet::InternalClose() {
    TBufDataSet::InternalClose();
    // Destroying the columns frees the streams their words own; plain bytes belong to the chunks.
    FBlobStore.clear();
    FBlobChunks.clear();
    // This pointed into a chunk that is now freed. With no room left, the next small blob opens a
    // new chunk.
    FChunkAt = nullptr;
    FChunkLeft = 0;
    FReservedRecords = 0;
}

void TDBXOMBufDataSet::ReserveRecords(int count) {
    TBufDataSet::ReserveRecords(count);
    if (count > 0) FReservedRecords = static_cast<size_t>(count);
}

// The id that blob access works on: the record being restored from a packet if there is one,
// otherwise the active record. 0 means there is no record, and callers then touch no blob.
uint64_t TDBXOMBufDataSet::BlobRecordId() const {
    if (FPacketRecord >= 0) {
        auto* self = const_cast<TDBXOMBufDataSet*>(this);
        return FPacketRecord < StoredRecordCount() ? self->StoredRecord(FPacketRecord).Id : 0;
    }
    const TBufRecord* record = ActiveRecord();
    return record ? record->Id : 0;
}

namespace {

// Blocks start at multiples of 8 and streams are aligned objects, so the lowest bit of either
// address is free to tell them apart.
constexpr uintptr_t StreamTag = 1;
constexpr int64_t LengthSize = sizeof(int64_t);

bool HasStream(uintptr_t word) { return (word & StreamTag) != 0; }
TDataMemoryStream* StreamIn(uintptr_t word) { return reinterpret_cast<TDataMemoryStream*>(word & ~StreamTag); }

} // namespace

// Makes the slot when it is missing, even for a read. The reference holds only until the same
// column grows, so use it before asking for another record's entry.
TDBXOMBufDataSet::TBlobWord& TDBXOMBufDataSet::Entry(TField* field, uint64_t id) {
    size_t position = static_cast<size_t>(field->Index());
    if (position >= FBlobStore.size())
        FBlobStore.resize(position + 1);
    // The announced records are room for the packet being restored, not for blobs written later.
    return FBlobStore[position].Slot(id, FPacketRecord >= 0 ? FReservedRecords : 0);
}

// Takes only untagged words: a stream's word would be read as the address of a length. The view
// points into the block itself and stays good until the dataset closes.
std::string_view TDBXOMBufDataSet::BytesOf(TBlobWord entry) {
    if (entry == 0) return {};
    const char* header = reinterpret_cast<const char*>(entry);
    int64_t length = 0;
    std::memcpy(&length, header, sizeof length);
    return {header + LengthSize, static_cast<size_t>(length)};
}

// Turns plain bytes into a stream on first need and replaces the word; the old block stays
// allocated until the dataset closes. A stream that already exists comes back at whatever position
// it was left, so callers set the position themselves.
TDataMemoryStream* TDBXOMBufDataSet::StreamOf(TBlobWord& entry) {
    if (HasStream(entry)) return StreamIn(entry);
    std::string_view bytes = BytesOf(entry);
    Owned<TDataMemoryStream> stream(Create<TDataMemoryStream>());
    if (!bytes.empty()) {
        stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        stream->SetPosition(0);
    }
    // The word takes ownership only here; if filling the stream raises, Owned frees it and the
    // entry still names the old bytes.
    entry = reinterpret_cast<uintptr_t>(stream.release()) | StreamTag;
    return StreamIn(entry);
}

TDataMemoryStream* TDBXOMBufDataSet::FindBlobDataStream(TField* field) {
    uint64_t id = BlobRecordId();
    return id == 0 ? nullptr : StreamOf(Entry(field, id));
}

TDBXOMBufDataSet::TBlobWord TDBXOMBufDataSet::KeepBytes(int64_t count) {
    constexpr int64_t ChunkSize = 256 * 1024;
    // Length prefix plus bytes, rounded up to a multiple of 8 so that the next header is aligned
    // and the tag bit stays clear: 5 bytes take 16.
    const int64_t room = (LengthSize + count + 7) & ~int64_t{7};
    char* header;
    // The limit is 65536 bytes of room, so a blob of 65528 bytes still goes into a chunk and one
    // of 65529 gets its own block.
    if (room > ChunkSize / 4) {
        // A large blob gets a block of its own; the open chunk stays in use.
        FBlobChunks.push_back(std::make_unique_for_overwrite<char[]>(static_cast<size_t>(room)));
        header = FBlobChunks.back().get();
    } else {
        // What is left of the old chunk is given up, but the chunk stays in FBlobChunks because
        // entries point into it.
        if (room > FChunkLeft) {
            FBlobChunks.push_back(std::make_unique_for_overwrite<char[]>(static_cast<size_t>(ChunkSize)));
            FChunkAt = FBlobChunks.back().get();
            FChunkLeft = ChunkSize;
        }
        header = FChunkAt;
        FChunkAt += room;
        FChunkLeft -= room;
    }
    std::memcpy(header, &count, sizeof count);
    return reinterpret_cast<uintptr_t>(header);
}

// Hands out uninitialized room that the caller must fill with exactly count bytes. Null means
// there is no record or nothing to store, and the entry is then unchanged.
char* TDBXOMBufDataSet::NewBlobData(TField* field, int64_t count) {
    uint64_t id = BlobRecordId();
    if (id == 0 || count <= 0)
        return nullptr;
    // Allocated before the entry is touched, so a failed allocation leaves the old blob in place.
    TBlobWord bytes = KeepBytes(count);
    TBlobWord& entry = Entry(field, id);
    if (HasStream(entry)) StreamIn(entry)->Free();
    entry = bytes;
    return reinterpret_cast<char*>(bytes) + LengthSize;
}

TDBXOMBufDataSet::TBlobColumn::TBlobColumn(TBlobColumn&& other) noexcept
    : Base(other.Base), Entries(std::move(other.Entries)) {
    // The source must end up without entries, or its destructor would free streams that now belong
    // to this column.
    other.Entries.clear();
}

TDBXOMBufDataSet::TBlobColumn::~TBlobColumn() {
    for (TBlobWord entry : Entries)
        if (HasStream(entry)) StreamIn(entry)->Free();
}

// Entries[i] belongs to record id Base + i. With Base 10 and three entries, id 15 grows the column
// to six, the gap holding zeros; id 7 puts three zeros in front and moves Base to 7.
TDBXOMBufDataSet::TBlobWord& TDBXOMBufDataSet::TBlobColumn::Slot(uint64_t id, size_t reserve) {
    if (Entries.empty()) {
        Base = id;
        Entries.reserve(reserve);
    } else if (id < Base) {
        Entries.insert(Entries.begin(), static_cast<size_t>(Base - id), TBlobWord{0});
        Base = id;
    }
    size_t index = static_cast<size_t>(id - Base);
    if (index == Entries.size())
        Entries.push_back(0); // the common case: the records arrive in order
    else if (index > Entries.size())
        Entries.resize(index + 1);
    return Entries[index];
}

TStream* TDBXOMBufDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
    return Create<TDBXOMBufBlobStream>(field, mode);
}

// The quick way to read a blob without a stream object. False means there is no record or the blob
// already lives in a stream, and the caller has to use CreateBlobStream; an empty blob answers
// true with no bytes.
bool TDBXOMBufDataSet::BlobBytes(TField* field, std::string_view& bytes) {
    uint64_t id = BlobRecordId();
    if (id == 0) return false;
    TBlobWord entry = Entry(field, id);
    if (HasStream(entry)) return false;
    bytes = BytesOf(entry);
    return true;
}

// --- the blob stream ---

TDBXOMBufBlobStream::TDBXOMBufBlobStream(TField* field, TBlobStreamMode mode) : FField(field) {
    TBufDataSet* dataSet = field->DataSet();
    if (!dataSet || !dataSet->InheritsFrom(TDBXOMBufDataSet::StaticClass()))
        return;
    FDataSet = static_cast<TDBXOMBufDataSet*>(dataSet);
    uint64_t id = FDataSet->BlobRecordId();
    if (id == 0)
        return;
    TDBXOMBufDataSet::TBlobWord& entry = FDataSet->Entry(field, id);
    // Reading plain bytes needs no stream, so that case falls through to the direct view below.
    // The stream used here belongs to the column, and blob streams open on the same blob share it
    // along with its position.
    if (mode != bmRead || HasStream(entry)) {
        FStream = FDataSet->StreamOf(entry);
        if (mode != bmRead)
            FStream->SetSize(0);
        FStream->SetPosition(0);
        return;
    }
    std::string_view bytes = TDBXOMBufDataSet::BytesOf(entry);
    // A non-zero FId marks the direct view: Write needs it to find the entry again, and Seek to
    // know that there is data.
    FId = id;
    FData = bytes.data();
    FLength = static_cast<int64_t>(bytes.size());
}

int64_t TDBXOMBufBlobStream::Read(void* buffer, int64_t count) {
    if (FStream)
        return FStream->Read(buffer, count);
    // Seek does not limit the position, so it may lie outside the data here. With 10 bytes, a read
    // of 5 at position 8 gives 2.
    if (count <= 0 || FPosition < 0 || FPosition >= FLength)
        return 0;
    int64_t n = std::min(count, FLength - FPosition);
    std::memcpy(buffer, FData + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TDBXOMBufBlobStream::Write(const void* buffer, int64_t count) {
    // The entry is looked up again by id, since the column may have grown and moved its words
    // after this object was made. From here on reads and seeks go to the stream too, continuing at
    // the same position.
    if (!FStream && FId != 0) {
        // The first write gives the blob its stream, holding the bytes read so far.
        FStream = FDataSet->StreamOf(FDataSet->Entry(FField, FId));
        FStream->SetPosition(FPosition);
    }
    return FStream ? FStream->Write(buffer, count) : 0;
}

int64_t TDBXOMBufBlobStream::Seek(int64_t offset, TSeekOrigin origin) {
    if (FStream)
        return FStream->Seek(offset, origin);
    if (FId == 0)
        return 0;
    // From the end, the offset is added to the length: -4 in a blob of 10 bytes gives 6.
    FPosition = origin == soBeginning ? offset : origin == soCurrent ? FPosition + offset : FLength + offset;
    return FPosition;
}


// --- the packet reader ---

void TDBXOMBinaryDatapacketReader::StoreFieldDefs() {
    TDataPacketReader::StoreFieldDefs();
    // StoreRecord relies on this list, so the definitions must be stored before the first record.
    // Only ftBlob counts, as the other blob types are written within the record.
    FBlobFieldPositions.clear();
    for (int i = 0; i < DataSet()->FieldCount(); ++i)
        if (DataSet()->Fields(i)->DataType() == ftBlob)
            FBlobFieldPositions.push_back(i);
}

// Appends to the record an int32 blob count, then per blob an int32 field position, an int64
// length and the bytes; a single 5-byte blob adds 21 bytes. Blobs are looked up through the
// dataset's active record, so the record passed in must be the active one.
void TDBXOMBinaryDatapacketReader::StoreRecord(TBufRecord& record) {
    TDataPacketReader::StoreRecord(record);
    WriteInt32(static_cast<int32_t>(FBlobFieldPositions.size()));
    for (int position : FBlobFieldPositions) {
        TField* field = DataSet()->Fields(position);
        WriteInt32(position);
        std::string_view bytes;
        if (DataSet()->BlobBytes(field, bytes)) {
            WriteInt64(static_cast<int64_t>(bytes.size()));
            WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
            continue;
        }
        Owned<TStream> blob(DataSet()->CreateBlobStream(field, bmRead));
        int64_t size = blob ? blob->Size() : 0;
        // An empty or unavailable blob still gets its position and a length of 0, which keeps the
        // announced count true.
        WriteInt64(size > 0 ? size : 0);
        if (size > 0) {
            blob->SetPosition(0);
            WriteFrom(blob.get(), size);
        }
    }
}

void TDBXOMBinaryDatapacketReader::RestoreRecord() {
    ++FRecordCounter;
    auto* dbxom = RowBuffer();
    // Blob access must follow the record being loaded, not the active one. Both ways out set this
    // back to -1, or later blob reads would keep landing on this record.
    if (dbxom)
        dbxom->SetPacketRecord(FRecordCounter);
    try {
        // The ordinary values come first in the packet, so they have to be consumed before the
        // blob count can be read.
        TDataPacketReader::RestoreRecord();
        int32_t count = ReadInt32();
        if (count < 0 || count > DataSet()->FieldCount())
            throw EDatabaseError("The data packet is damaged or incomplete");
        for (int32_t i = 0; i < count; ++i) {
            int32_t index = ReadInt32();
            int64_t length = ReadInt64();
            // Checked before any memory is taken, so a damaged length raises here instead of
            // asking for a huge block.
            if (!FitsRemaining(length))
                throw EDatabaseError("The data packet is damaged or incomplete");
            TField* field = index >= 0 && index < DataSet()->FieldCount() ? DataSet()->Fields(index) : nullptr;
            if (length == 0)
                continue;
            if (!field || !field->IsBlob()) {
                // Not ours to read: skip the bytes so the next record starts where it should.
                SkipBytes(length);
            } else if (dbxom) {
                // The bytes go from the packet straight into their final block; without a record
                // to hold them they are skipped to keep the packet in step.
                if (char* bytes = dbxom->NewBlobData(field, length))
                    ReadBytes(bytes, length);
                else
                    SkipBytes(length);
            } else {
                // Any other dataset class has no blob store, so the bytes become the field's value
                // in the record itself.
                std::string bytes(static_cast<size_t>(length), '\0');
                ReadBytes(bytes.data(), length);
                DataSet()->StoredRecord(FRecordCounter).Values.Set(static_cast<size_t>(index), bytes);
            }
        }
    } catch (...) {
        if (dbxom)
            dbxom->SetPacketRecord(-1);
        throw;
    }
    if (dbxom)
        dbxom->SetPacketRecord(-1);
}

TDBXOMBufDataSet* TDBXOMBinaryDatapacketReader::RowBuffer() {
    // Asked for each record, so the cast is done once; the flag is needed because null is a valid
    // answer.
    if (!FRowBufferKnown) {
        FRowBuffer = dynamic_cast<TDBXOMBufDataSet*>(DataSet());
        FRowBufferKnown = true;
    }
    return FRowBuffer;
}

// --- sorting ---

void TDBXOMDatasetHelper::SortDataSet(TBufDataSet* dataSet, const std::string& sortText) {
    if (!dataSet)
        return;
    // Remembered before the switch, so the index of the previous sort can be deleted once the new
    // one is active.
    std::string current = dataSet->IndexName();
    std::string name = "c_idx" + NewGUID(false);
    std::mt19937 random{std::random_device{}()};
    while (name == current)
        name = "c_idx" + std::to_string(random() % 999999999);
    std::string fields = StringReplace(sortText, ",", ";", {rfReplaceAll});
    TIndexOptions options{ixCaseInsensitive, ixNonMaintained};
    std::string lower = AnsiLowerCase(fields);
    if (lower.find(" desc") != std::string::npos) {
        // The long word goes first: removing " desc" from "Name descending" would leave
        // "Nameending". "Name desc" ends up as "Name" with ixDescending set for the index as a
        // whole.
        fields = StringReplace(fields, " descending", "", {rfReplaceAll, rfIgnoreCase});
        fields = StringReplace(fields, " desc", "", {rfReplaceAll, rfIgnoreCase});
        options.Include(ixDescending);
    }
    lower = AnsiLowerCase(fields);
    if (lower.find(" asc") != std::string::npos) {
        fields = StringReplace(fields, " ascending", "", {rfReplaceAll, rfIgnoreCase});
        fields = StringReplace(fields, " asc", "", {rfReplaceAll, rfIgnoreCase});
        options.Exclude(ixDescending);
    }
    try {
        dataSet->AddIndex(name, fields, options);
    } catch (...) {
        // A sort that cannot be built is dropped quietly and the dataset keeps its current order.
        return;
    }
    try {
        dataSet->SetIndexName(name);
    } catch (...) {
        // The new index could not be made active, so it is removed again and the previous one
        // stays.
        dataSet->DeleteIndex(name);
        return;
    }
    // Each sort makes a new index; the one it replaces goes, so repeated sorts never run out of indexes.
    if (current.rfind("c_idx", 0) == 0)
        dataSet->DeleteIndex(current);
}

// Must run before a packet is read or written, since creating a reader raises EDatabaseError while
// none is registered.
void InitDBXOMDataLayer() {
    RegisterDatapacketReader([](TBufDataSet* dataSet, TStream* stream) -> std::unique_ptr<TDataPacketReader> {
        return std::make_unique<TDBXOMBinaryDatapacketReader>(dataSet, stream);
    });
}

} // namespace zf
