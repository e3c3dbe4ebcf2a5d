/*
 * Plays one level through a function that takes JSON commands and returns JSON answers, and sums
 * the run up in a report that can be sent between processes as JSON. Play first gets the level
 * through its opening, then repeats one cycle: Look reads the game into an Observation, the
 * controller decides, changed controls are sent, and the game steps on by frames_ frames. Commands
 * that must succeed go through Ok, which throws, and Play turns the exception into the report's
 * problem; commands the game may refuse go straight to ask_. Look measures along line_, which Play
 * builds, so it cannot run earlier.
 */
#include "autopilot/LevelRun.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "data/levels/LineGeometry.h"

namespace tl::autopilot {
namespace {

using Json = nlohmann::json;

const char* PolicyName(Policy p) { return p == Policy::Careful ? "careful" : "careless"; }

// A driver answer's value as a number, 0 when it is missing or of another kind.
double Number(const Json& j) { return j.is_number() ? j.get<double>() : 0.0; }

}  // namespace

Json RunReport::ToJson() const {
    return Json{{"level", level},         {"train", train},           {"policy", PolicyName(policy)},
                {"completed", completed}, {"endState", endState},     {"stars", stars},
                {"xp", xp},               {"coins", coins},           {"secondsUsed", secondsUsed},
                {"allowance", allowance}, {"estimate", estimate},   {"penalties", penalties},   {"hints", hints},
                {"problem", problem}};
}

// Reads back what ToJson writes, so the keys of the two must match. A missing key leaves its
// default, but a key holding the wrong kind of value throws. Any policy text other than "careless"
// reads as careful.
RunReport RunReport::FromJson(const Json& j) {
    RunReport r;
    r.level = j.value("level", 0);
    r.train = j.value("train", std::string());
    r.policy = j.value("policy", std::string("careful")) == "careless" ? Policy::Careless : Policy::Careful;
    r.completed = j.value("completed", false);
    r.endState = j.value("endState", std::string());
    r.stars = j.value("stars", 0);
    r.xp = j.value("xp", 0);
    r.coins = j.value("coins", 0);
    r.secondsUsed = j.value("secondsUsed", 0.0f);
    r.allowance = j.value("allowance", 0);
    r.estimate = j.value("estimate", 0.0f);
    r.penalties = j.value("penalties", 0);
    r.hints = j.value("hints", 0);
    r.problem = j.value("problem", std::string());
    return r;
}

std::string RunReport::Line() const {
    char buffer[256];
    // The text is cut at 255 characters, which shortens a long problem here, while ToJson keeps it
    // whole. The temporary "not completed" string lives until the call ends, so its c_str() is
    // valid.
    std::snprintf(buffer, sizeof buffer, "Level%d %s %s: %s, %d stars, %d XP, %d coins, %.1f/%d s (estimate %.0f s), %d penalties%s%s",
                  level, train.c_str(), PolicyName(policy), completed ? "completed" : ("not completed (" + endState + ")").c_str(),
                  stars, xp, coins, secondsUsed, allowance, estimate, penalties, problem.empty() ? "" : ": ", problem.c_str());
    return buffer;
}

// The controller keeps a reference to the level, so the caller's level file must outlive this
// object.
LevelRun::LevelRun(Ask ask, const LevelFile& level, const TrainFigures& train, Policy policy)
    : ask_(std::move(ask)), level_(level), train_(train), policy_(policy), controller_(level, train, policy) {}

// Defined here, where LineGeometry is a complete type, as destroying line_ requires.
LevelRun::~LevelRun() = default;

Json LevelRun::Ok(const Json& command) {
    Json answer = ask_(command);
    if (answer.value("ok", false) != true) {
        // The message carries the command and the answer's error, or the whole answer when it
        // gives none.
        throw std::runtime_error(command.dump() + " -> " + answer.value("error", answer.dump()));
    }
    return answer;
}

Json LevelRun::Get(const std::string& path) { return Ok({{"cmd", "get"}, {"path", path}})["value"]; }

void LevelRun::Hold(const char* button, bool wanted, bool& held) {
    if (wanted == held) return;
    // A button that is not on screen now (a hint covers it) is pressed on a later look.
    const Json answer = ask_({{"cmd", wanted ? "press" : "release"}, {"name", button}});
    // A refused press leaves held false, so the next call tries again. A release counts as done
    // whatever the answer.
    if (answer.value("ok", false) == true || !wanted) held = wanted;
}

Observation LevelRun::Look() {
    Observation o;
    o.state = Get("GlobalVariables.mGameState").get<std::string>();
    const Json p = Get("TrainMovementScript._EngineRigidBody.position");
    const glm::vec3 engine(Number(p[0]), Number(p[1]), Number(p[2]));
    // The position read is the engine's middle, so half its length is added to reach the nose: a
    // middle at 100 m with an 18 m engine puts the nose at 109 m.
    o.nose = line_->Nearest(engine) + train_.engineLength * 0.5f;
    o.speed = static_cast<float>(Number(Get("TrainMovementScript.m_fTrainSpeed")));
    const Json wheel = Get("TrainMovementScript._WheelRigidBodys[0].velocity");
    // Without three components the value stays at -1, and the controller falls back on the
    // speedometer.
    if (wheel.is_array() && wheel.size() == 3)
        o.metresPerSecond = static_cast<float>(std::sqrt(Number(wheel[0]) * Number(wheel[0]) + Number(wheel[1]) * Number(wheel[1]) +
                                                         Number(wheel[2]) * Number(wheel[2])));
    o.limit = static_cast<int>(Number(Get("TrainMovementScript.m_iSpeedLimiterValue")));
    const Json offer = Get("GamePlayManager.mDirectionToChange");
    o.offer = offer.is_string() ? offer.get<std::string>() : "None";
    if (!level_.signals.empty()) {
        for (const char* path : {"TrainSignalHandler.signals", "TrainSignalController.signals"}) {
            const Json signals = Get(path);
            if (!signals.is_object()) continue;
            for (const LevelSignal& s : level_.signals) {
                const auto it = signals.find("Signal_" + s.id);
                if (it == signals.end() || !it->is_object()) continue;
                // A signal found under neither path gets no entry, which the controller treats as
                // not red.
                o.red[s.id] = it->value("mCurrentSignal", std::string()) == "Red";
            }
        }
    }
    return o;
}

RunReport LevelRun::Play(double frameSeconds) {
    RunReport r;
    r.level = level_.level.number;
    r.train = train_.name;
    r.policy = policy_;
    r.allowance = level_.level.seconds;
    r.estimate = RunEstimate::Of(level_, train_).seconds;
    line_ = std::make_unique<LineGeometry>(level_.line);
    const Json step{{"cmd", "step"}, {"frames", frames_}};
    const float decision = static_cast<float>(frames_ * frameSeconds);
    try {
        // The opening: the camera sweeps over the line, then the doors are the player's.
        const long long openingFrames = static_cast<long long>(120.0 / frameSeconds);
        std::string state;
        for (long long f = 0;; f += frames_) {
            // The limit is two minutes of game time, not real time: 7200 frames at 1/60 s each.
            if (f > openingFrames) throw std::runtime_error("the level never got going (state " + state + ")");
            state = Get("GlobalVariables.mGameState").get<std::string>();
            if (state == "GamePlay") break;
            if (state == "Instruction") {
                const bool ok = Ok({{"cmd", "find"}, {"name", "InsOkButton"}}).value("visible", false);
                // Only a click the game accepts counts as a hint; a refused one is tried again
                // after the next step.
                if (ask_({{"cmd", "click"}, {"name", ok ? "InsOkButton" : "Halt"}}).value("ok", false)) ++r.hints;
            } else {
                for (const char* door : {"DoorOpen", "DoorClose"}) {
                    const Json found = Ok({{"cmd", "find"}, {"name", door}});
                    // A door that does not report "active" is left alone, while missing "visible"
                    // or "interactable" counts as yes.
                    if (found.value("active", false) && found.value("visible", true) && found.value("interactable", true))
                        ask_({{"cmd", "click"}, {"name", door}});
                }
            }
            Ok(step);
        }

        bool braking = false, horning = false, swiped = false;
        // No slider value is negative, so the first decision is sent even when it is 0.
        float throttle = -1.0f;
        int lastXp = 0;
        const double bound = level_.level.seconds + 180.0;
        double played = 0.0;
        for (;; played += decision) {
            if (played > bound) throw std::runtime_error("the level did not end within its time allowance and three minutes");
            const Observation seen = Look();
            const int xp = static_cast<int>(Number(Get("GamePlayManager.mi_XPPoint")));
            // Adds up each drop between two looks: XP of 50, 40, 60, 55 gives 10 + 5 = 15. This
            // comes before the end check so that points lost in the last step still count.
            if (xp < lastXp) r.penalties += lastXp - xp;
            lastXp = xp;
            state = seen.state;
            if (state == "LevelComplete" || state == "LevelFailed") break;
            if (state == "Instruction") {
                // A zone's hint: answered with its OK, or with the brake where it asks for one.
                const bool ok = Ok({{"cmd", "find"}, {"name", "InsOkButton"}}).value("visible", false);
                if (ask_({{"cmd", "click"}, {"name", ok ? "InsOkButton" : "Halt"}}).value("ok", false)) ++r.hints;
                braking = false;
            }
            // Asked in every state, not just in play, because the controller moves on to its next
            // stop when it sees the state change to a station.
            const Action a = controller_.Decide(seen, decision);
            if (trace_ && std::fmod(played, 1.0) < decision) {
                // NextTarget changes nothing in the controller, so tracing does not alter the run.
                const auto target = controller_.NextTarget(seen);
                char line[200];
                std::snprintf(line, sizeof line, "%6.1f s %-13s nose %7.1f m speed %5.1f limit %3d xp %5d | throttle %.2f%s%s%s",
                              played, state.c_str(), seen.nose, seen.speed, seen.limit, xp, a.throttle, a.brake ? " brake" : "",
                              a.horn ? " horn" : "", a.swipe != 0.0f ? " swipe" : "");
                *trace_ << line;
                if (target) *trace_ << " | next: " << target->why << " at " << target->at;
                *trace_ << '\n';
            }
            if (state == "GamePlay") {
                // Compared with the last value the game accepted, so a refused change is sent
                // again and small drifts add up until they pass the threshold.
                if (std::fabs(a.throttle - throttle) > 0.004f &&
                    ask_({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", a.throttle}}).value("ok", false))
                    throttle = a.throttle;
                Hold("Halt", a.brake, braking);
                Hold("Horn", a.horn, horning);
                // The switch slider is pushed over and let go, and springs back by itself.
                if ((a.swipe != 0.0f) != swiped) {
                    if (Ok({{"cmd", "find"}, {"name", "DirectionChangeSlider"}}).value("active", false))
                        ask_({{"cmd", "slider"}, {"name", "DirectionChangeSlider"}, {"value", a.swipe}});
                    swiped = a.swipe != 0.0f;
                }
            } else if (state != "Instruction") {
                // Held at a station or between states: nothing held, so the train leaves afresh.
                Hold("Halt", false, braking);
                Hold("Horn", false, horning);
            }
            Ok(step);
        }
        r.endState = state;
        r.completed = state == "LevelComplete";
        // The timer is taken as seconds left: an allowance of 300 with 80 left gives 220 used.
        r.secondsUsed = static_cast<float>(level_.level.seconds - Number(Get("GameTimerHandler.mf_LevelCompleteTimer")));
        r.xp = lastXp;
        r.stars = static_cast<int>(Number(Get("GamePlayManager.unlockedStars")));
        if (r.completed) {
            // The coins are paid 0.9 s after the pop-up shows.
            Ok({{"cmd", "advance"}, {"seconds", 1.5}});
            r.coins = static_cast<int>(Number(Get("GamePlayManager.coinsColledted")));
        }
    } catch (const std::exception& e) {
        // Penalties and hints counted so far stay in the report. An end state already stored is
        // kept, as when only reading the coins fails.
        r.problem = e.what();
        r.endState = r.endState.empty() ? "driver error" : r.endState;
    }
    return r;
}

}  // namespace tl::autopilot
