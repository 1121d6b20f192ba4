#pragma once
// Flickr on the transfer framework. TFlickrFileService signs in on the main thread (the API key pair from
// the settings or the key dialog, the stored or a browser sign-in, the photo-set dialog) and keeps the
// signed-in facade; TFlickrFileHandler uploads one item per job on a worker with a facade copy of its own
// (metadata, dates, visibility, geo position, photo-set membership), or mirrors a structure of collections
// and sets (SynchronizeStructure). The hooks let a caller keep the Flickr ids of its pictures.

#include <functional>
#include <memory>
#include <string>

#include "transfer/framework/transfer_service.h"
#include "transfer/web/flickr/flickr_service.h"

namespace zf {

class TFlickrCollection;
class TFlickrPhotoset;
class TTransferItem;
class TxomProgress;

// The dialog that asks for the user's own API key pair (and whether positions go up); True on OK. The
// dialog unit installs it; until then the question counts as cancelled.
using TFlickrKeyQuestion = std::function<bool(std::string& apiKey, std::string& sharedSecret, bool& geo)>;
void SetFlickrKeyQuestion(TFlickrKeyQuestion question);
// Offers to open Flickr's geo privacy page once (the dialog unit installs it; nothing happens without).
void SetFlickrGeoOffer(std::function<void()> offer);

class TFlickrFileService : public TTransferThreadService {
    ZF_CLASS(TFlickrFileService, TTransferThreadService)
public:
    using TTransferThreadService::TTransferThreadService;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Authenticate(TcvElement* settings) override;
    bool AuthenticateWithGeo(TcvElement* settings, bool useGeo);
    using TTransferThreadService::AddItem;
    using TTransferThreadService::AddStructure;
    void AddItem(TTransferItem* item);
    void AddStructure(TcvElement* structure);
    // Queues a download of the whole library into targetDir (handlerClass nullptr: TFlickrDownloadHandler).
    void AddDownload(const std::string& targetDir, TClass handlerClass = nullptr);

    TFlickrService* FlickrService() const { return FFlickrService.get(); }
    // The built-in key pair (the settings' application keys) instead of the user's own.
    bool UseApplicationKey = true;

private:
    bool PhotoSetStep(TcvElement* settings);

    std::unique_ptr<TFlickrService> FFlickrService;
};

class TFlickrBaseHandle : public TTransferBaseFileHandler {
    ZF_CLASS(TFlickrBaseHandle, TTransferBaseFileHandler)
public:
    void BeforeDestruction() override;
    // Makes the worker's copy of the service's facade (once), then runs the job.
    void Execute(TxomThreadDataObject* element) override;
    TFlickrService* FlickrService() const { return FFlickrService.get(); }

protected:
    std::unique_ptr<TFlickrService> FFlickrService;
    // The copy's failed calls, one "Error: " line each.
    std::unique_ptr<TStringList> FErrors;
};

class TFlickrFileHandler : public TFlickrBaseHandle {
    ZF_CLASS(TFlickrFileHandler, TFlickrBaseHandle)
public:
    void TransferFile(TTransferItem* item) override;
    void SynchronizeStructure(TcvElement* structure) override;
    bool DeleteRemote(TTransferItem* item) override;

    virtual void BeginSynchronize() {}
    virtual void EndSynchronize();
    virtual void CollectionCreated(const std::string& /*colGUID*/, const std::string& /*collectionID*/) {}
    virtual void CollectionUpdated(const std::string& /*colGUID*/, const std::string& /*collectionID*/) {}
    virtual void PhotoUploaded(TTransferItem* /*item*/, const std::string& /*photoID*/) {}
    virtual void PhotoSetCreated(const std::string& /*colGUID*/, const std::string& /*setID*/) {}
    virtual void PhotoSetEmptied(const std::string& /*colGUID*/, const std::string& /*setID*/) {}

private:
    // Adds photo to the worker's selected set, creating the set once for all workers.
    void AddToSelectedSet(TFlickrPhoto& photo);
    std::unique_ptr<TFlickrCollection> SyncCollection(TcvElement* element, int depth, const std::string& parentID,
                                                     TxomProgress* progress);
    std::unique_ptr<TFlickrPhotoset> SyncSet(TcvElement* element, TxomProgress* progress);
    void LayoutCollection(TFlickrCollection& collection);
    // Whether a call of the running synchronisation failed: then it deletes and removes nothing.
    bool SyncFailed() const;

    int FErrorsAtStart = 0;
    bool FItemFailed = false;
};

// The program's one Flickr service, made by InitFlickrFileService and freed by DoneFlickrFileService.
extern TFlickrFileService* FlickrFileService;
void InitFlickrFileService();
void DoneFlickrFileService();

} // namespace zf
