#pragma once
// Decodes image files to 8-bit RGBA after checking their headers against the
// file's real length: DDS through SOIL, every other format through the
// system's stb_image. Failure reasons go to the standard output.

#include <string>

namespace Vantric {

class ImageDecoder {
public:
    // Largest accepted width or height, and largest accepted file.
    static constexpr unsigned maxSide = 16384;
    static constexpr long long maxFileBytes = 256LL << 20;

    // The decoded pixels (release with Free), or null after printing why.
    static unsigned char* Decode(const std::string& path, int& width, int& height);
    static void Free(unsigned char* pixels);

    // Empty when `bytes` may be handed to a decoder, else the reason.
    static std::string CheckHeader(const std::string& bytes);

private:
    static std::string CheckDDS(const std::string& bytes);
    static std::string CheckPNG(const std::string& bytes);
    static std::string CheckBMP(const std::string& bytes);
    static std::string CheckJPEG(const std::string& bytes);
};

}  // namespace Vantric
