#pragma once
// Shared by the tests of the date routines: a readable form of a date, a short way to make one, and a
// fixture for tests that change the process's time zone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "rtl/date_format.h"

namespace zf::datetest {

inline std::string Text(TDateTime value) {
    return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value);
}

inline TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    return EncodeDateTime(y, m, d, h, n, s, ms);
}

// Gives the process its own time zone back after each test, whatever zones the test used.
class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) FSavedTZ = tz;
    }
    void TearDown() override {
        if (FSavedTZ)
            setenv("TZ", FSavedTZ->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> FSavedTZ;
};

} // namespace zf::datetest
