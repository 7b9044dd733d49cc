#pragma once

namespace bw {

// The game's own request to end the process (the quit question of the menu), read by the runners
// after each frame: the desktop closes its window, a headless run stops as at its time limit.
class ApplicationQuit {
public:
    ApplicationQuit() = delete;

    static void Request() { requested_ = true; }
    static bool Requested() { return requested_; }
    static void ResetForTests() { requested_ = false; }

private:
    static inline bool requested_ = false;
};

}  // namespace bw
