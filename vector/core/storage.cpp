/*
 * Stores named, typed values and saves them in the component streaming format, as if they were the
 * properties of a single object. Values finds or creates an item by name, and the item's type tag
 * decides which field is live and how WriteItem encodes it. SaveToStream and LoadFromStream handle
 * the binary form, and the file methods convert between it and component text through a memory
 * stream. Both directions must agree on the order of signature, two header names and name/value
 * pairs.
 */
#include "vector/core/storage.h"

#include "framework/component_text.h"
#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "vector/core/key_value_stream.h"

namespace zf {

ZF_PUBLISHED(TvxStorageItem) {
    using I = TvxStorageItem;
    c.Property("AsBool", &I::AsBool, &I::SetAsBool);
    c.Property("AsInteger", &I::AsInteger, &I::SetAsInteger);
    c.Property("AsFloat", &I::AsFloat, &I::SetAsFloat);
    c.Property("AsString", &I::AsString, &I::SetAsString).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TvxStorage)

// --- an item ------------------------------------------------------------------------------------------

TvxStorageItem::~TvxStorageItem() { FreeAndNil(FStream); }

// Each setter switches the type tag and fills only its own field; the other fields keep their
// former contents, and a save ignores them.
void TvxStorageItem::SetAsInteger(int32_t Value) {
    FValueType = vaInt32;
    FIntegerValue = Value;
}

void TvxStorageItem::SetAsFloat(float Value) {
    FValueType = vaSingle;
    FFloatValue = Value;
}

void TvxStorageItem::SetAsString(const std::string& Value) {
    // This tag sends the text through WriteWideString, while a string loaded as vaString or
    // vaLString is written back with WriteString.
    FValueType = vaWString;
    FStringValue = Value;
}

// Asking for the stream already turns the item binary, even if the caller only wants to look. The
// item owns the stream and hands out the same one on later calls.
TMemoryStream* TvxStorageItem::AsStream() {
    FValueType = vaBinary;
    if (!FStream) FStream = Create<TMemoryStream>();
    return FStream;
}

void TvxStorageItem::ReadItem(TReader* Reader) {
    const TValueType type = Reader->NextValue();
    // Keeps the tag found in the stream, so a later save picks the matching branch of WriteItem.
    FValueType = type;
    switch (type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
        FIntegerValue = static_cast<int32_t>(Reader->ReadInteger());
        break;
    case vaExtended:
        // Narrowed to single precision, the only float the item holds.
        FFloatValue = static_cast<float>(Reader->ReadFloat());
        break;
    case vaSingle:
        FFloatValue = Reader->ReadSingle();
        break;
    case vaString:
    case vaLString:
    case vaWString:
        FStringValue = Reader->ReadString();
        break;
    case vaFalse:
    case vaTrue:
        // The tag stored above is the value itself; this call only moves the reader past it.
        Reader->ReadBoolean();
        break;
    case vaBinary: {
        TMemoryStream* stream = AsStream();
        // The stream may still hold bytes from an earlier load or from the caller, so it is
        // emptied first.
        stream->SetSize(0);
        Reader->ReadBinary(stream);
        break;
    }
    default:
        throw EReadError("TvxStorageItem.ReadItem unsupported type " + std::to_string(int(type)));
    }
}

void TvxStorageItem::WriteItem(TWriter* Writer) {
    switch (FValueType) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
        Writer->WriteInteger(FIntegerValue);
        break;
    case vaExtended:
    case vaSingle:
        Writer->WriteFloat(FFloatValue);
        break;
    case vaString:
    case vaLString:
        Writer->WriteString(FStringValue);
        break;
    case vaFalse:
    case vaTrue:
        // A boolean has no data after its tag, so writing the tag writes the whole value.
        vxWriteValueType(Writer, static_cast<TValueType>(FValueType));
        break;
    case vaBinary: {
        TMemoryStream* stream = AsStream();
        // Takes the whole buffer from its start, wherever the caller left the stream position.
        Writer->WriteBinary(stream->Memory(), stream->Size());
        break;
    }
    case vaWString:
        Writer->WriteWideString(FStringValue);
        break;
    default:
        break;
    }
}

// --- the store ----------------------------------------------------------------------------------------

TvxStorage::TvxStorage() { FNames = Create<TStringList>(true); }

TvxStorage::~TvxStorage() { FreeAndNil(FNames); }

// Never returns null: looking up an unknown name adds an empty item under it. The list keeps the
// item, so callers must not free it.
TvxStorageItem* TvxStorage::Values(const std::string& Name) {
    const int index = FNames->IndexOf(Name);
    if (index >= 0) return static_cast<TvxStorageItem*>(FNames->Objects(index));
    auto* item = Create<TvxStorageItem>();
    FNames->AddObject(Name, item);
    return item;
}

// Includes items that were looked up but never given a value, which a save leaves out.
int TvxStorage::Count() const { return FNames->Count(); }

std::string TvxStorage::Names(int Index) const { return FNames->Strings(Index); }

void TvxStorage::SaveToStream(TStream* Stream) {
    auto writer = MakeOwned<TWriter>(Stream);
    writer->WriteSignature();
    vxWriteShortStr(writer.get(), "Root");
    vxWriteShortStr(writer.get(), "");
    for (int i = 0; i < FNames->Count(); ++i) {
        auto* item = static_cast<TvxStorageItem*>(FNames->Objects(i));
        // WriteItem writes nothing for an item without a type, and a name with no value after it
        // would make the reader take the next name as its value.
        if (item->ValueType() == 0) continue;
        vxWriteShortStr(writer.get(), FNames->Strings(i));
        item->WriteItem(writer.get());
    }
    // The first end closes the properties, the second the empty list of child components.
    writer->WriteListEnd();
    writer->WriteListEnd();
}

// Merges into the present contents: names found in the stream are overwritten or added, and the
// others keep their values.
void TvxStorage::LoadFromStream(TStream* Stream) {
    auto reader = MakeOwned<TReader>(Stream);
    char signature[4];
    reader->Read(signature, sizeof signature);
    vxReadShortStr(reader.get()); // class name
    vxReadShortStr(reader.get()); // object name
    while (!reader->EndOfList()) {
        const std::string name = vxReadShortStr(reader.get());
        Values(name)->ReadItem(reader.get());
    }
}

void TvxStorage::SaveToFile(const std::string& FileName) {
    auto binary = MakeOwned<TMemoryStream>();
    SaveToStream(binary.get());
    // Saving leaves the position at the end, and the conversion reads from the current position.
    binary->SetPosition(0);
    // Opened only after the binary form is complete, because fmCreate empties an existing file: an
    // exception while saving the items leaves the old one intact.
    auto file = MakeOwned<TFileStream>(FileName, fmCreate);
    ComponentBinaryToText(binary.get(), file.get());
}

void TvxStorage::LoadFromFile(const std::string& FileName) {
    auto file = MakeOwned<TFileStream>(FileName, fmOpenRead);
    auto binary = MakeOwned<TMemoryStream>();
    // The whole text is converted before any item is touched, so an exception here leaves the
    // store as it was.
    ComponentTextToBinary(file.get(), binary.get());
    binary->SetPosition(0);
    LoadFromStream(binary.get());
}

} // namespace zf
