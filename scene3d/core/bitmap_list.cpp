/*
 * Finds a texture by name through one shared string list whose entries point back at the objects
 * that own the bitmaps. An owner enters in its constructor, renames its entry when its name
 * changes and leaves in its destructor. A lookup goes from the name to the entry, then to the
 * owner's IdxNamedBitmap and its bitmap.
 */
#include "scene3d/core/bitmap_list.h"

#include "scene3d/core/bitmap.h"

namespace zf {

TStringList* NamedBitmapRegistry = nullptr;

void dxEnterBitmapRegistry(TObject* ASource) {
    if (!NamedBitmapRegistry) NamedBitmapRegistry = new TStringList;
    NamedBitmapRegistry->AddObject("", ASource);
}

void dxRenameInBitmapRegistry(TObject* ASource, const std::string& AName) {
    if (!NamedBitmapRegistry) return;
    // Searched by object, because names may repeat or still be empty.
    const int i = NamedBitmapRegistry->IndexOfObject(ASource);
    if (i >= 0) NamedBitmapRegistry->SetStrings(i, AName);
}

void dxLeaveBitmapRegistry(TObject* ASource) {
    if (!NamedBitmapRegistry) return;
    const int i = NamedBitmapRegistry->IndexOfObject(ASource);
    if (i >= 0) NamedBitmapRegistry->Delete(i);
}

TdxBitmap* dxFindNamedBitmap(const std::string& AName) {
    // Unnamed sources sit in the list under "", so an empty name would match the first of them.
    if (!NamedBitmapRegistry || AName.empty()) return nullptr;
    const int i = NamedBitmapRegistry->IndexOf(AName);
    if (i < 0) return nullptr;
    // The list holds plain TObject pointers; the cast yields nullptr for an entry that does not
    // implement IdxNamedBitmap.
    auto* source = dynamic_cast<IdxNamedBitmap*>(NamedBitmapRegistry->Objects(i));
    return source ? source->NamedBitmap() : nullptr;
}

void dxFreeBitmapRegistry() {
    FreeAndNil(NamedBitmapRegistry);
}

// --- TdxBitmapStream ----------------------------------------------------------------------------------

ZF_PUBLISHED(TdxBitmapStream) {
    c.Property("Bitmap", &TdxBitmapStream::Bitmap, &TdxBitmapStream::SetBitmap);
    c.Property("Name", &TdxBitmapStream::Name, &TdxBitmapStream::SetName);
}

TdxBitmapStream::TdxBitmapStream(TCollection* ACollection)
    : TCollectionItem(ACollection), FBitmap(new TdxBitmap(0, 0)) {
    dxEnterBitmapRegistry(this);
}

TdxBitmapStream::~TdxBitmapStream() {
    // Leaves first, so that no lookup can return FBitmap once it is freed.
    dxLeaveBitmapRegistry(this);
    FreeAndNil(FBitmap);
}

void TdxBitmapStream::SetBitmap(TdxBitmap* Value) {
    if (Value) FBitmap->Assign(Value);
}

void TdxBitmapStream::SetName(const std::string& Value) {
    if (Value == FName) return;
    FName = Value;
    dxRenameInBitmapRegistry(this, Value);
}

// --- TdxBitmapCollection, TdxBitmapList ---------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TdxBitmapCollection)

TdxBitmapCollection::TdxBitmapCollection() : TCollection(TdxBitmapStream::StaticClass()) {}

ZF_PUBLISHED(TdxBitmapList) {
    c.Property("Bitmaps", &TdxBitmapList::Bitmaps, &TdxBitmapList::SetBitmaps);
}

TdxBitmapList::TdxBitmapList(TComponent* AOwner) : TComponent(AOwner), FBitmaps(new TdxBitmapCollection) {}

TdxBitmapList::~TdxBitmapList() {
    FreeAndNil(FBitmaps);
}

} // namespace zf
