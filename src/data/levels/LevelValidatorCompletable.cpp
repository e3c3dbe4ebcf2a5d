/*
 * Decides whether a level can be completed with the trains on offer and gathers a worded problem
 * for each thing that stands in the way. CheckCompletable builds a short-lived checker whose
 * constructor picks out the longest and the fastest train; Run then takes stations, time and
 * rewards, junctions and signals in turn, and they add to one shared problem list. Distances along
 * the line come straight from the level, while places beside it go through LineGeometry.
 * OfferedTrains is a separate source of train figures, read from the asset folder once and then
 * kept.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>

#include "data/levels/LevelValidator.h"
#include "data/levels/LineGeometry.h"
#include "data/trains/TrainDescription.h"
#include "platform/scene/Log.h"
#include "platform/storage/Assets.h"

namespace tl {
namespace {

// Rounds to a tenth for the messages, so 12.34 reads as 12.3 m; the checks themselves compare
// unrounded values.
std::string M(float metres) { return FormatFloat(std::round(metres * 10.0f) / 10.0f) + " m"; }
std::string S(float seconds) { return FormatFloat(std::round(seconds)) + " s"; }
std::string Idx(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

// The limit in force at `at`: the last board passed, or the train's own first limit.
int LimitAt(const LevelFile& level, float at) {
    // 60 holds until the first board is passed. Starting `best` at -1 lets a board at distance 0
    // count.
    int limit = 60;
    float best = -1.0f;
    for (const LevelSpeedLimit& b : level.speedLimits) {
        // The boards may come in any order, since the furthest one not beyond `at` wins. With 40
        // at 0 and 80 at 500, the answer at 300 is 40 and at 500 it is 80. Of two boards at the
        // same distance the first listed wins.
        if (b.at <= at && b.at > best) {
            best = b.at;
            limit = b.limit;
        }
    }
    return limit;
}

// The highest limit in force anywhere from `from` to `to`.
int HighestLimit(const LevelFile& level, float from, float to) {
    // The limit already in force at `from` has to be included, because its board may stand well
    // before the stretch.
    int limit = LimitAt(level, from);
    for (const LevelSpeedLimit& b : level.speedLimits)
        if (b.at > from && b.at <= to) limit = std::max(limit, b.limit);
    return limit;
}

// Holds references to the level and the trains, and pointers into the train list, so both must
// outlive it and the list must not change meanwhile.
class Completable {
public:
    Completable(const LevelFile& level, const std::vector<TrainFigures>& trains) : level_(level), trains_(trains), line_(level.line) {
        for (const TrainFigures& t : trains_) {
            // Strict comparisons keep the earlier train on a tie. With no trains both pointers
            // stay null, which is why Run returns before any check that follows them.
            if (!longest_ || t.length > longest_->length) longest_ = &t;
            if (!fastest_ || t.topSpeed > fastest_->topSpeed) fastest_ = &t;
        }
    }

    LevelProblems Run() {
        if (trains_.empty()) return {};
        Platforms();
        Allowance();
        Junctions();
        Signals();
        // Hands the list over and leaves the member emptied, so a checker is meant for a single
        // Run.
        return std::move(problems_);
    }

private:
    void Problem(std::string field, std::string reason) { problems_.push_back({std::move(field), std::move(reason)}); }

    // The stop zone must hold the longest train, unless the platform behind it does: a train
    // stopped with its nose anywhere in a shorter zone must still stand wholly on the platform,
    // or its doors open onto the track.
    void Platforms() {
        // Starts at 1, so the first station's stop zone is not checked.
        for (std::size_t i = 1; i < level_.stations.size(); ++i) {
            const LevelStation& s = level_.stations[i];
            if (!s.stopZone) continue;
            const float length = s.stopZone->to - s.stopZone->from;
            // `at` is the middle of the platform, so half its length back is where it begins. For
            // a 100 m platform at 500 and a zone from 520 to 550, the room is 520 - 450 = 70 m.
            const float room = s.stopZone->from - (s.at - s.platformLength * 0.5f);
            // Both must fall short before it is a problem: in that example the zone is 30 m long,
            // so a 60 m train passes on the 70 m of room, while an 80 m train is reported. The
            // millimetre of tolerance keeps rounding from failing an exact fit.
            if (length + 1e-3f < longest_->length && room + 1e-3f < longest_->length)
                Problem(Idx("stations", i) + ".stopZone",
                        "is " + M(length) + " long, shorter than " + longest_->name + " (" + M(longest_->length) +
                            "), and leaves " + M(room) + " of platform behind its start: a train stopped there would stand off the platform");
        }
    }

    // The train that takes longest, and the one that earns least, decide.
    void Allowance() {
        const TrainFigures* slowest = nullptr;
        const TrainFigures* poorest = nullptr;
        RunEstimate longest, least;
        for (const TrainFigures& t : trains_) {
            const RunEstimate e = RunEstimate::Of(level_, t);
            // One train that cannot finish ends the check, since its time and experience would not
            // be those of a whole run.
            if (!e.reachedEnd) {
                Problem("level._LevelSec", t.name + " never reaches the last station by careful driving");
                return;
            }
            // The null test makes the first train set the record, so the estimates are not
            // compared before they hold a real run. As the train list is not empty here, both
            // pointers are set when the messages use them.
            if (!slowest || e.seconds > longest.seconds) {
                slowest = &t;
                longest = e;
            }
            if (!poorest || e.xp < least.xp) {
                poorest = &t;
                least = e;
            }
        }
        // The slowest run is stretched by a share of itself and then by a fixed number of seconds,
        // so short runs get slack as well as long ones.
        const float needed = longest.seconds * (1.0f + LevelValidator::kAllowanceShare) + LevelValidator::kAllowanceSeconds;
        // The advice is rounded up before S rounds to the nearest second; a need of 430.2 s is
        // worded as 431 s, where plain rounding would advise 430 s, still too little.
        if (static_cast<float>(level_.level.seconds) < needed)
            Problem("level._LevelSec", "is " + S(static_cast<float>(level_.level.seconds)) + ", but careful driving with " +
                                           slowest->name + " takes about " + S(longest.seconds) + "; allow at least " +
                                           S(std::ceil(needed)));
        if (least.xp < level_.level.minRewards)
            Problem("level._LevelMinRewards", "three stars need " + std::to_string(level_.level.minRewards) +
                                                  " experience points, but careful driving with " + poorest->name +
                                                  " earns about " + std::to_string(least.xp));
    }

    // The swipe must fit in the offer at the highest speed the line allows there.
    void Junctions() {
        for (std::size_t i = 0; i < level_.junctions.size(); ++i) {
            const LevelJunction& j = level_.junctions[i];
            // A limit the fastest train cannot reach would make the offer look shorter than it can
            // be, so its top speed caps the figure.
            const float shown = std::min(static_cast<float>(HighestLimit(level_, j.offerAt, j.withdrawAt)), fastest_->topSpeed);
            // Time is distance over speed: an offer from 600 to 700 at 20 m/s lasts 5 s. The floor
            // of 1 m/s keeps a zero limit from dividing by zero.
            const float seconds = (j.withdrawAt - j.offerAt) / std::max(1.0f, MetresPerSecond(shown));
            if (seconds < LevelValidator::kMinSwitchSeconds)
                Problem(Idx("junctions", i) + ".offerAt",
                        "the switch is offered for " + M(j.withdrawAt - j.offerAt) + ", " + FormatFloat(std::round(seconds * 10.0f) / 10.0f) +
                            " s at the line's speed (" + std::to_string(static_cast<int>(shown)) + "); offer it at least " +
                            FormatFloat(LevelValidator::kMinSwitchSeconds) + " s before it is withdrawn");
        }
    }

    // Where a computer-driven train's path, from its start to its release zone, crosses the line.
    std::vector<float> Crossings(const LevelAiTrain& t, const glm::vec3& release) const {
        std::vector<float> at;
        bool reached = false;
        // Walks each leg between waypoints in steps of one metre and notes where the path changes
        // sides of the line, until it comes within 3 m of the release point on the ground.
        for (std::size_t k = 0; k + 1 < t.waypoints.size() && !reached; ++k) {
            const glm::vec3 a = line_.Place(t.waypoints[k]), b = line_.Place(t.waypoints[k + 1]);
            const float length = glm::length(b - a);
            float previous = 0.0f;
            bool first = true;
            for (float d = 0.0f; d <= length; d += 1.0f) {
                // Two waypoints at the same place give a leg of no length, where d / length would
                // be 0 / 0.
                const glm::vec3 p = length > 0.0f ? a + (b - a) * (d / length) : a;
                if (glm::length(glm::vec2(p.x - release.x, p.z - release.z)) < 3.0f) reached = true;
                const float along = line_.Nearest(p);
                const float side = glm::dot(p - line_.At(along).position, line_.At(along).Right());
                // A change of sign from one step to the next is a crossing: +0.4 to -0.6 counts. A
                // jump of 20 m or more, such as +15 to -12, is not a crossing but the nearest
                // point leaping to another part of the line. A leg's first sample has nothing to
                // be compared with.
                if (!first && (side > 0.0f) != (previous > 0.0f) && std::abs(side - previous) < 20.0f) at.push_back(along);
                previous = side;
                first = false;
                // Leaves after the sign test, so a crossing made on the very step that reaches the
                // release zone is still noted.
                if (reached) break;
            }
        }
        return at;
    }

    // The length of a train's path from its first waypoint to the point nearest `release`.
    float PathTo(const LevelAiTrain& t, const glm::vec3& release) const {
        float run = 0.0f, best = 1e9f, bestRun = 0.0f;
        for (std::size_t k = 0; k + 1 < t.waypoints.size(); ++k) {
            const glm::vec3 a = line_.Place(t.waypoints[k]), b = line_.Place(t.waypoints[k + 1]);
            const glm::vec3 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            // The fraction of the leg at which it passes closest to the release point, clamped to
            // stay between the two waypoints; a leg of no length uses its start.
            const float u = len2 > 0.0f ? std::clamp(glm::dot(release - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const float off = glm::length(a + ab * u - release);
            if (off < best) {
                best = off;
                // Legs already walked plus the part of this one: after a 100 m leg, 0.4 of a 50 m
                // leg gives 120 m. On a tie the earlier pass is kept.
                bestRun = run + std::sqrt(len2) * u;
            }
            run += std::sqrt(len2);
        }
        return bestRun;
    }

    void Signals() {
        for (std::size_t i = 0; i < level_.signals.size(); ++i) {
            const LevelSignal& s = level_.signals[i];
            if (s.kind != LevelSignal::Kind::Light || !s.release) continue;
            const auto it = std::find_if(level_.aiTrains.begin(), level_.aiTrains.end(),
                                         [&](const LevelAiTrain& t) { return t.id == s.release->train; });
            // A release naming an unknown train, or one with fewer than two waypoints, has no path
            // to measure and is passed over without a problem here.
            if (it == level_.aiTrains.end() || it->waypoints.size() < 2) continue;
            const std::string f = Idx("signals", i) + ".release";
            const glm::vec3 release = line_.Place(s.release->point);
            const float breach = s.breachAt.value_or(s.at);
            for (float crossing : Crossings(*it, release)) {
                // The metre of slack at each end allows for the one-metre steps in which Crossings
                // looks.
                if (crossing >= s.alertAt - 1.0f && crossing <= breach + 1.0f) {
                    Problem(f, "train " + it->id + " crosses the line at " + M(crossing) +
                                   ", where the player's train slows and waits for the signal (" + M(s.alertAt) + " to " +
                                   M(breach) + "), so it cannot reach its release zone");
                    // One crossing is enough to report; the travel time below is still checked.
                    break;
                }
            }
            // The floor on the speed avoids dividing by zero and makes a standing train come out
            // as far too late: 100 m at 0.01 takes 10000 s.
            const float seconds = PathTo(*it, release) / std::max(0.01f, it->speed);
            if (seconds > static_cast<float>(level_.level.seconds))
                Problem(f, "train " + it->id + " needs " + S(seconds) + " to reach its release zone, longer than the level's " +
                               S(static_cast<float>(level_.level.seconds)));
        }
    }

    const LevelFile& level_;
    const std::vector<TrainFigures>& trains_;
    LineGeometry line_;
    // Both point into `trains_` and are null when it is empty.
    const TrainFigures* longest_ = nullptr;
    const TrainFigures* fastest_ = nullptr;
    LevelProblems problems_;
};

}  // namespace

LevelProblems LevelValidator::CheckCompletable(const LevelFile& level, const std::vector<TrainFigures>& trains) {
    // The checker lives just for this expression, so its references to the arguments cannot
    // outlast them.
    return Completable(level, trains).Run();
}

const std::vector<TrainFigures>& LevelValidator::OfferedTrains() {
    // Filled on the first call and kept for the rest of the run, so the asset folder must be known
    // by then: a list found empty stays empty, and files changed later are not noticed.
    static const std::vector<TrainFigures> trains = [] {
        std::vector<TrainFigures> found;
        const std::filesystem::path& assets = Assets::Folder();
        if (assets.empty()) return found;
        for (int n = 1; n <= 10; ++n) {
            const std::string name = "Train_" + std::to_string(n);
            const std::filesystem::path file = assets / "trains" / (name + ".json");
            std::error_code ec;
            // Gaps in the numbering are skipped. With the error code a failed lookup counts as no
            // file instead of throwing.
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            const TrainDescription d = TrainDescription::Read(file, name);
            if (d.offered) found.push_back(TrainFigures::From(d));
        }
        return found;
    }();
    return trains;
}

}  // namespace tl
