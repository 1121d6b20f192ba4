/*
 * Maps file extensions to the classes that read, write and wrap pictures, and makes bitmaps from
 * that table. A file name goes through FormatForFileName to an entry, whose bitmap class is handed
 * to CreateBitmap32. The table hangs on one global pointer that may be null, so the free routines
 * test it before they look anything up. Whichever of InitBitmapFormats and RegisterBitmapFormat
 * runs first makes it, and DoneBitmapFormats frees it.
 */
#include "imaging/bitmap_formats.h"

#include "framework/named_lock.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "platform/lcl/picture_formats.h"
#include "rtl/string_utils.h"
#include "vector/core/color_text.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBitmapFormat)
ZF_IMPLEMENT_CLASS(TvxBitmapFormats)

TvxBitmapFormats* vxBitmapFormats = nullptr;
// All zero until InitBitmapFormats fills it, so code that reads the filters has to run after that
// call.
TvxColor vxBWFilterColors[8] = {};

namespace {

// The raw pixel format's entry, always the registry's first.
constexpr char CvaPixelsTitle[] = "CVAPIXELS - Corvanta Pixel Format";
constexpr char CvaPixelsExtension[] = ".cvapixels";

// The entry for the file name; raises for an unregistered extension.
TvxBitmapFormat* FormatOrRaise(const std::string& fileName) {
    // Without a registry the lookup counts as failed: the caller gets the same exception as for an
    // unknown extension, never a null entry.
    TvxBitmapFormat* format = vxBitmapFormats ? vxBitmapFormats->FormatForFileName(fileName) : nullptr;
    if (!format) RaiseNoImageHandler(fileName);
    return format;
}

// Holds the registry's lock for a scope, so it is released when FormatOrRaise throws too. Both
// ends read the global pointer afresh, so the registry must be neither made nor freed while one of
// these is alive.
struct TRegistryLock {
    TRegistryLock() {
        if (vxBitmapFormats) vxBitmapFormats->Lock();
    }
    ~TRegistryLock() {
        if (vxBitmapFormats) vxBitmapFormats->Unlock();
    }
    TRegistryLock(const TRegistryLock&) = delete;
    TRegistryLock& operator=(const TRegistryLock&) = delete;
};

} // namespace

// --- entry ---

void TvxBitmapFormat::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TvxBitmapFormat*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Nothing here compares the extension with other entries. If both items belong to one registry
    // they now share it, and FindExtension returns the one with the lower index.
    FBitmapClass = other->FBitmapClass;
    FExtension = other->FExtension;
    FGraphicClass = other->FGraphicClass;
    FID = other->FID;
    FTitle = other->FTitle;
    FVisible = other->FVisible;
}

// --- registry ---

TvxBitmapFormats::TvxBitmapFormats() : TCollection(TvxBitmapFormat::StaticClass()) {
    FLock = Create<TxomCriticalSection>("vxBitmapFormats.Lock");
}

TvxBitmapFormats::~TvxBitmapFormats() {
    Clear();
    FreeAndNil(FLock);
}

TvxBitmapFormat* TvxBitmapFormats::Items(int index) const {
    return static_cast<TvxBitmapFormat*>(TCollection::Items(index));
}

void TvxBitmapFormats::SetItems(int index, TvxBitmapFormat* value) {
    TCollection::SetItems(index, value);
}

void TvxBitmapFormats::Lock() {
    FLock->Acquire();
}

void TvxBitmapFormats::Unlock() {
    FLock->Release();
}

TvxBitmapFormat* TvxBitmapFormats::RegisterFormat(const std::string& Title, const std::string& Extension,
                                                  TvxBitmap32Class BitmapClass,
                                                  TvxBitmap32GrClass GraphicClass, int ID) {
    // The lookup ignores case, so registering ".jpg" when ".JPG" exists reuses that entry and the
    // last registration wins. Visible is not touched, so a hidden format stays hidden.
    TvxBitmapFormat* format = FindExtension(Extension);
    if (!format) {
        format = static_cast<TvxBitmapFormat*>(Add());
        format->SetExtension(AnsiUpperCase(Extension));
    }
    format->SetTitle(Title);
    format->SetBitmapClass(BitmapClass);
    format->SetGraphicClass(GraphicClass);
    format->SetID(ID);
    return format;
}

TvxBitmapFormat* TvxBitmapFormats::FindExtension(const std::string& Extension) const {
    for (int k = 0; k < Count(); ++k)
        if (AnsiSameText(Items(k)->Extension(), Extension)) return Items(k);
    return nullptr;
}

TvxBitmapFormat* TvxBitmapFormats::FormatForFileName(const std::string& FileName) const {
    // The extension keeps its dot, as the entries do. A name without one stops here and cannot
    // match an entry registered with an empty extension.
    const std::string extension = WideExtractFileExt(FileName);
    return extension.empty() ? nullptr : FindExtension(extension);
}

std::string TvxBitmapFormats::FileFilterString() const {
    if (Count() == 0) return TranslateText("All Files") + "|*.*";
    std::string all;
    for (int k = 0; k < Count(); ++k) {
        // Only the combined list skips hidden entries. With a hidden .RAW and a visible .JPG the
        // result is "All Graphics Files|*.JPG|Raw|*.RAW|Jpeg|*.JPG".
        if (!Items(k)->Visible()) continue;
        // Tests the text rather than k, because entry 0 may be hidden and the list must not begin
        // with a semicolon.
        if (!all.empty()) all += ';';
        all += "*" + Items(k)->Extension();
    }
    std::string result = TranslateText("All Graphics Files") + "|" + all;
    for (int k = 0; k < Count(); ++k)
        result += "|" + Items(k)->Title() + "|*" + Items(k)->Extension();
    return result;
}

bool TvxBitmapFormats::UnregisterByID(int ID) {
    bool removed = false;
    // Runs from the end because Delete moves later entries down; going upward would skip the one
    // after each deletion. ID 0 matches whatever RegisterBitmapFormat added, and the raw pixel
    // format too.
    for (int k = Count() - 1; k >= 0; --k) {
        if (Items(k)->ID() != ID) continue;
        Delete(k);
        removed = true;
    }
    return removed;
}

// --- unit routines ---

void RaiseNoImageHandler(const std::string& FileName) {
    throw EInvalidGraphic("No handler for image format " + AnsiUpperCase(WideExtractFileExt(FileName)));
}

void CreateBitmapFormats() {
    // Overwrites the pointer without looking at it, so a caller must first make sure it is null,
    // as both callers here do.
    vxBitmapFormats = Create<TvxBitmapFormats>();
    vxBitmapFormats
        ->RegisterFormat(CvaPixelsTitle, CvaPixelsExtension, TvxBitmap32::StaticClass(),
                         TvxBitmap32Gr::StaticClass(), 0)
        ->SetVisible(false);
}

TvxBitmapFormat* RegisterBitmapFormat(const std::string& Title, const std::string& Extension,
                                      TvxBitmap32Class BitmapClass, TvxBitmap32GrClass GraphicClass) {
    if (!vxBitmapFormats) CreateBitmapFormats();
    return vxBitmapFormats->RegisterFormat(Title, Extension, BitmapClass, GraphicClass, 0);
}

std::string BitmapFilterString() {
    return vxBitmapFormats ? vxBitmapFormats->FileFilterString() : std::string();
}

void vxRegisterGraphicFormats() {
    if (!vxBitmapFormats) return;
    for (int i = 0; i < vxBitmapFormats->Count(); ++i) {
        TvxBitmapFormat* format = vxBitmapFormats->Items(i);
        // The picture class gets extensions without the dot: ".JPG" becomes "JPG". This is a copy,
        // so the entry keeps its dot.
        std::string extension = format->Extension();
        if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
        // Has to come before RegisterFileFormat; afterwards the lookup could find the class just
        // registered and take it out again.
        if (TGraphicClass known = GetGraphicClassForFileExtension(extension))
            TPicture::UnregisterGraphicClass(known);
        TPicture::RegisterFileFormat(extension, format->Title(),
                                     format->GraphicClass() ? format->GraphicClass() : TvxBitmap32Gr::StaticClass());
    }
}

TvxBitmap32* NewVxBitmap(const std::string& FileName) {
    TRegistryLock lock;
    return CreateBitmap32(FormatOrRaise(FileName)->BitmapClass());
}

TvxBitmap32Gr* NewVxBitmapGraphic(const std::string& FileName) {
    TRegistryLock lock;
    TvxBitmap32Class cls = FormatOrRaise(FileName)->BitmapClass();
    // Owned frees the wrapper if creating the bitmap throws. The entry's GraphicClass plays no
    // part here.
    Owned<TvxBitmap32Gr> graphic = MakeOwned<TvxBitmap32Gr>();
    graphic->SetBitmap(CreateBitmap32(cls));
    // SetBitmap does not change the class, so it is set as well; a bitmap made later, say after
    // Delete, is then of the same kind.
    graphic->SetBitmapClass(cls);
    return graphic.release();
}

void InitBitmapFormats() {
    static const char* const filterColors[8] = {"#FF808080", "#FFFF0000", "#FFFFA500", "#FFFFFF00",
                                                "#FF00FF00", "#FF0000FF", "#FF000000", "#FF000000"};
    for (int k = 0; k < 8; ++k)
        vxBWFilterColors[k] = vxStrToColor(filterColors[k]);
    // A registration may have made the registry already; a new one here would lose its entries.
    if (!vxBitmapFormats) CreateBitmapFormats();
}

void DoneBitmapFormats() {
    FreeAndNil(vxBitmapFormats);
}

} // namespace zf
