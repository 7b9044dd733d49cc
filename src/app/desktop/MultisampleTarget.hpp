#pragma once

#include <epoxy/gl.h>

namespace bw {

// An off-screen framebuffer with several samples per pixel (colour, depth and stencil), for
// anti-aliased edges: the frame is drawn into it and then resolved into the window's back buffer,
// where screenshots read it and the swap shows it.
class MultisampleTarget {
public:
    // Asks for `samples` per pixel, fewer where this OpenGL has fewer.
    explicit MultisampleTarget(int samples);
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Sizes the buffers to the drawable (again only when it changed) and binds them for drawing;
    // false, with the window's own framebuffer bound, when this OpenGL cannot make them.
    bool Begin(int width, int height);
    // Averages the samples into the window's back buffer and leaves that bound.
    void Resolve();
    int Samples() const { return samples_; }

private:
    void Release();

    GLuint framebuffer_ = 0, color_ = 0, depthStencil_ = 0;
    int samples_ = 1;
    int width_ = 0, height_ = 0;
    bool complete_ = false;
};

}  // namespace bw
