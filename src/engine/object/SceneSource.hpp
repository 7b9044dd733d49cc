#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bw {

class Engine;
class Scene;

// A scene file that has been read and fully checked; building it cannot fail.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    virtual const std::string& Name() const = 0;
    virtual int BuildIndex() const = 0;
    virtual const std::string& Path() const = 0;
    // Creates the scene's objects inside `scene`; the engine awakens them afterwards.
    virtual void Build(Engine& engine, Scene& scene) const = 0;
};

// Bad scene content or an unknown scene. The message names the file, the object id and the field.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Resolves scene names, paths and build indices to prepared scenes. Throws SceneLoadError.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::shared_ptr<const PreparedScene> Prepare(std::string_view nameOrPath) = 0;
    virtual std::shared_ptr<const PreparedScene> Prepare(int buildIndex) = 0;
};

}  // namespace bw
