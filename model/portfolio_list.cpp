/*
 * Gives each list entry a portfolio object of its own and passes the entry's published properties
 * through to it. The portfolio is created after construction and freed before destruction, and the
 * accessors tolerate a null one. Lookup by GUID walks the entries in order.
 */
#include "model/portfolio_list.h"

#include "model/portfolio.h"

namespace zf {

ZF_PUBLISHED(TImageModelItem) {
    using T = TImageModelItem;
    c.Property("Hierarchical", &T::Hierarchical, &T::SetHierarchical);
    c.Property("CreatedAt", &T::CreatedAt).TypeName("TDateTime");
    c.Property("ModelName", &T::ModelName, &T::SetModelName).Kind(tkWString);
    // The portfolio travels as one string: AsString writes it, FromString reads it back.
    c.Property("ModelData", &T::ModelData, &T::SetModelData);
}
ZF_IMPLEMENT_CLASS(TImageModelItems)

void TImageModelItem::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FModel = Create<TImageModel>();
    FModel->Galleries()->Clear();
}

void TImageModelItem::BeforeDestruction() {
    // Leaves FModel null, so the getters answer 0 or an empty text while the base class tears
    // down.
    FreeAndNil(FModel);
    TCVAObject::BeforeDestruction();
}

TDateTime TImageModelItem::CreatedAt() const { return FModel ? FModel->CreatedAt() : 0; }

std::string TImageModelItem::ModelName() const { return FModel ? FModel->ModelName() : std::string(); }

void TImageModelItem::SetModelName(const std::string& value) {
    if (FModel) FModel->SetModelName(value);
}

std::string TImageModelItem::ModelData() const { return FModel ? FModel->AsString() : std::string(); }

void TImageModelItem::SetModelData(const std::string& value) {
    if (FModel) FModel->FromString(value);
}

TImageModelItems::TImageModelItems(TPersistent* owner, const std::string& name)
    : TCVAClass(TImageModelItem::StaticClass(), owner, name) {}

TImageModelItem* TImageModelItems::Items(int index) const {
    return static_cast<TImageModelItem*>(TCVAClass::Items(index));
}

TImageModelItem* TImageModelItems::FindModelGUID(const std::string& guid) const {
    TImageModelItem* found = nullptr;
    // There is no early exit: with the same GUID at 1 and 4, entry 4 is returned. Entries without
    // a portfolio are skipped.
    for (int i = 0; i < Count(); ++i)
        if (TImageModel* model = Items(i)->Model(); model && model->GUID() == guid) found = Items(i);
    return found;
}

TImageModel* TImageModelItems::FindModelWithGUID(const std::string& guid) const {
    TImageModelItem* item = FindModelGUID(guid);
    return item ? item->Model() : nullptr;
}

} // namespace zf
