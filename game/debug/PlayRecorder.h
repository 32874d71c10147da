#pragma once
// Makes a run of the game repeatable for tests. Options on the command line:
//   --seed N         seeds the game's random source and the C generator once;
//   --frame-time MS  every main-loop pass advances the clock by MS milliseconds;
//   --gate FILE      the loop holds before pass number K while FILE holds a
//                    number ≤ K; on each hold it writes the game's state to
//                    FILE.state, so a test can send input at exact passes
//                    and read what the game did; once FILE is gone the
//                    loop runs freely.
// With a seed and a frame time, the same input at the same passes gives the
// same game.

#include <cstdint>
#include <optional>
#include <string>

class PlayRecorder {
public:
    PlayRecorder(int argc, char** argv);

    // Installs the clock and the seeds; call before the engine starts.
    void Install() const;
    // The engine seeds the C generator at start-up; seed it again.
    void AfterEngineInit() const;
    // Holds at the gate, writing the state once per hold.
    void BeforePass();
    void AfterPass() { ++pass; }

    // The game's state as JSON: scene, cinematic, camera, infection, rooms
    // and Frulets.
    static std::string Snapshot(long pass);

    std::optional<std::uint32_t> seed;
    std::optional<std::uint32_t> frameMilliseconds;
    std::string gatePath;
    long pass = 0;

private:
    long ReadGate() const;
    long heldAt = -1;
};
