#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bw::fuzz {

// One input reader of the game driven by arbitrary bytes. A target returns 0 for every input: bad
// input is answered with the reader's error, never with a crash, a hang or a leak. The same
// functions run under libFuzzer (fuzz/) and replay the committed corpus in the test suite.
struct FuzzTarget {
    std::string_view name;  // also the folder of its corpus: fuzz/corpus/NAME
    int (*run)(const std::uint8_t* data, std::size_t size);
};

// A scene file (and the templates it names, after "\n---\n" separators as t0, t1, ...), read and
// checked.
int FuzzSceneLoader(const std::uint8_t* data, std::size_t size);
// A scene file loaded with the real services and run for 30 headless frames.
int FuzzSceneRun(const std::uint8_t* data, std::size_t size);
// An input script, read and played on the test level for up to 30 frames.
int FuzzInputScript(const std::uint8_t* data, std::size_t size);
// A remote-settings file, fetched by the analytics service and applied to the tunables.
int FuzzRemoteSettings(const std::uint8_t* data, std::size_t size);
// A character catalogue file.
int FuzzCharacterCatalogue(const std::uint8_t* data, std::size_t size);
// An animator file.
int FuzzAnimator(const std::uint8_t* data, std::size_t size);
// A stored save record, and the JSON inside one.
int FuzzSaveRecord(const std::uint8_t* data, std::size_t size);

const std::vector<FuzzTarget>& AllTargets();

}  // namespace bw::fuzz
