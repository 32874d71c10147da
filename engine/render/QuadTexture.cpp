/*
 * Keeps the picture's settings and passes each change on to the entity's Mesh2D. Deserialize goes
 * through the setters: first the switch, then the alpha hook, then the image. The settings are
 * stored here even when the entity has no quad, so Serialize can still write them.
 */
#include "render/QuadTexture.h"


#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "render/Mesh2D.h"
#include "scene/Entity.h"

namespace Vantric {

Mesh2D* QuadTexture::Quad() const { return owner ? owner->GetComponent<Mesh2D>() : nullptr; }

void QuadTexture::SetRender(bool value)
{
    // An unchanged value returns early, so setting true twice does not call Subscribe twice.
    if (value == render) {
        return;
    }
    render = value;
    if (Mesh2D* mesh = Quad()) {
        value ? mesh->Subscribe() : mesh->Unsubscribe();
    }
}

void QuadTexture::SetImage(int choice, const std::string& file)
{
    folderChoice = choice;
    fileName = file;
    fullPath = ResourceManager::GetFolder(choice == 1 ? ResourceFolder::GameTextures : ResourceFolder::EngineTextures) + file;
    // An empty file name is stored, but the quad keeps the texture it has.
    if (Mesh2D* mesh = Quad(); mesh != nullptr && !file.empty()) {
        mesh->SetTexture(fullPath);
    }
}

void QuadTexture::Deserialize(const rapidjson::Value& value)
{
    SetRender(Json::GetBool(value, "Render"));
    ReadAlpha(value);
    SetImage(Json::GetInt(value, "TexPath"), Json::GetString(value, "TexFile"));
}

void QuadTexture::Serialize(JSONWriter::Writer& writer)
{
    writer.Key("Render");
    writer.Bool(render);
    WriteAlpha(writer);
    writer.Key("TexPath");
    writer.Int(folderChoice);
    writer.Key("TexFile");
    writer.String(fileName.c_str());
}

}  // namespace Vantric
