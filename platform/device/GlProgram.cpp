/*
 * Turns a pair of shader sources into a linked program, from a cached binary if one loads and by
 * compiling otherwise. A fresh compile is stored in the cache for the next build. The object owns
 * at most one program, and its id stays 0 unless a build succeeds. Uniform locations are
 * remembered per program and dropped with it.
 */
#include "GlProgram.h"

#include "ProgramCache.h"

#include <fmt/format.h>

#include <vector>

namespace dev {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint len = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminating zero, so 1 or less means no text; the buffer
    // still holds one zero and reads as an empty string.
    std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, len, nullptr, buf.data());
    else
        glGetShaderInfoLog(object, len, nullptr, buf.data());
    std::string s(buf.data());
    // One line for the log.
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// Returns 0 with `error` filled on failure; otherwise the caller must delete the shader.
GLuint compile(GLenum kind, const char* source, const char* name, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = fmt::format("{} {} shader does not compile: {}", name,
                            kind == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(s, false));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlProgram::~GlProgram() {
    destroy();
}

// Can be called repeatedly. The locations go too, as they are valid only for the program they were
// asked from.
void GlProgram::destroy() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    locations_.clear();
}

bool GlProgram::build(const char* name, const char* vs, const char* fs, std::string& error,
                      const ProgramCache* cache) {
    // The old program is gone even if this build fails.
    destroy();
    fromCache_ = false;
    // Without a folder to keep it in, a program is built as if there were no cache at all:
    // asking the driver to keep a program's binary retrievable changes how it builds the code.
    if (cache && !cache->keeps()) cache = nullptr;
    if (cache) {
        const GLuint p = glCreateProgram();
        if (cache->load(p, name, vs, fs)) {
            id_ = p;
            fromCache_ = true;
            return true;
        }
        // A program that failed to load a binary is thrown away, and compiling starts from a new
        // one.
        glDeleteProgram(p);
    }
    GLuint v = compile(GL_VERTEX_SHADER, vs, name, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, name, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // The hint takes effect at linking, so it must come before glLinkProgram.
    if (cache) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = fmt::format("{} shader does not link: {}", name, infoLog(p, true));
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    if (cache) cache->store(p, name, vs, fs);
    return true;
}

GLint GlProgram::location(const char* uniform) {
    if (auto it = locations_.find(uniform); it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniform);
    // A name the program lacks gives -1, which is remembered as well; glUniform calls ignore that
    // location.
    locations_.emplace(uniform, loc);
    return loc;
}

} // namespace dev
