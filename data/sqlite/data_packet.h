#pragma once
// The binary data packet of a buffered dataset: "BinBufDataSet1", the field definitions, then the records.
// A reader class writes and reads packets; the process registers the one reader that every dataset uses
// (RegisterDatapacketReader), and without one packets raise EDatabaseError.
//
// Layout (little-endian): magic; int32 field count; per field: int32 name length, name bytes, int32 type,
// int32 size, int32 precision; then per record: byte 1 and per field a value (byte kind, then the bytes of
// that kind); the list ends with byte 0. Values of ftBlob fields are not part of the record: a reader
// subclass carries them after each record.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/sqlite/buf_dataset.h"

namespace zf {

class TDataPacketReader {
public:
    TDataPacketReader(TBufDataSet* dataSet, TStream* stream) : FDataSet(dataSet), FStream(stream) {}
    virtual ~TDataPacketReader() = default;

    // Writing: the field definitions, then each record.
    virtual void StoreFieldDefs();
    virtual void StoreRecord(TBufRecord& record);
    void StoreEnd();
    // Reading: the field definitions, then while GetRecord answers true, RestoreRecord.
    virtual void LoadFieldDefs();
    virtual void InitLoadRecords() {}
    bool GetRecord();
    virtual void RestoreRecord();

    TBufDataSet* DataSet() const { return FDataSet; }
    TStream* Stream() const { return FStream; }

protected:
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    int32_t ReadInt32();
    int64_t ReadInt64();

private:
    void WriteValue(const Variant& value);
    Variant ReadValue();

    TBufDataSet* FDataSet;
    TStream* FStream;
    TRecordBuilder FBuilder;
};

using TDataPacketReaderFactory = std::function<std::unique_ptr<TDataPacketReader>(TBufDataSet*, TStream*)>;

// The one reader of the binary format; none unregisters.
void RegisterDatapacketReader(TDataPacketReaderFactory factory);
// Raises EDatabaseError "There is no TDatapacketReaderClass registered for this kind of data-stream".
std::unique_ptr<TDataPacketReader> CreateDatapacketReader(TBufDataSet* dataSet, TStream* stream);

} // namespace zf
