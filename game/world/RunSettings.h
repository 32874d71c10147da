#pragma once
// What the main menu chose for the next game: its difficulty and whether
// the tutorial's cards are shown.

struct RunSettings {
    bool hardMode = false;
    bool tutorial = true;
    // The next game continues the saved one instead of starting anew.
    bool continuing = false;
};
