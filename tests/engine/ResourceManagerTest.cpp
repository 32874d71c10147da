/*
 * Checks how the resource manager names folders, loads and caches textures, makes packaged copies
 * of models and asks for files through dialogs. Small builders put together DDS, BMP, PNG and JPEG
 * bytes in memory, the fixture writes them into a sandbox, and the tests load them back through
 * the manager. Results are judged by the returned record, the log text and captured standard
 * output, so a refusal has to give its reason as well as fail. The sandbox has to exist before the
 * manager is fetched, and a test that changes extensions.json does so between those two steps.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ResourceSandbox.h"
#include "core/Log.h"
#include "core/ResourceManager.h"
#include "platform/FileDialog.h"
#include "platform/PlatformWindow.h"
#include "platform/Paths.h"

using namespace Vantric;
using Vantric::Testing::ResourceSandbox;
namespace fs = std::filesystem;

namespace {

// Pixel format flags of the DDS header. They are bits, so the default header combines two of them:
// 0x40 | 0x1 = 0x41.
constexpr std::uint32_t alphaPixels = 0x1, fourCCFlag = 0x4, rgbFlag = 0x40;

// Packs four characters with the first in the lowest byte: "DXT1" becomes 0x31545844. Dds() writes
// integers lowest byte first, so the letters land in the file in reading order.
std::uint32_t FourCC(const char* code)
{
    return static_cast<std::uint32_t>(code[0]) | code[1] << 8 | code[2] << 16 | static_cast<std::uint32_t>(code[3]) << 24;
}

// The header fields that the tests vary. The defaults describe a valid 2 x 2 image with 32 bits
// per pixel and alpha, which needs 16 bytes of data, so a case names just the field it wants to
// change or break.
struct DdsHeader {
    std::uint32_t headerSize = 124;
    std::uint32_t width = 2;
    std::uint32_t height = 2;
    std::uint32_t formatFlags = rgbFlag | alphaPixels;
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 32;
    std::uint32_t caps2 = 0;
    std::uint32_t mipmapCount = 0;
};

// A DDS file: the header, then `data` as the image bytes.
std::string Dds(const DdsHeader& h, const std::string& data)
{
    // 4 bytes of magic plus the 124-byte header. The offsets below count from the start of the
    // file, magic included, and fields that are not written stay zero.
    std::string bytes(128, '\0');
    // Writes the value byte by byte, lowest first, so the file comes out the same whatever the
    // byte order of the machine.
    auto put = [&](std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    bytes.replace(0, 4, "DDS ");
    put(4, h.headerSize);
    // Marks caps, height, width and pixel format as present. The mipmap count flag is not among
    // them, even when a case sets a count.
    put(8, 0x1 | 0x2 | 0x4 | 0x1000);
    put(12, h.height);
    put(16, h.width);
    put(28, h.mipmapCount);
    // Size of the pixel format block that starts here. It is fixed by the format and is separate
    // from the 124 of the whole header.
    put(76, 32);
    put(80, h.formatFlags);
    put(84, h.fourCC);
    put(88, h.bitCount);
    // Channel masks for red, green, blue and alpha. Read as a little-endian integer, a pixel has
    // blue in its first byte, which is the order Solid() produces. They are written for every
    // header, including compressed ones, so the flags alone tell the cases apart.
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    put(108, 0x1000);
    put(112, h.caps2);
    return bytes + data;
}

// w x h pixels of one colour, stored as BGRA.
std::string Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    std::string data;
    for (int i = 0; i < w * h; ++i) {
        // Blue goes first and alpha is always opaque: Solid(3, 1, 10, 20, 30) repeats the bytes
        // 30, 20, 10, 255 three times.
        data += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), static_cast<char>(0xFF)};
    }
    return data;
}

// A BMP with a 40-byte info header and `dataBytes` bytes of pixels.
std::string Bmp(std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::size_t dataBytes,
                std::uint32_t compression = 0)
{
    // 14 bytes of file header plus 40 of info header. The pixel bytes follow directly, which is
    // why the data offset written below is also 54.
    std::string bytes(54, '\0');
    // Takes a size because BMP mixes field widths: the plane count and bit count are two bytes,
    // and writing four would run into the next field.
    auto put = [&](std::size_t offset, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(54 + dataBytes), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    // Width and height are signed in the format. The cast keeps the bit pattern, so a negative
    // number would be stored in two's complement.
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, bitCount, 2);
    put(30, compression, 4);
    return bytes + std::string(dataBytes, '\x40');
}

// A PNG signature and IHDR chunk claiming the size, then a little noise.
std::string Png(std::uint32_t width, std::uint32_t height)
{
    // The length is passed explicitly because the literal holds zero bytes, at which a plain C
    // string would end. The 16 bytes are the signature (8), the chunk length 13 (4) and the chunk
    // type (4).
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t value : {width, height}) {
        // PNG stores integers highest byte first, the opposite of DDS and BMP. A width of 100000
        // is written as 00 01 86 A0.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    // Bit depth, colour type, three zero fields, the CRC, then a 64-byte chunk.
    return bytes + std::string("\x08\x06\0\0\0" "\0\0\0\0" "\0\0\0\x40" "IDAT", 17) + std::string(64, '\x11');
}

// A JPEG start and one Huffman table holding `codes` codes (at most 256 fit).
std::string JpegHuffmanTable(unsigned codes)
{
    // This first byte holds the table class and number, both zero. The 16 counts and then the
    // symbols are appended to it.
    std::string table(1, '\0');
    // Spreads the codes over the 16 code lengths, at most 255 each because a count is one byte.
    // 257 codes give the counts 255, 2 and fourteen zeros. The counts can express at most 16 * 255
    // = 4080 codes, so a larger argument would leave symbols that no count covers.
    for (unsigned length = 0, left = codes; length < 16; ++length) {
        const unsigned count = std::min(left, 255u);
        table += static_cast<char>(count);
        left -= count;
    }
    table += std::string(codes, '\x01');
    // The segment length counts its own two bytes but not the marker. For 257 codes it is 2 + 1 +
    // 16 + 257 = 276, stored high byte first as 01 14.
    const std::size_t segment = 2 + table.size();
    return std::string("\xff\xd8\xff\xc4", 4) + static_cast<char>(segment >> 8) + static_cast<char>(segment & 0xFF) +
           table + "\xff\xd9";
}

// The sandbox is a member, so it is constructed before SetUp() runs and the manager is fetched
// with it already in place.
class Resources : public ::testing::Test {
protected:
    void SetUp() override { manager = ResourceManager::GetInstance(); }

    // Writes through the sandbox's path but returns the one built by Paths, which is what the
    // manager is given. Tests rely on both naming the same file.
    std::string Put(const std::string& relative, const std::string& bytes)
    {
        ResourceSandbox::Write(sandbox.Resources(relative), bytes);
        return Paths::DataPath(relative);
    }

    ResourceSandbox sandbox;
    ResourceManager* manager = nullptr;
};

}  // namespace

// Some folder types include the game title and others ignore it. An empty title falls back to
// DefaultGameTitle, and the types 16 and -1 give an empty string.
TEST(ResourceFolders, TitleNamesTheGameFolders)
{
    struct Case {
        std::string title;
        int type;
        std::string folder;
    };
    const Case cases[] = {
        {"Mirewick", 11, "Levels/Mirewick/"},
        {"", 11, "Levels/DefaultGameTitle/"},
        {"Mirewick", 0, "Data/"},
        {"Mirewick", 1, "Textures/_Engine/"},
        {"Mirewick", 2, "Textures/Mirewick/"},
        {"Mirewick", 6, "Sounds/"},
        {"Mirewick", 13, "Objects/Mirewick/"},
        {"Mirewick", 15, "Info/"},
        {"Mirewick", 16, ""},
        {"Mirewick", -1, ""},
    };
    for (const Case& c : cases) {
        ResourceSandbox sandbox(c.title);
        ResourceManager::GetInstance();
        // The data root is added only to a real folder. Without this check the unknown types would
        // be expected to return the root itself instead of an empty string.
        const std::string expected = c.folder.empty() ? std::string() : Paths::DataRoot() + c.folder;
        EXPECT_EQ(ResourceManager::GetFolder(c.type), expected) << c.title << " " << c.type;
    }
}

// The cache key is the bare file name, without its folder. Two different images called white.dds,
// one white and one red, make it visible which of them a load returns.
TEST_F(Resources, TexturesAreCachedByFileName)
{
    Put("Textures/_Engine/white.dds", Dds({}, Solid(2, 2, 255, 255, 255)));
    Put("Textures/Mirewick/white.dds", Dds({}, Solid(2, 2, 255, 0, 0)));
    auto first = std::make_shared<Texture>();
    // Starts at the opposite of the expected value, so the check below fails if the load never
    // writes the flag.
    bool cached = true;
    ASSERT_TRUE(manager->LoadTexture(first, ResourceManager::GetFolder(1) + "white.dds", &cached));
    EXPECT_FALSE(cached);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(first->aspect, 1.0f);
    EXPECT_EQ(first->pixels[0], 255);
    // Green tells the two images apart: it is 255 in the white one and 0 in the red one. The red
    // channel is 255 in both.
    EXPECT_EQ(first->pixels[1], 255) << "white";
    EXPECT_NE(Log::Text().find("Texture \"white.dds\" loaded successfully."), std::string::npos);
    // Stands in for an upload, as this test has no GL context. The number is put into the cached
    // record itself, so the second load can get 42 only from there.
    manager->textureCache.at("white.dds")->glId = 42;
    // The caller's record is a copy: what the caller does with it never
    // reaches the next user of the image.
    unsigned char* const firstPixels = first->pixels;
    first->glId = 7;
    first->pixels = nullptr;
    first->width = 99;

    auto second = std::make_shared<Texture>();
    ASSERT_TRUE(manager->LoadTexture(second, ResourceManager::GetFolder(2) + "white.dds", &cached));
    EXPECT_TRUE(cached);
    EXPECT_TRUE(second->fromCache);
    EXPECT_EQ(second->glId, 42u);
    EXPECT_EQ(second->pixels, firstPixels) << "the same file name gives the first image";
    EXPECT_EQ(second->width, 2);
    // Two loads of one file name must leave a single decoded buffer, with both records pointing to
    // it.
    EXPECT_EQ(manager->pixelBuffers.size(), 1u);
}

// Whatever the layout in the file, the pixels come out as red, green, blue, alpha. The image
// without alpha is filled up with 255: the bytes 30 20 10 in hex are blue, green, red and become
// 10 20 30 FF.
TEST_F(Resources, DecodesToRGBA)
{
    struct Case {
        const char* name;
        std::string bytes;
        int width;
        unsigned char rgba[4];
    };
    // One DXT1 block: colour 0 pure red (RGB565 0xF800), every index 0.
    const std::string redBlock("\x00\xF8\x00\x00\x00\x00\x00\x00", 8);
    const Case cases[] = {
        {"rgba.dds", Dds({.width = 3, .height = 1}, Solid(3, 1, 10, 20, 30)), 3, {10, 20, 30, 255}},
        {"rgb.dds", Dds({.width = 1, .height = 1, .formatFlags = rgbFlag, .bitCount = 24}, "\x30\x20\x10"), 1,
         {0x10, 0x20, 0x30, 255}},
        {"dxt1.dds", Dds({.width = 4, .height = 4, .formatFlags = fourCCFlag, .fourCC = FourCC("DXT1")}, redBlock),
         4, {255, 0, 0, 255}},
        {"tile.png", ResourceSandbox::Read(fs::path(VANTRIC_SOURCE_DIR) / "tests/fixtures/tile.png"), 4,
         {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        auto texture = std::make_shared<Texture>();
        ASSERT_TRUE(manager->LoadTexture(texture, Put(c.name, c.bytes), nullptr)) << c.name;
        EXPECT_EQ(texture->width, c.width) << c.name;
        // Compares the first pixel only, which is enough to show the channel order because the
        // test colours are uniform or, for the fixture, known at that place.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(texture->pixels[i], c.rgba[i]) << c.name << " channel " << i;
        }
    }
}

// Each case breaks one thing and names the words expected in the message, so an image refused for
// some other reason fails the test.
TEST_F(Resources, DamagedImagesAreReportedAndRefused)
{
    const DdsHeader rgba;
    const std::string pixels = Solid(2, 2, 1, 2, 3);
    // A whole PNG whose image data chunk claims 2 GB.
    std::string longChunk = ResourceSandbox::Read(fs::path(VANTRIC_SOURCE_DIR) / "tests/fixtures/tile.png");
    // A chunk's length is the four bytes before its type, highest byte first. 7F 00 00 00 is
    // 2130706432, the number expected in the message.
    longChunk.replace(longChunk.find("IDAT") - 4, 4, std::string("\x7f\0\0\0", 4));
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Sizes sit right at the limits where possible. An 8 x 8 DXT5 image has four blocks of 16
    // bytes, so 63 bytes is one short, and 2 x 2 pixels at 4 bytes need 16, so 15 is too. A 2 x 2
    // image has at most two mipmap levels, so 3 is refused. The 16000 x 16000 PNG passes the range
    // check but claims about a gigabyte from a file of 105 bytes.
    const Case cases[] = {
        {"short.dds", Dds(rgba, pixels).substr(0, 60), "truncated DDS header"},
        {"size.dds", Dds({.headerSize = 100}, pixels), "header size"},
        {"zero.dds", Dds({.width = 0}, pixels), "out of range"},
        {"huge.dds", Dds({.width = 9000, .height = 9000}, pixels), "out of range"},
        {"dxt2.dds", Dds({.formatFlags = fourCCFlag, .fourCC = FourCC("DXT2")}, std::string(64, '\0')),
         "compression"},
        {"cutdxt.dds", Dds({.width = 8, .height = 8, .formatFlags = fourCCFlag, .fourCC = FourCC("DXT5")},
                           std::string(63, '\0')),
         "truncated DDS image data"},
        {"cutrgba.dds", Dds(rgba, pixels.substr(0, 15)), "truncated DDS image data"},
        {"bits.dds", Dds({.formatFlags = rgbFlag, .bitCount = 32}, pixels), "pixel format"},
        {"noformat.dds", Dds({.formatFlags = 0}, pixels), "pixel format"},
        {"cube.dds", Dds({.caps2 = 0x200}, pixels), "cube"},
        {"noise.png", std::string("\x89PNG\r\n\x1a\nnot really", 18), ""},
        {"empty.png", "", ""},
        {"mips.dds", Dds({.mipmapCount = 0x7fffffff}, pixels), "mipmap count"},
        {"mips3.dds", Dds({.mipmapCount = 3}, pixels), "mipmap count"},
        {"tall.bmp", Bmp(2, 16000000, 24, 64), "out of range"},
        {"cutbmp.bmp", Bmp(64, 64, 24, 100), "truncated BMP"},
        {"rle.bmp", Bmp(2, 2, 8, 64, 1), "compression"},
        {"bits.bmp", Bmp(2, 2, 7, 64), "bit count"},
        {"wide.png", Png(100000, 1), "out of range"},
        {"claims.png", Png(16000, 16000), "does not fit"},
        {"noise.tga", std::string("\0\0\x99\0\0\0\0\0", 8), "unknown or damaged image"},
        {"chunk.png", longChunk, "chunk of 2130706432 bytes runs past the end"},
        {"codes.jpg", JpegHuffmanTable(4080), "Huffman table with 4080 codes"},
        {"codes257.jpg", JpegHuffmanTable(257), "Huffman table with 257 codes"},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty log, so a message from an earlier image cannot satisfy
        // the check.
        Log::ClearText();
        auto texture = std::make_shared<Texture>();
        const std::string path = Put(c.name, c.bytes);
        // The detailed reason goes to standard output, while the log gets only the general message
        // with the file name. Both are checked.
        testing::internal::CaptureStdout();
        const bool loaded = manager->LoadTexture(texture, path, nullptr);
        const std::string reason = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        // An empty expected reason is found in any text, so this check is what makes the cases
        // without a fixed wording say something.
        EXPECT_FALSE(reason.empty()) << c.name;
        EXPECT_EQ(texture->pixels, nullptr);
        EXPECT_NE(Log::Text().find(std::string("Texture \"") + c.name + "\" was not loaded successfully."),
                  std::string::npos);

        // It stays cached, and a second load still reports the failure.
        bool cached = false;
        auto again = std::make_shared<Texture>();
        EXPECT_FALSE(manager->LoadTexture(again, Paths::DataPath(c.name), &cached)) << c.name;
        EXPECT_TRUE(cached);
    }
    // A missing file, and truncated PNG files.
    const std::string png = ResourceSandbox::Read(fs::path(VANTRIC_SOURCE_DIR) / "tests/fixtures/tile.png");
    // A PNG ends with a 12-byte IEND chunk, so cutting 20 bytes also damages the chunk before it.
    // The 20 bytes kept in the next file stop inside IHDR, right after the width.
    Put("cutdata.png", png.substr(0, png.size() - 20));
    Put("cuthead.png", png.substr(0, 20));
    for (const std::string& path : {Paths::DataPath("absent.png"), Paths::DataPath("cutdata.png"), Paths::DataPath("cuthead.png")}) {
        testing::internal::CaptureStdout();
        const bool loaded = manager->LoadTexture(std::make_shared<Texture>(), path, nullptr);
        const std::string reason = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded) << path;
        EXPECT_FALSE(reason.empty()) << path;
    }
}

// Needs a real window and a current GL context, because the results are read back from the driver
// and not from the texture record.
TEST_F(Resources, GameTexturesAreUploadedOnce)
{
    Put("Textures/Mirewick/logo.dds", Dds({.width = 4, .height = 2}, Solid(4, 2, 0, 255, 0)));
    ASSERT_TRUE(Platform::RegisterWindowClass({0, Platform::DefWindowProc, "ResourceTest", 0}));
    Platform::WindowHandle window = Platform::CreateWindowEx(0, "ResourceTest", "gl", 0, 0, 0, 64, 64);
    ASSERT_NE(window, nullptr);
    Platform::GLContext context = Platform::CreateGLContext(window, 3, 3);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(Platform::MakeCurrent(window, context));
    // Makes GLEW load entry points without relying on the extension string, which core profile
    // contexts do not provide in the old form. It must be set before glewInit(), which in turn
    // needs the context to be current.
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), GLEW_OK);

    auto texture = std::make_shared<Texture>();
    // Takes a bare file name and finds it in the game's own texture folder, unlike LoadTexture(),
    // which is given a path.
    manager->LoadGameTexture(texture, "logo.dds");
    ASSERT_NE(texture->glId, 0u);
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, texture->glId);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    // 4 x 2 pixels at 4 bytes, 32 in all. The image is pure green, so byte 1 must be 255 and byte
    // 0 must be 0.
    unsigned char read[4 * 2 * 4] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read);
    EXPECT_EQ(read[1], 255);
    EXPECT_EQ(read[0], 0);

    auto again = std::make_shared<Texture>();
    manager->LoadGameTexture(again, "logo.dds");
    EXPECT_EQ(again->glId, texture->glId) << "a cached image is not uploaded again";

    auto missing = std::make_shared<Texture>();
    // Captured just to keep the expected failure message out of the test output. The text is
    // dropped.
    testing::internal::CaptureStdout();
    manager->LoadGameTexture(missing, "absent.dds");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(missing->glId, 0u);
    // GL keeps an error until it is asked for, so this one check also covers the calls made before
    // it, including the load of the missing file.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Taken down in reverse order: the context is released, then deleted, and the window it was
    // made for goes last.
    Platform::MakeCurrent(nullptr, nullptr);
    Platform::DeleteGLContext(context);
    Platform::DestroyWindow(window);
}

// The packaged name replaces the raw extension only when asked to and only for a matching file.
// The match ignores case, as Pot.Fbx shows, and a path with another extension such as .obj comes
// back unchanged.
TEST_F(Resources, PackagedPaths)
{
    bool replaced = false;
    EXPECT_EQ(manager->GetPackagedPath(Paths::DataPath("Models/Mirewick/Frulet.FBX"), true, &replaced),
              Paths::DataPath("Models/Mirewick/Frulet.sdata"));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(manager->GetPackagedPath(Paths::DataPath("Models/Mirewick/Frulet.FBX"), false, &replaced),
              Paths::DataPath("Models/Mirewick/Frulet.FBX"));
    EXPECT_EQ(manager->GetPackagedPath(Paths::DataPath("Models/Mirewick/Pot.obj"), true, &replaced),
              Paths::DataPath("Models/Mirewick/Pot.obj"));
    EXPECT_FALSE(replaced);

    // Holds a line break, a zero byte and 0x1A, which a text-mode or C-string copy could change or
    // stop at. The length of 14 is given so the zero byte does not end the string.
    const std::string model("binary\r\n\0data\x1a", 14);
    const std::string source = Put("Models/Mirewick/Pot.Fbx", model);
    manager->ConvertToPackaged(source);
    EXPECT_EQ(ResourceSandbox::Read(sandbox.Resources("Models/Mirewick/Pot.sdata")), model);
    EXPECT_EQ(manager->GetPackagedPath(source, true, nullptr), Paths::DataPath("Models/Mirewick/Pot.sdata"));

    // A copy that cannot be completed (the disk fills up) leaves no packaged
    // file and says so.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Lowers only the soft limit, which a process may raise again up to the hard one. 8 bytes is
    // less than the 14 of the model, so the copy breaks off partway.
    small.rlim_cur = 8;
    Log::ClearText();
    // The source is written before the limit applies, otherwise it would be cut short itself.
    const std::string big = Put("Models/Mirewick/Big.fbx", model);
    setrlimit(RLIMIT_FSIZE, &small);
    manager->ConvertToPackaged(big);
    // Put back right after the call, because the limit holds for every file the process writes.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(fs::exists(sandbox.Resources("Models/Mirewick/Big.sdata"))) << "no truncated copy";
    EXPECT_NE(Log::Text().find("is incomplete"), std::string::npos) << Log::Text();

    manager->ConvertToPackaged(Paths::DataPath("Models/Mirewick/Gone.fbx"));
    EXPECT_FALSE(fs::exists(sandbox.Resources("Models/Mirewick/Gone.sdata"))) << "no empty copy";
    EXPECT_NE(Log::Text().find("Unable to process binary file. Path: " + Paths::DataPath("Models/Mirewick/Gone.fbx")),
              std::string::npos);
}

// The source must not be truncated before it is read.
TEST(ResourceExtensions, APackagedCopyNeverReplacesItsSource)
{
    // Equal extensions make the target the source itself; on a file system
    // that ignores case ".fbx" and ".FBX" do the same.
    ResourceSandbox sandbox;
    // Written before the manager is fetched, so that it starts with these extensions. Raw and
    // packaged are the same here, which makes the target path equal to the source path.
    ResourceSandbox::Write(sandbox.Resources("Data/extensions.json"),
                           R"({"RawExtension":".FBX","EngineExtension":".FBX","MetaExtension":".meta"})");
    const std::string model("model bytes", 11);
    ResourceSandbox::Write(sandbox.Resources("Models/Mirewick/Pot.FBX"), model);
    ResourceManager* manager = ResourceManager::GetInstance();
    manager->ConvertToPackaged(Paths::DataPath("Models/Mirewick/Pot.FBX"));
    EXPECT_EQ(ResourceSandbox::Read(sandbox.Resources("Models/Mirewick/Pot.FBX")), model);
    EXPECT_NE(Log::Text().find("would replace its source"), std::string::npos);
}

TEST(ResourceExtensions, WithoutTheExtensionsFilePathsStayUnchanged)
{
    ResourceSandbox sandbox;
    // Removed before the manager is fetched, since the opening error is expected in the log
    // straight after that call.
    std::filesystem::remove(sandbox.Resources("Data/extensions.json"));
    ResourceManager* manager = ResourceManager::GetInstance();
    EXPECT_NE(Log::Text().find("extensions.json\" opening error."), std::string::npos);
    EXPECT_EQ(manager->rawExtension, "");
    // Starts as true so that the call has to clear it. With an empty raw extension no path may
    // count as a match, or names would be changed without any settings.
    bool replaced = true;
    EXPECT_EQ(manager->GetPackagedPath(Paths::DataPath("Models/Mirewick/Frulet.FBX"), true, &replaced),
              Paths::DataPath("Models/Mirewick/Frulet.FBX"));
    EXPECT_FALSE(replaced);
}

// A hook answers in place of a real dialog and notes which kind was asked for. Saving adds the
// extension if it is missing, so level becomes level.json, while prefab.json is not extended
// twice.
TEST_F(Resources, FileDialogsCanBeScripted)
{
    std::vector<Platform::FileDialogKind> asked;
    std::optional<std::string> answer = "/tmp/chosen/level";
    // Captures by reference, so changing `answer` between calls changes what the next dialog
    // returns. An empty optional means the user cancelled.
    Platform::SetFileDialogHook([&](Platform::FileDialogKind kind, const std::string&) {
        asked.push_back(kind);
        return answer;
    });
    std::string out = "unchanged";
    EXPECT_TRUE(manager->SaveFileDialog(out, "json"));
    EXPECT_EQ(out, "/tmp/chosen/level.json");
    answer = "/tmp/chosen.dir/prefab.json";
    EXPECT_TRUE(manager->SaveFileDialog(out, "json"));
    EXPECT_EQ(out, "/tmp/chosen.dir/prefab.json");
    EXPECT_TRUE(manager->OpenFileDialog(out));
    EXPECT_EQ(out, "/tmp/chosen.dir/prefab.json");

    answer.reset();  // cancelled
    out = "unchanged";
    EXPECT_FALSE(manager->OpenFileDialog(out));
    EXPECT_FALSE(manager->SaveFileDialog(out, "json"));
    // A cancelled dialog returns false and must leave the caller's path as it was.
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(asked, (std::vector<Platform::FileDialogKind>{Platform::FileDialogKind::Save,
                                                             Platform::FileDialogKind::Save,
                                                             Platform::FileDialogKind::Open,
                                                             Platform::FileDialogKind::Open,
                                                             Platform::FileDialogKind::Save}));
    // The hook refers to local variables of this test, so it has to be removed before they go out
    // of scope.
    Platform::SetFileDialogHook({});
}
