// Feeds mutated inputs to the engine's real loaders in child processes and
// keeps every input that crashes, hangs (more than 10 s) or makes
// a sanitizer report. Build it with -DVANTRIC_SANITIZE=ON; run it through
// scripts/fuzz.sh.
//
//   vantric_fuzz <seeds> <findings> [inputs per kind] [seconds per kind] [kinds...]
//
// <seeds> holds one folder per loader kind (scene, object, prefab, config,
// image, model, sound) with the seed files; findings go to <findings>/<kind>/
// as crash-<n><extension> with the child's output beside it.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "LoaderTargets.h"

namespace fs = std::filesystem;
using Vantric::Testing::LoaderTargets;

namespace {

constexpr unsigned hangSeconds = 10;
constexpr std::size_t batchSize = 50;
constexpr int progressEvery = 1000;

struct Seed {
    std::string bytes;
    std::string extension;
};

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Mutations that reach past a parser's first checks: byte flips and
// interesting values, cuts and copies of ranges, and, for text, numbers and
// strings swapped for values that stress counts, ranges and paths.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random(seed) {}

    std::string Mutate(std::string bytes, bool text)
    {
        const int steps = 1 + Pick(4);
        for (int i = 0; i < steps; ++i) {
            if (text && Pick(2) == 0) {
                MutateText(bytes);
            } else {
                MutateBytes(bytes);
            }
        }
        return bytes;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    std::size_t Position(const std::string& bytes) { return bytes.empty() ? 0 : static_cast<std::size_t>(Pick(static_cast<int>(bytes.size()))); }

    void MutateBytes(std::string& bytes)
    {
        static const unsigned char interesting[] = {0, 1, 0x7f, 0x80, 0xff, 0xfe, 0x10, 0x40};
        if (bytes.empty()) {
            bytes.push_back(static_cast<char>(Pick(256)));
            return;
        }
        const std::size_t at = Position(bytes);
        switch (Pick(7)) {
        case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << Pick(8))); break;
        case 1: bytes[at] = static_cast<char>(interesting[Pick(sizeof interesting)]); break;
        case 2: {  // a 32-bit field set to an extreme
            static const unsigned values[] = {0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0x00ffffffu, 65536u};
            const unsigned value = values[Pick(7)];
            for (int b = 0; b < 4 && at + static_cast<std::size_t>(b) < bytes.size(); ++b) {
                bytes[at + static_cast<std::size_t>(b)] = static_cast<char>((value >> (8 * b)) & 0xff);
            }
            break;
        }
        case 3: bytes.resize(at); break;
        case 4: bytes.erase(at, static_cast<std::size_t>(1 + Pick(64))); break;
        case 5: {
            const std::size_t length = std::min<std::size_t>(bytes.size() - at, static_cast<std::size_t>(1 + Pick(256)));
            bytes.insert(Position(bytes), bytes.substr(at, length));
            break;
        }
        default: bytes.insert(at, static_cast<std::size_t>(1 + Pick(16)), static_cast<char>(Pick(256))); break;
        }
    }

    void MutateText(std::string& text)
    {
        static const char* const numbers[] = {"1e308", "-1e308", "2147483648", "-2147483649", "4294967296", "-1", "0",
                                              "1e-320", "300000", "1000000000", "0.5", "99999999999999999999"};
        static const char* const strings[] = {"\"\"", "\".\"", "\"..\"", "\"../../../../dev/zero\"", "\"/dev/zero\"",
                                              "\"a/b\"", "\"C:\\\\x\"", "\"Tree.json\"", "\"\\u0000\""};
        const std::size_t at = Position(text);
        switch (Pick(4)) {
        case 0: {  // a number
            const std::size_t start = text.find_first_of("-0123456789", at);
            if (start == std::string::npos) {
                return;
            }
            const std::size_t end = text.find_first_not_of("-+.eE0123456789", start);
            text.replace(start, (end == std::string::npos ? text.size() : end) - start, numbers[Pick(12)]);
            break;
        }
        case 1: {  // a string
            const std::size_t start = text.find('"', at);
            const std::size_t end = start == std::string::npos ? start : text.find('"', start + 1);
            if (end == std::string::npos) {
                return;
            }
            text.replace(start, end - start + 1, strings[Pick(9)]);
            break;
        }
        case 2: {  // an object or array element copied many times
            const std::size_t start = text.find('{', at);
            const std::size_t end = start == std::string::npos ? start : text.find('}', start);
            if (end == std::string::npos) {
                return;
            }
            const std::string element = text.substr(start, end - start + 1) + ",";
            std::string copies;
            for (int i = 0, n = 1 + Pick(200); i < n; ++i) {
                copies += element;
            }
            text.insert(start, copies);
            break;
        }
        default: {  // deep nesting
            const int depth = 1 + Pick(100000);
            text.insert(at, std::string(static_cast<std::size_t>(depth), Pick(2) ? '[' : '{'));
            break;
        }
        }
    }

    std::mt19937 random;
};

struct Input {
    std::string bytes;
    std::string extension;
};

struct Failure {
    std::size_t index = 0;  // into the batch
    std::string what;       // empty when the whole batch loaded cleanly
};

// Runs a batch of inputs in one child process (a fork per input costs more
// than most loads). Before each input the child notes its index in shared
// memory, empties its log and re-arms the hang alarm, so a crash, a hang or
// a sanitizer report names the input that caused it.
Failure RunChild(const std::string& kind, const std::vector<Input>& batch, const fs::path& log)
{
    auto* current = static_cast<std::size_t*>(
        ::mmap(nullptr, sizeof(std::size_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    *current = 0;
    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            std::fflush(nullptr);
            if (::ftruncate(out, 0) == 0) {
                ::lseek(out, 0, SEEK_SET);
            }
            *current = i;
            ::alarm(hangSeconds);
            LoaderTargets::Run(kind, batch[i].bytes, batch[i].extension);
        }
        std::fflush(nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Failure failure{*current, {}};
    ::munmap(current, sizeof(std::size_t));
    if (WIFSIGNALED(status)) {
        failure.what = WTERMSIG(status) == SIGALRM ? "hang" : "signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        failure.what = "exit " + std::to_string(WEXITSTATUS(status));
    }
    return failure;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: vantric_fuzz <seeds> <findings> [inputs per kind] [seconds per kind] [kinds...]\n";
        return 2;
    }
    const fs::path seeds = fs::absolute(argv[1]);
    const fs::path findings = fs::absolute(argv[2]);
    const int inputs = argc > 3 ? std::stoi(argv[3]) : 10000;
    const int seconds = argc > 4 ? std::stoi(argv[4]) : 3600;
    std::vector<std::string> kinds(argv + std::min(argc, 5), argv + argc);
    if (kinds.empty()) {
        kinds = LoaderTargets::Kinds();
    }

    int failures = 0;
    for (const std::string& kind : kinds) {
        std::vector<Seed> corpus;
        for (const auto& entry : fs::directory_iterator(seeds / kind)) {
            corpus.push_back({Read(entry.path()), entry.path().extension().string()});
        }
        if (corpus.empty()) {
            std::cerr << kind << ": no seeds\n";
            continue;
        }
        const bool text = kind == "scene" || kind == "object" || kind == "prefab" || kind == "config";
        fs::create_directories(findings / kind);
        const fs::path log = findings / kind / "last.log";
        Mutator mutator(static_cast<unsigned>(std::hash<std::string>{}(kind)));
        const auto start = std::chrono::steady_clock::now();
        int ran = 0;
        int found = 0;
        int nextReport = progressEvery;
        std::vector<Input> batch;
        while (ran < inputs && std::chrono::steady_clock::now() - start <= std::chrono::seconds(seconds)) {
            for (int n = ran + static_cast<int>(batch.size()); n < inputs && batch.size() < batchSize; ++n) {
                const Seed& seed = corpus[static_cast<std::size_t>(n) % corpus.size()];
                batch.push_back({n < static_cast<int>(corpus.size()) ? seed.bytes : mutator.Mutate(seed.bytes, text),
                                 seed.extension});
            }
            const Failure failure = RunChild(kind, batch, log);
            if (failure.what.empty()) {
                ran += static_cast<int>(batch.size());
                batch.clear();
            } else {
                const int index = ran + static_cast<int>(failure.index);
                const Input& input = batch[failure.index];
                const std::string name = "crash-" + std::to_string(index);
                std::ofstream(findings / kind / (name + input.extension), std::ios::binary) << input.bytes;
                fs::rename(log, findings / kind / (name + ".log"));
                std::cout << kind << " input " << index << ": " << failure.what << " -> "
                          << (findings / kind / name).string() << input.extension << std::endl;
                ++found;
                // The rest of the batch runs in the next child.
                ran = index + 1;
                batch.erase(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(failure.index) + 1);
            }
            if (ran >= nextReport) {
                std::cout << kind << ": " << ran << " inputs" << std::endl;
                nextReport += progressEvery;
            }
        }
        fs::remove(log);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << kind << ": " << ran << " inputs in " << static_cast<int>(elapsed) << " s, " << found
                  << " findings" << std::endl;
        failures += found;
    }
    return failures == 0 ? 0 : 1;
}
