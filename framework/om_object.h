#pragma once
// TOMObject: the relational data object. It lives in a TOMClass list, has a GUID text and a Name, and links
// to objects of other lists (Source, Target, Target2) by their GUID texts. A link is looked up through the
// relation list that the holding list names for it, on first use, and then cached.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/lazy_guid.h"
#include "rtl/collection.h"
#include "rtl/date_time.h"

namespace zf {


class TOMObject;
class TOMClass;

// The three relational links of an object.
enum TOMLink { olSource, olTarget, olTarget2 };

// A reference that does not own its object and reads as none once the object is freed: it holds the
// object's handle, which goes stale when the object goes.
class TOMObjectRef {
public:
    TOMObject* Get() const;
    void Set(TOMObject* obj);

private:
    mutable int64_t FHandle = 0;
};

class TOMObject : public TCollectionItem {
    ZF_CLASS(TOMObject, TCollectionItem)
public:
    explicit TOMObject(TCollection* collection = nullptr);
    ~TOMObject() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Made when first read.
    const std::string& GUID() const { return FGUID.Get(); }
    void SetGUID(const std::string& value) { FGUID.Set(value); }
    // As SetGUID, keeping the text given.
    void TakeGUID(std::string&& value) { FGUID.Set(std::move(value)); }
    const std::string& Name() const;
    virtual void SetName(const std::string& value);
    std::string Text() const { return GetText(); }
    virtual std::string GetText() const;
    virtual void SetText(const std::string& value);

    // --- links: an empty GUID text is no link; changing the text forgets the cached object ---
    const std::string& SourceGUID() const { return LinkGUID(olSource); }
    const std::string& TargetGUID() const { return LinkGUID(olTarget); }
    const std::string& Target2GUID() const { return LinkGUID(olTarget2); }
    virtual void SetSourceGUID(const std::string& value);
    virtual void SetTargetGUID(const std::string& value);
    virtual void SetTarget2GUID(const std::string& value);
    // The linked objects, looked up in the relation lists of this object's list when not cached;
    // none for no link, a GUID that no object carries, or an object outside a list with that relation.
    TOMObject* Source() const { return Link(olSource); }
    TOMObject* Target() const { return Link(olTarget); }
    TOMObject* Target2() const { return Link(olTarget2); }
    TOMObject* Link(TOMLink link) const;
    const std::string& LinkGUID(TOMLink link) const;
    void SetLinkGUID(TOMLink link, const std::string& value);
    // The cached object of a link without any look-up: none when not resolved yet or since freed.
    TOMObject* CachedLink(TOMLink link) const { return FLinks ? FLinks->Cache[link].Get() : nullptr; }
    // Sets the cached object of a link alone; the GUID text stays as it is.
    void SetCachedLink(TOMLink link, TOMObject* value);
    // Exchanges two links, GUID texts and cached objects alike.
    void ExchangeLinks(TOMLink a, TOMLink b);

    // The object this one copies or stands in for; itself at creation, none once that object is freed.
    TOMObject* Original() const { return FOriginalIsSelf ? const_cast<TOMObject*>(this) : FOriginal.Get(); }
    void SetOriginal(TOMObject* value);
    TDateTime TimeStamp() const { return FTimeStamp; }
    TDateTime UpdateTime() const { return FUpdateTime; }
    const TNotifyEvent& OnDestroy() const;
    void SetOnDestroy(TNotifyEvent value);

    // The holding list when it is a TOMClass, else none.
    virtual TOMClass* OMClass() const;
    // Copies GUID, the link texts with their cached objects, Original and Name of another object;
    // none changes nothing. The persistent Assign stays as it is.
    using TPersistent::Assign;
    virtual void Assign(TOMObject* source);
    // Sets the three links to the given objects (each may be none), cache and GUID text alike.
    virtual void Define(TOMObject* source, TOMObject* target, TOMObject* target2);
    // Stamps the update and tells the holding list.
    virtual void Update(TObject* a, int b);
    // Moves the object into list; none or the trash bin frees it.
    virtual void MoveTo(TOMClass* list);
    // A new item of list that is a copy of this object.
    virtual TOMObject* CopyTo(TOMClass* list);
    // A new item of list with this object's GUID, link texts and Original but no Name: a hidden entry.
    virtual TOMObject* HideTo(TOMClass* list);

protected:
    // GUID, when first read, makes the braced form instead of the compact one.
    void MakeBracedGUIDWhenRead() { FGUID.MakeBracedWhenRead(); }

private:
    TLazyGUID FGUID;
    // Made when a name is first set: most objects have none. A small block, as objects come by the million.
    struct TNameDelete {
        void operator()(std::string* name) const;
    };
    std::unique_ptr<std::string, TNameDelete> FName;
    // Most objects (rows, tree elements) never link to another: the links are made when first set.
    struct TLinks {
        std::string GUID[3];
        TOMObjectRef Cache[3]; // filled on first use
    };
    TLinks& Links();
    std::unique_ptr<TLinks> FLinks;
    // Itself needs no handle: most objects never get another original.
    TOMObjectRef FOriginal;
    TDateTime FTimeStamp = 0.0;
    TDateTime FUpdateTime = 0.0;
    std::unique_ptr<TNotifyEvent> FOnDestroy; // made when set: objects come by the million
    bool FOriginalIsSelf = true;
};

} // namespace zf
