// Every generated game asset loads through the engine's own loaders.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/ResourceManager.h"
#include "core/SingletonMem.h"
#include "core/Texture.h"
#include "platform/SoundSystem.h"
#include "platform/Paths.h"

using namespace Vantric;
namespace fs = std::filesystem;

namespace {

// Walks the whole tree below root and returns the regular files whose extension is in the set. The
// extension is lowered first, so "FrutletTexture1.DDS" matches ".dds"; entries in the set must
// therefore be lower case and begin with the dot. A root that does not exist makes the iterator
// throw, and the order of the result is unspecified.
std::vector<fs::path> FilesUnder(const fs::path& root, const std::set<std::string>& extensions)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension) {
            // The step through unsigned char matters because std::tolower is undefined for
            // negative values other than EOF, and a plain char can be negative.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (entry.is_regular_file() && extensions.contains(extension)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// Width and height from a DDS or PNG header.
bool HeaderSize(const fs::path& path, int& width, int& height)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[32] = {};
    // The buffer starts zeroed, so a file shorter than 32 bytes leaves zeros in the part it does
    // not fill.
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // DDS keeps the height at byte 12, before the width at byte 16. Both are little-endian, so a
    // plain memcpy reads them correctly on a little-endian machine.
    if (std::memcmp(header, "DDS ", 4) == 0) {
        std::uint32_t h = 0, w = 0;
        std::memcpy(&h, header + 12, 4);
        std::memcpy(&w, header + 16, 4);
        height = static_cast<int>(h);
        width = static_cast<int>(w);
        return true;
    }
    // Byte 0 of the PNG signature is not a letter and is not compared. Width and height start at
    // bytes 16 and 20, most significant byte first: 0, 0, 1, 0 gives 256.
    if (header[1] == 'P' && header[2] == 'N' && header[3] == 'G') {
        width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
        height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
        return true;
    }
    return false;
}

}  // namespace

TEST(Assets, EveryPictureDecodesAtItsHeaderSize)
{
    ResourceManager* resources = ResourceManager::GetInstance();
    std::vector<fs::path> pictures = FilesUnder(Paths::DataPath("Textures"), {".dds", ".png"});
    const std::vector<fs::path> modelPictures = FilesUnder(Paths::DataPath("Models"), {".dds", ".png"});
    pictures.insert(pictures.end(), modelPictures.begin(), modelPictures.end());
    // Without a minimum count, an empty folder would let the loop below pass without checking
    // anything.
    ASSERT_GT(pictures.size(), 150u);
    for (const fs::path& path : pictures) {
        int width = 0, height = 0;
        ASSERT_TRUE(HeaderSize(path, width, height)) << path;
        // The cache is keyed by file name; start clean for each file.
        resources->textureCache.clear();
        auto texture = std::make_shared<Texture>();
        EXPECT_TRUE(resources->LoadTexture(texture, path.string(), nullptr)) << path;
        EXPECT_EQ(texture->width, width) << path;
        EXPECT_EQ(texture->height, height) << path;
    }
    DestroySingletons();
}

TEST(Assets, RequiredPicturesExistWithTheirExactNames)
{
    // These names are looked up as spelt, without the case folding of FilesUnder, so on a
    // case-sensitive file system ".DDS" and ".dds" name different files.
    const char* required[] = {
        "Textures/_Engine/white.dds", "Textures/_Engine/GridCheckered.png", "Textures/_Engine/White.png",
        "Textures/_Engine/Icon/Folder.png", "Textures/_Engine/Icon/Json.png", "Textures/Mirewick/Tallowen.dds",
        "Textures/Mirewick/Test2DParticle.dds", "Textures/Mirewick/White.dds",
        "Textures/Mirewick/Gamecursor/CursorDefault.dds", "Textures/Mirewick/Objective6.dds",
        "Textures/Mirewick/Tut8.dds", "Textures/Mirewick/HTP8.dds",
        "Models/Mirewick/FrutletUnwrapped/FrutletTexture1.DDS", "Models/Mirewick/Pot/Pot_RoomGrow.DDS",
        "Fonts/Game/MireHand/MireHand.ttf",
    };
    for (const char* name : required) {
        EXPECT_TRUE(fs::exists(fs::path(Paths::DataPath(name)))) << name;
    }
}

TEST(Assets, EverySoundDecodes)
{
    const std::vector<fs::path> sounds = FilesUnder(Paths::DataPath("Sounds"), {".ogg", ".mp3", ".wav"});
    ASSERT_GE(sounds.size(), 46u);
    auto system = Platform::SoundSystem::Create({.output = Platform::SoundOutput::Loopback});
    ASSERT_NE(system, nullptr);
    for (const fs::path& path : sounds) {
        Platform::SoundId id;
        // EXPECT lets the loop go on after a failure, so one run names each sound that does not
        // load.
        EXPECT_EQ(system->CreateSound(path.string(), {}, id), Platform::SoundResult::Ok) << path;
        EXPECT_GE(id.index, 0) << path;
    }
}
