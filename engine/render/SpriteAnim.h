#pragma once
// Animates the entity's Mesh2D over a sprite sheet (columns are frames, rows
// are variants) by rewriting its texture coordinates in the scripts' update.

#include <memory>
#include <optional>
#include <vector>

#include "scene/Component.h"

namespace Vantric {

class Mesh2D;

struct VariantInfo {
    int frames = 1;
    int rowSpan = -1;
    bool loop = false;
    bool stopped = false;
    float frameTime = 0.0f;
    float timeLeft = 0.0f;
};

class SpriteAnim : public Component {
public:
    explicit SpriteAnim(bool editorVisible = true);
    ~SpriteAnim() override;

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(JSONWriter::Writer& writer) override;
    void DrawInspector() override;

    void Setup(int columns, int rows, float frameTime, bool loop);
    void UpdateUVs();
    // One step of the animation; runs in the scripts' update.
    void Update();

    int columns = 1;
    int currentColumn = 0;
    int rows = 1;
    int currentRow = 0;
    int rowStep = 0;
    float columnFraction = 1.0f;
    float rowFraction = 1.0f;
    bool mirrorHorizontally = false;
    bool keepRowsUnflipped = false;
    bool paused = false;
    bool ready = false;
    std::vector<std::shared_ptr<VariantInfo>> variants;
    Mesh2D* mesh = nullptr;

    // The inspector's fields, taken from the sprite when it is first shown;
    // "Update Sprite" runs Setup with them. The speed is seconds per frame,
    // as "AnimSpeed" in files.
    struct SetupFields {
        int frames = 1;
        int variants = 1;
        float frameTime = 0.0f;
        bool loop = false;
    };
    std::optional<SetupFields> inspectorFields;

private:
    int updateId = -1;
};

}  // namespace Vantric
