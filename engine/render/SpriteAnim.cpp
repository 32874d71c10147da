/*
 * Steps through the cells of a sprite sheet by time and writes the current cell's texture
 * coordinates to the entity's quad. The constructor subscribes Update to the scripts' list, and
 * Setup builds the grid with one VariantInfo per row; until Setup has found a quad, Update does
 * nothing. Update counts down the current variant's timer, moves currentColumn and, for variants
 * that span several rows, currentRow. UpdateUVs then turns that cell into coordinates for the
 * quad's first four vertices.
 */
#include "render/SpriteAnim.h"

#include <algorithm>
#include <utility>


#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"
#include "scene/ScriptsHandler.h"

namespace Vantric {

SpriteAnim::SpriteAnim(bool editorVisible) : Component(editorVisible)
{
    ScriptsHandler::GetInstance()->updateList.Subscribe([this] { Update(); }, updateId);
}

SpriteAnim::~SpriteAnim()
{
    // Peek can give null, and then there is no list left to unsubscribe from.
    if (ScriptsHandler* scripts = ScriptsHandler::Peek()) {
        ReleaseSubscription(scripts->updateList, updateId);
    }
}

Mesh2D* SpriteAnim::Mesh() const { return owner ? owner->GetComponent<Mesh2D>() : nullptr; }

int SpriteAnim::ClampedCount(const char* what, int count)
{
    // A count of 5000 becomes 1024 and -3 becomes 0.
    const int clamped = std::clamp(count, 0, maxCount);
    if (clamped != count) {
        Log::Engine().error("Sprite {} count {} is out of range; {} is used.", what, count, clamped);
    }
    return clamped;
}

void SpriteAnim::Setup(int newColumns, int newRows, float frameTime, bool loop)
{
    columns = ClampedCount("frame", newColumns);
    rows = ClampedCount("variant", newRows);
    currentRow = rows - 1;
    currentColumn = 0;
    rowStep = 0;
    variants.clear();
    for (int row = 0; row < rows; ++row) {
        auto info = std::make_shared<VariantInfo>();
        info->frames = columns;
        info->loop = loop;
        // Written as a negated comparison so that NaN counts as stopped too.
        info->stopped = !(frameTime > 0.0f);
        info->frameTime = info->timeLeft = frameTime;
        variants.push_back(std::move(info));
    }
    // The lower bound of 1 avoids dividing by zero for an empty sheet; four columns give 0.25.
    columnFraction = 1.0f / static_cast<float>(std::max(columns, 1));
    rowFraction = 1.0f / static_cast<float>(std::max(rows, 1));
    ready = Mesh() != nullptr;
    UpdateUVs();
}

// In a sheet of 4 columns and 2 rows, column 1 of row 1 spans u 0.25 to 0.5 and v 0.5 to 1.
// Vertices 0 and 1 first get the smaller v, 0 and 2 the smaller u. Fewer than four vertices leave
// the mesh untouched.
void SpriteAnim::UpdateUVs()
{
    Mesh2D* mesh = Mesh();
    if (mesh == nullptr || mesh->vertices.size() < 4) {
        return;
    }
    const float c = static_cast<float>(currentColumn);
    const float r = static_cast<float>(currentRow);
    auto& v = mesh->vertices;
    v[0].u = c * columnFraction;
    v[0].v = r * rowFraction;
    v[1].u = (c + 1) * columnFraction;
    v[1].v = r * rowFraction;
    v[2].u = c * columnFraction;
    v[2].v = (r + 1) * rowFraction;
    v[3].u = (c + 1) * columnFraction;
    v[3].v = (r + 1) * rowFraction;
    // Turns the picture over within its own cell; the row shown stays the same.
    if (!keepRowsUnflipped) {
        std::swap(v[0].v, v[2].v);
        std::swap(v[1].v, v[3].v);
    }
    if (mirrorHorizontally) {
        std::swap(v[2].u, v[3].u);
        std::swap(v[0].u, v[1].u);
    }
    mesh->uploaded = false;
}

void SpriteAnim::Update()
{
    Mesh2D* mesh = Mesh();
    // The row test also covers an empty `variants`, for which Setup leaves currentRow at -1.
    if (!ready || mesh == nullptr || currentRow < 0 || currentRow >= static_cast<int>(variants.size())) {
        return;
    }
    VariantInfo& variant = *variants[static_cast<std::size_t>(currentRow)];
    // A variant with one frame never advances, even when it spans several rows.
    if (variant.frameTime > 0.0f && !paused && variant.frames != 1) {
        variant.timeLeft -= GameEngine::GetInstance()->CappedDeltaTime();
        if (variant.timeLeft <= 0.0f) {
            // The timer restarts from the full frame time, so any overshoot is dropped and one
            // Update moves at most one frame.
            variant.timeLeft = variant.frameTime;
            ++currentColumn;
            mesh->uploaded = false;
            if (currentColumn >= variant.frames) {
                if (variant.loop) {
                    currentColumn = 0;
                    if (variant.rowSpan > 1) {
                        // A span of 3 starting at row 5 plays rows 5, 4 and 3 as rowStep goes 0,
                        // 1, 2; when it wraps to 0, adding 2 returns to row 5.
                        rowStep = (rowStep + 1) % variant.rowSpan;
                        if (rowStep == 0) {
                            currentRow += variant.rowSpan - 1;
                        } else {
                            --currentRow;
                        }
                    }
                } else if (variant.rowSpan > 1 && rowStep < variant.rowSpan - 1) {
                    // Without looping the span is walked once, ending at rowStep `rowSpan - 1`.
                    ++rowStep;
                    currentColumn = 0;
                    --currentRow;
                } else {
                    // Holds the last frame. The timer keeps running, and each time it expires this
                    // branch puts the column back again.
                    variant.stopped = true;
                    currentColumn = variant.frames - 1;
                }
            }
        }
    }
    UpdateUVs();
}

void SpriteAnim::Deserialize(const rapidjson::Value& value)
{
    Setup(Json::GetInt(value, "Frames"), Json::GetInt(value, "Variants"), Json::GetFloat(value, "AnimSpeed"),
          Json::GetBool(value, "Loop"));
}

void SpriteAnim::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("Frames");
    writer.Int(columns);
    writer.Key("Variants");
    writer.Int(rows);
    if (!variants.empty()) {
        writer.Key("AnimSpeed");
        // Setup gives every variant the same speed and loop flag, so the first one's are written
        // for the sheet.
        writer.Double(variants.front()->frameTime);
        writer.Key("Loop");
        writer.Bool(variants.front()->loop);
    } else {
        writer.Key("Loop");
        writer.Bool(false);
    }
}

}  // namespace Vantric
