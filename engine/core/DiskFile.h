#pragma once
// Whole-file reads for the loaders (only regular files, only up to a size
// limit, never by throwing) and writes that are on the disk when they return.

#include <cstddef>
#include <string>

namespace Vantric {

class DiskFile {
public:
    // Fills `out` with the file's bytes. Returns an empty string on success,
    // else why the file was refused (missing, not a regular file, larger
    // than `maxBytes`, unreadable).
    static std::string ReadAll(const std::string& path, long long maxBytes, std::string& out);
    // Creates or truncates the file, writes `data` and flushes it to the
    // disk. Returns whether all of it was written.
    static bool WriteDurably(const std::string& path, const char* data, std::size_t size);
};

}  // namespace Vantric
