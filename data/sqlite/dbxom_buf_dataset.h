#pragma once
// The row buffer of the program's database-backed lists: blob contents live in a store of memory streams
// keyed by field name and record identity, so a blob follows its record through sorts. The binary packet
// reader carries those blobs after each record; InitDBXOMDataLayer registers it as the process's one
// reader. TDBXOMDatasetHelper sorts a buffered dataset by a sort text through a new index.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/sqlite/data_packet.h"
#include "framework/stream_classes.h"

namespace zf {

class TDBXOMBufDataSet : public TBufDataSet {
    ZF_CLASS(TDBXOMBufDataSet, TBufDataSet)
public:
    explicit TDBXOMBufDataSet(TComponent* owner = nullptr);
    ~TDBXOMBufDataSet() override;

    // The store's stream of the field for the record being restored from a packet, else the current
    // record; made empty when missing. None without a record.
    TDataMemoryStream* FindBlobDataStream(TField* field);
    TStream* CreateBlobStream(TField* field, TBlobStreamMode mode) override;
    // The store's bytes while the blob has no stream.
    bool BlobBytes(TField* field, std::string_view& bytes) override;
    // Also room in the blob store for that many records.
    void ReserveRecords(int count) override;
    // Room for the count bytes of the blob of field in the record being restored (else the current
    // record), which the caller fills; none without a record or bytes.
    char* NewBlobData(TField* field, int64_t count);

    // Position (from 0, storage order) of the record being restored; -1 outside restoring.
    int PacketRecord() const { return FPacketRecord; }
    void SetPacketRecord(int value) { FPacketRecord = value; }

protected:
    void InternalClose() override;

private:
    friend class TDBXOMBufBlobStream;
    // A blob arrives as bytes (packets) and gets a stream of its own only when one is asked for or it is
    // written: a million blobs read once need no million stream objects. Each blob is one word: 0 for
    // none, else its bytes (behind their length, in the store's chunks) or, with the low bit set, the
    // stream that the store owns for it.
    using TBlobWord = uintptr_t;
    // The blobs of one field by record identity. Identities are handed out in rising order, so a vector
    // from the lowest one asked for holds them without a hash node per row.
    struct TBlobColumn {
        TBlobColumn() = default;
        TBlobColumn(TBlobColumn&& other) noexcept;
        TBlobColumn& operator=(TBlobColumn&&) = delete;
        ~TBlobColumn();
        uint64_t Base = 0;
        std::vector<TBlobWord> Entries;
        TBlobWord& Slot(uint64_t id, size_t reserve);
    };
    // The record whose blobs FindBlobDataStream means; 0 for none.
    uint64_t BlobRecordId() const;
    TBlobWord& Entry(TField* field, uint64_t id);
    // The entry's stream, made (from its bytes) when missing.
    static TDataMemoryStream* StreamOf(TBlobWord& entry);
    // The bytes of an entry without a stream.
    static std::string_view BytesOf(TBlobWord entry);
    // Room for count bytes behind their length, 8-byte aligned, that stays where it is until the dataset
    // closes; answers the entry word.
    TBlobWord KeepBytes(int64_t count);

    // By field position (fields change only while the store is empty).
    std::vector<TBlobColumn> FBlobStore;
    std::vector<std::unique_ptr<char[]>> FBlobChunks;
    char* FChunkAt = nullptr;
    int64_t FChunkLeft = 0;
    int FPacketRecord = -1;
    size_t FReservedRecords = 0; // the records announced by ReserveRecords, for new blob columns
};

// Reads and writes the blob section after each record: int32 count, then per entry int32 field index,
// int64 length and the bytes.
class TDBXOMBinaryDatapacketReader : public TDataPacketReader {
public:
    using TDataPacketReader::TDataPacketReader;

    void StoreFieldDefs() override;
    void StoreRecord(TBufRecord& record) override;
    void InitLoadRecords() override { FRecordCounter = -1; }
    void RestoreRecord() override;

private:
    // The dataset as a row buffer (with its blob store); none for other datasets.
    TDBXOMBufDataSet* RowBuffer();

    std::vector<int> FBlobFieldPositions;
    int FRecordCounter = -1;
    TDBXOMBufDataSet* FRowBuffer = nullptr;
    bool FRowBufferKnown = false;
};

// A stream on one blob of the store; reads, writes and seeks act on the store's stream. A blob that has no
// stream yet is read straight from its bytes; the first write gives it its stream.
class TDBXOMBufBlobStream : public TStream {
    ZF_CLASS(TDBXOMBufBlobStream, TStream)
public:
    TDBXOMBufBlobStream(TField* field, TBlobStreamMode mode);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    TDBXOMBufDataSet* FDataSet = nullptr;
    TField* FField;
    TDataMemoryStream* FStream = nullptr;
    // Without a stream: the blob's bytes, its record and the position in them.
    uint64_t FId = 0;
    const char* FData = nullptr;
    int64_t FLength = 0;
    int64_t FPosition = 0;
};

class TDBXOMDatasetHelper {
public:
    // A new index from sortText ("Name desc, Date"; " desc"/" descending" or " asc"/" ascending" set the
    // direction of the whole index), selected; errors are swallowed and the order stays.
    static void SortDataSet(TBufDataSet* dataSet, const std::string& sortText);
};

// Registers the packet reader; called once at start-up.
void InitDBXOMDataLayer();

} // namespace zf
