#pragma once
// TTifTag: one 12-byte TIFF directory entry with its value bytes; TTifTags: the entries of one directory.
// Value blocks are held little-endian whatever the file's byte order (ASCII, the maker note, XMP, the ICC
// profile and blocks left in their source file keep the file's bytes).

#include <cstdint>
#include <string>
#include <vector>

#include "framework/xom_class.h"
#include "rtl/set.h"
#include "rtl/variant.h"

namespace zf {

class TDataMemoryStream;
class TStream;
class TTif;
class TTifIFD;

enum TTifTagDataFormat {
    tdfUnknown,
    tdfUnsignedByte,
    tdfAsciiString,
    tdfUnsignedShort,
    tdfUnsignedLong,
    tdfUnsignedRational,
    tdfSignedByte,
    tdfUndefined,
    tdfSignedShort,
    tdfSignedLong,
    tdfSignedRational,
    tdfSingleFloat,
    tdfDoubleFloat,
    tdfIFD
};
ZF_ENUM_NAMES(TTifTagDataFormat, "tdfUnknown", "tdfUnsignedByte", "tdfAsciiString", "tdfUnsignedShort",
              "tdfUnsignedLong", "tdfUnsignedRational", "tdfSignedByte", "tdfUndefined", "tdfSignedShort",
              "tdfSignedLong", "tdfSignedRational", "tdfSingleFloat", "tdfDoubleFloat", "tdfIFD")

// Only tboMotorola is big-endian.
enum TTifByteOrder { tboUnknown, tboIntel, tboMotorola, tboDerived };
ZF_ENUM_NAMES(TTifByteOrder, "tboUnknown", "tboIntel", "tboMotorola", "tboDerived")

// Bytes per element of a data kind; 0 for tdfUnknown and codes above 13.
int TifElementSize(int dataFormat);
// "uIPTCTable.IPTCMultiTags": the IPTC datasets that may occur more than once.
Set<uint8_t>& IPTCMultiTags();

// The entry count above which a tag is dropped on reading (tag 37724 excepted).
constexpr int64_t MaxTagComponents = 0x1E00000;

class TTifTag : public TXOMObject {
    ZF_CLASS(TTifTag, TXOMObject)
public:
    explicit TTifTag(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

    TTifIFD* OwnerIFD() const { return FOwnerIFD; }
    void SetOwnerIFD(TTifIFD* value) { FOwnerIFD = value; }
    int32_t TagNumber() const { return FTagNumber; }
    void SetTagNumber(int32_t value) { FTagNumber = value; }
    TTifTagDataFormat DataFormat() const { return FDataFormat; }
    void SetDataFormat(TTifTagDataFormat value) { FDataFormat = value; }
    int64_t Components() const { return FComponents; }
    void SetComponents(int64_t value) { FComponents = value; }
    const std::string& SourceFileName() const { return FSourceFileName; }
    void SetSourceFileName(const std::string& value) { FSourceFileName = value; }
    // Where the offsets of a block left in SourceFileName count from (the TIFF header in that file).
    int64_t SourceBase() const { return FSourceBase; }
    void SetSourceBase(int64_t value) { FSourceBase = value; }
    // The value bytes; a deferred value is read from its file first.
    TDataMemoryStream* Data();
    int64_t EntryOffset() const { return FEntryOffset; }
    int64_t ValueOffset() const { return FValueOffset; }
    void SetValueOffset(int64_t value) { FValueOffset = value; }
    // Written as the tag's value block on saving (owned); the tag's value becomes its position.
    TStream* AttachedStream() const { return FAttachedStream; }
    void SetAttachedStream(TStream* value);
    bool Deferred() const { return FDeferred; }
    // A directory a tag's value holds (Olympus sub-directories); made when first asked for, since few tags
    // have one and every file holds many tags.
    TTifIFD* TagIFD() const;
    void SetTagIFD(TTifIFD* value);
    // Size in bytes that Components elements of the kind take.
    int64_t ValueSize() const;

    // Reads the entry at the stream's position and its value; the stream ends behind the entry. With
    // readSpecificTags only the values of the tags it lists are read.
    void ParseFromStream(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder, int64_t baseOffset,
                         TStream* dataStream, bool fullDng, int32_t dataSizeLimit, bool referenced,
                         class TTifTags* readSpecificTags);
    // The same with the wanted tag numbers in ascending order (WantedTagNumbers), as a directory gathers
    // them once for all its entries.
    void ParseWantedFromStream(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder,
                               int64_t baseOffset, TStream* dataStream, bool fullDng, int32_t dataSizeLimit,
                               bool referenced, const std::vector<int>* wantedTags);
    // Writes the 12-byte entry.
    using TXOMObject::SaveToStream;
    void SaveToStream(TStream* stream, TTifByteOrder byteOrder);

    bool IsExif() const { return FTagNumber == 34665; }
    bool IsExifInter() const { return FTagNumber == 40965; }
    bool IsExifMarkerNotes() const { return FTagNumber == 37500; }
    bool IsIPTC() const { return FTagNumber == 33723; }
    bool IsIPTCMultiTag() const;
    // The kind flags of the owning directory; 63 outside one.
    int KindFlags() const;
    // Whether the held bytes keep the file's byte order (not converted to little-endian).
    bool KeepsFileByteOrder() const;

    // --- values ---
    Variant Value();
    void SetValue(const Variant& value);
    std::string RawTagValue();
    std::string TagName();
    std::string TagDescription();
    std::string TagValue();
    std::string TagNumberHex() const;
    static void ReduceFraction(int32_t& numerator, int32_t& denominator);
    static void RationalFromFloat(double value, int32_t& numerator, int32_t& denominator);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    void ReadValue(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder, int64_t baseOffset,
                   TStream* dataStream, bool fullDng, int32_t dataSizeLimit, bool referenced,
                   const std::vector<int>* wantedTags);
    // Counts a value's bytes against the load's budget; false when it is spent (the value is not read).
    bool TakeBudgetBytes(int64_t size);

    TTifIFD* FOwnerIFD = nullptr;
    int32_t FTagNumber = 0;
    TTifTagDataFormat FDataFormat = tdfUnknown;
    int64_t FComponents = 0;
    std::string FSourceFileName;
    int64_t FSourceBase = 0;
    TDataMemoryStream* FData = nullptr;
    int64_t FEntryOffset = -1;
    int64_t FValueOffset = -1;
    TStream* FAttachedStream = nullptr;
    bool FDeferred = false;
    std::string FDeferredFileName;
    int64_t FDeferredOffset = 0;
    int64_t FDeferredSize = 0;
    TTifByteOrder FDeferredByteOrder = tboUnknown;
    mutable TTifIFD* FTagIFD = nullptr;
};

class TTifTags : public TXOMClass {
    ZF_CLASS(TTifTags, TXOMClass)
public:
    explicit TTifTags(TPersistent* owner = nullptr, const std::string& name = "");

    TTifTag* Items(int index) const override { return static_cast<TTifTag*>(TXOMClass::Items(index)); }
    TTifTag* Add() override { return static_cast<TTifTag*>(TXOMClass::Add()); }
    const std::string& SourceFileName() const { return FSourceFileName; }
    void SetSourceFileName(const std::string& value) { FSourceFileName = value; }

    // The first entry with that number, or nullptr.
    TTifTag* FindTag(int number) const;
    // Sorts by number, drops tags numbered 0, writes the count and the entries.
    using TXOMClass::SaveToStream;
    void SaveToStream(TStream* stream, TTifByteOrder byteOrder);
    // Writes every tag's value block at the stream's end and records where it went.
    void SaveDataToStream(TTif* tif, TStream* stream, TTifByteOrder byteOrder, TTifIFD* makerNoteIFD,
                          int64_t offsetDelta);
    // One empty tag per row of a tag table, with the row's number (a filter for reading).
    void AddTableTags(int tableNumber);

private:
    std::string FSourceFileName;
};

// Replaces dest's bytes by a copy of source's, rewound.
void CopyDataStream(TDataMemoryStream* dest, TDataMemoryStream* source);
// Streams a held block as the binary property name of a component (tags, directories, segments, resources).
void DefineDataStreamProperty(TFiler* filer, const std::string& name, TDataMemoryStream* data, bool hasData);

// Writes a tag's value block (padding the stream to an even position first).
void SaveTagData(TTif* tif, TTifTag* tag, TStream* stream, TTifByteOrder byteOrder);

// The tag numbers a filter list holds, in ascending order.
std::vector<int> WantedTagNumbers(TTifTags* tags);

} // namespace zf
