#pragma once
// Where the program's files are. The shipped data (read only) is found from
// the running executable, never from the working directory; the player's own
// files follow the XDG base directories.

#include <string>
#include <vector>

namespace Vantric::Paths {

// Names the data folder explicitly; when set, it is the only folder tried.
constexpr const char* dataVariable = "MIREWICK_DATA";
// The program's folder under the XDG directories and under <prefix>/share/.
constexpr const char* appFolder = "mirewick";

// The folder of the running executable, absolute, ending in "/".
std::string ExecutableDir();

// The folders the data is looked for in, in order, each absolute and ending
// in "/": $MIREWICK_DATA alone when it is set; otherwise <exe>/../Resources/
// (the build tree beside the repository's Resources/) and
// <exe>/../share/mirewick/ (an install prefix).
std::vector<std::string> DataCandidates();

// The first candidate holding a Data/ folder; empty when none does.
std::string DataRoot();

// A file or folder of the data: DataRoot() + relative. Every path into the
// shipped data is built through here (or through a folder made here).
std::string DataPath(const std::string& relative);

// What to tell the player when DataRoot() is empty: every folder tried.
std::string MissingDataMessage();

// The player's folders, each created on first use when missing, absolute and
// ending in "/" ($XDG_*_HOME/mirewick/, else the XDG default under $HOME):
// settings and the editor layout,
std::string ConfigDir();
// logs and crash reports,
std::string StateDir();
// saved games.
std::string UserDataDir();

}  // namespace Vantric::Paths
