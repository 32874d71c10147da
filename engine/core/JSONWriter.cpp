/*
 * Carries a JSON document from memory to disk. Values pass through the compact writer, which notes
 * a bad number as it goes, and WriteJSONFile consults that note before it touches the disk. The
 * indented form starts from a value tree instead and prints it into a buffer of its own. Both end
 * in WriteTextFile, which fills a temporary file and renames it over the target.
 */
#include "core/JSONWriter.h"

#include <cmath>
#include <cstdio>

#include <boost/filesystem.hpp>
#include <rapidjson/prettywriter.h>

#include "core/DiskFile.h"
#include "core/Log.h"

namespace Vantric {

namespace fs = boost::filesystem;

bool JSONWriter::Writer::Double(double value)
{
    if (std::isfinite(value)) {
        return Base::Double(value);
    }
    // Only the first bad number sets the key, so later ones do not hide where the trouble began.
    if (!failed) {
        failed = true;
        badKey = lastKey;
    }
    // The null takes the number's place, so the key still has a value and the document can be
    // completed. After that only the flag tells that a number was lost.
    Base::Null();
    return false;
}

JSONWriter::JSONWriter() : writer(std::make_shared<Writer>(buffer)) {}

std::shared_ptr<JSONWriter> CreateJSONWriter() { return std::make_shared<JSONWriter>(); }

void Json::WriteFloats(JSONWriter::Writer& writer, const char* key, const float* values, int count)
{
    writer.Key(key);
    writer.StartArray();
    // The elements share the array's key, so a NaN at values[2] is reported under `key`. A count
    // of zero gives an empty array.
    for (int i = 0; i < count; ++i) {
        writer.Double(static_cast<double>(values[i]));
    }
    writer.EndArray();
}

namespace {

bool EnsureDirectory(const std::string& path)
{
    // "saves/slot/a.json" gives "saves/slot", while "/a.json" gives an empty name, for which there
    // is nothing to create.
    const auto slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? path : path.substr(0, slash);
    if (directory.empty()) {
        return true;
    }
    boost::system::error_code error;
    const fs::file_status status = fs::status(directory, error);
    if (status.type() != fs::file_not_found && status.type() != fs::status_error) {
        return true;
    }
    Log::Engine().info("Creating new directory: {}", directory);
    fs::create_directories(directory, error);
    if (error) {
        Log::Engine().error("Directory {} could not be created: {}", directory, error.message());
        return false;
    }
    Log::Engine().info("Directory {} created successfully.", directory);
    return true;
}

}  // namespace

namespace {

// A file whose owner may not write it is left alone, even by a writer that
// could replace it.
bool MarkedReadOnly(const std::string& path)
{
    boost::system::error_code error;
    const fs::file_status status = fs::status(path, error);
    return status.type() == fs::regular_file && (status.permissions() & fs::owner_write) == 0;
}

bool WriteTextFile(const std::string& path, const char* text, std::size_t size, bool createDirectory)
{
    // The read-only check has to be made here, since a rename needs rights to the directory and
    // not to the file it replaces.
    if ((createDirectory && !EnsureDirectory(path)) || MarkedReadOnly(path)) {
        return false;
    }
    const std::string temporary = path + ".tmp";
    if (!DiskFile::WriteDurably(temporary, text, size)) {
        std::remove(temporary.c_str());
        return false;
    }
    boost::system::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteJSONFile(const std::string& path, const std::shared_ptr<JSONWriter>& writer, bool createDirectory)
{
    if (!writer) {
        return false;
    }
    // Tested apart from completeness, because a document with a null in place of a bad number can
    // still be complete.
    if (writer->writer->Failed()) {
        Log::Engine().error("\"{}\" not written: key \"{}\" holds a number that is not finite.", path,
                            writer->writer->BadKey());
        return false;
    }
    if (!writer->writer->IsComplete()) {
        Log::Engine().error("\"{}\" not written: the document is unfinished.", path);
        return false;
    }
    return WriteTextFile(path, writer->buffer.GetString(), writer->buffer.GetSize(), createDirectory);
}

bool WriteIndentedJSONFile(const std::string& path, const rapidjson::Value& root)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    // The writer refuses NaN and infinity by default, which ends the walk early; the partial text
    // is then dropped and the target stays untouched.
    if (!root.Accept(writer)) {
        return false;
    }
    return WriteTextFile(path, buffer.GetString(), buffer.GetSize(), false);
}

}  // namespace Vantric
