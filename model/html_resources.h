#pragma once
// Named binary resources (a name, an extension and the bytes): the pictures and stylesheet images of web-album
// templates and the pictures other objects carry. Kept whole in memory, stored beside pages by name.

#include <string>

#include "framework/xom_class.h"
#include "rtl/variant.h"

namespace zf {

class TMemoryStream;
class TvxBitmap32Gr;

class THTMLResource : public TXOMObject {
    ZF_CLASS(THTMLResource, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& ResourceName() const { return FResourceName; }
    void SetResourceName(const std::string& value) { FResourceName = value; }
    const std::string& HashKey() const { return FHashKey; }
    // Zero bytes are stored as byte 1.
    void SetHashKey(const std::string& value);
    int32_t DisplayHeight() const { return FDisplayHeight; }
    void SetDisplayHeight(int32_t value) { FDisplayHeight = value; }
    // With its leading dot.
    const std::string& Extension() const { return FExtension; }
    void SetExtension(const std::string& value) { FExtension = value; }
    const std::string& TagString() const { return FTagString; }
    void SetTagString(const std::string& value) { FTagString = value; }
    int64_t StreamSize() const;
    // Owned: the resource's bytes.
    TMemoryStream* Stream() const { return FStream; }
    // Whatever a caller keeps with the resource (an object as its handle, so a freed one is never reached).
    const Variant& Data() const { return FData; }
    void SetData(const Variant& value) { FData = value; }
    // An object the resource owns and frees with itself (or when another takes its place).
    TObject* OwnedData() const { return FOwnedData; }
    void SetOwnedData(TObject* value);

    // The data read as text lines, given back as one text.
    std::string StringValue() const;
    // False for a missing file; else the data become its bytes, Extension its extension and an empty name
    // its name without folder and extension.
    bool Load(const std::string& FileName);
    // The data into the file (its folder made when missing); whether the file exists afterwards, false on
    // any error.
    bool Save(const std::string& FileName);
    // The data into Folder + Prefix + ResourceName + Extension; FileName empty when writing failed.
    void Store(const std::string& Folder, const std::string& Prefix, std::string& FileName);
    // A picture on the clipboard becomes the data as JPEG; false when it offers none.
    bool Paste();
    // Shows the resource in Picture; data that cannot be shown give an empty 32 x 32 placeholder.
    void EnumPicture(TvxBitmap32Gr* Picture);

    void Assign(TOMObject* source) override;
    using TXOMObject::Assign;

protected:
    void DefineProperties(TFiler* filer) override;

private:
    std::string FResourceName, FHashKey, FExtension, FTagString;
    int32_t FDisplayHeight = 21;
    TMemoryStream* FStream = nullptr;
    Variant FData;
    TObject* FOwnedData = nullptr;
};

class THTMLResources : public TXOMClass {
    ZF_CLASS(THTMLResources, TXOMClass)
public:
    explicit THTMLResources(TPersistent* owner = nullptr, const std::string& name = "");
    THTMLResource* Items(int index) const override;
    THTMLResource* Add() override;

    // The first resource named Name ignoring case; none.
    THTMLResource* FindResource(const std::string& Name);
    // Every resource stored into Folder under its own name.
    void Store(const std::string& Folder);
};

// Shows Resource in Picture: data of an image file kind this program reads, else (or when they cannot be
// read) an empty 32 x 32 placeholder.
void EnumResourcePicture(THTMLResource* Resource, TvxBitmap32Gr* Picture);
// Whether the picture format registry has a format for the file name's extension.
bool HasImageFormat(const std::string& FileName);

} // namespace zf
