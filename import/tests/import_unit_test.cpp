// The import unit as the program starts and ends it: one profile service, sized to the machine, and the
// import session found by name while the unit runs.
#include "import/import_unit.h"

#include <gtest/gtest.h>

#include "helpers/system_info.h"
#include "import/profile_service.h"

namespace zf {
namespace {

TEST(ImportUnit, OneServiceWhileTheUnitRuns) {
    EXPECT_EQ(DownloadProfileService(), nullptr);
    InitImportUnit();
    TDownloadProfileService* service = DownloadProfileService();
    ASSERT_NE(service, nullptr);
    InitImportUnit();
    EXPECT_EQ(DownloadProfileService(), service) << "started twice, still one";
    const int n = InstalledProcessors();
    EXPECT_EQ(service->ThreadCount(), 2 * n - n / 2);
    EXPECT_NE(FindImportSessionClass(), nullptr);
    DoneImportUnit();
    EXPECT_EQ(DownloadProfileService(), nullptr);
}

} // namespace
} // namespace zf
