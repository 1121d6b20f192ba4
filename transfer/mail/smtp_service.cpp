/*
 * Sends mail from worker threads. QueueMessage turns a message into text and queues it in a data
 * element under the host name; a handler's Execute rebuilds a message from that text and sends it
 * through a client of its own. Since just the text is handed over, the worker never touches the
 * caller's message object. InitSMTPService has to run before the global pointer is used, and
 * DoneSMTPService frees the service again.
 */
#include "transfer/mail/smtp_service.h"

#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "framework/translation.h"
#include "helpers/system_info.h"

namespace zf {

TcvSMTPService* SMTPService = nullptr;

ZF_IMPLEMENT_CLASS(TcvSMTPService)

void TcvSMTPService::AfterConstruction() {
    TxomThreadService::AfterConstruction();
    SetTitle(TranslateText("SMTP Transfer Service"));
    SetMaxThreads(InstalledProcessors() + 1);
    SetListenToRequests(true);
}

TObject* TcvSMTPService::AcceptsObject(TObject* obj) {
    return dynamic_cast<TcvSMTPHandler*>(obj) ? obj : nullptr;
}

TcvSMTPMessage* TcvSMTPService::CreateMessage(const TcvSMTPProfile* profile) {
    Lock();
    TcvSMTPMessage* message = nullptr;
    try {
        message = Create<TcvSMTPMessage>(nullptr);
        if (profile) message->ApplyProfile(profile);
    } catch (...) {
        // The lock is released by hand on both paths; without this one an exception from
        // ApplyProfile would leave the service locked.
        Unlock();
        throw;
    }
    Unlock();
    return message;
}

void TcvSMTPService::QueueMessage(TcvSMTPMessage* message) {
    if (message->HostName().empty()) throw Exception(TranslateText("No host name specified for the SMTP service"));
    auto* data = Create<TcvElement>(nullptr);
    data->SetProp("Message", Variant(message->AsString()));
    QueueElement(data, TcvSMTPHandler::StaticClass(), message->HostName(), true, false, true);
}

void InitSMTPService() {
    // A repeated call keeps the service that already exists.
    if (!SMTPService) SMTPService = Create<TcvSMTPService>(nullptr);
}

void DoneSMTPService() { FreeAndNil(SMTPService); }

ZF_IMPLEMENT_CLASS(TcvSMTPHandler)

TcvSMTPHandler::TcvSMTPHandler() : FClient(std::make_unique<TcvSMTPSend>()) { FClient->SetTimeout(1500); }

TcvSMTPHandler::~TcvSMTPHandler() = default;

void TcvSMTPHandler::Execute(TxomThreadDataObject* element) {
    TxomThreadItemHandler::Execute(element);
    TcvElement* e = element ? element->DataElement() : nullptr;
    if (!e) return;
    auto message = MakeOwned<TcvSMTPMessage>(nullptr);
    message->FromString(VarToStr(e->GetProp("Message")));
    SendMail(message.get());
}

bool TcvSMTPHandler::SendMail(TcvSMTPMessage* message) {
    message->ApplyTo(FClient.get());
    return FClient->Send();
}

} // namespace zf
