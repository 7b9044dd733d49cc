/*
 * Runs the game as a child process through the shell and gathers what it leaves behind into a
 * GameRun. Both Play overloads end in PlayProgram, which builds the command, waits for it, cuts
 * the report out of the printed text and reads the trace and the analytics record from disk. The
 * files must be read before their folders are deleted, so the results are held in memory.
 * WriteLevelCopy stands apart and prepares a scene file for such a run.
 */
#include "GameRun.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <utility>

namespace bw::test {

namespace fs = std::filesystem;

std::vector<nlohmann::json> ReadJsonLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<nlohmann::json> GameRun::Lines(const std::string& type, const std::string& object) const {
    std::vector<nlohmann::json> out;
    // The trace lines are const here, so "type" must be present in each of them; "object" may be
    // absent and then counts as empty.
    for (const auto& line : trace)
        if (line["type"] == type && (object.empty() || line.value("object", "") == object))
            out.push_back(line);
    return out;
}

// If the pipe cannot be opened, the code stays -1 and the output empty.
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.output += buffer.data();
        const int status = pclose(pipe);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

GameRun GameRun::Play(const std::string& label, const std::string& arguments) {
    const fs::path data =
        fs::temp_directory_path() / ("bw_run_" + std::to_string(::getpid()) + "_" + label) / "data";
    GameRun run = Play(label, arguments, data);
    // Takes the enclosing folder with it. The record was already read inside the call above.
    fs::remove_all(data.parent_path());
    return run;
}

GameRun GameRun::Play(const std::string& label, const std::string& arguments, const fs::path& data) {
    return PlayProgram(BW_BINARY, label, arguments, data);
}

GameRun GameRun::PlayProgram(const fs::path& program, const std::string& label, const std::string& arguments,
                             const fs::path& data) {
    // The "_trace" ending keeps this folder apart from the data folder of the shorter Play, which
    // has the same process id and label.
    const fs::path dir =
        fs::temp_directory_path() / ("bw_run_" + std::to_string(::getpid()) + "_" + label + "_trace");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";
    const std::string command = program.string() + " --headless --seed 1 --report " + arguments +
                                " --trace " + trace.string() + " --data-dir " + data.string();
    GameRun run;
    CommandResult result = RunCommand(command);
    run.code = result.code;
    run.output = std::move(result.output);
    // The report is the JSON object printed last, starting on a line of its own.
    std::size_t start = run.output.rfind("\n{\n");
    // Skips the newline before the brace: in "log\n{\n" the match is at 3 and the report starts at
    // 4. When the report is the very first output there is no newline to find, so position 0 is
    // tried. Indented inner objects do not match.
    start =
        start != std::string::npos ? start + 1 : (run.output.rfind("{\n", 0) == 0 ? 0 : std::string::npos);
    const std::size_t end = run.output.rfind('}');
    // Text that is not valid JSON gives a discarded value instead of an exception, so is_object()
    // is false for it, as it is when no report was found.
    if (start != std::string::npos && end != std::string::npos && end > start)
        run.report = nlohmann::json::parse(run.output.substr(start, end - start + 1), nullptr, false);
    run.trace = ReadJsonLines(trace);
    run.record = ReadJsonLines(data / "analytics.jsonl");
    fs::remove_all(dir);
    return run;
}

void WriteLevelCopy(const std::string& from, const std::string& name, const fs::path& path) {
    std::ifstream in(fs::path(BW_CONTENT_DIR) / "scenes" / (from + ".json"));
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
    scene["name"] = name;
    scene.erase("buildIndex");
    static const std::vector<std::string> handMadeHud = {
        "canvas",    "hud",          "hud-chests", "hud-coins", "hud-total",      "hud-fps",
        "hud-level", "hud-infinity", "hud-finger", "joystick",  "joystick-handle"};
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    // The first hand-made HUD object is replaced by the template and the rest are dropped, so
    // wall, canvas, hud-coins, door becomes wall, hud, door. Objects made from a template are kept
    // whatever their id.
    bool placed = false;
    for (auto& o : scene["objects"]) {
        const bool hud = !o.contains("template") &&
                         std::find(handMadeHud.begin(), handMadeHud.end(), o["id"]) != handMadeHud.end();
        if (!hud) {
            objects.push_back(o);
        } else if (!placed) {
            objects.push_back({{"id", "hud"}, {"template", "#hud"}});
            placed = true;
        }
    }
    scene["objects"] = objects;
    std::ofstream(path) << scene.dump(1);
}

}  // namespace bw::test
