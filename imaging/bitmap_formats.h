#pragma once
// The registry of picture file formats: one entry per file extension with a title, the TvxBitmap32
// descendant that reads and writes the format and its graphic wrapper class. The rest of the program asks
// it for a bitmap of the right class for a file name and for the filter text of its file dialogs.
//
// A format plug-in registers its extensions from its Init routine, once per extension:
//
//   RegisterBitmapFormat("JPG - Joint Photographic Experts Group", ".jpg",
//                        TvxJPEGBitmap::StaticClass(), TvxJPEGGraphic::StaticClass());
//
// The registry is made by InitBitmapFormats or by the first registration, whichever comes first; it always
// begins with the raw pixel format (".cvapixels", kept out of "All Graphics Files").

#include <string>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "rtl/collection.h"

namespace zf {

class TxomCriticalSection;

class TvxBitmapFormat : public TCollectionItem {
    ZF_CLASS(TvxBitmapFormat, TCollectionItem)
public:
    explicit TvxBitmapFormat(TCollection* collection = nullptr) : TCollectionItem(collection) {}
    // Another format's title, extension, classes, ID and visibility.
    void Assign(TPersistent* Source) override;

    TvxBitmap32Class BitmapClass() const { return FBitmapClass; }
    void SetBitmapClass(TvxBitmap32Class value) { FBitmapClass = value; }
    // With the leading dot, upper case (".JPG").
    const std::string& Extension() const { return FExtension; }
    void SetExtension(const std::string& value) { FExtension = value; }
    // nullptr: TvxBitmap32Gr serves.
    TvxBitmap32GrClass GraphicClass() const { return FGraphicClass; }
    void SetGraphicClass(TvxBitmap32GrClass value) { FGraphicClass = value; }
    // The registration tag (0 for built-in formats); hides the collection item's own numbering, which the
    // registry does not use.
    int ID() const { return FID; }
    void SetID(int value) { FID = value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    // False keeps the extension out of "All Graphics Files"; the format keeps its own filter entry.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }

private:
    TvxBitmap32Class FBitmapClass = nullptr;
    std::string FExtension;
    TvxBitmap32GrClass FGraphicClass = nullptr;
    int FID = 0;
    std::string FTitle;
    bool FVisible = true;
};

class TvxBitmapFormats : public TCollection {
    ZF_CLASS(TvxBitmapFormats, TCollection)
public:
    TvxBitmapFormats();
    ~TvxBitmapFormats() override;

    TvxBitmapFormat* Items(int index) const;
    void SetItems(int index, TvxBitmapFormat* value);

    // The registry's lock; NewVxBitmap and NewVxBitmapGraphic hold it while they look up and create.
    virtual void Lock();
    virtual void Unlock();

    // Updates the entry of the extension in place (keeping its place and Visible) or appends a new one with
    // the extension in upper case; then sets title, classes and ID. Returns the entry.
    virtual TvxBitmapFormat* RegisterFormat(const std::string& Title, const std::string& Extension,
                                            TvxBitmap32Class BitmapClass, TvxBitmap32GrClass GraphicClass,
                                            int ID);
    // The first entry whose extension equals Extension (with its dot) ignoring case; nullptr when none.
    TvxBitmapFormat* FindExtension(const std::string& Extension) const;
    // FindExtension of the file name's extension.
    TvxBitmapFormat* FormatForFileName(const std::string& FileName) const;
    // "All Graphics Files|*.A;*.B|Title A|*.A|Title B|*.B" (visible entries in the first list, every entry
    // after it); "All Files|*.*" for an empty registry. The two fixed names are translated.
    std::string FileFilterString() const;
    // Frees every entry of that ID; true when one was removed.
    bool UnregisterByID(int ID);

private:
    TxomCriticalSection* FLock = nullptr;
};

// The one registry; nullptr before InitBitmapFormats or the first registration, and after DoneBitmapFormats.
extern TvxBitmapFormats* vxBitmapFormats;

// Makes vxBitmapFormats with its first entry, the raw pixel format.
void CreateBitmapFormats();
// Makes the registry when there is none, then RegisterFormat with ID 0.
TvxBitmapFormat* RegisterBitmapFormat(const std::string& Title, const std::string& Extension,
                                      TvxBitmap32Class BitmapClass, TvxBitmap32GrClass GraphicClass);
// FileFilterString of the registry; "" without one.
std::string BitmapFilterString();
// Makes every registered format known to the picture class's file formats (platform/lcl): an extension the
// picture class already gave to another graphic class takes that class out with all its extensions; each is
// registered with its title and graphic class (TvxBitmap32Gr when it has none).
void vxRegisterGraphicFormats();
// A new bitmap of the class registered for the file name's extension ("*.png" chooses by extension alone);
// the caller owns it. Raises EInvalidGraphic "No handler for image format .EXT" for an unregistered one.
TvxBitmap32* NewVxBitmap(const std::string& FileName);
// A plain TvxBitmap32Gr holding a new bitmap of that class, BitmapClass set to it; the caller owns it.
TvxBitmap32Gr* NewVxBitmapGraphic(const std::string& FileName);

// Raises EInvalidGraphic "No handler for image format " + the file name's extension in upper case.
[[noreturn]] void RaiseNoImageHandler(const std::string& FileName);

// The start of the picture library: parses the filter colours and makes the registry when none exists yet.
// Call once at program start, before the format plug-ins' Init.
void InitBitmapFormats();
// Frees the registry and its entries.
void DoneBitmapFormats();

// The colours of the black-and-white conversion's filters: grey, red, orange, yellow, green, blue, black,
// black (straight $AARRGGBB); set by InitBitmapFormats.
extern TvxColor vxBWFilterColors[8];

} // namespace zf
