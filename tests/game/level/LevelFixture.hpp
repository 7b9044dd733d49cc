#pragma once

#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/time/ManualClock.hpp"
#include "game/GameComponents.hpp"
#include "game/core/Config.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/review/InAppReview.hpp"
#include "platform/screen/ScreenCapture.hpp"
#include "game/services/AnalyticsController.hpp"

namespace bw::test {

// Scenes made from text in the test; any other name (the menu, the next level) loads as an empty
// scene, so that leaving a level can be watched.
class TextScenes : public SceneSource {
public:
    std::map<std::string, std::string> scenes;
    TemplateLibrary* templates = nullptr;
    std::vector<std::string> prepared;

    struct Empty : PreparedScene {
        std::string name, path;
        const std::string& Name() const override { return name; }
        int BuildIndex() const override { return -1; }
        const std::string& Path() const override { return path; }
        void Build(Engine&, Scene&) const override {}
    };

    std::shared_ptr<const PreparedScene> Prepare(std::string_view name) override {
        prepared.emplace_back(name);
        auto it = scenes.find(std::string(name));
        if (it != scenes.end()) return SceneFile::Parse(it->second, it->first + ".json", *templates);
        auto empty = std::make_shared<Empty>();
        empty->name = std::string(name);
        return empty;
    }
    std::shared_ptr<const PreparedScene> Prepare(int index) override {
        throw SceneLoadError("no build index " + std::to_string(index));
    }
};

// A small level: director, HUD texts, a player, a gate, `coins` coins and `chests` chests, and
// optionally the advertising and analytics services.
struct LevelLayout {
    std::string scene = "c2";
    int coins = 3;
    int chests = 2;
    int guards = 0;
    bool services = true;
};

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Config::ResetToDefaults();
        PlayerStats::ResetForTests();
        InAppReview::Instance().Reset();
        ScreenCapture::Instance().Reset();
        SceneDirector::livesLeft = Config::CampaignLivesToResurrect();
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        templates = std::make_unique<TemplateLibrary>([](const std::string& name) {
            static const std::map<std::string, std::string> texts = {
                {"died", R"({"name": "died", "objects": [{"id": "p", "components": [{"type": "PopupYouDied"}]}]})"},
                {"results", R"({"name": "results", "objects": [{"id": "p", "components": [{"type": "PopUpGameResults"}]}]})"},
                {"fight", R"({"name": "fight", "objects": [{"id": "f", "components": [{"type": "AudioSource", "clip": "fight"}, {"type": "FightCloud"}]}]})"},
            };
            auto it = texts.find(name);
            return TemplateLibrary::Source{name + ".json", it == texts.end() ? std::nullopt : std::optional(it->second)};
        });
        source = std::make_shared<TextScenes>();
        source->templates = templates.get();
        engine.SetSceneSource(source);
        InstallEngineSystems(engine);
        traceId = TraceHook::Emitted().Add([this](const std::string& type, const nlohmann::ordered_json&) {
            traced.push_back(type);
        });
    }
    void TearDown() override { TraceHook::Emitted().Remove(traceId); }

    static std::string LevelText(const LevelLayout& s) {
        std::string objects = R"(
      {"id": "director", "components": [{"type": "SceneDirector", "popUpYouDied": "#died",
        "popUpGameResults": "#results", "fightFxEffect": "#fight"}]},
      {"id": "canvas", "components": [{"type": "RectTransform"}, {"type": "CanvasScaler"}, {"type": "Canvas"}]},
      {"id": "hud", "parent": "@canvas", "components": [{"type": "RectTransform"}, {"type": "MainCanvas",
        "chestsText": "@chests:Text", "coinsText": "@coins:Text", "coinsTotalText": "@total:Text",
        "infinity": "@inf:Image", "finger": "@finger:Image"}]},
      {"id": "chests", "parent": "@hud", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"id": "coins", "parent": "@hud", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"id": "total", "parent": "@hud", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"id": "inf", "parent": "@hud", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"id": "finger", "parent": "@hud", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"id": "player", "tag": "Player", "layer": 8, "position": [0, 1, -6], "components": [
        {"type": "Rigidbody", "freezeRotation": true}, {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8},
        {"type": "HideSkin"}, {"type": "PlayerControls", "moveSpeed": 6}]},
      {"id": "gate", "position": [0, 1, 9], "components": [{"type": "BoxCollider", "size": [3, 2, 0.5]},
        {"type": "GateControllerSoviet"}]})";
        for (int i = 0; i < s.coins; ++i)
            objects += fmt::format(R"(,
      {{"id": "coin{}", "tag": "Coin", "position": [{}, 0.5, 0], "components": [
        {{"type": "SphereCollider", "radius": 0.4, "isTrigger": true}}, {{"type": "RotableItem", "name": "coin"}}]}})",
                                   i, i * 2 - 4);
        for (int i = 0; i < s.chests; ++i)
            objects += fmt::format(R"(,
      {{"id": "chest{}", "position": [{}, 0.5, 4], "components": [
        {{"type": "BoxCollider", "isTrigger": true}}, {{"type": "ChestController", "name": "chest", "collider": "@chest{}:BoxCollider"}}]}})",
                                   i, i * 3 - 3, i);
        for (int i = 0; i < s.guards; ++i)
            objects += fmt::format(R"(,
      {{"id": "guard{}", "tag": "Enemy", "position": [{}, 0, 6], "components": [{{"type": "EnemyControl"}}]}})", i, i * 2);
        if (s.services)
            objects += R"(,
      {"id": "services", "components": [{"type": "AdsStatic"}, {"type": "AnalyticsController"}]})";
        return fmt::format(R"({{"name": "{}", "objects": [{}
    ]}})", s.scene, objects);
    }

    // Loads the level and runs its first frame (the director's level start).
    SceneDirector& Load(const LevelLayout& layout = {}) {
        source->scenes[layout.scene] = LevelText(layout);
        engine.LoadScene(layout.scene);
        engine.FinishFrame();
        if (auto* analytics = engine.FindObjectOfType<AnalyticsController>()) {
            analytics->analyticsLoaded = true;
            AnalyticsController::Service().CheckDependencies();
            AnalyticsController::Service().WaitForWorkers();
        }
        Frame();
        return *engine.FindObjectOfType<SceneDirector>();
    }
    void Frame() { engine.Tick(clock); }
    void Run(double seconds) {
        const double end = engine.GetClock().GameTime() + seconds;
        while (engine.GetClock().GameTime() < end - 1e-9) Frame();
    }
    int Traced(const std::string& type) const {
        return static_cast<int>(std::count(traced.begin(), traced.end(), type));
    }
    template <class T>
    int Count() const {
        return static_cast<int>(engine.FindObjectsOfType<T>().size());
    }

    Engine engine;
    ManualClock clock;
    std::unique_ptr<TemplateLibrary> templates;
    std::shared_ptr<TextScenes> source;
    std::vector<std::string> traced;
    HandlerId traceId{};
};

}  // namespace bw::test
