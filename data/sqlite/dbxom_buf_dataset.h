#pragma once
// The row buffer of the program's database-backed lists: blob contents live in a store of memory streams
// keyed by field name and record identity, so a blob follows its record through sorts. The binary packet
// reader carries those blobs after each record; InitDBXOMDataLayer registers it as the process's one
// reader. TDBXOMDatasetHelper sorts a buffered dataset by a sort text through a new index.

#include <cstdint>
#include <memory>
#include <string>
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

    // Position (from 0, storage order) of the record being restored; -1 outside restoring.
    int PacketRecord() const { return FPacketRecord; }
    void SetPacketRecord(int value) { FPacketRecord = value; }

protected:
    void InternalClose() override;

private:
    // The blobs of one field by record identity. Identities are handed out in rising order, so a vector
    // from the lowest one asked for holds them without a hash node per row.
    struct TBlobColumn {
        uint64_t Base = 0;
        std::vector<Owned<TDataMemoryStream>> Streams;
        Owned<TDataMemoryStream>& Slot(uint64_t id);
    };
    // By field position (fields change only while the store is empty).
    std::vector<TBlobColumn> FBlobStore;
    int FPacketRecord = -1;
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
    std::vector<int> FBlobFieldPositions;
    int FRecordCounter = -1;
};

// A stream on one blob of the store; reads, writes and seeks act on the store's stream.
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
