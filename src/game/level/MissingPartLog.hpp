#pragma once

#include <set>
#include <string>
#include <string_view>

namespace bw {

// Levels and popups are hand-built, and one may lack a part that the code uses (no HUD, no gate, an
// unset template). The code checks the part where it uses it, skips that step and says so once per
// part, instead of failing on every frame or stopping the game.
class MissingPartLog {
public:
    explicit MissingPartLog(std::string owner) : owner_(std::move(owner)) {}

    // Returns `part`; when it is null, writes "OWNER: no PART; WHAT is skipped" the first time.
    template <class T>
    T* Need(T* part, std::string_view name, std::string_view skipped) {
        if (part == nullptr) Report(name, skipped);
        return part;
    }
    bool Need(bool present, std::string_view name, std::string_view skipped) {
        if (!present) Report(name, skipped);
        return present;
    }

private:
    void Report(std::string_view name, std::string_view skipped);

    std::string owner_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace bw
