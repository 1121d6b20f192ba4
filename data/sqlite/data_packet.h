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
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/sqlite/buf_dataset.h"

namespace zf {

// Packets are read and written through a buffer of the reader's own, so a value costs no stream call;
// StoreEnd writes out what is buffered, EndLoadRecords gives the bytes read ahead back to the stream.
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
    // After the last record: the stream stands right after the packet.
    void EndLoadRecords();

    TBufDataSet* DataSet() const { return FDataSet; }
    TStream* Stream() const { return FStream; }

protected:
    void WriteInt32(int32_t value) { WriteBytes(&value, sizeof value); }
    void WriteInt64(int64_t value) { WriteBytes(&value, sizeof value); }
    // Inline while the bytes fit the write buffer: a record writes a dozen small pieces.
    void WriteBytes(const void* bytes, int64_t count) {
        if (count > 0 && count <= FOutEnd - FOutAt) {
            std::memcpy(FOutAt, bytes, static_cast<size_t>(count));
            FOutAt += count;
        } else if (count > 0) {
            WriteOverflow(bytes, count);
        }
    }
    // count bytes of source from its position.
    void WriteFrom(TStream* source, int64_t count);
    int32_t ReadInt32();
    int64_t ReadInt64();
    // Bytes of the packet not read yet.
    int64_t Remaining();
    // Whether count is a length that the rest of the packet can hold; asks the stream only when the bytes
    // are not already read ahead.
    bool FitsRemaining(int64_t count) {
        return count >= 0 && (static_cast<uint64_t>(count) <= FEnd - FAt || count <= Remaining());
    }
    // Exactly count bytes, or the packet is damaged.
    void ReadBytes(void* bytes, int64_t count);
    void SkipBytes(int64_t count);

private:
    void WriteValue(const Variant& value);
    // A number or date straight from its value word; false when it takes a variant.
    bool WriteWord(const TRecordValues& values, size_t index);
    void ReadValueInto(TRecordBuilder& values);
    std::string ReadText(int64_t count);
    void Flush();
    // WriteBytes past the buffer's room (the buffer is made on the first write).
    void WriteOverflow(const void* bytes, int64_t count);
    void MakeOutBuffer();
    // At least count bytes in the read buffer (count up to its size), or the packet is damaged. Asked for
    // every value: the common case, bytes already there, stays inline.
    void Need(int64_t count) {
        if (FEnd - FAt < static_cast<size_t>(count))
            Refill(count);
    }
    void Refill(int64_t count);

    TBufDataSet* FDataSet;
    TStream* FStream;
    TRecordBuilder FBuilder;
    // Per field of the stored definitions: a blob, which a subclass carries after the record.
    std::vector<bool> FStoredBlobs;
    std::unique_ptr<char[]> FOut;
    char* FOutAt = nullptr;  // next free byte of FOut
    char* FOutEnd = nullptr; // end of FOut
    std::vector<char> FIn;
    size_t FAt = 0;  // next unread byte of FIn
    size_t FEnd = 0; // end of the bytes read into FIn
};

// Whether a value of this type comes out of a packet as it went in (type, value and bytes); the other
// types come out converted (smaller integers as 32-bit ones, unsigned ones as 64-bit, currency as double,
// wide texts as 8-bit texts, unassigned as Null).
// Asked for every value of a row buffer handed over whole, so in line.
inline bool PacketKeepsValueType(TVarType type) {
    switch (type) {
    case varNull: case varInteger: case varInt64: case varBoolean: case varDouble: case varDate: case varString:
        return true;
    default:
        return false;
    }
}

using TDataPacketReaderFactory = std::function<std::unique_ptr<TDataPacketReader>(TBufDataSet*, TStream*)>;

// The one reader of the binary format; none unregisters.
void RegisterDatapacketReader(TDataPacketReaderFactory factory);
// Raises EDatabaseError "There is no TDatapacketReaderClass registered for this kind of data-stream".
std::unique_ptr<TDataPacketReader> CreateDatapacketReader(TBufDataSet* dataSet, TStream* stream);

} // namespace zf
