/*
 * Sends each line through one logger into a fan-out that feeds stderr, the registered listeners
 * and sinks added at run time. All of this hangs off a single LogState made on first use. A write
 * marks its thread as dispatching until the sinks are done, and code called in that time must
 * neither log nor change listeners or sinks. The console level filters stderr alone.
 */
#include "engine/log/DebugLog.hpp"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "engine/util/ScopeExit.hpp"

namespace bw {

namespace {

spdlog::level::level_enum ToSpdlog(DebugLog::Level level) {
    switch (level) {
        case DebugLog::Level::Log:
            return spdlog::level::info;
        case DebugLog::Level::Warning:
            return spdlog::level::warn;
        case DebugLog::Level::Error:
            return spdlog::level::err;
        case DebugLog::Level::Off:
            break;
    }
    return spdlog::level::off;
}

// A Level survives the trip through ToSpdlog and back, but the reverse loses detail: trace and
// debug fold into Log, critical into Error.
DebugLog::Level FromSpdlog(int level) {
    switch (level) {
        case spdlog::level::trace:
        case spdlog::level::debug:
        case spdlog::level::info:
            return DebugLog::Level::Log;
        case spdlog::level::warn:
            return DebugLog::Level::Warning;
        case spdlog::level::err:
        case spdlog::level::critical:
            return DebugLog::Level::Error;
        default:
            return DebugLog::Level::Off;
    }
}

// Listeners run under this sink's mutex, which is what lets RemoveListener promise that the listener
// is idle once it returns.
class ListenerSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    DebugLog::ListenerId Add(DebugLog::Listener listener) {
        std::lock_guard lock(mutex_);
        // Ids count up and are not reused, so a stale id cannot remove a later listener.
        const DebugLog::ListenerId id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }

    bool Remove(DebugLog::ListenerId id) {
        std::lock_guard lock(mutex_);
        const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                     [id](const auto& entry) { return entry.first == id; });
        if (it == listeners_.end()) return false;
        listeners_.erase(it);
        return true;
    }

protected:
    // The base class calls this with mutex_ already held, so a listener calling Add or Remove here
    // would lock the same non-recursive mutex twice.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const DebugLog::Level level = FromSpdlog(msg.level);
        // A view into the message, valid only during the call; a listener that keeps the text must
        // copy it.
        const std::string_view text(msg.payload.data(), msg.payload.size());
        for (const auto& [id, listener] : listeners_) listener(level, text);
    }
    void flush_() override {}

private:
    std::vector<std::pair<DebugLog::ListenerId, DebugLog::Listener>> listeners_;
    DebugLog::ListenerId nextId_ = 1;
};

struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<ListenerSink> listeners = std::make_shared<ListenerSink>();
    // One mutex-guarded fan-out, so captures can come and go while other threads write.
    std::shared_ptr<spdlog::sinks::dist_sink_mt> fanOut = std::make_shared<spdlog::sinks::dist_sink_mt>();
    spdlog::logger logger{"debug", fanOut};

    LogState() {
        console->set_pattern("[%l] %v");
        fanOut->add_sink(console);
        fanOut->add_sink(listeners);
        // The logger lets every level through and leaves filtering to the sinks, so a quiet
        // console does not starve the listeners.
        logger.set_level(spdlog::level::trace);
    }
};

// Never destroyed: objects torn down at exit may still log.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

// Set while this thread is inside the sinks; writing or changing sinks then would self-deadlock.
thread_local bool dispatching = false;

}  // namespace

void DebugLog::Write(Level level, std::string_view text) {
    assert(level != Level::Off && "Off is a console level, not a line level");
    assert(!dispatching && "a log listener or capture must not write to the debug log");
    // Where asserts are compiled out, this drops the line instead of deadlocking. The flag is per
    // thread, so other threads can still write meanwhile.
    if (level == Level::Off || dispatching) return;
    LogState& state = State();
    dispatching = true;
    // Reset on scope exit, because a flag left set would silence this thread for good.
    ScopeExit reset([] { dispatching = false; });
    // Passed as plain text, not as a format string, so braces in it are printed as they are.
    state.logger.log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

// Off maps to a threshold above the line levels, which silences stderr while listeners keep
// receiving.
void DebugLog::SetConsoleLevel(Level minimum) {
    State().console->set_level(ToSpdlog(minimum));
}

DebugLog::Level DebugLog::ConsoleLevel() {
    return FromSpdlog(State().console->level());
}

DebugLog::ListenerId DebugLog::AddListener(Listener listener) {
    assert(!dispatching && "listeners cannot be added from inside a listener");
    assert(listener);
    return State().listeners->Add(std::move(listener));
}

bool DebugLog::RemoveListener(ListenerId id) {
    assert(!dispatching && "listeners cannot be removed from inside a listener");
    return State().listeners->Remove(id);
}

void DebugLog::AddSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    assert(!dispatching);
    State().fanOut->add_sink(std::move(sink));
}

// The sink is matched by pointer, so the caller has to keep the one it gave to AddSink.
void DebugLog::RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    assert(!dispatching);
    State().fanOut->remove_sink(sink);
}

// Lets a sink added from outside translate levels just as the listeners' sink does.
DebugLog::Level DebugLog::FromSpdlogLevel(int level) {
    return FromSpdlog(level);
}

}  // namespace bw
