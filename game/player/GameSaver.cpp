/*
 * Ties the played world to its save slot. Objectives, close requests and the clock in Update all
 * lead to SaveNow, which writes the slot or, once the game has ended, removes it. After Stop there
 * is no world, and Update and SaveNow do nothing.
 */
#include "player/GameSaver.h"

#include "core/GameEngine.h"
#include "world/GameWorld.h"

void GameSaver::Start(GameWorld& played)
{
    Stop();
    world = &played;
    clock.Restart();
    removed = false;
    world->objectiveReached.Subscribe([this](int) { SaveNow(); }, objectiveId);
    Vantric::GameEngine::GetInstance()->closeRequests.Subscribe(
        [this] {
            SaveNow();
            return true;
        },
        closeId);
}

void GameSaver::Stop()
{
    // At the program's end the world may be gone before the scene is.
    if (world != nullptr && GameWorld::Played() == world) {
        Vantric::ReleaseSubscription(world->objectiveReached, objectiveId);
    }
    objectiveId = -1;
    if (Vantric::GameEngine* engine = Vantric::GameEngine::Peek()) {
        Vantric::ReleaseSubscription(engine->closeRequests, closeId);
    }
    world = nullptr;
}

void GameSaver::Update(float seconds)
{
    if (world == nullptr) {
        return;
    }
    if (world->phase.Ended()) {
        // `removed` limits the removal to one pass instead of repeating it for as long as the
        // ended game stays up.
        if (!removed) {
            SaveNow();
        }
        return;
    }
    if (clock.Tick(seconds, world->phase)) {
        SaveNow();
    }
}

void GameSaver::SaveNow()
{
    if (world == nullptr) {
        return;
    }
    clock.Restart();
    if (world->phase.Ended()) {
        slot.Remove();
        removed = true;
        return;
    }
    slot.Save(*world);
}
