#pragma once
// Maps entity names and "File" values to file names that stay inside their
// scene's folder. A name that is already safe is its own file name.

#include <string>

namespace Vantric {

class SafeFileName {
public:
    // Longest safe name, leaving room for ".json" and ".tmp" within the
    // usual 255-byte file name limit.
    static constexpr std::size_t maxLength = 200;

    // Not empty, not "." or "..", no path separator, no character a file
    // system refuses (control characters, < > : " | ? *), not too long.
    static bool IsSafe(const std::string& name);
    // `name` when safe; otherwise the name with every refused character
    // replaced by "_", shortened, and given "~" and a hash of the original,
    // so distinct names stay distinct.
    static std::string For(const std::string& name);
};

}  // namespace Vantric
