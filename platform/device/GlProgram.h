// A linked GL ES shader program with its uniform locations looked up once by name.
#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include <map>
#include <string>

namespace dev {

class ProgramCache;

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // `name` goes into the error: "mesh shader: 0:12: syntax error ...". With a cache, the
    // program is linked from the binary it keeps for these sources when there is one, and
    // kept there once compiled otherwise.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string& error, const ProgramCache* cache = nullptr);
    // Whether the last build came from the cache's binary rather than from the sources.
    bool loadedFromCache() const { return fromCache_; }
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    GLint location(const char* uniform);

    void set(const char* u, int v) { glUniform1i(location(u), v); }
    void set(const char* u, float v) { glUniform1f(location(u), v); }
    void set(const char* u, const glm::vec2& v) { glUniform2f(location(u), v.x, v.y); }
    void set(const char* u, const glm::vec3& v) { glUniform3f(location(u), v.x, v.y, v.z); }
    void set(const char* u, const glm::vec4& v) { glUniform4f(location(u), v.x, v.y, v.z, v.w); }
    void set(const char* u, const glm::mat4& m) {
        glUniformMatrix4fv(location(u), 1, GL_FALSE, &m[0][0]);
    }
    void destroy();

private:
    GLuint id_ = 0;
    bool fromCache_ = false;
    std::map<std::string, GLint, std::less<>> locations_;
};

} // namespace dev
