#pragma once
// SmugMug on the transfer framework: TSmugMugFileService signs in (the profile's account or the sign-in
// dialog) and chooses the album on the main thread before jobs are queued; TSmugMugFileHandler uploads one
// picture per job on a worker with its own copy of the signed-in client, which shares its session.

#include "transfer/framework/transfer_service.h"

namespace zf {

class TSmugMugService;
class TSMAlbum;

class TSmugMugFileService : public TTransferThreadService {
    ZF_CLASS(TSmugMugFileService, TTransferThreadService)
public:
    using TTransferThreadService::TTransferThreadService;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Authenticate(TcvElement* settings) override;
    using TTransferThreadService::AddItem;
    void AddItem(TTransferItem* item);

    TSmugMugService* Client() const { return FClient; }

private:
    bool AlbumStep(TcvElement* settings);
    // Puts client in place of the signed-in client and frees the one before.
    void ReplaceClient(TSmugMugService* client);

    TSmugMugService* FClient = nullptr;
    TSMAlbum* FStoredAlbum = nullptr; // the profile's album, owned
};

class TSmugMugFileHandler : public TTransferBaseFileHandler {
    ZF_CLASS(TSmugMugFileHandler, TTransferBaseFileHandler)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Execute(TxomThreadDataObject* element) override;
    void TransferFile(TTransferItem* item) override;

    TSmugMugService* Client() const { return FClient; }

private:
    TSmugMugService* FClient = nullptr;
    TSMAlbum* FAlbum = nullptr; // the copy of the service's album, owned
};

// The program's one SmugMug service, made by InitSmugMugFileService and freed by DoneSmugMugFileService.
extern TSmugMugFileService* SmugMugFileService;
void InitSmugMugFileService();
void DoneSmugMugFileService();

} // namespace zf
