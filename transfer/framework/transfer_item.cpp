/*
 * Gives a transfer item its nested objects, its rule for photo or video, and its text form. Saving
 * and loading lend the live item to a short-lived TTransferItemModel, which streams the published
 * properties, and take it back before the model is destroyed. The item list adds entries through
 * the same SetFile that single items use.
 */
#include "transfer/framework/transfer_item.h"

#include "framework/element_tree.h"
#include "helpers/files/public_functions.h"
#include "rtl/string_list.h"
#include "transfer/framework/xom_areas.h"

namespace zf {

// These properties make up the text form. Data is not among them, so the caller's object does not
// travel with a saved item.
ZF_PUBLISHED(TTransferItem) {
    using T = TTransferItem;
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("Title", &T::Title, &T::SetTitle).Kind(tkWString);
    c.Property("Description", &T::Description, &T::SetDescription).Kind(tkWString);
    c.Property("Copyright", &T::Copyright, &T::SetCopyright).Kind(tkWString);
    c.Property("Tags", &T::Tags, &T::SetTags);
    c.Property("Settings", &T::Settings, &T::SetSettings);
    c.Property("Areas", &T::Areas, &T::SetAreas);
    // SetFileName picks the type from the extension, so a type that differs from that guess has to
    // be set after the name.
    c.Property("ItemType", &T::ItemType, &T::SetItemType);
    c.Property("RemoteID", &T::RemoteID, &T::SetRemoteID);
    c.Property("DeleteFileAfterTransfer", &T::DeleteFileAfterTransfer, &T::SetDeleteFileAfterTransfer);
}

// The nested objects must exist before a setter or a load runs, since both copy into them without
// a null check.
void TTransferItem::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FTags = Create<TStringList>();
    FSettings = Create<TcvElement>(nullptr);
    FAreas = Create<TxomAreas>(nullptr);
}

// Frees what AfterConstruction made. FData belongs to the caller and is left alone.
void TTransferItem::BeforeDestruction() {
    FreeAndNil(FSettings);
    FreeAndNil(FAreas);
    FreeAndNil(FTags);
    TXOMObject::BeforeDestruction();
}

// The early return keeps a type that was set by hand: a "a.jpg" marked titVideo stays a video when
// "a.jpg" is set again, but becomes a photo with "b.jpg".
void TTransferItem::SetFileName(const std::string& value) {
    if (value == FFileName) return;
    FFileName = value;
    FItemType = IsVideoFile(value) ? titVideo : titPhoto;
}

// Like the two setters below, copies the content into the item's own object; the caller keeps the
// one passed in.
void TTransferItem::SetTags(TStringList* value) {
    FTags->Assign(value);
}
void TTransferItem::SetSettings(TcvElement* value) {
    FSettings->Assign(value);
}
void TTransferItem::SetAreas(TxomAreas* value) {
    FAreas->Assign(value);
}

// The model takes this item itself instead of a copy, and the item it was born with is freed. Its
// destructor frees whatever it holds, so a new item has to take this one's place on the normal and
// on the failing path; otherwise saving would delete the item being saved.
std::string TTransferItem::SaveToText() {
    auto model = MakeOwned<TTransferItemModel>(nullptr);
    TTransferItem* own = model->ExchangeItem(this);
    own->Free();
    std::string text;
    try {
        text = model->AsString();
    } catch (...) {
        model->ExchangeItem(Create<TTransferItem>(nullptr));
        throw;
    }
    model->ExchangeItem(Create<TTransferItem>(nullptr));
    return text;
}

// Reads straight into this item, with the same exchange as in SaveToText. If FromString throws,
// the item is taken back but not restored to its former values.
void TTransferItem::LoadFromText(const std::string& text) {
    auto model = MakeOwned<TTransferItemModel>(nullptr);
    model->ExchangeItem(this)->Free();
    try {
        model->FromString(text);
    } catch (...) {
        model->ExchangeItem(Create<TTransferItem>(nullptr));
        throw;
    }
    model->ExchangeItem(Create<TTransferItem>(nullptr));
}

void TTransferItem::SetFile(const std::string& fileName, TObject* data, bool deleteFileAfterTransfer) {
    SetFileName(fileName);
    FData = data;
    FDeleteFileAfterTransfer = deleteFileAfterTransfer;
}

ZF_IMPLEMENT_CLASS(TTransferItems)

TTransferItems::TTransferItems(TPersistent* owner, const std::string& name)
    : TXOMClass(TTransferItem::StaticClass(), owner, name) {}

TTransferItem* TTransferItems::Items(int index) const {
    return static_cast<TTransferItem*>(TXOMClass::Items(index));
}

TTransferItem* TTransferItems::AddFile(const std::string& fileName, TObject* data,
                                       bool deleteFileAfterTransfer) {
    // The cast relies on the constructor, which names TTransferItem as the class of the list's
    // entries.
    auto* item = static_cast<TTransferItem*>(Add());
    item->SetFile(fileName, data, deleteFileAfterTransfer);
    return item;
}

TTransferItem* TTransferItems::AddFile(const std::string& fileName, bool deleteFileAfterTransfer) {
    return AddFile(fileName, nullptr, deleteFileAfterTransfer);
}

ZF_PUBLISHED(TTransferItemModel) {
    using T = TTransferItemModel;
    c.Property("Item", &T::Item, &T::SetItem);
}

// The model starts with an item of its own, so SetItem has a target to copy into and ExchangeItem
// has one to return.
TTransferItemModel::TTransferItemModel(TComponent* owner) : TXOMModel(owner) {
    FItem = Create<TTransferItem>(nullptr);
}

TTransferItemModel::~TTransferItemModel() {
    FreeAndNil(FItem);
}

void TTransferItemModel::SetItem(TTransferItem* value) {
    FItem->Assign(value);
}

// Frees nothing: the item handed in becomes the one the destructor frees, and the returned one
// passes to the caller.
TTransferItem* TTransferItemModel::ExchangeItem(TTransferItem* item) {
    TTransferItem* previous = FItem;
    FItem = item;
    return previous;
}

} // namespace zf
