#pragma once
// The engine's file loaders as fuzz targets: each kind writes the input where
// its loader reads and runs the loader. Used by the fuzz driver (one process
// per input) and by the regression test that replays the kept inputs. The
// data folder ($MIREWICK_DATA) must be a throw-away resource tree.

#include <string>
#include <vector>

namespace Vantric::Testing {

class LoaderTargets {
public:
    // "scene", "object", "prefab", "config", "image", "model", "sound".
    static const std::vector<std::string>& Kinds();
    // Runs the loader of `kind` on `bytes`; `extension` (with its dot) is the
    // file name's extension, which the image, model and sound loaders use.
    static void Run(const std::string& kind, const std::string& bytes, const std::string& extension);
};

}  // namespace Vantric::Testing
