#pragma once
// Saves a scene file and its folder of object files so that a save cut short
// at any point leaves either the old scene or the new one. The new object
// files are staged in a fresh folder beside the old one, together with a copy
// of the new scene text; writing the scene file is the moment the new save
// counts; the staged folder then replaces the old one. Whatever a cut-short
// save left behind is finished or discarded by the next save or load.

#include <memory>
#include <string>
#include <vector>

namespace Vantric {

class JSONWriter;

class SceneSaveTransaction {
public:
    struct ObjectFile {
        std::string fileName;
        std::shared_ptr<JSONWriter> writer;
    };

    // `objectFolder` is the scene's object folder, without a trailing "/".
    SceneSaveTransaction(std::string scenePath, std::string objectFolder);

    // Recover, Stage, Commit, Finish. Returns whether the new scene is saved.
    bool Save(const std::shared_ptr<JSONWriter>& scene, const std::vector<ObjectFile>& objects);

    // Completes a committed save, discards an uncommitted one, and removes
    // temporary files.
    void Recover();
    // Writes the staged folder: the old folder's other files, the new object
    // files and, last, the scene text.
    bool Stage(const std::shared_ptr<JSONWriter>& scene, const std::vector<ObjectFile>& objects);
    // Replaces the scene file.
    bool Commit(const std::shared_ptr<JSONWriter>& scene);
    // Moves the staged folder into place.
    bool Finish();

    std::string StagedFolder() const { return objectFolder + ".new"; }
    std::string RetiredFolder() const { return objectFolder + ".old"; }

private:
    bool StagedSaveIsCommitted() const;
    void RemoveTemporaryFiles() const;

    std::string scenePath;
    std::string objectFolder;
};

}  // namespace Vantric
