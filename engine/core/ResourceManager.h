#pragma once
// Where every kind of resource lives, the texture cache, the file dialogs
// and the packaged-data scheme for model files.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ISystem.h"
#include "core/Texture.h"

namespace Vantric {

// The resource folders by their type numbers (0 to 15).
enum class ResourceFolder : int {
    Data = 0,
    EngineTextures = 1,
    GameTextures = 2,
    EngineShaders = 3,
    GameShaders = 4,
    EngineSounds = 5,
    Sounds = 6,
    EngineModels = 7,
    GameModels = 8,
    EngineMaterials = 9,
    GameMaterials = 10,
    Levels = 11,
    Prefabs = 12,
    Objects = 13,
    TestDir = 14,
    Info = 15,
};

class ResourceManager : public ISystem<ResourceManager> {
public:
    ResourceManager();
    ~ResourceManager() override;

    bool Init() override { return true; }
    void Update() override {}
    void FixedUpdate(float) override {}
    void Free() override {}

    // The folder of a resource type (0 to 15), ending in "/"; empty for any
    // other type.
    static std::string GetFolder(int resourceType);
    static std::string GetFolder(ResourceFolder folder) { return GetFolder(static_cast<int>(folder)); }

    // Copies the cached image of the path's file name into `texture`,
    // decoding it into a record of the cache's own on first use (the cache
    // is keyed by file name only). Returns whether pixels are present.
    bool LoadTexture(const std::shared_ptr<Texture>& texture, const std::string& path, bool* wasCached);
    // LoadTexture, then gives the cached image its GL texture when it has
    // none yet; `texture` gets the id.
    bool LoadUploadedTexture(const std::shared_ptr<Texture>& texture, const std::string& path);
    // Loads from the game texture folder and, for a new image, uploads it
    // to GL with mipmaps.
    void LoadGameTexture(const std::shared_ptr<Texture>& texture, const std::string& fileName);
    // Creates a GL texture for decoded pixels: repeat wrap, linear filters,
    // mipmaps. Needs a current GL context.
    static void UploadTexture(Texture& texture);

    bool OpenFileDialog(std::string& out);
    bool SaveFileDialog(std::string& out, const std::string& defaultExtension);

    // Copies a model source file byte for byte to its packaged name.
    void ConvertToPackaged(const std::string& path);
    // With `usePackaged`, the packaged name of a model source path.
    std::string GetPackagedPath(const std::string& path, bool usePackaged, bool* replaced) const;

    // The file name part of a path (after its last "/" or "\").
    static std::string FileName(const std::string& path);

    std::unordered_map<std::string, std::shared_ptr<Texture>> textureCache;
    std::vector<unsigned char*> pixelBuffers;
    std::string rawExtension;
    std::string engineExtension;
    std::string metaExtension;

    // Set by the editor while it loads a scene with packaging requested.
    static inline bool writePackagedData = false;

private:
    // Lower-cased path and the position of the raw extension in it.
    std::string::size_type FindRawExtension(const std::string& path) const;
};

}  // namespace Vantric
