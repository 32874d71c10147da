/*
 * Checks how SceneManager loads, saves, names and clears scenes, working against real files inside
 * a sandbox. The fixture sets up the shared manager and registers a small component type; each
 * test then loads a level or builds entities, saves them and reads the written text back. The
 * manager keeps the entities, the used names and the current scene between calls, so order
 * matters: saving the current scene or a prefab succeeds after a scene has been loaded or saved,
 * and fails once the scene is cleared. Failure cases look at the returned bool, the collected log
 * text and the files on disk together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
#include "render/Light.h"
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
        // The keys must match the ones Serialize writes; a key renamed on one side would lose its
        // value between save and load.
        intensity = Json::GetFloat(value, "Intensity");
        label = Json::GetString(value, "Label");
    }
    void Serialize(JSONWriter::Writer& writer) override
    {
        // Writes bare key/value pairs with no braces and no "Name": the caller has already opened
        // the component's object and named it, as the expected text in EntitiesFromJSON shows.
        writer.Key("Intensity");
        // Widening a float to double is exact, so a value such as 0.7f can come back as the
        // identical float and be compared with EXPECT_EQ.
        writer.Double(static_cast<double>(intensity));
        writer.Key("Label");
        writer.String(label.c_str());
    }
    float intensity = 0.0f;
    std::string label;
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResourceManager::GetInstance();
        scenes = SceneManager::GetInstance();
        scenes->Init();
        // Registered after Init, so "Lamp" stands behind the built-in types in typeNames;
        // RegistryOperationsByName relies on finding it at the back.
        scenes->RegisterComponentType<Lamp>("Lamp");
    }

    // The folder and the file name are joined without a separator, so the folder string has to end
    // with one. The result is the same place as Levels/Mirewick under the sandbox's resources,
    // where several tests write their level files.
    std::string Level(const std::string& file) const { return ResourceManager::GetFolder(11) + file; }

    // Keeps list order, so comparing the result checks the order of the entities as well as their
    // names.
    static std::vector<std::string> Names(const std::vector<std::shared_ptr<Entity>>& list)
    {
        std::vector<std::string> names;
        for (const auto& entity : list) {
            names.push_back(entity->name);
        }
        return names;
    }

    // As a member it is constructed before SetUp runs and destroyed after the test body. The test
    // framework builds a new fixture for each test, so each one gets its own sandbox.
    ResourceSandbox sandbox;
    SceneManager* scenes = nullptr;
};

}  // namespace

TEST_F(Scenes, OrdinaryNamesAreMadeUniquePrefabNamesAreKept)
{
    scenes->LoadScene(Level("Forest.json"));
    EXPECT_EQ(scenes->sceneName, "Forest");
    // The first entity keeps the bare name and the numbering of later ones starts at 2, so there
    // is no "Tree_1".
    EXPECT_EQ(Names(scenes->entities), (std::vector<std::string>{"Tree", "Tree_2", "Tree_3"}));
    for (const auto& tree : scenes->entities) {
        EXPECT_EQ(tree->GetComponent<SimpleDetectScript>()->detectionKey, 7);
    }
    EXPECT_EQ(scenes->entities[2]->GetComponent<Transform>()->position.x, 3.0f);

    scenes->LoadScene(Level("Orchard.json"));
    EXPECT_EQ(Names(scenes->entities), (std::vector<std::string>{"Tree", "Tree"}));
    EXPECT_TRUE(scenes->entities[0]->isPrefab);
    // Prefab names are not entered in usedNames, which is why both entities can be called "Tree".
    // The set being empty also shows that the three names from Forest were released by the second
    // load.
    EXPECT_TRUE(scenes->usedNames.empty());
    EXPECT_EQ(scenes->entities[1]->GetComponent<SimpleDetectScript>()->detectionKey, 3);
    EXPECT_EQ(scenes->entities[0]->id, 0) << "ids restart with every load";
    EXPECT_EQ(scenes->entities[1]->id, 1);
    // With two entities of the same name the lookup returns the earlier one in the list. It is
    // case-sensitive, so "tree" finds nothing and gives null.
    EXPECT_EQ(scenes->FindEntity("Tree"), scenes->entities[0]);
    EXPECT_EQ(scenes->FindEntity("tree"), nullptr);
}

TEST_F(Scenes, SaveThenLoadReproducesTheScene)
{
    // The dot inside the name checks that just the final ".json" is added on save and removed on
    // load; cutting at the first dot would bring the entity back as "my".
    auto door = scenes->CreateEntity("my.door", false);
    auto hinge = scenes->CreateEntity("Hinge", false);
    auto bolt = scenes->CreateEntity("Bolt", false);
    auto plain = scenes->CreateEntity("Plain", false);
    auto tree = scenes->CreateEntity("Tree", true);
    for (const auto& entity : scenes->entities) {
        scenes->AddComponent("Transform", entity);
    }
    // Parent and child are linked by two separate calls, one on each side, and the test makes both
    // for each pair. The list of children and Parent() are checked separately after the load.
    door->AddChild(hinge);
    hinge->SetParent(door);
    door->AddChild(bolt);
    bolt->SetParent(door);
    Transform* t = hinge->GetComponent<Transform>();
    // Each chained assignment sets the component and also keeps a copy by value, which outlives
    // the entity. Values like 0.1f and 1e-7f have no exact short decimal form, so the exact
    // comparison later fails if the text drops digits.
    const auto position = t->position = {0.1f, -2.5f, 1e-7f};
    const auto scale = t->scale = {3, 0.333333f, 1};
    const auto rotation = t->rotation = {0.5f, 1.25f, -3.1f};
    scenes->AddComponent("SimpleDetectScript", door);
    door->GetComponent<SimpleDetectScript>()->detectionKey = 12;
    scenes->AddComponent("Lamp", door);
    door->GetComponent<Lamp>()->intensity = 0.7f;
    // The quotes inside the label have to be escaped in the JSON text, or the object file would
    // not parse on the way back.
    door->GetComponent<Lamp>()->label = "warm \"light\"";
    scenes->AddComponent("Lamp", tree);
    ASSERT_TRUE(scenes->SavePrefab(tree) == false) << "no current scene yet";

    const std::string path = Level("Rooms.json");
    // Saving to a path also makes that scene the current one. That is why the prefab save refused
    // just above succeeds below, and why its file lands in a folder named after "Rooms".
    ASSERT_TRUE(scenes->SaveScene(path));
    EXPECT_EQ(scenes->sceneName, "Rooms");
    ASSERT_TRUE(scenes->SavePrefab(tree));

    const std::string sceneText = ResourceSandbox::Read(path);
    EXPECT_NE(sceneText.find(R"({"File":"my.door.json","Prefab":false,)"), std::string::npos);
    // Equal first and last positions rule out a second entry for Hinge, such as one at the top
    // level beside the one nested in its parent.
    EXPECT_EQ(sceneText.find(R"("File":"Hinge.json")"), sceneText.rfind(R"("File":"Hinge.json")"));
    auto scene = ParseJSONString(sceneText);
    // Five entities were created; Hinge and Bolt are nested under the door, which leaves my.door,
    // Plain and Tree at the top.
    EXPECT_EQ(scene->Root()["Objects"].Size(), 3u) << "children appear only inside their parent";
    const fs::path objects = sandbox.Resources("Objects/Mirewick/Rooms");
    // Plain does have a Transform, yet its object file lists no components: the transform is kept
    // in the scene file's entry instead. This split is why a damaged object file still leaves an
    // entity in its place.
    EXPECT_EQ(ResourceSandbox::Read(objects / "Plain.json"), R"({"Components":[]})");
    EXPECT_TRUE(fs::exists(objects / "my.door.json"));
    EXPECT_FALSE(fs::exists(objects / "Tree.json")) << "prefabs have no object file";
    EXPECT_TRUE(fs::exists(sandbox.Resources("Prefabs/Mirewick/Rooms/Tree.json")));

    scenes->LoadScene(path);
    // Loading flattens the nesting again: a parent is followed by its children, and then the next
    // top-level entry comes.
    ASSERT_EQ(Names(scenes->entities), (std::vector<std::string>{"my.door", "Hinge", "Bolt", "Plain", "Tree"}));
    auto loadedDoor = scenes->FindEntity("my.door");
    EXPECT_EQ(Names(loadedDoor->children), (std::vector<std::string>{"Hinge", "Bolt"}));
    auto loadedHinge = scenes->FindEntity("Hinge");
    EXPECT_EQ(loadedHinge->Parent(), loadedDoor);
    // The saved entities were emptied with their scene: compare with the values set.
    const Transform* loaded = loadedHinge->GetComponent<Transform>();
    EXPECT_EQ(loaded->position, position);
    EXPECT_EQ(loaded->scale, scale);
    EXPECT_EQ(loaded->rotation, rotation);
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
    // The scene now in memory was built from the files, so identical text means that nothing was
    // lost, reordered or reformatted by one trip through load and save.
    ASSERT_TRUE(scenes->SaveCurrentScene());
    EXPECT_EQ(ResourceSandbox::Read(path), sceneText);
    EXPECT_EQ(ResourceSandbox::Read(objects / "my.door.json"), doorText);
}

TEST_F(Scenes, DamagedFilesGiveMessagesAndAUsableScene)
{
    scenes->LoadScene(Level("Broken.json"));
    EXPECT_TRUE(scenes->entities.empty());
    EXPECT_NE(Log::Text().find("Broken.json\" could not be read"), std::string::npos);

    // Drops the messages of the first load, so the searches below match what loading Damaged.json
    // reported.
    Log::ClearText();
    scenes->LoadScene(Level("Damaged.json"));
    ASSERT_EQ(Names(scenes->entities), (std::vector<std::string>{"Door", "Ghost", "Odd"}));
    const std::string log = Log::Text();

    auto door = scenes->FindEntity("Door");
    EXPECT_EQ(door->ownedComponents.size(), 1u) << "a corrupt object file leaves only the transform";
    // The position survives the unreadable object file because it comes from the entity's entry in
    // the scene file.
    EXPECT_EQ(door->GetComponent<Transform>()->position, glm::vec3(1, 2, 3));
    EXPECT_NE(log.find("Damaged/Door.json\" could not be read"), std::string::npos);
    EXPECT_EQ(scenes->FindEntity("Ghost")->ownedComponents.size(), 1u);
    EXPECT_NE(log.find("Damaged/Ghost.json\" opening error"), std::string::npos);

    auto odd = scenes->FindEntity("Odd");
    EXPECT_NE(log.find("Unknown component \"Wobbler\""), std::string::npos);
    EXPECT_EQ(odd->GetComponent<SimpleDetectScript>()->detectionKey, 9);
    // The two are the Transform and the SimpleDetectScript: an unknown component name is reported
    // and adds nothing, and the known component in the same file is still read.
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

    // Something in the way of the scene file's replacement: the save fails
    // and leaves the old scene, objects included.
    const fs::path scenePath = sandbox.Resources("Levels/Mirewick/Forest.json");
    // Taken after a successful save, so the comparison below is with the saver's own output and
    // not with the layout of the file the sandbox started with.
    const std::string sceneText = ResourceSandbox::Read(scenePath);
    // The two edits touch both places a save writes to: the position belongs to the scene file and
    // the Lamp to Tree_2's object file. A save that replaced one of them before failing on the
    // other would be caught by one of the checks below.
    scenes->FindEntity("Tree_2")->GetComponent<Transform>()->position.x = 42.0f;
    scenes->AddComponent("Lamp", scenes->FindEntity("Tree_2"));
    // A directory occupies the name with ".tmp" added. The nested "inside" keeps it from being
    // empty, so a plain remove cannot clear it out of the way.
    fs::create_directories(scenePath.string() + ".tmp/inside");
    EXPECT_FALSE(scenes->SaveCurrentScene());
    EXPECT_NE(Log::Text().find("Forest.json\" could not be written"), std::string::npos);
    EXPECT_EQ(ResourceSandbox::Read(scenePath), sceneText);
    EXPECT_EQ(ResourceSandbox::Read(sandbox.Resources("Objects/Mirewick/Forest/Tree_2.json")).find("Lamp"),
              std::string::npos);
    fs::remove_all(scenePath.string() + ".tmp");
    scenes->LoadScene(scenePath.string());
    EXPECT_FALSE(fs::exists(sandbox.Resources("Objects/Mirewick/Forest.new"))) << "the load clears what was left";
    // The edits 42 and Lamp lived in memory alone; after the failed save the load brings back the
    // stored 2 and no Lamp.
    EXPECT_EQ(scenes->FindEntity("Tree_2")->GetComponent<Transform>()->position.x, 2.0f);
    EXPECT_FALSE(scenes->FindEntity("Tree_2")->HasComponent<Lamp>());

    // A prefab folder that cannot be created.
    ResourceSandbox::Write(sandbox.Resources("Prefabs/Mirewick/Forest"), "in the way");
    EXPECT_FALSE(scenes->SavePrefab(scenes->entities[0]));

    // Clearing also forgets the current scene, so the save at the end fails for the same reason as
    // the first one in this test. A null entity is accepted by SavePrefab and answered with false.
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
    // The Transform is left out of the text although its position was changed, so a copy made from
    // this text starts at the default position and not at 4, 4, 4.
    EXPECT_EQ(text, R"({"Components":[{"Name":"Lamp","Intensity":2.5,"Label":""}]})");

    // The second argument is a wish, not a guarantee: the original still holds "Lamp", so the copy
    // goes through the same numbering as other ordinary entities.
    auto copy = scenes->CreateEntityFromJSON(text, "Lamp");
    EXPECT_EQ(copy->name, "Lamp_2");
    EXPECT_FALSE(copy->isPrefab);
    EXPECT_EQ(copy->GetComponent<Lamp>()->intensity, 2.5f);
    EXPECT_EQ(copy->GetComponent<Transform>()->position, glm::vec3(0)) << "the transform keeps its defaults";
    EXPECT_EQ(scenes->entities.back(), copy);

    // The first argument may also be a path to a file. With an empty name the entity is called
    // after the file, here "Tree", and one from the prefab folder is marked as a prefab.
    auto tree = scenes->CreateEntityFromJSON(sandbox.Resources("Prefabs/Mirewick/Orchard/Tree.json").string(), "");
    EXPECT_EQ(tree->name, "Tree");
    EXPECT_TRUE(tree->isPrefab);
    EXPECT_EQ(tree->GetComponent<SimpleDetectScript>()->detectionKey, 3);

    // Text that cannot be parsed still yields an entity, holding its Transform and nothing else,
    // so a caller gets a non-null result and learns of the problem from the log.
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
    // The same type may stand under two names. Names that differ in case are different entries, so
    // this one does add to typeNames.
    scenes->RegisterComponentType<Lamp>("lamp");
    scenes->SortTypeNames();
    EXPECT_TRUE(std::is_sorted(scenes->typeNames.begin(), scenes->typeNames.end()));
    // In byte order 'L' is 76 and 'l' is 108, so "Lamp" sorts before "lamp" and the lower-case
    // name ends up last.
    EXPECT_EQ(scenes->typeNames.back(), "lamp") << "byte order: lower case after upper case";

    auto entity = scenes->CreateEntity("E", false);
    scenes->AddComponent("Lamp", entity);
    EXPECT_TRUE(scenes->HasComponent("Lamp", entity));
    EXPECT_EQ(entity->GetComponent<Lamp>()->name, "Lamp");
    scenes->RemoveComponent("Lamp", entity);
    EXPECT_FALSE(scenes->HasComponent("Lamp", entity));
    scenes->AddComponent("Nothing", entity);
    EXPECT_FALSE(scenes->HasComponent("Nothing", entity));
    // Adding an unregistered name leaves the entity untouched. The empty list also shows that
    // CreateEntity gives no Transform of its own, unlike loading from JSON; tests that need one
    // add it themselves.
    EXPECT_TRUE(entity->ownedComponents.empty());
}

TEST_F(Scenes, TheRendererAlwaysHoldsALivingShadowLight)
{
    GraphicsEngine* graphics = GraphicsEngine::GetInstance();
    ResourceSandbox::Write(sandbox.Resources("Levels/Mirewick/Lit.json"),
                           R"({"Objects":[{"File":"Lamp.json","Prefab":false},{"File":"BaseLight.json","Prefab":false}]})");
    scenes->LoadScene(Level("Lit.json"));
    ASSERT_NE(scenes->FindEntity("BaseLight"), nullptr);
    // "BaseLight" is the second entry in the level, so the choice goes by name and not by
    // position. The renderer holds a plain pointer that does not keep the entity alive, so it has
    // to be reset whenever that entity goes away: by removal, by clearing, or by loading another
    // scene.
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

// A script dividing 0 by 0 or a degenerate gizmo matrix must not turn a save
// into a cut-off file that the next load reads as an empty scene.
TEST_F(Scenes, NumbersThatAreNotFiniteRefuseTheSaveAndNameEntityAndKey)
{
    scenes->LoadScene(Level("Forest.json"));
    // Saving once first makes the texts read below the saver's own output, the baseline that each
    // refused save must leave as it is.
    ASSERT_TRUE(scenes->SaveCurrentScene());
    const fs::path scenePath = sandbox.Resources("Levels/Mirewick/Forest.json");
    const fs::path treeObject = sandbox.Resources("Objects/Mirewick/Forest/Tree_2.json");
    const std::string sceneText = ResourceSandbox::Read(scenePath);
    const std::string treeText = ResourceSandbox::Read(treeObject);

    // One way to make a number unusable: spoil changes the entity in memory, and key is the JSON
    // key that the log message has to name.
    struct Case {
        const char* what;
        std::function<void(Entity&)> spoil;
        const char* key;
    };
    const Case cases[] = {
        {"NaN component value", [this](Entity& e) {
             // The callback receives a reference, while AddComponent takes a shared pointer;
             // Owning() supplies it from the entity itself.
             scenes->AddComponent("Lamp", e.Owning());
             e.GetComponent<Lamp>()->intensity = std::nanf("");
         }, "Intensity"},
        {"infinite position", [](Entity& e) { e.GetComponent<Transform>()->position.y = INFINITY; }, "Position"},
        {"negative infinite scale", [](Entity& e) { e.GetComponent<Transform>()->scale.z = -INFINITY; }, "Scale"},
    };
    for (const Case& c : cases) {
        // Reloading discards the value spoiled by the previous case, which would otherwise make
        // this save fail for the wrong reason.
        scenes->LoadScene(scenePath.string());
        // Without this the "saved." from the successful save at the start would still be in the
        // text and break the check below.
        Log::ClearText();
        c.spoil(*scenes->FindEntity("Tree_2"));
        EXPECT_FALSE(scenes->SaveCurrentScene()) << c.what;
        EXPECT_NE(Log::Text().find("Entity \"Tree_2\": key \"" + std::string(c.key) + "\""), std::string::npos)
            << c.what << ": " << Log::Text();
        EXPECT_EQ(Log::Text().find("saved."), std::string::npos) << c.what;
        // Position and Scale are stored in the scene file and Intensity in the object file, but
        // both files are compared in each case: one bad number must hold back the whole save.
        EXPECT_EQ(ResourceSandbox::Read(scenePath), sceneText) << c.what;
        EXPECT_EQ(ResourceSandbox::Read(treeObject), treeText) << c.what;
    }

    // A prefab is refused the same way, and no JSON file is ever cut short.
    scenes->LoadScene(scenePath.string());
    auto tree = scenes->FindEntity("Tree");
    scenes->AddComponent("Lamp", tree);
    tree->GetComponent<Lamp>()->intensity = INFINITY;
    EXPECT_FALSE(scenes->SavePrefab(tree));
    EXPECT_FALSE(fs::exists(sandbox.Resources("Prefabs/Mirewick/Forest/Tree.json")));
    // JSON has no way to write NaN. Building the document by hand checks that the refusal sits in
    // WriteJSONFile itself, below the scene code, and that no file is created.
    auto writer = CreateJSONWriter();
    (*writer)->StartObject();
    (*writer)->Key("Broken");
    (*writer)->Double(NAN);
    (*writer)->EndObject();
    EXPECT_FALSE(WriteJSONFile(sandbox.Resources("Data/broken.json").string(), writer, false));
    EXPECT_FALSE(fs::exists(sandbox.Resources("Data/broken.json")));
}

// Object and prefab files stay inside their scene's folders whatever the
// entity is called; names that are already plain keep their file names.
TEST_F(Scenes, EntityNamesNeverLeaveTheSceneFolders)
{
    // Read before anything is saved. From Objects/Mirewick/Names the first name below climbs three
    // levels and would land exactly on Data/extensions.json.
    const std::string config = ResourceSandbox::Read(sandbox.Resources("Data/extensions.json"));
    // The first eight cover separators, an absolute path, the two dot names, an empty name,
    // characters that Windows forbids in file names and a control character. The last four are
    // plain and must keep their names on disk.
    const char* const names[] = {
        "../../../Data/extensions", "/tmp/absolute", "back\\slash", "..", ".", "", "colon:star*?", "tab\there",
        "Tree", "my.door", "Mire Hand (2)", "Ünïcode",
    };
    for (const char* name : names) {
        auto entity = scenes->CreateEntity(name, false);
        scenes->AddComponent("Transform", entity);
        entity->name = name;  // even a name the editor let through unchanged
        scenes->AddComponent("Lamp", entity);
    }
    auto prefab = scenes->CreateEntity("../../Levels/Mirewick/Forest", true);
    scenes->AddComponent("Transform", prefab);
    ASSERT_TRUE(scenes->SaveScene(Level("Names.json")));
    ASSERT_TRUE(scenes->SavePrefab(prefab));
    EXPECT_EQ(ResourceSandbox::Read(sandbox.Resources("Data/extensions.json")), config);
    EXPECT_FALSE(fs::exists("/tmp/absolute.json"));
    EXPECT_NE(ResourceSandbox::Read(sandbox.Resources("Levels/Mirewick/Forest.json")).find("Tree.json"),
              std::string::npos) << "the level was not overwritten by the prefab";

    const fs::path objects = sandbox.Resources("Objects/Mirewick/Names");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(objects)) {
        // A name with a slash that was used as it stands could create a subfolder here; an entry
        // that is not a regular file would reveal it.
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        ++files;
    }
    // Twelve ordinary entities must give twelve files. If two names were turned into the same file
    // name, one would overwrite the other and the count would fall short.
    EXPECT_EQ(files, static_cast<int>(std::size(names)));
    for (const char* plain : {"Tree.json", "my.door.json", "Mire Hand (2).json", "Ünïcode.json"}) {
        EXPECT_TRUE(fs::exists(objects / plain)) << plain;
    }
    int prefabs = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(sandbox.Resources("Prefabs/Mirewick/Names"))) {
        ++prefabs;
    }
    EXPECT_EQ(prefabs, 1);

    // The saved scene loads back with every entity's components.
    scenes->LoadScene(Level("Names.json"));
    ASSERT_EQ(scenes->entities.size(), std::size(names) + 1);
    for (const auto& entity : scenes->entities) {
        // Ordinary entities were given a Lamp and the prefab was not, so each one must have it
        // exactly when it is not a prefab. A missing Lamp would mean that an object file was not
        // found again under its adjusted name.
        EXPECT_EQ(entity->HasComponent<Lamp>(), !entity->isPrefab) << entity->name;
    }
    EXPECT_NE(scenes->FindEntity("Tree"), nullptr);
    EXPECT_NE(scenes->FindEntity("Mire Hand (2)"), nullptr);
}

// The same rule on load: a "File" value that names a directory, a device or
// a place outside the folder reads nothing from there.
TEST_F(Scenes, FileReferencesOutsideTheFolderAreNotRead)
{
    // The Lamp serves as a marker: finding one on a loaded entity would show that a file outside
    // the scene's folders had been read.
    ResourceSandbox::Write(sandbox.Resources("Secret.json"), R"({"Components":[{"Name":"Lamp","Intensity":9}]})");
    ResourceSandbox::Write(sandbox.Resources("Levels/Mirewick/Escape.json"),
                           R"({"Objects":[{"File":""},{"File":"."},{"File":".."},)"
                           R"({"File":"../../../../dev/zero"},{"File":"../../Secret.json"},)"
                           R"({"File":"/dev/zero"},{"File":"../../Secret.json","Prefab":true}]})");
    scenes->LoadScene(Level("Escape.json"));
    // A refused reference still produces an entity, one for each of the seven entries. The device
    // /dev/zero never comes to an end, so reading it as a file would not finish.
    ASSERT_EQ(scenes->entities.size(), 7u);
    for (const auto& entity : scenes->entities) {
        EXPECT_FALSE(entity->HasComponent<Lamp>()) << entity->name;
        EXPECT_EQ(entity->name.find('/'), std::string::npos) << entity->name;
    }
    EXPECT_NE(Log::Text().find("is not a plain file name"), std::string::npos);
}

// Repeated names get the same suffixes as always; each base name remembers
// where to continue, and a freed name is found again.
TEST_F(Scenes, UniqueNamesContinueFromTheLastSuffix)
{
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
        names.push_back(scenes->CreateEntity("Tree", false)->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Tree", "Tree_2", "Tree_3", "Tree_4", "Tree_5"}));
    // A taken name is a base of its own, suffix or not, so the result is "Tree_2_2" and not the
    // next free "Tree_6".
    EXPECT_EQ(scenes->CreateEntity("Tree_2", false)->name, "Tree_2_2");
    scenes->RemoveEntity(scenes->FindEntity("Tree_3"));
    EXPECT_EQ(scenes->UniqueName("Tree"), "Tree_3") << "a freed suffix is used again";
    // UniqueName reserves what it returns, even with no entity made for it: "Tree_3" was handed
    // out just before, 4 and 5 are in use, so the next free suffix is 6.
    EXPECT_EQ(scenes->UniqueName("Tree"), "Tree_6");
    // Renaming releases the old name just as removing the entity does, so the search finds 4 again
    // although it had already reached 6.
    scenes->FindEntity("Tree_4")->Rename("Oak");
    EXPECT_EQ(scenes->UniqueName("Tree"), "Tree_4");

    // Two thousand entries sharing one "File".
    std::string objects = R"({"Objects":[)";
    for (int i = 0; i < 2000; ++i) {
        objects += std::string(i ? "," : "") + R"({"File":"Tree.json"})";
    }
    ResourceSandbox::Write(sandbox.Resources("Levels/Mirewick/Crowd.json"), objects + "]}");
    scenes->LoadScene(Level("Crowd.json"));
    ASSERT_EQ(scenes->entities.size(), 2000u);
    EXPECT_EQ(scenes->entities[1]->name, "Tree_2");
    // Trying suffixes from 2 upwards for each entry would take about two million attempts for this
    // level; continuing from the last suffix needs about one per entry.
    EXPECT_EQ(scenes->entities.back()->name, "Tree_2000");
}

// The editor's "New Scene": lights and entity ids start again.
TEST_F(Scenes, ClearSceneRestartsLightNumbersAndIds)
{
    for (int i = 0; i < 3; ++i) {
        auto lamp = scenes->CreateEntity("Lamp", false);
        scenes->AddComponent("Light", lamp);
    }
    // Lights are numbered from 0 in the order they are added, so the third one has index 2.
    EXPECT_EQ(scenes->entities.back()->GetComponent<Light>()->index, 2);
    scenes->ClearScene();
    auto fresh = scenes->CreateEntity("Lamp", false);
    EXPECT_EQ(fresh->id, 0);
    EXPECT_EQ(fresh->name, "Lamp");
    scenes->AddComponent("Light", fresh);
    EXPECT_EQ(fresh->GetComponent<Light>()->index, 0) << "the new scene's first light";
    // The counters are static and outlive the scene, so clearing has to reset them; otherwise this
    // would be 4. A light added without further settings counts as a Point light.
    EXPECT_EQ(Light::Counters()[Light::Point], 1);
}
