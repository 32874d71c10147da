/*
 * Compiles two GLSL stages from files, links them into one program and sets its uniforms. Load
 * runs Build and records the result; Build stops at the first step that fails and logs the cause.
 * Free takes a loaded program apart, after which Load may build again. The setters write to
 * whichever program is in use, so this one must be bound before they are called.
 */
#include "render/Shader.h"

#include <fstream>
#include <sstream>

#include <GL/glew.h>

#include <fmt/format.h>

#include "core/Log.h"
#include "core/ResourceManager.h"

namespace Vantric {

namespace {

bool ReadWhole(const std::string& path, std::string& out)
{
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    // An empty file still counts as read: inserting no characters sets the fail bit of `text`, not
    // of `in`.
    text << in.rdbuf();
    out = text.str();
    return static_cast<bool>(in) || in.eof();
}

// Compiles one stage; on failure reports `failure` with the info log.
bool CompileStage(unsigned& id, GLenum kind, const std::string& source, const char* failure)
{
    id = glCreateShader(kind);
    const char* text = source.c_str();
    // Without a length array GL reads the source up to its terminating null.
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    GLint ok = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A longer log is cut to 511 characters and the terminator.
        char log[512] = {};
        glGetShaderInfoLog(id, sizeof log, nullptr, log);
        Log::Engine().error("{}{}", failure, log);
        return false;
    }
    return true;
}

}  // namespace

// Releases no GL objects; that is left to Free.
Shader::~Shader() = default;

bool Shader::Load(const std::string& vertexPath, const std::string& fragmentPath)
{
    // False here means the existing program was kept, not that a build failed.
    if (loaded) {
        return false;
    }
    loaded = Build(vertexPath, fragmentPath);
    return loaded;
}

bool Shader::Build(const std::string& vertexPath, const std::string& fragmentPath)
{
    const std::string names =
        fmt::format("\"{} & {}\"", ResourceManager::FileName(vertexPath), ResourceManager::FileName(fragmentPath));
    std::string vertexSource, fragmentSource;
    // Both files are read before a GL object is created, so an unreadable file leaves the ids as
    // they were.
    if (!ReadWhole(vertexPath, vertexSource) || !ReadWhole(fragmentPath, fragmentSource)) {
        Log::Engine().error("Shaders {} opening failed.", names);
        return false;
    }
    if (!CompileStage(vertexId, GL_VERTEX_SHADER, vertexSource, "Vertex shader compilation failed: ")) {
        return false;
    }
    // Set stage by stage, so when the fragment stage fails the vertex stage still shows as
    // compiled.
    vertexCompiled = true;
    if (!CompileStage(fragmentId, GL_FRAGMENT_SHADER, fragmentSource, "Fragment shader compilation failed: ")) {
        return false;
    }
    fragmentCompiled = true;

    programId = glCreateProgram();
    glAttachShader(programId, vertexId);
    glAttachShader(programId, fragmentId);
    glLinkProgram(programId);
    GLint ok = GL_FALSE;
    glGetProgramiv(programId, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetProgramInfoLog(programId, sizeof log, nullptr, log);
        Log::Engine().error("Shaders linking failed: {}", log);
        return false;
    }
    Log::Engine().info("Shaders {} linked successfully.", names);
    return true;
}

void Shader::Free()
{
    if (!loaded) {
        return;
    }
    // glDeleteShader only marks a shader that is still attached, so each stage is detached first.
    glDetachShader(programId, vertexId);
    glDeleteShader(vertexId);
    glDetachShader(programId, fragmentId);
    glDeleteShader(fragmentId);
    glDeleteProgram(programId);
    // With `loaded` false a second Free returns at the top.
    programId = vertexId = fragmentId = 0;
    vertexCompiled = fragmentCompiled = loaded = false;
}

// A name that is not an active uniform gives location -1, which the glUniform calls ignore without
// an error. This holds for all the setters.
void Shader::SetInt(const char* name, int value) const { glUniform1i(glGetUniformLocation(programId, name), value); }

void Shader::SetFloat(const char* name, float value) const
{
    glUniform1f(glGetUniformLocation(programId, name), value);
}

void Shader::SetVec3(const char* name, float x, float y, float z) const
{
    glUniform3f(glGetUniformLocation(programId, name), x, y, z);
}

void Shader::SetVec4(const char* name, const float* value) const
{
    // One vector is set, so `value` must point to four floats.
    glUniform4fv(glGetUniformLocation(programId, name), 1, value);
}

void Shader::SetMatrix(const char* name, const float* value, bool transpose) const
{
    // One matrix is set, so `value` must point to sixteen floats.
    glUniformMatrix4fv(glGetUniformLocation(programId, name), 1, transpose ? GL_TRUE : GL_FALSE, value);
}

}  // namespace Vantric
