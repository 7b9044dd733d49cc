/*
 * Works out the folder afresh on each call from the override and the environment, with the choice
 * itself kept in Resolve, which reads no global state. The override is the only shared state, and
 * g_mutex guards it.
 */
#include "platform/DataFolder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>

namespace bw {
namespace {

std::mutex g_mutex;
std::optional<std::filesystem::path> g_override;

// A relative value such as "data/share" is refused as well as a null or empty one, so Resolve
// falls through to the home folder.
bool UsableBase(const char* value) {
    return value != nullptr && *value != '\0' && std::filesystem::path(value).is_absolute();
}

// HOME can be missing in stripped-down environments (services, some CI runners).
const char* HomeFromPasswd() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? entry->pw_dir : nullptr;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& override,
                                          const char* xdgDataHome, const char* home) {
    // The override is used as given, without kAppFolder added; an empty one counts as not set. A
    // base of "/data" gives "/data/brindlewick", while no base and no home gives
    // "./.local/share/brindlewick".
    if (override && !override->empty()) return *override;
    if (UsableBase(xdgDataHome)) return std::filesystem::path(xdgDataHome) / kAppFolder;
    // Without any home, the working folder is the only place left that is likely writable.
    const std::filesystem::path base = (home != nullptr && *home != '\0') ? home : ".";
    return base / ".local" / "share" / kAppFolder;
}

std::filesystem::path DataFolder::Path() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') home = HomeFromPasswd();
    // Override() returns a copy and lets go of the mutex, so Resolve runs without the lock.
    return Resolve(Override(), std::getenv("XDG_DATA_HOME"), home);
}

std::filesystem::path DataFolder::Ensure() {
    std::filesystem::path folder = Path();
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder);
    return folder;
}

void DataFolder::SetOverride(std::filesystem::path folder) {
    std::lock_guard lock(g_mutex);
    g_override = std::move(folder);
}

void DataFolder::ClearOverride() {
    std::lock_guard lock(g_mutex);
    g_override.reset();
}

std::optional<std::filesystem::path> DataFolder::Override() {
    std::lock_guard lock(g_mutex);
    return g_override;
}

}  // namespace bw
