#pragma once
// Named bitmaps: NamedBitmapRegistry, the process-wide list through which materials find a texture by name;
// TdxBitmapList, a component with a streamed collection of named bitmaps (TdxBitmapStream items).
//
// Every source of named bitmaps (bitmap list items, bitmap objects of scenes, buffer layers) enters the
// registry with an empty name when made, renames its own entry, and leaves when freed. Entries are appended,
// so of two sources with one name the first registered wins.

#include <string>

#include "rtl/collection.h"
#include "rtl/component.h"
#include "rtl/string_list.h"

namespace zf {

class TdxBitmap;

// A registry entry's object that provides a bitmap.
class IdxNamedBitmap {
public:
    virtual TdxBitmap* NamedBitmap() = 0;

protected:
    ~IdxNamedBitmap() = default;
};

// Names compare without regard to case; nullptr until the first source enters.
extern TStringList* NamedBitmapRegistry;

void dxEnterBitmapRegistry(TObject* ASource);
void dxRenameInBitmapRegistry(TObject* ASource, const std::string& AName);
void dxLeaveBitmapRegistry(TObject* ASource);
// The bitmap of the first entry named AName; nullptr for none, an empty name or no registry.
TdxBitmap* dxFindNamedBitmap(const std::string& AName);
// The kit's end.
void dxFreeBitmapRegistry();

class TdxBitmapStream : public TCollectionItem, public IdxNamedBitmap {
    ZF_CLASS(TdxBitmapStream, TCollectionItem)
public:
    explicit TdxBitmapStream(TCollection* ACollection = nullptr);
    ~TdxBitmapStream() override;

    TdxBitmap* Bitmap() const { return FBitmap; }
    // nullptr leaves the picture as it is.
    void SetBitmap(TdxBitmap* Value);
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    std::string DisplayName() const override { return "(Bitmap)"; }
    TdxBitmap* NamedBitmap() override { return FBitmap; }

private:
    TdxBitmap* FBitmap;
    std::string FName;
};

class TdxBitmapCollection : public TCollection {
    ZF_CLASS(TdxBitmapCollection, TCollection)
public:
    TdxBitmapCollection();
};

class TdxBitmapList : public TComponent {
    ZF_CLASS(TdxBitmapList, TComponent)
public:
    explicit TdxBitmapList(TComponent* AOwner = nullptr);
    ~TdxBitmapList() override;

    TdxBitmapCollection* Bitmaps() const { return FBitmaps; }
    void SetBitmaps(TdxBitmapCollection* Value) { FBitmaps->Assign(Value); }

private:
    TdxBitmapCollection* FBitmaps;
};

} // namespace zf
