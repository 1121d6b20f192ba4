/*
 * Reads, holds and writes the 12-byte entries of a TIFF directory together with the values they
 * point to. Parsing fills a tag from its entry and then copies the value at once, notes a file
 * region that the first Data() call loads, or records a source file from which saving copies.
 * Swappable values are held in Intel order, so swaps happen only when reading or writing Motorola
 * data. Saving needs two passes in order: SaveDataToStream writes the value blocks and records
 * their offsets in the tags, then SaveToStream writes the entries that carry those offsets. Maker
 * notes are either rebuilt from their parsed directory or copied with their offsets moved.
 */
#include "metadata/tif_tags.h"

#include <algorithm>
#include <vector>

#include "framework/filer.h"
#include "framework/stream_classes.h"
#include "metadata/list_search.h"
#include "metadata/swapped_io.h"
#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "rtl/file_stream.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TTifTag) {
    using T = TTifTag;
    c.Property("TagNumber", &T::TagNumber, &T::SetTagNumber);
    c.Property("DataFormat", &T::DataFormat, &T::SetDataFormat);
    c.Property("Components", &T::Components, &T::SetComponents);
    c.Property("TagIFD", &T::TagIFD, &T::SetTagIFD);
    // These four have no setter and are not stored when the object is streamed. The value bytes
    // travel separately, as the binary property defined in DefineProperties.
    c.Property("TagName", [](const T& t) { return const_cast<T&>(t).TagName(); }).Stored(false);
    c.Property("TagDescription", [](const T& t) { return const_cast<T&>(t).TagDescription(); }).Stored(false);
    c.Property("TagValue", [](const T& t) { return const_cast<T&>(t).TagValue(); }).Kind(tkWString).Stored(false);
    c.Property("RawTagValue", [](const T& t) { return const_cast<T&>(t).RawTagValue(); }).Stored(false);
}

ZF_IMPLEMENT_CLASS(TTifTags)

namespace {

// Tag numbers whose value is never read.
constexpr int SkippedTags[] = {46275, 46277, 46279, 50457, 50475, 50478, 50479};

// The element that is reversed to change byte order: rationals turn as two 4-byte halves.
int SwapUnit(int dataFormat) {
    // Reversing all 8 bytes at once would also exchange numerator and denominator.
    if (dataFormat == tdfUnsignedRational || dataFormat == tdfSignedRational) return 4;
    return TifElementSize(dataFormat);
}

bool Filtered(const std::vector<int>* wantedTags, int number) {
    // A null list lets every number through, while an empty list filters out all of them. The list
    // must be sorted ascending, as WantedTagNumbers returns it, or the binary search misses
    // entries.
    return wantedTags && !std::binary_search(wantedTags->begin(), wantedTags->end(), number);
}

} // namespace

int TifElementSize(int dataFormat) {
    // Indexed by the TIFF type code, so code 3 gives 2 bytes and code 5 gives 8. Unknown codes
    // give 0, which ReadValue treats as an entry without a value.
    static constexpr int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return dataFormat >= 0 && dataFormat <= 13 ? sizes[dataFormat] : 0;
}

// --- TTifTag ---------------------------------------------------------------------------------------

TTifTag::TTifTag(TCollection* collection) : TXOMObject(collection) {}

void TTifTag::AfterConstruction() {
    TXOMObject::AfterConstruction();
    // FData exists from here until BeforeDestruction, which is why the other methods use it
    // without a null check.
    FData = Create<TDataMemoryStream>();
}

void TTifTag::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FData);
    FreeAndNil(FTagIFD);
    FreeAndNil(FAttachedStream);
}

void TTifTag::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TTifTag*>(source)) {
        FSourceFileName = other->FSourceFileName;
        FSourceBase = other->FSourceBase;
        FValueOffset = other->FValueOffset;
        // Going through Data() makes the source load a deferred value first; copying its FData
        // directly could copy only the zero placeholder.
        CopyDataStream(FData, other->Data());
    }
}

void TTifTag::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    // Data() loads a deferred value, so the real bytes are streamed and not the placeholder.
    DefineDataStreamProperty(filer, "DataStream", Data(), FData->Size() > 0);
}

void CopyDataStream(TDataMemoryStream* dest, TDataMemoryStream* source) {
    dest->Clear();
    // A count of 0 copies the whole source from its start, wherever its position stands. Clearing
    // the destination first keeps an old, longer value from leaving a tail.
    dest->CopyFrom(source, 0);
    dest->SetPosition(0);
}

void DefineDataStreamProperty(TFiler* filer, const std::string& name, TDataMemoryStream* data, bool hasData) {
    filer->DefineBinaryProperty(
        name,
        [data](TStream* stream) {
            data->Clear();
            // Takes everything from the current position to the end, so the stream handed in must
            // hold nothing after the value.
            data->CopyFrom(stream, stream->Size() - stream->Position());
            data->SetPosition(0);
        },
        [data](TStream* stream) { stream->CopyFrom(data, 0); }, hasData);
}

TDataMemoryStream* TTifTag::Data() {
    if (FDeferred) {
        // Cleared before the attempt, so the file is tried only once and a failure is not repeated
        // on each later call.
        FDeferred = false;
        try {
            TFileStream file(FDeferredFileName, fmOpenRead | fmShareDenyNone);
            // The region was checked at parse time, but the file is opened again by name and may
            // have become shorter since. If the region no longer fits, the placeholder stays.
            if (FDeferredOffset >= 0 && FDeferredOffset + FDeferredSize <= file.Size()) {
                FData->Clear();
                file.SetPosition(FDeferredOffset);
                FData->CopyFrom(&file, FDeferredSize);
                // ReadValue returns before its own swap when it defers a value, so the swap is
                // made up for here, with the byte order remembered from parsing.
                if (FDeferredByteOrder == tboMotorola && !KeepsFileByteOrder())
                    SwapElements(static_cast<uint8_t*>(FData->Memory()), FData->Size(), SwapUnit(FDataFormat));
            }
        } catch (const Exception&) {
            // A file that is gone leaves the zero bytes.
        }
        FData->SetPosition(0);
    }
    return FData;
}

void TTifTag::SetAttachedStream(TStream* value) {
    // The tag owns the attached stream. Without this test, setting the same pointer again would
    // free the stream and then keep a dangling pointer to it.
    if (value == FAttachedStream) return;
    FreeAndNil(FAttachedStream);
    FAttachedStream = value;
}

TTifIFD* TTifTag::TagIFD() const {
    // Created on first use even from a const method, so callers get a directory they can ask for
    // its tag count without a null check.
    if (!FTagIFD) FTagIFD = Create<TTifIFD>();
    return FTagIFD;
}

void TTifTag::SetTagIFD(TTifIFD* value) {
    // Copies the contents into the tag's own directory; the caller keeps ownership of value. Null
    // is ignored and does not clear the directory.
    if (value && value != FTagIFD) TagIFD()->Assign(value);
}

int64_t TTifTag::ValueSize() const {
    // Computed from the entry's fields and not from FData, because a value left in its source file
    // can have an empty FData and still needs its full size on saving. Three rationals give 3 * 8
    // = 24.
    return FComponents * TifElementSize(FDataFormat);
}

Set<uint8_t>& IPTCMultiTags() {
    // One set shared by all tags and returned by reference, so a caller that changes it changes
    // the answer of IsIPTCMultiTag everywhere.
    static Set<uint8_t> datasets{12, 20, 25, 26, 80, 118, 254, 255};
    return datasets;
}

bool TTifTag::IsIPTCMultiTag() const {
    // The range test must come before the cast: 268 would otherwise be cut to 12 and match a
    // dataset it has nothing to do with.
    return FTagNumber >= 0 && FTagNumber <= 255 && IPTCMultiTags().Contains(static_cast<uint8_t>(FTagNumber));
}

int TTifTag::KindFlags() const {
    // The owner's flags apply only when this tag sits in the owner's own list; in any other
    // collection the tag matches all directory kinds.
    return FOwnerIFD && FOwnerIFD->Tags() == Collection() ? FOwnerIFD->KindFlags() : AllIFDKindFlags;
}

bool TTifTag::KeepsFileByteOrder() const {
    // Loading and saving must both ask this, or a value would be swapped one way only. Tags with a
    // source file name are included because their bytes are copied from that file unchanged.
    return FDataFormat == tdfAsciiString || FTagNumber == 37500 || FTagNumber == 700 || FTagNumber == 34675 ||
           !FSourceFileName.empty();
}

std::string TTifTag::TagNumberHex() const {
    return IntToHex(FTagNumber, 4);
}

std::vector<int> WantedTagNumbers(TTifTags* tags) {
    std::vector<int> wanted;
    wanted.reserve(size_t(tags->Count()));
    for (int i = 0; i < tags->Count(); ++i) wanted.push_back(tags->Items(i)->TagNumber());
    std::sort(wanted.begin(), wanted.end());
    return wanted;
}

void TTifTag::ParseFromStream(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder,
                              int64_t baseOffset, TStream* dataStream, bool fullDng, int32_t dataSizeLimit,
                              bool referenced, TTifTags* readSpecificTags) {
    if (!readSpecificTags) {
        ParseWantedFromStream(fileName, stream, byteOrder, baseOffset, dataStream, fullDng, dataSizeLimit, referenced,
                              nullptr);
        return;
    }
    // This list is built and sorted on every call. A caller that parses many entries can build it
    // once and use ParseWantedFromStream directly.
    const std::vector<int> wanted = WantedTagNumbers(readSpecificTags);
    ParseWantedFromStream(fileName, stream, byteOrder, baseOffset, dataStream, fullDng, dataSizeLimit, referenced,
                          &wanted);
}

void TTifTag::ParseWantedFromStream(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder,
                                    int64_t baseOffset, TStream* dataStream, bool fullDng, int32_t dataSizeLimit,
                                    bool referenced, const std::vector<int>* wantedTags) {
    if (!stream) return;
    if (!dataStream) dataStream = stream;
    FEntryOffset = stream->Position();
    try {
        ReadValue(fileName, stream, byteOrder, baseOffset, dataStream, fullDng, dataSizeLimit, referenced,
                  wantedTags);
    } catch (const Exception&) {
        // A damaged entry keeps what it has.
    }
    // Whatever ReadValue consumed, skipped or failed on, the stream ends up right behind this
    // 12-byte entry, so the caller can go straight on to the next one.
    stream->SetPosition(FEntryOffset + 12);
}

void TTifTag::ReadValue(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder,
                        int64_t baseOffset, TStream* dataStream, bool fullDng, int32_t dataSizeLimit,
                        bool referenced, const std::vector<int>* wantedTags) {
    const bool swap = byteOrder == tboMotorola;
    uint32_t number, type, count;
    ReadWordSwapped(stream, number, swap);
    ReadWordSwapped(stream, type, swap);
    ReadLongSwapped(stream, count, swap);
    FTagNumber = static_cast<int32_t>(number);
    // Only the low byte of the type field counts, so 0x0102 is read as type 2.
    type &= 0xFF;
    FDataFormat = type <= 13 ? static_cast<TTifTagDataFormat>(type) : tdfUnknown;
    if (FTagNumber == 305) FDataFormat = tdfAsciiString;
    FComponents = count;
    // The element size of the code in the file decides the value's size (a re-typed UserComment keeps it).
    const int64_t size = static_cast<int64_t>(count) * TifElementSize(static_cast<int>(type));
    // A skipped entry still has its number, format and component count set; only the value is
    // missing. The size is a 64-bit product, so the largest count times 8 does not overflow before
    // it is tested.
    if (Filtered(wantedTags, FTagNumber) || size == 0 ||
        std::find(std::begin(SkippedTags), std::end(SkippedTags), FTagNumber) != std::end(SkippedTags))
        return;

    if (size <= 4) {
        uint8_t field[4];
        // Values of up to four bytes sit in the entry itself, left-aligned. All four are read, but
        // only the first size bytes are kept, so a single 2-byte number leaves 2 bytes in FData.
        if (stream->Read(field, 4) < size) return;
        FData->Clear();
        FData->WriteBuffer(field, size);
    } else {
        uint32_t offset;
        ReadLongSwapped(stream, offset, swap);
        FValueOffset = offset;
        const int64_t at = baseOffset + offset;
        const bool inside = at >= 0 && at + size <= dataStream->Size();
        if (dataSizeLimit >= 0 && size > dataSizeLimit && FTagNumber != 37500 && FTagNumber != 34665 &&
            FTagNumber != 700) {
            FSourceFileName = fileName;
            FSourceBase = baseOffset;
            FData->Clear();
            if (!inside) return;
        } else if (FTagNumber == 37724 && !fullDng) {
            // No bytes are read here. SaveTagData later opens this file and copies from the base
            // plus the value offset, so both must stay unchanged until then.
            FSourceFileName = fileName;
            FSourceBase = baseOffset;
            return;
        } else if (FTagNumber == 50828 && !fullDng) {
            const uint16_t low = static_cast<uint16_t>(offset);
            FData->Clear();
            FData->WriteBuffer(&low, 2);
            FData->SetPosition(0);
            return;
        } else if (referenced && !fileName.empty()) {
            // Sized only when the bytes exist, so a forged count costs no memory.
            if (!inside || !TakeBudgetBytes(size)) return;
            // Data() will read this position from the named file and not from dataStream, so
            // baseOffset has to count from the start of that file.
            FDeferred = true;
            FDeferredFileName = fileName;
            FDeferredOffset = at;
            FDeferredSize = size;
            FDeferredByteOrder = byteOrder;
            FData->Clear();
            // The placeholder has the final size, so code that looks at FData's size before the
            // load already gets the right length.
            FData->SetSize(size);
            std::fill_n(static_cast<uint8_t*>(FData->Memory()), size, 0);
            return;
        } else if (!inside) {
            return;
        }
        // Charged before any memory is taken; a value the budget refuses is left out. The deferred
        // branch above has already charged its own and returned, so no value is charged twice.
        if (!TakeBudgetBytes(size)) return;
        FData->Clear();
        if (auto* memory = dynamic_cast<TCustomMemoryStream*>(dataStream)) {
            // Straight from the block in memory (an EXIF segment), without a round trip through a buffer.
            FData->WriteBuffer(static_cast<const uint8_t*>(memory->Memory()) + at, size);
        } else {
            const int64_t keep = dataStream->Position();
            dataStream->SetPosition(at);
            FData->CopyFrom(dataStream, size);
            dataStream->SetPosition(keep);
        }
    }
    // Reached by values inside the entry and by those just copied. A Motorola 16-bit 8, bytes 00
    // 08, becomes 08 00. The unit follows FDataFormat, so a tag re-typed to text is left alone.
    if (swap && !KeepsFileByteOrder())
        SwapElements(static_cast<uint8_t*>(FData->Memory()), FData->Size(), SwapUnit(FDataFormat));
    FData->SetPosition(0);
}

bool TTifTag::TakeBudgetBytes(int64_t size) {
    TTif* tif = FOwnerIFD ? FOwnerIFD->OwnerTif() : nullptr;
    // A tag without an owning directory or TTif has no budget to draw on and is always allowed.
    return !tif || tif->ReadBudget()->TakeBytes(size);
}

void TTifTag::SaveToStream(TStream* stream, TTifByteOrder byteOrder) {
    const bool swap = byteOrder == tboMotorola;
    WriteWordSwapped(stream, static_cast<uint32_t>(FTagNumber), swap);
    WriteWordSwapped(stream, FDataFormat, swap);
    WriteLongSwapped(stream, static_cast<uint32_t>(FComponents), swap);
    // The offset written here is the one SaveTagData recorded, so the value blocks must be saved
    // before the entries.
    if (ValueSize() > 4) {
        WriteLongSwapped(stream, static_cast<uint32_t>(FValueOffset), swap);
        return;
    }
    uint8_t field[4] = {0, 0, 0, 0};
    TDataMemoryStream* data = Data();
    std::copy_n(static_cast<const uint8_t*>(data->Memory()), std::min<int64_t>(data->Size(), 4), field);
    // Swaps the local copy, leaving the tag's data in memory order. Only ValueSize bytes are
    // turned: a 16-bit 8 goes from 08 00 00 00 to 00 08 00 00, staying left-aligned as TIFF
    // requires.
    if (swap && !KeepsFileByteOrder()) SwapElements(field, ValueSize(), SwapUnit(FDataFormat));
    stream->WriteBuffer(field, 4);
}

// --- value blocks on saving ------------------------------------------------------------------------

void SaveTagData(TTif* tif, TTifTag* tag, TStream* stream, TTifByteOrder byteOrder) {
    // TIFF wants value offsets to be even. RebuildMakerNoteBlock and PlaceCopiedMakerNote predict
    // the note's position with the same rounding, so the three must change together.
    if (stream->Position() % 2 != 0) {
        const uint8_t zero = 0;
        stream->WriteBuffer(&zero, 1);
    }
    const int64_t size = tag->ValueSize();
    if (size <= 4) {
        // The attached content is written to the output and the tag's value becomes the position
        // where it starts. That number is kept in memory order, since TTifTag::SaveToStream swaps
        // it later if needed.
        if (TStream* attached = tag->AttachedStream()) {
            const uint32_t position = static_cast<uint32_t>(stream->Position());
            tag->Data()->Clear();
            tag->Data()->WriteBuffer(&position, 4);
            tag->Data()->SetPosition(0);
            tag->SetComponents(1);
            stream->CopyFrom(attached, 0);
        }
        // -1 marks a value that lives in the entry itself; SaveDataToStream checks for it and adds
        // no offset delta.
        tag->SetValueOffset(-1);
        return;
    }
    if (!tag->SourceFileName().empty()) {
        // When writing in place, the value is still in the file where the tag says, so neither the
        // bytes nor the offset are touched.
        if (tif && tif->InPlaceWrite()) return;
        TFileStream file(tag->SourceFileName(), fmOpenRead | fmShareDenyNone);
        // Must be computed before SetValueOffset below, which overwrites the old offset with the
        // new position.
        const int64_t at = tag->SourceBase() + tag->ValueOffset();
        if (tag->ValueOffset() >= 0 && at + size <= file.Size()) {
            tag->SetValueOffset(stream->Position());
            file.SetPosition(at);
            stream->CopyFrom(&file, size);
        }
        return;
    }
    tag->SetValueOffset(stream->Position());
    TDataMemoryStream* data = tag->Data();
    const int elementSize = TifElementSize(tag->DataFormat());
    // Fills up a broken last element: 10 bytes of a 4-byte type grow to 12 and the component count
    // rises by one. The division is sound because a value size above 4 implies a non-zero element
    // size.
    if (data->Size() % elementSize != 0) {
        data->SetSize(data->Size() + elementSize - data->Size() % elementSize);
        tag->SetComponents(tag->Components() + 1);
    }
    // Swapping is done on a copy, so the tag can still be read or saved again afterwards.
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data->Memory()),
                               static_cast<const uint8_t*>(data->Memory()) + data->Size());
    if (byteOrder == tboMotorola && !tag->KeepsFileByteOrder())
        SwapElements(bytes.data(), static_cast<int64_t>(bytes.size()), SwapUnit(tag->DataFormat()));
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// --- maker-note blocks on saving --------------------------------------------------------------------

// Answers false when the block is left as it is (copied).
static bool RebuildMakerNoteBlock(TTifTag* tag, TTifIFD* makerNotes, TTif* tif, TStream* stream, TTifByteOrder byteOrder) {
    TDataMemoryStream* block = tag->Data();
    block->SetPosition(0);
    const std::string make = makerNotes->CameraMake();
    if (makerNotes->Tags()->Count() == 0 || make.empty() || block->Size() == 0) return false;
    const std::string_view head(static_cast<const char*>(block->Memory()), static_cast<size_t>(block->Size()));
    auto is = [&](std::string_view prefix) { return StartsText(prefix, make.substr(0, 5)); };
    auto begins = [&](std::string_view bytes) { return head.substr(0, bytes.size()) == bytes; };
    // Number of header bytes kept in front of the rebuilt directory; -1 stands for a make this
    // function cannot rebuild, whose block is then copied.
    int64_t keep = -1;
    TTifByteOrder order = byteOrder;
    bool fromBlock = false;
    if (is("CANON")) {
        keep = 0;
    } else if (is("OLYMP")) {
        keep = 8;
    } else if (is("CASIO")) {
        keep = begins(std::string_view("QVC\0\0\0", 6)) ? 6 : 0;
        order = tboMotorola;
    } else if (is("FUJIF")) {
        keep = 12;
        order = tboIntel;
        fromBlock = true;
    } else if (is("MINOL") || is("KONIC")) {
        // Blocks with these beginnings are not rebuilt as a plain directory, so they are copied as
        // they are.
        if (begins("MLY") || begins("KC") || begins("+M+M+M+M") || begins("MINOL")) return false;
        keep = 0;
        order = tboMotorola;
    } else if (is("NIKON")) {
        if (head.size() < 7 || begins(std::string_view("Nikon\0\2", 7))) return false;
        keep = begins(std::string_view("Nikon\0\1", 7)) ? 8 : 0;
        order = tboIntel;
    }
    if (keep < 0 || keep > block->Size()) return false;
    // Blocks start at even positions in the output; their value offsets count from there.
    const int64_t base = fromBlock ? 0 : stream->Position() + (stream->Position() % 2);
    // Cuts the block down to its header, after which the new directory is appended. The view in
    // head points into this memory, so every test on it has to come before this line. With the
    // output at 101, base is 102, where SaveTagData will place the block after padding.
    block->SetSize(keep);
    int64_t start = keep, link = 0;
    makerNotes->SaveToStream(tif, block, start, link, order, nullptr, base, false);
    block->SetPosition(0);
    const int size = std::max(1, TifElementSize(tag->DataFormat()));
    // The rebuilt block usually has another length, and SaveTagData goes by the component count.
    // The minimum of 1 avoids dividing by zero for an unknown format.
    tag->SetComponents(block->Size() / size);
    return true;
}

namespace {

// Moves the offsets of a copied maker note that count from the TIFF header (Sony, Panasonic, Pentax and
// others) by delta. The note's directory is found behind a known or plausible header; offsets that count
// from the note itself need nothing. False when the block is no directory this can place.
bool ShiftNoteOffsets(TDataMemoryStream* block, int64_t oldBase, int64_t delta, TTifByteOrder byteOrder) {
    auto* bytes = static_cast<uint8_t*>(block->Memory());
    const int64_t size = block->Size();
    auto u16 = [&](int64_t at, bool big) {
        return big ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
    };
    auto u32 = [&](int64_t at, bool big) {
        const uint32_t a = bytes[at], b = bytes[at + 1], c = bytes[at + 2], d = bytes[at + 3];
        return big ? (a << 24) | (b << 16) | (c << 8) | d : a | (b << 8) | (c << 16) | (d << 24);
    };
    // Tries each possible directory start in ascending order and takes the first that holds up, so
    // the loop can stop once a start lies beyond the block.
    for (int64_t start : {0, 6, 8, 10, 12, 14, 18}) {
        if (start + 2 > size) break;
        bool big = byteOrder == tboMotorola;
        // A byte order mark right before the directory overrides the order of the surrounding
        // file.
        if (start >= 2 && (std::string_view(reinterpret_cast<char*>(bytes + start - 2), 2) == "MM" ||
                           std::string_view(reinterpret_cast<char*>(bytes + start - 2), 2) == "II"))
            big = bytes[start - 2] == 'M';
        const int64_t count = u16(start, big);
        // The complete entry table must fit in the block, which also keeps the entry reads below
        // within bounds.
        if (count < 1 || count > 512 || start + 2 + 12 * count > size) continue;
        std::vector<std::pair<int64_t, int64_t>> outside; // entry position, value size
        bool plausible = true;
        for (int64_t e = 0; e < count && plausible; ++e) {
            const int64_t at = start + 2 + 12 * e;
            const int type = u16(at + 2, big);
            if (type < 1 || type > 13) plausible = false;
            const int64_t valueSize = static_cast<int64_t>(u32(at + 4, big)) * TifElementSize(type);
            if (valueSize > 4) outside.emplace_back(at + 8, valueSize);
        }
        if (!plausible) continue;
        bool fromHeader = !outside.empty(), fromNote = true;
        for (auto [at, valueSize] : outside) {
            const int64_t offset = u32(at, big);
            // Each outside value must lie within the note's old place. With oldBase 1000 and a
            // 400-byte block, 20 bytes at offset 1100 fit, since 1120 is not above 1400; a delta
            // of 500 then moves the offset to 1600.
            fromHeader = fromHeader && offset >= oldBase && offset + valueSize <= oldBase + size;
            fromNote = fromNote && offset + valueSize <= size;
        }
        // Tested before fromNote because small offsets can satisfy both readings. A directory
        // without outside values is not fromHeader but passes as fromNote, as it has nothing to
        // move.
        if (fromHeader) {
            for (auto [at, valueSize] : outside) {
                const int64_t moved = u32(at, big) + delta;
                if (moved < 0 || moved > 0xFFFFFFFFll) return false;
                for (int k = 0; k < 4; ++k)
                    bytes[at + k] = static_cast<uint8_t>(moved >> (big ? 8 * (3 - k) : 8 * k));
            }
            return true;
        }
        if (fromNote) return true;
    }
    return false;
}

// A maker note copied as it is goes to a new place: its offsets are moved with it, or, where they cannot
// be, the offset shift (59933) of its directory records the move for readers that honour it.
void PlaceCopiedMakerNote(TTifTag* note, TTifTags* tags, TStream* stream, TTifByteOrder byteOrder) {
    // Still the offset from parsing, since SaveTagData has not yet replaced it; this function must
    // therefore run first.
    const int64_t oldAt = note->ValueOffset();
    if (oldAt < 0 || note->ValueSize() <= 4) return;
    const int64_t newAt = stream->Position() + stream->Position() % 2;
    TTifTag* shiftTag = tags->FindTag(59933);
    int64_t shift = 0;
    if (shiftTag) {
        const Variant v = shiftTag->Value();
        if (VarIsOrdinal(v)) shift = v.AsInt64();
    }
    // The block's offsets are right for a note at oldAt - shift.
    const int64_t delta = newAt - oldAt + shift;
    // With the note moving from 1000 to 1600 and a recorded shift of 100, the offsets fit a base
    // of 900 and delta is 700, which brings that base to 1600.
    if (ShiftNoteOffsets(note->Data(), oldAt - shift, delta, byteOrder)) {
        // The offsets now fit the new place, so an old shift left in the tag would make readers
        // apply it a second time.
        if (shiftTag) shiftTag->SetValue(Variant(0));
    } else if (shiftTag) {
        shiftTag->SetValue(Variant(delta));
    }
}

} // namespace

// --- TTifTags --------------------------------------------------------------------------------------

TTifTags::TTifTags(TPersistent* owner, const std::string& name) : TXOMClass(TTifTag::StaticClass(), owner, name) {}

TTifTag* TTifTags::FindTag(int number) const {
    return FirstListItem<TTifTag>(this, [number](TTifTag* tag) { return tag->TagNumber() == number; });
}

void TTifTags::SaveToStream(TStream* stream, TTifByteOrder byteOrder) {
    // TIFF requires the entries of a directory in ascending tag order.
    Sort({"TagNumber"});
    // Number 0 marks an unset tag, except in the GPS directory, where it is the GPS version.
    auto* owner = dynamic_cast<TTifIFD*>(GetOwner());
    const bool gps = owner && owner->KindFlags() == 16;
    // Runs backwards because freeing a tag takes it out of the list and moves the later ones down.
    // It must finish before the count is written.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->TagNumber() == 0 && !(gps && Items(i)->Data()->Size() > 0)) Items(i)->Free();
    WriteWordSwapped(stream, static_cast<uint32_t>(Count()), byteOrder == tboMotorola);
    for (int i = 0; i < Count(); ++i) Items(i)->SaveToStream(stream, byteOrder);
}

void TTifTags::SaveDataToStream(TTif* tif, TStream* stream, TTifByteOrder byteOrder, TTifIFD* makerNoteIFD,
                                int64_t offsetDelta) {
    for (int i = 0; i < Count(); ++i) {
        TTifTag* tag = Items(i);
        bool copiedNote = false;
        // Comes before SaveTagData because rebuilding replaces both the bytes and the component
        // count that are written there.
        if (makerNoteIFD && tag->TagNumber() == 37500)
            copiedNote = !RebuildMakerNoteBlock(tag, makerNoteIFD, tif, stream, byteOrder);
        TTifTags* inner = tag->TagIFD()->Tags();
        if (inner->Count() > 0) {
            // A nested directory goes bottom-up: its value blocks are written first, which fixes
            // their offsets, then its entries are put into this tag's data, which SaveTagData
            // writes like any other value.
            inner->SaveDataToStream(tif, stream, byteOrder, makerNoteIFD, offsetDelta);
            tag->Data()->Clear();
            inner->SaveToStream(tag->Data(), byteOrder);
            tag->Data()->SetPosition(0);
        }
        if (copiedNote && offsetDelta == 0) PlaceCopiedMakerNote(tag, this, stream, byteOrder);
        SaveTagData(tif, tag, stream, byteOrder);
        // Turns a position in this stream into a file offset when the stream will sit elsewhere:
        // position 200 with a delta of 1000 becomes 1200.
        if (tag->ValueOffset() != -1) tag->SetValueOffset(tag->ValueOffset() + offsetDelta);
    }
}

void TTifTags::AddTableTags(int tableNumber) {
    int count;
    const TTagEntry* rows = TagTableRows(tableNumber, count);
    // Adds tags that carry only a number, without looking for ones already present, so a second
    // call with the same table creates duplicates.
    for (int i = 0; i < count; ++i) Add()->SetTagNumber(rows[i].Tag);
}

} // namespace zf
