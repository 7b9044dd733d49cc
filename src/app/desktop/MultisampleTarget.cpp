/*
 * Lets a frame be drawn with several samples per pixel and then averaged into the window. Begin
 * comes before the drawing and Resolve after it; when Begin returns false the drawing goes
 * straight to the window and Resolve has nothing to do. The stored size and flag remember the last
 * attempt, and a GL context must be current throughout.
 */
#include "app/desktop/MultisampleTarget.hpp"

#include <algorithm>

namespace bw {

MultisampleTarget::MultisampleTarget(int samples) {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // The inner max keeps the bounds in the order std::clamp needs: asking for 8 where the limit
    // is 4 gives 4, and asking for 0 gives 1.
    samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(most)));
}

MultisampleTarget::~MultisampleTarget() {
    Release();
}

void MultisampleTarget::Release() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (depthStencil_ != 0) glDeleteRenderbuffers(1, &depthStencil_);
    framebuffer_ = color_ = depthStencil_ = 0;
    width_ = height_ = 0;
    complete_ = false;
}

bool MultisampleTarget::Begin(int width, int height) {
    if (width <= 0 || height <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (width != width_ || height != height_ || framebuffer_ == 0) {
        Release();
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        // The thief's outline pass needs the stencil as much as the depth.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthStencil_);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Kept after a failed check too, so a size that cannot be made is not tried again on the
        // next frame.
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, complete_ ? framebuffer_ : 0);
    return complete_;
}

void MultisampleTarget::Resolve() {
    if (!complete_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would clip the copy; it stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bw
