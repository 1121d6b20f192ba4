#pragma once
// Picasa Web Albums on the transfer framework: TPicasawebService signs in to Google, chooses the album and
// checks that it can take the job's photos, on the main thread before jobs are queued;
// TPicasawebFileHandler uploads one transfer item per job on a worker with a client of its own, copied
// from the service's signed-in one.

#include <functional>
#include <string>

#include "transfer/framework/transfer_service.h"

namespace zf {

class TPicasaWebAPI;

// Asks for the Google account's e-mail address, starting from address; False when cancelled. The dialog
// unit installs it; without one the question counts as cancelled.
using TPicasaEmailQuestion = std::function<bool(std::string& address)>;
void SetPicasaEmailQuestion(TPicasaEmailQuestion question);

class TPicasawebService : public TTransferThreadService {
    ZF_CLASS(TPicasawebService, TTransferThreadService)
public:
    using TTransferThreadService::TTransferThreadService;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Authenticate(TcvElement* settings) override;
    // Authenticate with "PhotosToUpload" := count, so that the album must have room for them.
    bool AuthenticateWithCount(TcvElement* settings, int count);
    using TTransferThreadService::AddItem;
    void AddItem(TTransferItem* item);

    TPicasaWebAPI* Picasa() const { return FPicasa; }

private:
    bool ChooseAlbum(TcvElement* settings);
    // Puts client in place of the master client and frees the one before.
    void ReplaceClient(TPicasaWebAPI* client);

    TPicasaWebAPI* FPicasa = nullptr;
};

class TPicasawebFileHandler : public TTransferBaseFileHandler {
    ZF_CLASS(TPicasawebFileHandler, TTransferBaseFileHandler)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Execute(TxomThreadDataObject* element) override;
    void TransferFile(TTransferItem* item) override;

    TPicasaWebAPI* Picasa() const { return FPicasa; }

private:
    TPicasaWebAPI* FPicasa = nullptr;
    TcvElement* FAlbum = nullptr; // the copy of the master's album, owned
};

// The program's one Picasa service, made by InitPicasawebService and freed by DonePicasawebService.
extern TPicasawebService* PicasawebService;
void InitPicasawebService();
void DonePicasawebService();

} // namespace zf
