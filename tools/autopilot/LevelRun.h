#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "autopilot/Controller.h"
#include "data/levels/LevelFile.h"

namespace tl {
class LineGeometry;
}

namespace tl::autopilot {

// What one run of a level came to.
struct RunReport {
    int level = 0;
    std::string train;
    Policy policy = Policy::Careful;
    bool completed = false;  // the level-complete pop-up showed
    std::string endState;    // the game's state at the end
    int stars = 0;
    int xp = 0;
    int coins = 0;
    float secondsUsed = 0.0f;
    int allowance = 0;
    float estimate = 0.0f;   // the seconds the line should take with this train, worked out without playing
    int penalties = 0;       // experience points taken away (a silent horn zone, a red signal)
    int hints = 0;           // hints answered
    std::string problem;     // why the run stopped short, when it did

    nlohmann::json ToJson() const;
    static RunReport FromJson(const nlohmann::json& j);
    // One line for people: "Level3 Train_2 careful: 3 stars, 1450 XP, 3500 coins, 201/300 s, 0 penalties".
    std::string Line() const;
};

// Plays one level through the automation driver, from the opening camera to the level-complete
// pop-up, with the controls a player has: the door buttons, the hints' OK (or the brake where a
// hint asks for it), the POWER slider, BRAKE, HORN and the switch slider. `ask` sends one
// driver command and answers the driver's reply. The level must be loaded already.
class LevelRun {
public:
    using Ask = std::function<nlohmann::json(const nlohmann::json&)>;

    LevelRun(Ask ask, const LevelFile& level, const TrainFigures& train, Policy policy);
    ~LevelRun();

    // Frames between two looks at the train; the driver's frame time decides their length.
    void SetFramesPerDecision(int frames) { frames_ = frames; }
    // Writes what the autopilot saw and did, about once a second, to `out`.
    void SetTrace(std::ostream* out) { trace_ = out; }
    RunReport Play(double frameSeconds);

private:
    nlohmann::json Ok(const nlohmann::json& command);
    nlohmann::json Get(const std::string& path);
    Observation Look();
    void Hold(const char* button, bool wanted, bool& held);

    Ask ask_;
    const LevelFile& level_;
    TrainFigures train_;
    Policy policy_;
    Controller controller_;
    int frames_ = 2;
    std::ostream* trace_ = nullptr;
    std::unique_ptr<LineGeometry> line_;
};

}  // namespace tl::autopilot
