#pragma once
// The player's one saved game, kept in the player's data folder as
// save.json with its backup save.bak.json. A save that does not read is
// set aside as save.bad.json (the reason goes to the log) and the backup
// is tried in its place.

#include <string>

#include "core/KeptFile.h"
#include "world/WorldSave.h"

class GameWorld;

class SaveSlot {
public:
    // The slot in the player's data folder.
    SaveSlot();
    // The slot in `folder` (ending in "/").
    explicit SaveSlot(const std::string& folder);

    // A save or its backup is on disk.
    bool Exists() const;

    // What the menu offers: whether a saved game can be continued, with its
    // summary. `problem` tells why the save itself could not be read (it is
    // then set aside and the backup is what is offered, if it reads); empty
    // when it read or there was none.
    bool Offer(WorldSave::Summary& summary, std::string& problem);

    // Reads the saved game (or, when the save does not read, its backup)
    // into `world`; empty on success, else why nothing could be read. A
    // world that could not be read is left untouched.
    std::string Load(GameWorld& world);

    // Writes `world` as the save; the save before it becomes the backup.
    bool Save(const GameWorld& world);
    // The game is over: the save and its backup go.
    void Remove();

private:
    // Reads the save, setting it aside when it does not read, then the
    // backup; `problem` gets why the save was refused.
    bool ReadBest(std::string& text, std::string& problem);
    // Why `text` is no game, empty when it is one.
    static std::string Check(const std::string& text);

    Vantric::KeptFile file;
};
