#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/EnumNames.h"

namespace tl {

// One sound started on a player, as the audio system keeps it for tests and the automation
// driver: which clip on which player, when it started and stopped (unscaled seconds and
// frame), and how it was played. Pitch, volume and pause follow the player while it sounds.
struct AudioPlay {
    enum class End { Playing, Stopped, Finished };

    std::uint64_t voice = 0;
    std::string player;          // the player's object name
    std::uint64_t playerId = 0;  // the player's instance id
    std::string clip;
    bool oneShot = false;
    double startTime = 0.0;
    std::int64_t startFrame = 0;
    double endTime = -1.0;  // -1 while it plays
    End end = End::Playing;
    float pitch = 1.0f;
    float volume = 1.0f;  // the player's volume times the one-shot's scale; 0 while muted
    bool loop = false;
    bool paused = false;
};

}  // namespace tl

TL_ENUM_NAMES(tl::AudioPlay::End, {tl::AudioPlay::End::Playing, "Playing"}, {tl::AudioPlay::End::Stopped, "Stopped"},
              {tl::AudioPlay::End::Finished, "Finished"})
