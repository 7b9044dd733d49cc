/*
 * Lets one process play the game headlessly over and over, each run starting from the same state.
 * Prepare does the process-wide setup on its first call, and on every call puts the settings,
 * player progress and analytics record back to a clean start. It must come before ScratchFile and
 * Run, because it creates the temporary data folder whose path they share through a static. Run
 * then loads a prepared scene into the caller's engine and ticks it until the frame limit, the
 * caller's condition or an exception ends it.
 */
#include "FuzzGame.hpp"

#include <cstdlib>
#include <exception>
#include <map>
#include <optional>

#include "app/GameSetup.hpp"
#include "app/Options.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/log/DebugLog.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/SceneLoadError.hpp"
#include "engine/scene/TemplateLibrary.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/util/TextFile.hpp"
#include "game/core/Config.hpp"
#include "game/progress/PlayerStats.hpp"
#include "platform/DataFolder.hpp"
#include "platform/analytics/AnalyticsService.hpp"

namespace bw::fuzz {

namespace {

Options FuzzOptions() {
    Options options;
    options.headless = true;
    options.contentDir = BW_CONTENT_DIR;
    return options;
}

// Returned by reference so that Prepare can assign it; until then the path is empty.
std::filesystem::path& DataDir() {
    static std::filesystem::path dir;
    return dir;
}

}  // namespace

void FuzzGame::Prepare() {
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        // Millions of runs: the console would be nothing but the game's log lines.
        DebugLog::SetConsoleLevel(DebugLog::Level::Off);
        AudioSystem::SetHeadless(true);
        // mkdtemp writes the chosen name over the six X characters in place, so the pattern has to
        // be a modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "bw-fuzz-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) {
            DataDir() = made;
            // The folder path was constructed before this handler is registered, so at exit the
            // handler runs first and still finds the path alive. The error code form keeps a
            // failed delete from throwing during exit.
            std::atexit([] {
                std::error_code error;
                std::filesystem::remove_all(DataDir(), error);
            });
        } else {
            std::abort();  // never the player's own data folder
        }
        Options options = FuzzOptions();
        options.dataDir = DataDir().string();
        options.ads = "finish";
        GameSetup::PrepareProcess(options);
    }
    // Without these resets a run would depend on the inputs before it, and a failing input might
    // not fail again when run alone.
    Config::ResetToDefaults();
    PlayerStats::ResetForTests();
    // The services append to one record in the data folder: millions of runs would fill the disk.
    std::error_code error;
    std::filesystem::remove(DataDir() / std::string(AnalyticsService::kLogFileName), error);
}

std::optional<std::string> FuzzGame::ContentTemplate(const std::string& name) {
    // Missing and refused names are cached as empty too, so each name costs at most one look at
    // the disk. A template changed while the process runs is not noticed.
    static std::map<std::string, std::optional<std::string>> texts;
    if (auto it = texts.find(name); it != texts.end()) return it->second;
    std::optional<std::string> text;
    const std::filesystem::path file = std::filesystem::path(BW_CONTENT_DIR) / "templates" / (name + ".json");
    std::error_code error;
    // The name is checked first, and a refused one stops the condition before the path built from
    // it is used on the disk.
    if (TemplateLibrary::IsValidName(name) && std::filesystem::is_regular_file(file, error))
        text = TextFile::Read(file);
    return texts.emplace(name, std::move(text)).first->second;
}

std::filesystem::path FuzzGame::ScratchFile(std::string_view name) {
    return DataDir() / std::string(name);
}

void FuzzGame::Run(Engine& engine, std::shared_ptr<const PreparedScene> scene, int frames,
                   bool (*done)(const void*), const void* context) {
    ManualClock clock;
    GameSetup::PrepareEngine(engine, FuzzOptions());
    try {
        // A null scene means there is nothing to play: the engine has been prepared, but no frame
        // runs.
        if (!scene) return;
        engine.LoadScene(std::move(scene));
        engine.FinishFrame();
        // The condition may be null. It is asked before each tick, so if it already holds after
        // loading, no frame runs; context is handed to it untouched.
        for (int i = 0; i < frames && !(done && done(context)); ++i) engine.Tick(clock);
    } catch (const SceneLoadError&) {
    } catch (const std::exception&) {
        // "The game stopped on frame N": the game's own rule errors, reported by the runner.
    }
}

}  // namespace bw::fuzz
