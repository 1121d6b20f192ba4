#pragma once
// The developer trace: DebugLog writes one line per call to the installed trace sink; IsDebugging tells
// callers whether a sink listens, so that they build costly texts only then. No sink is installed by
// default, so tracing is off in normal runs.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "rtl/object.h"
#include "rtl/sync_objects.h"

namespace zf {

class TStream;

class TTraceSink : public TObject {
    ZF_CLASS(TTraceSink, TObject)
public:
    // A sink that is not enabled counts as absent.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // Where lines go; none formats them and drops them. Not owned.
    TStream* Stream() const { return FStream; }
    void SetStream(TStream* value) { FStream = value; }
    // When not empty, only these channels and "Main" are written (names compare ignoring case).
    std::vector<std::string>& IncludeChannels() { return FInclude; }
    // When not empty, these channels are not written ("Main" included).
    std::vector<std::string>& ExcludeChannels() { return FExclude; }

    // Serialise whole lines across threads.
    virtual void Enter() { FLock.Enter(); }
    virtual void Leave() { FLock.Leave(); }

    // Filters, formats and writes one line; never raises.
    void WriteLine(const std::string& channel, const std::string& text, int level);
    // Whether the filters let a channel through.
    bool Accepts(const std::string& channel) const;

private:
    bool FEnabled = true;
    TStream* FStream = nullptr;
    std::vector<std::string> FInclude;
    std::vector<std::string> FExclude;
    TCriticalSection FLock;
};

// The two sink slots; installing frees the sink the slot held before. The trace owns installed sinks.
void SetTraceSink(TTraceSink* sink);
void SetSecondTraceSink(TTraceSink* sink);
TTraceSink* TraceSink();
TTraceSink* SecondTraceSink();

namespace trace_detail {
// How many slots hold a sink. Every lock and list asks IsDebugging, so the usual answer (none) is one load.
extern std::atomic<int> gInstalledSinks;
bool AnySinkEnabled();
} // namespace trace_detail

// True when either slot holds an enabled sink.
inline bool IsDebugging() {
    return trace_detail::gInstalledSinks.load(std::memory_order_relaxed) != 0 && trace_detail::AnySinkEnabled();
}
// Writes "channel - " + three blanks per level + "#" + thread label + " " + date and time + " " + text + CR LF
// to the trace sink (never the second sink).
void DebugLog(const std::string& channel, const std::string& text, int level);
// The same with a costly text: text() runs only when the trace sink will write the line.
using TTraceText = std::function<std::string()>;
void DebugLog(const std::string& channel, const TTraceText& text, int level);

// The label after the thread identifier in trace lines. By default (and after installing none) the
// framework thread's "Caption[ClassName]", empty on other threads; a test may install its own.
using TTraceThreadLabel = std::function<std::string()>;
void SetTraceThreadLabel(TTraceThreadLabel label);

} // namespace zf
