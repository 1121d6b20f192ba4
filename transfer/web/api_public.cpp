/*
 * Turns the HTTP client's work and status callbacks into download and upload progress events.
 * WorkCountMax and WorkCount carry the state of one transfer: its start resets them, the response
 * headers may supply a download's size, each block adds to the count, and the end sends a last
 * notice.
 */
#include "transfer/web/api_public.h"

#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TAPIComponent)

TAPIComponent::TAPIComponent(TComponent* owner) : TComponent(owner), FHTTP(std::make_unique<TcvHTTPSend>()) {
    FHTTP->HandleRedirects = true;
    FHTTP->MaxRedirectLevels = 10;
    FHTTP->OnWorkBegin = [this](TObject*, THTTPWorkMode m, int32_t n) { HTTPWorkBegin(m, n); };
    FHTTP->OnWork = [this](TObject*, THTTPWorkMode m, int32_t n) { HTTPWork(m, n); };
    FHTTP->OnWorkEnd = [this](TObject*, THTTPWorkMode m, int32_t n) { HTTPWorkEnd(m, n); };
    FHTTP->OnStatus = [this](TObject*, THookSocketReason r, const std::string& v) { HTTPStatus(r, v); };
}

TAPIComponent::~TAPIComponent() = default;

void TAPIComponent::DoDownloadProgress(bool& ACancel) {
    if (OnDownloadProgress) OnDownloadProgress(this, ACancel);
}

void TAPIComponent::DoUploadProgress(bool& ACancel) {
    if (OnUploadProgress) OnUploadProgress(this, ACancel);
}

// A download starts with size 0, meaning unknown, until HTTPStatus finds one.
void TAPIComponent::HTTPWorkBegin(THTTPWorkMode mode, int32_t count) {
    WorkCountMax = 0;
    WorkCount = 0;
    if (mode == hwmWrite) WorkCountMax = count;
}

// A size already known is kept. "Content-Length: 2048; x" is cut after 15 characters, trimmed and
// ended at the semicolon, giving 2048; a value that does not parse leaves 0, so that download
// stays silent.
void TAPIComponent::HTTPStatus(THookSocketReason reason, const std::string&) {
    if (reason != HR_CanRead || WorkCountMax != 0) return;
    TStrings* headers = FHTTP->Headers();
    for (int i = 0; i < headers->Count(); ++i) {
        const std::string line = headers->Strings(i);
        if (!SameText(line.substr(0, 15), "Content-Length:")) continue;
        std::string value = Trim(line.size() > 15 ? line.substr(15) : std::string());
        value = Trim(value.substr(0, value.find(';')));
        int32_t length = 0;
        WorkCountMax = TryStrToInt(value, length) ? length : 0;
        return;  // only the first Content-Length line counts
    }
}

void TAPIComponent::HTTPWork(THTTPWorkMode mode, int32_t count) {
    bool cancel = false;
    if (mode == hwmRead) {
        // Reads without a known length report no progress.
        if (WorkCountMax == 0) return;
        WorkCount += count;
        DoDownloadProgress(cancel);
    } else {
        // Uploads report even when their size is unknown.
        WorkCount += count;
        DoUploadProgress(cancel);
    }
    // A handler cancels by setting its reference argument, which reaches the client as StopFlag.
    if (cancel) FHTTP->StopFlag = true;
}

// The transfer is over, so a cancel request is ignored here.
void TAPIComponent::HTTPWorkEnd(THTTPWorkMode mode, int32_t) {
    if (WorkCountMax == 0) return;
    bool ignored = false;
    if (mode == hwmRead)
        DoDownloadProgress(ignored);
    else
        DoUploadProgress(ignored);
}

} // namespace zf
