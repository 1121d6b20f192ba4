#pragma once
// TPngImageCollectionItem: a collection item that keeps one PNG picture under a name, for named pictures
// streamed with a form or component. The item owns its picture object for its whole life: setting the
// picture copies the content into it. The translator never translates the item's Name.

#include <string>

#include "rtl/collection.h"

namespace zf {

class TvxPNGBitmap;

class TPngImageCollectionItem : public TCollectionItem {
    ZF_CLASS(TPngImageCollectionItem, TCollectionItem)
public:
    explicit TPngImageCollectionItem(TCollection* collection = nullptr);
    ~TPngImageCollectionItem() override;
    // Names the item "PngImage" and its index once it is in its collection (-1 without one).
    void AfterConstruction() override;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& value) { FName = value; }
    virtual TvxPNGBitmap* GetPngImage() const { return FPngImage; }
    // Copies value's content into the item's own picture and tells the collection of the change.
    virtual void SetPngImage(TvxPNGBitmap* value);
    TvxPNGBitmap* PngImage() const { return GetPngImage(); }
    void SetPngImageProperty(TvxPNGBitmap* value) { SetPngImage(value); }

    std::string DisplayName() const override { return FName; }

protected:
    // Into another item: its name, then its picture through its SetPngImage. Any other target: nothing.
    void AssignTo(TPersistent* dest) override;

private:
    std::string FName;
    TvxPNGBitmap* FPngImage;
};

// Tells the translator never to translate the items' Name; called once at start.
void InitPngImageList();

} // namespace zf
