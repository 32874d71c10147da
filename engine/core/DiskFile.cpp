/*
 * Reads whole files into a string and writes buffers through to the disk, reporting failure by
 * return value. A read checks the file's kind and size before opening it; a write goes through
 * POSIX calls because standard streams offer no fsync.
 */
#include "core/DiskFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace Vantric {

std::string DiskFile::ReadAll(const std::string& path, long long maxBytes, std::string& out)
{
    out.clear();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        return "\"" + path + "\" does not exist";
    }
    // Tested before opening, since opening a pipe could block and a directory has no bytes to
    // read.
    if (!std::filesystem::is_regular_file(status)) {
        return "\"" + path + "\" is not a regular file";
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return "\"" + path + "\" cannot be read: " + error.message();
    }
    if (static_cast<long long>(size) > maxBytes) {
        return "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "\"" + path + "\" cannot be opened";
    }
    out.resize(static_cast<std::size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    // Keeps only the bytes that arrived, in case the file shrank after its size was taken.
    out.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        out.clear();
        return "\"" + path + "\" cannot be read";
    }
    return {};
}

bool DiskFile::WriteDurably(const std::string& path, const char* data, std::size_t size)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    bool written = true;
    while (size > 0 && written) {
        const ssize_t count = ::write(descriptor, data, size);
        // A signal interrupted the call before any byte was written, so the same bytes are tried
        // again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        written = count > 0;
        if (written) {
            // One write may take only part of the data; the loop goes on with the rest.
            data += count;
            size -= static_cast<std::size_t>(count);
        }
    }
    // The call stands before `written` so that it runs after a failed write too; the same order
    // below makes sure the descriptor is closed.
    written = ::fsync(descriptor) == 0 && written;
    return ::close(descriptor) == 0 && written;
}

}  // namespace Vantric
