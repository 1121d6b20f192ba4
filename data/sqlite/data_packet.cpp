/*
 * Writes a dataset's fields and rows into a stream as one binary packet and reads them back.
 * Storing calls StoreFieldDefs, StoreRecord for each row, then StoreEnd; loading mirrors it with
 * LoadFieldDefs, GetRecord and RestoreRecord in turn, then EndLoadRecords. Each row is a marker
 * byte followed by one tagged value per field, with no row length, so both sides must walk the
 * fields in the same order. Both directions are buffered, so the stream's own position differs
 * from the packet's until StoreEnd or EndLoadRecords settles it. Readers come from one registered
 * factory, guarded by a mutex.
 */
#include "data/sqlite/data_packet.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace zf {

namespace {

const char PacketMagic[] = "BinBufDataSet1";
const int64_t MagicSize = sizeof(PacketMagic) - 1;

// These numbers are stored as the first byte of a value, so reordering them or inserting one in
// the middle makes existing packets unreadable; a new kind belongs at the end.
enum TValueKind : uint8_t { vkNull, vkInt32, vkInt64, vkDouble, vkText, vkBoolean, vkDate };

std::mutex& ReaderMutex() {
    static std::mutex mutex;
    return mutex;
}

TDataPacketReaderFactory& RegisteredReader() {
    static TDataPacketReaderFactory factory;
    return factory;
}

[[noreturn]] void CorruptPacket() {
    throw EDatabaseError("The data packet is damaged or incomplete");
}

} // namespace

void RegisterDatapacketReader(TDataPacketReaderFactory factory) {
    std::lock_guard<std::mutex> lock(ReaderMutex());
    RegisteredReader() = std::move(factory);
}

std::unique_ptr<TDataPacketReader> CreateDatapacketReader(TBufDataSet* dataSet, TStream* stream) {
    // The factory is copied under the lock and called after it is released, so one that registers
    // or creates readers itself does not block on the mutex.
    TDataPacketReaderFactory factory;
    {
        std::lock_guard<std::mutex> lock(ReaderMutex());
        factory = RegisteredReader();
    }
    if (!factory)
        throw EDatabaseError("There is no TDatapacketReaderClass registered for this kind of data-stream");
    return factory(dataSet, stream);
}

namespace {

constexpr size_t BufferSize = 64 * 1024;
// Texts up to this size are taken into the record straight from the read buffer.
constexpr int64_t DirectTextLimit = 1024 * 1024;

bool IsText(TVarType type) {
    return type == varString || type == varOleStr || type == varUString;
}

} // namespace

void TDataPacketReader::MakeOutBuffer() {
    if (FOut)
        return;
    FOut = std::make_unique_for_overwrite<char[]>(BufferSize);
    FOutAt = FOut.get();
    FOutEnd = FOut.get() + BufferSize;
}

void TDataPacketReader::WriteOverflow(const void* bytes, int64_t count) {
    MakeOutBuffer();
    auto* from = static_cast<const char*>(bytes);
    // The direct write is taken only with an empty buffer, which keeps the bytes in order. With
    // 60,000 bytes buffered and 100,000 to write, 5,536 fill the buffer, it is flushed, and the
    // remaining 94,464 go straight to the stream.
    while (count > 0) {
        if (FOutAt == FOutEnd)
            Flush();
        if (FOutAt == FOut.get() && count >= static_cast<int64_t>(BufferSize)) {
            FStream->WriteBuffer(from, count);
            return;
        }
        size_t part = static_cast<size_t>(std::min<int64_t>(count, FOutEnd - FOutAt));
        std::memcpy(FOutAt, from, part);
        FOutAt += part;
        from += part;
        count -= static_cast<int64_t>(part);
    }
}

void TDataPacketReader::WriteFrom(TStream* source, int64_t count) {
    MakeOutBuffer();
    while (count > 0) {
        if (FOutAt == FOutEnd)
            Flush();
        size_t part = static_cast<size_t>(std::min<int64_t>(count, FOutEnd - FOutAt));
        source->ReadBuffer(FOutAt, static_cast<int64_t>(part));
        FOutAt += part;
        count -= static_cast<int64_t>(part);
    }
}

void TDataPacketReader::Flush() {
    if (!FOut || FOutAt == FOut.get())
        return;
    FStream->WriteBuffer(FOut.get(), FOutAt - FOut.get());
    FOutAt = FOut.get();
}

// Makes at least count unread bytes lie in one piece from FAt. With FAt 65,530, FEnd 65,536 and 8
// wanted, the 6 left move to the front and the stream is read until FEnd is 8 or more. It moves
// and may reallocate FIn, so pointers into it do not outlast a call.
void TDataPacketReader::Refill(int64_t count) {
    size_t want = static_cast<size_t>(count);
    if (FAt > 0) {
        std::memmove(FIn.data(), FIn.data() + FAt, FEnd - FAt);
        FEnd -= FAt;
        FAt = 0;
    }
    if (FIn.size() < std::max(want, BufferSize))
        FIn.resize(std::max(want, BufferSize));
    while (FEnd < want) {
        int64_t got = FStream->Read(FIn.data() + FEnd, static_cast<int64_t>(FIn.size() - FEnd));
        if (got <= 0)
            CorruptPacket();
        FEnd += static_cast<size_t>(got);
    }
}

int64_t TDataPacketReader::Remaining() {
    // The stream is ahead by the bytes buffered but not yet consumed, so they are added back.
    return FStream->Size() - FStream->Position() + static_cast<int64_t>(FEnd - FAt);
}

void TDataPacketReader::ReadBytes(void* bytes, int64_t count) {
    if (count <= 0)
        return;
    auto* target = static_cast<char*>(bytes);
    size_t buffered = std::min(FEnd - FAt, static_cast<size_t>(count));
    if (buffered > 0)
        std::memcpy(target, FIn.data() + FAt, buffered);
    FAt += buffered;
    int64_t rest = count - static_cast<int64_t>(buffered);
    if (rest == 0)
        return;
    if (rest >= static_cast<int64_t>(BufferSize)) {
        if (FStream->Read(target + buffered, rest) != rest)
            CorruptPacket();
        return;
    }
    Need(rest);
    std::memcpy(target + buffered, FIn.data() + FAt, static_cast<size_t>(rest));
    FAt += static_cast<size_t>(rest);
}

void TDataPacketReader::SkipBytes(int64_t count) {
    if (count <= 0)
        return;
    size_t buffered = std::min(FEnd - FAt, static_cast<size_t>(count));
    FAt += buffered;
    if (count > static_cast<int64_t>(buffered))
        FStream->Seek(count - static_cast<int64_t>(buffered), soCurrent);
}

// Refill may read past the end of the packet when the stream goes on. Seeking back by the unused
// bytes, say 700 for FAt 300 and FEnd 1,000, leaves the stream just behind the packet for whoever
// reads next.
void TDataPacketReader::EndLoadRecords() {
    if (FEnd > FAt)
        FStream->Seek(-static_cast<int64_t>(FEnd - FAt), soCurrent);
    FAt = FEnd = 0;
}

int32_t TDataPacketReader::ReadInt32() {
    int32_t value = 0;
    Need(sizeof value);
    // Copied with memcpy, because FAt can fall on an address not aligned for an integer.
    std::memcpy(&value, FIn.data() + FAt, sizeof value);
    FAt += sizeof value;
    return value;
}

int64_t TDataPacketReader::ReadInt64() {
    int64_t value = 0;
    Need(sizeof value);
    std::memcpy(&value, FIn.data() + FAt, sizeof value);
    FAt += sizeof value;
    return value;
}

std::string TDataPacketReader::ReadText(int64_t count) {
    // Checked before the string is allocated, so a damaged length raises instead of asking for a
    // huge block.
    if (count < 0 || count > Remaining())
        CorruptPacket();
    std::string bytes(static_cast<size_t>(count), '\0');
    ReadBytes(bytes.data(), count);
    return bytes;
}

void TDataPacketReader::StoreFieldDefs() {
    WriteBytes(PacketMagic, MagicSize);
    WriteInt32(FDataSet->FieldCount());
    FStoredBlobs.clear();
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        const TSQLiteFieldDef& def = FDataSet->Fields(i)->Def();
        FStoredBlobs.push_back(def.DataType == ftBlob);
        WriteInt32(static_cast<int32_t>(def.Name.size()));
        WriteBytes(def.Name.data(), static_cast<int64_t>(def.Name.size()));
        WriteInt32(def.DataType);
        WriteInt32(def.Size);
        WriteInt32(def.Precision);
    }
}

void TDataPacketReader::LoadFieldDefs() {
    if (ReadText(MagicSize) != PacketMagic)
        throw EDatabaseError("There is no TDatapacketReaderClass registered for this kind of data-stream");
    int32_t count = ReadInt32();
    // A field takes at least 16 bytes, four 32-bit numbers and a possibly empty name, so 100 bytes
    // left allow no more than 100 / 16 = 6 fields.
    if (count < 0 || count > Remaining() / 16)
        CorruptPacket();
    std::vector<TSQLiteFieldDef> defs;
    for (int32_t i = 0; i < count; ++i) {
        TSQLiteFieldDef def;
        def.Name = ReadText(ReadInt32());
        int32_t type = ReadInt32();
        if (type < ftUnknown || type > ftWideMemo)
            CorruptPacket();
        def.DataType = static_cast<TFieldType>(type);
        def.Size = ReadInt32();
        def.Precision = ReadInt32();
        defs.push_back(def);
    }
    FDataSet->DefineFields(defs);
}

void TDataPacketReader::WriteValue(const Variant& value) {
    auto kind = [this](TValueKind k) { WriteBytes(&k, 1); };
    switch (VarType(value) & varTypeMask) {
    case varEmpty: case varNull:
        kind(vkNull);
        break;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
        kind(vkInt32);
        WriteInt32(value.AsInteger());
        break;
    case varLongWord: case varInt64: case varQWord:
        kind(vkInt64);
        WriteInt64(value.AsInt64());
        break;
    case varBoolean: {
        kind(vkBoolean);
        uint8_t b = value.AsBoolean() ? 1 : 0;
        WriteBytes(&b, 1);
        break;
    }
    // Singles and currencies come back as doubles; the date keeps a kind of its own.
    case varDate: case varSingle: case varDouble: case varCurrency: {
        kind((VarType(value) & varTypeMask) == varDate ? vkDate : vkDouble);
        double d = value.AsDouble();
        WriteBytes(&d, sizeof d);
        break;
    }
    default: {
        kind(vkText);
        std::string text = value.AsString();
        WriteInt64(static_cast<int64_t>(text.size()));
        WriteBytes(text.data(), static_cast<int64_t>(text.size()));
        break;
    }
    }
}

void TDataPacketReader::ReadValueInto(TRecordBuilder& values) {
    Need(1);
    uint8_t kind = static_cast<uint8_t>(FIn[FAt++]);
    switch (kind) {
    case vkNull:
        values.AddNull();
        break;
    case vkInt32:
        values.AddInt32(ReadInt32());
        break;
    case vkInt64:
        values.AddInt64(ReadInt64());
        break;
    case vkBoolean:
        Need(1);
        values.Add(FIn[FAt++] != 0);
        break;
    case vkDouble: case vkDate: {
        double d = 0;
        ReadBytes(&d, sizeof d);
        values.AddDouble(d, kind == vkDate ? varDate : varDouble);
        break;
    }
    case vkText: {
        int64_t count = ReadInt64();
        if (!FitsRemaining(count))
            CorruptPacket();
        // Need has to hold the whole text in the read buffer, so larger texts are read into a
        // string of their own instead of growing FIn to their size.
        if (count <= DirectTextLimit) {
            Need(count);
            values.AddText(std::string_view(FIn.data() + FAt, static_cast<size_t>(count)));
            FAt += static_cast<size_t>(count);
        } else {
            std::string text(static_cast<size_t>(count), '\0');
            ReadBytes(text.data(), count);
            values.AddText(text);
        }
        break;
    }
    default:
        CorruptPacket();
    }
}

void TDataPacketReader::StoreRecord(TBufRecord& record) {
    uint8_t marker = 1;
    WriteBytes(&marker, 1);
    if (FStoredBlobs.size() != static_cast<size_t>(FDataSet->FieldCount())) {
        FStoredBlobs.clear();
        for (int i = 0; i < FDataSet->FieldCount(); ++i) FStoredBlobs.push_back(FDataSet->Fields(i)->DataType() == ftBlob);
    }
    for (size_t index = 0; index < FStoredBlobs.size(); ++index) {
        // A blob field still writes a null, since the loader reads one value for each field and
        // would otherwise be shifted by one.
        if (FStoredBlobs[index]) {
            WriteValue(Null());
        } else if (IsText(record.Values.Type(index))) {
            // Text as it lies in the record, without a variant in between.
            std::string_view text = record.Values.Text(index);
            TValueKind kind = vkText;
            WriteBytes(&kind, 1);
            WriteInt64(static_cast<int64_t>(text.size()));
            WriteBytes(text.data(), static_cast<int64_t>(text.size()));
        } else if (!WriteWord(record.Values, index)) {
            WriteValue(record.Values.at(index));
        }
    }
}

bool TDataPacketReader::WriteWord(const TRecordValues& values, size_t index) {
    uint64_t word = 0;
    // A false answer must come before a byte is written: StoreRecord then calls WriteValue, which
    // writes the kind itself.
    if (!values.Word(index, word))
        return false;
    auto kind = [this](TValueKind k) { WriteBytes(&k, 1); };
    // The word of these types is the value, sign- or zero-extended; the others convert through a variant.
    switch (values.Type(index)) {
    case varEmpty: case varNull:
        kind(vkNull);
        return true;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
        kind(vkInt32);
        // A varSmallint of -1 arrives as a word of 64 one bits; keeping the low 32 bits again
        // gives -1.
        WriteInt32(static_cast<int32_t>(static_cast<int64_t>(word)));
        return true;
    case varInt64: case varLongWord:
        kind(vkInt64);
        WriteInt64(static_cast<int64_t>(word));
        return true;
    case varDouble: case varDate:
        kind(values.Type(index) == varDate ? vkDate : vkDouble);
        WriteBytes(&word, sizeof word);
        return true;
    default:
        return false;
    }
}

// Has to be the last call, as the flush is what moves the buffered tail into the stream.
void TDataPacketReader::StoreEnd() {
    uint8_t marker = 0;
    WriteBytes(&marker, 1);
    Flush();
}

bool TDataPacketReader::GetRecord() {
    Need(1);
    uint8_t marker = static_cast<uint8_t>(FIn[FAt++]);
    if (marker > 1)
        CorruptPacket();
    return marker == 1;
}

// Reads exactly one record, so it must follow a GetRecord that answered true. The fields must be
// defined by then, since their count decides how many values are read.
void TDataPacketReader::RestoreRecord() {
    FBuilder.Reset();
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
        ReadValueInto(FBuilder);
    FDataSet->AppendRestoredRecord(FBuilder.Finish());
}

} // namespace zf
