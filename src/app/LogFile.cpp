/*
 * Copies debug log lines into a size-limited file that outlasts the run. The folder comes from the
 * environment, and the constructor opens a rotating logger there before it subscribes to DebugLog,
 * so a failed open leaves no listener behind. Teardown goes the other way: unsubscribe, then
 * flush.
 */
#include "app/LogFile.hpp"

#include <cstdlib>
#include <iostream>

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

namespace bw {

std::filesystem::path LogFile::Folder(const char* xdgStateHome, const char* home) {
    if (xdgStateHome != nullptr && *xdgStateHome != '\0' && std::filesystem::path(xdgStateHome).is_absolute())
        return std::filesystem::path(xdgStateHome) / "brindlewick";
    // With HOME unset or empty too, the folder is .local/state/brindlewick under the working
    // directory.
    const std::filesystem::path base = home != nullptr && *home != '\0' ? home : ".";
    return base / ".local" / "state" / "brindlewick";
}

std::filesystem::path LogFile::Folder() {
    return Folder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

LogFile::LogFile(const std::filesystem::path& folder) : path_(folder / kFileName) {
    try {
        std::filesystem::create_directories(folder);
        // The sink's last argument counts only rotated files: kFiles - 1 = 2 old ones plus the
        // current one make three.
        auto sink =
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path_.string(), kMaxBytes, kFiles - 1);
        logger_ = std::make_shared<spdlog::logger>("file", sink);
        logger_->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        logger_->set_level(spdlog::level::trace);
        // Info lines may stay buffered until a warning, an error or the destructor flushes them.
        logger_->flush_on(spdlog::level::warn);
    } catch (const std::exception& e) {
        std::cerr << "brindlewick: no log file in " << folder.string() << " (" << e.what() << ")\n";
        logger_.reset();
        return;
    }
    spdlog::logger* logger = logger_.get();
    listener_ = DebugLog::AddListener([logger](DebugLog::Level level, std::string_view text) {
        const spdlog::level::level_enum l = level == DebugLog::Level::Error     ? spdlog::level::err
                                            : level == DebugLog::Level::Warning ? spdlog::level::warn
                                                                                : spdlog::level::info;
        logger->log(l, spdlog::string_view_t(text.data(), text.size()));
    });
}

LogFile::~LogFile() {
    // The listener holds a bare logger pointer, so it must go before logger_ is released.
    if (listener_) DebugLog::RemoveListener(*listener_);
    if (logger_) logger_->flush();
}

}  // namespace bw
