#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <sstream>

namespace bw {

bool CommandLine::ParseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const char* first, const char* last, int& out) {
        if (first == last || *first < '0' || *first > '9') return false;
        auto [end, error] = std::from_chars(first, last, out);
        return error == std::errc() && end == last && out >= kMinWindowSide && out <= kMaxWindowSide;
    };
    int w = 0, h = 0;
    if (!number(text.data(), text.data() + x, w) ||
        !number(text.data() + x + 1, text.data() + text.size(), h))
        return false;
    width = w;
    height = h;
    return true;
}

std::variant<Options, CommandLine::Exit> CommandLine::Parse(int argc, const char* const* argv) {
    Options options;
    options.contentDir = BW_CONTENT_DIR;
    CLI::App app{"Brindlewick, a top-down stealth game", "brindlewick"};
    app.add_flag("--headless", options.headless, "Run without window or sound at a fixed 1/60 s frame");
    app.add_option("--scene", options.scene,
                   "Scene to load: a name from content/scenes or a path to a .json file");
    app.add_option("--frames", options.frames, "Number of frames to run")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option("--input", options.inputPath, "Play this input script (see docs/input-scripts.md)")
        ->check(CLI::ExistingFile);
    app.add_option("--max-seconds", options.maxSeconds, "End the run at this much game time")
        ->check(CLI::NonNegativeNumber);
    app.add_option(
        "--screenshot", options.screenshotPath,
        "Windowed: run --frames fixed 1/60 s frames (default 1), save the last as this PNG and quit");
    std::string window;
    CLI::Option* windowOption =
        app.add_option("--window", window, "Windowed: size of the window as WIDTHxHEIGHT (default 540x960)");
    app.add_flag("--report", options.report, "Print a JSON summary of the level attempt at exit");
    app.add_option("--trace", options.tracePath, "Write a trace of the run as JSON lines to this file");
    app.add_option("--ads", options.ads,
                   "What advertisements do: finish (watched to the end), close (closed early), unready (none "
                   "loaded) or interactive (the player decides); headless runs default to finish")
        ->check(CLI::IsMember({"finish", "close", "unready", "interactive"}));
    app.add_option("--remote-settings", options.remoteSettingsPath,
                   "Remote settings file that stands in for the server (see docs/platform.md)")
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", options.dataDir, "Folder for the saved progress and the service records");
    app.add_option("--content", options.contentDir, "Content folder (scenes, templates)")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Exit{0, app.help()};
    } catch (const CLI::ParseError& e) {
        return Exit{2, std::string("brindlewick: ") + e.what() + "\nRun with --help for the options."};
    }
    if (!options.headless) {
        if (options.scene.empty()) return Exit{2, "brindlewick: the windowed game needs --scene NAME|PATH"};
        if (windowOption->count() > 0 && !ParseWindowSize(window, options.windowWidth, options.windowHeight))
            return Exit{2, "brindlewick: --window wants WIDTHxHEIGHT in pixels, each " +
                               std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                               ", like 540x960; got \"" + window + "\""};
        return options;
    }
    if (windowOption->count() > 0)
        return Exit{2, "brindlewick: --window needs the window; run without --headless"};
    if (!options.screenshotPath.empty())
        return Exit{2, "brindlewick: --screenshot needs the window; run without --headless"};
    if (options.scene.empty()) return Exit{2, "brindlewick: --headless needs --scene NAME|PATH"};
    if (options.frames < 0 && options.inputPath.empty() && options.maxSeconds < 0)
        return Exit{2,
                    "brindlewick: a headless run needs --frames N, --input FILE or --max-seconds S to know "
                    "when to end"};
    return options;
}

}  // namespace bw
