#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/TraceWriter.hpp"
#include "engine/events/HandlerId.hpp"
#include "engine/log/DebugLog.hpp"

namespace bw {

class Engine;
class ScriptPlayer;

// The --trace of a run, headless or in a window: while alive it writes the debug log, the moments
// of play, analytics events, social SDK calls and ad requests into the trace file, and once
// attached to an engine its scene loads, sounds and script commands too.
class RunTrace {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit RunTrace(const std::string& path);
    ~RunTrace();
    RunTrace(const RunTrace&) = delete;
    RunTrace& operator=(const RunTrace&) = delete;

    void Attach(Engine& engine, ScriptPlayer* player);
    // Before each tick: the frame about to run.
    void BeforeTick(const Engine& engine, double step);
    // Whether any line could not be written (flushes first).
    bool Failed() { return writer_->Failed(); }
    const std::string& Path() const { return writer_->Path(); }

private:
    std::unique_ptr<TraceWriter> writer_;
    std::optional<DebugLog::ListenerId> log_;
    std::optional<HandlerId> play_, analytics_, social_, ads_, store_;
};

}  // namespace bw
