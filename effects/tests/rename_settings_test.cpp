// The rename rule: its set-up values, and Assign, which also carries the value cache of mask expansion.
#include "effects/rename_settings.h"

#include <gtest/gtest.h>

#include "effects/resize_settings.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

TEST(RenameSettings, AssignCarriesTheRuleAndItsValueCache) {
    auto source = MakeOwned<TRenameSettings>(nullptr);
    EXPECT_EQ(source->Mask(), "%FileName.%FileExtension");
    EXPECT_TRUE(source->Unique());
    EXPECT_EQ(source->ValueCache()->Count(), 0);
    EXPECT_EQ(source->CacheNumber(), 0);
    source->SetMask("%Date_%Counter");
    source->SetUnique(false);
    source->SetCaseSetting(csLowerCase);
    source->ValueCache()->Add("Counter=7");
    source->SetCacheNumber(3);

    auto copy = MakeOwned<TRenameSettings>(nullptr);
    copy->ValueCache()->Add("Stale=1");
    copy->Assign(source.get());
    EXPECT_EQ(copy->Mask(), "%Date_%Counter");
    EXPECT_FALSE(copy->Unique());
    EXPECT_EQ(copy->CaseSetting(), csLowerCase);
    EXPECT_EQ(copy->ValueCache()->Text(), "Counter=7\n");
    EXPECT_EQ(copy->CacheNumber(), 3);
    // The copy has a cache of its own.
    copy->ValueCache()->Add("Later=2");
    EXPECT_EQ(source->ValueCache()->Count(), 1);

    // From another kind of settings the cache stays.
    auto other = MakeOwned<TResizeSettings>(nullptr);
    copy->Assign(other.get());
    EXPECT_EQ(copy->ValueCache()->Count(), 2);
    copy->Assign(copy.get());
    EXPECT_EQ(copy->CacheNumber(), 3);
}

} // namespace
} // namespace zf
