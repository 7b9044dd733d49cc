#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace bw {

// Writes the trace of a run: one JSON object a line, each with the frame number and game time at
// which it happened and a "type". Safe to call from any thread (debug log lines may come from
// workers).
class TraceWriter {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit TraceWriter(const std::string& path);

    void SetFrame(std::int64_t frame, double gameTime);
    // Adds frame, time and type to `fields` and writes the line.
    void Write(const std::string& type, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    // Whether some line could not be written (a full disk, a closed pipe): the trace is incomplete.
    bool Failed();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::mutex mutex_;
    std::ofstream out_;
    std::atomic<std::int64_t> frame_{0};
    std::atomic<double> time_{0};
};

}  // namespace bw
