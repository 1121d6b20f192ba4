#include "framework/trace.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "framework/xom_thread.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/main_queue.h"
#include "rtl/streams.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TTraceSink)

namespace trace_detail {
// The hot paths ask this plain counter first, since loading an atomic shared pointer takes a lock.
std::atomic<int> gInstalledSinks{0};
} // namespace trace_detail

using trace_detail::gInstalledSinks;

namespace {

// Each reader holds its own reference while it writes, so a sink replaced meanwhile is freed only when the
// last line written to it is done. The slots are read without a mutex: every thread asks IsDebugging on its
// hot paths.
using TSinkRef = std::shared_ptr<TTraceSink>;
std::atomic<TSinkRef> gTraceSink;
std::atomic<TSinkRef> gSecondSink;
std::mutex gLabelLock;
TTraceThreadLabel gThreadLabel;

constexpr size_t ChunkSize = 10240;

bool HasChannel(const std::vector<std::string>& list, const std::string& channel) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& c) { return AnsiSameText(c, channel); });
}

void Install(std::atomic<TSinkRef>& slot, TTraceSink* sink) {
    TSinkRef old = slot.load();
    if (old.get() == sink) return;
    slot.store(sink ? TSinkRef(sink, TObjectDeleter()) : TSinkRef());
    gInstalledSinks.fetch_add((sink ? 1 : 0) - (old ? 1 : 0));
}

bool Active(const TSinkRef& sink) { return sink && sink->Enabled(); }

std::string ThreadLabel() {
    std::lock_guard<std::mutex> guard(gLabelLock);
    if (gThreadLabel) return gThreadLabel();
    TxomThread* thread = CurrentxomThread();
    return thread ? thread->Caption() + "[" + thread->ClassName() + "]" : std::string();
}

} // namespace

bool TTraceSink::Accepts(const std::string& channel) const {
    if (!AnsiSameText(channel, "Main") && !FInclude.empty() && !HasChannel(FInclude, channel)) return false;
    return FExclude.empty() || !HasChannel(FExclude, channel);
}

void TTraceSink::WriteLine(const std::string& channel, const std::string& text, int level) {
    Enter();
    try {
        if (FEnabled && Accepts(channel)) {
            std::string line = channel + " - ";
            if (level > 0) line.append(static_cast<size_t>(level) * 3, ' ');
            line += "#" + std::to_string(GetCurrentThreadID()) + ThreadLabel() + " " + DateTimeToStr(Now()) + " " +
                    text + "\r\n";
            if (FStream) {
                // In chunks of at most 10240 bytes; a stream that takes nothing gives the line up.
                char buffer[ChunkSize];
                size_t done = 0;
                while (done < line.size()) {
                    size_t chunk = std::min(ChunkSize, line.size() - done);
                    std::memset(buffer, 0, sizeof buffer);
                    std::memcpy(buffer, line.data() + done, chunk);
                    int64_t written = FStream->Write(buffer, static_cast<int64_t>(chunk));
                    if (written <= 0) break;
                    done += static_cast<size_t>(written);
                }
            }
        }
    } catch (...) {
        // Nothing a trace does reaches the caller.
    }
    Leave();
}

void SetTraceSink(TTraceSink* sink) { Install(gTraceSink, sink); }
void SetSecondTraceSink(TTraceSink* sink) { Install(gSecondSink, sink); }
TTraceSink* TraceSink() { return gTraceSink.load().get(); }
TTraceSink* SecondTraceSink() { return gSecondSink.load().get(); }

bool trace_detail::AnySinkEnabled() {
    return Active(gTraceSink.load()) || Active(gSecondSink.load());
}

void DebugLog(const std::string& channel, const std::string& text, int level) {
    if (gInstalledSinks.load(std::memory_order_relaxed) == 0) return;
    TSinkRef sink = gTraceSink.load();
    if (Active(sink)) sink->WriteLine(channel, text, level);
}

void DebugLog(const std::string& channel, const TTraceText& text, int level) {
    if (gInstalledSinks.load(std::memory_order_relaxed) == 0) return;
    TSinkRef sink = gTraceSink.load();
    if (!Active(sink) || !text || !sink->Accepts(channel)) return;
    std::string line;
    try {
        line = text();
    } catch (...) {
        return; // as a failing format inside the sink: the line is lost
    }
    sink->WriteLine(channel, line, level);
}

void SetTraceThreadLabel(TTraceThreadLabel label) {
    std::lock_guard<std::mutex> guard(gLabelLock);
    gThreadLabel = std::move(label);
}

} // namespace zf
