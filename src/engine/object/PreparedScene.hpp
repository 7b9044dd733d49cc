#pragma once

#include <string>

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

}  // namespace bw
