/*
 * Turns a three-way setting and a renderer's name into an on/off answer with its reason in words.
 * On and Off are settled from the setting alone; the name is searched only for Auto.
 */
#include "app/desktop/SmoothEdgesChoice.hpp"

#include <algorithm>
#include <cctype>

namespace bw {

bool SmoothEdgesChoice::IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    // Lower-cased first so the match ignores case; tolower is undefined for negative values, hence
    // the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

SmoothEdgesChoice SmoothEdgesChoice::Make(Settings::SmoothEdges mode, std::string_view renderer,
                                          bool forced) {
    const std::string by = forced ? "--antialias" : "the setting";
    const std::string shown = "\"" + std::string(renderer) + "\"";
    switch (mode) {
        case Settings::SmoothEdges::On:
            return {true, by + " is on"};
        case Settings::SmoothEdges::Off:
            return {false, by + " is off"};
        case Settings::SmoothEdges::Auto:
            break;
    }
    // An empty or unfamiliar name matches nothing, so it gets smooth edges.
    if (IsSoftwareRenderer(renderer))
        return {false, by + " is auto and the renderer " + shown + " draws in software"};
    return {true, by + " is auto and the renderer " + shown + " is a graphics processor"};
}

}  // namespace bw
