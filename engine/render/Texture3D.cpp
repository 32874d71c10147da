/*
 * Loads and saves the quad's alpha, which lives in the Mesh2D: without one, loading ignores the
 * value and saving writes 1.0.
 */
#include "render/Texture3D.h"

#include "core/JSONFile.h"
#include "render/Mesh2D.h"

namespace Vantric {

void Texture3D::ReadAlpha(const rapidjson::Value& value)
{
    if (Mesh2D* mesh = Quad()) {
        mesh->SetAlpha(Json::GetFloat(value, "Alpha"));
    }
}

void Texture3D::WriteAlpha(JSONWriter::Writer& writer)
{
    const Mesh2D* mesh = Quad();
    writer.Key("Alpha");
    writer.Double(mesh != nullptr ? mesh->Alpha() : 1.0);
}

}  // namespace Vantric
