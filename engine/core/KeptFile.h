#pragma once
// A document the player must not lose, such as a saved game: a new version
// is written whole or not at all, the version before it is kept as a
// backup, and a version found damaged is set aside instead of being
// overwritten or deleted. For the name "save" in a folder:
//   save.json      the current version
//   save.bak.json  the version before it
//   save.bad.json  the last version that could not be read

#include <string>
#include <string_view>

namespace Vantric {

class KeptFile {
public:
    // The steps of a write, in order; a crash after any of them leaves the
    // old version or the new one in place, never a mix.
    enum WriteStep { TemporaryWritten = 1, BackupKept = 2, NewInPlace = 3, allSteps = NewInPlace };

    KeptFile(const std::string& folder, const std::string& name);

    const std::string& Path() const { return current; }
    const std::string& BackupPath() const { return backup; }
    const std::string& SetAsidePath() const { return setAside; }

    bool Exists() const;
    bool HasBackup() const;

    // Writes `text` as the new current version and keeps the old one as the
    // backup. Returns whether the new version is in place. `steps` stops the
    // write early, as a crash would, for tests.
    bool Write(std::string_view text, int steps = allSteps);

    // Reads the current version or the backup into `out`; an empty string
    // on success, else why it could not be read.
    std::string ReadCurrent(std::string& out) const;
    std::string ReadBackup(std::string& out) const;

    // Moves a damaged current version to the set-aside name, replacing an
    // older one there; the backup is left as it is.
    bool SetAside();
    // Removes the current version and the backup (a finished game).
    void Remove();

    // Larger files are refused when read.
    static constexpr long long maxBytes = 16ll * 1024 * 1024;

private:
    std::string current;
    std::string backup;
    std::string setAside;
    std::string temporary;
};

}  // namespace Vantric
