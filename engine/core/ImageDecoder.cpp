/*
 * Turns an image file into RGBA pixels, refusing it before decoding when its header claims more
 * than the file can hold. Decode reads the whole file into a string, CheckHeader picks a check by
 * the leading bytes, and only then does SOIL or stb_image see the data. A check answers with an
 * empty string to accept or with the reason to refuse, which Decode prints before returning null.
 * DDS, PNG and BMP are settled by their own check, while JPEG and unrecognised data must also pass
 * stb_image's header parser.
 */
#include "core/ImageDecoder.h"

#include <SOIL/SOIL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "core/DiskFile.h"

// The system's stb_image, compiled here with internal linkage: SOIL exports
// an old copy of the same functions under the same names.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// Has to be defined before the include below to take effect. It equals ImageDecoder::maxSide;
// change both together, or the checks and the decoder will disagree on which sizes are allowed.
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Vantric {

namespace {

// Little-endian, as DDS and BMP store numbers. Like the other readers here it does no bounds
// check, so callers must first make sure that `at` plus the field's width lies inside the string.
// The bytes 7c 00 00 00 give 124.
std::uint32_t Read32(const std::string& bytes, std::size_t at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint32_t Read32BigEndian(const std::string& bytes, std::size_t at)
{
    // Reading through unsigned char keeps bytes of 0x80 and above from being sign-extended into
    // the higher bits.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | static_cast<std::uint32_t>(b[3]);
}

std::uint16_t Read16BigEndian(const std::string& bytes, std::size_t at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

std::uint16_t Read16(const std::string& bytes, std::size_t at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

// Puts the first character in the lowest byte, so the result compares directly with a tag fetched
// by Read32: 'D', 'X', 'T', '1' gives 0x31545844.
constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 | static_cast<std::uint32_t>(c) << 16 |
           static_cast<std::uint32_t>(d) << 24;
}

bool StartsWith(const std::string& bytes, const char* magic, std::size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

std::string SizeOutOfRange(const char* format, std::uint64_t width, std::uint64_t height)
{
    return std::string(format) + " size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
}

// Takes 64 bits so that a negative size cast to unsigned becomes a huge number and fails the upper
// bound.
bool SideInRange(std::uint64_t side) { return side > 0 && side <= ImageDecoder::maxSide; }

}  // namespace

// SOIL trusts DDS headers: a short file is read past its end, a huge size
// overflows its allocation and a huge mipmap count loops for minutes. Only
// headers it handles safely pass.
std::string ImageDecoder::CheckDDS(const std::string& bytes)
{
    // The 4-byte magic and the 124-byte header make 128. Past this test every fixed offset read
    // below, the last being 112, is inside the string.
    if (bytes.size() < 128) {
        return "truncated DDS header";
    }
    if (Read32(bytes, 4) != 124) {
        return "DDS header size is not 124";
    }
    const std::uint32_t height = Read32(bytes, 12);
    const std::uint32_t width = Read32(bytes, 16);
    if (width == 0 || height == 0 || width > 8192 || height > 8192) {
        return SizeOutOfRange("DDS", width, height);
    }
    const std::uint32_t mipmapCount = Read32(bytes, 28);
    int levels = 1;
    // Counts the halvings of the longer side down to 1, plus the full-size level: 256x64 gives 8
    // halvings and so 9 levels. A mipmap count of 0 also passes the test that follows.
    for (std::uint32_t side = width > height ? width : height; side > 1; side /= 2) {
        ++levels;
    }
    if (mipmapCount > static_cast<std::uint32_t>(levels)) {
        return "DDS mipmap count " + std::to_string(mipmapCount) + " exceeds the image's " + std::to_string(levels) +
               " levels";
    }
    const std::uint32_t formatFlags = Read32(bytes, 80);
    const std::uint32_t fourCC = Read32(bytes, 84);
    const std::uint32_t bitCount = Read32(bytes, 88);
    const std::uint32_t caps2 = Read32(bytes, 112);
    constexpr std::uint32_t alphaPixels = 0x1, hasFourCC = 0x4, rgb = 0x40, cubeMap = 0x200;
    if (caps2 & cubeMap) {
        return "DDS cube maps are not supported";
    }
    std::uint64_t topLevel = 0;
    if (formatFlags & hasFourCC) {
        // Compressed data is stored in 4x4 blocks, and a partly covered block takes its full size.
        // A 10x5 image needs 3 x 2 = 6 blocks: 48 bytes as DXT1, 96 as DXT3 or DXT5.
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
        const std::uint32_t pixelBytes = (formatFlags & alphaPixels) ? 4 : 3;
        if (bitCount != pixelBytes * 8) {
            return "unsupported DDS pixel format";
        }
        topLevel = static_cast<std::uint64_t>(width) * height * pixelBytes;
    } else {
        return "unsupported DDS pixel format";
    }
    // Only the full-size level is required to be present; smaller mipmap levels are not counted in
    // topLevel.
    if (bytes.size() < 128 + topLevel) {
        return "truncated DDS image data";
    }
    return {};
}

std::string ImageDecoder::CheckPNG(const std::string& bytes)
{
    // Signature, then the IHDR chunk: length 13, type, width, height.
    if (bytes.size() < 8 + 8 + 13 + 4 || Read32BigEndian(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0) {
        return "truncated PNG header";
    }
    // The size starts at 16, after the 8-byte signature, the chunk's 4-byte length and its 4-byte
    // type. The test above guarantees the 33 bytes up to the end of this chunk.
    const std::uint32_t width = Read32BigEndian(bytes, 16);
    const std::uint32_t height = Read32BigEndian(bytes, 20);
    if (!SideInRange(width) || !SideInRange(height)) {
        return SizeOutOfRange("PNG", width, height);
    }
    // Deflate packs at most about 1032 bytes into one; a picture claiming
    // more than that cannot be in the file.
    constexpr std::uint64_t deflateRatio = 1032;
    if (static_cast<std::uint64_t>(width) * height > bytes.size() * deflateRatio) {
        return "PNG size " + std::to_string(width) + "x" + std::to_string(height) + " does not fit the file";
    }
    // The decoder sizes its buffer from each chunk's length before reading it.
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint64_t length = Read32BigEndian(bytes, at);
        // A chunk is 12 bytes of length, type and checksum around its data. The 64-bit length
        // keeps this sum from wrapping even for a claimed 0xffffffff bytes.
        if (at + 12 + length > bytes.size()) {
            return "PNG chunk of " + std::to_string(length) + " bytes runs past the end of the file";
        }
        if (bytes.compare(at + 4, 4, "IEND") == 0) {
            break;
        }
        // Advances by at least 12 even for an empty chunk, so the walk ends.
        at += 12 + length;
    }
    return {};
}

std::string ImageDecoder::CheckBMP(const std::string& bytes)
{
    // The 14-byte file header plus 16 bytes covers every field of the short, 12-byte info header;
    // the longer form is tested again before its fields are read.
    if (bytes.size() < 14 + 16) {
        return "truncated BMP header";
    }
    const std::uint32_t infoSize = Read32(bytes, 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned bitCount = 0;
    std::uint32_t compression = 0;
    if (infoSize == 12) {
        width = Read16(bytes, 18);
        height = static_cast<std::int16_t>(Read16(bytes, 20));
        // The short header has no compression field, so compression stays 0 and the data counts as
        // uncompressed.
        bitCount = Read16(bytes, 24);
    } else if (infoSize >= 40 && bytes.size() >= 14 + 40) {
        width = static_cast<std::int32_t>(Read32(bytes, 18));
        height = static_cast<std::int32_t>(Read32(bytes, 22));
        bitCount = Read16(bytes, 28);
        compression = Read32(bytes, 30);
    } else {
        return "unsupported BMP header";
    }
    // A negative height marks rows stored from the top down; only its magnitude matters here. In
    // 64 bits even -2147483648 can be negated without overflow.
    height = height < 0 ? -height : height;
    if (width <= 0 || !SideInRange(static_cast<std::uint64_t>(width)) || !SideInRange(static_cast<std::uint64_t>(height))) {
        return SizeOutOfRange("BMP", static_cast<std::uint64_t>(width < 0 ? 0 : width), static_cast<std::uint64_t>(height));
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        return "unsupported BMP bit count " + std::to_string(bitCount);
    }
    // 0 is plain pixels and 3 is plain pixels with channel masks. Run-length encoded data is
    // refused, since the row size computed below holds only for unpacked rows.
    if (compression != 0 && compression != 3) {
        return "unsupported BMP compression";
    }
    // Rows are padded to a multiple of 4 bytes. Five pixels at 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes for 15 bytes of colour.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    if (bytes.size() < 14 + infoSize + rowBytes * static_cast<std::uint64_t>(height)) {
        return "truncated BMP image data";
    }
    return {};
}

// stb_image trusts a Huffman table's code counts: more than 256 codes write
// past its tables. Walks the segments, and the scans' data for the markers
// inside, and checks every table as the decoder will read it.
std::string ImageDecoder::CheckJPEG(const std::string& bytes)
{
    constexpr unsigned char defineHuffmanTables = 0xc4, endOfImage = 0xd9;
    constexpr unsigned maxCodes = 256;
    // Starts behind the two-byte start marker that CheckHeader has matched.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        // The excluded codes have no length field after them, so reading one would send the walk
        // to an arbitrary place.
        const bool segment = static_cast<unsigned char>(bytes[at]) == 0xff && marker != 0xff && marker != 0 &&
                             marker != 0x01 && (marker < 0xd0 || marker > 0xd7);
        if (!segment) {
            ++at;  // scan data, a stuffed byte, a fill byte or a restart marker
            continue;
        }
        if (marker == endOfImage) {
            break;
        }
        // The length includes its own two bytes but not the marker's. Hence the 2 taken off for
        // the tables and the 2 added when stepping to the next segment.
        const std::size_t length = Read16BigEndian(bytes, at + 2);
        if (marker == defineHuffmanTables) {
            // One segment may hold several tables, each made of an id byte, 16 counts and one byte
            // per code. With length 31, 29 bytes remain, which one table of 12 codes uses up
            // exactly (17 + 12). Signed, because a table that claims more than is left takes it
            // below zero and must end the loop.
            long remaining = static_cast<long>(length) - 2;
            std::size_t table = at + 4;
            while (remaining > 0 && table < bytes.size()) {
                // The decoder reads zeros past the end of the file.
                unsigned codes = 0;
                for (std::size_t i = table + 1; i <= table + 16 && i < bytes.size(); ++i) {
                    codes += static_cast<unsigned char>(bytes[i]);
                }
                if (codes > maxCodes) {
                    return "JPEG Huffman table with " + std::to_string(codes) + " codes";
                }
                remaining -= static_cast<long>(17 + codes);
                table += 17 + codes;
            }
        }
        at += 2 + length;
    }
    return {};
}

std::string ImageDecoder::CheckHeader(const std::string& bytes)
{
    if (StartsWith(bytes, "DDS ", 4)) {
        return CheckDDS(bytes);
    }
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) {
        return CheckPNG(bytes);
    }
    if (StartsWith(bytes, "BM", 2)) {
        return CheckBMP(bytes);
    }
    if (StartsWith(bytes, "\xff\xd8", 2)) {
        // Comes before stb_image's header parser below, because that parser already reads the
        // Huffman tables that precede the frame header. An accepted JPEG falls through to it for
        // its size check.
        if (const std::string refused = CheckJPEG(bytes); !refused.empty()) {
            return refused;
        }
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The length is passed as an int, so callers other than Decode must keep `bytes` below 2 GiB.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                               &height, &channels)) {
        return std::string("unknown or damaged image: ") + stbi_failure_reason();
    }
    if (!SideInRange(static_cast<std::uint64_t>(width)) || !SideInRange(static_cast<std::uint64_t>(height))) {
        return SizeOutOfRange("image", static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    }
    return {};
}

// On success the buffer holds width * height * 4 bytes and belongs to the caller. Use width and
// height only when the result is not null.
unsigned char* ImageDecoder::Decode(const std::string& path, int& width, int& height)
{
    std::string bytes;
    if (const std::string error = DiskFile::ReadAll(path, maxFileBytes, bytes); !error.empty()) {
        std::cout << error << '\n';
        return nullptr;
    }
    if (const std::string refused = CheckHeader(bytes); !refused.empty()) {
        std::cout << refused << '\n';
        return nullptr;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Fits, because ReadAll was given the 256 MiB limit.
    const int size = static_cast<int>(bytes.size());
    int channels = 0;
    unsigned char* pixels = nullptr;
    if (StartsWith(bytes, "DDS ", 4)) {
        pixels = SOIL_load_image_from_memory(data, size, &width, &height, &channels, SOIL_LOAD_RGBA);
        if (pixels == nullptr) {
            std::cout << SOIL_last_result() << '\n';
        }
    } else {
        // The final 4 forces RGBA output whatever the file holds; `channels` receives the file's
        // own count and is not used.
        pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
        if (pixels == nullptr) {
            std::cout << stbi_failure_reason() << '\n';
        }
    }
    return pixels;
}

// Both decoders allocate with malloc.
void ImageDecoder::Free(unsigned char* pixels) { std::free(pixels); }

}  // namespace Vantric
