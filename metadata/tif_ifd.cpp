/*
 * Reads and writes one TIFF image file directory: its tag entries, its thumbnail, the
 * sub-directories linked from tag 330 and the image strips or tiles. Parsing goes through the
 * entry table, then the thumbnail, then the sub-directories, which run the same parser with shared
 * limits. Saving works the other way round: the tag list is settled first because its length fixes
 * the size of the table, then strips, sub-directories, values and thumbnail are written behind the
 * reserved space, and the table goes in last, when the offsets are known. The strip list exists
 * only while a save runs and carries the old data positions from before the offset tags are
 * rewritten.
 */
#include "metadata/tif_ifd.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "framework/filer.h"
#include "framework/stream_classes.h"
#include "metadata/list_search.h"
#include "metadata/swapped_io.h"
#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "metadata/value_texts.h"
#include "rtl/file_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TTifIFD) {
    using T = TTifIFD;
    c.Property("Tags", &T::Tags, &T::SetTags);
    c.Property("IFDType", &T::IFDType, &T::SetIFDType);
    c.Property("CameraMake", &T::CameraMake, &T::SetCameraMake);
    c.Property("SubIFDs", &T::SubIFDs, &T::SetSubIFDs);
    c.Property("ImageDataType", &T::ImageDataType, &T::SetImageDataType);
    c.Property("IFDByteOrder", &T::IFDByteOrder, &T::SetIFDByteOrder);
}

ZF_IMPLEMENT_CLASS(TTifIFDs)

namespace {

// Directory kinds by name, in flag order.
constexpr const char* IFDKindNames[] = {"Base", "Exif", "IPTC", "InterExif", "Gps", "MakerNotes"};

// Sub-directories may hold sub-directories: how deep and how many in one parse, so that forged links that
// point back or fan out end quickly.
constexpr int MaxSubIFDDepth = 4;
constexpr int MaxDirectoriesPerParse = 512;
// Limits the next-directory links followed from a single element of tag 330.
constexpr int MaxSubIFDChain = 128;

// An order that is neither Intel nor Motorola comes back unchanged, so a second try with it reads
// the same way as the first.
TTifByteOrder OtherByteOrder(TTifByteOrder order) {
    if (order == tboIntel) return tboMotorola;
    if (order == tboMotorola) return tboIntel;
    return order;
}

// A tag's value as a whole number; false when it is not one.
bool TagNumberValue(TTifTag* tag, int64_t& value) {
    const Variant v = tag->Value();
    if (!VarIsOrdinal(v)) return false;
    value = v.AsInt64();
    return true;
}

// Builds the number from the tag's held bytes, lowest byte first, so 10 27 in a short element
// gives 0x2710 = 10000. Each format other than unsigned short is taken as four bytes wide. An
// index beyond the held bytes gives 0.
uint32_t ReadElement(TTifTag* tag, int index) {
    TDataMemoryStream* data = tag->Data();
    const auto* bytes = static_cast<const uint8_t*>(data->Memory());
    if (tag->DataFormat() == tdfUnsignedShort) {
        if ((index + 1) * 2 > data->Size()) return 0;
        return bytes[index * 2] | (bytes[index * 2 + 1] << 8);
    }
    if ((index + 1) * 4 > data->Size()) return 0;
    return bytes[index * 4] | (bytes[index * 4 + 1] << 8) | (bytes[index * 4 + 2] << 16) |
           (static_cast<uint32_t>(bytes[index * 4 + 3]) << 24);
}

// Counts by the bytes really held, not by the count the tag claims. An incomplete last element is
// left out: 10 bytes of longs give 2.
int ElementCount(TTifTag* tag) {
    const int size = tag->DataFormat() == tdfUnsignedShort ? 2 : 4;
    return static_cast<int>(tag->Data()->Size() / size);
}

// Replaces format, count and bytes together, so the three agree whatever the tag held before. A
// tag that held shorts holds longs afterwards.
void SetLongs(TTifTag* tag, const std::vector<uint32_t>& values) {
    tag->SetDataFormat(tdfUnsignedLong);
    tag->SetComponents(static_cast<int64_t>(values.size()));
    tag->Data()->Clear();
    if (!values.empty()) tag->Data()->WriteBuffer(values.data(), static_cast<int64_t>(values.size()) * 4);
    tag->Data()->SetPosition(0);
}

void RemoveTag(TTifTags* tags, int number) {
    // Runs from the end, so freeing an item shifts only positions already visited, and duplicates
    // of the number go as well.
    for (int i = tags->Count() - 1; i >= 0; --i)
        if (tags->Items(i)->TagNumber() == number) tags->Items(i)->Free();
}

// The format counts only for a newly added tag; one that is already there is returned with its
// format, count and data untouched.
TTifTag* EnsureTag(TTifTags* tags, int number, TTifTagDataFormat format) {
    TTifTag* tag = tags->FindTag(number);
    if (!tag) {
        tag = tags->Add();
        tag->SetTagNumber(number);
        tag->SetDataFormat(format);
        tag->SetComponents(1);
    }
    return tag;
}

// Replaces the value bytes only; format and component count stay as they are.
void SetLong(TTifTag* tag, uint32_t value) {
    tag->Data()->Clear();
    tag->Data()->WriteBuffer(&value, 4);
    tag->Data()->SetPosition(0);
}

} // namespace

// One instance serves a whole call of ParseFromStream and is passed by reference through the
// nested parses. Depth rises and falls with the nesting, while Directories only grows.
struct TTifIFD::TParseContext {
    int Depth = 0;
    int Directories = 0;
};

// --- TTifIFD --------------------------------------------------------------------------------------

TTifIFD::TTifIFD(TCollection* collection) : TXOMObject(collection) {}

void TTifIFD::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FTags = Create<TTifTags>(this);
    FThumbDataStream = Create<TDataMemoryStream>();
    FSubIFDs = Create<TTifIFDs>(this);
}

// The strip list is normally gone by now, but an exception in the middle of a save leaves it
// behind, so it is released here too.
void TTifIFD::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FTags);
    FreeAndNil(FThumbDataStream);
    FreeAndNil(FSubIFDs);
    FreeAndNil(FStripList);
}

void TTifIFD::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    if (auto* other = dynamic_cast<TTifIFD*>(source)) {
        SetName(other->Name());
        // The thumbnail is not among the published properties, so it needs its own copy here, as
        // it needs its own entry in DefineProperties.
        CopyDataStream(FThumbDataStream, other->FThumbDataStream);
    }
}

void TTifIFD::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    DefineDataStreamProperty(filer, "ThumbDataStream", FThumbDataStream, FThumbDataStream->Size() > 0);
}

void TTifIFD::SetTags(TTifTags* value) {
    // FTags stays the same object and takes the value over through Assign; null and the object
    // itself are ignored.
    if (value && value != FTags) FTags->Assign(value);
}

void TTifIFD::SetSubIFDs(TTifIFDs* value) {
    if (value && value != FSubIFDs) FSubIFDs->Assign(value);
}

// Adds without looking for an existing tag of that number, so calling it twice leaves two entries.
TTifTag* TTifIFD::AddTag(int number, TTifTagDataFormat format) {
    TTifTag* tag = FTags->Add();
    tag->SetOwnerIFD(this);
    tag->SetTagNumber(number);
    tag->SetDataFormat(format);
    return tag;
}

// The position in the name table becomes the bit: "Exif" at index 1 gives 2, "MakerNotes" at index
// 5 gives 32. A name outside the table gives all kinds, so lookups are not narrowed.
int TTifIFD::KindFlags() const {
    for (int k = 0; k < 6; ++k)
        if (SameText(Name(), IFDKindNames[k])) return 1 << k;
    return AllIFDKindFlags;
}

// Sub-directories, the name and the image data type are not touched.
void TTifIFD::Clear() {
    FTags->Clear();
    FThumbDataStream->Clear();
    FCameraMake.clear();
    FIFDType.clear();
}

uint32_t TTifIFD::ParseFromStream(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder,
                                  bool withSubIFDs, int64_t baseOffset, bool noThumbnail, TStream* dataStream,
                                  bool fullDng, int32_t dataSizeLimit, bool referenced,
                                  TTifTags* readSpecificTags) {
    TParseContext context;
    return Parse(fileName, stream, byteOrder, withSubIFDs, baseOffset, noThumbnail, dataStream, fullDng,
                 dataSizeLimit, referenced, readSpecificTags, context);
}

// Returns the offset of the next directory as stored after the entry table, or 0 when there is
// none or reading ended early. Entries come from stream, while larger values and sub-directories
// can come from dataStream, which falls back to stream when null.
uint32_t TTifIFD::Parse(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder, bool withSubIFDs,
                        int64_t baseOffset, bool noThumbnail, TStream* dataStream, bool fullDng,
                        int32_t dataSizeLimit, bool referenced, TTifTags* readSpecificTags,
                        TParseContext& context) {
    uint32_t result = 0;
    FCut = false;
    if (!dataStream) dataStream = stream;
    if (!stream || stream->Size() == 0) return 0;
    TTifReadBudget* budget = FOwnerTif ? FOwnerTif->ReadBudget() : nullptr;
    // The budget belongs to the owning TIF, so it is shared by the directories that have the same
    // owner. A refusal ends the parse before anything is read.
    if (budget && !budget->TakeDirectory()) return 0;
    ++context.Directories;
    try {
        uint32_t count;
        ReadWordSwapped(stream, count, byteOrder == tboMotorola);
        // A high count is taken as a sign of the wrong byte order. Five entries stored as 00 05
        // read as 1280 in Intel order; after stepping back two bytes, the other order gives 5. The
        // second try must stay within 100. The switched order then holds for the entries, the next
        // link and the sub-directories.
        if (count > 200) {
            byteOrder = OtherByteOrder(byteOrder);
            stream->Seek(-2, soCurrent);
            ReadWordSwapped(stream, count, byteOrder == tboMotorola);
            if (count > 100) {
                FCut = true;
                return 0;
            }
        }
        // The wanted numbers once for the directory, not a walk through the filter list for every entry.
        const std::vector<int> wanted = readSpecificTags ? WantedTagNumbers(readSpecificTags) : std::vector<int>();
        for (uint32_t i = 0; i < count; ++i) {
            // An entry takes 12 bytes. With fewer left the directory is marked as cut, and the
            // entries read so far are kept.
            if (stream->Size() - stream->Position() < 12) {
                FCut = true;
                break;
            }
            if (budget && !budget->TakeEntry()) break;
            TTifTag* tag = FTags->Add();
            tag->SetOwnerIFD(this);
            tag->ParseWantedFromStream(fileName, stream, byteOrder, baseOffset, dataStream, fullDng, dataSizeLimit,
                                       referenced, readSpecificTags ? &wanted : nullptr);
            if (tag->Components() > MaxTagComponents && tag->TagNumber() != 37724) tag->Free();
        }
        // Set before the read, because an exception there would be swallowed below without leaving
        // a trace.
        if (stream->Size() - stream->Position() < 4) FCut = true;
        ReadLongSwapped(stream, result, byteOrder == tboMotorola);
        FThumbDataStream->Clear();
        // Comes after the next link has been read, since loading the thumbnail moves the stream
        // and does not move it back.
        if (!noThumbnail && FindTag(513) && FindTag(514)) LoadThumbnail(stream, baseOffset);
    } catch (const Exception&) {
        // What was read stays.
    }
    // Stands outside the try block, so sub-directories are followed even if reading broke off
    // after tag 330 was held. A size limit or a tag filter turns this off.
    TTifTag* subs = FindTag(330);
    if (withSubIFDs && subs && subs->Data()->Size() > 0 && dataSizeLimit == -1 && !readSpecificTags)
        ParseSubIFDs(fileName, dataStream, byteOrder, baseOffset, fullDng, dataSizeLimit, referenced, context);
    return result;
}

void TTifIFD::ParseSubIFDs(const std::string& fileName, TStream* dataStream, TTifByteOrder byteOrder,
                           int64_t baseOffset, bool fullDng, int32_t dataSizeLimit, bool referenced,
                           TParseContext& context) {
    // The first directory runs at depth 0, so sub-directories are read down to four levels below
    // it.
    if (context.Depth >= MaxSubIFDDepth) return;
    ++context.Depth;
    // The caller may go on reading from this same stream, so its position is put back at the end.
    const int64_t keep = dataStream->Position();
    TTifTag* subs = FindTag(330);
    const int64_t elements = subs->Data()->Size() / 4;
    // Covers the links of this one directory. Loops that run through deeper levels are ended by
    // the depth and directory limits instead.
    std::set<uint32_t> seen;
    for (int64_t e = 0; e < elements; ++e) {
        uint32_t offset = ReadElement(subs, static_cast<int>(e));
        // Each parse returns the next link, which becomes the next offset. With elements 1000 and
        // 2000, and 1000 linking to 3000, the order is 1000, 3000, 2000. If 1000 linked to 2000,
        // the second element would be found in seen and skipped.
        for (int n = 0; n < MaxSubIFDChain; ++n) {
            // Zero ends a chain, and an offset below 8 would point into the TIFF header.
            if (offset == 0 || offset < 8 || baseOffset + offset > dataStream->Size()) break;
            if (!seen.insert(offset).second || context.Directories >= MaxDirectoriesPerParse) break;
            try {
                dataStream->SetPosition(baseOffset + offset);
                // Added before it is parsed, so a sub-directory whose parse fails stays in the
                // list with whatever it holds.
                TTifIFD* sub = FSubIFDs->Add();
                sub->SetOwnerTif(FOwnerTif);
                offset = sub->Parse(fileName, dataStream, byteOrder, true, baseOffset, false, dataStream, fullDng,
                                    dataSizeLimit, referenced, nullptr, context);
            } catch (const Exception&) {
                break;
            }
        }
    }
    dataStream->SetPosition(keep);
    --context.Depth;
}

void TTifIFD::LoadThumbnail(TStream* stream, int64_t baseOffset) {
    try {
        TTifTag* offsetTag = FindTag(513);
        int64_t offset, length;
        if (offsetTag->Components() >= 64 || !TagNumberValue(offsetTag, offset) || offset <= 0) return;
        if (!TagNumberValue(FindTag(514), length) || length <= 0) return;
        const int64_t at = baseOffset + offset;
        // The whole thumbnail must lie within the stream; a part of it is not loaded.
        if (at + length > stream->Size()) return;
        // The bytes are charged to the budget before the copy, so a refused length costs no
        // memory.
        if (FOwnerTif && !FOwnerTif->ReadBudget()->TakeBytes(length)) return;
        stream->SetPosition(at);
        FThumbDataStream->Clear();
        FThumbDataStream->CopyFrom(stream, length);
        const auto* bytes = static_cast<const uint8_t*>(FThumbDataStream->Memory());
        // Accepts data that starts like a JPEG (FF D8) or with a TIFF byte order mark (II or MM).
        // Anything else is dropped.
        const bool known = FThumbDataStream->Size() >= 2 &&
                           ((bytes[0] == 0xFF && bytes[1] == 0xD8) || (bytes[0] == 'I' && bytes[1] == 'I') ||
                            (bytes[0] == 'M' && bytes[1] == 'M'));
        if (!known) FThumbDataStream->Clear();
        FThumbDataStream->SetPosition(0);
    } catch (const Exception&) {
        FThumbDataStream->Clear();
    }
}

// Compares the translated text, not the raw value, ignoring case and accepting a match anywhere
// within it. Tags without a table entry for this directory's kind are passed over, and the first
// match in list order wins.
TTifTag* TTifIFD::FindValue(const std::string& text) {
    for (int i = 0; i < FTags->Count(); ++i) {
        TTifTag* tag = FTags->Items(i);
        TTagEntry entry;
        if (!FindTagEntry(tag->TagNumber(), IFDTypesFromFlags(KindFlags()), entry)) continue;
        std::string value;
        TranslateExifValue(tag, entry, value);
        if (AnsiUpperCase(value).find(AnsiUpperCase(text)) != std::string::npos) return tag;
    }
    return nullptr;
}

// Searches from the end, so the last of several tags with the same number wins. Unlike FindValue
// it accepts tag definitions of all directory kinds. A missing or unknown number gives an empty
// string.
std::string TTifIFD::TagValue(int number) {
    for (int i = FTags->Count() - 1; i >= 0; --i) {
        TTifTag* tag = FTags->Items(i);
        TTagEntry entry;
        if (tag->TagNumber() != number || !FindTagEntry(number, IFDTypesFromFlags(AllIFDKindFlags), entry)) continue;
        std::string value;
        TranslateExifValue(tag, entry, value);
        return value;
    }
    return {};
}

// Sums the bytes held in memory, not the sizes the entries claim, and includes nested
// sub-directories.
int64_t TTifIFD::TotalTagDataSize() {
    int64_t total = FThumbDataStream->Size();
    for (int i = 0; i < FTags->Count(); ++i) total += FTags->Items(i)->Data()->Size();
    for (int i = 0; i < FSubIFDs->Count(); ++i) total += FSubIFDs->Items(i)->TotalTagDataSize();
    return total;
}

bool TTifIFD::IsGray8OrYCbCr8() {
    try {
        TTifTag* photometric = FindTag(262);
        TTifTag* bits = FindTag(258);
        if (!photometric || !bits) return false;
        const std::string kind = VarToStr(photometric->Value());
        const std::string bitsText = VarToStr(bits->Value());
        // Photometric 1 with one 8-bit sample is gray with black as zero; 6 with three 8-bit
        // samples is YCbCr. Gray with white as zero (0) gives false.
        return (kind == "1" && bitsText == "8") || (kind == "6" && bitsText == "8,8,8");
    } catch (const Exception&) {
        return false;
    }
}

// --- saving ---------------------------------------------------------------------------------------

void TTifIFD::SettleTags(bool withSubIFDs, bool keepSubIFDLinks) {
    // 59933 (the maker note's offset shift) stays: the maker-note writer keeps it true.
    RemoveTag(FTags, 59932);
    // Both entries must exist now, because the table's size is reserved from the tag count.
    // SaveToStream fills in position and length once the thumbnail's place is known.
    if (FThumbDataStream->Size() > 0) {
        EnsureTag(FTags, 513, tdfUnsignedLong);
        EnsureTag(FTags, 514, tdfUnsignedLong);
    } else {
        RemoveTag(FTags, 513);
        RemoveTag(FTags, 514);
    }
    // With sub-directories to write, the link tag must be there to be counted. Otherwise it stays
    // only if the caller asks for it, since its old offsets would mean nothing in a rewritten
    // file.
    if (withSubIFDs)
        EnsureTag(FTags, 330, tdfIFD);
    else if (!keepSubIFDLinks)
        RemoveTag(FTags, 330);
    // An entry must not claim value bytes that will not be written: tags whose value was never read go,
    // partly held values are written with the count they hold.
    for (int i = FTags->Count() - 1; i >= 0; --i) {
        TTifTag* tag = FTags->Items(i);
        const int64_t size = tag->ValueSize();
        // These tags take their value from a file, an attached stream or a nested directory, so
        // few or no held bytes do not mean that the value is missing.
        if (size == 0 || !tag->SourceFileName().empty() || tag->AttachedStream() || tag->TagIFD()->Tags()->Count())
            continue;
        // SaveToStream fills these three later, so they may be empty at this point.
        if (tag->TagNumber() == 513 || tag->TagNumber() == 514 || tag->TagNumber() == 330) continue;
        const int64_t held = tag->Data()->Size();
        if (held == 0 || (tag->TagNumber() == 50828 && held < size)) {
            tag->Free();
            continue;
        }
        // A tag of two-byte elements that claims 5 but holds 6 bytes is written with 3.
        if (held < size) {
            const int elementSize = TifElementSize(tag->DataFormat());
            tag->SetComponents((held + elementSize - 1) / elementSize);
        }
    }
}

// Expects the directory's start in ifdStart and hands back in nextLinkPos where the link to the
// next directory stands, so that the caller can patch it. The stream ends up behind everything
// written.
void TTifIFD::SaveToStream(TTif* tif, TStream* stream, int64_t& ifdStart, int64_t& nextLinkPos,
                           TTifByteOrder byteOrder, TTifIFD* makerNoteIFD, int64_t offsetDelta, bool withStrips) {
    if (!stream) return;
    // A whole rewrite carries the image data and the sub-directories (a DNG's raw image) by what the file
    // holds, whatever its name; an in-place write leaves the sub-directories where they are and links them.
    const bool strips = withStrips && tif;
    // Must run while the offset tags still hold the old positions, because WriteStrips replaces
    // them.
    if (strips) PrepareTifStrips(tif->FileName());
    const bool inPlace = tif && tif->InPlaceWrite();
    const bool subIFDs = tif && !inPlace && FSubIFDs->Count() > 0;
    SettleTags(subIFDs, inPlace);
    const int64_t count = FTags->Count();
    // Leaves room for the two-byte count, 12 bytes per entry and the four-byte next link: 10 tags
    // at start 8 put the first data at 8 + 2 + 120 + 4 = 142 - 8 = 134. No tag may be added or
    // removed from here on, or the table would no longer fit its space.
    stream->SetPosition(ifdStart + 2 + 12 * count + 4);
    if (strips) WriteStrips(stream);
    if (subIFDs) {
        TTifTag* tag = FTags->FindTag(330);
        tag->SetDataFormat(tdfIFD);
        tag->Data()->Clear();
        tag->SetComponents(0);
        // One element per sub-directory, as readers look them up.
        std::vector<uint32_t> starts;
        for (int i = 0; i < FSubIFDs->Count(); ++i) {
            // The entry table reserved above may not be written yet: the end is the later of both.
            int64_t start = std::max(stream->Size(), stream->Position());
            // TIFF directories begin at an even offset, so an end at 501 gets one zero byte and
            // the directory starts at 502.
            if (start % 2 != 0) {
                stream->SetPosition(start);
                const uint8_t zero = 0;
                stream->WriteBuffer(&zero, 1);
                ++start;
            }
            starts.push_back(static_cast<uint32_t>(start));
            // Not used afterwards: each sub-directory keeps its zero link, because tag 330 lists
            // them all, including those that were reached through a next link when read.
            int64_t link;
            FSubIFDs->Items(i)->SaveToStream(tif, stream, start, link, byteOrder, makerNoteIFD, offsetDelta,
                                              withStrips);
            stream->SetPosition(std::max(stream->Size(), start));
        }
        SetLongs(tag, starts);
        // SetLongs has set the format to unsigned long, so the directory format is put back.
        tag->SetDataFormat(tdfIFD);
    }
    FTags->SaveDataToStream(tif, stream, byteOrder, makerNoteIFD, offsetDelta);
    if (FThumbDataStream->Size() >= 12) {
        // Can be set this late because a single four-byte value sits in the entry itself, and the
        // table is still to be written.
        SetLong(FTags->FindTag(513), static_cast<uint32_t>(stream->Position()));
        SetLong(FTags->FindTag(514), static_cast<uint32_t>(FThumbDataStream->Size()));
        stream->CopyFrom(FThumbDataStream, 0);
    }
    const int64_t end = stream->Position();
    // Goes back to the space reserved at the start, now that the values have their places.
    stream->SetPosition(ifdStart);
    FTags->SaveToStream(stream, byteOrder);
    nextLinkPos = stream->Position();
    // Zero marks the last directory until the caller writes a real offset at nextLinkPos.
    WriteLongSwapped(stream, 0, false);
    stream->SetPosition(std::max(end, stream->Position()));
    if (strips) UnPrepareTifStrips();
}

// Notes where each strip or tile lies in the source file. If the tags are missing or do not match,
// no list is made, and WriteStrips then leaves the offsets and counts alone.
void TTifIFD::PrepareTifStrips(const std::string& fileName) {
    UnPrepareTifStrips();
    // TIFF takes 1 as the value when the tag is missing.
    int64_t planar = 1;
    if (TTifTag* tag = FindTag(284)) TagNumberValue(tag, planar);
    if (planar != 1 && planar != 2) return;
    TTifTag* offsets = FindTag(273);
    TTifTag* counts = FindTag(279);
    // Without strip offsets the tile tags are tried. The image data type then tells WriteStrips
    // which pair of tags to rewrite.
    if (!offsets) {
        offsets = FindTag(324);
        counts = FindTag(325);
        if (offsets) FImageDataType = tidtTiled;
    }
    // SHORT counts beside LONG offsets (or the other way round) are as legal as equal kinds.
    if (!offsets || !counts || ElementCount(offsets) != ElementCount(counts)) return;
    FStripList = Create<TTifTags>();
    FStripList->SetSourceFileName(fileName);
    const int strips = ElementCount(offsets);
    for (int i = 0; i < strips; ++i) {
        // A tag object serves as the record of one strip: ValueOffset is the old position,
        // Components the length in bytes and SourceBase the place in the original order.
        TTifTag* strip = FStripList->Add();
        const uint32_t at = ReadElement(offsets, i);
        strip->SetTagNumber(static_cast<int32_t>(at));
        strip->SetValueOffset(at);
        strip->SetComponents(ReadElement(counts, i));
        strip->SetSourceBase(i);
    }
}

void TTifIFD::WriteStrips(TStream* stream) {
    if (!FStripList) return;
    const bool tiled = FImageDataType == tidtTiled;
    TTifTag* offsets = FindTag(tiled ? 324 : 273);
    TTifTag* counts = FindTag(tiled ? 325 : 279);
    if (!offsets || !counts) return;
    const int strips = FStripList->Count();
    // Empty strips are skipped below and so keep offset 0 and count 0.
    std::vector<uint32_t> newOffsets(strips, 0), newCounts(strips, 0);
    Owned<TFileStream> source;
    if (!FStripList->SourceFileName().empty())
        source.reset(Create<TFileStream>(FStripList->SourceFileName(), fmOpenRead | fmShareDenyNone));
    std::vector<TTifTag*> order;
    for (int i = 0; i < strips; ++i) order.push_back(FStripList->Items(i));
    // Copies in the order of the old positions, so the source is read forwards, while results go
    // back by original index. Strips of 100 bytes at 5000 and 1000, written from 134 on, get the
    // new offsets 234 and 134.
    std::stable_sort(order.begin(), order.end(),
                     [](TTifTag* a, TTifTag* b) { return a->ValueOffset() < b->ValueOffset(); });
    for (TTifTag* strip : order) {
        const int64_t size = strip->Components();
        if (size == 0) continue;
        const int index = static_cast<int>(strip->SourceBase());
        const int64_t at = stream->Position();
        int64_t written = 0;
        // A strip that does not lie wholly within the source file falls back to the bytes held in
        // its own record.
        if (source && strip->ValueOffset() + size <= source->Size()) {
            source->SetPosition(strip->ValueOffset());
            written = stream->CopyFrom(source.get(), size);
        } else if (strip->Data()->Size() > 0) {
            written = stream->CopyFrom(strip->Data(), 0);
        }
        newOffsets[index] = static_cast<uint32_t>(at);
        // Records what was really copied, which can differ from the length the strip claimed.
        newCounts[index] = static_cast<uint32_t>(written);
    }
    // The new values must be in the tags before SaveToStream writes the tag data. Short elements
    // become longs here, but the number of tags stays the same, so the reserved table still fits.
    SetLongs(offsets, newOffsets);
    SetLongs(counts, newCounts);
}

void TTifIFD::UnPrepareTifStrips() {
    FreeAndNil(FStripList);
}

// --- TTifIFDs ------------------------------------------------------------------------------------

TTifIFDs::TTifIFDs(TPersistent* owner, const std::string& name) : TXOMClass(TTifIFD::StaticClass(), owner, name) {}

// Gives the tag from the first directory in the list that has it. Each miss sets the result back
// to null, so null comes back when no directory has the number.
TTifTag* TTifIFDs::FindTag(int number) const {
    TTifTag* tag = nullptr;
    FirstListItem<TTifIFD>(this, [&](TTifIFD* ifd) { return (tag = ifd->FindTag(number)) != nullptr; });
    return tag;
}

} // namespace zf
