#pragma once
// The game scene's two scripted sequences. The intro (stages 0 to 6): a lone
// infected Frulet dies, the infection climbs the pot floor by floor while the
// camera follows, then the player takes over. The win (stages 7 to 10): a
// fade to black and back, the win music, cheering Frulets, the camera on the
// tree while its leaves grow, and finally the won game. A continued game
// skips the intro. Its phase is the played world's.

#include <memory>

#include <glm/vec3.hpp>

#include "script/Script.h"

namespace Vantric {

class Camera;
class Entity;

class CinematicScript : public Script {
public:
    CinematicScript() : Script(false) {}
    ~CinematicScript() override;

    void Init() override;
    void Update() override;
    void Exit() override;
    void OnPause() override;

    // Hands the win over (stage 7); the game is won once the leaves have
    // grown. Ignored once the win is past its first stage.
    void StartWin();

    int stage = 0;
    float stageTimer = 0.0f;
    bool introPending = false;
    // A continued game: the first pass puts the game where the intro ends;
    // the rules then wait for the first pause (the welcome card).
    bool skipPending = false;
    bool holdingForCard = false;
    bool letterbox = false;
    // Started by StartWin and not yet won.
    bool winPending = false;
    // Set by the screen fader when the win's fade has reached full black.
    std::shared_ptr<bool> flashDone = std::make_shared<bool>(false);

    struct CameraTarget {
        glm::vec3 position;
        float speed;       // x and y, units per second
        float depthSpeed;  // z, units per second
    };
    static constexpr CameraTarget introTargets[6] = {
        {{0.4f, 0.1f, 4.5f}, 3.0f, 4.0f},   {{0.4f, 0.805f, 5.5f}, 3.0f, 2.0f}, {{0.4f, 1.51f, 5.5f}, 3.0f, 2.0f},
        {{0.4f, 2.215f, 5.5f}, 3.0f, 2.0f}, {{0.4f, 2.92f, 5.5f}, 3.0f, 2.0f},  {{0.0f, 3.0f, 6.5f}, 3.0f, 2.0f}};
    static constexpr CameraTarget treeShot{{0.0f, 4.0f, 4.5f}, 0.5f, 5.0f};

private:
    // Stops (or lets go of) the pot's turns.
    void HoldPlay(bool held);
    void SetRunning(bool value);
    // The pot is clean: the win starts, once.
    void OnCleaned();
    void StopListening();
    void SetUpIntro();
    void StepIntro();
    void StepWin(float dt);
    void FinishIntro();
    void Celebrate();
    // Moves the camera towards the target; true once it is there.
    bool MoveCamera(const CameraTarget& goal, float dt);
    // Hides or shows the meters, panels and pause button of the game screen.
    void ShowGameScreen(bool shown);
    void RevealFloor(int floor);

    std::shared_ptr<Entity> cineTop, cineBottom, cameraEntity, tree, leaves, introFrulet;
    // Its own entity, not held: a handle would keep the entity alive.
    std::weak_ptr<Entity> gameManager;
    std::shared_ptr<Entity> winParticles[4];
    // The gamepad's Start is no Escape while this is true; mirrors the phase.
    std::shared_ptr<bool> escapeBlock = std::make_shared<bool>(false);
    int cleanedId = -1;
};

}  // namespace Vantric
