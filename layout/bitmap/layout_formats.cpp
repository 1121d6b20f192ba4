/*
 * Maps file extensions to bitmap and graphic classes in one process-wide registry, and creates
 * empty bitmaps or graphic wrappers from a file name. The first registration creates the registry.
 * A lookup cuts the extension from the name, finds its item and instantiates that item's bitmap
 * class, all under the registry lock. Once the registry is freed, lookups throw until something is
 * registered again.
 */
#include "layout/bitmap/layout_formats.h"

#include "framework/wide_file.h"
#include "layout/bitmap/layout_graphic.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvBitmapFormat)
ZF_IMPLEMENT_CLASS(TcvBitmapFormats)

TcvBitmapFormats* cvBitmapFormats = nullptr;

TcvBitmapFormats::TcvBitmapFormats() : TCollection(TcvBitmapFormat::StaticClass()) {}

TcvBitmapFormat* TcvBitmapFormats::Items(int index) const {
    return static_cast<TcvBitmapFormat*>(TCollection::Items(index));
}

TcvBitmapFormat* TcvBitmapFormats::RegisterFormat(const std::string& Description, const std::string& Extension,
                                                  TClass BitmapClass, TClass GraphicClass) {
    // The extension is the key: registering it again overwrites the existing item's description
    // and classes, so the last registration wins.
    TcvBitmapFormat* item = FindExtension(Extension);
    if (!item) {
        item = static_cast<TcvBitmapFormat*>(Add());
        item->SetExtension(AnsiUpperCase(Extension));
    }
    item->SetDescription(Description);
    item->SetBitmapClass(BitmapClass);
    item->SetGraphicClass(GraphicClass);
    return item;
}

// Compares whole strings ignoring case, so an extension must be registered in the form
// WideExtractFileExt returns.
TcvBitmapFormat* TcvBitmapFormats::FindExtension(const std::string& Extension) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Extension(), Extension)) return Items(i);
    return nullptr;
}

void RegisterCvBitmapFormat(const std::string& Description, const std::string& Extension, TClass BitmapClass,
                            TClass GraphicClass) {
    if (!cvBitmapFormats) cvBitmapFormats = Create<TcvBitmapFormats>();
    cvBitmapFormats->RegisterFormat(Description, Extension, BitmapClass, GraphicClass);
}

void DoneCvBitmapFormats() {
    FreeAndNil(cvBitmapFormats);
}

TcvBitmapFormat* CvFormatForFileName(const std::string& FileName) {
    const std::string ext = WideExtractFileExt(FileName);
    TcvBitmapFormat* format = cvBitmapFormats ? cvBitmapFormats->FindExtension(ext) : nullptr;
    if (!format) {
        std::string upper = ext;
        // Changes ASCII letters only, leaving other bytes as they are; the result serves just the
        // message.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        throw Exception("No handler for image format " + upper);
    }
    return format;
}

namespace {

// Runs make under the registry lock (when there is a registry), released on every path.
template <class F>
auto Locked(F make) {
    if (!cvBitmapFormats) return make();
    struct TUnlock {
        TcvBitmapFormats* formats;
        ~TUnlock() { formats->Unlock(); }
    };
    cvBitmapFormats->Lock();
    // Keeps its own pointer, so the registry that was locked is the one unlocked, also when make
    // throws for an unknown extension.
    TUnlock unlock{cvBitmapFormats};
    return make();
}

} // namespace

TcvBitmap32Gr* NewCvBitmapGraphic(const std::string& FileName) {
    return Locked([&] {
        TcvBitmapFormat* format = CvFormatForFileName(FileName);
        // Owned until release, so a throw in the steps below frees it; afterwards the caller owns
        // it.
        auto graphic = MakeOwned<TcvBitmap32Gr>();
        graphic->SetBitmapClass(format->BitmapClass());
        graphic->SetBitmap(As<TcvBitmap32>(CreateInstance(format->BitmapClass())));
        return graphic.release();
    });
}

TcvBitmap32* NewCvBitmap(const std::string& FileName) {
    return Locked([&] { return As<TcvBitmap32>(CreateInstance(CvFormatForFileName(FileName)->BitmapClass())); });
}

} // namespace zf
