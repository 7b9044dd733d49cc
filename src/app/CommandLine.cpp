/*
 * Turns the argument list into an Options value, or into an exit code with the text to print.
 * Parse fills in the data folders first, lets CLI11 read the arguments with the validators defined
 * here, then checks by hand what is left: the seed, the clock time and which options fit together.
 * The order of those later checks matters, since the level check and the overview return before
 * the windowed or headless rules are applied. ParseSeed and ParseWindowSize write their outputs
 * only on success.
 */
#include "app/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/DataLocation.hpp"
#include "platform/LocalClock.hpp"

namespace bw {

namespace {

// CLI11's own number checks print the range as 310-digit numbers and let "nan" through.
CLI::Validator CountCheck() {
    // A validator answers with an empty string to accept and with a message to refuse. from_chars
    // must use up the whole text: "12x" stops at the x, 2147483648 reports out of range, and -1
    // parses but fails the sign test.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || value < 0)
                return "expected a whole number 0 to " + std::to_string(INT_MAX) + ", got \"" + text + "\"";
            return {};
        },
        "N");
}

CLI::Validator SecondsCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars reads "nan" and "inf" as valid doubles, so isfinite has to turn them
            // away; a NaN would also slip past value < 0, as that comparison is false for it.
            if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
                value < 0)
                return "expected a number of seconds, 0 or more, got \"" + text + "\"";
            return {};
        },
        "SECONDS");
}

// Files read whole at start-up: a device or a FIFO would be read without end or block the start.
CLI::Validator RegularFileCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code error;
            // status follows symbolic links, so a link to a regular file passes, and the
            // error_code form reports a failure here instead of throwing.
            const auto status = std::filesystem::status(text, error);
            if (error || !std::filesystem::exists(status)) return "no such file: \"" + text + "\"";
            if (!std::filesystem::is_regular_file(status)) return "not a regular file: \"" + text + "\"";
            return {};
        },
        "FILE");
}

}  // namespace

bool CommandLine::ParseSeed(const std::string& text, std::uint64_t& seed) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits followed by anything else leave end short of the text's end, and
    // 18446744073709551616, one above the maximum, gives an out-of-range error.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    seed = value;
    return true;
}

bool CommandLine::ParseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    // Both sides need at least one character: "x960" and "540x" stop here. For "540x960x2" the
    // first x splits, and the second number is refused because it ends at the next x.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const char* first, const char* last, int& out) {
        if (first == last || *first < '0' || *first > '9') return false;
        auto [end, error] = std::from_chars(first, last, out);
        return error == std::errc() && end == last && out >= kMinWindowSide && out <= kMaxWindowSide;
    };
    // Both sides are parsed into locals, so a good width with a bad height, as in 540x50, changes
    // neither output.
    int w = 0, h = 0;
    if (!number(text.data(), text.data() + x, w) ||
        !number(text.data() + x + 1, text.data() + text.size(), h))
        return false;
    width = w;
    height = h;
    return true;
}

std::string CommandLine::VersionText() {
    return std::string("brindlewick ") + BW_VERSION + " (" + BW_BUILD_TYPE + ")";
}

std::variant<Options, CommandLine::Exit> CommandLine::Parse(int argc, const char* const* argv) {
    Options options;
    // Beside the executable when installed, else the build tree's; --content overrides the content.
    const DataLocation& data = DataLocation::OfThisProgram();
    // Set before the options are bound: an option that is not given leaves its variable alone, and
    // the help text captures contentDir's value as the default.
    options.contentDir = data.content.string();
    options.soundsDir = data.sounds.string();
    options.spritesDir = data.sprites.string();
    CLI::App app{"Brindlewick, a top-down stealth game", "brindlewick"};
    app.add_flag("--headless", options.headless, "Run without window or sound at a fixed 1/60 s frame");
    app.add_option("--scene", options.scene,
                   "Scene to load: a name from content/scenes or a path to a .json file");
    app.add_option("--frames", options.frames, "Number of frames to run")->check(CountCheck());
    // Kept as text so that ParseSeed decides what is valid; the option pointer tells later whether
    // it was given at all.
    std::string seed;
    CLI::Option* seedOption = app.add_option("--seed", seed, "Seed of the random generator (0 to 2^64-1)");
    app.add_option("--input", options.inputPath, "Play this input script (see docs/input-scripts.md)")
        ->check(RegularFileCheck());
    app.add_option("--max-seconds", options.maxSeconds, "End the run at this much game time")
        ->check(SecondsCheck());
    app.add_option(
        "--screenshot", options.screenshotPath,
        "Windowed: run --frames fixed 1/60 s frames (default 1), save the last as this PNG and quit");
    std::string window;
    CLI::Option* windowOption =
        app.add_option("--window", window, "Windowed: size of the window as WIDTHxHEIGHT (default 540x960)");
    app.add_flag("--fullscreen", options.fullscreen,
                 "Windowed: start in full screen (F11 or Alt+Enter switch)");
    app.add_option("--antialias", options.antialias,
                   "Windowed: smooth (anti-aliased) edges for this run: on, off, or auto (on unless OpenGL "
                   "draws in software); without it the settings screen's choice")
        ->check(CLI::IsMember({"on", "off", "auto"}));
    bool version = false;
    app.add_flag("--version", version, "Print the name, version and build type and exit");
    app.add_flag("--report", options.report, "Print a JSON summary of the level attempt at exit");
    app.add_option("--trace", options.tracePath, "Write a trace of the run as JSON lines to this file");
    app.add_option("--ads", options.ads,
                   "What advertisements do: finish (watched to the end), close (closed early), unready (none "
                   "loaded) or interactive (the player decides); headless runs default to finish")
        ->check(CLI::IsMember({"finish", "close", "unready", "interactive"}));
    app.add_option("--store", options.store,
                   "What purchases do: buy (bought), cancel (cancelled by the player), fail (refused by the "
                   "store) or interactive (the purchase sheet asks); headless runs default to buy")
        ->check(CLI::IsMember({"buy", "cancel", "fail", "interactive"}));
    app.add_option("--remote-settings", options.remoteSettingsPath,
                   "Remote settings file that stands in for the server (see docs/platform.md)")
        ->check(RegularFileCheck());
    app.add_option("--data-dir", options.dataDir, "Folder for the saved progress and the service records");
    app.add_flag("--debug", options.debug,
                 "Debug mode: ads in testing mode, debug coins and level chooser, no social app events");
    app.add_option("--content", options.contentDir, "Content folder (scenes, templates)")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_option("--check-level", options.checkLevel,
                   "Check a level (NAME or PATH) for authoring faults; exit 1 with one line per finding");
    app.add_option("--overview", options.overviewPath,
                   "Draw the whole --scene from above (walls, pickups, guards' paths and cones, cameras, "
                   "lasers) into this PNG and exit");
    app.add_option("--now", options.now,
                   "Local date and time the game's clock stands at for the run, as YYYY-MM-DDTHH:MM");
    try {
        // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
        // would end as an error with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Exit{0, app.help()};
    } catch (const CLI::ParseError& e) {
        return Exit{2, std::string("brindlewick: ") + e.what() + "\nRun with --help for the options."};
    }
    // Comes after parsing, so a malformed argument elsewhere still gives code 2 even with
    // --version, but before the checks on how options combine.
    if (version) return Exit{0, VersionText()};
    // count() separates a seed that was not given, which keeps the default in options, from one
    // given as empty text, which ParseSeed refuses.
    if (seedOption->count() > 0 && !ParseSeed(seed, options.seed))
        return Exit{
            2, "brindlewick: --seed wants a whole number 0 to 18446744073709551615, got \"" + seed + "\""};
    if (!options.now.empty() && !LocalClock::Parse(options.now))
        return Exit{2,
                    "brindlewick: --now wants a local date and time as YYYY-MM-DDTHH:MM, like "
                    "2026-12-24T18:30; got \"" +
                        options.now + "\""};
    // A level check needs no scene, window or end of run, so none of the rules below apply to it.
    if (!options.checkLevel.empty()) return options;
    if (!options.overviewPath.empty()) {
        if (options.scene.empty()) return Exit{2, "brindlewick: --overview needs --scene NAME|PATH"};
        return options;
    }
    if (!options.headless) {
        // A bare start is the game's own: the boot scene.
        if (options.scene.empty()) options.scene = "boot";
        if (windowOption->count() > 0 && !ParseWindowSize(window, options.windowWidth, options.windowHeight))
            return Exit{2, "brindlewick: --window wants WIDTHxHEIGHT in pixels, each " +
                               std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                               ", like 540x960; got \"" + window + "\""};
        // Tells a size asked for from the default one, even when the numbers are the same.
        options.windowSizeGiven = windowOption->count() > 0;
        return options;
    }
    // From here on the run is headless; options that need the window are refused rather than
    // silently ignored.
    if (options.fullscreen)
        return Exit{2, "brindlewick: --fullscreen needs the window; run without --headless"};
    if (windowOption->count() > 0)
        return Exit{2, "brindlewick: --window needs the window; run without --headless"};
    if (!options.antialias.empty())
        return Exit{2, "brindlewick: --antialias needs the window; run without --headless"};
    if (!options.screenshotPath.empty())
        return Exit{2, "brindlewick: --screenshot needs the window; run without --headless"};
    if (options.scene.empty()) return Exit{2, "brindlewick: --headless needs --scene NAME|PATH"};
    // CountCheck and SecondsCheck let no negative number through, so a negative value here means
    // the option was not given. --frames 0 is therefore a valid end, while no frames, input or
    // time limit would leave the run without one.
    if (options.frames < 0 && options.inputPath.empty() && options.maxSeconds < 0)
        return Exit{2,
                    "brindlewick: a headless run needs --frames N, --input FILE or --max-seconds S to know "
                    "when to end"};
    return options;
}

}  // namespace bw
