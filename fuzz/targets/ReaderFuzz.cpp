// Input scripts, remote settings, the character catalogue and animator files.
#include <fstream>
#include <memory>
#include <string>

#include "FuzzGame.hpp"
#include "FuzzTargets.hpp"
#include "app/InputScript.hpp"
#include "app/ScriptPlayer.hpp"
#include "engine/animation/AnimationFileError.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/SceneLoadError.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/util/StrictJson.hpp"
#include "engine/util/TextFile.hpp"
#include "game/core/Config.hpp"
#include "game/items/CharacterCatalogueFile.hpp"
#include "game/services/AnalyticsController.hpp"
#include "platform/analytics/AnalyticsService.hpp"
#include "platform/analytics/RemoteSettingsFile.hpp"

namespace bw::fuzz {

namespace {

// The length comes from size, so zero bytes inside the input reach the reader instead of ending
// the text.
std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The level the scripts are played on, read once.
std::shared_ptr<const SceneFile> TestLevel() {
    // The initialiser runs on the first call only; later runs share the same parsed, const scene,
    // so the level is not parsed again for every input.
    static std::shared_ptr<const SceneFile> scene = [] {
        TemplateLibrary templates([](const std::string& name) {
            return TemplateLibrary::Source{name, FuzzGame::ContentTemplate(name)};
        });
        const std::string path = std::string(BW_CONTENT_DIR) + "/scenes/test_level.json";
        return SceneFile::Parse(TextFile::Read(path), path, templates);
    }();
    return scene;
}

}  // namespace

int FuzzInputScript(const std::uint8_t* data, std::size_t size) {
    FuzzGame::Prepare();
    std::optional<InputScript> script;
    try {
        script = InputScript::Parse(Text(data, size), "fuzz.txt");
    } catch (const InputScript::Error&) {
        return 0;
    }
    // Declared before the engine, which walks its systems while it shuts down.
    std::unique_ptr<ScriptPlayer> player;
    Engine engine;
    // The player takes the engine in its constructor, so the pointer above stays empty until the
    // engine exists; destruction then runs in reverse, engine first, player last.
    player = std::make_unique<ScriptPlayer>(engine, std::move(*script));
    engine.AddSystem(*player);
    // The callback has no captures, so the player travels as the context pointer; a script that
    // finishes early ends the run before frame 30.
    FuzzGame::Run(
        engine, TestLevel(), 30,
        [](const void* p) { return static_cast<const ScriptPlayer*>(p)->Finished(); }, player.get());
    return 0;
}

// Writes the input to a scratch file, points the service at it and sets up an engine, then checks
// the tunables. The timers are compared as !(x >= 0) because that also traps on NaN.
int FuzzRemoteSettings(const std::uint8_t* data, std::size_t size) {
    FuzzGame::Prepare();
    // The stand-in reads its file on the fetch thread, as the real client receives its answer there.
    const std::filesystem::path file = FuzzGame::ScratchFile("remote_settings.json");
    {
        // The block closes the stream, which flushes the bytes to the file before the service is
        // given the path.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AnalyticsController::Service().SetRemoteSettingsPath(file);
    {
        Engine engine;
        FuzzGame::Run(engine, nullptr, 0);
    }
    AnalyticsController::Service().SetRemoteSettingsPath({});
    // Whatever the file said, the tunables stay usable.
    if (Config::CampaignLivesToResurrect() < 0 || Config::LastPlayedListLength() < 0 ||
        !(Config::InterstitialTimer() >= 0) || !(Config::NextInterstitialAfterRewarded() >= 0))
        __builtin_trap();
    return 0;
}

int FuzzCharacterCatalogue(const std::uint8_t* data, std::size_t size) {
    FuzzGame::Prepare();
    try {
        // Only the catalogue's own error is accepted; any other exception leaves the target and
        // counts as a crash.
        const CharacterList list = CharacterCatalogueFile::Parse(Text(data, size), "fuzz.json");
        if (list.empty()) __builtin_trap();  // refused by the reader
    } catch (const CharacterCatalogueError&) {
    }
    return 0;
}

int FuzzAnimator(const std::uint8_t* data, std::size_t size) {
    FuzzGame::Prepare();
    try {
        // Two stages can refuse the text: the JSON reader for its syntax, then the controller for
        // its content, so both error types are expected.
        AnimatorController::Parse(StrictJson::Parse(Text(data, size)), "fuzz.json");
    } catch (const StrictJson::Error&) {
    } catch (const AnimationFileError&) {
    }
    return 0;
}

}  // namespace bw::fuzz
