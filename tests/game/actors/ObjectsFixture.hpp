#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/EngineComponents.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioOutput.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/util/Random.hpp"
#include "game/GameComponents.hpp"
#include "game/GameStateTest.hpp"
#include "game/core/Config.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw::test {

// A scene from text with every game type registered, silent audio with a clip "tone", templates
// from a table, and frames of 1/60 s. Bodies are moved by hand with Place (a body without gravity
// teleports to its transform at the next physics step).
class ObjectsFixture : public GameStateTest {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // A body with a capsule, no gravity, tagged `tag`, standing at `at`; `extra` adds components.
    static std::string Body(const std::string& id, const std::string& tag, const glm::vec3& at,
                            const std::string& extra = "") {
        return R"({ "id": ")" + id + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(at.x) +
               "," + std::to_string(at.y) + "," + std::to_string(at.z) + R"(], "components": [
            { "type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0] },
            { "type": "Rigidbody", "useGravity": false, "freezeRotation": true })" +
               extra + "] }";
    }

protected:
    void SetUp() override {
        GameStateTest::SetUp();
        Random::Global().Seed(7);
        RegisterEngineComponents(ComponentRegistry::Global());
        RegisterGameComponents(ComponentRegistry::Global());
        InstallEngineSystems(engine);
        AudioSystem& audio = AudioSystem::Of(engine);
        audio.UseOutput(std::make_unique<NullAudioOutput>());
        audio.AddClip(AudioClip("tone", 1000, std::vector<std::int16_t>(200, 1000)));
    }
    void TearDown() override {
        Random::Global().Seed(Random::kDefaultSeed);
        GameStateTest::TearDown();
    }

    // `objects` is the inside of the scene's "objects" array.
    void Load(const std::string& objects,
              std::vector<std::pair<std::string, std::string>> templateTexts = {}) {
        TemplateLibrary templates([texts = std::move(templateTexts)](const std::string& name) {
            for (const auto& [n, text] : texts)
                if (n == name) return TemplateLibrary::Source{name + ".json", text};
            return TemplateLibrary::Source{name + ".json", std::nullopt};
        });
        engine.LoadScene(SceneFile::Parse(R"({ "name": "objects", "objects": [)" + objects + "]}",
                                          "objects.json", templates));
        engine.FinishFrame();
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    void Run(double seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5)); }

    // The live object named `name` (scene files name objects after their id unless told otherwise).
    GameObject* Find(const std::string& name) const {
        for (Scene* scene :
             {&const_cast<Engine&>(engine).ActiveScene(), &const_cast<Engine&>(engine).PersistentScene()})
            for (const auto& o : scene->Objects())
                if (o->Name() == name && !o->IsDestroyRequested()) return o.get();
        return nullptr;
    }
    template <class T>
    T* Get(const std::string& name) const {
        GameObject* o = Find(name);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }
    void Place(const std::string& name, const glm::vec3& at) { Find(name)->GetTransform().SetPosition(at); }

    Engine engine;
};

}  // namespace bw::test
