/*
 * Resolves resource folders, caches decoded images by file name and makes packaged copies of model
 * files. The constructor fills the folder table first, since reading the extension names already
 * depends on it. A texture request looks in the cache, decodes on a miss and hands out a copy of
 * the record; the upload step works on the cached record, so later copies carry the GL id. Pixel
 * memory belongs to the manager, and the copies merely point to it. Packaging replaces the raw
 * extension in a path with the engine's, both for writing the copy and for naming it.
 */
#include "core/ResourceManager.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/GameEngine.h"
#include "core/ImageDecoder.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "platform/FileDialog.h"
#include "platform/Paths.h"

namespace Vantric {

namespace {

// Shared by the whole program because GetFolder is static. Until a ResourceManager has been
// constructed the table is empty, and so is every folder it returns.
std::unordered_map<int, std::string>& Folders()
{
    static std::unordered_map<int, std::string> folders;
    return folders;
}

void FillFolders()
{
    // The title is read once, here; changing it later does not move the folders.
    const std::string title = GameEngine::gameTitle.empty() ? "DefaultGameTitle" : GameEngine::gameTitle;
    const std::string root = Paths::DataRoot();
    // The keys must match the ResourceFolder values, which GetFolder casts to int for the lookup.
    Folders() = {
        {0, root + "Data/"},
        {1, root + "Textures/_Engine/"},
        {2, root + "Textures/" + title + "/"},
        {3, root + "Shaders/_Engine/"},
        {4, root + "Shaders/" + title + "/"},
        {5, root + "Sounds/_Engine/"},
        {6, root + "Sounds/"},
        {7, root + "Models/_Engine/"},
        {8, root + "Models/" + title + "/"},
        {9, root + "Materials/_Engine/"},
        {10, root + "Materials/" + title + "/"},
        {11, root + "Levels/" + title + "/"},
        {12, root + "Prefabs/" + title + "/"},
        {13, root + "Objects/" + title + "/"},
        {14, root + "TestDir/"},
        {15, root + "Info/"},
    };
}

std::string Lower(std::string text)
{
    // tolower is undefined for negative values, so each char is passed as unsigned.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

ResourceManager::ResourceManager() : ISystem({.init = 0, .update = {}, .fixedUpdate = {}, .free = 0})
{
    FillFolders();
    auto extensions = ReadJSONFile(GetFolder(ResourceFolder::Data) + "extensions.json");
    rawExtension = Json::GetString(extensions->Root(), "RawExtension");
    engineExtension = Json::GetString(extensions->Root(), "EngineExtension");
    metaExtension = Json::GetString(extensions->Root(), "MetaExtension");
    Log::Engine().info("Resource manager path data successfully populated.");
}

ResourceManager::~ResourceManager()
{
    // Texture copies still held by callers share these pointers and must not use their pixels
    // after this.
    for (unsigned char* pixels : pixelBuffers) {
        ImageDecoder::Free(pixels);
    }
}

std::string ResourceManager::GetFolder(int resourceType)
{
    // Uses find because operator[] would add an empty entry for an unknown type.
    auto it = Folders().find(resourceType);
    return it == Folders().end() ? std::string() : it->second;
}

std::string ResourceManager::FileName(const std::string& path)
{
    // Takes whichever separator comes last: "a/b\c.png" gives "c.png". A path that ends in one
    // gives an empty name.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ResourceManager::LoadTexture(const std::shared_ptr<Texture>& texture, const std::string& path, bool* wasCached)
{
    if (wasCached != nullptr) {
        *wasCached = false;
    }
    // "a/wall.png" and "b/wall.png" share the key "wall.png", so whichever is loaded first serves
    // both. File names need to be unique across folders.
    const std::string key = FileName(path);

    // An image that failed to decode stays cached as an empty record, so it
    // is not decoded again; it still reports the failure.
    if (auto it = textureCache.find(key); it != textureCache.end()) {
        *texture = *it->second;
        // Set on the caller's copy only; the cached record is left as it is.
        texture->fromCache = true;
        if (wasCached != nullptr) {
            *wasCached = true;
        }
        return texture->pixels != nullptr;
    }

    Log::Engine().info("Loading new texture \"{}\".", key);
    // The cache owns its record; callers get a copy, so whatever they do
    // with theirs never changes what the next user of the image gets.
    auto record = std::make_shared<Texture>();
    int width = 0;
    int height = 0;
    record->pixels = ImageDecoder::Decode(path, width, height);
    record->width = record->pixels != nullptr ? width : 0;
    record->height = record->pixels != nullptr ? height : 0;
    // An image of 512 by 256 gets aspect 2 and inverse 0.5. A failed one gets -1 for both, with
    // width and height 0.
    record->aspect = record->pixels != nullptr ? static_cast<float>(width) / static_cast<float>(height) : -1.0f;
    record->inverseAspect = record->pixels != nullptr ? 1.0f / record->aspect : -1.0f;
    // Stored before the check for failure, which is what makes a failed image known to the next
    // call.
    textureCache[key] = record;
    *texture = *record;

    if (record->pixels == nullptr) {
        Log::Engine().error("Texture \"{}\" was not loaded successfully.", key);
        return false;
    }
    Log::Engine().info("Texture \"{}\" loaded successfully.", key);
    // Added once per decoded image, however many copies share the pointer, so the destructor frees
    // it exactly once.
    pixelBuffers.push_back(record->pixels);
    return true;
}

bool ResourceManager::LoadUploadedTexture(const std::shared_ptr<Texture>& texture, const std::string& path)
{
    const bool loaded = LoadTexture(texture, path, nullptr);
    // LoadTexture leaves a record under this name even when decoding fails, so `at` finds one.
    const std::shared_ptr<Texture>& record = textureCache.at(FileName(path));
    // An id of 0 means not uploaded yet, which also covers an image first loaded through
    // LoadTexture alone. If the upload cannot run, the id stays 0 and the next call tries again.
    if (loaded && record->glId == 0) {
        UploadTexture(*record);
        texture->glId = record->glId;
    }
    return loaded;
}

void ResourceManager::UploadTexture(Texture& texture)
{
    if (texture.pixels == nullptr) {
        return;
    }
    // GLEW's function pointers are null until it has been initialised with a context, so this one
    // serves as the test for GL.
    if (glGenerateMipmap == nullptr) {
        Log::Engine().error("No GL context: texture kept in memory only.");
        return;
    }
    glGenTextures(1, &texture.glId);
    // The texture stays bound to GL_TEXTURE_2D when the function returns.
    glBindTexture(GL_TEXTURE_2D, texture.glId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Reads four bytes per pixel, rows from first to last without gaps, so `pixels` must hold
    // width * height * 4 bytes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
}

void ResourceManager::LoadGameTexture(const std::shared_ptr<Texture>& texture, const std::string& fileName)
{
    // The result is dropped; a caller can tell a failure by the null `pixels` in its texture.
    LoadUploadedTexture(texture, GetFolder(ResourceFolder::GameTextures) + fileName);
}

bool ResourceManager::OpenFileDialog(std::string& out)
{
    std::optional<std::string> chosen = Platform::OpenFileDialog();
    // Nothing was chosen, so `out` keeps its old value.
    if (!chosen) {
        return false;
    }
    out = *chosen;
    return true;
}

bool ResourceManager::SaveFileDialog(std::string& out, const std::string& defaultExtension)
{
    std::optional<std::string> chosen = Platform::SaveFileDialog(defaultExtension);
    if (!chosen) {
        return false;
    }
    out = *chosen;
    return true;
}

std::string::size_type ResourceManager::FindRawExtension(const std::string& path) const
{
    // An empty extension would match every path at its start.
    if (rawExtension.empty()) {
        return std::string::npos;
    }
    // Lower-casing keeps the length, so the position also fits the original path. If the raw
    // extension were ".raw", "Models/Crate.RAW" would give 12.
    return Lower(path).find(Lower(rawExtension));
}

void ResourceManager::ConvertToPackaged(const std::string& path)
{
    std::ifstream source(path, std::ios::binary);
    if (!source) {
        Log::Engine().error("Unable to process binary file. Path: {}", path);
        return;
    }
    // A path without the raw extension has no packaged name and is passed over without a message.
    const auto position = FindRawExtension(path);
    if (position == std::string::npos) {
        return;
    }
    const std::string target = std::string(path).replace(position, rawExtension.size(), engineExtension);
    std::error_code error;
    // Comparing names is not enough: a link, or a file system that ignores case, can lead two
    // names to one file. A target that does not exist yet gives false, and the error code this may
    // set is overwritten by file_size below.
    if (target == path || std::filesystem::equivalent(target, path, error)) {
        Log::Engine().error("Packaged file would replace its source; not written. Path: {}", path);
        return;
    }
    // Copied beside the target first, so a failed copy never leaves a
    // truncated packaged file.
    const std::string temporary = target + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Engine().error("Unable to write binary file. Path: {}", path);
        return;
    }
    const auto expected = std::filesystem::file_size(path, error);
    if (!error && expected > 0) {
        out << source.rdbuf();  // an empty insertion would set failbit
    }
    out.flush();
    // The position after the last write must equal the size measured beforehand, so a copy that
    // came out shorter or longer is rejected.
    const bool complete = out.good() && !source.bad() && !error &&
                          static_cast<std::uintmax_t>(out.tellp()) == expected;
    // Closing can still fail while the last data is written, so the stream is checked again before
    // the rename.
    out.close();
    if (!complete || out.fail()) {
        std::remove(temporary.c_str());
        Log::Engine().error("Packaged copy of {} is incomplete (disk full?); not written.", path);
        return;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::remove(temporary.c_str());
        Log::Engine().error("Packaged file {} could not be written: {}", target, error.message());
    }
}

std::string ResourceManager::GetPackagedPath(const std::string& path, bool usePackaged, bool* replaced) const
{
    // Returns before `replaced` is touched, so a caller that reads the flag must set it
    // beforehand.
    if (!usePackaged) {
        return path;
    }
    const auto position = FindRawExtension(path);
    if (replaced != nullptr) {
        *replaced = position != std::string::npos;
    }
    if (position == std::string::npos) {
        return path;
    }
    // Only builds the name, by the same replacement as ConvertToPackaged; whether the file exists
    // is not checked.
    return std::string(path).replace(position, rawExtension.size(), engineExtension);
}

}  // namespace Vantric
