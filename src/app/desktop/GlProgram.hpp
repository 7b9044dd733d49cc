#pragma once

#include <string>

#include <epoxy/gl.h>

namespace bw {

// A linked vertex + fragment shader pair. The sources are GLSL 330 core kept within what GLSL ES
// 3.00 allows, so the same text can later be served to phones with only the version line changed.
class GlProgram {
public:
    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    GlProgram(const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace bw
