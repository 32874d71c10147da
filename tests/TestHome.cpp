// The player's folders (settings, logs, saves: $XDG_CONFIG_HOME,
// $XDG_STATE_HOME, $XDG_DATA_HOME) of every test, and of the programs the
// tests start, are in the build folder's test-home/, never in the home of
// whoever runs the tests. Tests that need their own set them again (the
// resource sandbox does).

#include <cstdlib>
#include <string>

namespace {

[[maybe_unused]] const bool testHome = [] {
    const std::string home = std::string(VANTRIC_BUILD_DIR) + "/test-home/";
    ::setenv("XDG_CONFIG_HOME", (home + "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "data").c_str(), 1);
    return true;
}();

}  // namespace
