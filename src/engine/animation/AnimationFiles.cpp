/*
 * Keeps one process-wide cache of parsed controllers, keyed by bare name and tied to the current
 * folder. Load answers from it, or reads the file and stores the result.
 */
#include "engine/animation/AnimationFiles.hpp"

#include <unordered_map>

#include "engine/animation/AnimationFileError.hpp"

#ifndef BW_ANIMATORS_DIR
#define BW_ANIMATORS_DIR "content/animators"
#endif

namespace bw {

namespace {

struct Cache {
    std::filesystem::path folder = BW_ANIMATORS_DIR;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> loaded;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

void AnimationFiles::SetFolder(std::filesystem::path folder) {
    Cache& cache = TheCache();
    cache.folder = std::move(folder);
    // Keys do not contain the folder, so old entries would answer for files of the new one.
    // Animators already bound keep their controllers through their own shared_ptr.
    cache.loaded.clear();
}

const std::filesystem::path& AnimationFiles::Folder() {
    return TheCache().folder;
}

std::string AnimationFiles::PathOf(std::string_view name) {
    return (TheCache().folder / (std::string(name) + ".json")).string();
}

std::shared_ptr<const AnimatorController> AnimationFiles::Load(std::string_view name) {
    Cache& cache = TheCache();
    const std::string key(name);
    if (auto it = cache.loaded.find(key); it != cache.loaded.end()) return it->second;
    // Checking after the lookup is enough, because a name has to pass here before it is stored.
    if (key.empty() || key.find_first_of("/\\") != std::string::npos)
        throw AnimationFileError("\"" + key + "\" is not an animator name (a file name in " +
                                 cache.folder.string() + ", without .json)");
    auto controller = std::make_shared<const AnimatorController>(AnimatorController::Read(PathOf(key)));
    cache.loaded.emplace(key, controller);
    return controller;
}

}  // namespace bw
