#pragma once
// TcvSMTPService sends e-mail messages in the background: a message is queued as its text form (password
// scrambled inside) under its host's name, and a TcvSMTPHandler on a worker thread reads it back and sends
// it with a client of its own.

#include <memory>

#include "framework/service_worker.h"
#include "framework/thread_service.h"
#include "transfer/mail/smtp_profile.h"

namespace zf {

class TcvSMTPService : public TxomThreadService {
    ZF_CLASS(TcvSMTPService, TxomThreadService)
public:
    using TxomThreadService::TxomThreadService;
    void AfterConstruction() override;
    TObject* AcceptsObject(TObject* obj) override;
    // A new message, filled from the profile when one is given; the caller owns it.
    virtual TcvSMTPMessage* CreateMessage(const TcvSMTPProfile* profile);
    // Raises without a host name (nothing queued then); the caller keeps the message.
    void QueueMessage(TcvSMTPMessage* message);
};

class TcvSMTPHandler : public TxomThreadItemHandler {
    ZF_CLASS(TcvSMTPHandler, TxomThreadItemHandler)
public:
    TcvSMTPHandler();
    ~TcvSMTPHandler() override;
    void Execute(TxomThreadDataObject* element) override;
    virtual bool SendMail(TcvSMTPMessage* message);
    TcvSMTPSend* Client() const { return FClient.get(); }

private:
    std::unique_ptr<TcvSMTPSend> FClient;
};

// The global service, made at start-up and freed at the end.
extern TcvSMTPService* SMTPService;
void InitSMTPService();
void DoneSMTPService();

} // namespace zf
