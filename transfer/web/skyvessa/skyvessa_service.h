#pragma once
// Skyvessa on the transfer framework: TSkyvessaService signs in (the profile's account or the sign-in
// dialog) and makes sure that the application's folder exists and is public; TSkyvessaFileHandler signs
// in again on its worker, uploads one picture per job into that folder (or an album sub-folder), makes it
// public and attaches title, description, copyright and tags. Every refusal shows in the queue.

#include <string>

#include "transfer/framework/transfer_service.h"

namespace zf {

class TSkyvessa;

class TSkyvessaService : public TTransferThreadService {
    ZF_CLASS(TSkyvessaService, TTransferThreadService)
public:
    using TTransferThreadService::TTransferThreadService;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool Authenticate(TcvElement* settings) override;
    using TTransferThreadService::AddItem;
    void AddItem(TTransferItem* item);

    TSkyvessa* Client() const { return FClient; }
    // The application id, which names the folder the pictures go to; set before Authenticate.
    std::string AppID;

private:
    bool FolderStep(TcvElement* settings);
    void ReplaceClient(TSkyvessa* client);

    TSkyvessa* FClient = nullptr;
};

class TSkyvessaFileHandler : public TTransferBaseFileHandler {
    ZF_CLASS(TSkyvessaFileHandler, TTransferBaseFileHandler)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Execute(TxomThreadDataObject* element) override;
    void TransferFile(TTransferItem* item) override;
    void SynchronizeStructure(TcvElement* structure) override;
    virtual void BeginSynchronize();
    virtual void EndSynchronize();

    TSkyvessa* Client() const { return FClient; }

private:
    // Records a refusal of the service as the item's error.
    void Refused(const std::string& what);

    TSkyvessa* FClient = nullptr;
};

// The program's one Skyvessa service, made by InitSkyvessaService and freed by DoneSkyvessaService.
extern TSkyvessaService* SkyvessaService;
void InitSkyvessaService();
void DoneSkyvessaService();

} // namespace zf
