// The process-wide list of remote-file handles.
#include <gtest/gtest.h>

#include "framework/rfs_handles.h"

namespace zf {
namespace {

TEST(RFSHandlesTest, HandlesStartWithTheProtocolDefaultsAndTheListSurvivesASecondStart) {
    InitRFSHandles();
    TcvRFSHandles* list = RFSHandles();
    ASSERT_NE(list, nullptr);
    TcvRFSHandle* handle = list->Add();
    EXPECT_EQ(handle->Protocol(), "cvrfs");
    EXPECT_EQ(handle->Port(), "1501");
    EXPECT_EQ(handle->Host(), "");
    EXPECT_EQ(handle->FileName(), "");
    EXPECT_EQ(handle->Connection(), nullptr);
    EXPECT_EQ(handle->Stream(), nullptr);
    // A second start must keep the existing list: the same pointer comes back and still holds the
    // one handle added above, where a fresh list would have a count of 0.
    InitRFSHandles();
    EXPECT_EQ(RFSHandles(), list);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items(0), handle);
    // Ending also clears the global pointer, so later callers get null.
    DoneRFSHandles();
    EXPECT_EQ(RFSHandles(), nullptr);
}

} // namespace
} // namespace zf
