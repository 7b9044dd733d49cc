/*
 * Decides once per process where the game's read-only data lies. The executable's folder leads to
 * the installed layout if that has a content folder; otherwise the paths compiled in for the build
 * tree are used. An executable path that cannot be resolved also ends in the build tree.
 */
#include "app/DataLocation.hpp"

#include <system_error>

#ifndef BW_CONTENT_DIR
#define BW_CONTENT_DIR "content"
#endif
#ifndef BW_SOUNDS_DIR
#define BW_SOUNDS_DIR "sounds"
#endif
#ifndef BW_SPRITES_DIR
#define BW_SPRITES_DIR "sprites"
#endif

namespace bw {

namespace fs = std::filesystem;

fs::path DataLocation::ExecutableFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return {};
    return self.parent_path();
}

DataLocation DataLocation::BuildTree() {
    DataLocation location;
    location.content = BW_CONTENT_DIR;
    location.sounds = BW_SOUNDS_DIR;
    location.sprites = BW_SPRITES_DIR;
    return location;
}

DataLocation DataLocation::Find(const fs::path& executableFolder) {
    if (!executableFolder.empty()) {
        // lexically_normal keeps the paths the game prints short (/usr/share/brindlewick/content).
        const fs::path share = (executableFolder / kInstalledFolder).lexically_normal();
        std::error_code error;
        // Only content is probed; sounds and sprites are taken to lie beside it. With the
        // error_code form a missing folder gives false, not an exception.
        if (fs::is_directory(share / "content", error)) {
            DataLocation location;
            location.content = share / "content";
            location.sounds = share / "sounds";
            location.sprites = share / "sprites";
            location.installed = true;
            return location;
        }
    }
    return BuildTree();
}

const DataLocation& DataLocation::OfThisProgram() {
    static const DataLocation location = Find(ExecutableFolder());
    return location;
}

}  // namespace bw
