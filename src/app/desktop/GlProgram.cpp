/*
 * Compiles a vertex and a fragment shader and links them into one program whose id the object
 * owns. Compile turns one source into a shader object or throws with the driver's log; the
 * constructor uses it twice, links, and drops the shader objects. A context must be current from
 * construction to destruction.
 */
#include "app/desktop/GlProgram.hpp"

#include <stdexcept>
#include <vector>

namespace bw {

namespace {
GLuint Compile(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing zero. With no log it can be 0, and the single
        // zero byte then keeps log.data() a valid empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log.data());
    }
    return shader;
}
}  // namespace

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The constructor is about to throw, so the destructor will not run and the vertex shader
        // would leak.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only flagged here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("shader program does not link: ") + log.data());
    }
}

GlProgram::~GlProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

}  // namespace bw
