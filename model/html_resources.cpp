/*
 * Keeps the bytes of a named resource in one memory stream and moves them between files, the
 * clipboard, an object stream and a picture. The stream exists from AfterConstruction to
 * BeforeDestruction, and the methods between use it without a test. Its position is shared by
 * everyone who gets the stream, so text and picture reading rewind it first. The extension, not
 * the content, chooses the picture format, so data and extension have to change together. Data
 * that cannot be shown end in a blank placeholder instead of an error.
 */
#include "model/html_resources.h"

#include <filesystem>

#include "framework/filer.h"
#include "framework/safe_file.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "model/model_unit.h"
#include "platform/lcl/clipboard.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace fs = std::filesystem;

ZF_PUBLISHED(THTMLResource) {
    using T = THTMLResource;
    c.Property("ResourceName", &T::ResourceName, &T::SetResourceName);
    c.Property("HashKey", &T::HashKey, &T::SetHashKey);
    c.Property("DisplayHeight", &T::DisplayHeight, &T::SetDisplayHeight);
    c.Property("Extension", &T::Extension, &T::SetExtension);
    c.Property("TagString", &T::TagString, &T::SetTagString);
    c.Property("StreamSize", &T::StreamSize);
}
ZF_IMPLEMENT_CLASS(THTMLResources)

namespace {

void ShowPlaceholder(TvxBitmap32Gr* Picture) {
    Picture->Clear();
    Picture->NewImage(32, 32);
}

// The graphic for the extension loaded from the data; false when it shows nothing.
bool LoadGraphic(TMemoryStream* data, const std::string& extension, TvxBitmap32Gr* Picture) {
    // The format is looked up by file name, so the extension ".png" is turned into the name
    // "*.png".
    auto graphic = Owned<TvxBitmap32Gr>(NewVxBitmapGraphic("*" + extension));
    data->SetPosition(0);
    graphic->LoadFromStream(data);
    if (graphic->IsEmpty()) return false;
    Picture->Assign(graphic.get());
    return Picture->Width() > 0 && Picture->Height() > 0;
}

} // namespace

void THTMLResource::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FStream = Create<TMemoryStream>();
}

void THTMLResource::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FStream);
    FreeAndNil(FOwnedData);
}

void THTMLResource::SetOwnedData(TObject* value) {
    // Setting the same object again must not reach the Free below, which would destroy the object
    // just kept.
    if (value == FOwnedData) return;
    TObject* old = FOwnedData;
    // The new pointer is in place before the old object is freed, so code run by that destructor
    // no longer finds the old one here.
    FOwnedData = value;
    if (old) old->Free();
}

void THTMLResource::SetHashKey(const std::string& value) {
    FHashKey = value;
    for (char& ch : FHashKey)
        if (ch == '\0') ch = '\1';
}

int64_t THTMLResource::StreamSize() const { return FStream->Size(); }

void THTMLResource::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "ResourceData",
        [this](TStream* stream) {
            // Cleared first, so that reading into a used resource starts from an empty stream.
            FStream->Clear();
            FStream->LoadFromStream(stream);
        },
        [this](TStream* stream) { FStream->SaveToStream(stream); }, true);
}

void THTMLResource::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    auto* other = dynamic_cast<THTMLResource*>(source);
    // The check for itself matters: the stream is cleared before it is copied, so a
    // self-assignment would lose the bytes.
    if (!other || other == this) return;
    // FData and FOwnedData stay as they are. A copied FOwnedData pointer would have two owners,
    // and both would free it.
    FResourceName = other->FResourceName;
    FHashKey = other->FHashKey;
    FDisplayHeight = other->FDisplayHeight;
    FExtension = other->FExtension;
    FTagString = other->FTagString;
    FStream->Clear();
    other->FStream->SaveToStream(FStream);
    FStream->SetPosition(0);
}

std::string THTMLResource::StringValue() const {
    auto lines = MakeOwned<TStringList>();
    // The position may be anywhere after earlier use; without the rewind the text could start in
    // the middle.
    FStream->SetPosition(0);
    lines->LoadFromStream(FStream);
    return lines->Text();
}

bool THTMLResource::Load(const std::string& FileName) {
    std::error_code error;
    if (!fs::is_regular_file(FileName, error)) return false;
    auto file = MakeOwned<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
    FStream->Clear();
    FStream->LoadFromStream(file.get());
    const fs::path path(FileName);
    FExtension = path.extension().string();
    // A name set earlier wins over the file's. With no name set, "img/logo.png" gives the name
    // "logo" and the extension ".png".
    if (FResourceName.empty()) FResourceName = path.stem().string();
    return true;
}

bool THTMLResource::Save(const std::string& FileName) {
    try {
        const fs::path folder = fs::path(FileName).parent_path();
        // This overload throws when the folder cannot be made, which the handler below turns into
        // false.
        if (!folder.empty()) fs::create_directories(folder);
        // A killed write leaves the old file or the whole new one.
        SafeReplaceFile(FileName, [this](TStream* stream) { FStream->SaveToStream(stream); }, false);
        return fs::exists(FileName);
    } catch (...) {
        return false;
    }
}

void THTMLResource::Store(const std::string& Folder, const std::string& Prefix, std::string& FileName) {
    std::string folder = Folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // Folder "out", prefix "a_", name "logo" and extension ".png" give "out/a_logo.png". An empty
    // folder adds no slash, so the path stays relative.
    FileName = folder + Prefix + FResourceName + FExtension;
    if (!Save(FileName)) FileName.clear();
}

bool THTMLResource::Paste() {
    // PNG is tried before BMP, and the first format that the clipboard delivers is the one used.
    for (const char* format : {CF_PNG, CF_BMP}) {
        std::string data;
        if (!Clipboard()->GetFormat(format, data)) continue;
        auto source = MakeOwned<TMemoryStream>();
        source->Write(data.data(), int64_t(data.size()));
        source->SetPosition(0);
        auto picture = Owned<TvxBitmap32Gr>(NewVxBitmapGraphic(format == std::string(CF_PNG) ? "*.png" : "*.bmp"));
        picture->LoadFromStream(source.get());
        auto jpeg = Owned<TvxBitmap32Gr>(NewVxBitmapGraphic("*.jpg"));
        jpeg->Assign(picture.get());
        auto bytes = MakeOwned<TMemoryStream>();
        jpeg->SaveToStream(bytes.get());
        // The old bytes are dropped only after the JPEG is complete, so an exception while
        // decoding or encoding leaves the resource unchanged.
        FStream->Clear();
        bytes->SaveToStream(FStream);
        FStream->SetPosition(0);
        FExtension = ".jpg";
        return true;
    }
    return false;
}

void THTMLResource::EnumPicture(TvxBitmap32Gr* Picture) {
    if (!Picture) return;
    Picture->Clear();
    // An exception from a damaged picture is swallowed here, so it ends at the placeholder just
    // like an unknown format.
    try {
        if (FStream->Size() > 0 && HasImageFormat("*" + FExtension) && LoadGraphic(FStream, FExtension, Picture))
            return;
    } catch (...) {
    }
    ShowPlaceholder(Picture);
}

THTMLResources::THTMLResources(TPersistent* owner, const std::string& name)
    : TXOMClass(THTMLResource::StaticClass(), owner, name) {}

THTMLResource* THTMLResources::Items(int index) const { return static_cast<THTMLResource*>(TXOMClass::Items(index)); }

THTMLResource* THTMLResources::Add() { return static_cast<THTMLResource*>(TXOMClass::Add()); }

THTMLResource* THTMLResources::FindResource(const std::string& Name) {
    // The loop ends through its condition and not through a return, so the list is unlocked
    // whether or not a match was found.
    LockList();
    THTMLResource* found = nullptr;
    for (int i = 0; i < Count() && !found; ++i)
        if (SameText(Items(i)->ResourceName(), Name)) found = Items(i);
    UnLockList();
    return found;
}

void THTMLResources::Store(const std::string& Folder) {
    std::string ignored;
    // A resource that cannot be written only empties the ignored name; the remaining ones are
    // still stored.
    for (int i = 0; i < Count(); ++i) Items(i)->Store(Folder, "", ignored);
}

void EnumResourcePicture(THTMLResource* Resource, TvxBitmap32Gr* Picture) {
    if (!Resource || !Picture) return;
    Picture->Clear();
    const std::string kind = "*" + Resource->Extension();
    try {
        if (Resource->StreamSize() > 0 && IsSupportedImageFile(kind)) {
            if (LoadGraphic(Resource->Stream(), Resource->Extension(), Picture)) return;
            // Some readers take only files: a private temporary copy, removed at once.
            const std::string folder = MakePrivateTempFolder("resource");
            const std::string file = folder + "picture" + Resource->Extension();
            // The destructor removes the folder on each way out of the block, including the early
            // return and an exception. The error code form keeps the removal itself from throwing
            // for file system errors.
            struct Remove {
                std::string Folder;
                ~Remove() {
                    std::error_code e;
                    fs::remove_all(Folder, e);
                }
            } remove{folder};
            if (Resource->Save(file)) {
                auto graphic = Owned<TvxBitmap32Gr>(NewVxBitmapGraphic(kind));
                graphic->LoadFromFile(file);
                Picture->Assign(graphic.get());
                if (Picture->Width() > 0 && Picture->Height() > 0) return;
            }
        }
    } catch (...) {
    }
    ShowPlaceholder(Picture);
}

bool HasImageFormat(const std::string& FileName) {
    // Without a registry the answer is false, and EnumPicture then shows the placeholder.
    return vxBitmapFormats && vxBitmapFormats->FormatForFileName(FileName) != nullptr;
}

} // namespace zf
