/*
 * Drives the process-wide trace sinks and checks the bytes that come out. A capture object stands
 * behind the first sink, DebugLog writes through it, and the tests compare the lines, the write
 * sizes or how often a text was built. Since the sinks outlive a single test, tests that need
 * tracing off clear both sinks themselves. The last two tests add threads: one swaps sinks under a
 * running writer, the other tries a held lock from outside its owner.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/named_lock.h"
#include "framework/tests/xom_fixtures.h"
#include "framework/trace.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/main_queue.h"

namespace zf {

using xomtest::TTraceCapture;

TEST(Trace, OffWithoutAnEnabledSink) {
    SetTraceSink(nullptr);
    SetSecondTraceSink(nullptr);
    EXPECT_FALSE(IsDebugging());
    DebugLog("Main", "nobody listens", 0); // no effect, no crash

    auto* sink = Create<TTraceSink>();
    sink->SetEnabled(false);
    SetTraceSink(sink);
    EXPECT_FALSE(IsDebugging());
    sink->SetEnabled(true);
    EXPECT_TRUE(IsDebugging());
    SetTraceSink(nullptr);

    // The second sink counts for the guard but never receives DebugLog lines.
    xomtest::TRecordingStream stream;
    // A new sink starts enabled: the guard turns true below without a call of SetEnabled.
    auto* second = Create<TTraceSink>();
    second->SetStream(&stream);
    SetSecondTraceSink(second);
    EXPECT_TRUE(IsDebugging());
    DebugLog("Main", "only for the first sink", 0);
    EXPECT_TRUE(stream.Writes.empty());
    // The sink holds a pointer to the local stream, so it has to be taken out before the stream
    // goes out of scope.
    SetSecondTraceSink(nullptr);
    EXPECT_FALSE(IsDebugging());
}

TEST(Trace, LineLayout) {
    TTraceCapture capture;
    DebugLog("Chan", "hello ü", 2);
    DebugLog("Chan", "flat", 0);
    DebugLog("Chan", "negative", -1);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string id = std::to_string(GetCurrentThreadID());
    // Each level adds three blanks after the dash to the one that is there anyway: level 2 gives 1
    // + 2 * 3 = 7 before the "#". A negative level counts as 0.
    EXPECT_TRUE(lines[0].starts_with("Chan -       #" + id + " ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" hello ü"));
    EXPECT_TRUE(lines[1].starts_with("Chan - #" + id + " "));
    EXPECT_TRUE(lines[2].starts_with("Chan - #" + id + " "));
    EXPECT_TRUE(capture.Stream.Bytes.ends_with(" negative\r\n"));

    SetTraceThreadLabel([] { return std::string("Worker[TxomThreadItemThread]"); });
    DebugLog("Chan", "labelled", 0);
    SetTraceThreadLabel(nullptr);
    // The label follows the thread id with no blank between them; the blank comes after the label.
    EXPECT_TRUE(capture.Lines().back().starts_with("Chan - #" + id + "Worker[TxomThreadItemThread] "));
}

TEST(Trace, ChannelFilters) {
    TTraceCapture capture;
    TTraceSink* sink = TraceSink();
    // "Main" gets through although the list does not name it, while "xomNotifier" is held back.
    // The exclude list below does stop the main channel.
    sink->IncludeChannels() = {"DBXOM"};
    DebugLog("Main", "main passes the include list", 0);
    DebugLog("xomNotifier", "dropped", 0);
    DebugLog("dbxom", "included ignoring case", 0);
    sink->IncludeChannels().clear();
    sink->ExcludeChannels() = {"MAIN"};
    DebugLog("main", "excluded ignoring case", 0);
    DebugLog("Other", "written", 0);
    std::vector<std::string> texts;
    // The last word is enough to tell the lines apart, and it avoids the thread id and the time in
    // front.
    for (const std::string& line : capture.Lines()) texts.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(texts, (std::vector<std::string>{"list", "case", "written"}));
}

TEST(Trace, LongLinesAreWrittenInChunksOf10240Bytes) {
    TTraceCapture capture;
    DebugLog("C", "", 0);
    // The prefix length depends on the thread id and the time format, so it is measured with an
    // empty text instead of being assumed.
    size_t prefix = capture.Stream.Bytes.size() - 2; // the line without text and CR LF
    capture.Stream.Writes.clear();
    capture.Stream.Bytes.clear();
    // Prefix, text and CR LF add up to 25000 bytes, which split into 10240 + 10240 + 4520. The
    // line end is part of the last chunk, not a write of its own.
    DebugLog("C", std::string(25000 - prefix - 2, 'x'), 0);
    EXPECT_EQ(capture.Stream.Writes, (std::vector<int64_t>{10240, 10240, 4520}));
    EXPECT_EQ(capture.Stream.Bytes.size(), 25000u);
}

TEST(Trace, CostlyTextsAreBuiltOnlyWhenWritten) {
    int built = 0;
    // Passing a callable instead of a string lets DebugLog decide first whether the line is
    // wanted; the counter shows whether it asked for the text.
    auto text = [&] {
        ++built;
        return std::string("costly");
    };
    SetTraceSink(nullptr);
    SetSecondTraceSink(nullptr);
    DebugLog("Chan", text, 0);
    EXPECT_EQ(built, 0) << "tracing off";

    xomtest::TRecordingStream secondStream;
    auto* second = Create<TTraceSink>();
    second->SetStream(&secondStream);
    SetSecondTraceSink(second);
    DebugLog("Chan", text, 0);
    EXPECT_EQ(built, 0) << "the second sink never gets DebugLog lines";
    SetSecondTraceSink(nullptr);

    TTraceCapture capture;
    TraceSink()->SetEnabled(false);
    DebugLog("Chan", text, 0);
    TraceSink()->SetEnabled(true);
    TraceSink()->ExcludeChannels() = {"chan"};
    DebugLog("Chan", text, 0);
    EXPECT_EQ(built, 0) << "disabled sink, excluded channel";
    TraceSink()->ExcludeChannels().clear();

    // The clock may move on to the next second while the line is written, so the time is taken on
    // both sides and either one is accepted.
    const std::string before = DateTimeToStr(Now());
    DebugLog("Chan", text, 1);
    const std::string after = DateTimeToStr(Now());
    EXPECT_EQ(built, 1);
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string head = "Chan -    #" + std::to_string(GetCurrentThreadID()) + " ";
    const std::string line = capture.Lines()[0];
    EXPECT_TRUE(line == head + before + " costly" || line == head + after + " costly") << line;

    // A builder that fails loses its line and nothing else.
    DebugLog("Chan", [] () -> std::string { throw EConvertError("bad"); }, 0);
    // The exception stays inside DebugLog, and the count is still 1 because no partial line was
    // written.
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(Trace, ReplacingTheSinkWhileOthersTraceIsSafe) {
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        while (!stop) DebugLog("Race", "a line", 1);
    });
    for (int i = 0; i < 200; ++i) SetTraceSink(Create<TTraceSink>()); // each replaced sink is freed
    SetTraceSink(nullptr);
    // The flag must be set before the join, or the writer would loop forever and the join would
    // never return.
    stop = true;
    writer.join();
    EXPECT_FALSE(IsDebugging());
}

TEST(NamedLock, ReentrantAndTracedByName) {
    TTraceCapture capture;
    // Declared after the capture, so the lock is destroyed first and its whole life falls within
    // the capture.
    TxomCriticalSection lock("Unit.Purpose");
    lock.Enter();
    lock.Enter();
    lock.Leave();
    bool otherGotIt = true;
    // The try has to come from another thread, because the owner could simply enter again.
    std::thread([&] { otherGotIt = lock.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIt) << "entered twice, left once: still held";
    lock.Leave();
    std::thread([&] {
        otherGotIt = lock.TryEnter();
        // The thread that entered must also leave, as the lock belongs to it.
        if (otherGotIt) lock.Leave();
    }).join();
    EXPECT_TRUE(otherGotIt);
    auto lines = capture.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("xomCriticalSection - #"));
    EXPECT_TRUE(lines[0].ends_with(" begin acquire Unit.Purpose"));
    EXPECT_TRUE(lines[1].ends_with(" end   acquire Unit.Purpose"));
    EXPECT_TRUE(lines[lines.size() - 1].ends_with(" end   release Unit.Purpose"));
}

} // namespace zf
