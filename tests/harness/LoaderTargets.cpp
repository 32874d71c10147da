/*
 * Feeds arbitrary bytes to one loader chosen by name. Run writes the bytes under a fixed name in
 * the resource folder for that kind, then calls the loader on the path; an unknown kind does
 * nothing. Managers and the sound system persist between calls, so the image and model branches
 * first drop what an earlier input left cached.
 */
#include "LoaderTargets.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/GameEngine.h"
#include "core/ResourceManager.h"
#include "platform/SoundSystem.h"
#include "render/ModelManager.h"
#include "core/Texture.h"
#include "scene/SceneManager.h"

namespace Vantric::Testing {

namespace {

namespace fs = std::filesystem;

std::string Put(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // loader opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

SceneManager& Scenes()
{
    SceneManager* scenes = SceneManager::GetInstance();
    // An empty typeNames marks a scene manager that has not been initialised, so repeated runs
    // skip Init.
    if (scenes->typeNames.empty()) {
        scenes->Init();
    }
    return *scenes;
}

}  // namespace

const std::vector<std::string>& LoaderTargets::Kinds()
{
    static const std::vector<std::string> kinds = {"scene", "object", "prefab", "config", "image", "model", "sound"};
    return kinds;
}

void LoaderTargets::Run(const std::string& kind, const std::string& bytes, const std::string& extension)
{
    ResourceManager* resources = ResourceManager::GetInstance();
    if (kind == "scene") {
        Scenes().LoadScene(Put(ResourceManager::GetFolder(11) + "Fuzzed.json", bytes));
    } else if (kind == "object") {
        Put(ResourceManager::GetFolder(13) + "FuzzedObject/Fuzzed.json", bytes);
        // An object is reached through a scene, so a small valid one is written around it. It
        // names the input twice, as an object and as that object's child, which exercises both
        // positions.
        Scenes().LoadScene(Put(ResourceManager::GetFolder(11) + "FuzzedObject.json",
                               R"({"Objects":[{"File":"Fuzzed.json","Children":[{"File":"Fuzzed.json"}]}]})"));
    } else if (kind == "prefab") {
        Scenes().CreateEntityFromJSON(Put(ResourceManager::GetFolder(12) + "Fuzzed/Fuzzed.json", bytes), "");
    } else if (kind == "config") {
        std::string missing;
        ReadEngineConfig(Put(ResourceManager::GetFolder(0) + "fuzzed_config.json", bytes), missing);
    } else if (kind == "image") {
        const std::string path = Put(ResourceManager::GetFolder(2) + "fuzzed" + extension, bytes);
        // The file name repeats between runs; without this, a cached texture could stand in for
        // the new bytes.
        resources->textureCache.erase(ResourceManager::FileName(path));
        resources->LoadTexture(std::make_shared<Texture>(), path, nullptr);
    } else if (kind == "model") {
        const std::string folder = ResourceManager::GetFolder(8);
        const std::string path = Put(folder + "fuzzed" + extension, bytes);
        ModelManager* models = ModelManager::GetInstance();
        models->models.clear();
        models->ImportModel(path, folder);
    } else if (kind == "sound") {
        // Created on the first sound input and reused afterwards, with loopback output.
        static std::unique_ptr<Platform::SoundSystem> sound = Platform::SoundSystem::Create(
            {.output = Platform::SoundOutput::Loopback, .maxChannels = 8, .clock = {}});
        Platform::SoundId id;
        sound->CreateSound(Put(ResourceManager::GetFolder(6) + "fuzzed" + extension, bytes), {}, id);
    }
}

}  // namespace Vantric::Testing
