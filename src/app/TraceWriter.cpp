/*
 * Builds each trace line as JSON from the current stamp and the caller's fields, then appends it
 * under a lock so that lines from several threads do not mix.
 */
#include "app/TraceWriter.hpp"

#include <stdexcept>

namespace bw {

TraceWriter::TraceWriter(const std::string& path) : path_(path), out_(path, std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write the trace file \"" + path + "\"");
}

void TraceWriter::SetFrame(std::int64_t frame, double gameTime) {
    frame_.store(frame, std::memory_order_relaxed);
    time_.store(gameTime, std::memory_order_relaxed);
}

void TraceWriter::Write(const std::string& type, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line;
    line["frame"] = frame_.load(std::memory_order_relaxed);
    line["time"] = time_.load(std::memory_order_relaxed);
    line["type"] = type;
    // A field named frame, time or type replaces the stamped value.
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    // Invalid UTF-8 in a text is replaced; the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    out_ << text << '\n';
    // Flushing each line keeps it if the game crashes later.
    out_.flush();
}

}  // namespace bw

namespace bw {

bool TraceWriter::Failed() {
    std::lock_guard lock(mutex_);
    return !out_;
}

}  // namespace bw
