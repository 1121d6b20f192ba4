// The synchronisation of a structure of collections, photo sets and pictures onto Flickr.

#include <algorithm>

#include "framework/element_tree.h"
#include "framework/progress.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "transfer/framework/transfer_item.h"
#include "transfer/web/flickr/flickr_transfer.h"

namespace zf {

namespace {

constexpr int kMaxDepth = 5;

std::string ValueText(TcvElement* element, const char* name) {
    const Variant value = element->GetProp(name);
    return VarIsEmpty(value) || VarIsNull(value) ? std::string() : VarToStr(value);
}

std::vector<std::string> SplitIDs(const std::string& text) {
    std::vector<std::string> ids;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        if (end > start) ids.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

std::string Joined(const std::vector<std::string>& ids, const char* separator) {
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : separator) + id;
    return text;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void LocalCollectionIDs(const TFlickrCollection& collection, std::vector<std::string>& ids) {
    ids.push_back(collection.ID);
    for (const auto& owned : collection.Objects)
        if (auto* sub = dynamic_cast<const TFlickrCollection*>(owned.get())) LocalCollectionIDs(*sub, ids);
}

bool IsCollection(TcvElement* element) {
    return SameText(element->Name(), "collection");
}

std::string IdOf(TcvElement* element) {
    const Variant id = element->GetAttr("id");
    return VarIsEmpty(id) || VarIsNull(id) ? std::string() : VarToStr(id);
}

void RemoteCollectionIDs(TcvElement* element, std::vector<std::string>& ids) {
    ids.push_back(IdOf(element));
    for (int i = 0; i < element->Count(); ++i)
        if (TcvElement* child = element->Elements()->Items(i); IsCollection(child)) RemoteCollectionIDs(child, ids);
}

TcvElement* FindCollection(TcvElement* element, const std::string& id) {
    if (IsCollection(element) && IdOf(element) == id) return element;
    for (int i = 0; i < element->Count(); ++i)
        if (TcvElement* found = FindCollection(element->Elements()->Items(i), id)) return found;
    return nullptr;
}

} // namespace

bool TFlickrFileHandler::SyncFailed() const {
    return FItemFailed || (FErrors && FErrors->Count() > FErrorsAtStart);
}

void TFlickrFileHandler::SynchronizeStructure(TcvElement* structure) {
    TFlickrBaseHandle::SynchronizeStructure(structure);
    if (!FFlickrService) return;
    FErrorsAtStart = FErrors ? FErrors->Count() : 0;
    FItemFailed = false;
    Owned<TxomProgress> progress(Create<TxomProgress>(nullptr));
    progress->SetCaption(TranslateText("Synchronize to Flickr"));
    const Variant total = structure->GetAttr("TotalImageCount");
    progress->SetMax(VarIsEmpty(total) || VarIsNull(total) ? 0 : total.AsInteger());
    progress->SetPos(0);
    progress->SetCanCancel(true);
    BeginSynchronize();
    struct End {
        TFlickrFileHandler* Handler;
        ~End() { Handler->EndSynchronize(); }
    } end{this};
    std::vector<std::unique_ptr<TFlickrCollection>> tops;
    bool cancelled = false;
    for (int i = 0; i < structure->Count(); ++i) {
        auto collection = SyncCollection(structure->Elements()->Items(i), 1, "", progress.get());
        if (progress->Cancel()) {
            cancelled = true;
            break;
        }
        if (collection) tops.push_back(std::move(collection));
    }
    if (cancelled) return;
    progress->SetProgressText(TranslateText("updating collection layout"));
    for (const auto& top : tops)
        LayoutCollection(*top);
}

std::unique_ptr<TFlickrCollection> TFlickrFileHandler::SyncCollection(TcvElement* element, int depth,
                                                                      const std::string& parentID,
                                                                      TxomProgress* progress) {
    // Flickr nests collections five deep; what lies below stays as it is.
    if (depth > kMaxDepth) return nullptr;
    TFlickrService& facade = *FFlickrService;
    const std::string name = ValueText(element, "ColName"), description = ValueText(element, "ColDesc");
    const std::string guid = ValueText(element, "ColGUID"), knownID = ValueText(element, "FlickrColID");
    std::unique_ptr<TFlickrCollection> collection;
    if (!knownID.empty()) {
        collection = std::make_unique<TFlickrCollection>(facade.Client());
        if (facade.GetCollectionInfo(knownID, *collection)) {
            facade.EditCollectionMeta(knownID, name, description);
            CollectionUpdated(guid, collection->ID);
        } else {
            collection.reset();
        }
    }
    if (!collection) {
        collection = facade.CreateCollection(name, description, parentID);
        if (!collection) return nullptr;
        CollectionCreated(guid, collection->ID);
    }
    if (TcvElement* sets = element->FindProp("__SubSets__")) {
        std::string setIDs;
        for (int i = 0; i < sets->Count(); ++i) {
            auto set = SyncSet(sets->Elements()->Items(i), progress);
            const std::string id = set ? set->ID : std::string();
            if (set) collection->Own(std::move(set));
            if (progress->Cancel()) return collection;
            if (!id.empty()) setIDs += (setIDs.empty() ? "" : ",") + id;
        }
        facade.EditCollectionSets(collection->ID, setIDs);
    }
    if (TcvElement* subs = element->FindProp("__SubCollections__")) {
        for (int i = 0; i < subs->Count(); ++i)
            if (auto sub = SyncCollection(subs->Elements()->Items(i), depth + 1, collection->ID, progress))
                collection->Own(std::move(sub));
    }
    return collection;
}

std::unique_ptr<TFlickrPhotoset> TFlickrFileHandler::SyncSet(TcvElement* element, TxomProgress* progress) {
    TcvElement* photos = element->FindProp("__SetPhotos__");
    if (!photos) return nullptr;
    TFlickrService& facade = *FFlickrService;
    const std::string guid = ValueText(element, "ColGUID");
    std::vector<std::string> localIDs;
    std::vector<Owned<TTransferItem>> items;
    for (int i = 0; i < photos->Count(); ++i) {
        progress->SetPos(progress->Pos() + 1);
        if (progress->Cancel()) return nullptr;
        auto item = MakeOwned<TTransferItem>(nullptr);
        item->LoadFromText(ValueText(photos->Elements()->Items(i), "ItemData"));
        progress->SetProgressText(WideExtractFileName(item->FileName()));
        item->Settings()->SetProp("WithAlbum", Variant(false));
        item->Settings()->SetProp("WithUpload", Variant(true));
        item->Settings()->SetProp("WithMeta", Variant(true));
        if (CanTransfer(item.get()) && Prepare(item.get())) {
            ClearAPIError(APIError);
            TransferFile(item.get());
            if (!APIError.Message.empty()) FItemFailed = true;
            AfterTransfer(item.get());
            if (!item->RemoteID().empty()) localIDs.push_back(item->RemoteID());
        }
        items.push_back(std::move(item));
    }

    std::unique_ptr<TFlickrPhotoset> set;
    if (const std::string knownID = ValueText(element, "FlickrSetID"); !knownID.empty()) {
        set = std::make_unique<TFlickrPhotoset>(facade.Client());
        if (!facade.GetPhotosetInfo(knownID, *set)) set.reset();
    }
    progress->SetProgressText(TranslateText("updating photo set layout"));
    std::vector<std::string> remoteIDs;
    if (set) {
        std::string ids;
        facade.GetPhotosetPhotoIDs(set->ID, ids);
        remoteIDs = SplitIDs(ids);
    }
    for (const auto& item : items) {
        const std::string& id = item->RemoteID();
        if (id.empty() || Contains(remoteIDs, id)) continue;
        if (set) {
            facade.AddPhotoToSetByID(set->ID, id, true);
        } else {
            set = facade.CreatePhotoset(ValueText(element, "ColName"), ValueText(element, "ColDesc"), id);
            if (!set) return nullptr;
            PhotoSetCreated(guid, set->ID);
        }
        remoteIDs.push_back(id);
    }
    if (!set) return nullptr;
    if (!localIDs.empty() && Joined(remoteIDs, "\n") != Joined(localIDs, "\n")) {
        facade.ReorderPhotos(set->ID, Joined(localIDs, ","));
        facade.SetPrimaryPhoto(set->ID, localIDs.front());
    }
    if (remoteIDs.size() != localIDs.size()) {
        // Photos no longer in the local set leave the Flickr set; the photos themselves stay, and nothing
        // is taken out after a failed call, since the local picture of the set may then be incomplete.
        if (!SyncFailed())
            for (const std::string& id : remoteIDs)
                if (!Contains(localIDs, id)) facade.RemovePhotoFromSet(set->ID, id);
        if (items.empty()) PhotoSetEmptied(guid, set->ID);
    }
    return set;
}

void TFlickrFileHandler::LayoutCollection(TFlickrCollection& collection) {
    TFlickrService& facade = *FFlickrService;
    Owned<TcvElement> tree = facade.GetCollectionTree(collection.ID);
    if (!tree || tree->Count() == 0) return;
    TcvElement* holder = tree->Elements()->Items(0);
    if (holder->Count() == 0) return;
    TcvElement* remoteTop = holder->Elements()->Items(0);
    std::vector<std::string> localIDs, remoteIDs;
    LocalCollectionIDs(collection, localIDs);
    RemoteCollectionIDs(remoteTop, remoteIDs);
    std::vector<std::string> toDelete;
    for (const std::string& id : remoteIDs)
        if (!Contains(localIDs, id)) toDelete.push_back(id);
    if (SyncFailed()) return;
    for (auto it = toDelete.rbegin(); it != toDelete.rend(); ++it) {
        if (TcvElement* found = FindCollection(remoteTop, *it))
            for (int i = 0; i < found->Count(); ++i)
                if (TcvElement* child = found->Elements()->Items(i); SameText(child->Name(), "set"))
                    facade.DeletePhotoset(IdOf(child));
        facade.DeleteCollection(*it, true);
    }
}

} // namespace zf
