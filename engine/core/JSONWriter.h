#pragma once
// Writing of JSON documents: a compact writer into a string buffer, and one
// call that puts the buffer into a file.

#include <memory>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Vantric {

class JSONWriter {
public:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

    JSONWriter();

    rapidjson::StringBuffer buffer;
    std::shared_ptr<Writer> writer;

    Writer& operator*() { return *writer; }
    Writer* operator->() { return writer.get(); }
    std::string Text() const { return std::string(buffer.GetString(), buffer.GetSize()); }
};

std::shared_ptr<JSONWriter> CreateJSONWriter();

namespace Json {

// Writes `key` and an array of `count` numbers.
void WriteFloats(JSONWriter::Writer& writer, const char* key, const float* values, int count);

}  // namespace Json

// Writes the buffer to `path`. With `createDirectory`, every missing
// directory level of the path is created first. The text goes to a temporary
// file in the same directory that then replaces the target, so an interrupted
// write never leaves a half-written file. Returns whether the file was written.
// A file marked read-only is not replaced.
bool WriteJSONFile(const std::string& path, const std::shared_ptr<JSONWriter>& writer, bool createDirectory);
// Writes `root` indented for a person to read and edit, the same safe way.
bool WriteIndentedJSONFile(const std::string& path, const rapidjson::Value& root);

}  // namespace Vantric
