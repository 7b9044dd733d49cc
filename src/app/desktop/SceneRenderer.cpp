#include "app/desktop/SceneRenderer.hpp"

#include <array>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/GlProgram.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/ui/Screen.hpp"
#include "game/actors/RotableItem.hpp"

namespace bw {

namespace {
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    // Boxes are scaled unevenly: normals go through the inverse transpose.
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
precision mediump float;
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
    float lambert = max(dot(normalize(vNormal), -uLightDir), 0.0);
    fragColor = vec4(uColor * (0.45 + 0.55 * lambert), 1.0);
}
)";

// A unit cube around the origin: position and normal per vertex, two triangles per face.
std::array<float, 36 * 6> CubeVertices() {
    std::array<float, 36 * 6> out{};
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::size_t i = 0;
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face.
        glm::vec3 u = glm::abs(n.x) > 0.5f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        glm::vec3 v = glm::cross(n, u);
        const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            glm::vec3 p = 0.5f * (n + c[0] * u + c[1] * v);
            for (float f : {p.x, p.y, p.z, n.x, n.y, n.z}) out[i++] = f;
        }
    }
    return out;
}

GameObject* FindPlayer(Engine& engine) {
    for (const Scene* s : {&engine.ActiveScene(), &engine.PersistentScene()})
        for (const auto& o : s->Objects())
            if (o->ActiveInHierarchy() && !o->IsDestroyRequested() && o->CompareTag("Player")) return o.get();
    return nullptr;
}
}  // namespace

SceneRenderer::SceneRenderer(Engine& engine)
    : engine_(engine), program_(std::make_unique<GlProgram>(kVertexShader, kFragmentShader)) {
    uMvp_ = program_->Uniform("uMvp");
    uModel_ = program_->Uniform("uModel");
    uColor_ = program_->Uniform("uColor");
    uLightDir_ = program_->Uniform("uLightDir");
    auto vertices = CubeVertices();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

glm::vec3 SceneRenderer::ColliderColor(const GameObject& object) const {
    if (object.CompareTag("MovingBox") || object.Layer() == 11) return kMovingBoxColor;
    if (object.CompareTag("Wall") || object.Layer() == 10) return kWallColor;
    return kOtherBoxColor;
}

void SceneRenderer::DrawBox(const glm::mat4& model, const glm::vec3& color) {
    glm::mat4 mvp = viewProjection_ * model;
    glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniform3fv(uColor_, 1, glm::value_ptr(color));
    glDrawArrays(GL_TRIANGLES, 0, 36);
}

void SceneRenderer::Render() {
    const Screen& screen = Screen::Of(engine_);
    glViewport(0, 0, screen.Width(), screen.Height());
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    GameObject* player = FindPlayer(engine_);
    glm::vec3 target = player ? player->GetTransform().Position() : glm::vec3(0.0f);
    target.y = 0.0f;
    // Looking down -Y with +Z as the screen's up: the left-handed look-at then puts +X on the right.
    glm::mat4 view = glm::lookAtLH(target + glm::vec3(0, kCameraHeight, 0), target, glm::vec3(0, 0, 1));
    float aspect = static_cast<float>(screen.Width()) / static_cast<float>(screen.Height());
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(kFieldOfViewDegrees), aspect, 0.1f, 100.0f);
    viewProjection_ = projection * view;

    glUseProgram(program_->Id());
    glm::vec3 light = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(light));
    glBindVertexArray(vao_);

    for (const Scene* s : {&engine_.ActiveScene(), &engine_.PersistentScene()}) {
        for (const auto& o : s->Objects()) {
            if (!o->ActiveInHierarchy() || o->IsDestroyRequested()) continue;
            const Transform& t = o->GetTransform();
            if (o->CompareTag("Player")) {
                // A body and a head standing on the capsule's bottom, turned with the thief.
                glm::vec3 feet = t.Position() - glm::vec3(0, 0.9f, 0);
                glm::mat4 base = glm::translate(glm::mat4(1.0f), feet) * glm::mat4_cast(t.Rotation());
                DrawBox(glm::scale(glm::translate(base, {0, 0.65f, 0}), {0.7f, 1.3f, 0.5f}), kThiefColor);
                DrawBox(glm::scale(glm::translate(base, {0, 1.55f, 0.05f}), {0.45f, 0.45f, 0.45f}),
                        kThiefColor * 0.8f + glm::vec3(0.15f));
                continue;
            }
            if (o->GetComponent<RotableItem>() != nullptr) {
                glm::mat4 model = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
                // Flat tiles read better from above than an upright coin's edge.
                DrawBox(glm::scale(model, glm::vec3(0.55f, 0.15f, 0.55f)),
                        o->CompareTag("Coin") ? kCoinColor : kPickupColor);
                continue;
            }
            for (const BoxCollider* box : o->GetComponents<BoxCollider>()) {
                // Triggers are invisible volumes.
                if (!box->Enabled() || box->IsTrigger()) continue;
                glm::vec3 half = box->WorldHalfExtents();
                glm::vec3 center = box->WorldCenter();
                bool floor = half.y < 0.25f && center.y + half.y < 0.05f;
                glm::mat4 model = glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(t.Rotation());
                DrawBox(glm::scale(model, 2.0f * half), floor ? kFloorColor : ColliderColor(*o));
            }
        }
    }
    glBindVertexArray(0);
}

}  // namespace bw
