#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/log/DebugLog.hpp"

namespace spdlog {
class logger;
}

namespace bw {

// The game's log file: every debug log line of a run in full, with its time and level, in
// $XDG_STATE_HOME/brindlewick/brindlewick.log (else ~/.local/state/brindlewick/), rotated so that
// at most kFiles files of kMaxBytes each are kept. The console only shows warnings and errors.
class LogFile {
public:
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    static constexpr std::size_t kFiles = 3;
    static constexpr const char* kFileName = "brindlewick.log";

    // The folder by the rule above, for given environment values (null: unset). A relative or
    // empty XDG_STATE_HOME is ignored, as the XDG base directory rules ask.
    static std::filesystem::path Folder(const char* xdgStateHome, const char* home);
    static std::filesystem::path Folder();

    // Opens (creating the folder) and starts taking the lines; on failure it says so on stderr and
    // the game runs without a file.
    explicit LogFile(const std::filesystem::path& folder);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool IsOpen() const { return logger_ != nullptr; }
    std::filesystem::path Path() const { return path_; }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::optional<DebugLog::ListenerId> listener_;
    std::filesystem::path path_;
};

}  // namespace bw
