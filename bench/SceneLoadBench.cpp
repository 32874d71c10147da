// Scene loading against a bare parse of the same files: builds a scene of
// 2,000 entities with five components each in a temporary resource tree,
// saves it, then times LoadScene and RapidJSON parsing every file the load
// reads. The ratio is the figure to watch.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/ResourceManager.h"
#include "core/SingletonMem.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "script/SimpleDetectScript.h"

using namespace Vantric;
namespace fs = std::filesystem;

namespace {

// Also fixes the number of files: one for each entity plus the scene file.
constexpr int entityCount = 2000;
// The drop, load and parse times are summed over these rounds and then divided by them; saving is
// timed once.
constexpr int rounds = 10;

// A component made for this bench, with an array and a number to load. Deserialize must read the
// same keys that Serialize writes, so change the two together. The default values are the ones
// that get saved, since main never alters them.
struct Glow : Component {
    Glow() : Component(true) {}
    void Deserialize(const rapidjson::Value& value) override
    {
        Json::GetFloats(value, "Colour", colour, 4);
        strength = Json::GetFloat(value, "Strength");
    }
    // Writes keys and values but opens no object, so the caller must already have one open in the
    // writer.
    void Serialize(JSONWriter::Writer& writer) override
    {
        writer.Key("Colour");
        writer.StartArray();
        for (float c : colour) {
            writer.Double(c);
        }
        writer.EndArray();
        writer.Key("Strength");
        writer.Double(strength);
    }
    float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    float strength = 1.5f;
};

// Covers the string case: the 26 characters are more than common standard libraries keep inside
// the string object, so loading this text normally costs a heap allocation.
struct Label : Component {
    Label() : Component(true) {}
    void Deserialize(const rapidjson::Value& value) override
    {
        text = Json::GetString(value, "Text");
        layer = Json::GetInt(value, "Layer");
    }
    void Serialize(JSONWriter::Writer& writer) override
    {
        writer.Key("Text");
        writer.String(text.c_str());
        writer.Key("Layer");
        writer.Int(layer);
    }
    std::string text = "A label of ordinary length";
    int layer = 3;
};

// Mixes an array, a number and a flag, so that the load converts several kinds of value.
struct Spin : Component {
    Spin() : Component(true) {}
    void Deserialize(const rapidjson::Value& value) override
    {
        Json::GetFloats(value, "Axis", axis, 3);
        speed = Json::GetFloat(value, "Speed");
        enabled = Json::GetBool(value, "Enabled");
    }
    void Serialize(JSONWriter::Writer& writer) override
    {
        writer.Key("Axis");
        writer.StartArray();
        for (float a : axis) {
            writer.Double(a);
        }
        writer.EndArray();
        writer.Key("Speed");
        writer.Double(speed);
        writer.Key("Enabled");
        writer.Bool(enabled);
    }
    float axis[3] = {0.0f, 1.0f, 0.0f};
    float speed = 0.333f;
    bool enabled = true;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which then fails
// to parse and adds no members to the count.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main()
{
    // The process id keeps two benches running at once apart. An old tree under the same name is
    // deleted before the new one is made.
    const fs::path root = fs::temp_directory_path() / ("vantric_scene_bench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "run");
    fs::create_directories(root / "Resources/Levels/Mirewick");
    // The working directory is a sibling of Resources, and it is set, along with the title, before
    // the resource manager is first used.
    fs::current_path(root / "run");
    // Matches the folder made under Levels above, so change both together.
    GameEngine::gameTitle = "Mirewick";

    ResourceManager::GetInstance();
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->Init();
    // The names must be registered before AddComponent or LoadScene asks for them.
    scenes->RegisterComponentType<Glow>("Glow");
    scenes->RegisterComponentType<Label>("Label");
    scenes->RegisterComponentType<Spin>("Spin");

    for (int i = 0; i < entityCount; ++i) {
        auto entity = scenes->CreateEntity("Entity" + std::to_string(i), false);
        for (const char* type : {"Transform", "SimpleDetectScript", "Glow", "Label", "Spin"}) {
            scenes->AddComponent(type, entity);
        }
        entity->GetComponent<Transform>()->position = {i * 0.1f, i * 0.01f, -i * 0.5f};
        if (i % 10 != 0) {  // groups of ten: one parent, nine children
            // Rounds down to the start of the group: i = 37 gives 30, so entity 30 is the parent
            // of 31 to 39. The parent is always created earlier, and the lookup relies on entities
            // keeping creation order.
            auto parent = scenes->entities[static_cast<std::size_t>(i - i % 10)];
            parent->AddChild(entity);
            entity->SetParent(parent);
        }
    }
    const std::string path = ResourceManager::GetFolder(11) + "Bench.json";
    auto saveStart = std::chrono::steady_clock::now();
    if (!scenes->SaveScene(path)) {
        std::fprintf(stderr, "saving the scene failed\n");
        return 1;
    }
    const double saveTime = Seconds(std::chrono::steady_clock::now() - saveStart);

    // Lists the files the save produced: the scene file and one file per entity, in a folder named
    // after the scene. That makes 2,001 paths, which have to follow any change to the names above.
    std::vector<std::string> files{path};
    for (int i = 0; i < entityCount; ++i) {
        files.push_back(ResourceManager::GetFolder(13) + "Bench/Entity" + std::to_string(i) + ".json");
    }

    double clearTime = 0.0;
    double loadTime = 0.0;
    double parseTime = 0.0;
    std::size_t parsedMembers = 0;
    for (int round = 0; round < rounds; ++round) {
        // Dropping the previous scene is part of every LoadScene; it is
        // timed on its own so the load itself compares with the parse.
        auto start = std::chrono::steady_clock::now();
        // The first round drops the scene built by hand above; later rounds drop the one loaded in
        // the round before.
        scenes->ClearScene();
        clearTime += Seconds(std::chrono::steady_clock::now() - start);

        start = std::chrono::steady_clock::now();
        scenes->LoadScene(path);
        loadTime += Seconds(std::chrono::steady_clock::now() - start);
        // An incomplete load would look fast and spoil the ratio, so the run stops. The test
        // covers the number of entities, children included, and the five components of the last
        // one.
        if (scenes->entities.size() != static_cast<std::size_t>(entityCount) ||
            scenes->entities.back()->ownedComponents.size() != 5) {
            std::fprintf(stderr, "the scene did not load completely\n");
            return 1;
        }

        // The baseline includes reading the files from disk, because LoadScene has to read them
        // too.
        start = std::chrono::steady_clock::now();
        for (const std::string& file : files) {
            const std::string text = ReadAll(file);
            rapidjson::Document document;
            document.Parse(text.c_str(), text.size());
            // MemberCount may only be called on an object, so anything else counts as zero. Only
            // top-level members are counted, and the total covers all rounds rather than an
            // average.
            parsedMembers += document.IsObject() ? document.MemberCount() : 0;
        }
        parseTime += Seconds(std::chrono::steady_clock::now() - start);
    }
    clearTime /= rounds;
    loadTime /= rounds;
    parseTime /= rounds;

    std::printf("scene: %d entities x 5 components, %zu files, %d rounds\n", entityCount, files.size(), rounds);
    std::printf("save:                     %8.2f ms\n", saveTime * 1000.0);
    std::printf("dropping the scene:       %8.2f ms\n", clearTime * 1000.0);
    std::printf("LoadScene (empty before): %8.2f ms\n", loadTime * 1000.0);
    std::printf("read + RapidJSON parse:   %8.2f ms\n", parseTime * 1000.0);
    std::printf("ratio load / parse:       %8.2f  (%zu members parsed)\n", loadTime / parseTime, parsedMembers);
    // With 5 ms to drop, 45 ms to load and 20 ms to parse, the line above gives 2.25 and this one
    // 2.50.
    std::printf("ratio (drop + load) / parse: %5.2f\n", (clearTime + loadTime) / parseTime);

    // The scene goes before the singletons that manage it. The process then leaves the temporary
    // tree, since its working directory lies inside the folders about to be deleted.
    scenes->ClearScene();
    DestroySingletons();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
    return 0;
}
