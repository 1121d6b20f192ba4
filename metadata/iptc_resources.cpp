/*
 * Splits a stream into "8BIM" resource blocks, writes them back, and converts a block's data
 * between IPTC datasets and the tags of an IFD. Reading goes from ParseFromStream through
 * FindResource to ParseToIFD; writing goes from ParseFromIFD, which rebuilds the data, to
 * SaveToStream. The methods of a resource share the stream FData: those that append seek to its
 * end first and leave it at position 0. Lengths follow the byte order the caller passes, so data
 * must be read with the order it was written in.
 */
#include "metadata/iptc_resources.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "framework/stream_classes.h"
#include "helpers/guids.h"
#include "metadata/swapped_io.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/utf8.h"

namespace zf {

ZF_PUBLISHED(TIPTCResource) {
    c.Property("Code", &TIPTCResource::Code, &TIPTCResource::SetCode);
    c.Property("ResourceName", &TIPTCResource::ResourceName, &TIPTCResource::SetResourceName);
}

ZF_IMPLEMENT_CLASS(TIPTCResources)

namespace {

constexpr std::string_view Signature = "8BIM";
// ESC % G is the ISO 2022 sequence that switches to UTF-8.
constexpr std::string_view Utf8Escape = "\x1B%G";
// The dataset length field has 16 bits.
constexpr size_t MaxDatasetLength = 0xFFFF;

// The view points into the stream's own memory, so it holds only until the stream is resized or
// freed.
std::string_view DataView(TDataMemoryStream* data) {
    return {static_cast<const char*>(data->Memory()), static_cast<size_t>(data->Size())};
}

// Several values of one tag are kept as a single comma text. CommaItems takes it apart again, and
// both go through TStringList so that their quoting agrees.
std::string CommaTextOf(const std::vector<std::string>& items) {
    auto list = MakeOwned<TStringList>();
    for (const std::string& item : items) list->Add(item);
    return list->CommaText();
}

std::vector<std::string> CommaItems(const std::string& text) {
    auto list = MakeOwned<TStringList>();
    list->SetCommaText(text);
    std::vector<std::string> items;
    for (int i = 0; i < list->Count(); ++i) items.push_back(list->Strings(i));
    return items;
}

// Dataset 0 of a record: the version of the standard it follows (4), which readers expect first.
void WriteRecordVersion(TStream* stream, uint8_t record, TTifByteOrder byteOrder) {
    // In Motorola order the seven bytes written are 1C, record, 00, 00 02, 00 04: marker, record,
    // dataset, length 2 and the version.
    const uint8_t head[3] = {0x1C, record, 0};
    stream->WriteBuffer(head, 3);
    WriteWordSwapped(stream, 2, byteOrder == tboMotorola);
    WriteWordSwapped(stream, 4, byteOrder == tboMotorola);
}

// Appends to the tag's data, so callers pass a newly made tag; otherwise the component count would
// not match the bytes.
void ReadDataset(TTifTag* tag, uint8_t dataset, std::string_view bytes) {
    tag->SetTagNumber(dataset);
    tag->SetDataFormat(tdfAsciiString);
    tag->SetComponents(static_cast<int64_t>(bytes.size()));
    tag->Data()->Seek(0, soEnd);
    if (!bytes.empty()) tag->Data()->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    tag->Data()->SetPosition(0);
}

// Calls found(dataset, bytes) for every dataset of a record, found by its two marker bytes.
template <class Found>
void ScanRecord(std::string_view data, uint8_t record, TTifByteOrder byteOrder, Found found) {
    const char marker[2] = {'\x1C', static_cast<char>(record)};
    size_t from = 0;
    while (true) {
        const size_t at = data.find(std::string_view(marker, 2), from);
        // A marker needs three more bytes behind it, the dataset number and the length, before it
        // can be read.
        if (at == std::string_view::npos || at + 5 > data.size()) return;
        const uint8_t dataset = static_cast<uint8_t>(data[at + 2]);
        const uint8_t b0 = static_cast<uint8_t>(data[at + 3]), b1 = static_cast<uint8_t>(data[at + 4]);
        size_t length = byteOrder == tboMotorola ? (b0 << 8) | b1 : (b1 << 8) | b0;
        // A dataset that claims more bytes than remain is cut to what is there.
        length = std::min(length, data.size() - (at + 5));
        found(dataset, data.substr(at + 5, length));
        // With a marker at 0 and length 3 the search goes on at 8, behind the text. After an empty
        // dataset it goes on at the next byte, which still moves forward, so the loop ends.
        from = length == 0 ? at + 1 : at + 5 + length;
    }
}

} // namespace

// --- TIPTCResource ------------------------------------------------------------------------------------

TIPTCResource::TIPTCResource(TCollection* collection) : TXOMObject(collection) {}

void TIPTCResource::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FData = Create<TDataMemoryStream>();
}

void TIPTCResource::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FData);
}

void TIPTCResource::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TIPTCResource*>(source)) {
        CopyDataStream(FData, other->FData);
    }
}

void TIPTCResource::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    // The stream is offered for storing only when it has bytes.
    DefineDataStreamProperty(filer, "DataStream", FData, FData->Size() > 0);
}

// Writes signature, code, name with its length byte, data size and data. Saving can change the
// resource: an empty name becomes one zero byte and data of odd size grows by one.
void TIPTCResource::SaveToStream(TStream* stream, TTifByteOrder byteOrder) {
    const bool swap = byteOrder == tboMotorola;
    if (FResourceName.empty()) FResourceName = std::string(1, '\0');
    // The length is stored in one byte, so 255 is the longest name it can state.
    const std::string name = FResourceName.substr(0, 255);
    stream->WriteBuffer(Signature.data(), 4);
    WriteWordSwapped(stream, static_cast<uint32_t>(FCode), swap);
    WriteByteSwapped(stream, static_cast<uint32_t>(name.size()), swap);
    stream->WriteBuffer(name.data(), static_cast<int64_t>(name.size()));
    // Length byte and name together must take an even number of bytes: "abc" takes 1 + 3 and needs
    // no filler, "ab" takes 1 + 2 and gets one. ParseFromStream skips by the same rule.
    if (name.size() >= 2 && name.size() % 2 == 0) WriteByteSwapped(stream, 0, swap);
    // The filler goes into FData before the size is written, so the size counts it: 5 bytes of
    // data are saved as 6.
    if (FData->Size() % 2 != 0) {
        FData->Seek(0, soEnd);
        WriteByteSwapped(FData, 0, false);
    }
    WriteLongSwapped(stream, static_cast<uint32_t>(FData->Size()), swap);
    if (FData->Size() > 0) stream->CopyFrom(FData, 0);
    FData->SetPosition(0);
}

// Appends one dataset of record 2. Zero bytes at the end of the text are dropped, and the caller's
// stream is shortened along with them.
void TIPTCResource::AddRawString(uint8_t dataset, TStream* text, TTifByteOrder byteOrder) {
    std::string bytes(static_cast<size_t>(text->Size()), '\0');
    text->SetPosition(0);
    if (!bytes.empty()) text->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    text->SetSize(static_cast<int64_t>(bytes.size()));
    if (bytes.size() > MaxDatasetLength) {
        // Cut at a character boundary so the dataset stays valid text.
        size_t cut = MaxDatasetLength;
        while (cut > 0 && (static_cast<uint8_t>(bytes[cut]) & 0xC0) == 0x80) --cut;
        // If a two-byte character starts at 65534, the byte at 65535 is a continuation byte, so
        // the cut moves back to 65534 and the whole character goes.
        bytes.resize(cut);
    }
    FData->Seek(0, soEnd);
    const uint8_t head[3] = {0x1C, 0x02, dataset};
    FData->WriteBuffer(head, 3);
    WriteWordSwapped(FData, static_cast<uint32_t>(bytes.size()), byteOrder == tboMotorola);
    // An empty text still leaves a header of length 0, which ParseToIFD passes over.
    if (!bytes.empty()) FData->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    FData->SetPosition(0);
}

// Announces UTF-8 text through dataset 90 of record 1, the one ParseToIFD looks for when it sets
// FIsUTF8. With any other encoding setting nothing is written.
void TIPTCResource::AddUtf8MarkerDataset(TTifByteOrder byteOrder) {
    if (TifSettings().MetaDataEncoding != 1) return;
    FData->Seek(0, soEnd);
    WriteRecordVersion(FData, 1, byteOrder);
    const uint8_t head[3] = {0x1C, 0x01, 90};
    FData->WriteBuffer(head, 3);
    WriteWordSwapped(FData, 3, byteOrder == tboMotorola);
    FData->WriteBuffer(Utf8Escape.data(), 3);
    FData->SetPosition(0);
}

void TIPTCResource::ParseFromIFD(TTifIFD* ifd, TTifByteOrder byteOrder) {
    if (!ifd) return;
    FData->Clear();
    // Splitting the multi-value tags adds tags and changes values, so it is done on a copy and the
    // caller's IFD stays as it is.
    auto copy = MakeOwned<TTifTags>();
    for (int i = 0; i < ifd->Tags()->Count(); ++i) {
        TTifTag* tag = copy->Add();
        tag->Assign(ifd->Tags()->Items(i));
    }
    // The count is taken before extras are appended. An extra already holds a single item and must
    // not be split a second time.
    const int present = copy->Count();
    for (int i = 0; i < present; ++i) {
        TTifTag* tag = copy->Items(i);
        if (!tag->IsIPTCMultiTag()) continue;
        const std::string value = VarToStr(tag->Value());
        if (value.empty()) continue;
        const std::vector<std::string> items = CommaItems(value);
        if (items.empty()) continue;
        tag->SetValue(Variant(items[0]));
        for (size_t k = 1; k < items.size(); ++k) {
            TTifTag* extra = copy->Add();
            extra->Assign(tag);
            extra->SetName(NewGUID(false));
            extra->SetValue(Variant(items[k]));
        }
    }
    std::vector<TTifTag*> order;
    for (int i = 0; i < copy->Count(); ++i) order.push_back(copy->Items(i));
    // The extras stand at the end of the list in item order, so a stable sort brings the values
    // "a,b,c" of one tag together as a, b, c.
    std::stable_sort(order.begin(), order.end(),
                     [](TTifTag* a, TTifTag* b) { return a->TagNumber() < b->TagNumber(); });
    AddUtf8MarkerDataset(byteOrder);
    // The marker method leaves the position at 0, and writing there would overwrite its datasets.
    FData->Seek(0, soEnd);
    WriteRecordVersion(FData, 2, byteOrder);
    const bool utf8 = TifSettings().MetaDataEncoding == 1;
    for (TTifTag* tag : order) {
        // Tags of other formats are left out of the record.
        if (tag->DataFormat() != tdfAsciiString) continue;
        auto text = MakeOwned<TMemoryStream>();
        if (utf8) {
            const std::string value = VarToStr(tag->Value());
            if (!value.empty()) text->WriteBuffer(value.data(), static_cast<int64_t>(value.size()));
        } else {
            text->CopyFrom(tag->Data(), 0);
        }
        AddRawString(static_cast<uint8_t>(tag->TagNumber()), text.get(), byteOrder);
    }
    // Gives 1 to 4 bytes, never 0: a size of 10 gets 2 and a size of 12 gets 4. Zeros cannot form
    // a marker, so ScanRecord ignores them.
    const int64_t padding = 4 - FData->Size() % 4;
    FData->Seek(0, soEnd);
    const uint8_t zeros[4] = {0, 0, 0, 0};
    FData->WriteBuffer(zeros, padding);
    FData->SetPosition(0);
}

// Adds the datasets of record 2 to the tags the IFD already has. Record 1 is scanned first, so
// FIsUTF8 is set before any text is read.
void TIPTCResource::ParseToIFD(TTifIFD* ifd, TTifByteOrder byteOrder) {
    if (!ifd) return;
    FIsUTF8 = false;
    const std::string_view data = DataView(FData);
    ScanRecord(data, 1, byteOrder, [&](uint8_t dataset, std::string_view bytes) {
        if (dataset != 90) return;
        auto scratch = MakeOwned<TTifTag>();
        ReadDataset(scratch.get(), dataset, bytes);
        const std::string value = VarToStr(scratch->Value());
        if (value == Utf8Escape || value == "UTF8") FIsUTF8 = true;
    });
    ScanRecord(data, 2, byteOrder, [&](uint8_t dataset, std::string_view bytes) {
        // Dataset 0 is the record version and an empty dataset has no text, so neither becomes a
        // tag.
        if (dataset == 0 || bytes.empty()) return;
        TTifTags* tags = ifd->Tags();
        const bool multi = dataset == 12 || dataset == 20 || dataset == 25 || dataset == 26 || dataset == 80 ||
                           dataset == 118 || dataset == 254 || dataset == 255;
        // Repeats of these datasets are merged into one tag: 25 with "sea" and then 25 with "sand"
        // give a single tag "sea,sand". Repeats of other numbers each get a tag of their own.
        TTifTag* existing = multi ? tags->FindTag(dataset) : nullptr;
        if (multi && existing) {
            auto scratch = MakeOwned<TTifTag>();
            ReadDataset(scratch.get(), dataset, bytes);
            std::vector<std::string> items = CommaItems(VarToStr(existing->Value()));
            items.push_back(VarToStr(scratch->Value()));
            existing->SetValue(Variant(CommaTextOf(items)));
            return;
        }
        TTifTag* tag = tags->Add();
        tag->SetOwnerIFD(ifd);
        ReadDataset(tag, dataset, bytes);
        // The first value is put into comma text as well, because the next one makes CommaItems
        // split it; a plain value with a comma inside would fall apart.
        if (multi) tag->SetValue(Variant(CommaTextOf({VarToStr(tag->Value())})));
    });
}

// --- TIPTCResources --------------------------------------------------------------------------------------

TIPTCResources::TIPTCResources(TPersistent* owner, const std::string& name)
    : TXOMClass(TIPTCResource::StaticClass(), owner, name) {}

// Adds a resource for each block that has data and stops at the first bytes that are no complete
// block, with the stream set back to their start so the caller can go on from there. The result is
// always 0.
int32_t TIPTCResources::ParseFromStream(TStream* stream, TTifByteOrder byteOrder) {
    if (!stream) return 0;
    const bool swap = byteOrder == tboMotorola;
    while (true) {
        const int64_t blockStart = stream->Position();
        char signature[4];
        if (stream->Read(signature, 4) != 4 || std::string_view(signature, 4) != Signature) {
            stream->SetPosition(blockStart);
            break;
        }
        uint32_t code, nameLength, size;
        ReadWordSwapped(stream, code, swap);
        ReadByteSwapped(stream, nameLength, swap);
        // A name length of 0 is followed by one filler byte, which is read here as the name, so
        // the stream still moves past it.
        std::string name(nameLength == 0 ? 1 : nameLength, '\0');
        const int64_t gotName = stream->Read(name.data(), static_cast<int64_t>(name.size()));
        name.resize(static_cast<size_t>(std::max<int64_t>(gotName, 0)));
        if (nameLength >= 2 && nameLength % 2 == 0) stream->Seek(1, soCurrent);
        ReadLongSwapped(stream, size, swap);
        // A block that claims more than remains ends the list where it starts.
        if (stream->Position() > stream->Size() || size > stream->Size() - stream->Position()) {
            stream->SetPosition(blockStart);
            break;
        }
        // A block without data is read past but gets no resource.
        if (size > 0) {
            TIPTCResource* resource = Add();
            resource->SetCode(static_cast<int32_t>(code));
            resource->SetResourceName(name);
            resource->Data()->CopyFrom(stream, size);
            // An odd size has a filler byte after the data that the size does not count: for 5 the
            // stream moves on by 6, and the resource gets its own zero to hold 6 bytes.
            if (size % 2 != 0) {
                WriteByteSwapped(resource->Data(), 0, false);
                stream->Seek(1, soCurrent);
            }
            resource->Data()->SetPosition(0);
        }
    }
    return 0;
}

void TIPTCResources::SaveToStream(TStream* stream, TTifByteOrder byteOrder) {
    if (!stream) return;
    for (int i = 0; i < Count(); ++i) Items(i)->SaveToStream(stream, byteOrder);
}

// Returns the first resource with the code when several share it, and null when none has it.
TIPTCResource* TIPTCResources::FindResource(int code) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Code() == code) return Items(i);
    return nullptr;
}

} // namespace zf
