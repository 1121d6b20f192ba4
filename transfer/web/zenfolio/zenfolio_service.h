#pragma once
// Zenfolio on the transfer framework: TZenfolioService signs in (the profile's account or the sign-in
// dialog) and chooses the photo set on the main thread before jobs are queued, asking whether to try again
// when none was chosen; TZenfolioFileHandler uploads one picture per job on a worker with its own copy of
// the signed-in client, which carries the token. A failed upload shows in the queue.

#include <functional>

#include "transfer/framework/transfer_service.h"

namespace zf {

class TZenfolio;

// The photo-set dialog: the chosen photo set (an element of the client's groups) or none. The dialog unit
// installs it, and the question whether to choose again (False: give up); without them nothing is chosen.
using TZenfolioPhotoSetChooser = std::function<TcvElement*(TZenfolio* client)>;
void SetZenfolioPhotoSetChooser(TZenfolioPhotoSetChooser chooser);
using TZenfolioRetryQuestion = std::function<bool()>;
void SetZenfolioRetryQuestion(TZenfolioRetryQuestion question);

class TZenfolioService : public TTransferThreadService {
    ZF_CLASS(TZenfolioService, TTransferThreadService)
public:
    using TTransferThreadService::TTransferThreadService;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Authenticate(TcvElement* settings) override;
    using TTransferThreadService::AddItem;
    void AddItem(TTransferItem* item);

    TZenfolio* Client() const { return FClient; }

private:
    bool PhotoSetStep(TcvElement* settings);
    void ReplaceClient(TZenfolio* client);

    TZenfolio* FClient = nullptr;
    TcvElement* FStoredSet = nullptr; // the profile's photo set, owned
};

class TZenfolioFileHandler : public TTransferBaseFileHandler {
    ZF_CLASS(TZenfolioFileHandler, TTransferBaseFileHandler)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Execute(TxomThreadDataObject* element) override;
    void TransferFile(TTransferItem* item) override;

    TZenfolio* Client() const { return FClient; }

private:
    TZenfolio* FClient = nullptr;
    TcvElement* FPhotoSet = nullptr; // the copy of the service's photo set, owned
};

// The program's one Zenfolio service, made by InitZenfolioService and freed by DoneZenfolioService.
extern TZenfolioService* ZenfolioService;
void InitZenfolioService();
void DoneZenfolioService();

} // namespace zf
