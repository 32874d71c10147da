/*
 * Keeps two generations of a document through writes, crashes and damage. A write first puts the
 * new text in a temporary file, then makes the current version the backup, and last renames the
 * temporary over the current name. A caller that finds the current version damaged can set it
 * aside and read the backup. The paths are fixed at construction and are the only state;
 * everything else is looked up on disk.
 */
#include "core/KeptFile.h"

#include <cstdio>

#include <boost/filesystem.hpp>

#include "core/DiskFile.h"
#include "core/Log.h"

namespace Vantric {

namespace fs = boost::filesystem;

namespace {

bool IsFile(const std::string& path)
{
    boost::system::error_code error;
    return fs::is_regular_file(path, error);
}

// Makes `to` a copy of `from`, replacing it in one step: a hard link where
// the file system has them, else a copy.
bool CopyInOneStep(const std::string& from, const std::string& to)
{
    const std::string staging = to + ".tmp";
    boost::system::error_code error;
    // A staging file left by an interrupted call would make the link fail, so it goes first.
    fs::remove(staging, error);
    // A link shares the content instead of copying it. That is enough here, because Write later
    // replaces the current name by a rename and never writes into the linked file.
    fs::create_hard_link(from, staging, error);
    if (error) {
        fs::copy_file(from, staging, error);
    }
    if (!error) {
        fs::rename(staging, to, error);
    }
    if (error) {
        fs::remove(staging, error);
        return false;
    }
    return true;
}

}  // namespace

// The parts are joined as they are, so `folder` must end in a separator: "saves/" and "save" give
// "saves/save.json".
KeptFile::KeptFile(const std::string& folder, const std::string& name)
    : current(folder + name + ".json"), backup(folder + name + ".bak.json"), setAside(folder + name + ".bad.json"),
      temporary(folder + name + ".json.tmp")
{
}

bool KeptFile::Exists() const { return IsFile(current); }

bool KeptFile::HasBackup() const { return IsFile(backup); }

bool KeptFile::Write(std::string_view text, int steps)
{
    if (!DiskFile::WriteDurably(temporary, text.data(), text.size())) {
        Log::Engine().error("\"{}\" could not be written.", temporary);
        std::remove(temporary.c_str());
        return false;
    }
    // An early stop leaves the temporary file behind, as a crash would, and returns false because
    // the new version is not in place.
    if (steps < BackupKept) {
        return false;
    }
    // The current version stays in place while it becomes the backup too.
    if (Exists() && !CopyInOneStep(current, backup)) {
        Log::Engine().error("\"{}\" could not be kept as \"{}\"; the new version was not put in place.", current,
                            backup);
        std::remove(temporary.c_str());
        return false;
    }
    if (steps < NewInPlace) {
        return false;
    }
    boost::system::error_code error;
    fs::rename(temporary, current, error);
    if (error) {
        Log::Engine().error("\"{}\" could not replace \"{}\": {}", temporary, current, error.message());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string KeptFile::ReadCurrent(std::string& out) const { return DiskFile::ReadAll(current, maxBytes, out); }

std::string KeptFile::ReadBackup(std::string& out) const { return DiskFile::ReadAll(backup, maxBytes, out); }

// Moving the damaged file away also protects the backup: left in place, it would be copied over
// the backup by the next Write.
bool KeptFile::SetAside()
{
    boost::system::error_code error;
    fs::rename(current, setAside, error);
    if (error) {
        Log::Engine().error("\"{}\" could not be set aside as \"{}\": {}", current, setAside, error.message());
        return false;
    }
    Log::Engine().warn("\"{}\" could not be read; it is kept as \"{}\".", current, setAside);
    return true;
}

void KeptFile::Remove()
{
    // A file that is already gone is no error, and other failures are not reported. The set-aside
    // version stays.
    boost::system::error_code error;
    fs::remove(current, error);
    fs::remove(backup, error);
    fs::remove(temporary, error);
}

}  // namespace Vantric
