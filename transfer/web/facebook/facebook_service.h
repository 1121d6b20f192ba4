#pragma once
// Facebook on the transfer framework: TFacebookService signs in (a stored token, else the browser) and
// chooses the album on the main thread before jobs are queued; TFacebookFileHandler uploads one transfer
// item per job on a worker with a client of its own, copied from the service's signed-in one.

#include "transfer/framework/transfer_service.h"

namespace zf {

class TFacebook;

class TFacebookService : public TTransferThreadService {
    ZF_CLASS(TFacebookService, TTransferThreadService)
public:
    using TTransferThreadService::TTransferThreadService;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Authenticate(TcvElement* settings) override;
    using TTransferThreadService::AddItem;
    void AddItem(TTransferItem* item);

    TFacebook* Facebook() const { return FFacebook; }
    // The last Authenticate signed in through the browser, so settings hold a new token.
    bool SignedIn() const { return FSignedIn; }

private:
    bool ChooseAlbum(TcvElement* settings);
    // Puts client in place of the master client and frees the one before.
    void ReplaceClient(TFacebook* client);

    TFacebook* FFacebook = nullptr;
    bool FSignedIn = false;
};

class TFacebookFileHandler : public TTransferBaseFileHandler {
    ZF_CLASS(TFacebookFileHandler, TTransferBaseFileHandler)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Execute(TxomThreadDataObject* element) override;
    void TransferFile(TTransferItem* item) override;
    bool DeleteRemote(TTransferItem* item) override;

    TFacebook* Facebook() const { return FFacebook; }

private:
    TFacebook* FFacebook = nullptr;
};

// The program's one Facebook service, made by InitFacebookService and freed by DoneFacebookService.
extern TFacebookService* FacebookService;
void InitFacebookService();
void DoneFacebookService();

} // namespace zf
