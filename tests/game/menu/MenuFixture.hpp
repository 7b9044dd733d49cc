#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/PreparedScene.hpp"
#include "engine/object/Scene.hpp"
#include "engine/object/SceneSource.hpp"
#include "engine/scene/FileSceneSource.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Screen.hpp"
#include "game/GameComponents.hpp"
#include "game/GameStateTest.hpp"
#include "game/core/Config.hpp"
#include "game/level/SceneDirector.hpp"
#include "game/menu/MainMenuCanvas.hpp"
#include "game/menu/StoreCatalogue.hpp"
#include "game/progress/DailyRewards.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AnalyticsController.hpp"
#include "platform/ApplicationQuit.hpp"
#include "platform/LocalClock.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/store/Store.hpp"

namespace bw::test {

// The game's own menu from the content folder; any other scene (a level the menu starts) loads as an
// empty scene of that name, so that leaving the menu can be watched.
class MenuScenes : public SceneSource {
public:
    FileSceneSource files{BW_CONTENT_DIR};

    struct Empty : PreparedScene {
        std::string name, path;
        const std::string& Name() const override { return name; }
        int BuildIndex() const override { return -1; }
        const std::string& Path() const override { return path; }
        void Build(Engine&, Scene&) const override {}
    };
    std::shared_ptr<const PreparedScene> Prepare(std::string_view name) override {
        if (name == "MainMenu" || name == "Scenes/MainMenu") return files.Prepare(name);
        auto empty = std::make_shared<Empty>();
        empty->name = std::string(name);
        return empty;
    }
    std::shared_ptr<const PreparedScene> Prepare(int index) override { return files.Prepare(index); }
};

// The game's own MainMenu scene, loaded from the content folder with the services of a real start,
// on a manual clock.
class MenuFixture : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        AdNetwork::Instance().Reset();
        AdNetwork::Instance().SetOutcome(AdOutcome::Finish);
        Store::Instance().Reset();
        Store::Instance().SetOutcome(StoreOutcome::Buy);
        StoreCatalogue::Install();
        MainMenuCanvas::needShowPremiumPurchased = false;
        // Menu tests see one fixed afternoon, whatever the machine's date.
        LocalClock::StandAt(*LocalClock::Parse("2026-06-15T15:00"));
        ApplicationQuit::ResetForTests();
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        engine.SetSceneSource(std::make_shared<MenuScenes>());
        InstallEngineSystems(engine);
        traceId =
            TraceHook::Emitted().Add([this](const std::string& type, const nlohmann::ordered_json& fields) {
                traced.emplace_back(type, fields);
            });
    }
    void TearDown() override {
        TraceHook::Emitted().Remove(traceId);
        Store::Instance().Reset();
        LocalClock::Follow();
        ApplicationQuit::ResetForTests();
        GameStateTest::TearDown();
    }

    // Loads the menu on a screen of `width` × `height` pixels and runs its first frame.
    void LoadMenu(int width = 540, int height = 960) {
        Screen::Of(engine).SetSize(width, height);
        GameSetup::StartServices(engine);
        if (auto* analytics = AnalyticsController::Instance()) analytics->analyticsLoaded = true;
        engine.LoadScene("MainMenu");
        engine.FinishFrame();
        Frame();
    }
    void Frame() { engine.Tick(clock); }
    void Run(double seconds) {
        const double end = engine.GetClock().GameTime() + seconds;
        while (engine.GetClock().GameTime() < end - 1e-9) Frame();
    }
    double Now() const { return engine.GetClock().GameTime(); }

    // The first object of the running scenes with this name, active or not.
    GameObject* Named(const std::string& name) {
        for (Scene* s : {&engine.ActiveScene(), &engine.PersistentScene()})
            for (const auto& o : s->Objects())
                if (o->Name() == name && !o->IsDestroyRequested()) return o.get();
        return nullptr;
    }
    // A tap on the button named `name`, as a finger would (the bindings, then onClick).
    void Tap(const std::string& name) {
        GameObject* o = Named(name);
        ASSERT_NE(o, nullptr) << name;
        Button* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        b->Click();
    }
    template <class T>
    T* Find() const {
        return engine.FindObjectOfType<T>();
    }
    template <class T>
    int Count() const {
        return static_cast<int>(engine.FindObjectsOfType<T>().size());
    }
    std::vector<nlohmann::ordered_json> TracedOf(const std::string& type) const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& [t, fields] : traced)
            if (t == type) out.push_back(fields);
        return out;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& f : TracedOf("message")) out.push_back(f["text"].get<std::string>());
        return out;
    }
    int BannerShows() const {
        int n = 0;
        for (const AdRequest& r : AdNetwork::Instance().Recorded())
            n += r.call == "Show" && r.type == "banner";
        return n;
    }

    Engine engine;
    ManualClock clock;
    std::vector<std::pair<std::string, nlohmann::ordered_json>> traced;
    HandlerId traceId{};
};

}  // namespace bw::test
