/*
 * Picks one run from the parsed command line and returns its exit code to the shell. A level check
 * wins over an overview, and an overview over a headless or desktop run.
 */
#include <iostream>

#include "app/CommandLine.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/LevelChecker.hpp"
#include "app/desktop/DesktopRunner.hpp"
#include "app/desktop/LevelOverview.hpp"
#include "platform/KeyValueStore.hpp"

int main(int argc, char** argv) {
    auto parsed = bw::CommandLine::Parse(argc, argv);
    if (auto* exit = std::get_if<bw::CommandLine::Exit>(&parsed)) {
        (exit->code == 0 ? std::cout : std::cerr) << exit->text << '\n';
        return exit->code;
    }
    const auto& options = std::get<bw::Options>(parsed);
    if (!options.checkLevel.empty()) return bw::LevelChecker::Run(options);
    if (!options.overviewPath.empty()) return bw::LevelOverview::Run(options);
    // FolderInUse from either of these two runs becomes exit code 3.
    try {
        return options.headless ? bw::HeadlessRunner::Run(options) : bw::DesktopRunner::Run(options);
    } catch (const bw::KeyValueStore::FolderInUse& e) {
        std::cerr << "brindlewick: " << e.what() << '\n';
        return 3;
    }
}
