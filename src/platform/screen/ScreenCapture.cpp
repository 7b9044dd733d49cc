/*
 * Notes each requested path first, then passes it to the writer if one is installed.
 */
#include "platform/screen/ScreenCapture.hpp"

namespace bw {

ScreenCapture& ScreenCapture::Instance() {
    static ScreenCapture capture;
    return capture;
}

void ScreenCapture::Capture(const std::string& path) {
    requests_.push_back(path);
    if (writer_) writer_(path);
}

}  // namespace bw
