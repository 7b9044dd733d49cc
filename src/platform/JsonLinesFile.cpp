#include "platform/JsonLinesFile.hpp"

#include <fstream>
#include <string>
#include <system_error>

#include "engine/log/DebugLog.hpp"

namespace bw {

void JsonLinesFile::SetPath(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    warned_ = false;
}

std::filesystem::path JsonLinesFile::Path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& line) {
    // Dump before locking: a string that is not valid UTF-8 is replaced, never thrown about.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    if (path_.empty()) return false;
    std::error_code error;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), error);
    // Opened per line so that a reader (a test, a trace tool) always sees whole, flushed lines.
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    if (out) out.flush();
    if (out) return true;
    if (!warned_) {
        warned_ = true;
        DebugLog::Warning(
            "Cannot write to {}; its records are kept in memory only. Check that the data "
            "folder is writable or pass --data-dir",
            path_.string());
    }
    return false;
}

}  // namespace bw
