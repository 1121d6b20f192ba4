#pragma once
// Slides of a slide show: each slide names its picture file and carries a picture item of its own.

#include <string>

#include "model/image_item.h"
#include "model/model_base.h"

namespace zf {

class TSlideShowItem : public TCVAObject {
    ZF_CLASS(TSlideShowItem, TCVAObject)
public:
    explicit TSlideShowItem(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    // Owned, always present.
    TImageItem* ImageItem() const { return FImageItem; }

private:
    std::string FFileName;
    TImageItem* FImageItem = nullptr;
};

class TSlideShowItems : public TCVAClass {
    ZF_CLASS(TSlideShowItems, TCVAClass)
public:
    explicit TSlideShowItems(TPersistent* owner = nullptr);

    using TCVAClass::Items;
    TSlideShowItem* Items(int index) { return static_cast<TSlideShowItem*>(TCVAClass::Items(index)); }
    // The first slide of that file, ignoring case.
    TSlideShowItem* FindFileName(const std::string& fileName);
};

} // namespace zf
