#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/DebugLog.hpp"

namespace bw {

// Records every debug log line written while it is alive, from any thread, whatever the console
// level. Meant for tests; several captures may be alive at once.
class LogCapture {
public:
    struct Entry {
        DebugLog::Level level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Snapshots in the order the lines were written; safe while other threads keep writing.
    std::vector<std::string> Lines() const;
    std::vector<Entry> Entries() const;
    bool Contains(std::string_view line) const;

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace bw
