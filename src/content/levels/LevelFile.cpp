/*
 * Measures a level's line piece by piece and names its scene from the level number.
 */
#include "content/levels/LevelFile.h"

#include <cmath>

#include "core/GlobalVariables.h"

namespace tl {

float LinePiece::Length() const {
    if (kind == Kind::Straight) return length;
    // Arc length; the sign of turn is dropped, so radius 100 and turn -90 give about 157.1.
    return radius * std::abs(turn) * 3.14159265358979323846f / 180.0f;
}

std::string LevelFile::SceneName() const { return GlobalVariables::LevelSceneName(level._LevelNo); }

float LevelFile::LineLength() const {
    float total = 0.0f;
    for (const LinePiece& p : line) total += p.Length();
    return total;
}

}  // namespace tl
