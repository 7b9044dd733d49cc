#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/SceneSource.hpp"
#include "engine/scene/TemplateLibrary.hpp"

namespace bw {

// Scenes and templates read from a content folder: <content>/scenes/NAME.json and
// <content>/templates/NAME.json. Templates are read once and kept; scenes are read on every load,
// so an edited level shows on its next load.
class FileSceneSource final : public SceneSource {
public:
    explicit FileSceneSource(std::filesystem::path contentDir);

    // "c1" and "Scenes/c1" name content/scenes/c1.json; a value holding '/' or ending in ".json"
    // that names an existing file is read from there.
    std::shared_ptr<const PreparedScene> Prepare(std::string_view nameOrPath) override;
    // The scene of the scenes folder whose "buildIndex" is `buildIndex`.
    std::shared_ptr<const PreparedScene> Prepare(int buildIndex) override;

    TemplateLibrary& Templates() { return *templates_; }
    const std::filesystem::path& ContentDir() const { return content_; }

private:
    std::shared_ptr<const PreparedScene> Load(const std::filesystem::path& file, bool inScenesFolder);
    std::filesystem::path ScenesDir() const { return content_ / "scenes"; }

    std::filesystem::path content_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::optional<std::map<int, std::filesystem::path>> byBuildIndex_;  // filled on first use
};

}  // namespace bw
