#pragma once

#include <string>

namespace bw {

// Something the music player did, for traces and tests: on `channel`, to the layer `clip` (empty
// for the whole channel or, for "pause" and "resume", all of the music).
//   "play"    a layer starts; it fades from silence to `volume` over `seconds`
//   "fade"    a layer heads for `volume` over `seconds`
//   "faded"   a layer has reached `volume`
//   "duck"    the channel heads for `volume` times its layers' volume over `seconds`
//   "stop"    the channel fades out over `seconds`; "stopped" once it is silent and let go
//   "ended"   a channel that does not loop has played to its end
//   "pause", "resume"  the time scale went to 0 and back: everything holds where it is
struct MusicChange {
    std::string channel;
    std::string clip;
    std::string action;
    float volume = 0;
    double seconds = 0;
};

}  // namespace bw
