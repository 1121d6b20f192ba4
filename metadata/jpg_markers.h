#pragma once
// The marker segments of a JPEG file between its start-of-image marker and its image data: read from a
// stream, found by kind (marker code and identifier), sized from the frame header, and written
// back in a fixed order (JFIF, comment, EXIF, XMP, Photoshop, ICC, ... then the rest in their old order).

#include <cstdint>
#include <string>

#include "framework/xom_class.h"

namespace zf {

class TDataMemoryStream;
class TStream;

enum TJpgAppKind {
    jaJfifApp,
    jaJfxxApp,
    jaExifApp,
    jaXmpApp,
    jaIccApp,
    jaMetaApp,
    jaPictureApp,
    jaDuckyApp,
    jaIptcApp,
    jaAdobeApp,
    jaCommentApp
};
ZF_ENUM_NAMES(TJpgAppKind, "jaJfifApp", "jaJfxxApp", "jaExifApp", "jaXmpApp", "jaIccApp", "jaMetaApp",
              "jaPictureApp", "jaDuckyApp", "jaIptcApp", "jaAdobeApp", "jaCommentApp")

// The bytes a segment's data of that kind begins with; empty for kinds that have none.
std::string JpgAppSignature(int kind);
// The marker code of a kind (FFE0 ...), 0 for values out of range.
int JpgAppCode(int kind);
// Whether a marker starts a frame (SOF0-3, 5-7, 9-11, 13-15: baseline, extended, progressive, lossless and
// the others), whose header holds the picture's height and width.
constexpr bool IsJpgFrameMarker(uint32_t code) {
    return code >= 0xFFC0 && code <= 0xFFCF && code != 0xFFC4 && code != 0xFFC8 && code != 0xFFCC;
}
// The largest data block a segment can carry: its 16-bit length counts itself.
constexpr int64_t MaxJpgMarkerData = 0xFFFF - 2;

class TJpgMarker : public TXOMObject {
    ZF_CLASS(TJpgMarker, TXOMObject)
public:
    explicit TJpgMarker(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

    int32_t AppCode() const { return FAppCode; }
    void SetAppCode(int32_t value) { FAppCode = value; }
    TDataMemoryStream* Data() const { return FData; }
    // The writing order, computed at first use and then kept.
    int32_t MarkerAppOrder();
    // Writes code, length and data; nothing when the data is too large for a segment.
    void SaveToStream(TStream* stream) override;

protected:
    void DefineProperties(TFiler* filer) override;

private:
    int32_t FAppCode = 0;
    TDataMemoryStream* FData = nullptr;
    int32_t FMarkerAppOrder = -1000;
};

class TJpgMarkers : public TXOMClass {
    ZF_CLASS(TJpgMarkers, TXOMClass)
public:
    explicit TJpgMarkers(TPersistent* owner = nullptr, const std::string& name = "");

    TJpgMarker* Items(int index) const override { return static_cast<TJpgMarker*>(TXOMClass::Items(index)); }
    TJpgMarker* Add() override { return static_cast<TJpgMarker*>(TXOMClass::Add()); }

    // Reads segments from behind the start-of-image marker up to the image data; returns how many were
    // read completely. Stops quietly at anything that is not a segment.
    int32_t ParseFromStream(TStream* stream);
    // Sorts by MarkerAppOrder and writes every segment (segments too large are left out).
    void SaveToStream(TStream* stream) override;
    TJpgMarker* FindMarker(TJpgAppKind kind) const;
    TJpgMarker* FindMarkerApp(int code) const;
    void DeleteMarker(TJpgAppKind kind);
    // "%dx%d" from the baseline frame header; empty when unknown.
    std::string ReadDimensions() const;
    int32_t XDim() const;
    int32_t YDim() const;

private:
    bool ReadOne(TStream* stream);
    bool Dimensions(int32_t& width, int32_t& height) const;
};

} // namespace zf
