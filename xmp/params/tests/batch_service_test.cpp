/*
 * Checks the life cycle of the one global batch service: starting it twice keeps the first
 * instance, a fresh service has its thread count set but no live threads and an empty queue, and
 * ending it clears the pointer.
 */
#include "xmp/params/batch_service.h"

#include <gtest/gtest.h>

#include "helpers/system_info.h"

namespace zf {
namespace {

TEST(BatchService, StartsIdleWithOneWorkerPerProcessorAndEndsWithTheProgram) {
    InitBatchService();
    TcvBatchService* first = BatchService;
    ASSERT_NE(first, nullptr);
    InitBatchService();  // a second start keeps the one instance
    EXPECT_EQ(BatchService, first);
    EXPECT_EQ(BatchService->Title(), "Batch Service");
    EXPECT_EQ(BatchService->ThreadCount(), InstalledProcessors());
    EXPECT_FALSE(BatchService->ShowProgress());
    EXPECT_EQ(BatchService->QueueSize(), 0);
    EXPECT_EQ(BatchService->LiveThreadCount(), 0);
    DoneBatchService();
    EXPECT_EQ(BatchService, nullptr);
}

} // namespace
} // namespace zf
