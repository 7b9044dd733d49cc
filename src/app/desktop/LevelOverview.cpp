/*
 * Turns a loaded scene into a flat top-down PNG by reading its components directly, with world
 * metres used as cairo user units. The painter first measures the solid boxes to size the image,
 * then sets one transform from X and Z to pixels that the later drawing relies on. Painting runs
 * in layers from floors up to the player, and later layers cover earlier ones, so the order of
 * calls decides what stays visible. The command-line entry prepares the process and engine, loads
 * the scene, draws it and turns failures into an exit code.
 */
#include "app/desktop/LevelOverview.hpp"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "app/LevelChecker.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/SceneSource.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/MeshFilter.hpp"
#include "game/actors/ChestController.hpp"
#include "game/actors/DoorController.hpp"
#include "game/actors/DropBoxDrop.hpp"
#include "game/actors/FloorButton.hpp"
#include "game/actors/GateController.hpp"
#include "game/actors/HideBox.hpp"
#include "game/actors/HideBoxZone.hpp"
#include "game/actors/LaserDoorController.hpp"
#include "game/actors/MedkitDrop.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/actors/RotableItem.hpp"
#include "game/actors/SmokeZone.hpp"
#include "game/guards/CameraPoint.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/guards/FieldOfView.hpp"
#include "game/guards/LaserStand.hpp"

namespace bw {

namespace {

constexpr double kMargin = 1.0;  // metres of background round the level

// Channels run from 0 to 1. An alpha below 1 lets layers already painted show through, which the
// cones, camera sweeps and smoke use.
struct Rgba {
    double r, g, b, a = 1.0;
};

constexpr Rgba kBackground{0.10, 0.12, 0.18};
constexpr Rgba kFloor{0.80, 0.76, 0.66};
constexpr Rgba kWall{0.30, 0.30, 0.34};
constexpr Rgba kSolid{0.45, 0.55, 0.60};
constexpr Rgba kCrate{0.55, 0.33, 0.15};
constexpr Rgba kCoin{1.00, 0.84, 0.10};
constexpr Rgba kChest{0.60, 0.36, 0.12};
constexpr Rgba kGate{0.20, 0.65, 0.30};
constexpr Rgba kThief{0.85, 0.10, 0.12};
constexpr Rgba kGuard{0.15, 0.30, 0.75};
constexpr Rgba kCone{0.32, 0.45, 0.68, 0.35};
constexpr Rgba kPath{0.15, 0.30, 0.75, 0.9};
constexpr Rgba kCameraSweep{0.60, 0.20, 0.70, 0.30};
constexpr Rgba kCameraHead{0.45, 0.10, 0.55};
constexpr Rgba kLaser{1.00, 0.15, 0.15};
constexpr Rgba kHideBox{0.70, 0.55, 0.35};
constexpr Rgba kSmoke{0.55, 0.55, 0.60, 0.45};
constexpr Rgba kButton{0.85, 0.15, 0.15};
constexpr Rgba kMedkit{0.90, 0.90, 0.90};

// Door locks and key pickups both take their colour from here, so a key matches the door it opens.
// A name that is not listed falls through to yellow.
Rgba KeyColour(const std::string& key) {
    if (key == "key_silver") return {0.75, 0.75, 0.80};
    if (key == "key_blue") return {0.20, 0.45, 0.95};
    if (key == "key_green") return {0.20, 0.75, 0.30};
    return {1.00, 0.92, 0.02};
}

// The level's extent across the floor, from its solid boxes.
struct Bounds {
    // The range starts inside out, so the first point added sets both ends and Empty() stays true
    // until then.
    double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
    double minZ = std::numeric_limits<double>::max(), maxZ = std::numeric_limits<double>::lowest();
    void Add(const glm::vec3& p) {
        minX = std::min<double>(minX, p.x);
        maxX = std::max<double>(maxX, p.x);
        minZ = std::min<double>(minZ, p.z);
        maxZ = std::max<double>(maxZ, p.z);
    }
    bool Empty() const { return minX > maxX; }
};

// The four floor corners of a box in the object's local space.
std::array<glm::vec3, 4> Corners(const Transform& t, const glm::vec3& center, const glm::vec3& size) {
    // Only X and Z are offset, because height does not show in the plan. The corners go round the
    // box in order, so joining them gives a quad that does not cross itself, and the full
    // transform keeps rotated boxes rotated.
    const glm::vec3 h = size * 0.5f;
    return {t.TransformPoint(center + glm::vec3(-h.x, 0, -h.z)),
            t.TransformPoint(center + glm::vec3(h.x, 0, -h.z)),
            t.TransformPoint(center + glm::vec3(h.x, 0, h.z)),
            t.TransformPoint(center + glm::vec3(-h.x, 0, h.z))};
}

class Painter {
public:
    // Measures the level, then creates the surface and its metre-based coordinate system. Triggers
    // are left out of the extent, so a large trigger zone does not enlarge the picture, and
    // anything reaching past the margin is cut off at the edge.
    Painter(Engine& engine) : engine_(engine) {
        for (const auto& object : engine.ActiveScene().Objects()) {
            if (!object->ActiveInHierarchy()) continue;
            for (const BoxCollider* box : object->GetComponents<BoxCollider>())
                if (!box->IsTrigger())
                    for (const glm::vec3& c : Corners(box->GetTransform(), box->center, box->size))
                        bounds_.Add(c);
        }
        // Without any solid box the range would still be inside out and give a nonsensical size.
        // The substitute is a 10 m square: (10 + 2) * 24 = 288 pixels each way.
        if (bounds_.Empty()) bounds_.Add({-5, 0, -5}), bounds_.Add({5, 0, 5});
        width_ = static_cast<int>(
            std::ceil((bounds_.maxX - bounds_.minX + 2 * kMargin) * LevelOverview::kPixelsPerMetre));
        height_ = static_cast<int>(
            std::ceil((bounds_.maxZ - bounds_.minZ + 2 * kMargin) * LevelOverview::kPixelsPerMetre));
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
        cr_ = cairo_create(surface_);
        // World metres to pixels: +X right, +Z up.
        const double s = LevelOverview::kPixelsPerMetre;
        // With minX = -5 and maxZ = 5 the offset is (144, 144), so the corner (-5, 5) lands at
        // pixel (24, 24), one margin from the top left. The negative Y scale is what puts +Z up,
        // since cairo's Y grows downward.
        cairo_translate(cr_, (kMargin - bounds_.minX) * s, (kMargin + bounds_.maxZ) * s);
        cairo_scale(cr_, s, -s);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    }
    // The painter owns both cairo handles. The context keeps its own reference to the surface, so
    // each create call is matched by one release here.
    ~Painter() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // A copy would release the same cairo handles a second time.
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Must run once before Save. People and cameras come after solids and zones so that their
    // markers are not buried under boxes.
    void Paint() {
        // The background is laid down in plain pixel space; restoring brings back the metre
        // transform that the drawing helpers below depend on.
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        Colour(kBackground);
        cairo_paint(cr_);
        cairo_restore(cr_);
        Solids();
        Zones();
        Guards();
        Cameras();
        Lasers();
        Pickups();
        Thief();
    }

    bool Save(const std::string& path, std::string& error) {
        // Pending drawing has to reach the pixels before they are read. A surface that could not
        // be created also ends up here, because cairo hands back an error surface instead of null
        // and reports its status on writing.
        cairo_surface_flush(surface_);
        const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
        if (status == CAIRO_STATUS_SUCCESS) return true;
        error = "cannot write \"" + path + "\": " + cairo_status_to_string(status);
        return false;
    }

private:
    void Colour(const Rgba& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }
    // Widths pass through the metre scale too: 0.08 is 0.08 * 24, or about 2 pixels.
    void Line(double metres) { cairo_set_line_width(cr_, metres); }

    // Center and size are in the object's local space, so its scale and rotation apply. A null
    // outline means fill only.
    void Box(const Transform& t, const glm::vec3& center, const glm::vec3& size, const Rgba& fill,
             const Rgba* outline = nullptr) {
        const auto corners = Corners(t, center, size);
        cairo_move_to(cr_, corners[0].x, corners[0].z);
        for (int i = 1; i < 4; ++i) cairo_line_to(cr_, corners[i].x, corners[i].z);
        cairo_close_path(cr_);
        Colour(fill);
        if (outline == nullptr) {
            cairo_fill(cr_);
            return;
        }
        // A plain fill would consume the path and leave nothing for the outline to stroke.
        cairo_fill_preserve(cr_);
        Colour(*outline);
        Line(0.08);
        cairo_stroke(cr_);
    }

    void Disc(const glm::vec3& at, double radius, const Rgba& fill, const Rgba* outline = nullptr) {
        // Starts the circle apart from any current point, which cairo_arc would otherwise join to
        // it with a straight line.
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, at.x, at.z, radius, 0, 2 * glm::pi<double>());
        Colour(fill);
        if (outline == nullptr) {
            cairo_fill(cr_);
            return;
        }
        cairo_fill_preserve(cr_);
        Colour(*outline);
        Line(0.06);
        cairo_stroke(cr_);
    }

    // A fan of `radius` about `at`, `degrees` wide, centred on the direction `yaw` (degrees, 0 = +Z).
    void Fan(const glm::vec3& at, double radius, double yaw, double degrees, const Rgba& fill) {
        // Yaw turns from +Z toward +X; cairo angles turn from +X toward +Y (here +Z).
        const double middle = glm::radians(90.0 - yaw);
        // Facing +X is yaw 90, so the middle is 0; with a width of 60 degrees the arc runs from
        // -30 to 30 degrees about +X.
        const double half = glm::radians(degrees) / 2;
        cairo_move_to(cr_, at.x, at.z);
        cairo_arc(cr_, at.x, at.z, radius, middle - half, middle + half);
        cairo_close_path(cr_);
        Colour(fill);
        cairo_fill(cr_);
    }

    // The line is stroked in one go, so a translucent colour does not darken where the line
    // crosses itself. Fewer than two points draw nothing.
    void Polyline(const std::vector<glm::vec3>& points, bool closed, double width, const Rgba& colour) {
        if (points.size() < 2) return;
        cairo_move_to(cr_, points[0].x, points[0].z);
        for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].z);
        if (closed) cairo_close_path(cr_);
        Colour(colour);
        Line(width);
        cairo_stroke(cr_);
    }

    void Solids() {
        // Floors first (flat boxes), then everything that stands on them.
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& object : engine_.ActiveScene().Objects()) {
                if (!object->ActiveInHierarchy()) continue;
                for (const BoxCollider* box : object->GetComponents<BoxCollider>()) {
                    if (box->IsTrigger()) continue;
                    const Transform& t = box->GetTransform();
                    // The height of the top face in the world, taken through the transform so that
                    // a raised or scaled box is judged where it really sits.
                    const float top = t.TransformPoint(box->center + glm::vec3(0, box->size.y * 0.5f, 0)).y;
                    // A box 1 m high centred at y = -0.5 has its top at 0 and counts as floor; one
                    // 2 m high centred at y = 1 has its top at 2 and waits for the second pass.
                    const bool floor = top <= 0.05f;
                    if ((pass == 0) != floor) continue;
                    Rgba colour = floor ? kFloor : kSolid;
                    if (object->CompareTag("Wall")) colour = kWall;
                    if (object->CompareTag("MovingBox")) colour = kCrate;
                    // Gates and doors are drawn in their own colours below.
                    if (!floor && (object->GetComponentInParent<GateController>() ||
                                   object->GetComponentInParent<DoorController>() ||
                                   object->GetComponentInParent<LaserDoorController>() ||
                                   object->GetComponentInParent<LaserStand>()))
                        continue;
                    Box(t, box->center, box->size, colour);
                }
            }
        }
    }

    // Hiding boxes, buttons, laser gates, doors and the exit gate are drawn over the solids; the
    // last three were skipped there or need their own colour.
    void Zones() {
        for (const SmokeZone* smoke : engine_.FindObjectsOfType<SmokeZone>()) {
            const auto* sphere = smoke->GetComponent<SphereCollider>();
            // The collider's radius is local, so it is multiplied by the X scale, made positive in
            // case the object is mirrored. Smoke without a sphere gets 1.5 m.
            const float radius =
                sphere ? sphere->radius * glm::abs(smoke->GetTransform().LossyScale()).x : 1.5f;
            Disc(smoke->GetTransform().Position(), radius, kSmoke);
        }
        for (const HideBox* box : engine_.FindObjectsOfType<HideBox>()) {
            const auto* mesh = box->GetComponent<MeshFilter>();
            const glm::vec3 size = mesh ? mesh->size : glm::vec3(1.4f);
            const Rgba edge{0.35, 0.25, 0.10};
            Box(box->GetTransform(), mesh ? mesh->center : glm::vec3(0), size, kHideBox, &edge);
            // The trigger area around the box is drawn in the same hue but translucent, so the box
            // stays visible beneath it.
            if (const HideBoxZone* zone = box->hideBoxZone.Get())
                if (const auto* trigger = zone->GetComponent<BoxCollider>())
                    Box(zone->GetTransform(), trigger->center, trigger->size, {0.70, 0.55, 0.35, 0.35});
        }
        for (const FloorButton* button : engine_.FindObjectsOfType<FloorButton>()) {
            const Rgba edge{1, 0.85, 0.2};
            Disc(button->GetTransform().Position(), 0.5, kButton, &edge);
            // A thin line to what it switches.
            std::vector<glm::vec3> link{button->GetTransform().Position()};
            if (const LaserDoorController* gate = button->gateToOpen.Get())
                link.push_back(gate->GetTransform().Position());
            if (const LaserStand* stand = button->laserStand.Get())
                link.push_back(stand->GetTransform().Position());
            // Each target gets its own line from the button at index 0, not a chain from one
            // target to the next. A button with no targets draws no line.
            for (std::size_t i = 1; i < link.size(); ++i)
                Polyline({link[0], link[i]}, false, 0.05, {1, 0.85, 0.2, 0.8});
        }
        for (const LaserDoorController* gate : engine_.FindObjectsOfType<LaserDoorController>()) {
            // The extra 0.1 in local Z thickens the blocking wall so that a very thin one still
            // shows as a bar.
            if (const GameObject* wall = gate->invisibleWall.Get())
                if (const auto* box = wall->GetComponent<BoxCollider>())
                    Box(wall->GetTransform(), box->center, box->size + glm::vec3(0, 0, 0.1f), kLaser);
        }
        for (const DoorController* door : engine_.FindObjectsOfType<DoorController>()) {
            const Rgba colour = KeyColour(door->needKey);
            const Rgba edge{0.2, 0.12, 0.05};
            for (const BoxCollider* box : door->GetGameObject().GetComponentsInChildren<BoxCollider>(true))
                if (!box->IsTrigger()) Box(box->GetTransform(), box->center, box->size, colour, &edge);
        }
        for (const GateController* gate : engine_.FindObjectsOfType<GateController>()) {
            // The gate's box is used whether or not it is a trigger; without one, a 3 by 0.6
            // footprint stands in.
            const auto* box = gate->GetComponent<BoxCollider>();
            const Rgba edge{0.05, 0.25, 0.1};
            Box(gate->GetTransform(), box ? box->center : glm::vec3(0),
                box ? box->size : glm::vec3(3, 2, 0.6f), kGate, &edge);
        }
    }

    // Draws path, view cone and marker in that order, so the guard's dot stays on top of its own
    // cone.
    void Guards() {
        for (const EnemyControl* guard : engine_.FindObjectsOfType<EnemyControl>()) {
            const Transform& t = guard->GetTransform();
            const glm::vec3 at = t.Position();
            const auto* path = guard->GetComponent<WaypointTraveller>();
            glm::vec3 facing = t.Forward();
            if (path != nullptr && !path->waypoints.empty()) {
                std::vector<glm::vec3> line{at};
                line.insert(line.end(), path->waypoints.begin(), path->waypoints.end());
                // The line begins at the guard's own position, so the walk to its first waypoint
                // is shown too.
                Polyline(line, !path->pingPong && path->loop && path->waypoints.size() > 2, 0.12, kPath);
                for (const glm::vec3& p : path->waypoints) Disc(p, 0.12, kPath);
                // It heads for its first point, or on from it when it starts there.
                glm::vec3 next = path->waypoints[0];
                // A guard at (0, 0) with waypoints (0.1, 0) and (0, 5) is 0.1 m from the first, so
                // it is drawn facing the second, along +Z. Distances ignore height.
                if (glm::length(glm::vec2(next.x - at.x, next.z - at.z)) < 0.3f && path->waypoints.size() > 1)
                    next = path->waypoints[1];
                // A target within a centimetre gives no usable direction, so the object's own
                // forward is kept.
                if (glm::length(glm::vec2(next.x - at.x, next.z - at.z)) > 0.01f) facing = next - at;
            }
            // atan2 of X over Z gives the yaw that Fan expects: 0 for +Z and 90 for +X.
            if (const auto* fov = guard->GetComponent<FieldOfView>())
                Fan(at, fov->viewRadius, glm::degrees(std::atan2(facing.x, facing.z)), fov->viewAngle, kCone);
            const Rgba edge{1, 1, 1};
            Disc(at, 0.4, kGuard, &edge);
        }
    }

    void Cameras() {
        for (const CameraPoint* spot : engine_.FindObjectsOfType<CameraPoint>()) {
            const auto* sweep = spot->GetComponent<WaypointTraveller>();
            const auto* trigger = spot->GetComponent<SphereCollider>();
            const float radius = trigger ? trigger->radius : 1.0f;
            std::vector<glm::vec3> points;
            if (sweep != nullptr) points = sweep->waypoints;
            // A camera without a path is treated as a single point: its circle is drawn, while the
            // band and the view area need at least two points.
            if (points.empty()) points.push_back(spot->GetTransform().Position());
            // The head hangs on the camera's root next to the spot.
            const Transform* root = &spot->GetTransform();
            while (root->Parent() != nullptr) root = root->Parent();
            // The root's position serves as the head when no direct child with a mesh is found; if
            // several match, the last one wins.
            glm::vec3 head = root->Position();
            for (const Transform* child : root->Children())
                if (child != &spot->GetTransform() && child->GetGameObject().GetComponent<MeshFilter>())
                    head = child->Position();
            // The swept band: the spot's circle dragged along its path, and the view from the head.
            Polyline(points, false, radius * 2, kCameraSweep);
            for (const glm::vec3& p : points) Disc(p, radius, kCameraSweep);
            // The polygon joins the head to the path and back, showing the area the view passes
            // over. One point would enclose nothing.
            if (points.size() > 1) {
                cairo_move_to(cr_, head.x, head.z);
                for (const glm::vec3& p : points) cairo_line_to(cr_, p.x, p.z);
                cairo_close_path(cr_);
                Colour({0.60, 0.20, 0.70, 0.15});
                cairo_fill(cr_);
            }
            const Rgba edge{1, 1, 1};
            Disc(head, 0.3, kCameraHead, &edge);
        }
    }

    void Lasers() {
        PhysicsWorld& physics = PhysicsWorld::Of(engine_);
        // Rays test the physics world, so it has to match the objects' transforms before the first
        // cast.
        physics.SyncTransforms();
        for (const LaserStand* stand : engine_.FindObjectsOfType<LaserStand>()) {
            const GameObject* emitter = stand->laserStart.Get();
            const Transform& from = emitter ? emitter->GetTransform() : stand->GetTransform();
            const glm::vec3 start = from.Position();
            // A beam that meets no wall is drawn 30 m long, although walls are looked for up to
            // 100 m away.
            glm::vec3 end = start + from.Forward() * 30.0f;
            std::vector<RaycastHit> hits;
            physics.RaycastAll(start, from.Forward(), 100.0f, hits);
            for (const RaycastHit& hit : hits) {
                // Hits on anything not tagged as a wall are passed over. The search stops at the
                // first wall in the list, so the beam's end depends on the order in which the hits
                // arrive.
                if (hit.object != nullptr && hit.object->CompareTag("Wall")) {
                    end = hit.point;
                    break;
                }
            }
            Polyline({start, end}, false, 0.12, kLaser);
            Box(stand->GetTransform(), glm::vec3(0), glm::vec3(0.5f), {0.3, 0.3, 0.35});
        }
    }

    void Pickups() {
        for (const RotableItem* item : engine_.FindObjectsOfType<RotableItem>()) {
            const glm::vec3 at = item->GetTransform().Position();
            const Rgba edge{0.3, 0.2, 0};
            if (item->CompareTag("Coin")) {
                Disc(at, 0.3, kCoin, &edge);
                continue;
            }
            // Keys: a diamond in the key's colour.
            cairo_move_to(cr_, at.x, at.z + 0.45);
            cairo_line_to(cr_, at.x + 0.35, at.z);
            cairo_line_to(cr_, at.x, at.z - 0.45);
            cairo_line_to(cr_, at.x - 0.35, at.z);
            cairo_close_path(cr_);
            // The item's object name is the key name here, so it must equal the name a door asks
            // for if the colours are to match.
            Colour(KeyColour(item->name));
            cairo_fill_preserve(cr_);
            Colour(edge);
            Line(0.06);
            cairo_stroke(cr_);
        }
        for (const ChestController* chest : engine_.FindObjectsOfType<ChestController>()) {
            const Rgba edge = kCoin;
            Box(chest->GetTransform(), glm::vec3(0), glm::vec3(1.0f, 1, 0.7f), kChest, &edge);
        }
        for (const MedkitDrop* medkit : engine_.FindObjectsOfType<MedkitDrop>()) {
            const Rgba edge = kButton;
            Box(medkit->GetTransform(), glm::vec3(0), glm::vec3(0.5f), kMedkit, &edge);
        }
        for (const DropBoxDrop* drop : engine_.FindObjectsOfType<DropBoxDrop>()) {
            const Rgba edge{0.5, 0.2, 0.6};
            Box(drop->GetTransform(), glm::vec3(0), glm::vec3(0.6f), kChest, &edge);
        }
    }

    // Drawn last and slightly larger than a guard, so the start stays visible. A scene without a
    // player simply has no marker.
    void Thief() {
        if (const PlayerControls* thief = engine_.FindObjectOfType<PlayerControls>()) {
            const Rgba edge{1, 1, 1};
            Disc(thief->GetTransform().Position(), 0.45, kThief, &edge);
        }
    }

    // Borrowed, not owned: the engine and its scene must outlive the painter.
    Engine& engine_;
    Bounds bounds_;
    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace

// The painter lives only for this call, so its cairo handles are released whether or not the write
// succeeds.
bool LevelOverview::Draw(Engine& engine, const std::string& pngPath, std::string& error) {
    Painter painter(engine);
    painter.Paint();
    return painter.Save(pngPath, error);
}

int LevelOverview::Run(const Options& options) {
    LevelChecker::PrepareProcess(options);
    Engine engine;
    LevelChecker::PrepareEngine(engine, options);
    // Only a scene load error becomes exit code 1 here; other exceptions pass on to the caller.
    try {
        engine.LoadScene(options.scene);
        engine.FinishFrame();
    } catch (const SceneLoadError& e) {
        std::cerr << "brindlewick: " << e.what() << '\n';
        return 1;
    }
    std::string error;
    if (!Draw(engine, options.overviewPath, error)) {
        std::cerr << "brindlewick: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace bw
