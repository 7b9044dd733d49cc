#pragma once

#include <string>

namespace bw {

// Reads back what the current OpenGL frame buffer holds and saves it as a PNG.
class FrameCapture {
public:
    // Reads the back buffer (call after rendering, before the swap). False with `error` set when the
    // file cannot be written.
    static bool SavePng(const std::string& path, int width, int height, std::string& error);
};

}  // namespace bw
