#pragma once

#include <array>
#include <string>

// The game's ids with the games service account: its two boards and its achievements, as the
// account's configuration names them (18 characters each), and the ids by which the call
// dispatcher names the achievement slots.
class GamesIds {
public:
    GamesIds() = delete;

    static inline const std::string LeaderBoardID = "trackline_board_01";
    // The board the game's scores go to.
    static inline const std::string ScoreBoardID = "trackline_stars_01";
    static inline const std::array<std::string, 15> ACH = {
        "trackline_ach_0001", "trackline_ach_0002", "trackline_ach_0003", "trackline_ach_0004", "trackline_ach_0005",
        "trackline_ach_0006", "trackline_ach_0007", "trackline_ach_0008", "trackline_ach_0009", "trackline_ach_0010",
        "trackline_ach_0011", "trackline_ach_0012", "trackline_ach_0013", "trackline_ach_0014", "trackline_ach_0015"};

    // The dispatcher's id of achievement slot `slot` (1 to 30).
    static std::string SlotId(int slot) { return "trackline_achievement_" + std::to_string(slot); }
};
