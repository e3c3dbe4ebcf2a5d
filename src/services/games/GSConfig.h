#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "services/games/GamesIds.h"

// The games service account's ids (GamesIds), and the entry points for reporting a score or unlocking
// one of the first ten achievements. The menu scene holds one.
class GSConfig : public tl::Component {
public:
    static inline const std::string& LeaderBoardID = GamesIds::LeaderBoardID;
    static inline const std::array<std::string, 15>& ACH = GamesIds::ACH;
    static inline const std::string& ACH_1 = GamesIds::ACH[0];
    static inline const std::string& ACH_2 = GamesIds::ACH[1];
    static inline const std::string& ACH_3 = GamesIds::ACH[2];
    static inline const std::string& ACH_4 = GamesIds::ACH[3];
    static inline const std::string& ACH_5 = GamesIds::ACH[4];
    static inline const std::string& ACH_6 = GamesIds::ACH[5];
    static inline const std::string& ACH_7 = GamesIds::ACH[6];
    static inline const std::string& ACH_8 = GamesIds::ACH[7];
    static inline const std::string& ACH_9 = GamesIds::ACH[8];
    static inline const std::string& ACH_10 = GamesIds::ACH[9];
    static inline const std::string& ACH_11 = GamesIds::ACH[10];
    static inline const std::string& ACH_12 = GamesIds::ACH[11];
    static inline const std::string& ACH_13 = GamesIds::ACH[12];
    static inline const std::string& ACH_14 = GamesIds::ACH[13];
    static inline const std::string& ACH_15 = GamesIds::ACH[14];

    // The collected-object counters, kept under "objCollectedCount".
    static inline std::vector<std::int32_t> objCollectList = std::vector<std::int32_t>(18, 0);
    static inline tl::Ref<GSConfig> obj;

    void Awake() override;
    // Takes the stored counters when there are any, else stores the current ones.
    void Start() override;

    // Posts `score` to the game's score board.
    static void SubmitScore(std::int64_t score);
    // Unlocks the n-th of ACH_1 to ACH_10; other n do nothing.
    static void Ach_unlock(int n);
};
