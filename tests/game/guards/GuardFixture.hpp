#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/guards/FieldOfView.hpp"
#include "game/level/LevelFixture.hpp"

namespace bw::test {

// One guard of a test level: where it stands and faces, and how its cone and chase are set up.
struct GuardSetup {
    std::string id = "g1";
    float x = 0, z = 0, yaw = 0;
    float viewRadius = 6, viewAngle = 90, meshResolution = 0.5f;
    int edgeResolveIterations = 4;
    float edgeDstThreshold = 0.5f;
    float followTime = 4, runSpeed = 3;
    bool agent = true;
    // Empty: no patrol path (the guard stands where it is while "walking").
    std::vector<std::pair<float, float>> path;
};

// A level on a 40 × 40 floor, with the thief as a kinematic body that tests place by hand, guards
// with cones, and boxes: walls (tag "Wall", layer 10) or anything else.
class GuardFixture : public LevelFixture {
protected:
    static constexpr int kWallLayer = 10;
    static constexpr int kWallMask = 1 << kWallLayer;

    static nlohmann::json Guard(const GuardSetup& g) {
        nlohmann::json path = nlohmann::json::array();
        for (auto [x, z] : g.path) path.push_back({x, 0, z});
        nlohmann::json components = nlohmann::json::array();
        if (g.agent)
            components.push_back(
                {{"type", "NavMeshAgent"}, {"stoppingDistance", 0.2}, {"speed", g.runSpeed}});
        components.push_back({{"type", "WaypointTraveller"}, {"waypoints", path}, {"speed", 1.5}});
        components.push_back({{"type", "HideSkin"}, {"skinsToHide", {"@" + g.id + "-body"}}});
        components.push_back({{"type", "EnemyControl"},
                              {"followTime", g.followTime},
                              {"runSpeed", g.runSpeed},
                              {"viewVisual", "@" + g.id + "-cone:ViewVisual"},
                              {"smileController", "@" + g.id + "-bubble:SmileController"},
                              {"stepSound", "@" + g.id + "-step:AudioSource"}});
        components.push_back({{"type", "FieldOfView"},
                              {"viewRadius", g.viewRadius},
                              {"viewAngle", g.viewAngle},
                              {"obstacleMask", kWallMask},
                              {"meshResolution", g.meshResolution},
                              {"edgeResolveIterations", g.edgeResolveIterations},
                              {"edgeDstThreshold", g.edgeDstThreshold},
                              {"viewMeshFilter", "@" + g.id + "-cone:MeshFilter"}});
        return nlohmann::json::array(
            {{{"id", g.id},
              {"name", g.id},
              {"tag", "Enemy"},
              {"layer", 9},
              {"position", {g.x, 0, g.z}},
              {"rotation", {0, g.yaw, 0}},
              {"components", components}},
             {{"id", g.id + "-cone"},
              {"parent", "@" + g.id},
              {"components",
               {{{"type", "MeshFilter"}}, {{"type", "MeshRenderer"}}, {{"type", "ViewVisual"}}}}},
             {{"id", g.id + "-bubble"},
              {"parent", "@" + g.id},
              {"position", {0, 2.2, 0}},
              {"components", {{{"type", "SmileController"}}}}},
             {{"id", g.id + "-body"}, {"parent", "@" + g.id}},
             {{"id", g.id + "-step"},
              {"parent", "@" + g.id},
              {"components", {{{"type", "AudioSource"}, {"clip", "footstep"}}}}}});
    }

    static nlohmann::json Box(const std::string& id, const std::string& tag, float x, float z, float sx,
                              float sz, int layer = kWallLayer) {
        return {{"id", id},
                {"tag", tag},
                {"layer", layer},
                {"position", {x, 0.9, z}},
                {"components", {{{"type", "BoxCollider"}, {"size", {sx, 2.2, sz}}}}}};
    }

    // Loads the fixture's level with the thief at (px, py, pz) and `extra` objects, then lets the
    // guards start patrolling (their first 0.1 s).
    void LoadGuards(const nlohmann::json& extra, glm::vec3 player = {0, 0.3f, -15}, LevelLayout layout = {}) {
        layout.scene = "guard_test";
        layout.coins = 0;
        layout.chests = 0;
        layout.services = false;
        nlohmann::ordered_json level = nlohmann::ordered_json::parse(LevelText(layout));
        for (auto& o : level["objects"]) {
            if (o["id"] != "player") continue;
            o["position"] = {player.x, player.y, player.z};
            o["components"][0] = {{"type", "Rigidbody"}, {"isKinematic", true}};
        }
        level["objects"].push_back(nlohmann::ordered_json::parse(
            R"({"id": "floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [40, 0.2, 40]}]})"));
        for (const auto& o : extra) level["objects"].push_back(nlohmann::ordered_json::parse(o.dump()));
        source->scenes[layout.scene] = level.dump();
        engine.LoadScene(layout.scene);
        engine.FinishFrame();
        Run(0.15);
        director = engine.FindObjectOfType<SceneDirector>();
        thief = engine.FindObjectOfType<PlayerControls>();
    }

    EnemyControl& GuardNamed(const std::string& name) const {
        for (EnemyControl* e : engine.FindObjectsOfType<EnemyControl>())
            if (e->GetGameObject().Name() == name) return *e;
        throw std::logic_error("no guard " + name);
    }
    FieldOfView& ViewOf(const std::string& name) const {
        return *GuardNamed(name).GetComponent<FieldOfView>();
    }

    void PlaceThief(glm::vec3 p) {
        thief->GetTransform().SetPosition(p);
        PhysicsWorld::Of(engine).SyncTransforms();
    }

    SceneDirector* director = nullptr;
    PlayerControls* thief = nullptr;
};

// One guard at the origin facing +Z that stands still, for tests of its vision cone.
class ConeFixture : public GuardFixture {
protected:
    // The guard and the given objects.
    void LoadCone(nlohmann::json extra = nlohmann::json::array(), GuardSetup setup = {}) {
        setup.agent = false;
        for (const auto& o : Guard(setup)) extra.push_back(o);
        LoadGuards(extra);
        guard = &GuardNamed(setup.id);
        view = &ViewOf(setup.id);
    }
    // Whether the cone, asked now, sees the thief placed at `thiefAt`.
    bool Sees(glm::vec3 thiefAt) {
        PlaceThief(thiefAt);
        guard->ChangeStatus("walk");
        guard->canNextFind = 0;
        view->FindPlayer();
        return guard->GetStatus() == "beforeFollow";
    }

    EnemyControl* guard = nullptr;
    FieldOfView* view = nullptr;
};

}  // namespace bw::test
