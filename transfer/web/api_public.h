#pragma once
// What the web-service clients share: TAPIComponent owns the HTTP client, counts the bytes of the running
// request, turns the client's work events into progress events that can cancel the transfer, and keeps the
// error of the last failed call in APIError (the record lives with the transfer framework, which reports it).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rtl/component.h"
#include "transfer/framework/api_error.h"
#include "transfer/net/http_client.h"

namespace zf {

// ACancel is False on entry; setting it asks the running transfer to stop.
using TNotifyCancelEvent = std::function<void(TObject* Sender, bool& ACancel)>;

class TAPIComponent : public TComponent {
    ZF_CLASS(TAPIComponent, TComponent)
public:
    explicit TAPIComponent(TComponent* owner = nullptr);
    ~TAPIComponent() override;

    int32_t WorkCountMax = 0;  // body size of an upload, Content-Length of a download, 0 when unknown
    int32_t WorkCount = 0;
    TNotifyCancelEvent OnDownloadProgress;
    TNotifyCancelEvent OnUploadProgress;
    TcvHTTPSend* HTTP() const { return FHTTP.get(); }
    TAPIError APIError;

protected:
    virtual void DoDownloadProgress(bool& ACancel);
    virtual void DoUploadProgress(bool& ACancel);

private:
    void HTTPWorkBegin(THTTPWorkMode mode, int32_t count);
    void HTTPWork(THTTPWorkMode mode, int32_t count);
    void HTTPWorkEnd(THTTPWorkMode mode, int32_t count);
    void HTTPStatus(THookSocketReason reason, const std::string& value);

    std::unique_ptr<TcvHTTPSend> FHTTP;
};

} // namespace zf
