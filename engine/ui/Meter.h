#pragma once
// A screen-space bar showing a value between 0 and a maximum. The entity is
// the background quad; the component owns an internal bar entity that it
// resizes every frame to fill value / maximum of its full size from one side.

#include <array>
#include <memory>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "scene/Component.h"

namespace Vantric {

class Entity;

class Meter : public Component {
public:
    using Colour = std::array<float, 4>;

    explicit Meter(bool editorVisible = true);
    ~Meter() override;

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;
    void DrawInspector() override;

    // Gives the bar and the owner their transforms and screen quads.
    void CompleteParts();
    // Per frame: colours, clamps and steps the value, lays out the bar.
    void UpdateMeter();

    bool Increases() const { return mode == 0 || mode == 2; }

    std::shared_ptr<Entity> bar;
    float value = 1.0f;
    int bgTexPath = 0;
    int meterTexPath = 0;
    std::string backTexFile;
    std::string frontTexFile;
    float maxValue = 0.0f;
    float rateOfChange = 0.0f;
    int mode = 1;    // 0 Smooth Increase, 1 Smooth Decrease, 2 Bar Increase, 3 Bar Decrease
    int layout = 2;  // 0 Top, 1 Bottom, 2 Left, 3 Right
    Colour backColour{0, 0, 0, 0};
    Colour frontColour{0, 0, 0, 0};
    glm::vec3 meterScale{0.5f};
    glm::vec3 meterPos{0.0f};
    float modifier = 0.0f;

private:
    std::pair<int, int> updateHandle{-1, -1};
};

}  // namespace Vantric
