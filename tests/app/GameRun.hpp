#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bw::test {

// What a shell command did: its exit code (-1 when it did not exit normally) and everything it
// printed, on both streams.
struct CommandResult {
    int code = -1;
    std::string output;
};

// Runs `command` through the shell with its standard error joined to its output, and waits for it.
CommandResult RunCommand(const std::string& command);

// One headless run of the real executable: its exit code, everything it printed, the report it
// printed at exit (when asked for with --report), its trace and its analytics record.
struct GameRun {
    int code = -1;
    std::string output;
    nlohmann::json report;
    std::vector<nlohmann::json> trace;
    std::vector<nlohmann::json> record;

    // Trace lines of one type, optionally only those naming `object`.
    std::vector<nlohmann::json> Lines(const std::string& type, const std::string& object = {}) const;

    // Runs `brindlewick --headless --seed 1 --report <arguments>` with a trace and a data folder of
    // its own under the temporary folder (named after `label`, removed afterwards).
    static GameRun Play(const std::string& label, const std::string& arguments);
    // The same with a data folder of the caller's, kept afterwards, so that a later run starts
    // where this one left off.
    static GameRun Play(const std::string& label, const std::string& arguments,
                        const std::filesystem::path& dataDir);
    // The same with another copy of the executable (an installed one).
    static GameRun PlayProgram(const std::filesystem::path& program, const std::string& label,
                               const std::string& arguments, const std::filesystem::path& dataDir);
};

// Writes the test scene `from` (content/scenes/FROM.json) to `path` as the scene `name`, so that it
// runs as that level of the catalogue; a level that builds its HUD by hand gets the HUD template
// instead, as campaign levels have.
void WriteLevelCopy(const std::string& from, const std::string& name, const std::filesystem::path& path);

// The JSON lines of a file; none when it does not exist.
std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& path);

}  // namespace bw::test
