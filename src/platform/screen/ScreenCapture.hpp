#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bw {

// Saving a screenshot of the current frame to a file. The desktop front end installs the writer;
// without one (headless runs) the request is only recorded.
class ScreenCapture {
public:
    using Writer = std::function<void(const std::string& path)>;
    // Where screenshots taken with the desktop's screenshot key go, beside the game's own.
    static constexpr const char* kDefaultFolder = "screenshots/";

    static ScreenCapture& Instance();

    // The writer may keep the path and save after the frame is drawn; nullptr removes it.
    void SetWriter(Writer writer) { writer_ = std::move(writer); }
    bool HasWriter() const { return static_cast<bool>(writer_); }
    void Capture(const std::string& path);
    const std::vector<std::string>& Requests() const { return requests_; }
    void Reset() { requests_.clear(); }

private:
    Writer writer_;
    std::vector<std::string> requests_;
};

}  // namespace bw
