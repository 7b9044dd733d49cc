/*
 * Keeps a copy of each log line in memory through a sink registered with the debug log from
 * construction to destruction of the capture. The writing side appends to the sink's list, and the
 * queries copy that whole list under the same mutex and then work on their copy.
 */
#include "engine/log/LogCapture.hpp"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

namespace bw {

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Entry> Entries() {
        std::lock_guard lock(mutex_);
        return entries_;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // base_sink already holds mutex_ here, so locking again would deadlock; the payload only
        // views the message's buffer, hence the owned string.
        entries_.push_back(
            {DebugLog::FromSpdlogLevel(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<Entry> entries_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    DebugLog::AddSink(sink_);
}

LogCapture::~LogCapture() {
    DebugLog::RemoveSink(sink_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<Entry> entries = sink_->Entries();
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (Entry& entry : entries) lines.push_back(std::move(entry.text));
    return lines;
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    return sink_->Entries();
}

bool LogCapture::Contains(std::string_view line) const {
    const std::vector<Entry> entries = sink_->Entries();
    return std::any_of(entries.begin(), entries.end(), [line](const Entry& e) { return e.text == line; });
}

}  // namespace bw
