#pragma once
// TTifIFD: one TIFF/EXIF directory with its entries, its embedded thumbnail and its sub-directories, parsed
// from a stream and saved into one with the value data, strips and thumbnail behind the entry table and
// every offset fixed up. TTifIFDs: a list of directories.

#include <cstdint>
#include <string>

#include "metadata/tif_tags.h"

namespace zf {

enum TTifImageDataType { tidtStriped, tidtTiled };
ZF_ENUM_NAMES(TTifImageDataType, "tidtStriped", "tidtTiled")

class TTifIFDs;

class TTifIFD : public TXOMObject {
    ZF_CLASS(TTifIFD, TXOMObject)
public:
    explicit TTifIFD(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

    TTifTags* Tags() const { return FTags; }
    void SetTags(TTifTags* value);
    TDataMemoryStream* ThumbDataStream() const { return FThumbDataStream; }
    const std::string& IFDType() const { return FIFDType; }
    void SetIFDType(const std::string& value) { FIFDType = value; }
    const std::string& CameraMake() const { return FCameraMake; }
    void SetCameraMake(const std::string& value) { FCameraMake = value; }
    TTif* OwnerTif() const { return FOwnerTif; }
    void SetOwnerTif(TTif* value) { FOwnerTif = value; }
    TTifTags* StripList() const { return FStripList; }
    TTifIFDs* SubIFDs() const { return FSubIFDs; }
    void SetSubIFDs(TTifIFDs* value);
    TTifImageDataType ImageDataType() const { return FImageDataType; }
    void SetImageDataType(TTifImageDataType value) { FImageDataType = value; }
    TTifByteOrder IFDByteOrder() const { return FIFDByteOrder; }
    void SetIFDByteOrder(TTifByteOrder value) { FIFDByteOrder = value; }
    // Whether the last parse found the entry table cut short or not a table at all.
    bool Cut() const { return FCut; }

    // Reads the directory at the stream's position; returns the next-directory offset (0 when none or when
    // nothing was read). Bad data never raises: what cannot be read is left out.
    uint32_t ParseFromStream(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder,
                             bool withSubIFDs, int64_t baseOffset, bool noThumbnail, TStream* dataStream,
                             bool fullDng, int32_t dataSizeLimit, bool referenced, TTifTags* readSpecificTags);
    // Saves the directory at ifdStart, its value data behind the entry table; nextLinkPos receives the
    // position of the (zero) next-directory link.
    using TXOMObject::SaveToStream;
    void SaveToStream(TTif* tif, TStream* stream, int64_t& ifdStart, int64_t& nextLinkPos, TTifByteOrder byteOrder,
                      TTifIFD* makerNoteIFD, int64_t offsetDelta, bool withStrips);

    TTifTag* FindTag(int number) const { return FTags->FindTag(number); }
    // A new empty tag of this directory.
    TTifTag* AddTag(int number, TTifTagDataFormat format);
    // The first tag whose value text contains text (case ignored).
    TTifTag* FindValue(const std::string& text);
    // The value text of the last tag with that number that any table knows.
    std::string TagValue(int number);
    int64_t TotalTagDataSize();
    // Bit k set when the name is the k-th of Base, Exif, IPTC, InterExif, Gps, MakerNotes; 63 otherwise.
    int KindFlags() const;
    void Clear();
    bool IsGray8OrYCbCr8();
    void PrepareTifStrips(const std::string& fileName);
    void UnPrepareTifStrips();

protected:
    void DefineProperties(TFiler* filer) override;

private:
    struct TParseContext;
    uint32_t Parse(const std::string& fileName, TStream* stream, TTifByteOrder byteOrder, bool withSubIFDs,
                   int64_t baseOffset, bool noThumbnail, TStream* dataStream, bool fullDng, int32_t dataSizeLimit,
                   bool referenced, TTifTags* readSpecificTags, TParseContext& context);
    void ParseSubIFDs(const std::string& fileName, TStream* dataStream, TTifByteOrder byteOrder, int64_t baseOffset,
                      bool fullDng, int32_t dataSizeLimit, bool referenced, TParseContext& context);
    void LoadThumbnail(TStream* stream, int64_t baseOffset);
    // Removes the tags a save must not write and makes every count match the bytes held; tag 330 is made
    // for the sub-directories written, kept as read when they stay in the file, dropped otherwise.
    void SettleTags(bool withSubIFDs, bool keepSubIFDLinks);
    void WriteStrips(TStream* stream);

    TTifTags* FTags = nullptr;
    TDataMemoryStream* FThumbDataStream = nullptr;
    std::string FIFDType;
    std::string FCameraMake;
    TTif* FOwnerTif = nullptr;
    TTifTags* FStripList = nullptr;
    TTifIFDs* FSubIFDs = nullptr;
    TTifImageDataType FImageDataType = tidtStriped;
    TTifByteOrder FIFDByteOrder = tboUnknown;
    bool FCut = false;
};

class TTifIFDs : public TXOMClass {
    ZF_CLASS(TTifIFDs, TXOMClass)
public:
    explicit TTifIFDs(TPersistent* owner = nullptr, const std::string& name = "");
    TTifIFD* Items(int index) const override { return static_cast<TTifIFD*>(TXOMClass::Items(index)); }
    TTifIFD* Add() override { return static_cast<TTifIFD*>(TXOMClass::Add()); }
    // The first directory's match, in list order.
    TTifTag* FindTag(int number) const;
};

} // namespace zf
