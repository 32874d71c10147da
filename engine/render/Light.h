#pragma once
// A light of the scene. Each light feeds its parameters to the lighting
// program once per frame through the renderer's LitSetup list; the light on
// the entity named "BaseLight" also drives the directional shadow map.

#include <array>
#include <unordered_map>
#include <utility>

#include "scene/Component.h"

namespace Vantric {

class Shader;

class Light : public Component {
public:
    enum Kind { Point = 0, Spot = 1, Directional = 2 };

    Light();
    ~Light() override;

    void DrawInspector() override;
    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;

    // Shadow projection times shadow view, column-major.
    void UpdateLightSpaceMatrix();

    // The two LitSetup callables.
    void SetPosition(Shader& shader);
    void SetParameters(Shader& shader);

    // Lights built so far per kind; cleared at the start of every scene load.
    static std::unordered_map<int, int>& Counters();
    static void ResetCounters() { Counters().clear(); }

    std::pair<int, int> positionSubscription{-1, -1};
    std::pair<int, int> parametersSubscription{-1, -1};
    int index = 0;
    float nearPlane = 1.0f;
    float farPlane = 7.5f;
    std::array<float, 3> target{0.0f, 0.0f, -1.0f};
    int kind = Point;
    float attenuationConstant = 1.0f;
    float attenuationLinear = 0.09f;
    float attenuationQuadratic = 0.032f;
    std::array<float, 3> ambient{0.2f, 0.2f, 0.2f};
    std::array<float, 3> diffuse{1.0f, 1.0f, 1.0f};
    std::array<float, 3> specular{1.0f, 1.0f, 1.0f};
    float overallIntensity = 1.0f;
    std::array<float, 16> lightSpaceMatrix{};
};

}  // namespace Vantric
