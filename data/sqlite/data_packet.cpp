#include "data/sqlite/data_packet.h"

#include <cstring>
#include <mutex>

namespace zf {

namespace {

const char PacketMagic[] = "BinBufDataSet1";
const int64_t MagicSize = sizeof(PacketMagic) - 1;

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
    TDataPacketReaderFactory factory;
    {
        std::lock_guard<std::mutex> lock(ReaderMutex());
        factory = RegisteredReader();
    }
    if (!factory)
        throw EDatabaseError("There is no TDatapacketReaderClass registered for this kind of data-stream");
    return factory(dataSet, stream);
}

void TDataPacketReader::WriteInt32(int32_t value) {
    FStream->WriteBuffer(&value, sizeof value);
}

void TDataPacketReader::WriteInt64(int64_t value) {
    FStream->WriteBuffer(&value, sizeof value);
}

int32_t TDataPacketReader::ReadInt32() {
    int32_t value = 0;
    if (FStream->Read(&value, sizeof value) != sizeof value)
        CorruptPacket();
    return value;
}

int64_t TDataPacketReader::ReadInt64() {
    int64_t value = 0;
    if (FStream->Read(&value, sizeof value) != sizeof value)
        CorruptPacket();
    return value;
}

namespace {

std::string ReadBytes(TStream* stream, int64_t count) {
    if (count < 0 || count > stream->Size() - stream->Position())
        CorruptPacket();
    std::string bytes(static_cast<size_t>(count), '\0');
    if (count > 0 && stream->Read(bytes.data(), count) != count)
        CorruptPacket();
    return bytes;
}

} // namespace

void TDataPacketReader::StoreFieldDefs() {
    FStream->WriteBuffer(PacketMagic, MagicSize);
    WriteInt32(FDataSet->FieldCount());
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        const TSQLiteFieldDef& def = FDataSet->Fields(i)->Def();
        WriteInt32(static_cast<int32_t>(def.Name.size()));
        FStream->WriteBuffer(def.Name.data(), static_cast<int64_t>(def.Name.size()));
        WriteInt32(def.DataType);
        WriteInt32(def.Size);
        WriteInt32(def.Precision);
    }
}

void TDataPacketReader::LoadFieldDefs() {
    if (ReadBytes(FStream, MagicSize) != PacketMagic)
        throw EDatabaseError("There is no TDatapacketReaderClass registered for this kind of data-stream");
    int32_t count = ReadInt32();
    if (count < 0 || count > (FStream->Size() - FStream->Position()) / 16)
        CorruptPacket();
    std::vector<TSQLiteFieldDef> defs;
    for (int32_t i = 0; i < count; ++i) {
        TSQLiteFieldDef def;
        def.Name = ReadBytes(FStream, ReadInt32());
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
    auto kind = [this](TValueKind k) { FStream->WriteBuffer(&k, 1); };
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
        FStream->WriteBuffer(&b, 1);
        break;
    }
    case varDate: case varSingle: case varDouble: case varCurrency: {
        kind((VarType(value) & varTypeMask) == varDate ? vkDate : vkDouble);
        double d = value.AsDouble();
        FStream->WriteBuffer(&d, sizeof d);
        break;
    }
    default: {
        kind(vkText);
        std::string text = value.AsString();
        WriteInt64(static_cast<int64_t>(text.size()));
        FStream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        break;
    }
    }
}

Variant TDataPacketReader::ReadValue() {
    uint8_t kind = 0;
    if (FStream->Read(&kind, 1) != 1)
        CorruptPacket();
    switch (kind) {
    case vkNull:
        return Null();
    case vkInt32:
        return ReadInt32();
    case vkInt64:
        return ReadInt64();
    case vkBoolean: {
        uint8_t b = 0;
        if (FStream->Read(&b, 1) != 1)
            CorruptPacket();
        return b != 0;
    }
    case vkDouble: case vkDate: {
        double d = 0;
        if (FStream->Read(&d, sizeof d) != sizeof d)
            CorruptPacket();
        return kind == vkDate ? VarFromDateTime(d) : Variant(d);
    }
    case vkText:
        return ReadBytes(FStream, ReadInt64());
    default:
        CorruptPacket();
    }
}

void TDataPacketReader::StoreRecord(TBufRecord& record) {
    uint8_t marker = 1;
    FStream->WriteBuffer(&marker, 1);
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField* field = FDataSet->Fields(i);
        const Variant& value = record.Values.at(static_cast<size_t>(i));
        WriteValue(field->DataType() == ftBlob ? Null() : value);
    }
}

void TDataPacketReader::StoreEnd() {
    uint8_t marker = 0;
    FStream->WriteBuffer(&marker, 1);
}

bool TDataPacketReader::GetRecord() {
    uint8_t marker = 0;
    if (FStream->Read(&marker, 1) != 1 || marker > 1)
        CorruptPacket();
    return marker == 1;
}

void TDataPacketReader::RestoreRecord() {
    FBuilder.Reset();
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
        FBuilder.Add(ReadValue());
    FDataSet->AppendRestoredRecord(FBuilder.Finish());
}

} // namespace zf
