/*
 * Turns the objects of the active and persistent scenes into a list of draw items each frame and
 * draws that list with OpenGL. The camera is set first, because collecting measures distances from
 * the eye and turns billboards to it. The components of each object then add items, or set the
 * flags for the alarm and the exit. The sun's depth map is filled from the same list before the
 * scene is drawn, and the alarm edge and exit arrow go on top. Items hold bare mesh pointers, so
 * those meshes must last until the drawing is done.
 */
#include "app/desktop/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/CpuStopwatch.hpp"
#include "app/desktop/GlProgram.hpp"
#include "app/desktop/LineStrip.hpp"
#include "app/desktop/PrimitiveShapes.hpp"
#include "app/desktop/PropModel.hpp"
#include "app/desktop/SpriteAtlas.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Behaviour.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Beacon.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/HumanoidRenderer.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/PropRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/ScreenAlert.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Screen.hpp"

namespace bw {

namespace {

// Normals go through the inverse transpose of the model matrix, which keeps them perpendicular on
// unevenly scaled shapes, such as a sphere stretched to twice its height. The model matrix must
// therefore be invertible. vLight is the same point as seen from the sun, for the shadow lookup.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uLightMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    vUv = aUv;
    vLight = uLightMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Compiled twice: plainly, and with MATERIALS defined for the surfaces and patterns, so that the
// many plain draws do not pay for them.
const char* kFragmentShader = R"(
precision mediump float;
precision mediump sampler2DShadow;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vLight;
uniform vec4 uColor;
uniform vec4 uUvRect;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform float uShadowTexel;
uniform float uShadows;
#ifdef MATERIALS
uniform int uSurface;
uniform int uPattern;
uniform float uTime;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float Sunlit() {
    if (uShadows < 0.5) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(i), float(j)) * 0.75 * uShadowTexel, p.z - 0.002));
    return lit * 0.25;
}
#ifdef MATERIALS
// Distance to the nearest line of a grid of `size` cells, with every other row shifted by `shift`.
float Joint(vec2 p, vec2 size, float shift) {
    float row = floor(p.y / size.y);
    p.x += mod(row, 2.0) * shift * size.x;
    vec2 f = fract(p / size) * size;
    vec2 d = min(f, size - f);
    return min(d.x, d.y);
}
// Two world coordinates across the face a fragment lies on.
vec2 FacePlane(vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return vWorld.xz;
    return a.x > a.z ? vec2(vWorld.z, vWorld.y) : vec2(vWorld.x, vWorld.y);
}
vec3 Surface(vec3 rgb, vec3 n) {
    if (uSurface == 1) {
        // Floor tiles: half-metre squares, a faint checker, dark grout.
        vec2 cell = floor(vWorld.xz / 0.5);
        float checker = mod(cell.x + cell.y, 2.0);
        rgb *= 0.96 + 0.06 * checker;
        rgb *= mix(0.72, 1.0, smoothstep(0.0, 0.025, Joint(vWorld.xz, vec2(0.5), 0.0)));
    } else if (uSurface == 2) {
        // Planks: boards a fifth of a metre wide with staggered ends.
        vec2 p = FacePlane(n);
        float board = floor(p.y / 0.2);
        rgb *= 0.92 + 0.08 * fract(sin(board * 12.9898) * 43758.5453);
        rgb *= mix(0.62, 1.0, smoothstep(0.0, 0.02, Joint(p, vec2(0.9, 0.2), 0.5)));
    } else if (uSurface == 3) {
        if (n.y > 0.7) {
            // Wall tops read as the plan of the level: light, with a dark rim drawn by the sides.
            rgb = min(rgb * 1.3 + 0.04, vec3(1.0));
        } else {
            // Stone courses on the sides, darker toward the floor they stand on.
            vec2 p = FacePlane(n);
            rgb *= mix(0.78, 1.0, smoothstep(0.0, 0.03, Joint(p, vec2(0.6, 0.3), 0.5)));
            rgb *= mix(0.62, 1.0, smoothstep(0.0, 0.7, vWorld.y));
        }
    }
    return rgb;
}
float Pattern(float a) {
    if (uPattern == 1) {
        // Bands across the surface.
        float band = step(0.5, fract((vWorld.x + vWorld.z) * 1.4));
        return a * mix(0.45, 1.35, band);
    }
    if (uPattern == 2) {
        vec2 f = fract(vWorld.xz * 2.2) - 0.5;
        return a * (dot(f, f) < 0.06 ? 1.5 : 0.5);
    }
    if (uPattern == 3) return a * (1.15 + 0.3 * sin(uTime * 6.2831853 * 2.0));
    return a;
}
#endif
void main() {
#ifdef MATERIALS
    if (uSurface == 4) {
        // A soft shadow fading out from an inner rectangle (margins uUvRect.xy of the quad).
        vec2 m = max(uUvRect.xy, vec2(1e-3));
        vec2 d = max(m - min(vUv, 1.0 - vUv), 0.0) / m;
        float t = 1.0 - clamp(length(d), 0.0, 1.0);
        fragColor = vec4(uColor.rgb, uColor.a * t * t);
        return;
    }
#endif
    vec4 base = texture(uTexture, uUvRect.xy + vUv * uUvRect.zw) * uColor;
    if (base.a < 0.004) discard;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        // Both faces of thin things are lit as if facing the eye.
        if (dot(n, uEye - vWorld) < 0.0) n = -n;
#ifdef MATERIALS
        base.rgb = Surface(base.rgb, n);
#endif
        float lambert = max(dot(n, -uLightDir), 0.0);
        // A little light from the sky on faces turned up, so shaded sides stay readable.
        float sky = 0.08 * max(n.y, 0.0);
        base.rgb *= 0.45 + sky + 0.55 * lambert * Sunlit();
    }
#ifdef MATERIALS
    base.a = clamp(Pattern(base.a), 0.0, 1.0);
    if (uPattern == 3) base.rgb = mix(base.rgb, vec3(1.0), 0.12);
#endif
    fragColor = base;
}
)";

const char* kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kShadowFragmentShader = R"(#version 330 core
precision mediump float;
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// A full-screen triangle, reddened toward the screen's edge.
const char* kEdgeVertexShader = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kEdgeFragmentShader = R"(#version 330 core
precision mediump float;
uniform vec2 uScreen;
uniform float uStrength;
uniform float uDepth;
out vec4 fragColor;
void main() {
    vec2 p = gl_FragCoord.xy;
    float edge = min(min(p.x, uScreen.x - p.x), min(p.y, uScreen.y - p.y));
    float a = 1.0 - smoothstep(0.0, uDepth, edge);
    fragColor = vec4(0.95, 0.06, 0.04, uStrength * a * a);
}
)";

// One flat triangle given in clip space.
const char* kArrowVertexShader = R"(#version 330 core
uniform vec2 uPoints[3];
void main() {
    gl_Position = vec4(uPoints[gl_VertexID], 0.0, 1.0);
}
)";

const char* kArrowFragmentShader = R"(#version 330 core
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

std::unique_ptr<GpuMesh> MakeMesh(const PrimitiveShapes::Shape& shape) {
    auto mesh = std::make_unique<GpuMesh>();
    mesh->Upload(shape.vertices, shape.indices);
    return mesh;
}

glm::vec4 Rgba(const glm::vec3& c) {
    return {c, 1.0f};
}
glm::vec4 Rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

bool Shown(const Renderer* r) {
    return r != nullptr && r->IsActiveAndEnabled() && !r->IsDestroyRequested();
}

// The numbers are those the fragment shader compares uPattern with, so both change together. An
// unknown name gives 0, which leaves an item without a surface to the plain program.
int PatternCode(const std::string& pattern) {
    if (pattern == "stripes") return 1;
    if (pattern == "dots") return 2;
    if (pattern == "pulse") return 3;
    return 0;
}

// These must match the uSurface branches of the shader. 4 is taken there as well, by the soft
// shadow from AddContactShadow, so a new surface needs another number.
int SurfaceCode(const std::string& surface) {
    if (surface == "tiles") return 1;
    if (surface == "planks") return 2;
    if (surface == "stone") return 3;
    return 0;
}

}  // namespace

// One list serves both scene programs, although uSurface, uPattern and uTime are declared only
// with MATERIALS. OpenGL gives -1 for a name a program lacks and ignores writes to location -1.
SceneRenderer::SceneUniforms SceneRenderer::SceneUniforms::Of(const GlProgram& program) {
    SceneUniforms u;
    u.viewProjection = program.Uniform("uViewProjection");
    u.model = program.Uniform("uModel");
    u.lightMatrix = program.Uniform("uLightMatrix");
    u.color = program.Uniform("uColor");
    u.uvRect = program.Uniform("uUvRect");
    u.lit = program.Uniform("uLit");
    u.lightDir = program.Uniform("uLightDir");
    u.eye = program.Uniform("uEye");
    u.texture = program.Uniform("uTexture");
    u.shadowMap = program.Uniform("uShadowMap");
    u.shadowTexel = program.Uniform("uShadowTexel");
    u.shadows = program.Uniform("uShadows");
    u.surface = program.Uniform("uSurface");
    u.pattern = program.Uniform("uPattern");
    u.time = program.Uniform("uTime");
    return u;
}

GameObject* SceneRenderer::FindPlayer(Engine& engine) {
    for (const Scene* s : {&engine.ActiveScene(), &engine.PersistentScene()})
        for (const auto& o : s->Objects())
            if (o->ActiveInHierarchy() && !o->IsDestroyRequested() && o->CompareTag("Player")) return o.get();
    return nullptr;
}

// Compiles the programs, uploads the fixed meshes and makes the shadow map, so a GL context must
// already be current. The atlas is borrowed and may be null; sprites then become plain coloured
// quads.
SceneRenderer::SceneRenderer(Engine& engine, const SpriteAtlas* atlas)
    : engine_(engine),
      atlas_(atlas),
      program_(
          std::make_unique<GlProgram>(kVertexShader, std::string("#version 330 core\n") + kFragmentShader)),
      materialProgram_(std::make_unique<GlProgram>(
          kVertexShader, std::string("#version 330 core\n#define MATERIALS\n") + kFragmentShader)),
      shadowProgram_(std::make_unique<GlProgram>(kShadowVertexShader, kShadowFragmentShader)),
      edgeProgram_(std::make_unique<GlProgram>(kEdgeVertexShader, kEdgeFragmentShader)),
      arrowProgram_(std::make_unique<GlProgram>(kArrowVertexShader, kArrowFragmentShader)) {
    plain_ = SceneUniforms::Of(*program_);
    material_ = SceneUniforms::Of(*materialProgram_);
    uShadowMvp_ = shadowProgram_->Uniform("uMvp");
    uEdgeScreen_ = edgeProgram_->Uniform("uScreen");
    uEdgeStrength_ = edgeProgram_->Uniform("uStrength");
    uEdgeDepth_ = edgeProgram_->Uniform("uDepth");
    uArrowPoints_ = arrowProgram_->Uniform("uPoints");
    uArrowColor_ = arrowProgram_->Uniform("uColor");
    // The core profile draws nothing without a vertex array, even one with no buffers.
    glGenVertexArrays(1, &edgeVao_);

    box_ = MakeMesh(PrimitiveShapes::Box());
    sphere_ = MakeMesh(PrimitiveShapes::Sphere());
    cylinder_ = MakeMesh(PrimitiveShapes::Cylinder());
    quad_ = MakeMesh(PrimitiveShapes::Quad());
    floorQuad_ = MakeMesh(PrimitiveShapes::FloorQuad());

    // The shader multiplies the texture by uColor, so one white pixel leaves the colour as it is,
    // and untextured items need no program of their own. Add puts it in place of texture 0.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The sun's depth, compared in the shader (hardware filtering of the comparison softens edges).
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sunlit samples 0.75 of a texel to either side, which at the border reaches past the map.
    // Clamping repeats the edge there, where wrapping would read the opposite side of the scene.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // sampler2DShadow needs this mode; without it the lookup is undefined. LEQUAL gives 1 where a
    // point is no farther from the sun than the stored depth, so 1 means lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadows_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!shadows_)
        DebugLog::Warning("Renderer: this OpenGL cannot draw the sun's shadow map; the scene has no shadows");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &edgeVao_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteTextures(1, &white_);
}

// Rounds to a tenth between 1 and 20: a height of 1.73 uses the mesh for 1.7, and there can be at
// most 191 meshes. They are held by pointer, so items collected earlier keep valid meshes while
// the map grows.
const GpuMesh& SceneRenderer::Capsule(float height) {
    // Capsules of about the same proportions share one mesh.
    const int key = std::clamp(static_cast<int>(std::lround(height * 10.0f)), 10, 200);
    auto& mesh = capsules_[key];
    if (!mesh) mesh = MakeMesh(PrimitiveShapes::Capsule(static_cast<float>(key) / 10.0f));
    return *mesh;
}

// Gives the GPU copy of a run-time mesh and uploads it again only when the mesh is new or its
// Version has changed. The pointer stays good until Render drops the entry, in a frame where
// nothing asked for it.
const GpuMesh* SceneRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    RuntimeMesh& entry = runtime_[mesh.get()];
    // A new mesh at the address of one that was freed is a new mesh.
    if (entry.gpu && entry.owner.lock() != mesh) entry.gpu.reset();
    // Marked before the early return: an unchanged mesh would otherwise look unused to Render and
    // lose its buffers while an item still points at them.
    entry.used = true;
    if (entry.gpu && entry.version == mesh->Version()) return entry.gpu.get();
    if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>();
    entry.owner = mesh;
    entry.version = mesh->Version();
    const auto& points = mesh->Vertices();
    const auto& normals = mesh->Normals();
    lineVertices_.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3 n = normals.size() == points.size() ? normals[i] : glm::vec3(0, 1, 0);
        lineVertices_.push_back({points[i].x, points[i].y, points[i].z, n.x, n.y, n.z, 0, 0});
    }
    lineIndices_.assign(mesh->Triangles().begin(), mesh->Triangles().end());
    // Vertices set after the triangles can leave indices pointing past them: draw nothing then
    // rather than let the driver read outside the buffer.
    for (unsigned index : lineIndices_)
        if (index >= lineVertices_.size()) {
            lineIndices_.clear();
            break;
        }
    entry.gpu->Upload(lineVertices_, lineIndices_);
    return entry.gpu.get();
}

// Gives out a different mesh for each strip of a frame, since drawing starts after collecting and
// a shared mesh would hold just the last strip. Render sets scratchUsed_ back to 0, so the pool is
// used again and grows no larger than the busiest frame needs.
GpuMesh& SceneRenderer::NextScratch() {
    if (scratchUsed_ == scratch_.size()) scratch_.push_back(std::make_unique<GpuMesh>());
    return *scratch_[scratchUsed_++];
}

// An empty name means the circle, and so does one the atlas lacks. With no atlas the whole texture
// is used, which suits the white pixel bound in that case.
glm::vec4 SceneRenderer::SpriteUv(const std::string& name) const {
    glm::vec4 uv{0, 0, 1, 1};
    if (atlas_ != nullptr && !atlas_->Find(name.empty() ? "circle" : name, uv)) atlas_->Find("circle", uv);
    return uv;
}

// Completes an item before it joins the list: the white texture if it has none, the translucent
// pass for an alpha below 0.999, and the distance from the eye to the model's origin for sorting.
// eye_ must already be this frame's. An item passed in as translucent stays so even at full alpha.
void SceneRenderer::Add(DrawItem item) {
    if (item.texture == 0) item.texture = white_;
    item.translucent = item.translucent || item.color.a < 0.999f;
    item.distance = glm::length(glm::vec3(item.model[3]) - eye_);
    items_.push_back(item);
}

void SceneRenderer::AddPrimitive(const std::string& shape, const glm::mat4& model, glm::vec3 size,
                                 glm::vec3 center, const glm::vec4& color, bool casts) {
    glm::mat4 m = glm::translate(model, center);
    const GpuMesh* mesh = box_.get();
    if (shape == "sphere") {
        mesh = sphere_.get();
    } else if (shape == "cylinder") {
        mesh = cylinder_.get();
    } else if (shape == "quad") {
        mesh = quad_.get();
        // The quad is flat, so z does not change its shape, but a 0 there would leave the model
        // matrix without the inverse the normals need.
        size.z = 1;
    } else if (shape == "capsule") {
        // Round ends stay round: the mesh is made for the proportions and scaled evenly across.
        const float across = std::max(std::max(size.x, size.z), 1e-4f);
        // A size of 0.6 by 1.8 by 0.6 gives across 0.6 and a mesh 3 high, which scaled by 0.6 is
        // 1.8 again. The lower limit on across avoids dividing by zero.
        mesh = &Capsule(size.y / across);
        size = glm::vec3(size.x, across, size.z);
    }
    Add({mesh, glm::scale(m, size), color, {0, 0, 1, 1}, 0, true, casts});
}

// The colours come from the look, and color gives just its alpha. Below 0.999 that moves the parts
// to the translucent pass, where they cast no shadow and are not marked as the thief.
void SceneRenderer::AddFigure(const HumanoidFigure::Look& look, const GameObject& object,
                              const glm::mat4& model, const glm::vec4& color, bool casts) {
    pieces_.clear();
    HumanoidFigure::Build(look, HumanoidFigure::GaitOf(object), engine_.GetClock().GameTime(), pieces_);
    for (const HumanoidFigure::Piece& p : pieces_) {
        const GpuMesh* mesh = p.shape == HumanoidFigure::Shape::Sphere     ? sphere_.get()
                              : p.shape == HumanoidFigure::Shape::Cylinder ? cylinder_.get()
                              : p.shape == HumanoidFigure::Shape::Capsule  ? &Capsule(p.capsuleHeight)
                                                                           : box_.get();
        Add({mesh,
             model * p.local,
             Rgba(p.color) * glm::vec4(1, 1, 1, color.a),
             {0, 0, 1, 1},
             0,
             true,
             casts});
    }
}

// Draws a line as two strips, a wide faint halo and a core. The points are brought into world
// space first, so the items use the identity matrix. A line with fewer than two points or no
// brightness adds nothing.
void SceneRenderer::AddLine(const LineRenderer& line, const glm::mat4& model, glm::vec4 color) {
    linePoints_.clear();
    for (const glm::vec3& p : line.positions)
        linePoints_.push_back(line.useWorldSpace ? p : glm::vec3(model * glm::vec4(p, 1)));
    if (linePoints_.size() < 2) return;
    // A beam switching shrinks its width factor to nothing: it then dims and narrows with it rather
    // than hold its least width; what drives it may dim it further (a warning flicker).
    const float fullFactor = line.fullWidthMultiplier > 0 ? line.fullWidthMultiplier : 1.0f;
    // A full factor of 0.1 and a present one of 0.05 give a share of 0.5, which halves both the
    // brightness and the least width.
    const float share = std::clamp(line.widthMultiplier / fullFactor, 0.0f, 1.0f);
    const float brightness = std::clamp(line.brightness, 0.0f, 1.0f) * share;
    if (brightness <= 0.0f) return;
    // The size of a pixel where the line is farthest from the eye, so that its thinnest part on the
    // screen still has the least width.
    float farthest = 0;
    for (const glm::vec3& p : linePoints_) farthest = std::max(farthest, glm::length(p - eye_));
    const float rows = static_cast<float>(std::max(1, Screen::Of(engine_).Height()));
    // At that distance the view is 2 * farthest * tan(fov / 2) high, spread over rows pixels: 10
    // units away, with 60 degrees and 1000 rows, a pixel covers about 0.0115 units.
    const float pixel = 2.0f * farthest * std::tan(fovRadians_ * 0.5f) / rows;
    const float least = kBeamMinPixels * std::max(1.0f, rows / 960.0f) * pixel * share;
    const float core = std::max(line.DrawnWidth(), least);
    const float middle = glm::length(0.5f * (linePoints_.front() + linePoints_.back()) - eye_);
    auto strip = [&](float width, const glm::vec4& c) {
        LineStrip::Build(linePoints_, width, eye_, lineVertices_, lineIndices_);
        if (lineIndices_.empty()) return;
        GpuMesh& mesh = NextScratch();
        mesh.Upload(lineVertices_, lineIndices_);
        // Beams glow: they are not shaded and cast nothing.
        items_.push_back({&mesh, glm::mat4(1.0f), c, {0, 0, 1, 1}, white_, false, false, c.a < 0.999f});
        // Sorted by the middle of the line rather than the origin.
        items_.back().distance = middle;
    };
    // The halo first: at the same distance the core, collected later, is drawn over it.
    strip(core * kBeamHaloScale, glm::vec4(glm::vec3(color), color.a * kBeamHaloAlpha * brightness));
    strip(core, glm::vec4(glm::vec3(color), color.a * brightness));
}

// Builds the matrix from the camera's axes, so the object's rotation has no effect. The size is in
// world units, so a billboard still shrinks with distance under a perspective view. It goes to the
// translucent pass whatever its alpha.
void SceneRenderer::AddBillboard(const glm::vec3& position, glm::vec2 size, const glm::vec4& color,
                                 const glm::vec4& uv) {
    // The quad faces −Z; its x and y become the camera's right and up.
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(cameraRight_ * size.x, 0);
    m[1] = glm::vec4(cameraUp_ * size.y, 0);
    m[2] = glm::vec4(glm::normalize(glm::cross(cameraRight_, cameraUp_)), 0);
    m[3] = glm::vec4(position, 1);
    Add({quad_.get(), m, color, uv, atlas_ != nullptr ? atlas_->Texture() : 0, false, false, true});
}

// Sets what the rest of the frame reads: the eye and camera axes, the clear colour, the view
// matrices and the sun's. Without a main camera it looks straight down on the player, or on the
// origin if there is none. The projections made here are left-handed with depth from -1 to 1, and
// a new one must match.
void SceneRenderer::SetUpCamera() {
    const Screen& screen = Screen::Of(engine_);
    const float aspect =
        screen.Height() > 0 ? static_cast<float>(screen.Width()) / static_cast<float>(screen.Height()) : 1.0f;
    glm::mat4 view, projection;
    float fov = kFieldOfViewDegrees;
    if (Camera* camera = Camera::Main(engine_)) {
        const Transform& t = camera->GetTransform();
        view = camera->ViewMatrix();
        projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect, camera->nearClipPlane,
                                           camera->farClipPlane);
        fov = camera->fieldOfView;
        eye_ = t.Position();
        cameraRight_ = t.Right();
        cameraUp_ = t.Up();
        clearColor_ = {camera->backgroundColor.r, camera->backgroundColor.g, camera->backgroundColor.b};
        // With the eye at height 10 and forward.y at -0.5, the view meets the ground after 20
        // units. The limit of -0.05 keeps a nearly level view from sending the target, and the
        // shadow map centred on it, very far away.
        const glm::vec3 forward = t.Forward();
        // Where the camera looks at the ground, or a point ahead when it looks above the horizon.
        groundTarget_ = forward.y < -0.05f ? eye_ + forward * (-eye_.y / forward.y) : eye_ + forward * 10.0f;
    } else {
        GameObject* player = FindPlayer(engine_);
        glm::vec3 target = player ? player->GetTransform().Position() : glm::vec3(0.0f);
        target.y = 0.0f;
        eye_ = target + glm::vec3(0, kCameraHeight, 0);
        // Looking down −Y with +Z as the screen's up: the left-handed look-at then puts +X on the right.
        view = glm::lookAtLH(eye_, target, glm::vec3(0, 0, 1));
        projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, 0.1f, 100.0f);
        cameraRight_ = {1, 0, 0};
        cameraUp_ = {0, 0, 1};
        clearColor_ = kClearColor;
        groundTarget_ = target;
    }
    viewProjection_ = projection * view;
    fovRadians_ = glm::radians(fov);
    // Estimates how much ground the shadow map has to cover, with a margin: a distance of 10, 60
    // degrees and an aspect of 1.5 give about 13.3. A larger extent spreads the same map thinner
    // and coarsens the shadows, while points beside the map count as lit.
    const float distance = glm::length(groundTarget_ - eye_);
    viewHalfExtent_ = distance * std::tan(glm::radians(fov) * 0.5f) * std::max(1.0f, aspect) * 1.3f + 2.0f;

    const glm::vec3 sun = glm::normalize(kSunDirection);
    // The sun's viewpoint is 40 units back from the target, so the depth range of 1 to 90 runs
    // from 39 units before it to 50 beyond. The sun must not shine along z, the up vector here, or
    // the view is undefined.
    const glm::mat4 lightView = glm::lookAtLH(groundTarget_ - sun * 40.0f, groundTarget_, glm::vec3(0, 0, 1));
    const glm::mat4 lightProjection =
        glm::orthoLH_NO(-viewHalfExtent_, viewHalfExtent_, -viewHalfExtent_, viewHalfExtent_, 1.0f, 90.0f);
    lightMatrix_ = lightProjection * lightView;
}

// Gives a form to objects without a renderer: a figure for the player, coloured boxes for solid
// colliders. hasRenderer is true for a hidden renderer too, so hiding one does not bring up the
// collider's box instead.
void SceneRenderer::CollectFallbacks(GameObject& o, bool hasRenderer) {
    const Transform& t = o.GetTransform();
    if (o.CompareTag("Player")) {
        // A thief in the scene's own look draws itself, also while its model is hidden (a fight);
        // otherwise it stands in red on the capsule's bottom.
        if (o.GetComponentInChildren<Renderer>(true) != nullptr) return;
        HumanoidFigure::Look look;
        look.color = {kThiefColor.r, kThiefColor.g, kThiefColor.b, 1};
        look.secondaryColor = {kThiefRedColor.r, kThiefRedColor.g, kThiefRedColor.b, 1};
        look.hat = "beanie";
        look.mask = true;
        look.pack = true;
        const glm::mat4 feet = glm::translate(glm::mat4(1.0f), t.Position() - glm::vec3(0, 0.9f, 0)) *
                               glm::mat4_cast(t.Rotation());
        AddFigure(look, o, feet, glm::vec4(1), true);
        return;
    }
    if (hasRenderer) return;
    // Walked in place: GetComponents would build a list for every object every frame.
    for (const auto& component : o.Components()) {
        const auto* box = dynamic_cast<const BoxCollider*>(component.get());
        // Triggers are invisible volumes.
        if (box == nullptr || box->IsDestroyRequested() || !box->Enabled() || box->IsTrigger()) continue;
        const glm::vec3 half = box->WorldHalfExtents();
        const glm::vec3 center = box->WorldCenter();
        // A floor is thin with its top near ground level: a half height of 0.1 centred at -0.1
        // qualifies, while 0.5 centred at -0.5 is too thick. This is asked before the tags, so a
        // thin, low wall gets the floor's colour.
        const bool floor = half.y < 0.25f && center.y + half.y < 0.05f;
        glm::vec3 color = kOtherBoxColor;
        if (floor)
            color = kFloorColor;
        else if (o.CompareTag("MovingBox"))
            color = kMovingBoxColor;
        else if (o.CompareTag("Wall"))
            color = kWallColor;
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), center) * glm::mat4_cast(t.Rotation());
        // The floor only receives shadows: casting onto itself would speckle it.
        Add({box_.get(), glm::scale(model, 2.0f * half), Rgba(color), {0, 0, 1, 1}, 0, true, !floor});
    }
}

bool SceneRenderer::InPlayer(const GameObject& o) {
    for (const Transform* t = &o.GetTransform(); t != nullptr; t = t->Parent())
        if (t->GetGameObject().CompareTag("Player")) return true;
    return false;
}

// Whatever lies past first in the list came from this object. The thief's solid items are flagged
// for the stencil passes of DrawScene; a translucent one flagged as well would be drawn twice,
// there and in the translucent pass.
void SceneRenderer::Collect(GameObject& o) {
    const std::size_t first = items_.size();
    CollectOwn(o);
    if (items_.size() > first && InPlayer(o)) {
        for (std::size_t i = first; i < items_.size(); ++i) items_[i].thief = !items_[i].translucent;
        // Once, under the thief, while any of its figure shows.
        if (!thiefRingShown_) {
            for (const Transform* t = &o.GetTransform(); t != nullptr; t = t->Parent())
                if (t->GetGameObject().CompareTag("Player")) {
                    AddThiefRing(t->GetGameObject());
                    break;
                }
        }
    }
}

void SceneRenderer::AddThiefRing(const GameObject& thief) {
    thiefRingShown_ = true;
    glm::vec3 feet = thief.GetTransform().Position();
    // A thief at y = 0.9 has its ring at 0.02, and max keeps it from sinking under the floor.
    // Contact shadows lie at 0.012 and a flat sprite is lifted by 0.01, so on a floor at 0 the
    // three keep apart.
    feet.y = std::max(0.0f, feet.y - 0.9f) + 0.02f;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), feet);
    m = glm::scale(m, glm::vec3(kThiefRingSize, 1, kThiefRingSize));
    Add({floorQuad_.get(), m, kThiefRingColor, SpriteUv("ring"), atlas_ != nullptr ? atlas_->Texture() : 0,
         false, false, true});
}

void SceneRenderer::AddContactShadow(const glm::mat4& model, glm::vec3 size, glm::vec3 center) {
    // A soft dark rim on the floor around the foot: where the light from the sky cannot reach.
    const glm::vec3 base = glm::vec3(model * glm::vec4(center - glm::vec3(0, size.y * 0.5f, 0), 1.0f));
    if (base.y > 0.3f) return;
    const glm::vec3 ax = glm::vec3(model[0]) * size.x, az = glm::vec3(model[2]) * size.z;
    const float wx = glm::length(ax), wz = glm::length(az);
    // A side without length has no direction, and dividing by it would put NaN in the matrix.
    if (wx < 1e-4f || wz < 1e-4f) return;
    const float reach = kContactShadowReach;
    glm::mat4 m(1.0f);
    // Keeps the side's direction and lengthens it by the reach at both ends. A side of 1 with a
    // reach of 0.25 makes the quad 1.5 wide, and the margin handed over in uvRect is 0.25 / 1.5,
    // about 0.17, the part over which the shader fades.
    m[0] = glm::vec4(ax / wx * (wx + 2 * reach), 0);
    m[1] = glm::vec4(0, 1, 0, 0);
    m[2] = glm::vec4(az / wz * (wz + 2 * reach), 0);
    m[3] = glm::vec4(base.x, 0.012f, base.z, 1);
    DrawItem item{floorQuad_.get(),
                  m,
                  glm::vec4(0, 0, 0, kContactShadowAlpha),
                  {reach / (wx + 2 * reach), reach / (wz + 2 * reach), 0, 0},
                  0,
                  false,
                  false,
                  true};
    item.surface = 4;
    Add(item);
}

// A model that PropModel does not know adds no pieces, but its glow is still drawn. The glow's
// colour is moved halfway to white: a channel of 0.2 becomes 0.6.
void SceneRenderer::AddProp(const PropRenderer& prop, const glm::mat4& model, const glm::vec4& color) {
    pieces_.clear();
    PropModel::Build(prop.model, prop.size, Color(color.r, color.g, color.b, color.a), pieces_);
    for (const HumanoidFigure::Piece& p : pieces_) {
        const GpuMesh* mesh = p.shape == HumanoidFigure::Shape::Sphere     ? sphere_.get()
                              : p.shape == HumanoidFigure::Shape::Cylinder ? cylinder_.get()
                              : p.shape == HumanoidFigure::Shape::Capsule  ? &Capsule(p.capsuleHeight)
                                                                           : box_.get();
        // Unshaded and casting nothing: a pickup keeps its full colour whichever way it turns, and
        // its glow marks where it lies better than a shadow would.
        Add({mesh, model * p.local, Rgba(p.color), {0, 0, 1, 1}, 0, false, false});
    }
    // A soft glow behind it, so a pickup reads against any floor.
    AddBillboard(glm::vec3(model[3]), glm::vec2(prop.size * 1.9f),
                 glm::vec4(glm::vec3(color) * 0.5f + 0.5f, 0.45f), SpriteUv("disc_soft"));
}

// Handles the components by type. Beacons, alerts and particle effects are dealt with first and do
// not count as renderers, so an object with just a beacon and a solid collider still gets its
// collider box. If several beacons are lit, the last one collected is where the exit arrow points.
void SceneRenderer::CollectOwn(GameObject& o) {
    const Transform& t = o.GetTransform();
    const glm::mat4 model = t.LocalToWorldMatrix();
    bool hasRenderer = false;
    for (const auto& c : o.Components()) {
        if (const auto* beacon = dynamic_cast<const Beacon*>(c.get())) {
            if (beacon->IsActiveAndEnabled() && beacon->lit) {
                exitShown_ = true;
                exitPosition_ = t.Position();
                const glm::vec4 light = Rgba(beacon->color);
                // A column of light standing over it, seen from anywhere in view.
                const glm::mat4 column =
                    glm::translate(glm::mat4(1.0f), t.Position() + glm::vec3(0, 1.6f, 0));
                Add({cylinder_.get(),
                     glm::scale(column, glm::vec3(1.6f, 3.2f, 1.6f)),
                     light,
                     {0, 0, 1, 1},
                     0,
                     false,
                     false,
                     true});
                AddBillboard(t.Position() + glm::vec3(0, 0.2f, 0), glm::vec2(2.6f),
                             glm::vec4(glm::vec3(light), 0.8f), SpriteUv("disc_soft"));
            }
            continue;
        }
        if (const auto* alert = dynamic_cast<const ScreenAlert*>(c.get())) {
            if (alert->IsActiveAndEnabled() && alert->active) alarmShown_ = true;
            continue;
        }
        if (auto* particles = dynamic_cast<const ParticleEffect*>(c.get())) {
            if (!particles->IsActiveAndEnabled()) continue;
            ParticleSwarm::Build(*particles, t.Position(), particles_);
            const glm::vec4 uv = SpriteUv("disc_soft");
            for (const auto& p : particles_)
                AddBillboard(p.position, glm::vec2(p.size),
                             Rgba(particles->color) * glm::vec4(1, 1, 1, p.alpha), uv);
            continue;
        }
        const auto* renderer = dynamic_cast<const Renderer*>(c.get());
        if (renderer == nullptr) continue;
        hasRenderer = true;
        if (!Shown(renderer)) continue;
        const glm::vec4 color = Rgba(renderer->color);
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(renderer)) {
            const MeshFilter* filter = mesh->Filter();
            if (filter == nullptr) continue;
            const std::size_t first = items_.size();
            if (const auto& shared = filter->SharedMesh()) {
                if (!shared->Triangles().empty())
                    Add({Upload(shared), model, color, {0, 0, 1, 1}, 0, true, renderer->castShadows});
            } else {
                AddPrimitive(filter->shape, model, filter->size, filter->center, color,
                             renderer->castShadows);
            }
            // Upload and AddPrimitive know nothing of materials, so the codes are set afterwards
            // on what was added since first.
            const int surface = SurfaceCode(mesh->surface), pattern = PatternCode(mesh->pattern);
            for (std::size_t i = first; i < items_.size(); ++i) {
                items_[i].surface = surface;
                items_[i].pattern = pattern;
            }
            // Comes after the loop because the shadow has its own surface code, which the loop
            // would overwrite with the one for stone.
            if (surface == 3 && filter->shape == "box" && !filter->SharedMesh())
                AddContactShadow(model, filter->size, filter->center);
        } else if (const auto* prop = dynamic_cast<const PropRenderer*>(renderer)) {
            AddProp(*prop, model, color);
        } else if (const auto* figure = dynamic_cast<const HumanoidRenderer*>(renderer)) {
            AddFigure(HumanoidFigure::LookOf(*figure), o, model, color, renderer->castShadows);
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
            AddLine(*line, model, color);
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer)) {
            const glm::vec4 tinted = color * Rgba(sprite->tint);
            const glm::vec4 uv = SpriteUv(sprite->sprite);
            const glm::vec3 scale = t.LossyScale();
            if (sprite->billboard) {
                AddBillboard(t.Position(), sprite->size * glm::vec2(scale.x, scale.y), tinted, uv);
            } else {
                // Lifted a hair so that a sprite on the floor does not fight with it.
                glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.01f, 0)) * model;
                m = glm::scale(m, glm::vec3(sprite->size.x, 1, sprite->size.y));
                DrawItem item{floorQuad_.get(),
                              m,
                              tinted,
                              uv,
                              atlas_ != nullptr ? atlas_->Texture() : 0,
                              false,
                              false,
                              true};
                item.pattern = PatternCode(sprite->pattern);
                Add(item);
            }
        }
    }
    CollectFallbacks(o, hasRenderer);
}

// Draws the solid, casting items from the sun into the depth map that Sunlit reads. It leaves the
// viewport at the map's size, so it relies on DrawScene to follow and set the window's.
void SceneRenderer::DrawShadows() {
    if (!shadows_) return;
    // The frame's own target (the window's back buffer or a multisampled one) is bound again after.
    GLint frameTarget = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Moves the stored depths away from the sun, more on slopes, so a lit surface does not speckle
    // itself with shadow. The shader's 0.002 is a second margin of this kind; too much of either
    // detaches shadows from the feet of things.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadowProgram_->Id());
    for (const DrawItem& item : items_) {
        if (!item.casts || item.translucent) continue;
        const glm::mat4 mvp = lightMatrix_ * item.model;
        glUniformMatrix4fv(uShadowMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        item.mesh->Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameTarget));
}

// Draws in passes: solid things, the thief, a tint where the thief is hidden, then translucent
// things. The tint compares against the depth of the solid things and the thief's marks in the
// stencil, so it has to follow both.
void SceneRenderer::DrawScene() {
    const Screen& screen = Screen::Of(engine_);
    glViewport(0, 0, screen.Width(), screen.Height());
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const glm::vec3 sun = glm::normalize(kSunDirection);
    // Uniforms go to the program in use. The plain one comes last because draw starts with u on
    // plain_ and without a switch; in the other order the first plain items would write to the
    // wrong program.
    for (GlProgram* program : {materialProgram_.get(), program_.get()}) {
        const SceneUniforms& u = program == program_.get() ? plain_ : material_;
        glUseProgram(program->Id());
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
        glUniformMatrix4fv(u.lightMatrix, 1, GL_FALSE, glm::value_ptr(lightMatrix_));
        glUniform3fv(u.lightDir, 1, glm::value_ptr(sun));
        glUniform3fv(u.eye, 1, glm::value_ptr(eye_));
        glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
        glUniform1f(u.shadows, shadows_ ? 1.0f : 0.0f);
        glUniform1i(u.texture, 0);
        glUniform1i(u.shadowMap, 1);
        // The remainder keeps the float precise enough for a smooth sine after long play. The
        // shader's pulse has 2 cycles a second, so 1000 seconds are a whole 2000 cycles and the
        // wrap does not show.
        glUniform1f(u.time, static_cast<float>(std::fmod(Behaviour::Time(), 1000.0)));
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);

    // The plain program is in use; items with a material or pattern switch to the other.
    const SceneUniforms* u = &plain_;
    int surface = -1, pattern = -1;
    // Switches programs just when the kind of item changes, and sends surface and pattern when
    // they differ from the last ones sent. A switch sets both to -1, a code no item has, so the
    // next material item sends them again.
    auto draw = [&](const DrawItem& item) {
        const bool material = item.surface != 0 || item.pattern != 0;
        if (material != (u == &material_)) {
            u = material ? &material_ : &plain_;
            glUseProgram(material ? materialProgram_->Id() : program_->Id());
            surface = pattern = -1;
        }
        glUniformMatrix4fv(u->model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniform4fv(u->color, 1, glm::value_ptr(item.color));
        glUniform4fv(u->uvRect, 1, glm::value_ptr(item.uvRect));
        glUniform1f(u->lit, item.lit ? 1.0f : 0.0f);
        if (material) {
            if (item.surface != surface) glUniform1i(u->surface, surface = item.surface);
            if (item.pattern != pattern) glUniform1i(u->pattern, pattern = item.pattern);
        }
        glBindTexture(GL_TEXTURE_2D, item.texture);
        item.mesh->Draw();
    };
    glDisable(GL_BLEND);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    for (const DrawItem& item : items_)
        if (!item.translucent && !item.thief) draw(item);
    // The thief last of the solid things, marking in the stencil where it shows.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    // Writes 1 where a fragment of the thief passes the depth test and leaves the stencil alone
    // where it fails.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    bool anyThief = false;
    for (const DrawItem& item : items_)
        if (item.thief) {
            draw(item);
            anyThief = true;
        }
    if (anyThief) {
        // Where it is hidden (behind what is drawn, and not showing elsewhere), once per pixel.
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        // With the depth test turned round, passing means lying behind something. The first hidden
        // piece at a pixel finds 0, is blended and raises it to 1, which stops further pieces
        // there; an arm over the body would otherwise be tinted twice. Where the thief shows, the
        // stencil is already 1.
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        glDepthFunc(GL_GREATER);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The last thief item may have left the material program in use. u must name the bound
        // program, for the writes here and for the next call of draw.
        u = &plain_;
        glUseProgram(program_->Id());
        glUniform4fv(u->color, 1, glm::value_ptr(kThiefOutlineColor));
        glUniform4f(u->uvRect, 0, 0, 1, 1);
        glUniform1f(u->lit, 0.0f);
        glBindTexture(GL_TEXTURE_2D, white_);
        for (const DrawItem& item : items_)
            if (item.thief) {
                glUniformMatrix4fv(u->model, 1, GL_FALSE, glm::value_ptr(item.model));
                item.mesh->Draw();
            }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
    }
    glDisable(GL_STENCIL_TEST);
    // Translucent things far to near, over the solid ones, without hiding each other.
    // (std::sort with the collection order as the last tie-break: stable without a scratch buffer.)
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i].order = i;
    // Solid items come first, then translucent ones from far to near. With the index as tie-break,
    // a beam's halo, collected before its core at the same distance, is drawn before it.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.translucent != b.translucent) return !a.translucent;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : items_)
        if (item.translucent) draw(item);
    // Must be on again when the frame ends: the next DrawShadows clears its depth map before it
    // sets the mask, and a clear obeys the mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void SceneRenderer::DrawAlarmEdge() {
    if (!alarmShown_) return;
    const Screen& screen = Screen::Of(engine_);
    const float t = static_cast<float>(Behaviour::Time());
    const float pulse = 0.5f + 0.5f * std::sin(t * 2.0f * 3.14159265f * kAlarmEdgeHertz);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(edgeProgram_->Id());
    glUniform2f(uEdgeScreen_, static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    glUniform1f(uEdgeStrength_, 0.35f + 0.45f * pulse);
    // Taken from the shorter side, so the glow is equally deep along all four edges whatever the
    // window's shape.
    glUniform1f(uEdgeDepth_, kAlarmEdgeShare * static_cast<float>(std::min(screen.Width(), screen.Height())));
    glBindVertexArray(edgeVao_);
    // The vertex numbers alone give the corners (-1, -1), (3, -1) and (-1, 3), one triangle that
    // covers the screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Draws an arrow near the window's edge when the lit beacon's position is outside the view. The
// shape is worked out in pixels from the middle, because clip space is stretched by the window's
// proportions and would skew it.
void SceneRenderer::DrawExitArrow() {
    if (!exitShown_) return;
    const Screen& screen = Screen::Of(engine_);
    const glm::vec2 size(static_cast<float>(std::max(1, screen.Width())),
                         static_cast<float>(std::max(1, screen.Height())));
    glm::vec4 clip = viewProjection_ * glm::vec4(exitPosition_, 1.0f);
    // Behind the eye the projection mirrors: the direction is then the opposite one.
    const bool behind = clip.w <= 1e-4f;
    glm::vec2 ndc = glm::vec2(clip) / std::max(std::abs(clip.w), 1e-4f);
    if (behind) ndc = -ndc;
    if (!behind && std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f) return;
    // In pixels from the screen's middle, pushed back onto a frame inside the edge.
    glm::vec2 toward = ndc * size * 0.5f;
    if (glm::length(toward) < 1e-3f) toward = {0, 1};
    // The arrow has its base size up to a shorter side of 540 pixels and grows from there: at 1080
    // it is twice as large.
    const float scale = std::max(1.0f, std::min(size.x, size.y) / 540.0f);
    const float length = kExitArrowPixels * scale;
    const glm::vec2 frame = size * 0.5f - glm::vec2(length * 1.4f);
    // Scales the direction to the side of the frame it meets first: toward (800, 100) and a frame
    // of (400, 200) give 0.5 and 2, and the smaller puts the tip at (400, 50).
    const float fit = std::min(frame.x / std::max(std::abs(toward.x), 1e-3f),
                               frame.y / std::max(std::abs(toward.y), 1e-3f));
    const glm::vec2 tip = toward * fit;
    const glm::vec2 along = glm::normalize(toward), across(-along.y, along.x);
    // grow enlarges the triangle by some pixels, for the dark outline drawn first. Dividing by
    // half the window gives clip space: 250 right of the middle in a window 1000 wide becomes 0.5.
    auto draw = [&](float grow, const glm::vec4& color) {
        const glm::vec2 points[3] = {tip + along * grow * 0.6f,
                                     tip - along * (length + grow) + across * (length * 0.42f + grow),
                                     tip - along * (length + grow) - across * (length * 0.42f + grow)};
        float clipPoints[6];
        for (int i = 0; i < 3; ++i) {
            clipPoints[2 * i] = points[i].x / (size.x * 0.5f);
            clipPoints[2 * i + 1] = points[i].y / (size.y * 0.5f);
        }
        glUniform2fv(uArrowPoints_, 3, clipPoints);
        glUniform4fv(uArrowColor_, 1, glm::value_ptr(color));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(arrowProgram_->Id());
    glBindVertexArray(edgeVao_);
    draw(4.0f * scale, {0.05f, 0.08f, 0.05f, 0.85f});
    draw(0.0f, {0.30f, 1.0f, 0.45f, 1.0f});
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Runs one frame in a fixed order: camera, resets, collecting, then drawing. It draws into the
// framebuffer bound by the caller, which needs depth and, for the thief's tint, a stencil.
void SceneRenderer::Render() {
    const CpuStopwatch stopwatch;
    // Quads, strips and flat sprites may be seen from either side, and the shader turns the
    // normals of lit ones to the eye, so no face is culled.
    glDisable(GL_CULL_FACE);
    SetUpCamera();
    items_.clear();
    scratchUsed_ = 0;
    alarmShown_ = false;
    exitShown_ = false;
    thiefRingShown_ = false;
    // Cleared before collecting so that Upload can mark what this frame shows. No item points to
    // an entry left unmarked, which is why those can be erased before the drawing.
    for (auto& [mesh, entry] : runtime_) entry.used = false;
    for (const Scene* s : {&engine_.ActiveScene(), &engine_.PersistentScene()})
        for (const auto& o : s->Objects())
            if (o->ActiveInHierarchy() && !o->IsDestroyRequested()) Collect(*o);
    // Run-time meshes no longer shown (or freed) let go of their buffers.
    std::erase_if(runtime_, [](const auto& entry) { return !entry.second.used; });
    DrawShadows();
    DrawScene();
    DrawAlarmEdge();
    DrawExitArrow();
    lastCpuSeconds_ = stopwatch.CpuSeconds();
    lastWallSeconds_ = stopwatch.WallSeconds();
}

}  // namespace bw
