/*
 * Writes the tuning numbers, node tables and on-screen texts as JSON files. WriteGameInfoFiles
 * pairs each file name with a function that takes a Writer and puts out its keys in order; these
 * functions start with a key and leave the outer object to WriteInfo. The node tables take their
 * numbers from PotLayout and RoomGrid, as the scene's navigation graph does, so a change of layout
 * means writing both again.
 */
#include "GameScene.h"
#include "PotLayout.h"
#include "SceneBuilder.h"

namespace SceneGen {

namespace {

// Writes one key with an array of strings in the order given; the caller must have an object open.
// An empty list gives an empty array.
void PutStrings(Writer& writer, const char* key, std::initializer_list<const char*> texts)
{
    writer.Key(key);
    writer.StartArray();
    for (const char* text : texts) {
        writer.String(text);
    }
    writer.EndArray();
}

// Returns the writing function instead of running it, so `hard` is captured by value and still
// holds after this call has returned. Both difficulties pass through the same lines, which keeps
// the keys of the two files alike.
Keys SystemValues(bool hard)
{
    return [hard](Writer& writer) {
        // Two helpers, so that whole numbers reach Put as int and the others as double. The easy
        // value comes first: "Spawn Base Rate" is 4 in the easy file and 3 in the hard one. Values
        // written with plain Put are the same in both.
        const auto whole = [&](const char* key, int easy, int hardValue) { Put(writer, key, hard ? hardValue : easy); };
        const auto real = [&](const char* key, double easy, double hardValue) {
            Put(writer, key, hard ? hardValue : easy);
        };
        writer.Key("System");
        writer.StartObject();
        Put(writer, "Infection Base Value", 20);
        real("First Floor Infection", 3.5, 4.0);
        real("Second Floor Infection", 7.5, 8.5);
        real("Third Floor Infection", 12.5, 14.0);
        real("Fourth Floor Infection", 19.5, 21.0);
        Put(writer, "Turn Base Time", 10);
        whole("Spawn Base Rate", 4, 3);
        Put(writer, "First Floor Val", 15);
        Put(writer, "Second Floor Val", 10);
        Put(writer, "Third Floor Val", 5);
        real("Dead Frulet Infection Increase", 0.01, 0.02);
        whole("Farm Val", 6, 5);
        real("Alcove Val", 2.0, 1.8);
        whole("Hospital Val", 8, 10);
        whole("Juicer Duration", 30, 25);
        real("Juicer Val", 0.5, 0.4);
        whole("Starting Frulets", 5, 4);
        whole("Fairy Circle Num", 3, 2);
        whole("Rock Num", 2, 3);
        Put(writer, "Easy Mod", 0.75);
        Put(writer, "Medium Mod", 1.0);
        Put(writer, "Hard Mod", 1.25);
        writer.EndObject();
    };
}

void SurfaceNodes(Writer& writer)
{
    // Every surface node, and the middle one again at the end.
    writer.Key("Surface Nodes");
    writer.StartArray();
    // With nine surface nodes the array reads 0 to 8 and then 0, ten entries in all.
    for (int node = 0; node < PotLayout::surfaceNodes; ++node) {
        writer.Int(node);
    }
    writer.Int(0);
    writer.EndArray();
}

void BuildingNodes(Writer& writer)
{
    // Room keys start at 1, so the object for key 1 is element 0 of the array.
    std::vector<int> keys;
    for (int key = 1; key <= RoomGrid::roomCount; ++key) {
        keys.push_back(key);
    }
    PutObjects(writer, "Buildings", keys, [](Writer& w, int key) {
        Put(w, "Room", PotLayout::SiteNode(key));
        w.Key("Job");
        w.StartArray();
        // The order of places 1 to 3 is kept, and they are the nodes that AddGameWorld links to
        // the room's site.
        for (int place = 1; place <= 3; ++place) {
            w.Int(PotLayout::WorkNode(key, place));
        }
        w.EndArray();
    });
}

}  // namespace

void WriteGameInfoFiles()
{
    WriteInfo("System Values Easy.json", SystemValues(false));
    WriteInfo("System Values Hard.json", SystemValues(true));
    WriteInfo("Surface Nodes.json", SurfaceNodes);
    WriteInfo("Building Nodes.json", BuildingNodes);
    // Forty names, ten more than the Frulets that AddFruletPool makes.
    WriteInfo("Name List.json", [](Writer& writer) {
        PutStrings(
            writer, "Names",
            {"Sprout", "Pip",    "Bramble", "Clover",  "Fern",    "Moss",    "Basil",  "Sorrel", "Thistle", "Juniper",
             "Tansy",  "Yarrow", "Bracken", "Burdock", "Chicory", "Lupin",   "Nettle", "Petal",  "Radish",  "Sage",
             "Turnip", "Acorn",  "Bud",     "Cress",   "Dill",    "Elder",   "Fennel", "Gourd",  "Hops",    "Ivy",
             "Kale",   "Leek",   "Marrow",  "Nutmeg",  "Okra",    "Parsnip", "Quince", "Rue",    "Shallot", "Tater"});
    });
    WriteInfo("BuildingUIHoverInfo.json", [](Writer& writer) {
        writer.Key("Building UI Text");
        writer.StartObject();
        Put(writer, "Alcove", "Spore Cleaning Room\n2 workers. Cleans the infection.");
        Put(writer, "Farm", "Farm\n2 workers. Fills the spawn meter.");
        Put(writer, "Hospital", "Hospital\n1 worker. Heals one infection stage.");
        Put(writer, "Juicer", "Juicer\n1 worker, used up in time.\nBoosts every room below it.");
        Put(writer, "Hammock", "Hammock\n1 worker. Collects the bonuses\nof its working neighbours.");
        writer.EndObject();
    });
    WriteInfo("BuildingHoverInfo.json", [](Writer& writer) {
        Put(writer, "BuildingText", "%1\nFree places: %2\nOutput per turn: %3\nAdjacency bonus: %4");
    });
    // This text uses %1, %3 and %4 but no %2, so the numbers name values and are not a running
    // count.
    WriteInfo("FruletHoverInfo.json",
              [](Writer& writer) { Put(writer, "FruletText", "%1\nInfection stage: %3 of 3\n%4"); });
    WriteInfo("WorkingInfo.json", [](Writer& writer) {
        Put(writer, "Alcove", "Cleaning spores");
        Put(writer, "Farm", "Farming");
        Put(writer, "Hospital", "Being healed");
        Put(writer, "Juicer", "Being juiced");
        Put(writer, "Hammock", "Resting in the hammock");
        Put(writer, "Idle", "Idling");
        Put(writer, "Build", "Growing a room");
    });
    // The goals are an ordered array without keys. Amounts such as 10 Frulets or 4 bonuses are
    // plain text here, tied to no constant.
    WriteInfo("Objective Info.json", [](Writer& writer) {
        PutStrings(writer, "Objective",
                   {"Grow a Spore Cleaning Room on the top floor", "Put Frulets to work in the Spore Cleaning Room",
                    "Grow a Farm and put a Frulet to work in it", "Clean the infection to open the second floor",
                    "Have 10 Frulets alive at the same time", "Link working rooms: reach 4 adjacency bonuses",
                    "Clean the whole pot: bring the infection to zero"});
    });
}

}  // namespace SceneGen
