#pragma once

#include "data/FileProblem.h"
#include "data/themes/ThemeFile.h"

namespace tl {

// Checks that a theme read from a file makes a world the game can draw, and draw in time:
// colours from 0 to 1, light, haze and land within what the drawing is built for, and no more
// scattered on the land than the frame budget allows.
class ThemeValidator {
public:
    // The land reaches this far either side of the line.
    static constexpr float kLandHalfWidth = 320.0f;
    // Everything scattered on a kilometre of line, on each side: the forest, the densest
    // theme and the slowest to draw, has 470.
    static constexpr float kMaxScatterPerKm = 500.0f;
    static constexpr int kMaxScatterKinds = 16;

    static FileProblems Validate(const ThemeFile& theme);
};

}  // namespace tl
