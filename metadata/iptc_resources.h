#pragma once
// Photoshop image resources ("8BIM" blocks) and the IPTC record inside resource 1028, converted to and from
// the tags of an IPTC directory (one tag per dataset; repeatable datasets such as keywords share one tag
// whose value is a comma text).

#include <cstdint>
#include <string>

#include "metadata/tif_tags.h"

namespace zf {

class TTifIFD;

class TIPTCResource : public TXOMObject {
    ZF_CLASS(TIPTCResource, TXOMObject)
public:
    explicit TIPTCResource(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

    int32_t Code() const { return FCode; }
    void SetCode(int32_t value) { FCode = value; }
    const std::string& ResourceName() const { return FResourceName; }
    void SetResourceName(const std::string& value) { FResourceName = value; }
    TDataMemoryStream* Data() const { return FData; }
    // Set by ParseToIFD when the record marks its text as UTF-8.
    bool IsUTF8() const { return FIsUTF8; }

    // Writes one block; an empty name becomes one zero byte and odd data gets its padding byte.
    using TXOMObject::SaveToStream;
    void SaveToStream(TStream* stream, TTifByteOrder byteOrder);
    // Builds the IPTC record from the tags of an IPTC directory.
    void ParseFromIFD(TTifIFD* ifd, TTifByteOrder byteOrder);
    // Adds the datasets of the record as tags of the directory.
    void ParseToIFD(TTifIFD* ifd, TTifByteOrder byteOrder);
    // Appends one record-2 dataset from the text's bytes (trailing zero bytes dropped).
    void AddRawString(uint8_t dataset, TStream* text, TTifByteOrder byteOrder);
    // Appends dataset 1:90 (UTF-8) when IPTC text is written as UTF-8.
    void AddUtf8MarkerDataset(TTifByteOrder byteOrder);

protected:
    void DefineProperties(TFiler* filer) override;

private:
    int32_t FCode = 0;
    std::string FResourceName;
    TDataMemoryStream* FData = nullptr;
    bool FIsUTF8 = false;
};

class TIPTCResources : public TXOMClass {
    ZF_CLASS(TIPTCResources, TXOMClass)
public:
    explicit TIPTCResources(TPersistent* owner = nullptr, const std::string& name = "");
    TIPTCResource* Items(int index) const override { return static_cast<TIPTCResource*>(TXOMClass::Items(index)); }
    TIPTCResource* Add() override { return static_cast<TIPTCResource*>(TXOMClass::Add()); }

    // Reads consecutive blocks from the stream's position and leaves it at the first byte that does not start
    // one; always 0.
    int32_t ParseFromStream(TStream* stream, TTifByteOrder byteOrder);
    using TXOMClass::SaveToStream;
    void SaveToStream(TStream* stream, TTifByteOrder byteOrder);
    TIPTCResource* FindResource(int code) const;
};

} // namespace zf
