#pragma once

#include <memory>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/object/EngineSystem.hpp"

namespace bw {

class Engine;
class GameObject;
class GlProgram;

// Draws the active scene from a top-down camera that follows the thief: every box collider as a
// lit box, the thief as a body and a head, the pickups as small spinning boxes. The scene knows
// nothing of this: the renderer reads it each frame.
class SceneRenderer final : public EngineSystem {
public:
    // The camera stands this high above the thief, looking straight down.
    static constexpr float kCameraHeight = 14.0f;
    static constexpr float kFieldOfViewDegrees = 60.0f;

    static constexpr glm::vec3 kClearColor{0.10f, 0.12f, 0.18f};
    static constexpr glm::vec3 kFloorColor{0.80f, 0.76f, 0.66f};
    static constexpr glm::vec3 kWallColor{0.48f, 0.48f, 0.50f};
    static constexpr glm::vec3 kMovingBoxColor{0.55f, 0.33f, 0.15f};
    static constexpr glm::vec3 kOtherBoxColor{0.35f, 0.55f, 0.60f};
    static constexpr glm::vec3 kThiefColor{0.85f, 0.10f, 0.12f};
    static constexpr glm::vec3 kCoinColor{1.00f, 0.84f, 0.10f};
    static constexpr glm::vec3 kPickupColor{0.20f, 0.75f, 0.95f};

    explicit SceneRenderer(Engine& engine);
    ~SceneRenderer() override;

    void Render() override;

    // The view-projection used by the last Render (for picking and tests).
    const glm::mat4& ViewProjection() const { return viewProjection_; }

private:
    void DrawBox(const glm::mat4& model, const glm::vec3& color);
    glm::vec3 ColliderColor(const GameObject& object) const;

    Engine& engine_;
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLint uMvp_ = -1, uModel_ = -1, uColor_ = -1, uLightDir_ = -1;
    glm::mat4 viewProjection_{1.0f};
};

}  // namespace bw
