#pragma once
// The layout bitmap's own registry of file formats, apart from the picture engine's: each entry ties an
// extension (".JPG", upper case) to the TcvBitmap32 class that reads and writes the format and to its graphic
// class. The JPEG layout bitmap registers itself under its four extensions.

#include <mutex>
#include <string>

#include "layout/bitmap/layout_bitmap.h"
#include "rtl/collection.h"

namespace zf {

class TcvBitmap32Gr;

class TcvBitmapFormat : public TCollectionItem {
    ZF_CLASS(TcvBitmapFormat, TCollectionItem)
public:
    explicit TcvBitmapFormat(TCollection* collection = nullptr) : TCollectionItem(collection) {}

    TClass BitmapClass() const { return FBitmapClass; }
    void SetBitmapClass(TClass value) { FBitmapClass = value; }
    const std::string& Extension() const { return FExtension; }
    void SetExtension(const std::string& value) { FExtension = value; }
    TClass GraphicClass() const { return FGraphicClass; }
    void SetGraphicClass(TClass value) { FGraphicClass = value; }
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& value) { FDescription = value; }

private:
    TClass FBitmapClass = nullptr;
    std::string FExtension;
    TClass FGraphicClass = nullptr;
    std::string FDescription;
};

class TcvBitmapFormats : public TCollection {
    ZF_CLASS(TcvBitmapFormats, TCollection)
public:
    TcvBitmapFormats();

    TcvBitmapFormat* Items(int index) const;
    virtual void Lock() { FLock.lock(); }
    virtual void Unlock() { FLock.unlock(); }
    // The entry of the extension (ignoring case) is reused, else one is added with the extension in upper
    // case; then its description and classes are set.
    virtual TcvBitmapFormat* RegisterFormat(const std::string& Description, const std::string& Extension,
                                            TClass BitmapClass, TClass GraphicClass);
    TcvBitmapFormat* FindExtension(const std::string& Extension) const;

private:
    std::recursive_mutex FLock;
};

// The one registry; made by the first registration, freed by DoneCvBitmapFormats.
extern TcvBitmapFormats* cvBitmapFormats;
void RegisterCvBitmapFormat(const std::string& Description, const std::string& Extension, TClass BitmapClass,
                            TClass GraphicClass);
void DoneCvBitmapFormats();
// The entry of the file name's extension; raises "No handler for image format .EXT" when there is none.
TcvBitmapFormat* CvFormatForFileName(const std::string& FileName);
// A new wrapper holding a new bitmap of the class registered for the file name's extension, and a new bitmap
// of that class; the caller owns either. Raise "No handler for image format .EXT" when none is registered.
TcvBitmap32Gr* NewCvBitmapGraphic(const std::string& FileName);
TcvBitmap32* NewCvBitmap(const std::string& FileName);

} // namespace zf
