#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LoaderTargets.h"
#include "ResourceSandbox.h"

using Vantric::Testing::LoaderTargets;
using Vantric::Testing::ResourceSandbox;
namespace fs = std::filesystem;

// Every seed of the fuzz campaign and every input it found that once crashed,
// hung or made a sanitizer report goes through its loader again; in the
// sanitizer build a regression is reported here.
TEST(FuzzRegression, EveryKeptInputLoadsOrIsRefused)
{
    const fs::path corpus = fs::path(VANTRIC_SOURCE_DIR) / "tests" / "fixtures" / "fuzz";
    int inputs = 0;
    for (const std::string& kind : LoaderTargets::Kinds()) {
        ResourceSandbox sandbox;
        int ofKind = 0;
        for (const auto& entry : fs::directory_iterator(corpus / kind)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            testing::internal::CaptureStdout();
            LoaderTargets::Run(kind, bytes, entry.path().extension().string());
            testing::internal::GetCapturedStdout();
            ++ofKind;
        }
        EXPECT_GT(ofKind, 0) << kind << " has seeds";
        inputs += ofKind;
    }
    EXPECT_GT(inputs, 0);
}
