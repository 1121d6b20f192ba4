#pragma once
// TcvBatchService: a named thread service with one worker per processor that nothing queues work on yet;
// BatchService is its one instance from start-up to the end of the program.

#include "framework/thread_service.h"

namespace zf {

class TcvBatchService : public TxomThreadService {
    ZF_CLASS(TcvBatchService, TxomThreadService)
public:
    using TxomThreadService::TxomThreadService;
};

extern TcvBatchService* BatchService;
// Made without progress reports, titled "Batch Service" (translated), one worker per processor.
void InitBatchService();
void DoneBatchService();

} // namespace zf
