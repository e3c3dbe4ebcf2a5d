// The autopilot's controller: what it does with the controls for what a player sees, on a small
// level with a limit board, a loop junction, a signal and a station.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "autopilot/Controller.h"
#include "data/levels/LevelFileReader.h"
#include "data/trains/TrainDescription.h"
#include "scenes/trains/TrainTemplates.h"

namespace {

namespace fs = std::filesystem;
using tl::autopilot::Action;
using tl::autopilot::Controller;
using tl::autopilot::Observation;
using tl::autopilot::Policy;

// The completable fixture: limit 80 from 300 m and 40 from 1500 m, the loop J1 offered from
// 700 m to 895 m, the signal S1 (alert at 1150 m, breach at 1295 m) and the stop zone from
// 1820 m to 1860 m (the marker at 1855 m); a horn zone from 1000 m to 1100 m is added.
tl::LevelFile Level() {
    const auto r = tl::LevelFileReader::Load(fs::path(TRACKLINE_FIXTURE_DIR) / "levels-completable" / "completable.json");
    EXPECT_TRUE(r.ok());
    tl::LevelFile level = r.ok() ? *r.level : tl::LevelFile{};
    level.hornZones.push_back({1000.0f, 1100.0f});
    return level;
}

TEST(AutopilotController, DrivesBrakesSoundsAndSwitchesByWhatItSees) {
    const tl::LevelFile level = Level();
    // The Bullet: the fastest train, and the longest braking.
    const tl::TrainFigures bullet = tl::TrainFigures::From(TrainDescription::Read(TRACKLINE_SOURCE_DIR "/assets/trains/Train_5.json", "Train_5"));
    struct Case {
        const char* name;
        Policy policy;
        float nose;
        float speed;
        int limit;
        const char* offer;
        bool red;
        float throttle;  // below 0: anything but full power or none
        bool brake, horn;
        float swipe;
    };
    const Case cases[] = {
        {"well under the limit: full power", Policy::Careful, 400, 30, 80, "None", false, 1.0f, false, false, 0},
        {"near the limit: the slider holds just under it", Policy::Careful, 400, 76, 80, "None", false, 77.0f / 200.0f, false, false, 0},
        {"over the limit: the brake", Policy::Careful, 400, 83, 80, "None", false, 0.0f, true, false, 0},
        {"a lower limit far ahead: no brake yet", Policy::Careful, 1300, 77, 80, "None", false, 77.0f / 200.0f, false, false, 0},
        {"a lower limit close ahead: the brake", Policy::Careful, 1470, 77, 80, "None", false, 0.0f, true, false, 0},
        {"in a horn zone: the horn", Policy::Careful, 1050, 77, 80, "None", false, 77.0f / 200.0f, false, true, 0},
        {"the sign offers the loop: the swipe it asks", Policy::Careful, 750, 77, 80, "Right", false, 77.0f / 200.0f, false, false, 1},
        {"a red signal close ahead: the brake", Policy::Careful, 1250, 37, 40, "None", true, 0.0f, true, false, 0},
        {"the same signal green: on", Policy::Careful, 1250, 37, 40, "None", false, 37.0f / 200.0f, false, false, 0},
        {"at the stop marker still rolling: the brake", Policy::Careful, 1856, 2, 40, "None", false, 0.0f, true, false, 0},
        {"careless: full power over the limit, silent, through the red", Policy::Careless, 1250, 90, 40, "None", true, 1.0f, false, false, 0},
        {"careless too brakes for the station", Policy::Careless, 1800, 90, 40, "None", false, 0.0f, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Controller controller(level, bullet, c.policy);
        Observation seen;
        seen.state = "GamePlay";
        seen.nose = c.nose;
        seen.speed = c.speed;
        seen.limit = c.limit;
        seen.offer = c.offer;
        seen.red["S1"] = c.red;
        const Action a = controller.Decide(seen, 1.0f / 30.0f);
        EXPECT_NEAR(a.throttle, c.throttle, 1e-4f);
        EXPECT_EQ(a.brake, c.brake);
        EXPECT_EQ(a.horn, c.horn);
        EXPECT_EQ(a.swipe, c.swipe);
    }
}

TEST(AutopilotController, LeavesASidingAloneAndCountsItsStops) {
    tl::LevelFile level = Level();
    level.junctions[0].rejoinAt.reset();
    const tl::TrainFigures shuttle = tl::TrainFigures::From(TrainDescription::Read(TRACKLINE_SOURCE_DIR "/assets/trains/Train_1.json", "Train_1"));
    Controller controller(level, shuttle, Policy::Careful);
    Observation seen;
    seen.state = "GamePlay";
    seen.nose = 750;
    seen.speed = 30;
    seen.limit = 80;
    seen.offer = "Right";
    EXPECT_EQ(controller.Decide(seen, 1.0f / 30.0f).swipe, 0.0f) << "a siding ends at a buffer stop";
    ASSERT_TRUE(controller.NextTarget(seen).has_value());
    EXPECT_EQ(controller.NextTarget(seen)->why, "station stop");
    // Once the train has stopped at the station, nothing is left to stop for.
    seen.state = "LastStation";
    controller.Decide(seen, 1.0f / 30.0f);
    seen.state = "GamePlay";
    seen.nose = 1860;
    EXPECT_FALSE(controller.NextTarget(seen).has_value());
}

}  // namespace
