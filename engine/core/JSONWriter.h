#pragma once
// Writing of JSON documents: a compact writer into a string buffer, and one
// call that puts the buffer into a file.

#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Vantric {

class JSONWriter {
public:
    // The compact writer. A NaN or infinity is written as null and marks the
    // document as broken with the key it belonged to; WriteJSONFile then
    // refuses it, so a bad value never silently cuts a file short.
    class Writer : public rapidjson::Writer<rapidjson::StringBuffer> {
    public:
        using Base = rapidjson::Writer<rapidjson::StringBuffer>;
        using Base::Key;

        explicit Writer(rapidjson::StringBuffer& buffer) : Base(buffer) {}

        bool Key(const char* key) { return Key(key, static_cast<rapidjson::SizeType>(std::char_traits<char>::length(key))); }
        bool Key(const char* key, rapidjson::SizeType length, bool copy = false)
        {
            lastKey.assign(key, length);
            return Base::Key(key, length, copy);
        }
        bool Double(double value);

        // The key of the first non-finite number, or empty.
        const std::string& BadKey() const { return badKey; }
        bool Failed() const { return failed; }

    private:
        std::string lastKey;
        std::string badKey;
        bool failed = false;
    };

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

// Writes the buffer to `path` unless the document is broken (reported with
// its key) or unfinished. With `createDirectory`, every missing
// directory level of the path is created first. The text goes to a temporary
// file in the same directory that then replaces the target, so an interrupted
// write never leaves a half-written file. Returns whether the file was written.
// A file marked read-only is not replaced.
bool WriteJSONFile(const std::string& path, const std::shared_ptr<JSONWriter>& writer, bool createDirectory);
// Writes `root` indented for a person to read and edit, the same safe way.
bool WriteIndentedJSONFile(const std::string& path, const rapidjson::Value& root);

}  // namespace Vantric
