#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/object/Scene.hpp"
#include "engine/object/SceneSource.hpp"
#include "engine/scene/ObjectList.hpp"

namespace bw {

class TemplateLibrary;

// A scene file that has been read and checked in full (content/scenes/NAME.json). Building it
// creates its objects in file order with their fields applied; the engine then wakes them.
class SceneFile final : public PreparedScene {
public:
    // Reads and checks a scene file's text; `label` names the file in messages and becomes the
    // scene's path. Throws SceneLoadError.
    static std::shared_ptr<const SceneFile> Parse(std::string_view text, const std::string& label,
                                                  TemplateLibrary& templates);

    const std::string& Name() const override { return name_; }
    int BuildIndex() const override { return buildIndex_; }
    const std::string& Path() const override { return objects_.label; }
    void Build(Engine& engine, Scene& scene) const override;

    const ObjectList& Objects() const { return objects_; }
    const NavigationSettings& Navigation() const { return navigation_; }

private:
    SceneFile() = default;

    std::string name_;
    int buildIndex_ = -1;
    NavigationSettings navigation_;
    ObjectList objects_;
};

}  // namespace bw
