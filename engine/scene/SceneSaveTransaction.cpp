/*
 * Replaces a scene file and its object folder together by preparing the new folder beside the old
 * one and swapping it in with renames. Progress is kept only on disk: the staged folder, the scene
 * copy inside it and the retired folder tell Recover how far an earlier save got. Save therefore
 * begins with Recover, and each later step runs only if the one before it succeeded. Up to Commit
 * the old scene file and object folder are left in place; after it, the staged folder holds the
 * object files that match the scene.
 */
#include "scene/SceneSaveTransaction.h"

#include <filesystem>
#include <unordered_set>

#include "core/DiskFile.h"
#include "core/JSONFile.h"
#include "core/JSONWriter.h"
#include "core/Log.h"

namespace Vantric {

namespace fs = std::filesystem;

namespace {

// The staged copy of the scene text, inside the staged folder.
constexpr const char* sceneCopyName = ".scene";

// A failed read gives the same empty string as an empty file, so callers must take empty as "no
// text".
std::string Read(const fs::path& path)
{
    std::string text;
    return DiskFile::ReadAll(path.string(), maxJSONFileBytes, text).empty() ? text : std::string();
}

}  // namespace

SceneSaveTransaction::SceneSaveTransaction(std::string scenePath, std::string objectFolder)
    : scenePath(std::move(scenePath)), objectFolder(std::move(objectFolder))
{
}

bool SceneSaveTransaction::Save(const std::shared_ptr<JSONWriter>& scene, const std::vector<ObjectFile>& objects)
{
    // Must come first: Stage deletes the staged folder, which may still hold the only new object
    // files of a committed save.
    Recover();
    return Stage(scene, objects) && Commit(scene) && Finish();
}

bool SceneSaveTransaction::StagedSaveIsCommitted() const
{
    // The save counts as committed when the scene file equals the staged copy byte for byte. A
    // missing or empty copy means staging did not get to its end.
    const std::string staged = Read(fs::path(StagedFolder()) / sceneCopyName);
    return !staged.empty() && staged == Read(scenePath);
}

void SceneSaveTransaction::Recover()
{
    std::error_code error;
    if (fs::exists(StagedFolder(), error)) {
        if (StagedSaveIsCommitted()) {
            Finish();
        } else {
            fs::remove_all(StagedFolder(), error);
        }
    }
    // With both folders present the swap got through, so the retired one is surplus. With only the
    // retired one, its files go back under the old name.
    if (fs::exists(RetiredFolder(), error)) {
        if (fs::exists(objectFolder, error)) {
            fs::remove_all(RetiredFolder(), error);
        } else {
            fs::rename(RetiredFolder(), objectFolder, error);
        }
    }
    RemoveTemporaryFiles();
}

void SceneSaveTransaction::RemoveTemporaryFiles() const
{
    std::error_code error;
    fs::remove(scenePath + ".tmp", error);
    for (const auto& entry : fs::directory_iterator(objectFolder, error)) {
        if (entry.path().extension() == ".tmp") {
            fs::remove(entry.path(), error);
        }
    }
    fs::remove(fs::path(objectFolder) / sceneCopyName, error);
}

bool SceneSaveTransaction::Stage(const std::shared_ptr<JSONWriter>& scene, const std::vector<ObjectFile>& objects)
{
    std::error_code error;
    const fs::path staged = StagedFolder();
    // Files left from an earlier staging would otherwise be moved into place with the new ones.
    fs::remove_all(staged, error);
    fs::create_directories(staged, error);
    if (error) {
        Log::Engine().error("Folder \"{}\" could not be created: {}", staged.string(), error.message());
        return false;
    }
    std::unordered_set<std::string> written;
    for (const ObjectFile& object : objects) {
        const std::string text = object.writer->Text();
        if (!DiskFile::WriteDurably((staged / object.fileName).string(), text.data(), text.size())) {
            Log::Engine().error("Object file \"{}\" could not be written.", (staged / object.fileName).string());
            return false;
        }
        written.insert(object.fileName);
    }
    // Files of entities that this save does not write stay as they were.
    for (const auto& entry : fs::directory_iterator(objectFolder, error)) {
        // On a first save the old folder does not exist; the iterator then starts at its end and
        // nothing is copied.
        const std::string name = entry.path().filename().string();
        // Names just written are passed over because copy_file reports an error when its target
        // exists, and the new text must win.
        if (entry.is_regular_file() && entry.path().extension() != ".tmp" && !written.contains(name)) {
            fs::copy_file(entry.path(), staged / name, error);
            if (error) {
                Log::Engine().error("Object file \"{}\" could not be kept: {}", entry.path().string(), error.message());
                return false;
            }
        }
    }
    const std::string sceneText = scene->Text();
    // Written last, so that its presence shows that the object files before it are complete.
    return DiskFile::WriteDurably((staged / sceneCopyName).string(), sceneText.data(), sceneText.size());
}

bool SceneSaveTransaction::Commit(const std::shared_ptr<JSONWriter>& scene)
{
    if (!WriteJSONFile(scenePath, scene, false)) {
        Log::Engine().error("Scene file \"{}\" could not be written.", scenePath);
        return false;
    }
    return true;
}

bool SceneSaveTransaction::Finish()
{
    std::error_code error;
    // The retired name must be free, since a folder cannot be renamed onto one that has content.
    fs::remove_all(RetiredFolder(), error);
    if (fs::exists(objectFolder, error)) {
        fs::rename(objectFolder, RetiredFolder(), error);
    }
    if (!error) {
        fs::rename(StagedFolder(), objectFolder, error);
    }
    // The staged folder and its scene copy stay on disk here, so the next Recover can recognise
    // the committed save and try the swap again.
    if (error) {
        Log::Engine().error("Object folder \"{}\" could not be replaced: {}", objectFolder, error.message());
        return false;
    }
    fs::remove(fs::path(objectFolder) / sceneCopyName, error);
    fs::remove_all(RetiredFolder(), error);
    return true;
}

}  // namespace Vantric
