/*
 * Turns file names into a list of import images and copies data between those images, image items
 * and the component stream. A name first becomes an image item that reads its medium data; that
 * data then fills a new image in the list, which finally takes the marks of a source image if one
 * is given. Each image owns its thumbnail stream and label list from AfterConstruction until
 * BeforeDestruction, so streaming, HasDetails and AssignDetails work only within that span.
 */
#include "import/download_images.h"

#include "catalog/catalog_props.h"
#include "framework/filer.h"
#include "model/image_item.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"

namespace zf {

// Each Default equals the field's initial value in the header. Component streaming leaves out
// values equal to their default, so change both together or an omitted value loads as something
// else.
ZF_PUBLISHED(TDownloadImage) {
    using T = TDownloadImage;
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("MediumName", &T::MediumName, &T::SetMediumName).Kind(tkWString);
    c.Property("MediumType", &T::MediumType, &T::SetMediumType).Default(mtFixed);
    c.Property("MediumSerial", &T::MediumSerial, &T::SetMediumSerial).Default(0);
    c.Property("MediumRef", &T::MediumRef, &T::SetMediumRef).Kind(tkWString);
    c.Property("FileSize", &T::FileSize, &T::SetFileSize).Default(0);
    c.Property("ColorLabel", &T::ColorLabel, &T::SetColorLabel).Kind(tkWString);
    c.Property("Rating", &T::Rating, &T::SetRating).Default(0);
    c.Property("Bookmark", &T::Bookmark, &T::SetBookmark).Default(-1);
    c.Property("Flag", &T::Flag, &T::SetFlag).Default(dfNone);
    c.Property("CatalogLabels", &T::CatalogLabels, &T::SetCatalogLabels);
}

TDownloadImage::TDownloadImage(TCollection* collection) : TXOMObject(collection) {}

TDownloadImage::~TDownloadImage() = default;

void TDownloadImage::AfterConstruction() {
    FThumbStream = new TMemoryStream();
    FCatalogLabels = Create<TCatalogItemProps>(nullptr, citKeyWord, "CatalogLabels");
    SetMarked(true);
    inherited::AfterConstruction();
}

void TDownloadImage::BeforeDestruction() {
    FreeAndNil(FCatalogLabels);
    delete FThumbStream;
    FThumbStream = nullptr;
    inherited::BeforeDestruction();
}

// Copies into the owned list, so the caller keeps value; null leaves the present labels alone.
void TDownloadImage::SetCatalogLabels(TCatalogItemProps* value) {
    if (value) FCatalogLabels->Assign(value);
}

void TDownloadImage::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "ThumbStream",
        [this](TStream* s) {
            // Cleared first so that a shorter thumbnail leaves no tail of the old one; the count 0
            // asks for the whole source, not for no bytes.
            FThumbStream->Clear();
            FThumbStream->CopyFrom(s, 0);
        },
        [this](TStream* s) { s->CopyFrom(FThumbStream, 0); }, FThumbStream->Size() > 0);
}

// The unset values are rating 0 and bookmark -1, so bookmark 0 counts as a mark. An unmarked image
// yields false even with rating 5.
bool TDownloadImage::HasDetails() const {
    return Marked() && (FRating != 0 || !FColorLabel.empty() || FBookmark != -1 || FCatalogLabels->Count() > 0 ||
                        FFlag != dfNone);
}

void TDownloadImage::AssignDetails(TDownloadImage* source) {
    if (!source) return;
    // The link makes MadeFrom return the source's GUID, while this image keeps its own GUID, file
    // name and medium.
    SetSourceGUID(source->GUID());
    FColorLabel = source->FColorLabel;
    FRating = source->FRating;
    FBookmark = source->FBookmark;
    FFlag = source->FFlag;
    SetMarked(source->Marked());
    FCatalogLabels->Assign(source->FCatalogLabels);
}

void TDownloadImage::AssignToImageItem(TImageItem* item) const {
    if (!item) return;
    item->SetGUID(GUID());
    item->SetFileName(FFileName);
    item->SetMediumType(FMediumType);
    item->SetMediumName(FMediumName);
    item->SetMediumSerial(FMediumSerial);
}

// Takes over the item's GUID as well, unlike AddDescribed, which leaves the new image's identity
// alone. The user's marks stay unchanged.
void TDownloadImage::AssignFromImageItem(TImageItem* item) {
    if (!item) return;
    SetGUID(item->GUID());
    FFileName = item->FileName();
    FMediumType = item->MediumType();
    FMediumName = item->MediumName();
    FMediumSerial = item->MediumSerial();
}

// --- TDownloadImages ----------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TDownloadImages)

TDownloadImages::TDownloadImages(TPersistent* owner, const std::string& name)
    : TXOMClass(TDownloadImage::StaticClass(), owner, name) {
    // New images start marked.
    SetMarked(true);
}

TDownloadImage* TDownloadImages::Items(int index) const {
    return static_cast<TDownloadImage*>(TXOMClass::Items(index));
}

void TDownloadImages::Assign(TPersistent* source) {
    TXOMClass::Assign(source);
    // Pairs images by position and stops at the shorter list; a source of another class gets only
    // the inherited copy.
    if (auto* other = dynamic_cast<TDownloadImages*>(source); other && other != this)
        for (int i = 0; i < Count() && i < other->Count(); ++i) Items(i)->SetMarked(other->Items(i)->Marked());
}

// Linear search: with duplicate names the first image wins, and null means no match.
TDownloadImage* TDownloadImages::FindByFileName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FileName() == name) return Items(i);
    return nullptr;
}

// Appends to list without clearing it, so names already there remain.
void TDownloadImages::FileNamesToList(TStrings* list, bool onlyMarked) const {
    for (int i = 0; i < Count(); ++i)
        if (!onlyMarked || Items(i)->Marked()) list->Add(Items(i)->FileName());
}

void TDownloadImages::ToNameValueList(TStrings* list, bool onlyMarked) const {
    for (int i = 0; i < Count(); ++i)
        if (!onlyMarked || Items(i)->Marked()) list->Add(Items(i)->GUID() + "=" + Items(i)->FileName());
}

// An image without a Source link matches its own GUID, so the original is listed together with the
// images made from it, marked or not.
void TDownloadImages::FileNamesForSource(const std::string& sourceGUID, TStrings* list) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->MadeFrom() == sourceGUID) list->Add(Items(i)->FileName());
}

void TDownloadImages::AddFiles(TDownloadImage* source, const TStrings* names) {
    AddDescribedFiles(source, DescribeFiles(names));
}

namespace {

Owned<TImageItem> DescribeFile(const std::string& name) {
    Owned<TImageItem> item(Create<TImageItem>(nullptr));
    // The name must be set before the update, which has nothing else to tell it which file to look
    // at.
    item->SetFileName(name);
    item->UpdateFileInfoBase();
    return item;
}

// The cast holds because the list's constructor registers TDownloadImage as its item class. File
// size and MediumRef are not filled in here and keep their initial values.
TDownloadImage* AddDescribed(TDownloadImages* list, const TImageItem* item) {
    auto* image = static_cast<TDownloadImage*>(list->Add());
    image->SetFileName(item->FileName());
    image->SetMediumType(item->MediumType());
    image->SetMediumName(item->MediumName());
    image->SetMediumSerial(item->MediumSerial());
    return image;
}

} // namespace

TDownloadImage* TDownloadImages::AddFileName(const std::string& name) {
    return AddDescribed(this, DescribeFile(name).get());
}

// Keeps the order of names and any duplicates; a null list gives an empty result, so AddFiles then
// adds nothing.
std::vector<Owned<TImageItem>> TDownloadImages::DescribeFiles(const TStrings* names) {
    std::vector<Owned<TImageItem>> files;
    if (!names) return files;
    files.reserve(static_cast<size_t>(names->Count()));
    for (int i = 0; i < names->Count(); ++i) files.push_back(DescribeFile(names->Strings(i)));
    return files;
}

// Every image added in one call links to the same source; without a source the images get no link
// and keep their initial marks.
void TDownloadImages::AddDescribedFiles(TDownloadImage* source, const std::vector<Owned<TImageItem>>& files) {
    for (const Owned<TImageItem>& file : files) {
        TDownloadImage* image = AddDescribed(this, file.get());
        if (source) image->AssignDetails(source);
    }
}

} // namespace zf
