#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.hpp"

namespace bw {

// Resolves animator names to files in the animators folder (content/animators unless told
// otherwise) and keeps each parsed file, so that the animators of one kind share it. Main thread only.
class AnimationFiles {
public:
    AnimationFiles() = delete;

    // Changing the folder forgets every file read so far.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();
    static std::string PathOf(std::string_view name);

    // The file NAME.json in the folder, read on first use. Throws AnimationFileError naming the file
    // and the key when it is missing or wrong; a failed read is tried again next time.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
};

}  // namespace bw
