#include <iostream>

#include "app/CommandLine.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/desktop/DesktopRunner.hpp"

int main(int argc, char** argv) {
    auto parsed = bw::CommandLine::Parse(argc, argv);
    if (auto* exit = std::get_if<bw::CommandLine::Exit>(&parsed)) {
        (exit->code == 0 ? std::cout : std::cerr) << exit->text << '\n';
        return exit->code;
    }
    const auto& options = std::get<bw::Options>(parsed);
    return options.headless ? bw::HeadlessRunner::Run(options) : bw::DesktopRunner::Run(options);
}
