#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/navigation/NavMeshWorld.hpp"

namespace bw {

class NavMeshGeometry;

// Built navigation meshes kept on disk, one file per level, so that loading a level does not
// voxelize its floor again. A file holds the tile cache's compressed layers together with the key
// of what they were built from (the geometry, the settings and the build's own version); a key
// that differs, a file that is damaged or of another format is a miss, and the level is built and
// its file written anew.
//
// The cache is a speed-up only: without a folder (the default), or with one that cannot be written
// (a read-only install), every level is built as before; the reason goes to the console's debug
// level only, never to the game's debug log, so that a run plays and traces the same whether its
// meshes came from the cache or not. A file is written whole to a temporary name and renamed into place, so
// that a crash leaves the old file or the new one.
class NavMeshCache {
public:
    using Key = std::array<std::uint8_t, 32>;  // SHA-256

    NavMeshCache() = delete;

    // Where the files go; nullopt switches the cache off.
    static void SetFolder(std::optional<std::filesystem::path> folder);
    static const std::optional<std::filesystem::path>& Folder();

    static Key KeyOf(const NavMeshGeometry& geometry, const NavMeshWorld::Settings& settings);
    // The file of a level (named after it, with characters unsafe in file names replaced).
    static std::filesystem::path FileOf(const std::filesystem::path& folder, std::string_view level);

    // The layers stored for `level` under `key`; nullopt on any miss.
    static std::optional<NavMeshWorld::TileLayers> Load(std::string_view level, const Key& key);
    // Stores the layers; false when they could not be written (the reason is logged for debugging).
    static bool Store(std::string_view level, const Key& key, const NavMeshWorld::TileLayers& layers);
};

}  // namespace bw
