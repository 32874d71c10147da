#pragma once
// The Frulets in play: spawning from the scene's pool, names, the list in
// panel order, and the two work totals that fight the infection (cleaning)
// and feed the spawn meter (spawn points).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/CallbackMap.h"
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

    // Gives a pool Frulet its slot in the world; -1 when the pool is full.
    int Enlist(FruletScript& frulet);
    void SpawnFrulet();
    // A continued game, once its rooms are shown (the building manager's
    // first pass comes before this one's): the living Frulets shown as
    // their records left them.
    void ResumeFrulets();
    void RemoveFrulet(int entityId);
    void AddFrulet(FruletScript& frulet);
    void EvictRoom(int key);
    int RandomSurfaceNode() const;
    int LivingCount() const { return static_cast<int>(frulets.size()); }

    // The list changed: a Frulet came, left, or the list was filled.
    Vantric::CallbackMap<void()> listChanged;
    // A Frulet left the list from this row; the rows below move up.
    Vantric::CallbackMap<void(int)> rowRemoved;

    // The living Frulets in list order.
    std::vector<std::shared_ptr<Vantric::Entity>> frulets;
    // The scene's pool, by slot.
    std::vector<FruletScript*> slots;
    bool firstUpdate = true;
    // A continued game's Frulets were shown.
    bool resumed = false;
    int startingFrulets = 0;
    std::array<int, 3> floorVal{};
    std::vector<int> surfaceNodes;
    static constexpr const char* bubbleTextures[6] = {"BubbleBuild.dds",    "BubbleSpore.dds",  "BubbleFarm.dds",
                                                      "BubbleHospital.dds", "BubbleJuicer.dds", "BubbleMelon.dds"};
    bool active = false;

private:
    int roomDeletingId = -1;
};
