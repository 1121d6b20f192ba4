/*
 * Stores a variant as a type tag and its value, and reads it back. Null, Byte and Word are written
 * directly; other types go through the component writer into a memory stream, so that their length
 * can precede them. Both methods must keep the same cases and widths, or one misreads what the
 * other wrote.
 */
#include "framework/variant_reader_writer.h"

#include "framework/filer.h"
#include "rtl/memory_stream.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TXOMVariantReaderWriter)

void TXOMVariantReaderWriter::WriteVariant(TStream* stream, const Variant& value) {
    TVarType type = value.VType();
    switch (type) {
    case varNull:
        stream->WriteWord(type);
        return;
    case varByte:
        stream->WriteWord(type);
        // A Byte record takes three bytes in all: two for the tag, one for the value.
        stream->WriteByte(static_cast<uint8_t>(value.AsInteger()));
        return;
    case varWord:
        stream->WriteWord(type);
        stream->WriteWord(static_cast<uint16_t>(value.AsInteger()));
        return;
    default:
        break;
    }
    // The value goes to a memory stream first, so that a type without a binary form leaves stream untouched.
    Owned<TMemoryStream> data = MakeOwned<TMemoryStream>();
    TWriter writer(data.get());
    writer.WriteVariant(value);
    stream->WriteWord(type);
    stream->WriteDWord(static_cast<uint32_t>(data->Size()));
    stream->WriteBuffer(data->Memory(), data->Size());
}

void TXOMVariantReaderWriter::ReadVariant(TStream* stream, Variant& value) {
    TReader source(stream);
    TVarType type = source.ReadWord();
    switch (type) {
    case varNull:
        return;
    case varByte:
        value = source.ReadByte();
        return;
    case varWord:
        value = source.ReadWord();
        return;
    default:
        break;
    }
    std::string bytes = source.ReadBytes(source.ReadDWord());
    Owned<TMemoryStream> data = MakeOwned<TMemoryStream>();
    data->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing left the position at the end; without the rewind the reader would find no data.
    data->SetPosition(0);
    TReader reader(data.get());
    reader.ReadVariant(value);
}

} // namespace zf
