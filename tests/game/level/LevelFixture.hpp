/*
 * Builds small levels in memory for the level tests and records what happens in them. `LevelText`
 * turns a `LevelLayout` into scene JSON, `TextScenes` hands it to the engine by name, and `Load`
 * takes it through its first frame with the services started. After that a test moves time on with
 * `Frame` or `Run`, while handlers installed in `SetUp` collect trace events and sounds for
 * `Traced`, `Messages` and `SoundTimes`. These records are not emptied between two loads in one
 * test. Analytics events are read with `AnalyticsSince`, from an index noted beforehand.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/PlayedSound.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/time/ManualClock.hpp"
#include "game/GameComponents.hpp"
#include "game/GameStateTest.hpp"
#include "game/core/Config.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AdsStatic.hpp"
#include "game/services/AnalyticsController.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/review/InAppReview.hpp"
#include "platform/screen/ScreenCapture.hpp"

namespace bw::test {

// Scenes made from text in the test; any other name (the menu, the next level) loads as an empty
// scene, so that leaving a level can be watched.
class TextScenes : public SceneSource {
public:
    // Scene JSON by scene name. An entry has to be in place before the scene is requested, or an
    // empty scene is served under that name.
    std::map<std::string, std::string> scenes;
    // Not owned. It is dereferenced when a scene with text is prepared, so it must be set before
    // that.
    TemplateLibrary* templates = nullptr;
    // The names as requested, in order, with repeats and with a ".json" ending still on them.
    std::vector<std::string> prepared;

    // A destination without content: it keeps the requested name, reports no build index and adds
    // no objects.
    struct Empty : PreparedScene {
        std::string name, path;
        const std::string& Name() const override { return name; }
        int BuildIndex() const override { return -1; }
        const std::string& Path() const override { return path; }
        void Build(Engine&, Scene&) const override {}
    };

    std::shared_ptr<const PreparedScene> Prepare(std::string_view name) override {
        prepared.emplace_back(name);
        // A restart reloads a scene without build index by its path, which is its label here.
        if (name.ends_with(".json")) name.remove_suffix(5);
        // The map is keyed by `std::string` and its default comparison takes no `string_view`,
        // hence the copy.
        auto it = scenes.find(std::string(name));
        // The label becomes the path of the scene: "c2" is parsed as "c2.json", which the suffix
        // removal above turns back into "c2" on a restart.
        if (it != scenes.end()) return SceneFile::Parse(it->second, it->first + ".json", *templates);
        auto empty = std::make_shared<Empty>();
        empty->name = std::string(name);
        return empty;
    }
    // These scenes have no build index, so a request by number fails loudly instead of ending in
    // an empty scene.
    std::shared_ptr<const PreparedScene> Prepare(int index) override {
        throw SceneLoadError("no build index " + std::to_string(index));
    }
};

// Events the analytics service recorded since `from`, as "name" or "name level_id=N type=T".
inline std::vector<std::string> AnalyticsSince(std::size_t from) {
    std::vector<std::string> out;
    const auto& all = AnalyticsController::Service().Recorded();
    for (std::size_t i = from; i < all.size(); ++i) {
        std::string line = all[i].name;
        for (const auto& p : all[i].params) {
            line += " " + p.name + "=";
            // Whole numbers are written in decimal and any other value is taken to be a string;
            // `std::get` throws if it is neither.
            if (const auto* n = std::get_if<std::int64_t>(&p.value))
                line += std::to_string(*n);
            else
                line += std::get<std::string>(p.value);
        }
        out.push_back(line);
    }
    return out;
}

// A small level: director, HUD texts, a player, a gate, `coins` coins and `chests` chests, and
// optionally the advertising and analytics services.
struct LevelLayout {
    // Serves as the name inside the JSON, as the key in `TextScenes::scenes` and as the name of
    // the active scene.
    std::string scene = "c2";
    int coins = 3;
    int chests = 2;
    int guards = 0;
    // When false, the text contains neither an `AdsStatic` nor an `AnalyticsController`.
    bool services = true;
};

// Gives each test its own engine, clock and records. The ad network, review, screen capture and
// trace hook are shared by the process instead, so `SetUp` resets the first three and `TearDown`
// takes the handler off the last. A derived fixture that overrides either method must call this
// one, base first in `SetUp` and base last in `TearDown`.
class LevelFixture : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        InAppReview::Instance().Reset();
        ScreenCapture::Instance().Reset();
        AdNetwork::Instance().Reset();
        // Advertisements run to their end unless a test sets another outcome afterwards.
        AdNetwork::Instance().SetOutcome(AdOutcome::Finish);
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        // Answers a template name with a label and its text. A name without a file yields no text
        // instead of an exception, which keeps a missing template distinct from an empty one.
        templates = std::make_unique<TemplateLibrary>([](const std::string& name) {
            // The popups are the game's own templates; the fight effect is a silent stand-in.
            static const std::map<std::string, std::string> texts = {
                {"fight",
                 R"({"name": "fight", "objects": [{"id": "f", "components": [{"type": "AudioSource", "clip": "fight"}, {"type": "FightCloud"}]}]})"},
            };
            auto it = texts.find(name);
            if (it != texts.end()) return TemplateLibrary::Source{name + ".json", it->second};
            const std::filesystem::path path =
                std::filesystem::path(BW_CONTENT_DIR) / "templates" / (name + ".json");
            std::ifstream in(path);
            if (!in) return TemplateLibrary::Source{path.string(), std::nullopt};
            std::stringstream text;
            text << in.rdbuf();
            return TemplateLibrary::Source{path.string(), text.str()};
        });
        source = std::make_shared<TextScenes>();
        // Set before the engine receives the source, so that no scene can be prepared without a
        // template library.
        source->templates = templates.get();
        engine.SetSceneSource(source);
        InstallEngineSystems(engine);
        // The handler writes into this fixture but the hook outlives it, so the id is kept for the
        // removal in `TearDown`.
        traceId =
            TraceHook::Emitted().Add([this](const std::string& type, const nlohmann::ordered_json& fields) {
                traced.push_back(type);
                tracedFields.emplace_back(type, fields);
            });
        // Sounds are stamped with game time, so the expected times follow the manual clock and not
        // the speed of the machine.
        engine.GetOrAddSystem<AudioSystem>().Played.Add(
            [this](const PlayedSound& s) { sounds.emplace_back(s.clip, engine.GetClock().GameTime()); });
    }
    // Game times at which `clip` started playing.
    std::vector<double> SoundTimes(const std::string& clip) const {
        std::vector<double> out;
        // A clip played more than once yields one time per start, in playing order.
        for (const auto& [c, t] : sounds)
            if (c == clip) out.push_back(t);
        return out;
    }
    // The texts of the floating messages shown so far.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        // A trace of type "message" has to carry a string member `text`; other types are passed
        // over.
        for (const auto& [type, fields] : tracedFields)
            if (type == "message") out.push_back(fields["text"].get<std::string>());
        return out;
    }
    template <class T>
    T* Find() const {
        return engine.FindObjectOfType<T>();
    }
    void TearDown() override {
        // Must happen while the fixture still exists, or a later event would be written into
        // destroyed vectors.
        TraceHook::Emitted().Remove(traceId);
        GameStateTest::TearDown();
    }

    // The fixed objects come first, so each optional one can open with a comma and the list stays
    // valid JSON when a count is 0. Braces are doubled in the texts that go through `fmt::format`
    // as a format and single in the plain ones; moving text between the two kinds means changing
    // them.
    static std::string LevelText(const LevelLayout& s) {
        std::string objects = R"(
      {"id": "director", "components": [{"type": "SceneDirector", "popUpYouDied": "#death_popup",
        "popUpGameResults": "#results_popup", "fightFxEffect": "#fight"}]},
      {"id": "canvas", "components": [{"type": "RectTransform"}, {"type": "CanvasScaler"}, {"type": "Canvas"}]},
      {"id": "hud", "parent": "@canvas", "components": [{"type": "RectTransform"}, {"type": "MainCanvas",
        "chestsText": "@chests:Text", "coinsText": "@coins:Text", "coinsTotalText": "@total:Text",
        "infinity": "@inf:Image", "finger": "@finger:Image"}, {"type": "CanvasHelper", "simpleMessage": "#simple_message"}]},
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
        // x is 2i - 4, so three coins lie at -4, -2 and 0. The third is on the straight line from
        // the player at z -6 to the gate at z 9.
        for (int i = 0; i < s.coins; ++i)
            objects += fmt::format(R"(,
      {{"id": "coin{}", "tag": "Coin", "position": [{}, 0.5, 0], "components": [
        {{"type": "SphereCollider", "radius": 0.4, "isTrigger": true}}, {{"type": "RotableItem", "name": "coin"}}]}})",
                                   i, i * 2 - 4);
        // x is 3i - 3, so two chests stand at -3 and 0. The index is passed twice more because
        // each chest refers to its own collider by id.
        for (int i = 0; i < s.chests; ++i)
            objects += fmt::format(R"(,
      {{"id": "chest{}", "position": [{}, 0.5, 4], "components": [
        {{"type": "BoxCollider", "isTrigger": true}}, {{"type": "ChestController", "name": "chest", "collider": "@chest{}:BoxCollider"}}]}})",
                                   i, i * 3 - 3, i);
        // Guards are lined up from x 0 in steps of 2, at z 6 between the chests and the gate.
        for (int i = 0; i < s.guards; ++i)
            objects += fmt::format(R"(,
      {{"id": "guard{}", "tag": "Enemy", "position": [{}, 0, 6], "components": [{{"type": "EnemyControl"}}]}})",
                                   i, i * 2);
        if (s.services)
            objects += R"(,
      {"id": "services", "components": [{"type": "AdsStatic"}, {"type": "AnalyticsController"}]})";
        // Braces inside `objects` are harmless here, as fmt does not interpret the text of an
        // argument.
        return fmt::format(R"({{"name": "{}", "objects": [{}
    ]}})",
                           s.scene, objects);
    }

    // Loads the level and runs its first frame (the director's level start).
    SceneDirector& Load(const LevelLayout& layout = {}) {
        // Stored first, because `LoadScene` asks the source for this name. Loading the same name
        // again replaces the earlier text.
        source->scenes[layout.scene] = LevelText(layout);
        engine.LoadScene(layout.scene);
        engine.FinishFrame();
        // What the boot scene does: the ad network starts once consent is known.
        if (AdsStatic* ads = AdsStatic::Instance(); ads && !AdNetwork::Instance().IsInitialized())
            ads->InitAds(false);
        // The dependency check is completed before the first tick, workers included; otherwise the
        // state of the service in that frame would depend on thread timing.
        if (auto* analytics = engine.FindObjectOfType<AnalyticsController>()) {
            analytics->analyticsLoaded = true;
            AnalyticsController::Service().CheckDependencies();
            AnalyticsController::Service().WaitForWorkers();
        }
        Frame();
        AnalyticsController::Service().WaitForWorkers();  // the controller's start-up, when it has one
        // `LevelText` puts a director into each layout, so there is one to dereference.
        return *engine.FindObjectOfType<SceneDirector>();
    }
    void Frame() { engine.Tick(clock); }
    // Ticks whole frames until at least `seconds` of game time have passed, so game time must be
    // advancing. The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less
    // than 1.0, and without it an eleventh frame would run.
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
    // Gets one entry per trace event, in the same order as `tracedFields`, which also keeps the
    // fields.
    std::vector<std::string> traced;
    std::vector<std::pair<std::string, nlohmann::ordered_json>> tracedFields;
    // Clip name and the game time at which it started.
    std::vector<std::pair<std::string, double>> sounds;
    HandlerId traceId{};
};

}  // namespace bw::test
