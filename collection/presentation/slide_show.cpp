#include "collection/presentation/slide_show.h"

#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TSlideShowItem) {
    using T = TSlideShowItem;
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
}

TSlideShowItem::TSlideShowItem(TCollection* collection) : TCVAObject(collection) {}

void TSlideShowItem::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FImageItem = Create<TImageItem>();
}

void TSlideShowItem::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FImageItem);
}

ZF_IMPLEMENT_CLASS(TSlideShowItems)

TSlideShowItems::TSlideShowItems(TPersistent* owner) : TCVAClass(TSlideShowItem::StaticClass(), owner) {}

TSlideShowItem* TSlideShowItems::FindFileName(const std::string& fileName) {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->FileName(), fileName)) return Items(i);
    return nullptr;
}

} // namespace zf
