#pragma once

#include <string>
#include <vector>

#include "data/levels/LevelFile.h"

namespace tl {

// The endless line as read from its file: how pieces follow one another, what the scene
// gives the level timer, where the train starts, and the pieces. Each piece is described
// with the level format's own fields (line, junctions, crossings, signals, traffic, scenery
// ...) plus its one station; docs/endless.md describes the file.
struct EndlessPiece {
    std::string name;
    // The weather the piece may show: "none", "snow" or "rain".
    std::string effect = "none";
    // The piece as a level: stations[0] is a stand-in start platform at the piece's start
    // that the scene does not build, stations[1] the piece's station.
    LevelFile level;
};

struct EndlessFile {
    // "Random" or "Queue".
    std::string order = "Random";
    // Seconds on the level timer when the run starts.
    int seconds = 3600;
    // Where the engine stands on the start piece, metres from its start.
    float startAt = 0.0f;
    std::vector<EndlessPiece> pieces;

    // The piece the train starts on.
    static constexpr int kStartPiece = 2;
    // The zone that places the next piece stands this far into each piece: early, so that the
    // line ahead is always there to be seen, and the train starts before it on the start piece.
    static constexpr float kGenerateAt = 200.0f;
    static constexpr float kMinPieceLength = 600.0f;
    // The stand-in start platform that lets a piece be read and checked as a level.
    static constexpr float kStandInPlatform = 20.0f;
    static constexpr int kMaxPieces = 12;
};

}  // namespace tl
