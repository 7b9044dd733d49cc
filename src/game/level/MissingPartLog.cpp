/*
 * Logs a missing part only the first time its name reaches this object, then stays quiet.
 */
#include "game/level/MissingPartLog.hpp"

#include "engine/log/DebugLog.hpp"

namespace bw {

void MissingPartLog::Report(std::string_view name, std::string_view skipped) {
    if (reported_.contains(name)) return;
    reported_.emplace(name);
    DebugLog::Error("{}: no {}; {} is skipped", owner_, name, skipped);
}

}  // namespace bw
