#include "GameScene.h"

#include "SceneBuilder.h"

namespace SceneGen {

namespace {

std::string SystemValues(bool hard)
{
    const auto pick = [hard](const char* easy, const char* hardValue) { return std::string(hard ? hardValue : easy); };
    return "{\"System\":{\"Infection Base Value\":20,\"First Floor Infection\":" + pick("3.5", "4.0") +
           ",\"Second Floor Infection\":" + pick("7.5", "8.5") + ",\"Third Floor Infection\":" + pick("12.5", "14.0") +
           ",\"Fourth Floor Infection\":" + pick("19.5", "21.0") + ",\"Turn Base Time\":10,\"Spawn Base Rate\":" +
           pick("4", "3") + ",\"First Floor Val\":15,\"Second Floor Val\":10,\"Third Floor Val\":5," +
           "\"Dead Frulet Infection Increase\":" + pick("0.01", "0.02") + ",\"Farm Val\":" + pick("6", "5") +
           ",\"Alcove Val\":" + pick("2.0", "1.8") + ",\"Hospital Val\":" + pick("8", "10") +
           ",\"Juicer Duration\":" + pick("30", "25") + ",\"Juicer Val\":" + pick("0.5", "0.4") +
           ",\"Starting Frulets\":" + pick("5", "4") + ",\"Fairy Circle Num\":" + pick("3", "2") +
           ",\"Rock Num\":" + pick("2", "3") + ",\"Easy Mod\":0.75,\"Medium Mod\":1.0,\"Hard Mod\":1.25}}";
}

std::string BuildingNodes()
{
    std::string list;
    for (int key = 1; key <= 16; ++key) {
        const int site = 5 + 4 * key;
        list += (key == 1 ? "" : ",") + std::string("{\"Room\":") + std::to_string(site) + ",\"Job\":[" +
                std::to_string(site + 1) + "," + std::to_string(site + 2) + "," + std::to_string(site + 3) + "]}";
    }
    return "{\"Buildings\":[" + list + "]}";
}

}  // namespace

void WriteGameInfoFiles()
{
    WriteInfo("System Values Easy.json", SystemValues(false));
    WriteInfo("System Values Hard.json", SystemValues(true));
    WriteInfo("Surface Nodes.json", "{\"Surface Nodes\":[0,1,2,3,4,5,6,7,8,0]}");
    WriteInfo("Building Nodes.json", BuildingNodes());
    WriteInfo("Name List.json",
              R"({"Names":["Sprout","Pip","Bramble","Clover","Fern","Moss","Basil","Sorrel","Thistle","Juniper","Tansy",
 "Yarrow","Bracken","Burdock","Chicory","Lupin","Nettle","Petal","Radish","Sage","Turnip","Acorn","Bud",
 "Cress","Dill","Elder","Fennel","Gourd","Hops","Ivy","Kale","Leek","Marrow","Nutmeg","Okra","Parsnip",
 "Quince","Rue","Shallot","Tater"]})");
    WriteInfo("BuildingUIHoverInfo.json", R"({"Building UI Text":{
 "Alcove":"Spore Cleaning Room\n2 workers. Cleans the infection.",
 "Farm":"Farm\n2 workers. Fills the spawn meter.",
 "Hospital":"Hospital\n1 worker. Heals one infection stage.",
 "Juicer":"Juicer\n1 worker, used up in time.\nBoosts every room below it.",
 "Hammock":"Hammock\n1 worker. Collects the bonuses\nof its working neighbours."}})");
    WriteInfo("BuildingHoverInfo.json",
              R"({"BuildingText":"%1\nFree places: %2\nOutput per turn: %3\nAdjacency bonus: %4"})");
    WriteInfo("FruletHoverInfo.json", R"({"FruletText":"%1\nInfection stage: %3 of 3\n%4"})");
    WriteInfo("WorkingInfo.json",
              R"({"Alcove":"Cleaning spores","Farm":"Farming","Hospital":"Being healed","Juicer":"Being juiced",
 "Hammock":"Resting in the hammock","Idle":"Idling","Build":"Growing a room"})");
    WriteInfo("Objective Info.json", R"({"Objective":["Grow a Spore Cleaning Room on the top floor",
 "Put Frulets to work in the Spore Cleaning Room","Grow a Farm and put a Frulet to work in it",
 "Clean the infection to open the second floor","Have 10 Frulets alive at the same time",
 "Link working rooms: reach 4 adjacency bonuses","Clean the whole pot: bring the infection to zero"]})");
}

}  // namespace SceneGen
