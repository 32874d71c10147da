#pragma once
// The gizmo's snapping: moves to multiples of `move`, turns to multiples of
// `turnDegrees`, scales to multiples of `scale`; held Ctrl switches it. The
// steps are the designer's, kept in editor.json in the configuration folder
// beside the editor layout.

#include <string>

#include <glm/vec3.hpp>

namespace Vantric {

struct Snapping {
    bool enabled = false;
    float move = 0.25f;
    float turnDegrees = 15.0f;
    float scale = 0.1f;

    // The ranges the Options menu offers; a value outside reads as the default.
    static constexpr float moveRange[2] = {0.01f, 100.0f};
    static constexpr float turnRange[2] = {1.0f, 180.0f};
    static constexpr float scaleRange[2] = {0.01f, 10.0f};

    bool operator==(const Snapping&) const = default;

    // <configuration folder>/editor.json.
    static std::string FilePath();
    // The file's values; defaults for a missing file, key or unusable value.
    static Snapping Read(const std::string& path);
    // Writes the values, keeping the file's other keys; false on failure.
    bool Write(const std::string& path) const;

    // `value` rounded to multiples of `step`, when snapping.
    static glm::vec3 Snapped(const glm::vec3& value, float step, bool snapping);
};

}  // namespace Vantric
