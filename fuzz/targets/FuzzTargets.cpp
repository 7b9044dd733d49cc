/*
 * Keeps one table that pairs each target's name with its function; the libFuzzer entry walks it to
 * find the one it was built for.
 */
#include "FuzzTargets.hpp"

namespace bw::fuzz {

const std::vector<FuzzTarget>& AllTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"scene_loader", &FuzzSceneLoader},
        {"scene_run", &FuzzSceneRun},
        {"input_script", &FuzzInputScript},
        {"remote_settings", &FuzzRemoteSettings},
        {"character_catalogue", &FuzzCharacterCatalogue},
        {"animator", &FuzzAnimator},
        {"save_record", &FuzzSaveRecord},
    };
    return targets;
}

}  // namespace bw::fuzz
