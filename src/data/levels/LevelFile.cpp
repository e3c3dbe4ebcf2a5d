#include "data/levels/LevelFile.h"

#include <cmath>


namespace tl {

float LinePiece::Length() const {
    if (kind == Kind::Straight) return length;
    return radius * std::abs(turn) * 3.14159265358979323846f / 180.0f;
}

// The game names a career level's scene the same way (GlobalVariables::LevelSceneName).
std::string LevelFile::SceneName() const { return race ? kRaceScene : "Level" + std::to_string(level.number); }

float LevelFile::LineLength() const {
    float total = 0.0f;
    for (const LinePiece& p : line) total += p.Length();
    return total;
}

}  // namespace tl
