/*
 * Puts a trial read in front of every use of a saved game: ReadBest hands out a text only after
 * Check has read it in full, first the save's, then the backup's. Offer and Load both go through
 * it, so either call may set a refused save aside.
 */
#include "save/SaveSlot.h"

#include "core/Log.h"
#include "platform/Paths.h"
#include "world/GameWorld.h"

SaveSlot::SaveSlot() : SaveSlot(Vantric::Paths::UserDataDir()) {}

SaveSlot::SaveSlot(const std::string& folder) : file(folder, "save") {}

bool SaveSlot::Exists() const { return file.Exists() || file.HasBackup(); }

std::string SaveSlot::Check(const std::string& text)
{
    // A whole read into a world of its own: the summary alone checks too little.
    GameWorld trial;
    return WorldSave::Read(text, trial);
}

bool SaveSlot::ReadBest(std::string& text, std::string& problem)
{
    problem.clear();
    if (file.Exists()) {
        problem = file.ReadCurrent(text);
        if (problem.empty()) {
            problem = Check(text);
        }
        if (problem.empty()) {
            return true;
        }
        Vantric::Log::App().error("The saved game \"{}\" could not be read: {}. It is kept as \"{}\".", file.Path(),
                                  problem, file.SetAsidePath());
        file.SetAside();
    }
    if (!file.HasBackup()) {
        return false;
    }
    std::string why = file.ReadBackup(text);
    if (why.empty()) {
        why = Check(text);
    }
    if (!why.empty()) {
        Vantric::Log::App().error("The backup \"{}\" could not be read either: {}.", file.BackupPath(), why);
        // The save's own reason wins; the backup's is told only when there was no save to refuse.
        if (problem.empty()) {
            problem = why;
        }
        return false;
    }
    // problem may still hold the save's reason here, so callers go by the return value.
    return true;
}

bool SaveSlot::Offer(WorldSave::Summary& summary, std::string& problem)
{
    std::string text;
    return ReadBest(text, problem) && WorldSave::ReadSummary(text, summary).empty();
}

std::string SaveSlot::Load(GameWorld& world)
{
    std::string text;
    std::string problem;
    if (!ReadBest(text, problem)) {
        // With nothing on disk problem is empty, which Load's caller would take for success.
        return problem.empty() ? "there is no saved game" : problem;
    }
    return WorldSave::Read(text, world);
}

bool SaveSlot::Save(const GameWorld& world)
{
    if (!file.Write(WorldSave::Write(world))) {
        Vantric::Log::App().error("The game could not be saved to \"{}\".", file.Path());
        return false;
    }
    return true;
}

void SaveSlot::Remove() { file.Remove(); }
