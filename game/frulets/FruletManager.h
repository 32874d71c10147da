#pragma once
// The Frulets in play: spawning from the scene's pool, names, the list in
// panel order, and the two work totals that fight the infection (cleaning)
// and feed the spawn meter (spawn points).

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "script/Script.h"
#include "utility/ScriptSingleton.h"

namespace Vantric {
class Entity;
}
class FruletScript;

class FruletManager : public Vantric::Script, public ScriptSingleton<FruletManager> {
public:
    FruletManager() : Script(false), ScriptSingleton(this) {}

    void Init() override;
    void Update() override;
    void Exit() override;

    void SpawnFrulet();
    void RemoveFrulet(int entityId);
    void AddFrulet(FruletScript& frulet);
    void EvictRoom(int key);
    int RandomSurfaceNode() const;
    int LivingCount() const { return static_cast<int>(frulets.size()); }

    std::vector<std::shared_ptr<Vantric::Entity>> frulets;
    std::deque<FruletScript*> pool;
    bool firstUpdate = true;
    int startingFrulets = 0;
    std::array<int, 3> floorVal{};
    int nextName = 0;
    std::vector<std::string> names;
    std::vector<int> surfaceNodes;
    static constexpr const char* bubbleTextures[6] = {"BubbleBuild.dds",    "BubbleSpore.dds",  "BubbleFarm.dds",
                                                      "BubbleHospital.dds", "BubbleJuicer.dds", "BubbleMelon.dds"};
    bool active = false;
};
