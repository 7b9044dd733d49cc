/*
 * Loads one level and lists what would keep it from being played through: missing parts, things
 * inside walls, alarms without guards, items out of reach and waypoints off the navigation mesh.
 * Check loads the scene, names its objects from the scene file and hands both to Checks. The order
 * there matters: the wall and list checks read the scene as loaded, then the doors the thief can
 * open are cleared from the mesh, and the reach and patrol checks judge that opened mesh. Run
 * wraps this for the command line, printing a line per finding and returning 1 if there are some.
 */
#include "app/LevelChecker.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "engine/EngineComponents.hpp"
#include "engine/animation/AnimationFiles.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/navigation/NavMeshObstacle.hpp"
#include "engine/navigation/NavMeshSystem.hpp"
#include "engine/navigation/WaypointTraveller.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/SceneSource.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/Template.hpp"
#include "engine/util/Random.hpp"
#include "game/GameComponents.hpp"
#include "game/actors/ChestController.hpp"
#include "game/actors/DoorController.hpp"
#include "game/actors/FloorButton.hpp"
#include "game/actors/GateController.hpp"
#include "game/actors/LaserDoorController.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/actors/RotableItem.hpp"
#include "game/guards/CameraPoint.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/guards/LaserStand.hpp"
#include "game/items/CharacterCatalogueFile.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/SceneDirector.hpp"

namespace bw {

namespace {

// How close the thief's centre must get to a thing to take or use it. The mesh keeps an agent's
// radius from every solid, so a chest (a solid box) or the shut gate is reached from its side.
constexpr float kPickupReach = 0.8f;
constexpr float kChestReach = 1.2f;
constexpr float kGateReach = 1.6f;
// Used both as the size of the mesh search around a waypoint and as the greatest flat distance to
// the point found.
constexpr float kWaypointTolerance = 0.3f;
constexpr float kBodyRadius = 0.35f;  // thief and guards

// Rounds to two decimals for messages, and {:g} drops trailing zeros: (1.234, 0, -2.5) becomes
// "(1.23, 0, -2.5)".
std::string Vec(const glm::vec3& p) {
    return fmt::format("({:g}, {:g}, {:g})", std::round(p.x * 100) / 100, std::round(p.y * 100) / 100,
                       std::round(p.z * 100) / 100);
}

// Distance across the floor. Height is left out because an object's pivot may sit above or below
// the mesh point under it.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Names every object of a built scene file by its id; objects inside a template's copy by the
// instance's id and the path below it ("cam1/CameraSpot").
class ObjectNames {
public:
    // The scene's object list must still begin with the built objects in creation order, since ids
    // are matched to objects purely by position.
    ObjectNames(const ObjectList& list, const Scene& scene) {
        std::size_t cursor = 0;
        Walk(list, scene, cursor, true);
    }

    // Climbs from the object to the nearest ancestor that has an id, gathering names on the way.
    // For CameraSpot inside the instance cam1 the path grows to "/CameraSpot", then cam1 is found
    // and put in front. An object with no such ancestor, such as one made at run time, gets its
    // plain name.
    std::string Of(const GameObject& object) const {
        std::string path;
        for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
            const GameObject* at = &t->GetGameObject();
            if (auto it = ids_.find(at); it != ids_.end()) return it->second + path;
            path = "/" + at->Name() + path;
        }
        return object.Name();
    }

private:
    // Mirrors the builder: objects are created in file order, a template's copy in its own order.
    GameObject* Walk(const ObjectList& list, const Scene& scene, std::size_t& cursor, bool named) {
        // The cursor is shared through the recursion and moves one step per real object. An
        // instance has no object of its own: it stands for the root of its template's copy, so the
        // id is given to that root.
        GameObject* root = nullptr;
        for (const ObjectDescription& d : list.objects) {
            GameObject* made = nullptr;
            if (d.placed) {
                const ObjectList& inner = d.placed->Objects();
                std::size_t first = cursor;
                // Walked unnamed: ids inside a template would repeat for each copy, so these
                // objects are left to be named by path.
                Walk(inner, scene, cursor, false);
                // The root need not be the first object of the copy, so its place is counted from
                // where the copy began.
                made = scene.Objects().at(first + CountBefore(inner, d.placed->RootIndex())).get();
            } else {
                // A scene with fewer objects than the file describes ends the walk of this list
                // and leaves the remaining objects without ids.
                if (cursor >= scene.Objects().size()) return nullptr;
                made = scene.Objects()[cursor++].get();
            }
            if (named) ids_[made] = d.id;
            if (root == nullptr && d.parent < 0) root = made;
        }
        return root;
    }

    // How many objects a list creates before its object `index`.
    static std::size_t CountBefore(const ObjectList& list, std::size_t index) {
        // For a root at index 2 behind a plain object and an instance of three objects, the loop
        // gives 1 + 3 = 4. If that root is itself an instance whose own root comes second in its
        // template, one more is added, giving 5.
        std::size_t count = 0;
        for (std::size_t i = 0; i < index; ++i) count += Size(list, i);
        // An instance as the root: its own root comes after the objects before it in its template.
        if (const auto& placed = list.objects[index].placed)
            count += CountBefore(placed->Objects(), placed->RootIndex());
        return count;
    }
    // Counts real objects only: an instance adds the size of its template's content, at whatever
    // depth, and nothing for itself.
    static std::size_t Size(const ObjectList& list, std::size_t index) {
        const auto& placed = list.objects[index].placed;
        if (!placed) return 1;
        std::size_t count = 0;
        for (std::size_t i = 0; i < placed->Objects().objects.size(); ++i)
            count += Size(placed->Objects(), i);
        return count;
    }

    std::map<const GameObject*, std::string> ids_;
};

// Holds references to the engine and the names, so both must outlive it. Findings build up in the
// order the checks run, and a finding does not stop the later checks, except that a level without
// a thief ends early.
class Checks {
public:
    Checks(Engine& engine, const ObjectNames& names) : engine_(engine), names_(names) {}

    std::vector<std::string> Run() {
        auto* player = engine_.FindObjectOfType<PlayerControls>();
        if (engine_.FindObjectsOfType<ChestController>().empty()) Add("level", "holds no chest");
        if (engine_.FindObjectsOfType<GateController>().empty()) Add("level", "holds no exit gate");
        // The level plays on without them, but shows no counts and opens no popup.
        if (engine_.FindObjectsOfType<MainCanvas>().empty()) Add("level", "holds no active HUD (MainCanvas)");
        for (const SceneDirector* director : engine_.FindObjectsOfType<SceneDirector>())
            if (!director->Enabled())
                Add(director->GetGameObject(),
                    "the level director is disabled, so it finds none of the level's parts");
        if (player == nullptr) {
            Add("level", "holds no thief (PlayerControls)");
            // The remaining checks start from the thief's position, or follow the mesh work that
            // does, so the findings so far are returned.
            return findings_;
        }
        CheckWalls(*player);
        CheckGuardLists();
        OpenWhatTheThiefCanOpen(*player);
        CheckReach(*player);
        CheckPatrols();
        return findings_;
    }

private:
    void Add(const std::string& object, const std::string& message) {
        findings_.push_back(object + ": " + message);
    }
    void Add(const GameObject& object, const std::string& message) { Add(names_.Of(object), message); }

    NavMeshSystem& Nav() { return NavMeshSystem::Of(engine_); }

    // Collects solid boxes only: a trigger, a disabled box or an inactive object does not block
    // anyone. The list is gathered anew on each call, so it reflects the scene at that moment.
    std::vector<const BoxCollider*> Walls() const {
        std::vector<const BoxCollider*> walls;
        for (const auto& object : engine_.ActiveScene().Objects())
            if (object->ActiveInHierarchy() && object->CompareTag("Wall"))
                for (const BoxCollider* box : object->GetComponents<BoxCollider>())
                    if (box->Enabled() && !box->IsTrigger()) walls.push_back(box);
        return walls;
    }

    // The first wall whose box holds `point`, grown by `margin` across the floor.
    const BoxCollider* WallAt(const glm::vec3& point, float margin) const {
        for (const BoxCollider* box : Walls()) {
            const Transform& t = box->GetTransform();
            const glm::vec3 scale = glm::abs(t.LossyScale());
            // The local offset is scaled back to world units so that the margin means the same for
            // walls of different scale. A box of size 1 scaled by 4 has a half width of 2; a point
            // 2.2 from its centre is 0.55 in local space and 2.2 again here, which is inside with
            // a margin of 0.35 and outside with none. The absolute values keep mirrored objects
            // from giving negative sizes.
            const glm::vec3 local = (t.InverseTransformPoint(point) - box->center) * scale;
            const glm::vec3 half = glm::abs(box->size) * scale * 0.5f;
            // Height gets no margin, so a wall wholly above or below the point does not match. The
            // strict comparison lets a point exactly on the face pass.
            if (std::abs(local.x) < half.x + margin && std::abs(local.y) < half.y &&
                std::abs(local.z) < half.z + margin)
                return box;
        }
        return nullptr;
    }

    void CheckWalls(const PlayerControls& player) {
        // Bodies get their radius as margin because they must fit beside the wall; items and
        // chests are reported only if their pivot itself is inside.
        auto check = [&](const GameObject& object, const char* what, float margin) {
            if (const BoxCollider* wall = WallAt(object.GetTransform().Position(), margin))
                Add(object,
                    fmt::format("{} at {} is inside the wall {}", what, Vec(object.GetTransform().Position()),
                                names_.Of(wall->GetGameObject())));
        };
        check(player.GetGameObject(), "the thief's start", kBodyRadius);
        for (const EnemyControl* guard : engine_.FindObjectsOfType<EnemyControl>())
            check(guard->GetGameObject(), "the guard", kBodyRadius);
        for (const RotableItem* item : engine_.FindObjectsOfType<RotableItem>())
            check(item->GetGameObject(), item->CompareTag("Coin") ? "the coin" : "the key", 0);
        for (const ChestController* chest : engine_.FindObjectsOfType<ChestController>())
            check(chest->GetGameObject(), "the chest", 0);
    }

    void CheckGuardLists() {
        // A list whose entries are all empty references counts as listing no guard.
        auto listsAGuard = [](const std::vector<Ref<EnemyControl>>& guards) {
            return std::any_of(guards.begin(), guards.end(),
                               [](const Ref<EnemyControl>& g) { return bool(g); });
        };
        for (const CameraPoint* camera : engine_.FindObjectsOfType<CameraPoint>())
            if (!listsAGuard(camera->attentionTargets))
                Add(camera->GetGameObject(), "the camera lists no guard (attentionTargets)");
        // Stands are gathered from all directors found, so being in one director's list is enough.
        // An empty reference adds a null, which matches no stand.
        std::set<const LaserStand*> listed;
        for (const SceneDirector* director : engine_.FindObjectsOfType<SceneDirector>())
            for (const Ref<LaserStand>& stand : director->allLaserStands) listed.insert(stand.Get());
        for (const LaserStand* stand : engine_.FindObjectsOfType<LaserStand>()) {
            if (!listsAGuard(stand->attentionTargets))
                Add(stand->GetGameObject(), "the laser stand lists no guard (attentionTargets)");
            if (!listed.contains(stand))
                Add(stand->GetGameObject(),
                    "the laser stand is not in the level director's allLaserStands, so its alarm is not "
                    "counted");
        }
    }

    // The mesh point the thief stands on at the start, and whether a complete path leads from it to
    // within `reach` of `target`.
    bool Reaches(const glm::vec3& start, const glm::vec3& target, float reach) {
        // Both ends are moved onto the mesh first, because a thing's pivot is often off it, as
        // with a solid chest that has a hole around it.
        const auto from = Nav().World().NearestPoint(start, glm::vec3(1.0f, 2.0f, 1.0f));
        const auto to = Nav().World().NearestPoint(target, glm::vec3(reach, 2.0f, reach));
        // The search area is a box, so the distance is tested again: a point 0.7 off on both X and
        // Z is about 0.99 away, beyond a reach of 0.8.
        if (!from || !to || Flat(*to, target) > reach) return false;
        std::vector<glm::vec3> corners;
        bool complete = false;
        if (!Nav().CalculatePath(*from, *to, corners, &complete) || !complete || corners.empty())
            return false;
        // The path's last corner is compared with the goal as well, so a path that stops short
        // does not count even when it is flagged complete.
        return Flat(corners.back(), *to) < 0.05f;
    }

    // Changes the loaded scene and is not undone. The mesh keeps the old hole until the next
    // Build.
    static void StopCarving(GameObject& object) {
        for (NavMeshObstacle* obstacle : object.GetComponentsInChildren<NavMeshObstacle>(true))
            obstacle->SetEnabled(false);
    }

    // Doors whose key and laser gates whose button the thief can reach are opened on the mesh, until
    // nothing more opens; what the thief can reach is then judged on that mesh.
    void OpenWhatTheThiefCanOpen(const PlayerControls& player) {
        const glm::vec3 start = player.GetTransform().Position();
        Nav().Build();
        if (!Nav().World().NearestPoint(start, glm::vec3(1.0f, 2.0f, 1.0f))) {
            Add(player.GetGameObject(), "the thief's start " + Vec(start) + " is not on the navigation mesh");
            return;
        }
        std::set<const Component*> opened;
        // Repeats because an opened door may lead to another key. If key A is in the open and key
        // B is behind door A, pass one opens A, pass two opens B and pass three changes nothing
        // and ends the loop. It must end, since a pass that changes something adds to the opened
        // set and nothing leaves that set.
        for (bool changed = true; changed;) {
            changed = false;
            // Collected anew in each pass on the latest mesh. Keys are not used up, so one key
            // opens all doors that need its name.
            std::set<std::string> keys;
            for (const RotableItem* item : engine_.FindObjectsOfType<RotableItem>())
                if (!item->CompareTag("Coin") &&
                    Reaches(start, item->GetTransform().Position(), kPickupReach))
                    keys.insert(item->name);
            for (DoorController* door : engine_.FindObjectsOfType<DoorController>()) {
                if (opened.contains(door) || !keys.contains(door->needKey)) continue;
                opened.insert(door);
                StopCarving(door->GetGameObject());
                changed = true;
            }
            for (const FloorButton* button : engine_.FindObjectsOfType<FloorButton>()) {
                // A button without a gate opens nothing, and a gate with several buttons is opened
                // by the first one that can be reached.
                LaserDoorController* gate = button->gateToOpen.Get();
                if (gate == nullptr || opened.contains(gate) ||
                    !Reaches(start, button->GetTransform().Position(), kPickupReach))
                    continue;
                opened.insert(gate);
                StopCarving(gate->GetGameObject());
                // The invisible wall is a separate reference that may carry its own obstacles;
                // left carving, it would keep the passage shut on the mesh.
                if (GameObject* wall = gate->invisibleWall.Get()) StopCarving(*wall);
                changed = true;
            }
            // Built once after the whole pass, so what was opened in this pass changes
            // reachability from the next one on.
            if (changed) Nav().Build();
        }
    }

    void CheckReach(const PlayerControls& player) {
        const glm::vec3 start = player.GetTransform().Position();
        // A start off the mesh has already been reported. Going on would add a finding for each
        // coin, key, chest and gate with that same cause.
        if (!Nav().World().NearestPoint(start, glm::vec3(1.0f, 2.0f, 1.0f))) return;
        auto check = [&](const GameObject& object, const char* what, float reach) {
            const glm::vec3 at = object.GetTransform().Position();
            if (!Reaches(start, at, reach))
                Add(object, fmt::format("{} at {} cannot be reached from the thief's start", what, Vec(at)));
        };
        for (const RotableItem* item : engine_.FindObjectsOfType<RotableItem>())
            check(item->GetGameObject(), item->CompareTag("Coin") ? "the coin" : "the key", kPickupReach);
        for (const ChestController* chest : engine_.FindObjectsOfType<ChestController>())
            check(chest->GetGameObject(), "the chest", kChestReach);
        for (const GateController* gate : engine_.FindObjectsOfType<GateController>())
            check(gate->GetGameObject(), "the exit gate", kGateReach);
    }

    // Runs on the mesh with the reachable doors open, so a waypoint in a doorway is not reported
    // merely because the door starts shut. Guards without a WaypointTraveller are skipped. Indices
    // in the messages count from 0.
    void CheckPatrols() {
        for (const EnemyControl* guard : engine_.FindObjectsOfType<EnemyControl>()) {
            const auto* path = guard->GetComponent<WaypointTraveller>();
            if (path == nullptr) continue;
            for (std::size_t i = 0; i < path->waypoints.size(); ++i) {
                const glm::vec3 p = path->waypoints[i];
                // The search allows more in height than across the floor, so a waypoint set
                // somewhat above or below the mesh still passes.
                const auto on =
                    Nav().World().NearestPoint(p, glm::vec3(kWaypointTolerance, 1.0f, kWaypointTolerance));
                if (!on || Flat(*on, p) > kWaypointTolerance)
                    Add(guard->GetGameObject(),
                        fmt::format("waypoint {} {} is not on the navigation mesh", i, Vec(p)));
            }
        }
    }

    Engine& engine_;
    const ObjectNames& names_;
    std::vector<std::string> findings_;
};

}  // namespace

// An empty result means either that nothing was found or that the scene was not judged. Failures
// to load or wake are returned as a finding rather than thrown, so the caller handles one kind of
// result. The engine is left with the checked scene loaded.
std::vector<std::string> LevelChecker::Check(Engine& engine, std::string_view nameOrPath) {
    std::shared_ptr<const PreparedScene> prepared;
    try {
        prepared = engine.GetSceneSource()->Prepare(nameOrPath);
        engine.LoadScene(prepared);
        engine.FinishFrame();
    } catch (const SceneLoadError& e) {
        return {std::string(nameOrPath) + ": does not load: " + e.what()};
    } catch (const std::exception& e) {
        // A behaviour that throws while the level wakes.
        return {std::string(nameOrPath) + ": does not start: " + e.what()};
    }
    // A scene without a director is not a level, so the missing chests or gate of a menu are no
    // fault.
    if (engine.FindObjectOfType<SceneDirector>() == nullptr) return {};
    // Ids come from the scene file's own description, so a scene prepared from another kind of
    // source cannot be named and is passed over.
    const auto* file = dynamic_cast<const SceneFile*>(prepared.get());
    if (file == nullptr) return {};
    const ObjectNames names(file->Objects(), engine.ActiveScene());
    return Checks(engine, names).Run();
}

// Has to run before a level is loaded: the scene's component types are looked up in the registry,
// and the animator and item folders must be set. The seed makes random choices repeat from one
// check to the next.
void LevelChecker::PrepareProcess(const Options& options) {
    AudioSystem::SetHeadless(true);
    Random::Global().Seed(options.seed);
    AnimationFiles::SetFolder(std::filesystem::path(options.contentDir) / "animators");
    CharacterCatalogueFile::SetFolder(std::filesystem::path(options.contentDir) / "items");
    RegisterEngineComponents(ComponentRegistry::Global());
    RegisterGameComponents(ComponentRegistry::Global());
}

void LevelChecker::PrepareEngine(Engine& engine, const Options& options) {
    InstallEngineSystems(engine);
    engine.SetSceneSource(std::make_shared<FileSceneSource>(options.contentDir));
}

int LevelChecker::Run(const Options& options) {
    PrepareProcess(options);
    std::vector<std::string> findings;
    {
        // The engine is destroyed before the findings are printed; they are plain strings and keep
        // no reference to its objects.
        Engine engine;
        PrepareEngine(engine, options);
        findings = Check(engine, options.checkLevel);
    }
    for (const std::string& line : findings) std::cout << line << '\n';
    return findings.empty() ? 0 : 1;
}

}  // namespace bw
