#pragma once
// Leads the player through the chain of objectives on the notepad in the
// corner of the game screen, unlocks the room types one by one, shows the
// tutorial pop-ups (which pause the game) while the tutorial is on, and
// runs the play clock. The chain's state is the played world's objectives;
// the tutorial, its open card and the difficulty are its phase.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "scene/Entity.h"
#include "script/Script.h"
#include "utility/ScriptSingleton.h"
#include "world/GameWorld.h"
#include "world/ObjectiveChain.h"

namespace Vantric {
struct Texture;
}

class ProgressionManager : public Vantric::Script, public ScriptSingleton<ProgressionManager> {
public:
    // The game takes the run's difficulty.
    ProgressionManager();
    ~ProgressionManager() override { StopListening(); }

    void Init() override;
    void Exit() override;
    void Update() override;
    void OnKeyDown(unsigned keyInfo, unsigned virtualKey, bool firstPress) override;
    void OnButton(std::shared_ptr<Vantric::Entity> button) override;
    void OnPause() override;
    void OnResume() override;

    // The tuning file of the game's difficulty.
    static std::string TuningFileName()
    {
        const GamePhase* phase = GameWorld::PlayedPhase();
        return Tuning::FileFor(phase != nullptr && phase->hardMode);
    }

    // Room type 0 to 4; the Spore Cleaning Room has no lock.
    bool IsLocked(int type) const;
    // Opens a room type's lock and shows its build button in full colour.
    void Unlock(int type);
    // Build-panel button `row` (1 Farm, 2 Hospital, 3 Juicer, 4 Hammock) in
    // full colour.
    void UnlockButton(int row);

    // The next objective step (and its tutorial pop-up).
    void Advance();
    // The note the notepad shows once the chain has come as far as `chain`.
    static std::string NotepadPicture(const ObjectiveChain& chain);
    void CompleteTenFruletsObjective();
    // The pot is clean: the last objective's notepad shows it done.
    void CompleteCleaningObjective();
    // The tutorial card of a step of the chain.
    static std::string CardPicture(int step, bool juicerLocked);
    // Waits for the ten-Frulet objective when that is still open.
    void CompleteAdjacencyObjective();
    static bool TenFruletsObjectiveOpen() { return GameWorld::Played()->objectives.TenFruletsOpen(); }
    static bool AdjacencyObjectiveOpen() { return GameWorld::Played()->objectives.AdjacencyOpen(); }

    // Advances the notepad's shake and slide by `dt` seconds.
    void MoveNotepad(float dt);

    static bool Tutorial()
    {
        const GamePhase* phase = GameWorld::PlayedPhase();
        return phase != nullptr && phase->tutorial;
    }
    static bool CardOpen()
    {
        const GamePhase* phase = GameWorld::PlayedPhase();
        return phase != nullptr && phase->tutorialCard;
    }

    bool shaking = false;
    bool slidingOut = false;
    bool slidingIn = false;
    float shakeAngle = 0.0f;
    float slideTimer = 0.0f;
    std::vector<std::string> objectiveTexts;
    glm::vec3 notepadHome{0.0f};
    // The card and its close button as laid out, before the text size.
    glm::vec3 popupHome{0.0f}, popupSize{0.0f}, closeHome{0.0f};

    // The objective and tutorial pictures, loaded once per run.
    static inline bool texturesLoaded = false;
    static inline std::map<std::string, std::shared_ptr<Vantric::Texture>> pictures;

private:
    using EntityPtr = std::shared_ptr<Vantric::Entity>;

    void SetCardOpen(bool open);
    void StopListening();
    // The ten-Frulet objective counts the living Frulets after a spawn.
    void CountFrulets(int living);
    // The adjacency objective counts the links between working neighbours.
    void CountAdjacency(int links);
    void ShowNotepad(const std::string& file);
    // A continued game: the notepad as the chain left it and the build
    // buttons its objectives unlocked.
    void ShowProgress();
    void StartShake();
    void ShowPopup(bool shown);
    // A pause that a pop-up asked for (not the player's, not the end's).
    bool PopupPause() const;
    static void RequestPause();

    EntityPtr popup, closePopup, objectiveText, notepad;
    int winBegunId = -1;
    int fruletSpawnedId = -1;
    int adjacencyChangedId = -1;
    bool progressShown = false;
};
