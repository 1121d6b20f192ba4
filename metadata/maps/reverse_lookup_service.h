#pragma once
// Place names for map pins, looked up in the background: a request (the pin's GUID, position, language and
// whether a quick address look-up is enough) runs on a worker; the answer comes back to the main thread as
// "ReverseLookupDone" and is written into the pin there, if the pin still exists.

#include "framework/service_worker.h"
#include "framework/thread_service.h"

namespace zf {

class TGPSReadWrite;
class TcvGPSWebBrowser;

class TcvGPSReverseLookupService : public TxomThreadService {
    ZF_CLASS(TcvGPSReverseLookupService, TxomThreadService)
public:
    explicit TcvGPSReverseLookupService(TComponent* owner = nullptr);
    TcvGPSWebBrowser* MapPanel() const { return FMapPanel; }
    void SetMapPanel(TcvGPSWebBrowser* value) { FMapPanel = value; }
    void DoNotification(TObject* sender, const std::string& command, TcvElement* element) override;

private:
    TcvGPSWebBrowser* FMapPanel = nullptr; // not owned
};

class TcvGPSReverseLookupHandler : public TxomThreadItemHandler {
    ZF_CLASS(TcvGPSReverseLookupHandler, TxomThreadItemHandler)
public:
    TcvGPSReverseLookupHandler();
    ~TcvGPSReverseLookupHandler() override;
    void AfterConstruction() override;
    void Execute(TxomThreadDataObject* element) override;
    TGPSReadWrite* GPS() const { return FGPS; }

private:
    TGPSReadWrite* FGPS = nullptr; // owned
};

} // namespace zf
