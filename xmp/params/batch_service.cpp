/*
 * Creates the program's single batch thread service at start-up and frees it at the end; a second
 * start call keeps the existing instance and its settings.
 */
#include "xmp/params/batch_service.h"

#include "framework/translation.h"
#include "helpers/system_info.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvBatchService)

TcvBatchService* BatchService = nullptr;

void InitBatchService() {
    if (BatchService) return;
    BatchService = Create<TcvBatchService>(nullptr);
    BatchService->SetListenToRequests(false);
    BatchService->SetTitle(TranslateText("Batch Service"));
    BatchService->SetMaxThreads(InstalledProcessors());
}

void DoneBatchService() { FreeAndNil(BatchService); }

} // namespace zf
