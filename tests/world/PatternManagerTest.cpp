/*
 * Checks how a small set of track pieces is reused to make an endless line. The fixture builds the
 * pieces and runs one frame, in which the manager keeps piece 2 at the origin and parks the
 * others. From then on a placement moves the next piece to the head of the newest one and joins
 * their rails, either by a direct call or because the train entered a generation zone. The piece
 * last placed and the piece under the train are tracked separately, since pieces are laid ahead of
 * the train.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailTrack.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "support/EngineFixture.h"
#include "world/PatternController.h"
#include "world/PatternManager.h"
#include "world/PatternScript.h"

namespace {

// With the generation zone 300 m short of the end, the next piece is laid while the train still
// has track ahead of it.
constexpr float kPieceLength = 1000.0f;

// Pieces as the endless scene has them, reduced to what placing them needs: a root with its
// track laid along +Z, a head at the track's end and a generation zone near it.
class PatternManagerTest : public EngineTest {
protected:
    // The order and the lists must be filled before the single frame at the end, because that is
    // when the manager parks the pieces and sets their zones and lights.
    void Make(int count, ePATTERN_GENERATION order) {
        manager = tl::GameObject::Create("PatternManager")->AddComponent<PatternManager>();
        manager->PatternsGeneration = order;
        for (int k = 0; k < count; ++k) {
            tl::GameObject* root = tl::GameObject::Create("Pattern_" + std::to_string(k));
            auto* piece = root->AddComponent<PatternScript>();
            tl::GameObject* track = tl::GameObject::Create("Track_0", root);
            // One straight serves as both first and last track, so the joints at either end of a
            // piece concern the same track.
            piece->firstTrack = piece->lastTrack = &track->AddComponent<tl::RailTrack>()->AddStraight(kPieceLength);
            tl::GameObject* head = tl::GameObject::Create("Head", root);
            head->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, kPieceLength));
            piece->head = head;
            tl::GameObject* zone = tl::GameObject::Create("NextPatternGenerate", root);
            zone->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, kPieceLength - 300.0f));
            zone->AddComponent<tl::BoxCollider>()->SetIsTrigger(true);
            zone->AddComponent<PatternController>();
            piece->nextPatternGenerate = zone;
            manager->Patterns.emplace_back(piece);
            tl::GameObject* light = tl::GameObject::Create("Light_" + std::to_string(k));
            manager->lights.emplace_back(light);
        }
        Frames(1);
    }
    PatternScript* Piece(int k) { return manager->Patterns[static_cast<std::size_t>(k)].get(); }
    bool ZoneOn(int k) { return Piece(k)->nextPatternGenerate->GetComponent<tl::BoxCollider>()->enabled(); }
    // The train's engine entering piece k's generation zone.
    void TrainEntersZone(int k) {
        tl::GameObject* engine = tl::GameObject::Create("Engine");
        engine->tag = "TrainDriver";
        auto* box = engine->AddComponent<tl::BoxCollider>();
        Piece(k)->nextPatternGenerate->GetComponent<PatternController>()->OnTriggerEnter(box);
    }

    PatternManager* manager = nullptr;
};

TEST_F(PatternManagerTest, TheStartPieceStaysAndEveryOtherIsParkedWithItsZoneOff) {
    Make(4, ePATTERN_GENERATION::Random);
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 at = Piece(k)->transform()->position();
        EXPECT_EQ(at, k == 2 ? glm::vec3(0.0f) : glm::vec3(PatternManager::kParkedX, 0.0f, 0.0f)) << k;
        EXPECT_EQ(ZoneOn(k), k == 2) << k;
        EXPECT_EQ(manager->lights[static_cast<std::size_t>(k)]->activeSelf(), k == 2) << k;
    }
    EXPECT_EQ(manager->nextPatternId, 2);
    EXPECT_EQ(manager->trainPatternId, 2);
}

// A lap is counted when the order wraps to piece 0, not when it returns to the start piece. From
// piece 2 the first step reaches 3 with no lap, the second wraps to 0 and counts one, and the
// sixth wraps again and counts two.
TEST_F(PatternManagerTest, AFixedOrderCyclesFromTheStartPieceAndCountsLaps) {
    Make(4, ePATTERN_GENERATION::Queue);
    struct Step {
        int next, laps;
    };
    const Step expected[] = {{3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}};
    for (const Step& step : expected) {
        manager->SetToNextPattern();
        EXPECT_EQ(manager->nextPatternId, step.next);
        EXPECT_EQ(manager->LapCount, step.laps);
    }
}

TEST_F(PatternManagerTest, RandomOrderNeverRepeatsEitherOfTheTwoMostRecentPieces) {
    struct Case {
        int pieces, placements;
    };
    for (const Case c : {Case{3, 30}, Case{4, 200}, Case{6, 400}}) {
        Make(c.pieces, ePATTERN_GENERATION::Random);
        // Seeding after the pieces are built makes the draws that follow repeatable, whatever the
        // setup drew before.
        tl::Random::InitState(11);
        // The start piece opens the record, so the first draws are checked against it as well.
        std::vector<int> run{manager->nextPatternId};
        for (int i = 0; i < c.placements; ++i) {
            manager->SetToNextPattern();
            run.push_back(manager->nextPatternId);
        }
        // Avoiding repeats would also be met by cycling through three of six pieces, so the test
        // also demands that each piece turns up.
        std::set<int> seen(run.begin(), run.end());
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.pieces)) << c.pieces << " pieces";
        for (std::size_t i = 1; i < run.size(); ++i) {
            EXPECT_NE(run[i], run[i - 1]) << c.pieces << " pieces, placement " << i;
            if (i >= 2) {
                EXPECT_NE(run[i], run[i - 2]) << c.pieces << " pieces, placement " << i;
            }
            // Three pieces leave one choice: after the first draw they come round in turn.
            if (c.pieces == 3 && i >= 3) {
                EXPECT_EQ(run[i], run[i - 3]) << "placement " << i;
            }
        }
        tl::Engine::Get().Reset();
    }
}

// Six placements over four pieces run 3, 0, 1, 2, 3, 0, so the last three reuse pieces that
// already have joints. When piece 2 is laid again, its old link on to piece 3 must be cut, or the
// rails would close into a ring.
TEST_F(PatternManagerTest, APlacedPieceRunsOnFromTheHeadOfThePieceBehind) {
    Make(4, ePATTERN_GENERATION::Queue);
    // A piece that was placed before (and so still joined to something) is joined anew.
    for (int i = 0; i < 6; ++i) {
        const int behind = manager->nextPatternId;
        manager->SetToNextPattern();
        const int placed = manager->nextPatternId;
        EXPECT_LT(glm::distance(Piece(placed)->transform()->position(), Piece(behind)->head->transform().position()), 1e-3f);
        // The joint is stored on both tracks, so both directions are checked; a link missing on
        // one side would let a train cross one way only.
        EXPECT_EQ(Piece(behind)->lastTrack->link(tl::RailEnd::End).track.get(), Piece(placed)->firstTrack.get());
        EXPECT_EQ(Piece(placed)->firstTrack->link(tl::RailEnd::Start).track.get(), Piece(behind)->lastTrack.get());
        // Nothing runs on beyond the newest piece until the next one is placed.
        EXPECT_EQ(Piece(placed)->lastTrack->link(tl::RailEnd::End).track.get(), nullptr);
    }
    // Positions add up along the line: six pieces of 1000 m after the start piece put the newest
    // one's root at z = 6000.
    EXPECT_NEAR(Piece(manager->nextPatternId)->transform()->position().z, 6.0f * kPieceLength, 1e-2f);
}

TEST_F(PatternManagerTest, AGenerationZoneFiresOnceAndIsArmedAgainWhenItsPieceIsPlacedAnew) {
    Make(3, ePATTERN_GENERATION::Queue);
    ASSERT_TRUE(ZoneOn(2));
    TrainEntersZone(2);
    EXPECT_FALSE(ZoneOn(2));
    EXPECT_EQ(manager->placedCount, 1);
    EXPECT_EQ(manager->nextPatternId, 0);
    EXPECT_TRUE(ZoneOn(0));
    // Zones 2, 0 and 1 place pieces 0, 1 and 2 in turn. The third placement brings back the piece
    // whose zone was spent first, and that zone must be on again.
    TrainEntersZone(0);
    TrainEntersZone(1);
    EXPECT_EQ(manager->nextPatternId, 2);
    EXPECT_TRUE(ZoneOn(2));
    EXPECT_EQ(manager->placedCount, 3);
}

// Laying piece 3 leaves the train on piece 2. The index and the light move on only when the train
// is reported to have entered the new piece.
TEST_F(PatternManagerTest, EnteringThePlacedPieceBringsItsLightAndMakesItThePieceUnderTheTrain) {
    Make(4, ePATTERN_GENERATION::Queue);
    manager->SetToNextPattern();
    EXPECT_EQ(manager->trainPatternId, 2);
    manager->OnTrainEnteredNextPiece();
    EXPECT_EQ(manager->trainPatternId, 3);
    EXPECT_EQ(manager->PieceUnderTrain(), Piece(3));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(manager->lights[static_cast<std::size_t>(k)]->activeSelf(), k == 3) << k;
}

TEST_F(PatternManagerTest, WeatherShowsAboutHalfTheTimeOnlyWhereThePieceHasSomeAndNeverInATunnel) {
    Make(4, ePATTERN_GENERATION::Random);
    tl::GameObject* snow = tl::GameObject::Create("Snow");
    tl::GameObject* rain = tl::GameObject::Create("Rain");
    manager->particles = {snow, rain};
    // A value is an index into the particles: 1 is rain, 0 is snow, and -1 means the piece has no
    // weather.
    manager->weatherOfPattern = {1, 1, 0, -1};
    tl::Random::InitState(5);
    int shown[4] = {0, 0, 0, 0};
    constexpr int kDraws = 2000;
    for (int piece = 0; piece < 4; ++piece) {
        for (int i = 0; i < kDraws; ++i) {
            manager->RequestToEnableEffect(piece, false);
            const int expected = manager->weatherOfPattern[static_cast<std::size_t>(piece)];
            EXPECT_FALSE(expected != 0 && snow->activeSelf());
            EXPECT_FALSE(expected != 1 && rain->activeSelf());
            shown[piece] += snow->activeSelf() || rain->activeSelf();
            // The second argument marks a tunnel. Clearing after each draw also means the next one
            // starts dark, so an effect left over from before cannot be counted.
            manager->RequestToEnableEffect(piece, true);
            ASSERT_FALSE(snow->activeSelf() || rain->activeSelf()) << "a tunnel clears the weather";
        }
    }
    // With 2000 draws the share strays by about 0.011 from chance, so a margin of 0.04 is wide
    // enough for luck and still catches a wrong probability.
    for (int piece = 0; piece < 3; ++piece) EXPECT_NEAR(shown[piece] / static_cast<double>(kDraws), 0.49, 0.04) << piece;
    EXPECT_EQ(shown[3], 0);
}

// Two pieces cannot meet the rule against the last two. The draw must still return 0 or 1, the
// valid indices of a two-piece list.
TEST_F(PatternManagerTest, TooFewPiecesForRandomOrderAreLoggedAndStillGiveAPiece) {
    Make(2, ePATTERN_GENERATION::Random);
    const int draw = manager->RequestToGenerateRandomNumber(0, 1, 2);
    EXPECT_TRUE(draw == 0 || draw == 1);
    EXPECT_TRUE(Logged("leave none to choose"));
}

}  // namespace
