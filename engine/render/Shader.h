#pragma once
// One GLSL program built from a vertex and a fragment shader file. Drawable
// components receive the bound Shader and set its uniforms by name.

#include <string>

#include "core/Matrix4.h"
#include "scene/Component.h"

namespace Vantric {

class Shader : public Component {
public:
    Shader() : Component(false) {}
    ~Shader() override;

    // Builds the program; false at once when already loaded.
    bool Load(const std::string& vertexPath, const std::string& fragmentPath);
    // Detaches and deletes the stages and the program.
    void Free();

    // Uniform setters on this (bound) program; locations are looked up by name.
    void SetInt(const char* name, int value) const;
    void SetFloat(const char* name, float value) const;
    void SetVec3(const char* name, float x, float y, float z) const;
    void SetVec4(const char* name, const float* value) const;
    // Row-major matrices (model, view, bones, the light-space matrix) go
    // with the transpose flag; projections are column-major and go without.
    void SetMatrix(const char* name, const float* value, bool transpose) const;
    void SetMatrix(const char* name, const Matrix4& value) const { SetMatrix(name, value.Data(), true); }

    unsigned programId = 0;
    unsigned vertexId = 0;
    unsigned fragmentId = 0;
    bool vertexCompiled = false;
    bool fragmentCompiled = false;
    bool loaded = false;

private:
    bool Build(const std::string& vertexPath, const std::string& fragmentPath);
};

}  // namespace Vantric
