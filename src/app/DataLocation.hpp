#pragma once

#include <filesystem>

namespace bw {

// Where the game's read-only data lives: the content folder, the sound clips and the sprite atlas.
// An installed game keeps them in share/brindlewick beside its bin/ folder, wherever the prefix was
// put (/usr, /usr/local, a moved copy); a game run from its build folder uses the build tree's own.
struct DataLocation {
    // The install's data folder relative to the folder of the executable.
    static constexpr const char* kInstalledFolder = "../share/brindlewick";

    std::filesystem::path content;
    std::filesystem::path sounds;
    std::filesystem::path sprites;
    bool installed = false;  // found beside the executable rather than in the build tree

    // The folder of the running executable (symbolic links resolved); empty when it cannot be told.
    static std::filesystem::path ExecutableFolder();
    // The installed layout when `executableFolder`/../share/brindlewick holds a content folder,
    // otherwise the build tree's folders.
    static DataLocation Find(const std::filesystem::path& executableFolder);
    // Find() for this process, worked out once.
    static const DataLocation& OfThisProgram();
    static DataLocation BuildTree();
};

}  // namespace bw
