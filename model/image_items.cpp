/*
 * Holds a list of pictures and answers questions about it by walking it from the first item to the
 * last. The walks go over Count() and Items(), which load an item on demand, while some take
 * CleanItems() first to test an item before loading it. File look-ups meet in LocateFileName,
 * which builds a key with ImageItemUID and either asks the UID index or compares item by item. The
 * enumerations append to a list the caller supplies and leave its earlier entries in place.
 */
#include "model/image_items.h"

#include "framework/hashed_string_list.h"
#include "framework/wide_file.h"
#include "helpers/hashes.h"
#include "model/image_collection.h"
#include "model/item_macros.h"
#include "model/volumes.h"
#include "rtl/int_text.h"
#include "rtl/lists.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TImageItems) {
    using T = TImageItems;
    c.Property("_Sort", &T::_Sort, &T::Set_Sort);
}

// The parts are joined in a fixed order without separators: type 1, name "Disk" and serial 42 add
// "1Disk42" to the file name. Changing the order or the form of a part changes the keys, and they
// no longer equal those made before.
std::string ImageItemUID(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                         int32_t mediumSerial) {
    // Built in one string: a look-up by UID makes this text each time.
    std::string text = UNCFileName(fileName);
    text.reserve(text.size() + mediumName.size() + 16);
    text += IntToStr(static_cast<int>(mediumType));
    text += mediumName;
    text += IntToStr(mediumSerial);
    // Lower case goes in before hashing because keys are later compared exactly; names differing
    // only in case must give one key.
    return WideHashString(AnsiLowerCase(text), 32);
}

TImageItems::TImageItems(TPersistent* owner, const std::string& name)
    : TCVAClass(TImageItem::StaticClass(), owner, name) {}

// The item class must derive from TImageItem, since Items() and EnumMarked cast to it without a
// check.
TImageItems::TImageItems(TClass itemClass, TPersistent* owner, const std::string& name)
    : TCVAClass(itemClass, owner, name) {}

std::string TImageItems::ItemText(TXOMObject* item, const std::vector<std::string>& fields) {
    auto* picture = ClassCast<TImageItem>(item);
    std::string result;
    for (const std::string& field : fields) {
        if (field.empty() || field[0] != '%') continue;
        // Without a picture or an expander the macro's own text is appended, so it stays visible
        // in the result.
        result += picture && ItemMacroExpander() ? ItemMacroExpander()(picture, field, false) : field;
    }
    return result;
}

// Null until SetCollection has been given a collection.
TImageCollection* TImageItems::Collection() const {
    return FCollection.Get();
}

void TImageItems::SetCollection(TImageCollection* value) {
    FCollection = value;
}

void TImageItems::AfterConstruction() {
    TCVAClass::AfterConstruction();
    // The default action is bound to this list; handed to another list through Set_Sort, it would
    // still sort this one and must not outlive it.
    F_Sort = [this] { SortByImageName(); };
    FCollection = nullptr;
    FExpanded = false;
    FTag = 0;
}

void TImageItems::CheckAll() {
    for (int i = 0; i < Count(); ++i) Items(i)->SetChecked(true);
}

void TImageItems::UncheckAll() {
    for (int i = 0; i < Count(); ++i) Items(i)->SetChecked(false);
}

int TImageItems::CountChecked() {
    int result = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Checked()) ++result;
    return result;
}

int TImageItems::CountLoaded() {
    int result = 0;
    for (int i = 0; i < Count(); ++i) {
        TvxBitmap32Gr* graphic = Items(i)->Graphic();
        // A graphic object may exist without holding a picture, so both tests are needed.
        if (graphic && !graphic->IsEmpty()) ++result;
    }
    return result;
}

void TImageItems::ClearThumbnails() {
    for (int i = 0; i < Count(); ++i)
        if (TMemoryStream* thumb = Items(i)->ThumbStream()) thumb->Clear();
}

void TImageItems::InvalidateAll() {
    for (int i = 0; i < Count(); ++i) Items(i)->Invalidate();
}

// The list receives the items themselves, not copies.
void TImageItems::EnumChecked(TList* list) {
    if (!list) return;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Checked()) list->Add(Items(i));
}

bool TImageItems::EnumMarkedToList(TList* list, bool onlyPresent) {
    if (!list) return false;
    bool result = false;
    for (int i = 0; i < Count(); ++i) {
        // The mark is read from the clean object, so unmarked items are passed over before Items()
        // has to load them.
        TDBXOMObject* clean = CleanItems(i);
        if (!clean || !clean->Marked()) continue;
        TImageItem* item = Items(i);
        if (onlyPresent && !item->MediumLoaded()) continue;
        list->Add(item);
        result = true;
    }
    return result;
}

bool TImageItems::EnumMarked(TImageItems* target, bool onlyPresent, bool copyThumbs) {
    if (!target) return false;
    // Checked before the first Add, so a mismatch leaves target unchanged. The classes must be
    // equal; a derived item class is refused too.
    if (target->ItemClass() != ItemClass()) throw EXOMError(ClassName() + ": Invalid item classed for EnumMarked");
    bool result = false;
    for (int i = 0; i < Count(); ++i) {
        TDBXOMObject* clean = CleanItems(i);
        if (!clean || !clean->Marked()) continue;
        TImageItem* source = Items(i);
        if (onlyPresent && !source->MediumLoaded()) continue;
        auto* copy = static_cast<TImageItem*>(target->Add());
        // The new item's own GUID is kept across BaseAssign and put back, so that source and copy
        // never share one.
        const std::string guid = copy->GUID();
        copy->BaseAssign(source, false);
        copy->SetGUID(guid);
        if (copyThumbs && copy->ThumbStream() && source->ThumbStream()) {
            // Bytes already in the copy's stream are dropped first, and the source is rewound so
            // copying starts at its beginning. The source's earlier position is not restored.
            copy->ThumbStream()->Clear();
            source->ThumbStream()->SetPosition(0);
            copy->ThumbStream()->CopyFrom(source->ThumbStream(), 0);
        }
        result = true;
    }
    return result;
}

void TImageItems::EnumFileNames(TStrings* list) {
    if (!list) return;
    for (int i = 0; i < Count(); ++i) list->AddObject(Items(i)->FileName(), Items(i)->AttachedObject());
}

// Comma text quotes where needed: the names a and b c become a,"b c".
std::string TImageItems::GetNames() {
    auto names = MakeOwned<TStringList>();
    for (int i = 0; i < Count(); ++i) names->Add(Items(i)->GetImageName());
    return names->CommaText();
}

std::string TImageItems::GuidList() {
    std::string result;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) result += ',';
        result += Items(i)->GUID();
    }
    return result;
}

// Stops at the first hit. With onlyMarked and no marked item the answer is false.
bool TImageItems::HasUntagged(bool onlyMarked) {
    for (int i = 0; i < Count(); ++i) {
        TImageItem* item = Items(i);
        if (onlyMarked && !item->Marked()) continue;
        if (item->CatalogMarker() == 0) return true;
    }
    return false;
}

TImageItem* TImageItems::FindFile(const std::string& fileName) {
    // Normalised once, ahead of the loop; each item's name is normalised as it is compared.
    const std::string sought = UNCFileName(fileName);
    for (int i = 0; i < Count(); ++i) {
        TImageItem* item = Items(i);
        if (AnsiSameText(UNCFileName(item->FileName()), sought)) return item;
    }
    return nullptr;
}

TImageItem* TImageItems::FindFileName(const std::string& fileName, TMediumType mediumType,
                                      const std::string& mediumName, int32_t mediumSerial, bool byUID,
                                      bool inGroups) {
    return LocateFileName(false, fileName, mediumType, mediumName, mediumSerial, byUID, inGroups);
}

TImageItem* TImageItems::FindFileNameUnfiltered(const std::string& fileName, TMediumType mediumType,
                                                const std::string& mediumName, int32_t mediumSerial, bool byUID,
                                                bool inGroups) {
    return LocateFileName(true, fileName, mediumType, mediumName, mediumSerial, byUID, inGroups);
}

TImageItem* TImageItems::LocateFileName(bool unfiltered, const std::string& fileName, TMediumType mediumType,
                                        const std::string& mediumName, int32_t mediumSerial, bool byUID,
                                        bool inGroups) {
    const std::string key = ImageItemUID(fileName, mediumType, mediumName, mediumSerial);
    // The index's answer is final: a miss returns null with no scan, and unfiltered, byUID and
    // inGroups have no effect. A file known only under another folder is therefore not found this
    // way.
    if (UIDIndex()) return static_cast<TImageItem*>(FindUID(key));
    const std::string namePart = WideExtractFileName(fileName);
    // Without byUID the folder is ignored: on the same medium, a\x.jpg matches an item stored as
    // b\X.JPG. With byUID the whole path counts through the key.
    auto matches = [&](TImageItem* item) {
        if (byUID) return item->UID() == key;
        return item->MediumType() == mediumType && item->MediumSerial() == mediumSerial &&
               AnsiSameText(item->MediumName(), mediumName) &&
               AnsiSameText(WideExtractFileName(item->FileName()), namePart);
    };
    // This scan covers CountAll() items and does not enter stacks, whatever inGroups says.
    if (unfiltered) {
        for (int i = 0; i < CountAll(); ++i)
            if (TImageItem* item = UnfilteredItems(i); item && matches(item)) return item;
        return nullptr;
    }
    for (int i = 0; i < Count(); ++i) {
        TImageItem* item = Items(i);
        if (!item) continue;
        if (matches(item)) return item;
        // An item is tested before its stack, and its stack before the next item. Passing false
        // for inGroups ends the descent after one level. The stack's list consults its own UID
        // index if that is open.
        if (inGroups && item->StackGroup())
            if (TImageItem* hit = item->StackGroup()->LocateFileName(false, fileName, mediumType, mediumName,
                                                                     mediumSerial, byUID, false))
                return hit;
    }
    return nullptr;
}

// Returns the first item carrying the group's GUID, whether or not it heads the stack;
// FindGroupContainer demands a stack as well.
TImageItem* TImageItems::FindGroupGUID(const std::string& groupGUID) {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->GroupGUID(), groupGUID)) return Items(i);
    return nullptr;
}

TImageItem* TImageItems::FindGroupContainer(const std::string& groupGUID) {
    for (int i = 0; i < Count(); ++i) {
        auto* clean = static_cast<TImageItem*>(CleanItems(i));
        // Items without a stack are ruled out on the clean object, so only stack heads are loaded
        // for the GUID comparison.
        if (!clean || !clean->StackGroup()) continue;
        TImageItem* item = Items(i);
        if (AnsiSameText(item->GroupGUID(), groupGUID)) return item;
    }
    return nullptr;
}

// The comparison is exact, unlike the group look-ups, which ignore case.
TImageItem* TImageItems::FindItemWithMainVersionGUID(const std::string& guid) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->_MainVersionGUID() == guid) return Items(i);
    return nullptr;
}

void TImageItems::SortByImageName() { Sort({"ImageName"}, stAscending); }

} // namespace zf
