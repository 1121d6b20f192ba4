/*
 * Checks the progress and cancel events of the web API component, its reading of Content-Length,
 * and small helpers for error texts and named areas. The transfer tests run real requests against
 * a loopback server shared by the suite and collect the counters at each event. The header tests
 * call the status handler directly and need no server.
 */
#include "transfer/web/api_public.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rtl/string_stream.h"
#include "transfer/net/tests/loopback_server.h"
#include "transfer/framework/xom_areas.h"

namespace zf {
namespace {

using testing::LoopbackServer;

class ApiComponent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A proxy set in the environment would otherwise catch the requests meant for the loopback
        // server.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"}) unsetenv(name);
        server = new LoopbackServer();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static LoopbackServer* server;
};
LoopbackServer* ApiComponent::server = nullptr;

struct Progress {
    int32_t count, max;
};

TEST_F(ApiComponent, UploadProgressCountsToTheBodySizeAndFiresOnceMoreAtTheEnd) {
    TAPIComponent api;
    std::vector<Progress> seen;
    api.OnUploadProgress = [&](TObject* sender, bool&) {
        auto* a = static_cast<TAPIComponent*>(sender);
        seen.push_back({a->WorkCount, a->WorkCountMax});
    };
    TStringStream body(std::string(300000, 'u'));
    TStringStream answer;
    ASSERT_TRUE(api.HTTP()->Post(server->Url("/status/200"), &body, &answer));
    ASSERT_EQ(answer.DataString(), "status 200");
    // Two events are the minimum, because the checks below index the last one and the one before
    // it.
    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].max, 300000);
        if (i > 0) {
            EXPECT_GE(seen[i].count, seen[i - 1].count);
        }
    }
    // The last block written, then the end of the request, by which the answer's bytes were read too.
    EXPECT_EQ(seen[seen.size() - 2].count, 300000);
    // The counter runs on into the answer: "status 200" is 10 bytes, so the end event shows
    // 300010, above the maximum of 300000.
    EXPECT_EQ(seen.back().count, 300000 + 10);
}

TEST_F(ApiComponent, DownloadProgressNeedsAKnownLength) {
    struct Case {
        const char* path;
        bool reports;
    } cases[] = {{"/download/200000/lower", true}, {"/download/200000/none", false}};
    for (const Case& c : cases) {
        // A fresh component for each case, since a size left in WorkCountMax would stay in force
        // for the next request.
        TAPIComponent api;
        std::vector<Progress> seen;
        api.OnDownloadProgress = [&](TObject*, bool&) { seen.push_back({api.WorkCount, api.WorkCountMax}); };
        TStringStream answer;
        ASSERT_TRUE(api.HTTP()->Get(server->Url(c.path), &answer)) << c.path;
        EXPECT_EQ(answer.Size(), 200000) << c.path;
        // Without a known length there is no event at all, not even at the end, though the 200000
        // bytes arrive in full.
        if (!c.reports) {
            EXPECT_TRUE(seen.empty()) << c.path;
            continue;
        }
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.front().max, 200000);
        EXPECT_EQ(seen.back().count, 200000);
    }
}

TEST_F(ApiComponent, CancelStopsTheTransferButNotAtTheEnd) {
    {
        TAPIComponent api;
        api.OnUploadProgress = [](TObject*, bool& cancel) { cancel = true; };
        // At 8 MiB the body is far from sent when the first event asks to cancel.
        TStringStream body(std::string(8 << 20, 'u'));
        TStringStream answer;
        EXPECT_FALSE(api.HTTP()->Post(server->Url("/up"), &body, &answer));
        EXPECT_EQ(answer.Size(), 0);
    }
    {
        TAPIComponent api;
        api.OnDownloadProgress = [](TObject*, bool& cancel) { cancel = true; };
        TStringStream answer;
        EXPECT_FALSE(api.HTTP()->Get(server->Url("/download/200000/lower"), &answer));
    }
    {
        // Asked only in the end event, after the whole answer was read: ignored.
        TAPIComponent api;
        // Counts the events at which the counter has reached the maximum. The first comes with the
        // last block, where a cancel would still work; the second is the end event, and the flag
        // is set there.
        int full = 0;
        api.OnDownloadProgress = [&](TObject*, bool& cancel) {
            if (api.WorkCount == api.WorkCountMax && ++full > 1) cancel = true;
        };
        TStringStream answer;
        EXPECT_TRUE(api.HTTP()->Get(server->Url("/download/1000/lower"), &answer));
        EXPECT_EQ(answer.Size(), 1000);
    }
}

// The name matches in any case, blanks around the number are skipped and reading stops at the
// semicolon, so "5000; p=1" gives 5000. The first matching line decides even when it holds no
// number: "abc" gives 0 and the later 7 is not used.
TEST(ApiComponentHeaders, FirstContentLengthLineGivesTheExpectedSize) {
    struct Case {
        std::vector<std::string> lines;
        int32_t max;
    } cases[] = {
        {{"Server: x", "content-length: 5000; p=1"}, 5000},
        {{"Content-Length:  42 "}, 42},
        {{"Content-Length: abc", "Content-Length: 7"}, 0},
        {{"Content-Length:"}, 0},
        {{"Content-Type: text/plain"}, 0},
    };
    for (const Case& c : cases) {
        TAPIComponent api;
        for (const auto& line : c.lines) api.HTTP()->Headers()->Add(line);
        // Calls the handler the component has put on its HTTP object, as if data had just become
        // readable.
        api.HTTP()->OnStatus(api.HTTP(), HR_CanRead, "");
        EXPECT_EQ(api.WorkCountMax, c.max) << c.lines.front();
    }
    // Only while the size is still unknown, and only for readable data.
    TAPIComponent api;
    api.HTTP()->Headers()->Add("Content-Length: 9");
    api.HTTP()->OnStatus(api.HTTP(), HR_Error, "");
    EXPECT_EQ(api.WorkCountMax, 0);
    // A size already known wins: 3 stays although the header says 9.
    api.WorkCountMax = 3;
    api.HTTP()->OnStatus(api.HTTP(), HR_CanRead, "");
    EXPECT_EQ(api.WorkCountMax, 3);
}

TEST(ApiError, ClearEmptiesAllThreeTexts) {
    TAPIError e{"{...}", "100", "bad"};
    ClearAPIError(e);
    // The joined text is empty only if all three parts are.
    EXPECT_EQ(e.Response + e.Code + e.Message, "");
}

TEST(Areas, CenterAndLookup) {
    TxomAreas areas;
    TxomArea* a = areas.Add();
    a->Text = "Anna";
    a->Rect = TRect{10, 20, 15, 31};
    TxomArea* b = areas.Add();
    b->Text = "ANNA";
    TxomArea* c = areas.Add();
    c->Text = "Ben";
    c->Rect = TRect{-5, -5, 0, 0};

    // The results fit the left or top edge plus half the size, with the half cut to a whole
    // number: 10 + 5/2 = 12 and 20 + 11/2 = 25. For the negative area it is -5 + 2 = -3, where
    // halving the sum of the edges would give -2.
    EXPECT_EQ(CenterOf(a), (TPoint{12, 25}));
    EXPECT_EQ(CenterOf(c), (TPoint{-3, -3}));  // truncated toward zero
    EXPECT_EQ(CenterOf(b), (TPoint{0, 0}));
    // Case is ignored, so "Anna" and "ANNA" both match, and the area added first is returned.
    EXPECT_EQ(FindArea(&areas, "anna"), a);
    EXPECT_EQ(FindArea(&areas, "ben"), c);
    EXPECT_EQ(FindArea(&areas, "Carl"), nullptr);
    EXPECT_EQ(areas.Items(2), c);
}

} // namespace
} // namespace zf
