#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/levels/DrivingEstimate.h"
#include "data/levels/LevelFile.h"

namespace tl::autopilot {

// How the autopilot drives: as a careful player who keeps to every rule, or as a careless one
// who runs at full throttle, never sounds the horn and ignores the signals (it still brakes for
// the stations, or it could never finish).
enum class Policy { Careful, Careless };

using tl::MetresPerSecond;
using tl::ShownSpeed;
using tl::TrainFigures;

// What a player sees at one moment: the game's state, where the train's nose is along the
// line, the speedometer, the limit board passed last, the switch on offer, the signals.
struct Observation {
    std::string state;          // GlobalVariables.mGameState's name
    float nose = 0.0f;          // metres along the line
    float speed = 0.0f;         // the speedometer
    // How fast the train moves, metres per second: the speedometer shows nothing below 2.2 m/s,
    // yet a train still rolling that fast has not stopped. Below 0: taken from the speedometer.
    float metresPerSecond = -1.0f;
    int limit = 0;              // the limit in force
    std::string offer = "None"; // the swipe the switch slider asks for: None, Left or Right
    // Whether each signal of the level (by its id) shows red now.
    std::map<std::string, bool> red;
};

// The player's controls for the next moment.
struct Action {
    float throttle = 0.0f;  // the POWER slider, 0 to 1
    bool brake = false;     // BRAKE held
    bool horn = false;      // HORN held
    float swipe = 0.0f;     // the switch slider pushed: -1 left, 1 right, 0 left alone
};

// A plain controller of the train's observable state: it keeps under the limit in force and
// the limits ahead with a braking curve, stops at red signals and in each station's stop zone,
// sounds the horn through the horn zones and follows the switch sign onto the routes that
// rejoin the line. The level file tells it where the boards, zones, signals and platforms
// stand, as the line side tells a driver; nothing in it is particular to one level.
class Controller {
public:
    Controller(const LevelFile& level, const TrainFigures& train, Policy policy);

    // The controls for the next `seconds` of play.
    Action Decide(const Observation& seen, float seconds);

    // The point the nose aims to stop at, in metres, and why (for the log); none when the
    // line ahead is clear to its end.
    struct Target {
        float at = 0.0f;
        float speed = 0.0f;  // metres per second to be down to at `at`
        std::string why;
    };
    std::optional<Target> NextTarget(const Observation& seen) const;

    // Keep this far under a limit: the speedometer cuts to whole numbers and the drive adds a
    // little after its cap.
    static constexpr float kLimitMargin = 3.0f;
    // Below the speed wanted by more than this, the autopilot pulls with full power.
    static constexpr float kPullBand = 4.0f;
    // Stop this far short of a red signal's breach zone.
    static constexpr float kSignalGap = 6.0f;
    // Metres of slack in every braking decision, for the decision interval and the zones' ends.
    static constexpr float kBrakeSlack = 2.0f;

private:
    struct Stop {
        float marker = 0.0f;   // where the nose aims
        float zoneFrom = 0.0f;
        float zoneTo = 0.0f;
    };
    float CruiseSpeed(const Observation& seen) const;
    int LimitAt(float at, int current) const;

    const LevelFile& level_;
    TrainFigures train_;
    Policy policy_;
    std::vector<Stop> stops_;
    std::vector<LineStretch> hornZones_;
    std::size_t nextStop_ = 0;
    bool wasStation_ = false;
    float brakeHeld_ = 0.0f;  // seconds the brake has been held without a break
    bool stopping_ = false;   // braking along the curve for a target
};

}  // namespace tl::autopilot
