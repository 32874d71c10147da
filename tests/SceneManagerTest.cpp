/*
 * Drives the scene manager through real files in a temporary resource tree: scenes are loaded,
 * saved, damaged and cleared, and the outcome is read from the entity list, the written files and
 * the log text. Every test runs on the Scenes fixture, whose sandbox exists before the singletons
 * are asked for and destroys them again afterwards, so no entity or registered type passes from
 * one test to the next. Lamp is a component type that the tests register themselves, which lets
 * settings be followed from memory to text and back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ResourceSandbox.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "render/GraphicsEngine.h"
#include "scene/SceneManager.h"
#include "scene/Transform.h"
#include "script/SimpleDetectScript.h"

using namespace Vantric;
using Vantric::Testing::ResourceSandbox;
namespace fs = std::filesystem;

namespace {

// A component with settings of its own, to follow them through files.
struct Lamp : Component {
    Lamp() : Component(true) {}
    void Deserialize(const rapidjson::Value& value) override
    {
        intensity = Json::GetFloat(value, "Intensity");
        label = Json::GetString(value, "Label");
    }
    // Writes into an object that the caller has already opened and given its "Name". The keys must
    // match those Deserialize reads, and their order is fixed by the exact text compared in
    // EntitiesFromJSON. Widening the float to double loses nothing, so 0.7f comes back equal.
    void Serialize(JSONWriter::Writer& writer) override
    {
        writer.Key("Intensity");
        writer.Double(static_cast<double>(intensity));
        writer.Key("Label");
        writer.String(label.c_str());
    }
    float intensity = 0.0f;
    std::string label;
};

class Scenes : public ::testing::Test {
protected:
    // The sandbox member is constructed before this runs, so the singletons start with the working
    // directory already inside the temporary tree. Lamp is registered after Init, which leaves it
    // last in typeNames; RegistryOperationsByName relies on that.
    void SetUp() override
    {
        ResourceManager::GetInstance();
        scenes = SceneManager::GetInstance();
        scenes->Init();
        scenes->RegisterComponentType<Lamp>("Lamp");
    }

    // Must resolve to Levels/Mirewick in the sandbox: the shadow light test writes Lit.json there
    // by its full path and then loads it through this helper.
    std::string Level(const std::string& file) const { return ResourceManager::GetFolder(11) + file; }

    // Keeps order and duplicates, so comparing the result checks the sequence of entities as well
    // as their names.
    static std::vector<std::string> Names(const std::vector<std::shared_ptr<Entity>>& list)
    {
        std::vector<std::string> names;
        for (const auto& entity : list) {
            names.push_back(entity->name);
        }
        return names;
    }

    ResourceSandbox sandbox;
    // Borrowed, never deleted here: the sandbox's destructor destroys the singletons.
    SceneManager* scenes = nullptr;
};

}  // namespace

TEST_F(Scenes, OrdinaryNamesAreMadeUniquePrefabNamesAreKept)
{
    scenes->LoadScene(Level("Forest.json"));
    EXPECT_EQ(scenes->sceneName, "Forest");
    EXPECT_EQ(Names(scenes->entities), (std::vector<std::string>{"Tree", "Tree_2", "Tree_3"}));
    for (const auto& tree : scenes->entities) {
        EXPECT_EQ(tree->GetComponent<SimpleDetectScript>()->detectionKey, 7);
    }
    EXPECT_EQ(scenes->entities[2]->GetComponent<Transform>()->position.x, 3.0f);

    // Loaded straight over Forest without a clear. Two names in the result mean the old entities
    // were replaced, not added to.
    scenes->LoadScene(Level("Orchard.json"));
    EXPECT_EQ(Names(scenes->entities), (std::vector<std::string>{"Tree", "Tree"}));
    EXPECT_TRUE(scenes->entities[0]->isPrefab);
    // Prefab names are not reserved, and the names Forest had reserved are released by the load.
    // That is why both prefabs can be called "Tree".
    EXPECT_TRUE(scenes->usedNames.empty());
    EXPECT_EQ(scenes->entities[1]->GetComponent<SimpleDetectScript>()->detectionKey, 3);
    EXPECT_EQ(scenes->entities[0]->id, 0) << "ids restart with every load";
    EXPECT_EQ(scenes->entities[1]->id, 1);
    // With two entities of the same name the first in the list is returned. The search is
    // case-sensitive.
    EXPECT_EQ(scenes->FindEntity("Tree"), scenes->entities[0]);
    EXPECT_EQ(scenes->FindEntity("tree"), nullptr);
}

TEST_F(Scenes, SaveThenLoadReproducesTheScene)
{
    // The dot matters: the object file must become "my.door.json", which fails if the part after
    // the dot is taken for an extension and cut off.
    auto door = scenes->CreateEntity("my.door", false);
    auto hinge = scenes->CreateEntity("Hinge", false);
    auto bolt = scenes->CreateEntity("Bolt", false);
    auto plain = scenes->CreateEntity("Plain", false);
    auto tree = scenes->CreateEntity("Tree", true);
    for (const auto& entity : scenes->entities) {
        scenes->AddComponent("Transform", entity);
    }
    // The link is made from both sides, the child list of the parent and the parent of the child,
    // and both are checked after loading.
    door->AddChild(hinge);
    hinge->SetParent(door);
    door->AddChild(bolt);
    bolt->SetParent(door);
    Transform* t = hinge->GetComponent<Transform>();
    // Values such as 0.1f and 1e-7f have no exact decimal form. The comparison after loading is
    // exact, so the files must carry enough digits to give back the same float.
    t->position = {0.1f, -2.5f, 1e-7f};
    t->scale = {3, 0.333333f, 1};
    t->rotation = {0.5f, 1.25f, -3.1f};
    scenes->AddComponent("SimpleDetectScript", door);
    door->GetComponent<SimpleDetectScript>()->detectionKey = 12;
    scenes->AddComponent("Lamp", door);
    door->GetComponent<Lamp>()->intensity = 0.7f;
    door->GetComponent<Lamp>()->label = "warm \"light\"";
    scenes->AddComponent("Lamp", tree);
    ASSERT_TRUE(scenes->SavePrefab(tree) == false) << "no current scene yet";

    const std::string path = Level("Rooms.json");
    // Saving to a path also makes it the current scene. Its file name without the extension,
    // "Rooms", names the object and prefab folders, so SavePrefab succeeds only from here on.
    ASSERT_TRUE(scenes->SaveScene(path));
    EXPECT_EQ(scenes->sceneName, "Rooms");
    ASSERT_TRUE(scenes->SavePrefab(tree));

    const std::string sceneText = ResourceSandbox::Read(path);
    EXPECT_NE(sceneText.find(R"({"File":"my.door.json","Prefab":false,)"), std::string::npos);
    // The first and the last occurrence being at the same position means there is no second one.
    EXPECT_EQ(sceneText.find(R"("File":"Hinge.json")"), sceneText.rfind(R"("File":"Hinge.json")"));
    auto scene = ParseJSONString(sceneText);
    // Five entities less the two children of the door leaves my.door, Plain and Tree.
    EXPECT_EQ(scene->Root()["Objects"].Size(), 3u) << "children appear only inside their parent";
    const fs::path objects = sandbox.Resources("Objects/Mirewick/Rooms");
    // Plain does have a Transform, but transforms are left out of object files; the scene file
    // carries them.
    EXPECT_EQ(ResourceSandbox::Read(objects / "Plain.json"), R"({"Components":[]})");
    EXPECT_TRUE(fs::exists(objects / "my.door.json"));
    EXPECT_FALSE(fs::exists(objects / "Tree.json")) << "prefabs have no object file";
    EXPECT_TRUE(fs::exists(sandbox.Resources("Prefabs/Mirewick/Rooms/Tree.json")));

    scenes->LoadScene(path);
    ASSERT_EQ(Names(scenes->entities), (std::vector<std::string>{"my.door", "Hinge", "Bolt", "Plain", "Tree"}));
    auto loadedDoor = scenes->FindEntity("my.door");
    EXPECT_EQ(Names(loadedDoor->children), (std::vector<std::string>{"Hinge", "Bolt"}));
    auto loadedHinge = scenes->FindEntity("Hinge");
    EXPECT_EQ(loadedHinge->Parent(), loadedDoor);
    const Transform* loaded = loadedHinge->GetComponent<Transform>();
    EXPECT_EQ(loaded->position, t->position);
    EXPECT_EQ(loaded->scale, t->scale);
    EXPECT_EQ(loaded->rotation, t->rotation);
    EXPECT_EQ(loadedDoor->GetComponent<SimpleDetectScript>()->detectionKey, 12);
    EXPECT_EQ(loadedDoor->GetComponent<Lamp>()->intensity, 0.7f);
    EXPECT_EQ(loadedDoor->GetComponent<Lamp>()->label, "warm \"light\"");
    EXPECT_EQ(loadedDoor->ownedComponents.size(), 3u);
    EXPECT_EQ(loadedDoor->ownedComponents[0]->name, "Transform") << "the transform comes first";
    EXPECT_EQ(loadedDoor->ownedComponents[1]->name, "SimpleDetectScript") << "then the attach order";
    EXPECT_TRUE(scenes->FindEntity("Tree")->isPrefab);
    EXPECT_TRUE(scenes->FindEntity("Tree")->HasComponent<Lamp>());

    // Saving again gives the same files.
    const std::string doorText = ResourceSandbox::Read(objects / "my.door.json");
    ASSERT_TRUE(scenes->SaveCurrentScene());
    EXPECT_EQ(ResourceSandbox::Read(path), sceneText);
    EXPECT_EQ(ResourceSandbox::Read(objects / "my.door.json"), doorText);
}

TEST_F(Scenes, DamagedFilesGiveMessagesAndAUsableScene)
{
    scenes->LoadScene(Level("Broken.json"));
    EXPECT_TRUE(scenes->entities.empty());
    EXPECT_NE(Log::Text().find("Broken.json\" could not be read"), std::string::npos);

    Log::ClearText();
    scenes->LoadScene(Level("Damaged.json"));
    ASSERT_EQ(Names(scenes->entities), (std::vector<std::string>{"Door", "Ghost", "Odd"}));
    const std::string log = Log::Text();

    auto door = scenes->FindEntity("Door");
    // The position survives because it comes from the scene file, not from the corrupt object
    // file.
    EXPECT_EQ(door->ownedComponents.size(), 1u) << "a corrupt object file leaves only the transform";
    EXPECT_EQ(door->GetComponent<Transform>()->position, glm::vec3(1, 2, 3));
    EXPECT_NE(log.find("Damaged/Door.json\" could not be read"), std::string::npos);
    EXPECT_EQ(scenes->FindEntity("Ghost")->ownedComponents.size(), 1u);
    EXPECT_NE(log.find("Damaged/Ghost.json\" opening error"), std::string::npos);

    auto odd = scenes->FindEntity("Odd");
    EXPECT_NE(log.find("Unknown component \"Wobbler\""), std::string::npos);
    EXPECT_EQ(odd->GetComponent<SimpleDetectScript>()->detectionKey, 9);
    // The transform and the SimpleDetectScript: the unknown component is dropped without costing
    // the entity its known ones.
    EXPECT_EQ(odd->ownedComponents.size(), 2u);
    // Short or non-numeric arrays keep the defaults for what they lack.
    const Transform* t = odd->GetComponent<Transform>();
    EXPECT_EQ(t->position, glm::vec3(5, 0, 0));
    EXPECT_EQ(t->scale, glm::vec3(2, 3, 1));
    EXPECT_EQ(t->rotation, glm::vec3(0, 1, 0));
    EXPECT_NE(log.find("is not an object; skipped"), std::string::npos);
}

TEST_F(Scenes, SavingReportsSuccessOnlyWhenEveryFileIsWritten)
{
    EXPECT_FALSE(scenes->SaveCurrentScene()) << "no current scene";
    scenes->LoadScene(Level("Forest.json"));
    ASSERT_TRUE(scenes->SaveCurrentScene());
    EXPECT_NE(Log::Text().find("Scene Forest saved."), std::string::npos);

    // A file where an object file must go: that object file cannot be written.
    fs::remove(sandbox.Resources("Objects/Mirewick/Forest/Tree_2.json"));
    // A directory under the object file's name cannot be opened for writing, and the entry inside
    // keeps it from being removed as an empty one. The regular file has to go first, or the
    // directory could not be created.
    fs::create_directories(sandbox.Resources("Objects/Mirewick/Forest/Tree_2.json"));
    fs::create_directories(sandbox.Resources("Objects/Mirewick/Forest/Tree_2.json/inside"));
    EXPECT_FALSE(scenes->SaveCurrentScene());
    EXPECT_NE(Log::Text().find("Tree_2.json\" could not be written"), std::string::npos);

    // A prefab folder that cannot be created.
    ResourceSandbox::Write(sandbox.Resources("Prefabs/Mirewick/Forest"), "in the way");
    EXPECT_FALSE(scenes->SavePrefab(scenes->entities[0]));

    // Clearing also ends the current scene, so saving fails again as it did at the start of the
    // test.
    scenes->ClearScene();
    EXPECT_TRUE(scenes->entities.empty());
    EXPECT_FALSE(scenes->SavePrefab(nullptr));
    EXPECT_FALSE(scenes->SaveCurrentScene());
}

TEST_F(Scenes, EntitiesFromJSON)
{
    auto lamp = scenes->CreateEntity("Lamp", false);
    scenes->AddComponent("Transform", lamp);
    scenes->AddComponent("Lamp", lamp);
    lamp->GetComponent<Lamp>()->intensity = 2.5f;
    lamp->GetComponent<Transform>()->position = {4, 4, 4};
    const std::string text = scenes->SerializeEntity(lamp);
    // The position set above is absent from the text, so the copy made from it starts at the
    // origin instead of at (4, 4, 4).
    EXPECT_EQ(text, R"({"Components":[{"Name":"Lamp","Intensity":2.5,"Label":""}]})");

    // The first argument may be JSON text or, as further down, the path of a file. Text with a
    // given name makes an ordinary entity, and since "Lamp" is taken it becomes "Lamp_2". The
    // prefab path with an empty name makes a prefab named after the file.
    auto copy = scenes->CreateEntityFromJSON(text, "Lamp");
    EXPECT_EQ(copy->name, "Lamp_2");
    EXPECT_FALSE(copy->isPrefab);
    EXPECT_EQ(copy->GetComponent<Lamp>()->intensity, 2.5f);
    EXPECT_EQ(copy->GetComponent<Transform>()->position, glm::vec3(0)) << "the transform keeps its defaults";
    EXPECT_EQ(scenes->entities.back(), copy);

    auto tree = scenes->CreateEntityFromJSON(sandbox.Resources("Prefabs/Mirewick/Orchard/Tree.json").string(), "");
    EXPECT_EQ(tree->name, "Tree");
    EXPECT_TRUE(tree->isPrefab);
    EXPECT_EQ(tree->GetComponent<SimpleDetectScript>()->detectionKey, 3);

    // Text that breaks off still yields an entity, holding just its transform, so the caller gets
    // something usable along with the message.
    auto broken = scenes->CreateEntityFromJSON("{\"Components\":[", "Broken");
    EXPECT_EQ(broken->ownedComponents.size(), 1u);
    EXPECT_NE(Log::Text().find("could not be read"), std::string::npos);
}

TEST_F(Scenes, RegistryOperationsByName)
{
    ASSERT_GE(scenes->typeNames.size(), 3u);
    EXPECT_EQ(scenes->typeNames.front(), "Transform");
    EXPECT_EQ(scenes->typeNames.back(), "Lamp");
    const std::size_t count = scenes->typeNames.size();
    scenes->RegisterComponentType<Lamp>("Lamp");
    EXPECT_EQ(scenes->typeNames.size(), count) << "registering again adds no second name";
    // Names differing only in case are separate registrations, even for the same C++ type.
    scenes->RegisterComponentType<Lamp>("lamp");
    scenes->SortTypeNames();
    EXPECT_TRUE(std::is_sorted(scenes->typeNames.begin(), scenes->typeNames.end()));
    EXPECT_EQ(scenes->typeNames.back(), "lamp") << "byte order: lower case after upper case";

    // No Transform is added to this entity, so once the Lamp is removed and the unknown name has
    // added nothing, its component list must be empty.
    auto entity = scenes->CreateEntity("E", false);
    scenes->AddComponent("Lamp", entity);
    EXPECT_TRUE(scenes->HasComponent("Lamp", entity));
    EXPECT_EQ(entity->GetComponent<Lamp>()->name, "Lamp");
    scenes->RemoveComponent("Lamp", entity);
    EXPECT_FALSE(scenes->HasComponent("Lamp", entity));
    scenes->AddComponent("Nothing", entity);
    EXPECT_FALSE(scenes->HasComponent("Nothing", entity));
    EXPECT_TRUE(entity->ownedComponents.empty());
}

// The renderer keeps a raw pointer to the entity named "BaseLight", which does not keep that
// entity alive. Each way the entity can go is tried in turn: removal, clearing the scene, and
// loading another scene over it. After each the pointer must be null.
TEST_F(Scenes, TheRendererAlwaysHoldsALivingShadowLight)
{
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    // BaseLight is listed second, so it is found by its name and not by being the first entity.
    ResourceSandbox::Write(sandbox.Resources("Levels/Mirewick/Lit.json"),
                           R"({"Objects":[{"File":"Lamp.json","Prefab":false},{"File":"BaseLight.json","Prefab":false}]})");
    scenes->LoadScene(Level("Lit.json"));
    ASSERT_NE(scenes->FindEntity("BaseLight"), nullptr);
    EXPECT_EQ(graphics->shadowLight, scenes->FindEntity("BaseLight").get());

    scenes->RemoveEntity(scenes->FindEntity("BaseLight"));
    EXPECT_EQ(graphics->shadowLight, nullptr);

    scenes->LoadScene(Level("Lit.json"));
    scenes->ClearScene();
    EXPECT_EQ(graphics->shadowLight, nullptr);

    scenes->LoadScene(Level("Lit.json"));
    scenes->LoadScene(Level("Forest.json"));
    EXPECT_EQ(graphics->shadowLight, nullptr) << "a scene without \"BaseLight\" hands null";
}
