/*
 * Checks that a level which was read correctly also makes sense, and answers with a list of fields
 * and reasons that is empty for a good level. Validate builds a Check, which lays the line out as
 * geometry once, and Run then goes through the level part by part. Junctions records the diverging
 * routes and the stretches they bypass; Stations and Scenery read those records, so it has to run
 * before them. A problem does not end the run. Helpers such as OnLine report a bad value and also
 * return false, which lets callers leave out comparisons that would make no sense.
 */
#include "data/levels/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "data/levels/LevelKinds.h"
#include "data/levels/LineGeometry.h"
#include "platform/scene/Log.h"

namespace tl {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Rounds to centimetres for messages, so 12.346 is shown as 12.35. The comparisons use the
// unrounded values, which means two distances that print alike may still differ.
std::string M(float metres) { return FormatFloat(std::round(metres * 100.0f) / 100.0f) + " m"; }
// Builds the field paths of the messages: "stations" and 2 give "stations[2]", and calls nest for
// lists inside records.
std::string Idx(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }
// Every check runs (so every problem is reported) before the results are combined.
bool All(bool a, bool b) { return a && b; }
// These are functions because && would skip its right side after a false and lose that side's
// problem. C++ leaves the order in which arguments are evaluated open, so the order of the
// problems from one call is not fixed.
bool All(bool a, bool b, bool c) { return a && b && c; }

// Made for one run over one level: Run moves the problems out at the end. The level is held by
// reference and must outlive the Check.
class Check {
public:
    // Members are initialised in the order of their declaration, so line_ has to stay declared
    // before length_, which is computed from it.
    explicit Check(const LevelFile& level) : level_(level), line_(level.line), length_(line_.length()) {}

    LevelProblems Run();

private:
    void Problem(std::string field, std::string reason) { problems_.push_back({std::move(field), std::move(reason)}); }

    // A distance that must lie on the line.
    bool OnLine(const std::string& field, float d) {
        // Both ends belong to the line: on a line of 500 m, 0 and 500 are accepted.
        if (d < 0.0f) {
            Problem(field, M(d) + " is before the start of the line");
            return false;
        }
        if (d > length_) {
            Problem(field, M(d) + " is beyond the line, which ends at " + M(length_));
            return false;
        }
        return true;
    }
    // A stretch covered by one zone box.
    bool Stretch(const std::string& field, const LineStretch& s) {
        // The result is true only for a stretch with both ends on the line, to past from, and
        // little enough curve between them. Callers rely on that before they compare the stretch
        // with anything else.
        bool ok = All(OnLine(field + ".from", s.from), OnLine(field + ".to", s.to));
        if (s.to <= s.from) {
            Problem(field + ".to", "must be past from (" + M(s.from) + ")");
            return false;
        }
        // The geometry is asked only about a stretch whose ends are on the line and in order.
        if (ok) ok = ZoneOnTrack(field, s.from, s.to);
        return ok;
    }
    bool ZoneOnTrack(const std::string& field, float from, float to) {
        // A zone is one straight box, so on a curve the track bends away from it. The limit is on
        // that distance, not on the zone's length: a long zone on straight track passes where a
        // short one in a tight bend may not.
        const float off = line_.ChordDeviation(from, to);
        if (off > LevelValidator::kMaxZoneDeviation) {
            Problem(field, "zone is off the track: the line curves " + M(off) +
                               " away from the zone's box; shorten it or move it onto a straighter stretch");
            return false;
        }
        return true;
    }
    void Figure(const std::string& field, int figure) {
        // With 8 figures the numbers 0 to 7 pass.
        if (figure < 0 || figure >= LevelKinds::kFigureCount)
            Problem(field, "unknown figure " + std::to_string(figure) + " (figures are 0 to " +
                               std::to_string(LevelKinds::kFigureCount - 1) + ")");
    }
    void Positive(const std::string& field, float v) {
        // Written as a negated test so that a value which is not a number is refused as well; it
        // would slip through v <= 0.
        if (!(v > 0.0f)) Problem(field, "must be greater than 0");
    }

    void Size();
    void Record();
    void Pieces(const std::string& field, const std::vector<LinePiece>& pieces, bool mainLine);
    void Stations();
    void Junctions();
    void Zones();
    void Crossings();
    void SignalsAndTrains();
    void Scenery();
    void Race();

    // Stretches of the main line that a train on a diverging route does not run over.
    struct Bypass {
        std::string junction;
        // Filled from a junction's at and rejoinAt. A route that never rejoins leaves no entry
        // here.
        float from, to;
    };

    // The diverging routes as laid, for what stands beside them.
    struct Route {
        std::string junction;
        // Laid from the main line's position and heading at the junction, so its points can be
        // compared with points placed beside the main line.
        LineGeometry geometry;
    };
    // The junction whose diverging route passes within `clearance` of a world point.
    const Route* RouteNear(const glm::vec3& p, float clearance) const {
        // Answers the first route in list order that is too close, not the closest one, which is
        // enough for a message. The pointer leads into routes_, so it must not be kept while
        // junctions are still being added.
        for (const Route& r : routes_) {
            float separation = 0.0f;
            r.geometry.Nearest(p, &separation);
            // A point exactly at the clearance counts as clear.
            if (separation < clearance) return &r;
        }
        return nullptr;
    }
    void ClearOfRoutes(const std::string& field, const glm::vec3& p, float clearance, const std::string& what) {
        if (const Route* r = RouteNear(p, clearance))
            Problem(field, what + " on junction " + r->junction + "'s diverging route");
    }

    const LevelFile& level_;
    LineGeometry line_;
    float length_;
    // This and routes_ are written by Junctions and only read afterwards.
    std::vector<Bypass> bypasses_;
    std::vector<Route> routes_;
    LevelProblems problems_;
};

// A level small enough to build quickly and draw in time: a file of a few kilobytes could
// otherwise ask for a line of thousands of kilometres, or a hundred thousand signs.
void Check::Size() {
    if (length_ > LevelValidator::kMaxLineLength)
        Problem("line", "the line is " + M(length_) + " long; at most " + M(LevelValidator::kMaxLineLength));
    // A list of exactly the allowed size passes. The lists inside stations, junctions, crossings
    // and trains get their own counts below, with the index of their owner in the field name.
    auto count = [&](const std::string& field, std::size_t n, int most) {
        if (n > static_cast<std::size_t>(most))
            Problem(field, "has " + std::to_string(n) + " entries; at most " + std::to_string(most));
    };
    using V = LevelValidator;
    count("line", level_.line.size(), V::kMaxLinePieces);
    count("intro", level_.intro.size(), V::kMaxIntroViews);
    count("stations", level_.stations.size(), V::kMaxStations);
    count("leaving", level_.leaving.size(), V::kMaxLeaving);
    count("junctions", level_.junctions.size(), V::kMaxJunctions);
    count("speedLimits", level_.speedLimits.size(), V::kMaxSpeedLimits);
    count("hornZones", level_.hornZones.size(), V::kMaxZones);
    count("crossings", level_.crossings.size(), V::kMaxCrossings);
    count("signals", level_.signals.size(), V::kMaxSignals);
    count("aiTrains", level_.aiTrains.size(), V::kMaxAiTrains);
    count("cameras", level_.cameras.size(), V::kMaxZones);
    count("tunnels", level_.tunnels.size(), V::kMaxZones);
    count("weather", level_.weather.size(), V::kMaxZones);
    count("tutorial", level_.tutorial.size(), V::kMaxZones);
    count("scenery.rows", level_.scenery.rows.size(), V::kMaxSceneryRows);
    for (std::size_t i = 0; i < level_.stations.size(); ++i)
        count(Idx("stations", i) + ".waiting", level_.stations[i].waiting.size(), V::kMaxPassengers);
    for (std::size_t i = 0; i < level_.junctions.size(); ++i)
        count(Idx("junctions", i) + ".route", level_.junctions[i].route.size(), V::kMaxRoutePieces);
    for (std::size_t i = 0; i < level_.crossings.size(); ++i) {
        count(Idx("crossings", i) + ".vehicles", level_.crossings[i].vehicles.size(), V::kMaxTraffic);
        count(Idx("crossings", i) + ".pedestrians", level_.crossings[i].pedestrians.size(), V::kMaxTraffic);
    }
    for (std::size_t i = 0; i < level_.aiTrains.size(); ++i)
        count(Idx("aiTrains", i) + ".waypoints", level_.aiTrains[i].waypoints.size(), V::kMaxWaypoints);
    // Every item of a row is an object of the scene, as a single item is.
    double scenery = static_cast<double>(level_.scenery.items.size());
    // Both ends of a row carry an item, hence the 1 added: from 0 to 100 with a spacing of 10
    // gives 11. Rows that run backwards or are spaced under 2 m are left out, since Scenery
    // reports them, and this also keeps a spacing of 0 out of the division. The sum is a double so
    // that a huge row cannot overflow an integer.
    for (const LevelSceneryRow& row : level_.scenery.rows)
        if (row.to >= row.from && row.spacing >= 2.0f) scenery += std::floor((row.to - row.from) / row.spacing) + 1.0;
    if (scenery > LevelValidator::kMaxScenery)
        Problem("scenery", "places " + FormatFloat(scenery) + " things (items and every item of every row); at most " +
                               std::to_string(LevelValidator::kMaxScenery));
}

void Check::Record() {
    const LevelRecord& info = level_.level;
    if (info.number < 1) Problem("level._LevelNo", "must be 1 or more");
    if (info.seconds <= 0) Problem("level._LevelSec", "must be greater than 0");
    if (info.minRewards < 0) Problem("level._LevelMinRewards", "must not be negative");
    if (info.maxRewards < 0) Problem("level._LevelMaxRewards", "must not be negative");
    const int stops = level_.StopCount();
    // Without any stations the comparison is left out, because Stations already reports that the
    // level lacks them.
    if (!level_.stations.empty() && info.stops != stops) {
        Problem("level._LevelStop", "is " + std::to_string(info.stops) + " but the level has " +
                                        std::to_string(stops) + " station stop" + (stops == 1 ? "" : "s") +
                                        " (every station after the first)");
    }
}

// Serves the main line and the diverging routes. The mainLine flag chooses the wording for an
// empty list and turns on the limit on the total turn, which routes do not have.
void Check::Pieces(const std::string& field, const std::vector<LinePiece>& pieces, bool mainLine) {
    if (pieces.empty()) {
        Problem(field, mainLine ? "the line has no track" : "the route has no track");
        return;
    }
    // Running sum of the signed turns: 60 followed by -60 comes back to 0, while 45 and 45 add up
    // to 90. The limit is tested after each curve, so a line that swings too far and back again is
    // still refused at the curve where it went too far.
    float heading = 0.0f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const LinePiece& p = pieces[i];
        const std::string f = Idx(field, i);
        if (p.kind == LinePiece::Kind::Straight) {
            Positive(f + ".length", p.length);
            // Straights leave the heading as it is and have neither radius nor turn to check.
            continue;
        }
        if (p.radius < LevelValidator::kMinCurveRadius)
            Problem(f + ".radius", M(p.radius) + " is too tight; curves need a radius of at least " +
                                       M(LevelValidator::kMinCurveRadius));
        // The sign gives the side, with positive turning right, as Junctions also reads it. A turn
        // of 0 would be a curve that does not bend.
        if (p.turn == 0.0f || std::abs(p.turn) > 90.0f) Problem(f + ".turn", "must be between -90 and 90 degrees, and not 0");
        heading += p.turn;
        if (mainLine && std::abs(heading) > LevelValidator::kMaxHeadingDegrees)
            Problem(f, "the line turns " + FormatFloat(heading) + " degrees away from its start direction (at most " +
                           FormatFloat(LevelValidator::kMaxHeadingDegrees) + ")");
    }
}

// Checks each junction by itself, then against the one before it, and lays its route for the later
// checks. The list must be in driving order.
void Check::Junctions() {
    std::set<std::string> ids;
    // A negative value means that there is no earlier junction to compare with.
    float previousEnd = -1.0f;
    std::string previousField;
    for (std::size_t i = 0; i < level_.junctions.size(); ++i) {
        const LevelJunction& j = level_.junctions[i];
        const std::string f = Idx("junctions", i);
        // An empty id is reported once and not put in the set, so two empty ids are not called
        // duplicates as well.
        if (j.id.empty()) Problem(f + ".id", "must not be empty");
        else if (!ids.insert(j.id).second) Problem(f + ".id", "another junction is already called " + j.id);
        if (j.direction == SwipeDirection::None) Problem(f + ".direction", "must be Left or Right");
        if (j.fakeDirection && *j.fakeDirection == SwipeDirection::None)
            Problem(f + ".fakeDirection", "must be Left or Right");
        const bool placed = All(OnLine(f + ".at", j.at), OnLine(f + ".offerAt", j.offerAt), OnLine(f + ".withdrawAt", j.withdrawAt));
        if (placed) {
            // The order along the line is offerAt, withdrawAt, at. The first two must differ,
            // while the offer may last right up to the junction itself.
            if (j.offerAt >= j.withdrawAt) Problem(f + ".withdrawAt", "must be past offerAt (" + M(j.offerAt) + ")");
            if (j.withdrawAt > j.at) Problem(f + ".withdrawAt", "must not be past the junction (" + M(j.at) + ")");
        }
        // The level controller throws its junctions strictly in list order, so each one must
        // be offered only after the train is past the previous one.
        if (previousEnd >= 0.0f && j.offerAt <= previousEnd)
            Problem(f + ".offerAt", "junctions out of driving order: offered at " + M(j.offerAt) + ", before the train is past " +
                                        previousField + " (" + M(previousEnd) + ")");

        Pieces(f + ".route", j.route, false);
        const auto firstCurve = std::find_if(j.route.begin(), j.route.end(),
                                             [](const LinePiece& p) { return p.kind == LinePiece::Kind::Curve; });
        if (!j.route.empty()) {
            if (j.route.front().kind != LinePiece::Kind::Curve) {
                // The pieces of a route start at the junction in the line's own direction, so a
                // leading straight would run along the main line.
                Problem(f + ".route[0]", "the diverging route must start with a curve, or it lies on the line");
            } else if (j.direction != SwipeDirection::None) {
                // The first piece is known to be a curve here, so firstCurve points at it and not
                // at the end of the list. A turn of 30 leaves to the right and so needs the
                // direction Right.
                const auto leaves = firstCurve->turn > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
                if (leaves != j.direction)
                    Problem(f + ".direction", "is " + EnumToString(j.direction) + " but the diverging route leaves to the " +
                                                  EnumToString(leaves));
            }
        }
        // The pose is taken only when the junction lies on the line. The route is kept even if its
        // direction or rejoining is refused, so that things standing on it are reported in the
        // same run.
        if (placed && !j.route.empty()) routes_.push_back({j.id, LineGeometry(j.route, line_.At(j.at))});
        // Where the next junction may first be offered: past this junction, or past the rejoining
        // point if there is one.
        float end = j.at;
        if (j.rejoinAt) {
            const float r = *j.rejoinAt;
            if (OnLine(f + ".rejoinAt", r)) {
                if (r <= j.at) {
                    Problem(f + ".rejoinAt", "must be past the junction (" + M(j.at) + ")");
                } else if (!j.route.empty() && placed) {
                    // Rejoining is tested by laying the route and comparing its last pose with the
                    // line's pose at rejoinAt, in both position and heading.
                    const LineGeometry branch(j.route, line_.At(j.at));
                    const LinePose a = branch.At(branch.length());
                    const LinePose b = line_.At(r);
                    const float gap = glm::length(a.position - b.position);
                    // The remainder folds the difference into half a turn either way, so that
                    // headings on both sides of the full circle compare correctly: a difference of
                    // 359 degrees becomes -1 and passes the limit of 2.
                    float turn = std::remainder(a.heading - b.heading, 2.0f * kPi) * 180.0f / kPi;
                    if (gap > 0.5f || std::abs(turn) > 2.0f)
                        Problem(f + ".rejoinAt", "the diverging route ends " + M(gap) + " from the line at " + M(r) +
                                                     ", heading " + FormatFloat(std::round(turn * 10.0f) / 10.0f) +
                                                     " degrees off it");
                    // Set even when the gap was reported, so the next junction is measured from
                    // the point the file intends and not blamed for this one's mistake.
                    end = r;
                    bypasses_.push_back({j.id, j.at, r});
                }
            }
        }
        previousEnd = end;
        previousField = f;
    }
}

// Goes through the stations in driving order and carries previousEnd along, the point where the
// train is past the station before. It reads routes_ and bypasses_, so Junctions must have run.
void Check::Stations() {
    const auto& st = level_.stations;
    if (st.size() < 2) {
        Problem("stations", "a level needs the station it starts at and at least one station to stop at");
    }
    OnLine("startAt", level_.startAt);
    if (!st.empty()) {
        const LevelStation& first = st.front();
        // With the first station at 50 and a platform of 80 m, the train may start from 10 to 90,
        // both included.
        if (std::abs(level_.startAt - first.at) > first.platformLength / 2.0f)
            Problem("startAt", "the train must start at the first station's platform (" + M(first.at - first.platformLength / 2.0f) +
                                   " to " + M(first.at + first.platformLength / 2.0f) + ")");
    }
    float previousEnd = -1.0f;
    for (std::size_t i = 0; i < st.size(); ++i) {
        const LevelStation& s = st[i];
        const std::string f = Idx("stations", i);
        if (s.platformLength < 20.0f) Problem(f + ".platformLength", "must be at least 20 m");
        const float half = s.platformLength / 2.0f;
        if (OnLine(f + ".at", s.at)) {
            // Tested only if the station itself is on the line, so one misplaced station does not
            // give two messages about the same mistake.
            if (s.at - half < 0.0f || s.at + half > length_)
                Problem(f + ".platformLength", "the platform runs off the line (" + M(s.at - half) + " to " + M(s.at + half) + ")");
        }
        if (previousEnd >= 0.0f && s.at <= previousEnd)
            Problem(f + ".at", "stations out of driving order: " + M(s.at) + " is not past the previous station (" +
                                   M(previousEnd) + ")");
        // Along the platform's middle, every few metres: a route that leaves to the platform's
        // side before it would run through it.
        if (s.at - half >= 0.0f && s.at + half <= length_) {
            const float sign = s.side == LineSide::Left ? -1.0f : 1.0f;
            // On a platform of 40 m at 100 this samples 80, 85 and so on to 120. The small extra
            // lets the last step count when the sums have gathered rounding error. One hit is
            // enough, so the loop ends at the first.
            for (float d = s.at - half; d <= s.at + half + 1e-3f; d += 5.0f) {
                const Route* r = RouteNear(line_.Place(d, sign * LevelValidator::kPlatformMiddle), LevelValidator::kPlatformClearance);
                if (!r) continue;
                Problem(f + ".side", "the platform stands on junction " + r->junction + "'s diverging route");
                break;
            }
        }
        for (const Bypass& b : bypasses_) {
            // Both ends are left out: a station exactly at the junction or at the rejoining point
            // is not counted as missed.
            if (s.at > b.from && s.at < b.to)
                Problem(f + ".at", "a train on junction " + b.junction + "'s diverging route would miss this station (" +
                                       M(b.from) + " to " + M(b.to) + ")");
        }
        for (std::size_t k = 0; k < s.waiting.size(); ++k) {
            const LevelPassenger& p = s.waiting[k];
            const std::string pf = Idx(f + ".waiting", k);
            // A passenger's at is a distance along the whole line, not along the platform, so it
            // is compared with the station's own place.
            if (OnLine(pf + ".at", p.at) && std::abs(p.at - s.at) > half)
                Problem(pf + ".at", "the passenger stands off the platform (" + M(s.at - half) + " to " + M(s.at + half) + ")");
            // Lateral is signed by side, hence the absolute value: both 1.5 and -1.5 are refused.
            // A passenger without one is not tested.
            if (p.lateral && std::abs(*p.lateral) < 2.0f) Problem(pf + ".lateral", "the passenger stands on the track");
            Figure(pf + ".figure", p.figure);
            if (p.side && i != 0) Problem(pf + ".side", "only passengers at the first station choose the side they board from");
        }

        if (i == 0) {
            // The train starts here: no stop to make, nothing to block.
            const char* start = "the first station is where the train starts; it has no ";
            // Each extra gets its own message, so a first station copied from an ordinary one
            // lists all that has to go.
            if (s.stopZone) Problem(f + ".stopZone", std::string(start) + "stop zone");
            if (s.stopMarker) Problem(f + ".stopMarker", std::string(start) + "stop marker");
            if (s.roadBlocker) Problem(f + ".roadBlocker", std::string(start) + "road blocker");
            if (s.sideZoneAt) Problem(f + ".sideZoneAt", std::string(start) + "platform-side zone");
            if (s.camera) Problem(f + ".camera", std::string(start) + "station camera");
            // The train is past the first station at the end of its platform, as there is no stop
            // zone or road blocker to pass.
            previousEnd = s.at + half;
            continue;
        }
        if (!s.stopZone) {
            Problem(f + ".stopZone", "a station needs a stop zone");
            // The checks below all measure from the stop zone, so they are skipped without one.
            // The station's own place then serves as the point the next station must lie beyond.
            previousEnd = s.at;
            continue;
        }
        const LineStretch& z = *s.stopZone;
        const bool zoneOk = Stretch(f + ".stopZone", z);
        // The zone may reach 10 m past the platform at either end: a station at 200 with 80 m of
        // platform allows 150 to 250. Zones that Stretch refused are not tested again.
        if (zoneOk && (z.from < s.at - half - 10.0f || z.to > s.at + half + 10.0f))
            Problem(f + ".stopZone", "the stop zone lies off the platform (" + M(s.at - half) + " to " + M(s.at + half) + ")");
        if (zoneOk && previousEnd >= 0.0f && z.from <= previousEnd)
            Problem(f + ".stopZone.from", "stations out of driving order: the stop zone starts before the train is past the previous station (" +
                                              M(previousEnd) + ")");
        if (s.stopMarker && OnLine(f + ".stopMarker", *s.stopMarker) && (*s.stopMarker < z.from || *s.stopMarker > z.to))
            Problem(f + ".stopMarker", "the stop marker must stand inside the stop zone (" + M(z.from) + " to " + M(z.to) + ")");
        // Without a road blocker of its own the station gets one 2 m past the stop zone, so a zone
        // ending at 230 puts it at 232.
        const float blocker = s.roadBlocker.value_or(z.to + 2.0f);
        // The field named depends on where the number came from. A default blocker that falls off
        // the end of the line is blamed on stopZone.to, the value the file does contain.
        if (OnLine(s.roadBlocker ? f + ".roadBlocker" : f + ".stopZone.to", blocker)) {
            if (blocker < z.to) Problem(f + ".roadBlocker", "the road blocker must stand past the stop zone (" + M(z.to) + ")");
            else if (blocker > z.to + 20.0f) Problem(f + ".roadBlocker", "the road blocker must stand within 20 m of the stop zone's end");
        }
        if (s.sideZoneAt && OnLine(f + ".sideZoneAt", *s.sideZoneAt)) {
            // The platform-side zone has to lie strictly between the end of the previous station
            // and the start of this stop zone.
            if (*s.sideZoneAt >= z.from) Problem(f + ".sideZoneAt", "must come before the stop zone (" + M(z.from) + ")");
            else if (previousEnd >= 0.0f && *s.sideZoneAt <= previousEnd)
                Problem(f + ".sideZoneAt", "must come after the previous station (" + M(previousEnd) + ")");
        }
        if (s.camera) OnLine(f + ".camera.at", s.camera->at);
        // The later of the two counts: with the blocker at 232 and the platform ending at 240, the
        // next station is measured from 240.
        previousEnd = std::max(blocker, s.at + half);
    }
    for (std::size_t i = 0; i < level_.leaving.size(); ++i) {
        const std::string f = Idx("leaving", i);
        OnLine(f + ".end.at", level_.leaving[i].end.at);
        Figure(f + ".figure", level_.leaving[i].figure);
    }
}

void Check::Zones() {
    for (std::size_t i = 0; i < level_.speedLimits.size(); ++i) {
        const auto& z = level_.speedLimits[i];
        const std::string f = Idx("speedLimits", i);
        OnLine(f + ".at", z.at);
        if (z.limit < 1 || z.limit > 400) Problem(f + ".limit", "must be between 1 and 400");
    }
    // Horn zones go through Stretch because each is a single box. Cameras and tunnels below check
    // only their ends and order, so they may follow a curve.
    for (std::size_t i = 0; i < level_.hornZones.size(); ++i) Stretch(Idx("hornZones", i), level_.hornZones[i]);
    for (std::size_t i = 0; i < level_.cameras.size(); ++i) {
        const auto& c = level_.cameras[i];
        const std::string f = Idx("cameras", i);
        const bool ok = All(OnLine(f + ".from", c.stretch.from), OnLine(f + ".to", c.stretch.to));
        if (ok && c.stretch.to <= c.stretch.from) Problem(f + ".to", "must be past from (" + M(c.stretch.from) + ")");
        // The other views may carry a point too; it is then only checked to lie on the line.
        if (c.mode == CameraView::OnPlaceView && !c.point) Problem(f + ".point", "an OnPlaceView camera needs a point to stand at");
        if (c.point) OnLine(f + ".point.at", c.point->at);
    }
    for (std::size_t i = 0; i < level_.tunnels.size(); ++i) {
        const auto& t = level_.tunnels[i];
        const std::string f = Idx("tunnels", i);
        const bool ok = All(OnLine(f + ".from", t.from), OnLine(f + ".to", t.to));
        if (ok && t.to <= t.from) Problem(f + ".to", "must be past from (" + M(t.from) + ")");
    }
    for (std::size_t i = 0; i < level_.weather.size(); ++i) {
        const auto& w = level_.weather[i];
        const std::string f = Idx("weather", i);
        OnLine(f + ".from", w.from);
        // Weather without a to has no end to check.
        if (w.to && OnLine(f + ".to", *w.to) && *w.to <= w.from) Problem(f + ".to", "must be past from (" + M(w.from) + ")");
    }
    for (std::size_t i = 0; i < level_.tutorial.size(); ++i) {
        const auto& t = level_.tutorial[i];
        const std::string f = Idx("tutorial", i);
        OnLine(f + ".at", t.at);
        if (t.kind == TutorialHint::NoTrigger) Problem(f + ".kind", "NoTrigger shows nothing; choose a hint");
    }
    for (std::size_t i = 0; i < level_.intro.size(); ++i) OnLine(Idx("intro", i) + ".at", level_.intro[i].at);
}

// What happens at a crossing is set off on the way to it, so the gates and the start zones must
// lie before it and the horn zone must not reach past it. These comparisons are made only if the
// crossing itself is on the line.
void Check::Crossings() {
    for (std::size_t i = 0; i < level_.crossings.size(); ++i) {
        const LevelCrossing& c = level_.crossings[i];
        const std::string f = Idx("crossings", i);
        const bool at = OnLine(f + ".at", c.at);
        if (c.angle < 30.0f || c.angle > 150.0f) Problem(f + ".angle", "the road must cross at 30 to 150 degrees");
        if (c.gateCloseAt && OnLine(f + ".gateCloseAt", *c.gateCloseAt) && at && *c.gateCloseAt >= c.at)
            Problem(f + ".gateCloseAt", "the gates must close before the train reaches the crossing (" + M(c.at) + ")");
        if (c.hornZone && Stretch(f + ".hornZone", *c.hornZone) && at && c.hornZone->to > c.at)
            Problem(f + ".hornZone.to", "the horn zone must end at the crossing (" + M(c.at) + ") or before it");
        // One rule for vehicles and pedestrians: the list and its start zone go together, and
        // either one alone is a problem. A crossing with neither is fine. The key forms the field
        // name as well as the wording, so "vehicles" reports under "vehiclesStartAt".
        auto traffic = [&](const std::string& key, const std::optional<float>& startAt, std::size_t count) {
            if (startAt) {
                if (OnLine(f + "." + key + "StartAt", *startAt) && at && *startAt >= c.at)
                    Problem(f + "." + key + "StartAt", "must come before the crossing (" + M(c.at) + ")");
                if (count == 0) Problem(f + "." + key + "StartAt", "starts no " + key);
            } else if (count > 0) {
                Problem(f + "." + key + "StartAt", "missing: the " + key + " wait for the train to enter their start zone");
            }
        };
        traffic("vehicles", c.vehiclesStartAt, c.vehicles.size());
        traffic("pedestrians", c.pedestriansStartAt, c.pedestrians.size());
        for (std::size_t k = 0; k < c.vehicles.size(); ++k) {
            const std::string vf = Idx(f + ".vehicles", k);
            if (c.vehicles[k].distance < LevelValidator::kClearance)
                Problem(vf + ".distance", "the vehicle would set off on the track");
            Positive(vf + ".speed", c.vehicles[k].speed);
        }
        for (std::size_t k = 0; k < c.pedestrians.size(); ++k) {
            const std::string pf = Idx(f + ".pedestrians", k);
            if (c.pedestrians[k].distance < 2.0f) Problem(pf + ".distance", "the pedestrian would set off on the track");
            Positive(pf + ".speed", c.pedestrians[k].speed);
            Figure(pf + ".figure", c.pedestrians[k].figure);
        }
    }
}

// Trains are gathered first because each light signal looks up by id the train that releases it.
void Check::SignalsAndTrains() {
    std::map<std::string, const LevelAiTrain*> trains;
    for (std::size_t i = 0; i < level_.aiTrains.size(); ++i) {
        const LevelAiTrain& t = level_.aiTrains[i];
        const std::string f = Idx("aiTrains", i);
        // An empty id never enters the map, so no signal can refer to it. When two trains share an
        // id the first keeps the entry, and signals naming it are checked against that one.
        if (t.id.empty()) Problem(f + ".id", "must not be empty");
        else if (!trains.emplace(t.id, &t).second) Problem(f + ".id", "another train is already called " + t.id);
        if (t.waypoints.size() < 2) Problem(f + ".waypoints", "a train needs at least two waypoints");
        for (std::size_t k = 0; k < t.waypoints.size(); ++k) OnLine(Idx(f + ".waypoints", k) + ".at", t.waypoints[k].at);
        if (t.cars < 1 || t.cars > 8) Problem(f + ".cars", "must be 1 to 8");
        Positive(f + ".speed", t.speed);
        Positive(f + ".radius", t.radius);
        // A start zone is for a train that waits. One that is already running, or a shuttle, has
        // nothing to wait for.
        if (t.startAt) {
            OnLine(f + ".startAt", *t.startAt);
            if (t.running) Problem(f + ".startAt", "a train running from the start needs no start zone");
            if (t.shuttle) Problem(f + ".startAt", "a shuttle runs from the start and needs no start zone");
        }
    }
    std::set<std::string> ids;
    for (std::size_t i = 0; i < level_.signals.size(); ++i) {
        const LevelSignal& s = level_.signals[i];
        const std::string f = Idx("signals", i);
        if (s.id.empty()) Problem(f + ".id", "must not be empty");
        else if (!ids.insert(s.id).second) Problem(f + ".id", "another signal is already called " + s.id);
        // Without a breach zone of its own, the signal is breached at the signal itself.
        const float breach = s.breachAt.value_or(s.at);
        const bool light = s.kind == LevelSignal::Kind::Light;
        // A semaphore's alertAt is never read from the file, so it is not tested here either.
        const bool placed = All(OnLine(f + ".at", s.at), !light || OnLine(f + ".alertAt", s.alertAt),
                                !s.breachAt || OnLine(f + ".breachAt", *s.breachAt));
        if (placed) {
            // For a light the order along the line is alert zone, breach zone, signal. The alert
            // must come strictly first, while the breach may coincide with the signal.
            if (light && s.alertAt >= breach)
                Problem(f + ".alertAt", "the alert zone must come before the signal's breach zone (" + M(breach) + ")");
            if (breach > s.at) Problem(f + ".breachAt", "the breach zone must be at the signal (" + M(s.at) + ") or before it");
        }
        // A semaphore clears by its timer and needs no release, so the rest of the loop concerns
        // lights only.
        if (s.kind == LevelSignal::Kind::Semaphore) {
            Positive(f + ".clearAfter", s.clearAfter);
            continue;
        }
        Positive(f + ".raceClearAfter", s.raceClearAfter);
        if (!s.release) {
            Problem(f + ".release", "a light signal turns green only when a computer-driven train passes its release zone");
            continue;
        }
        const auto it = trains.find(s.release->train);
        if (it == trains.end()) {
            Problem(f + ".release.train", "no computer-driven train is called " + s.release->train);
            continue;
        }
        const LevelAiTrain& t = *it->second;
        // A path needs two waypoints to have a segment. Fewer were already reported with the
        // train, and without this test the distance below would stay at its starting value.
        if (!OnLine(f + ".release.at", s.release->point.at) || t.waypoints.size() < 2) continue;
        // The release zone must sit on the train's path, or the train never passes it.
        const glm::vec3 p = line_.Place(s.release->point);
        // Larger than the distances compared with it, so the first segment replaces it.
        float best = 1e9f;
        for (std::size_t k = 0; k + 1 < t.waypoints.size(); ++k) {
            glm::vec3 a = line_.Place(t.waypoints[k]), b = line_.Place(t.waypoints[k + 1]);
            // Heights are made equal so that only the distance seen from above counts; a raised
            // track does not make the release look far away.
            a.y = b.y = p.y;
            const glm::vec3 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            // The foot of the perpendicular as a share of the segment, held between 0 and 1 so
            // that points beyond an end measure to that end. For a segment of 10 m and a point 4 m
            // along and 2 m aside, this gives 40 / 100 = 0.4 and a distance of 2 m. Two waypoints
            // in one place give length 0, where u is 0 and the division is avoided.
            const float u = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, glm::length(a + ab * u - p));
        }
        if (best > 3.0f) Problem(f + ".release", "zone is off the track of train " + t.id + " by " + M(best));
        // A train that waits for its start zone must set off before the player reaches the breach
        // zone, or the signal could not turn green in time.
        if (!t.running && t.startAt && placed && *t.startAt >= breach)
            Problem(f + ".release.train", "train " + t.id + " starts at " + M(*t.startAt) +
                                              ", after the player's train has passed the signal (" + M(breach) + ")");
        // Neither running, nor a shuttle, nor given a start zone: such a train stands still, which
        // matters only because a signal depends on it.
        if (!t.running && !t.shuttle && !t.startAt)
            Problem(f + ".release.train", "train " + t.id + " never starts, so the signal never turns green");
    }
}

void Check::Scenery() {
    if (const auto& picture = level_.scenery.picture; picture && (*picture < 0 || *picture >= LevelScenery::kPictureCount))
        Problem("scenery.picture", "unknown picture " + std::to_string(*picture) + " (pictures are 0 to " +
                                       std::to_string(LevelScenery::kPictureCount - 1) + ")");
    for (std::size_t i = 0; i < level_.scenery.items.size(); ++i) {
        const LevelSceneryItem& item = level_.scenery.items[i];
        const std::string f = Idx("scenery.items", i);
        OnLine(f + ".at", item.place.at);
        // Only one of the two messages can come for an item: standing on the main track is tested
        // first, then the diverging routes. The second test also needs a place that is on the
        // line.
        if (std::abs(item.place.lateral) < LevelValidator::kClearance) Problem(f + ".lateral", "stands on the track");
        else if (item.place.at >= 0.0f && item.place.at <= length_)
            ClearOfRoutes(f + ".lateral", line_.Place(item.place.at, item.place.lateral), LevelValidator::kClearance, "stands");
        Positive(f + ".scale", item.scale);
    }
    for (std::size_t i = 0; i < level_.scenery.rows.size(); ++i) {
        const LevelSceneryRow& row = level_.scenery.rows[i];
        const std::string f = Idx("scenery.rows", i);
        const bool ok = All(OnLine(f + ".from", row.from), OnLine(f + ".to", row.to));
        if (ok && row.to <= row.from) Problem(f + ".to", "must be past from (" + M(row.from) + ")");
        // A row's lateral is a plain distance, with the side given separately, so a negative one
        // is refused here too. Single items carry the side in the sign instead.
        if (row.lateral < LevelValidator::kClearance) Problem(f + ".lateral", "stands on the track");
        // The loop below steps by the spacing, so it may be entered only with a spacing that moves
        // it forward; a spacing of 0 would never reach the end. With no routes laid the walk is
        // skipped.
        if (row.spacing < 2.0f) Problem(f + ".spacing", "must be at least 2 m");
        else if (ok && row.lateral >= LevelValidator::kClearance && !routes_.empty()) {
            const float sign = row.side == LineSide::Left ? -1.0f : 1.0f;
            // Visits the places of the row one by one, both ends included, and stops at the first
            // that is too close to a route, so a long row gives one message.
            for (float d = row.from; d <= row.to + 1e-3f; d += row.spacing) {
                if (const Route* r = RouteNear(line_.Place(d, sign * row.lateral), LevelValidator::kClearance)) {
                    Problem(f + ".lateral", "the row at " + M(d) + " stands on junction " + r->junction + "'s diverging route");
                    break;
                }
            }
        }
    }
}

// The race runs two trains side by side to one finish: the opponent's track is laid parallel
// to the line, so the line is straight and has nothing the opponent's track would cross.
void Check::Race() {
    // A level without a race has nothing to check here.
    if (!level_.race) return;
    const LevelRace& race = *level_.race;
    for (std::size_t i = 0; i < level_.line.size(); ++i) {
        if (level_.line[i].kind != LinePiece::Kind::Straight)
            Problem(Idx("line", i), "a race runs on straight track: the opponent's track is laid beside the line");
    }
    if (!level_.junctions.empty()) Problem("junctions", "a race has no junctions");
    if (!level_.crossings.empty()) Problem("crossings", "a race has no road crossings: they would cross the opponent's track");
    if (!level_.aiTrains.empty()) Problem("aiTrains", "a race has no computer-driven trains besides the opponent");
    const float side = std::abs(race.opponentLateral);
    if (side < 4.0f || side > 20.0f)
        Problem("race.opponentLateral", "the opponent's track must lie 4 m to 20 m beside the line, not " + M(race.opponentLateral));
    // A negative lateral lies to the left. A first station on the left together with an opponent
    // at -5 would put track and platform on the same side.
    if (!level_.stations.empty() && level_.stations.front().side == (race.opponentLateral < 0.0f ? LineSide::Left : LineSide::Right))
        Problem("race.opponentLateral", "the opponent's track runs through the first station's platform; lay it on the other side");
    if (OnLine("race.finishAt", race.finishAt)) {
        if (race.finishAt <= level_.startAt + 100.0f)
            Problem("race.finishAt", "the finish must stand at least 100 m past the start (" + M(level_.startAt) + ")");
        // The last station may lack a stop zone, which Stations reports, so it is looked at only
        // if present.
        if (level_.stations.size() >= 2 && level_.stations.back().stopZone && race.finishAt >= level_.stations.back().stopZone->from)
            Problem("race.finishAt", "the finish must stand before the last station's stop zone (" +
                                         M(level_.stations.back().stopZone->from) + "): the race ends at the finish");
    }
    // Race signals are counted here because Size does not look into the race.
    if (race.signals.size() > static_cast<std::size_t>(LevelValidator::kMaxSignals))
        Problem("race.signals", "has " + std::to_string(race.signals.size()) + " entries; at most " +
                                    std::to_string(LevelValidator::kMaxSignals));
    // Scenery keeps clear of the opponent's track as it does of the line.
    auto clear = [&](const std::string& field, float lateral) {
        if (std::abs(lateral - race.opponentLateral) < LevelValidator::kClearance)
            Problem(field, "stands on the opponent's track (" + M(race.opponentLateral) + " beside the line)");
    };
    for (std::size_t i = 0; i < level_.scenery.items.size(); ++i)
        clear(Idx("scenery.items", i) + ".lateral", level_.scenery.items[i].place.lateral);
    for (std::size_t i = 0; i < level_.scenery.rows.size(); ++i) {
        const LevelSceneryRow& row = level_.scenery.rows[i];
        // Rows hold a plain distance and a side; the sign is put back to compare them with the
        // opponent's track.
        clear(Idx("scenery.rows", i) + ".lateral", (row.side == LineSide::Left ? -1.0f : 1.0f) * row.lateral);
    }
    // A set of its own: race signals are compared with one another, not with the ids of the
    // level's other signals.
    std::set<std::string> ids;
    for (std::size_t i = 0; i < race.signals.size(); ++i) {
        const LevelRaceSignal& s = race.signals[i];
        const std::string f = Idx("race.signals", i);
        if (!ids.insert(s.id).second) Problem(f + ".id", "duplicate id " + s.id);
        const float breach = s.breachAt.value_or(s.at);
        // The breach is tested even when it was taken from at, so a signal placed off the line is
        // reported under both fields.
        const bool onLine = All(OnLine(f + ".at", s.at), OnLine(f + ".alertAt", s.alertAt), OnLine(f + ".breachAt", breach));
        // Zero is allowed here, unlike a semaphore's clearAfter, which must be greater than 0.
        if (s.clearAfter < 0.0f) Problem(f + ".clearAfter", "must not be negative");
        if (!onLine) continue;
        // The order along the line is start, alert zone, breach zone, finish, each strictly past
        // the one before.
        if (s.alertAt <= level_.startAt) Problem(f + ".alertAt", "must be past the start (" + M(level_.startAt) + ")");
        if (breach <= s.alertAt) Problem(f + ".breachAt", "must be past alertAt (" + M(s.alertAt) + ")");
        if (breach >= race.finishAt) Problem(f + ".breachAt", "must be before the finish (" + M(race.finishAt) + ")");
    }
}

LevelProblems Check::Run() {
    Size();
    Record();
    Pieces("line", level_.line, true);
    // Has to stay ahead of Stations and Scenery. Run later, it would leave them an empty list of
    // routes, and they would pass things that stand on one.
    Junctions();
    Stations();
    Zones();
    Crossings();
    SignalsAndTrains();
    Scenery();
    Race();
    // Leaves the Check without its problems, so Run is meant to be called once.
    return std::move(problems_);
}

}  // namespace

// The Check lives only for this call, and the list it returns holds its own strings.
LevelProblems LevelValidator::Validate(const LevelFile& level) { return Check(level).Run(); }

}  // namespace tl
