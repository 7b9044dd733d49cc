#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/desktop/GpuMesh.hpp"
#include "app/desktop/HumanoidFigure.hpp"
#include "app/desktop/ParticleSwarm.hpp"
#include "engine/object/EngineSystem.hpp"

namespace bw {

class Engine;
class GameObject;
class GlProgram;
class LineRenderer;
class Mesh;
class PropRenderer;
class SpriteAtlas;

// Draws the active scene (and the persistent objects) from the scene's main camera, or, in a scene
// without one, from a top-down camera following the thief. It reads the engine's render components
// each frame: mesh renderers with their primitive or run-time meshes, humanoid figures posed from
// their animators, line renderers, sprites, particle effects; objects with no renderer show their
// box colliders and the thief stands as a figure in its colours, on a ring that marks it out.
// A sun from above casts shadows through a shadow map; translucent things (cones, sprites,
// particles) are drawn after the solid ones, far to near, without writing depth. The scene knows
// nothing of this.
class SceneRenderer final : public EngineSystem {
public:
    // The follow camera stands this high above the thief, looking straight down.
    static constexpr float kCameraHeight = 14.0f;
    static constexpr float kFieldOfViewDegrees = 60.0f;
    static constexpr int kShadowMapSize = 2048;

    static constexpr glm::vec3 kClearColor{0.10f, 0.12f, 0.18f};
    static constexpr glm::vec3 kFloorColor{0.80f, 0.76f, 0.66f};
    static constexpr glm::vec3 kWallColor{0.48f, 0.48f, 0.50f};
    static constexpr glm::vec3 kMovingBoxColor{0.55f, 0.33f, 0.15f};
    static constexpr glm::vec3 kOtherBoxColor{0.35f, 0.55f, 0.60f};
    // The thief without a look of its scene's own: a burglar in a black jumper, red beanie and red
    // trousers, with an eye mask and a sack.
    static constexpr glm::vec3 kThiefColor{0.16f, 0.16f, 0.19f};
    static constexpr glm::vec3 kThiefRedColor{0.75f, 0.12f, 0.12f};
    // The ring on the floor under the thief, in the colour of its outline through walls.
    static constexpr glm::vec4 kThiefRingColor{1.0f, 0.80f, 0.15f, 0.85f};
    static constexpr float kThiefRingSize = 1.25f;
    // The soft shadow on the floor around a stone wall's foot: how far it reaches and how dark.
    static constexpr float kContactShadowReach = 0.45f;
    static constexpr float kContactShadowAlpha = 0.35f;
    // A beam's glowing core is never thinner than this many pixels on a 960-pixel-tall screen (and as
    // much more on taller ones), wherever the camera is; its halo is this many times the core.
    static constexpr float kBeamMinPixels = 4.0f;
    static constexpr float kBeamHaloScale = 3.5f;
    static constexpr float kBeamHaloAlpha = 0.35f;
    // The red flash of the screen's edge during an alarm: its depth as a share of the shorter side.
    static constexpr float kAlarmEdgeShare = 0.09f;
    static constexpr float kAlarmEdgeHertz = 1.6f;
    // The thief's outline where a wall or anything solid hides it.
    static constexpr glm::vec4 kThiefOutlineColor{1.0f, 0.86f, 0.20f, 0.65f};
    // A lit beacon (the open exit): a column of light in its colour over it, and an arrow at the
    // screen's edge toward it while it is out of view.
    static constexpr float kExitArrowPixels = 34.0f;
    // Direction the sunlight travels.
    static constexpr glm::vec3 kSunDirection{0.35f, -1.0f, 0.55f};

    // `atlas` may be null: sprites then show as plain discs.
    SceneRenderer(Engine& engine, const SpriteAtlas* atlas);
    ~SceneRenderer() override;

    void Render() override;

    // The view-projection and eye of the last Render (the UI draws world-space canvases with them).
    const glm::mat4& ViewProjection() const { return viewProjection_; }
    const glm::vec3& Eye() const { return eye_; }
    // Camera right and up in the world, for things that face the camera.
    const glm::vec3& CameraRight() const { return cameraRight_; }
    const glm::vec3& CameraUp() const { return cameraUp_; }
    // The thief: the active object tagged "Player", or nullptr.
    static GameObject* FindPlayer(Engine& engine);
    // CPU seconds this thread spent in the last Render (collecting and issuing draws, not the GPU's
    // work), and the wall time it took (which includes waiting for the driver).
    double LastCpuSeconds() const { return lastCpuSeconds_; }
    double LastWallSeconds() const { return lastWallSeconds_; }
    std::size_t LastDrawCount() const { return items_.size(); }
    // Whether the last Render saw an active screen alert (and so flashed the screen's edge).
    bool AlarmShown() const { return alarmShown_; }
    // Whether the last Render saw a lit beacon.
    bool ExitShown() const { return exitShown_; }

private:
    struct DrawItem {
        const GpuMesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        glm::vec4 uvRect{0, 0, 1, 1};
        GLuint texture = 0;
        bool lit = true;
        bool casts = true;
        bool translucent = false;
        // Part of the thief: outlined where something hides it.
        bool thief = false;
        // The material drawn over the colour (0 plain, 1 tiles, 2 planks, 3 stone, 4 a soft shadow
        // around an inner rectangle given by uvRect's first two numbers), and the pattern of a
        // translucent surface (0 plain, 1 stripes, 2 dots, 3 pulse).
        int surface = 0;
        int pattern = 0;
        float distance = 0;
        std::size_t order = 0;
    };
    // Where a scene program keeps its uniforms (-1 for those it does not have).
    struct SceneUniforms {
        GLint viewProjection = -1, model = -1, lightMatrix = -1, color = -1, uvRect = -1, lit = -1,
              lightDir = -1, eye = -1, texture = -1, shadowMap = -1, shadowTexel = -1, shadows = -1,
              surface = -1, pattern = -1, time = -1;
        static SceneUniforms Of(const GlProgram& program);
    };
    struct RuntimeMesh {
        std::weak_ptr<Mesh> owner;
        std::unique_ptr<GpuMesh> gpu;
        std::uint64_t version = 0;
        bool used = false;
    };

    void SetUpCamera();
    void Collect(GameObject& object);
    void CollectOwn(GameObject& object);
    void CollectFallbacks(GameObject& object, bool hasRenderer);
    void AddPrimitive(const std::string& shape, const glm::mat4& model, glm::vec3 size, glm::vec3 center,
                      const glm::vec4& color, bool casts);
    void AddFigure(const HumanoidFigure::Look& look, const GameObject& object, const glm::mat4& model,
                   const glm::vec4& color, bool casts);
    void AddLine(const LineRenderer& line, const glm::mat4& model, glm::vec4 color);
    void AddProp(const PropRenderer& prop, const glm::mat4& model, const glm::vec4& color);
    void AddContactShadow(const glm::mat4& model, glm::vec3 size, glm::vec3 center);
    void AddThiefRing(const GameObject& thief);
    void AddBillboard(const glm::vec3& position, glm::vec2 size, const glm::vec4& color, const glm::vec4& uv);
    const GpuMesh& Capsule(float height);
    const GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    GpuMesh& NextScratch();
    void Add(DrawItem item);
    glm::vec4 SpriteUv(const std::string& name) const;
    void DrawShadows();
    void DrawScene();
    void DrawAlarmEdge();
    void DrawExitArrow();
    static bool InPlayer(const GameObject& object);

    Engine& engine_;
    const SpriteAtlas* atlas_;
    std::unique_ptr<GlProgram> program_, materialProgram_;
    SceneUniforms plain_, material_;
    std::unique_ptr<GlProgram> shadowProgram_;
    std::unique_ptr<GpuMesh> box_, sphere_, cylinder_, quad_, floorQuad_;
    std::map<int, std::unique_ptr<GpuMesh>> capsules_;
    std::map<const Mesh*, RuntimeMesh> runtime_;
    std::vector<std::unique_ptr<GpuMesh>> scratch_;
    std::size_t scratchUsed_ = 0;
    GLuint white_ = 0, shadowTexture_ = 0, shadowFramebuffer_ = 0;
    GLint uShadowMvp_ = -1;
    std::unique_ptr<GlProgram> edgeProgram_;
    GLuint edgeVao_ = 0;
    GLint uEdgeScreen_ = -1, uEdgeStrength_ = -1, uEdgeDepth_ = -1;
    bool alarmShown_ = false;
    bool exitShown_ = false;
    glm::vec3 exitPosition_{0.0f};
    bool thiefRingShown_ = false;
    std::unique_ptr<GlProgram> arrowProgram_;
    GLint uArrowPoints_ = -1, uArrowColor_ = -1;
    float fovRadians_ = 1.0f;
    bool shadows_ = true;

    std::vector<DrawItem> items_;
    std::vector<HumanoidFigure::Piece> pieces_;
    std::vector<ParticleSwarm::Particle> particles_;
    std::vector<SceneVertex> lineVertices_;
    std::vector<unsigned> lineIndices_;
    std::vector<glm::vec3> linePoints_;

    glm::mat4 viewProjection_{1.0f};
    glm::mat4 lightMatrix_{1.0f};
    glm::vec3 eye_{0.0f}, cameraRight_{1, 0, 0}, cameraUp_{0, 0, 1}, groundTarget_{0.0f};
    glm::vec3 clearColor_ = kClearColor;
    float viewHalfExtent_ = 10;
    double lastCpuSeconds_ = 0;
    double lastWallSeconds_ = 0;
};

}  // namespace bw
