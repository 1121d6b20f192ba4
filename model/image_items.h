#pragma once
// TImageItems: a set of pictures, the list every collection owns as its Items and the one scripts and the
// catalog views hold pictures in. Look-ups by file and medium, GUID and stack group; checks and marks;
// copies into other lists; name and GUID texts.

#include <cstdint>
#include <functional>
#include <string>

#include "model/image_item.h"
#include "model/model_base.h"
#include "rtl/object_link.h"

namespace zf {

class TImageCollection;
class TList;
class TStrings;

class TImageItems : public TCVAClass {
    ZF_CLASS(TImageItems, TCVAClass)
public:
    explicit TImageItems(TPersistent* owner = nullptr, const std::string& name = "");
    void AfterConstruction() override;
    // The expansions, for item, of the fields that are picture macros (begin with "%"), joined; other fields
    // add nothing.
    std::string ItemText(TXOMObject* item, const std::vector<std::string>& fields) override;

    // Loaded on demand; the const form gives the raw object.
    using TCVAClass::Items;
    TImageItem* Items(int index) { return static_cast<TImageItem*>(TCVAClass::Items(index)); }
    TImageItem* UnfilteredItems(int index) {
        return static_cast<TImageItem*>(TCVAClass::UnfilteredItems(index));
    }

    // --- checks, marks and counts ---
    void CheckAll();
    void UncheckAll();
    int CountChecked();
    // Items whose picture is decoded.
    int CountLoaded();
    void ClearThumbnails();
    void InvalidateAll();

    // --- enumerations into other lists ---
    void EnumChecked(TList* list);
    // Every marked item (read without its row), without those on an absent medium with onlyPresent;
    // whether one was appended.
    bool EnumMarkedToList(TList* list, bool onlyPresent);
    // Copies of the marked items (published properties without the GUID; the thumbnails with copyThumbs)
    // into target; raises when target holds another item class.
    bool EnumMarked(TImageItems* target, bool onlyPresent, bool copyThumbs);
    // FileName lines, each with the item's attached object.
    void EnumFileNames(TStrings* list);
    // The items' ImageName as comma text.
    std::string GetNames();
    // The GUIDs joined with ",".
    std::string GuidList();
    // Whether some item (some marked item) has catalog marker 0.
    bool HasUntagged(bool onlyMarked);

    // --- look-ups ---
    // The first item with this file (both after UNCFileName), ignoring case.
    TImageItem* FindFile(const std::string& fileName);
    // byUID: the exact file on the exact medium. Otherwise the name part of the file on a medium of the same
    // type, name and serial, in any folder (a medium mounted elsewhere is still found). inGroups also
    // searches the stacks the items head, one level deep. While the UID index is open only it is asked.
    TImageItem* FindFileName(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                             int32_t mediumSerial, bool byUID, bool inGroups);
    TImageItem* FindFileNameUnfiltered(const std::string& fileName, TMediumType mediumType,
                                       const std::string& mediumName, int32_t mediumSerial, bool byUID,
                                       bool inGroups);
    TImageItem* FindGroupGUID(const std::string& groupGUID);
    // The item that heads the stack of groupGUID.
    TImageItem* FindGroupContainer(const std::string& groupGUID);
    TImageItem* FindItemWithMainVersionGUID(const std::string& guid);

    // Sorts on "ImageName", ascending.
    void SortByImageName();

    const std::function<void()>& _Sort() const { return F_Sort; }
    void Set_Sort(const std::function<void()>& value) { F_Sort = value; }
    TImageCollection* Collection() const;
    void SetCollection(TImageCollection* value);
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool value) { FExpanded = value; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }

protected:
    // A list of a class derived from TImageItem.
    TImageItems(TClass itemClass, TPersistent* owner, const std::string& name);
    virtual TImageItem* LocateFileName(bool unfiltered, const std::string& fileName, TMediumType mediumType,
                                       const std::string& mediumName, int32_t mediumSerial, bool byUID,
                                       bool inGroups);

private:
    std::function<void()> F_Sort;
    TObjectLink<TImageCollection> FCollection; // watched: the collection may be freed before the list
    bool FExpanded = false;
    int32_t FTag = 0;
};

// The key an item with these values has as its UID.
std::string ImageItemUID(const std::string& fileName, TMediumType mediumType, const std::string& mediumName,
                         int32_t mediumSerial);

} // namespace zf
