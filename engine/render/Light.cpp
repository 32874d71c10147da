/*
 * Keeps one light's parameters and hands them to the lighting program as uniforms. Construction
 * puts two callables on the renderer's LitSetup list and takes the next free index from a counter
 * map shared by all lights; when the list runs, that index picks the array element the light
 * fills. The shadow matrix is separate: it is computed from the owner's position, the target and
 * the two planes when UpdateLightSpaceMatrix runs, and Deserialize calls that once its fields are
 * read.
 */
#include "render/Light.h"

#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "core/JSONFile.h"
#include "render/GraphicsEngine.h"
#include "render/Shader.h"
#include "scene/Entity.h"
#include "scene/Transform.h"

namespace Vantric {

namespace {

// Falls back to the origin when the component has no owner or the owner has no Transform.
glm::vec3 OwnerPosition(const Component& component)
{
    if (component.owner) {
        if (const Transform* transform = component.owner->GetComponent<Transform>()) {
            return transform->position;
        }
    }
    return glm::vec3(0.0f);
}

}  // namespace

std::unordered_map<int, int>& Light::Counters()
{
    static std::unordered_map<int, int> counters;
    return counters;
}

Light::Light() : Component(true)
{
    name = "Light";
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    // The callables capture this, so the id and priority are kept in the pair: the destructor
    // needs both to take them off the list.
    graphics->LitSetup.Subscribe([this](Shader& shader) { SetPosition(shader); }, positionSubscription.first,
                                 positionSubscription.second);
    graphics->LitSetup.Subscribe([this](Shader& shader) { SetParameters(shader); }, parametersSubscription.first,
                                 parametersSubscription.second);
    // Post-increment yields the index and leaves the count: the third light gets index 2 and the
    // counter reads 3.
    index = Counters()[kind]++;
}

Light::~Light()
{
    // Peek may give null when no renderer exists; there is then no list left to leave.
    if (GraphicsEngine* graphics = GraphicsEngine::Peek()) {
        graphics->LitSetup.Unsubscribe(positionSubscription.first, positionSubscription.second);
        graphics->LitSetup.Unsubscribe(parametersSubscription.first, parametersSubscription.second);
    }
}

void Light::SetPosition(Shader& shader)
{
    if (kind == Point) {
        const glm::vec3 position = OwnerPosition(*this);
        const std::string name = "pointLights[" + std::to_string(index) + "].position";
        shader.SetVec3(name.c_str(), position.x, position.y, position.z);
    }
}

void Light::SetParameters(Shader& shader)
{
    if (kind == Point) {
        // The bracket stays open here because each member string closes it: index 1 with
        // "].att.linear" gives "pointLights[1].att.linear".
        const std::string prefix = "pointLights[" + std::to_string(index);
        auto set3 = [&](const char* member, const std::array<float, 3>& v) {
            shader.SetVec3((prefix + member).c_str(), v[0], v[1], v[2]);
        };
        auto set1 = [&](const char* member, float v) { shader.SetFloat((prefix + member).c_str(), v); };
        set3("].model.ambient", ambient);
        set3("].model.diffuse", diffuse);
        set3("].model.specular", specular);
        set1("].model.overallLightIntensity", overallIntensity);
        set1("].att.constant", attenuationConstant);
        set1("].att.linear", attenuationLinear);
        set1("].att.quadratic", attenuationQuadratic);
    }
    // The totals cover all lights, so each light writes the same values. Looking up with find
    // keeps absent kinds out of the map and counts them as 0.
    auto& counters = Counters();
    auto count = [&](int k) {
        auto it = counters.find(k);
        return it == counters.end() ? 0 : it->second;
    };
    shader.SetInt("numPointLights", count(Point));
    shader.SetInt("numDirLights", count(Directional));
    shader.SetInt("numSpotLights", count(Spot));
}

void Light::UpdateLightSpaceMatrix()
{
    // The shadow volume is a box 20 units wide and high around the view axis; a point 5 units to
    // the side lands at 0.5 in normalised x.
    const glm::mat4 projection = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, nearPlane, farPlane);
    const glm::mat4 view =
        glm::lookAt(OwnerPosition(*this), glm::vec3(target[0], target[1], target[2]), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 product = projection * view;
    std::memcpy(lightSpaceMatrix.data(), glm::value_ptr(product), sizeof(float) * 16);
}

void Light::Deserialize(const rapidjson::Value& value)
{
    Json::GetFloats(value, "Ambient", ambient.data(), 3);
    Json::GetFloats(value, "Diffuse", diffuse.data(), 3);
    Json::GetFloats(value, "Specular", specular.data(), 3);
    // A member that is not a number leaves the field as it was; whole numbers are accepted too.
    auto optional = [&](const char* key, float& field) {
        const rapidjson::Value& member = Json::Member(value, key);
        if (member.IsNumber()) {
            field = static_cast<float>(member.GetDouble());
        }
    };
    optional("OverallLightIntensity", overallIntensity);
    optional("NearPlaneDistance", nearPlane);
    optional("FarPlaneDistance", farPlane);
    Json::GetFloats(value, "LightTargetPosition", target.data(), 3);
    // Must come last, since the matrix depends on the planes and target read above.
    UpdateLightSpaceMatrix();
}

void Light::Serialize(JSONWriter::Writer& writer)
{
    Json::WriteFloats(writer, "Ambient", ambient.data(), 3);
    Json::WriteFloats(writer, "Diffuse", diffuse.data(), 3);
    Json::WriteFloats(writer, "Specular", specular.data(), 3);
    writer.Key("OverallLightIntensity");
    writer.Double(static_cast<double>(overallIntensity));
    writer.Key("NearPlaneDistance");
    writer.Double(static_cast<double>(nearPlane));
    writer.Key("FarPlaneDistance");
    writer.Double(static_cast<double>(farPlane));
    Json::WriteFloats(writer, "LightTargetPosition", target.data(), 3);
}

}  // namespace Vantric
