#include "core/ResourceManager.h"

#include <GL/glew.h>
#include <SOIL/SOIL.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>

#include "core/GameEngine.h"
#include "core/JSONFile.h"
#include "core/Log.h"
#include "platform/FileDialog.h"

namespace Vantric {

namespace {

std::unordered_map<int, std::string>& Folders()
{
    static std::unordered_map<int, std::string> folders;
    return folders;
}

void FillFolders()
{
    const std::string title = GameEngine::gameTitle.empty() ? "DefaultGameTitle" : GameEngine::gameTitle;
    const std::string root = "../Resources/";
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
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::uint32_t Read32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 | static_cast<std::uint32_t>(c) << 16 |
           static_cast<std::uint32_t>(d) << 24;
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
    for (unsigned char* pixels : pixelBuffers) {
        SOIL_free_image_data(pixels);
    }
}

std::string ResourceManager::GetFolder(int resourceType)
{
    auto it = Folders().find(resourceType);
    return it == Folders().end() ? std::string() : it->second;
}

std::string ResourceManager::FileName(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The decoder trusts DDS headers: a short file is read past its end and a
// huge size overflows its allocation. Only headers it handles safely pass.
std::string ResourceManager::CheckDDS(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};  // the decoder reports unreadable files itself
    }
    const std::streamoff fileSize = in.tellg();
    in.seekg(0);
    unsigned char header[128] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() < 4 || std::memcmp(header, "DDS ", 4) != 0) {
        return {};  // not a DDS file
    }
    if (fileSize < 128) {
        return "truncated DDS header";
    }
    if (Read32(header + 4) != 124) {
        return "DDS header size is not 124";
    }
    const std::uint32_t height = Read32(header + 12);
    const std::uint32_t width = Read32(header + 16);
    if (width == 0 || height == 0 || width > 8192 || height > 8192) {
        return "DDS size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
    }
    const std::uint32_t formatFlags = Read32(header + 80);
    const std::uint32_t fourCC = Read32(header + 84);
    const std::uint32_t bitCount = Read32(header + 88);
    const std::uint32_t caps2 = Read32(header + 112);
    constexpr std::uint32_t alphaPixels = 0x1, hasFourCC = 0x4, rgb = 0x40, cubeMap = 0x200;
    if (caps2 & cubeMap) {
        return "DDS cube maps are not supported";
    }
    std::uint64_t topLevel = 0;
    if (formatFlags & hasFourCC) {
        const std::uint64_t blocks = ((width + 3) / 4) * static_cast<std::uint64_t>((height + 3) / 4);
        if (fourCC == FourCC('D', 'X', 'T', '1')) {
            topLevel = blocks * 8;
        } else if (fourCC == FourCC('D', 'X', 'T', '3') || fourCC == FourCC('D', 'X', 'T', '5')) {
            topLevel = blocks * 16;
        } else {
            return "unsupported DDS compression";
        }
    } else if (formatFlags & rgb) {
        // The decoder reads 4 bytes a pixel when the alpha flag is set, else 3.
        const std::uint32_t bytes = (formatFlags & alphaPixels) ? 4 : 3;
        if (bitCount != bytes * 8) {
            return "unsupported DDS pixel format";
        }
        topLevel = static_cast<std::uint64_t>(width) * height * bytes;
    } else {
        return "unsupported DDS pixel format";
    }
    if (static_cast<std::uint64_t>(fileSize) < 128 + topLevel) {
        return "truncated DDS image data";
    }
    return {};
}

void ResourceManager::KeepBuffer(unsigned char* pixels)
{
    if (pixels != nullptr && std::find(pixelBuffers.begin(), pixelBuffers.end(), pixels) == pixelBuffers.end()) {
        pixelBuffers.push_back(pixels);
    }
}

bool ResourceManager::LoadTexture(const std::shared_ptr<Texture>& texture, const std::string& path, bool* wasCached)
{
    if (wasCached != nullptr) {
        *wasCached = false;
    }
    KeepBuffer(texture->pixels);
    const std::string key = FileName(path);

    // An image that failed to decode stays cached as an empty record, so it
    // is not decoded again; it still reports the failure.
    if (auto it = textureCache.find(key); it != textureCache.end()) {
        *texture = *it->second;
        texture->fromCache = true;
        if (wasCached != nullptr) {
            *wasCached = true;
        }
        return texture->pixels != nullptr;
    }

    Log::Engine().info("Loading new texture \"{}\".", key);
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = nullptr;
    if (const std::string refused = CheckDDS(path); !refused.empty()) {
        std::cout << refused << '\n';
    } else {
        pixels = SOIL_load_image(path.c_str(), &width, &height, &channels, SOIL_LOAD_RGBA);
        if (pixels == nullptr) {
            std::cout << SOIL_last_result() << '\n';
        }
    }
    texture->pixels = pixels;
    texture->width = pixels != nullptr ? width : 0;
    texture->height = pixels != nullptr ? height : 0;
    texture->aspect = pixels != nullptr ? static_cast<float>(width) / static_cast<float>(height) : -1.0f;
    texture->inverseAspect = pixels != nullptr ? 1.0f / texture->aspect : -1.0f;
    textureCache[key] = texture;

    if (pixels == nullptr) {
        Log::Engine().error("Texture \"{}\" was not loaded successfully.", key);
        return false;
    }
    Log::Engine().info("Texture \"{}\" loaded successfully.", key);
    KeepBuffer(pixels);
    return true;
}

void ResourceManager::UploadTexture(Texture& texture)
{
    if (texture.pixels == nullptr) {
        return;
    }
    if (glGenerateMipmap == nullptr) {
        Log::Engine().error("No GL context: texture kept in memory only.");
        return;
    }
    glGenTextures(1, &texture.glId);
    glBindTexture(GL_TEXTURE_2D, texture.glId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
}

void ResourceManager::LoadGameTexture(const std::shared_ptr<Texture>& texture, const std::string& fileName)
{
    bool cached = false;
    LoadTexture(texture, GetFolder(ResourceFolder::GameTextures) + fileName, &cached);
    if (!cached) {
        UploadTexture(*texture);
    }
}

bool ResourceManager::OpenFileDialog(std::string& out)
{
    std::optional<std::string> chosen = Platform::OpenFileDialog();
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
    return Lower(path).find(Lower(rawExtension));
}

void ResourceManager::ConvertToPackaged(const std::string& path)
{
    std::ifstream source(path, std::ios::binary);
    if (!source) {
        Log::Engine().error("Unable to process binary file. Path: {}", path);
        return;
    }
    const auto position = FindRawExtension(path);
    if (position == std::string::npos) {
        return;
    }
    const std::string target = std::string(path).replace(position, rawExtension.size(), engineExtension);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Engine().error("Unable to write binary file. Path: {}", path);
        return;
    }
    out << source.rdbuf();
}

std::string ResourceManager::GetPackagedPath(const std::string& path, bool usePackaged, bool* replaced) const
{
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
    return std::string(path).replace(position, rawExtension.size(), engineExtension);
}

}  // namespace Vantric
