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

    // Frames and variants beyond this are refused: a sheet has no more.
    static constexpr int maxCount = 1024;

    // Counts are clamped to 0..maxCount (reported).
    void Setup(int columns, int rows, float frameTime, bool loop);
    // The entity's quad, looked up on each use: the editor can remove it.
    Mesh2D* Mesh() const;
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
    static int ClampedCount(const char* what, int count);

    int updateId = -1;
};

}  // namespace Vantric
