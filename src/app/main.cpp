#include <iostream>

#include "app/CommandLine.hpp"
#include "app/HeadlessRunner.hpp"

int main(int argc, char** argv) {
    auto parsed = bw::CommandLine::Parse(argc, argv);
    if (auto* exit = std::get_if<bw::CommandLine::Exit>(&parsed)) {
        (exit->code == 0 ? std::cout : std::cerr) << exit->text << '\n';
        return exit->code;
    }
    return bw::HeadlessRunner::Run(std::get<bw::Options>(parsed));
}
