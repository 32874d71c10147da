// The player's folders (settings, logs, saves: $XDG_CONFIG_HOME,
// $XDG_STATE_HOME, $XDG_DATA_HOME) of every test, and of the programs the
// tests start, are in a folder of the test process' own under the build
// folder's test-home/, never in the home of whoever runs the tests; so tests
// running side by side never read each other's settings or logs. Tests that
// need their own set them again (the resource sandbox does).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TestHome {
public:
    TestHome() : root(std::filesystem::path(VANTRIC_BUILD_DIR) / "test-home" / std::to_string(::getpid())) {
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    ~TestHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

private:
    std::filesystem::path root;
};

const TestHome testHome;

}  // namespace
