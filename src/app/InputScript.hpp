#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace bw {

// A scripted-input file for headless runs: one command a line, '#' starts a comment.
//   wait SECONDS              stick H V SECONDS          goto X Z [TIMEOUT]
//   tap OBJECT/PATH           key NAME SECONDS           waitfor TYPE [TIMEOUT]
// The format is documented in docs/input-scripts.md.
class InputScript {
public:
    enum class Kind { Wait, Stick, Goto, Tap, Key, WaitFor };
    struct Command {
        Kind kind;
        int line;
        std::string text;    // the line as written, for messages and traces
        double seconds = 0;  // wait, stick, key: duration; goto, waitfor: timeout
        float x = 0, y = 0;  // stick: H V; goto: X Z
        std::string name;    // tap: object path; key: key name; waitfor: component type
    };
    // Bad scripts: the message starts with "LABEL:LINE:".
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr double kDefaultGotoTimeout = 30;
    static constexpr double kDefaultWaitForTimeout = 30;
    // Longest single step, and the largest script file.
    static constexpr double kMaxSeconds = 3600;
    static constexpr std::size_t kMaxBytes = 1u << 20;

    // Throws Error for a bad line: an unknown command, a missing or malformed value, an unknown key
    // name or component type (types must be registered before parsing).
    static InputScript Parse(const std::string& text, const std::string& label);
    static InputScript Load(const std::string& path);

    const std::vector<Command>& Commands() const { return commands_; }
    const std::string& Label() const { return label_; }

private:
    std::vector<Command> commands_;
    std::string label_;
};

}  // namespace bw
