#pragma once

#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

namespace bw {

// Appends one JSON document per line to a file, creating the file and its folders on first write.
// The record is a by-product of the services, so a file that cannot be written costs a warning
// (once per path) and never a failure of the call that produced the line. An empty path writes
// nothing. Thread-safe.
class JsonLinesFile {
public:
    JsonLinesFile() = default;
    explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

    void SetPath(std::filesystem::path path);
    std::filesystem::path Path() const;

    // Returns false when the line could not be written (or the path is empty).
    bool Append(const nlohmann::ordered_json& line);

private:
    mutable std::mutex mutex_;
    std::filesystem::path path_;
    bool warned_ = false;
};

}  // namespace bw
