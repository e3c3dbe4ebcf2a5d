/*
 * Lays track pieces end to end from a start pose and answers where the line runs and how far
 * things lie from it. The constructor works out the pose at which each piece begins, and At finds
 * the piece holding a distance and advances from that pose; placing points, measuring chords and
 * sampling all go through At. Nearest and FartherThan share a two-level index of boxes around
 * samples, built on the first lookup and valid from then on because the pieces do not change after
 * construction. Slice stands apart and works on a bare list of pieces.
 */
#include "data/levels/LineGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace tl {

// Heading 0 looks along +Z with +X to the right; a quarter turn to the right looks along +X with
// -Z to the right.
glm::vec3 LinePose::Forward() const { return {std::sin(heading), 0.0f, std::cos(heading)}; }
glm::vec3 LinePose::Right() const { return {std::cos(heading), 0.0f, -std::sin(heading)}; }
// Turning +Z about the vertical by the heading gives the same direction as Forward.
glm::quat LinePose::Rotation() const { return glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f)); }

LinePose LineGeometry::Advance(const LinePose& pose, const LinePiece& piece, float along) {
    return Advance(pose, pose.Forward(), pose.Right(), piece, along);
}

// `forward` and `right` must be those of `pose`; lookups pass the stored ones to spare the sines
// and cosines.
LinePose LineGeometry::Advance(const LinePose& pose, glm::vec3 forward, glm::vec3 right, const LinePiece& piece, float along) {
    LinePose out = pose;
    // A curve with no radius or no turn is run as a straight, which also keeps the radius safe to
    // divide by below.
    if (piece.kind == LinePiece::Kind::Straight || piece.radius <= 0.0f || piece.turn == 0.0f) {
        out.position += forward * along;
        return out;
    }
    // Turning right the centre lies to the right, turning left to the left; the point keeps
    // its distance from the centre while the heading turns by the arc's angle.
    const float side = piece.turn > 0.0f ? 1.0f : -1.0f;
    // Example: from the origin at heading 0, a right turn of radius 100 has its centre at x = 100.
    // After 157.08 m the heading has grown by 1.5708, Right is -Z, and the point is at x = 100, z
    // = 100.
    const glm::vec3 centre = pose.position + right * (side * piece.radius);
    out.heading = pose.heading + side * (along / piece.radius);
    out.position = centre - out.Right() * (side * piece.radius);
    return out;
}

LineGeometry::LineGeometry(const std::vector<LinePiece>& pieces, const LinePose& start) : start_(start) {
    LinePose pose = start;
    for (const LinePiece& piece : pieces) {
        // A negative length counts as none, so the starts never decrease and the search in At can
        // rely on their order.
        const float len = std::max(0.0f, piece.Length());
        // `length_` is still the sum of the pieces before this one, which makes it this piece's
        // start; it may grow only afterwards.
        laid_.push_back({piece, length_, len, pose, pose.Forward(), pose.Right()});
        pose = Advance(pose, piece, len);
        length_ += len;
    }
    end_ = pose;
}

LinePose LineGeometry::At(float distance) const {
    // A negative distance runs backwards from the start along its heading. A line with no pieces
    // is one endless straight, so positive distances come here too.
    if (distance <= 0.0f || laid_.empty()) {
        LinePose p = start_;
        p.position += p.Forward() * distance;
        return p;
    }
    if (distance >= length_) {
        LinePose p = end_;
        p.position += p.Forward() * (distance - length_);
        return p;
    }
    // The last piece that starts at or before the distance.
    auto it = std::upper_bound(laid_.begin(), laid_.end(), distance,
                               [](float d, const Laid& l) { return d < l.start; });
    // The first piece starts at 0 and the distance is above 0 here, so there is always a piece
    // before `it`. With starts 0, 50 and 120, distance 50 picks the piece that starts at 50.
    const Laid& l = *(it - 1);
    return Advance(l.pose, l.forward, l.right, l.piece, distance - l.start);
}

glm::vec3 LineGeometry::Place(const LinePoint& point) const {
    const LinePose pose = At(point.at);
    // A negative lateral offset lies to the left, and the height is added to the line's own.
    return pose.position + pose.Right() * point.lateral + glm::vec3(0.0f, point.height, 0.0f);
}

float LineGeometry::ChordDeviation(float from, float to) const {
    if (to < from) std::swap(from, to);
    const glm::vec3 a = At(from).position;
    const glm::vec3 b = At(to).position;
    glm::vec3 axis = b - a;
    axis.y = 0.0f;
    const float chord = glm::length(axis);
    // Points this close together give no direction to measure across, and dividing by the chord
    // would blow up.
    if (chord < 1e-4f) return 0.0f;
    axis /= chord;
    float worst = 0.0f;
    // About one sample every 2 m, within bounds: 100 m is cut into 50 parts, 5 m into 8, and very
    // long stretches into 512. The two ends are left out below because they lie on the chord.
    const int samples = std::clamp(static_cast<int>((to - from) / 2.0f), 8, 512);
    for (int i = 1; i < samples; ++i) {
        const float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(samples);
        glm::vec3 v = At(d).position - a;
        v.y = 0.0f;
        // Taking away the part along the chord leaves the offset square to it.
        const glm::vec3 across = v - axis * glm::dot(v, axis);
        worst = std::max(worst, glm::length(across));
    }
    return worst;
}

namespace {

constexpr float kNearestStep = 2.0f;

// Ground distance from a point to a box, 0 inside it; the y of each vector holds world z. No
// sample in the box can be nearer than this, which is what lets a lookup pass over it. From (13,
// 14) to a box spanning (0, 0) to (10, 10) it is 5.
float BoxGap(const glm::vec2& min, const glm::vec2& max, const glm::vec2& p) {
    const float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
    const float dz = std::max({min.y - p.y, 0.0f, p.y - max.y});
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

const LineGeometry::Samples& LineGeometry::samples() const {
    if (samples_) return *samples_;
    auto s = std::make_shared<Samples>();
    auto add = [&](float d) {
        const glm::vec3 p = At(d).position;
        s->distance.push_back(d);
        s->point.push_back({p.x, p.z});
    };
    // The same walk, step for step, as a plain scan would take.
    add(0.0f);
    // Running one step past the end and clamping makes the last sample fall exactly on the end: a
    // 5 m line gives 0, 2, 4 and 5. A line of no length still has its sample at 0, so the index is
    // never empty.
    for (float d = kNearestStep; d < length_ + kNearestStep; d += kNearestStep) add(std::min(d, length_));
    auto boxes = [](std::size_t count, auto corner) {
        std::vector<Samples::Box> out;
        // Joins each kRun corners into one box, the last taking what is left: 100 samples give
        // runs of 32, 32, 32 and 4, and those four runs give one group.
        for (std::size_t i = 0; i < count; i += Samples::kRun) {
            Samples::Box b = corner(i);
            for (std::size_t k = i + 1; k < std::min(count, i + Samples::kRun); ++k) {
                const Samples::Box c = corner(k);
                b.min = glm::min(b.min, c.min);
                b.max = glm::max(b.max, c.max);
            }
            out.push_back(b);
        }
        return out;
    };
    s->runs = boxes(s->point.size(), [&](std::size_t i) { return Samples::Box{s->point[i], s->point[i]}; });
    s->groups = boxes(s->runs.size(), [&](std::size_t i) { return s->runs[i]; });
    samples_ = s;
    return *samples_;
}

float LineGeometry::Nearest(const glm::vec3& world, float* separation) const {
    auto gap = [&](float d) {
        glm::vec3 v = At(d).position - world;
        v.y = 0.0f;
        return glm::length(v);
    };
    // The first sample along the line whose gap is the smallest: stretches are looked at
    // nearest box first, and one whose box lies further off than the best gap so far cannot
    // hold it (the margin covers rounding). Ties go to the sample nearer the line's start, so
    // the order the stretches are looked at in changes nothing.
    const Samples& s = samples();
    const glm::vec2 at(world.x, world.z);
    constexpr float kMargin = 0.05f;
    std::size_t best = 0;
    // Infinity lets the first stretch looked at through, whatever its distance.
    float bestGap = std::numeric_limits<float>::infinity();
    auto visitRun = [&](std::size_t run) {
        const std::size_t end = std::min(s.point.size(), (run + 1) * Samples::kRun);
        for (std::size_t i = run * Samples::kRun; i < end; ++i) {
            glm::vec3 v = glm::vec3(s.point[i].x, 0.0f, s.point[i].y) - world;
            v.y = 0.0f;
            const float g = glm::length(v);
            if (g < bestGap || (g == bestGap && i < best)) {
                bestGap = g;
                best = i;
            }
        }
    };
    // The nearest box first, then any other that could still hold a sample as near as the best.
    auto visitRuns = [&](std::size_t group) {
        const std::size_t first = group * Samples::kRun, last = std::min(s.runs.size(), first + Samples::kRun);
        std::array<float, Samples::kRun> gaps{};
        std::size_t nearest = first;
        for (std::size_t r = first; r < last; ++r) {
            gaps[r - first] = BoxGap(s.runs[r].min, s.runs[r].max, at);
            if (gaps[r - first] < gaps[nearest - first]) nearest = r;
        }
        // The group's nearest run is already too far, so the rest of the group is too.
        if (gaps[nearest - first] > bestGap + kMargin) return;
        visitRun(nearest);
        for (std::size_t r = first; r < last; ++r) {
            // Tested against the best gap as it stands now, which shrinks as runs are visited, so
            // looking at the nearest run first rules out more of the others.
            if (r != nearest && gaps[r - first] <= bestGap + kMargin) visitRun(r);
        }
    };
    // Kept between calls to spare an allocation per lookup; each entry is written before it is
    // read, so old values do no harm.
    thread_local std::vector<float> groupGaps;
    groupGaps.resize(s.groups.size());
    std::size_t nearest = 0;
    for (std::size_t g = 0; g < s.groups.size(); ++g) {
        groupGaps[g] = BoxGap(s.groups[g].min, s.groups[g].max, at);
        if (groupGaps[g] < groupGaps[nearest]) nearest = g;
    }
    if (!s.groups.empty()) visitRuns(nearest);
    for (std::size_t g = 0; g < s.groups.size(); ++g) {
        if (g != nearest && groupGaps[g] <= bestGap + kMargin) visitRuns(g);
    }
    // A finer look around the best sample.
    const float step = kNearestStep;
    const float bestD = s.distance[best];
    // The true nearest point is sought within one step either side of the best sample, cut off at
    // the line's ends so the answer stays on the line.
    float lo = std::max(0.0f, bestD - step), hi = std::min(length_, bestD + step);
    for (int i = 0; i < 40; ++i) {
        // Each round drops the third of the range beyond the worse of two inner points. Forty
        // rounds shrink 4 m by (2/3)^40 to under a micrometre in exact arithmetic, so float
        // rounding sets the precision. This relies on the gap having a single dip in the range.
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (gap(m1) < gap(m2)) hi = m2;
        else lo = m1;
    }
    const float found = (lo + hi) / 2.0f;
    if (separation) *separation = gap(found);
    return found;
}

bool LineGeometry::FartherThan(const glm::vec3& world, float distance) const {
    const Samples& s = samples();
    // Every point of the line lies within half a step of a sample (along the line, so no
    // further in a straight line); the rest of the margin covers rounding.
    const float reach = distance + kNearestStep * 0.5f + 0.25f;
    const glm::vec2 at(world.x, world.z);
    for (std::size_t g = 0; g < s.groups.size(); ++g) {
        if (BoxGap(s.groups[g].min, s.groups[g].max, at) > reach) continue;
        const std::size_t lastRun = std::min(s.runs.size(), (g + 1) * Samples::kRun);
        for (std::size_t r = g * Samples::kRun; r < lastRun; ++r) {
            if (BoxGap(s.runs[r].min, s.runs[r].max, at) > reach) continue;
            const std::size_t end = std::min(s.point.size(), (r + 1) * Samples::kRun);
            for (std::size_t i = r * Samples::kRun; i < end; ++i) {
                const glm::vec2 v = s.point[i] - at;
                // Compares squares to avoid a root per sample; one sample within reach settles the
                // answer.
                if (v.x * v.x + v.y * v.y <= reach * reach) return false;
            }
        }
    }
    return true;
}

std::vector<LinePiece> LineGeometry::Slice(const std::vector<LinePiece>& pieces, float from, float to) {
    std::vector<LinePiece> out;
    float start = 0.0f;
    for (const LinePiece& piece : pieces) {
        const float len = piece.Length();
        const float end = start + len;
        const float a = std::max(from, start), b = std::min(to, end);
        // Pieces outside the range give a negative overlap and drop out, as do slivers of a tenth
        // of a millimetre. An empty or reversed range gives an empty list.
        if (b - a > 1e-4f && len > 0.0f) {
            LinePiece cut = piece;
            if (piece.kind == LinePiece::Kind::Straight) {
                cut.length = b - a;
            } else {
                // The radius stays, so the turn shrinks with the length. Slicing 80 to 120 from a
                // 100 m straight and a 50 m curve turning 30 gives a 20 m straight and a curve
                // turning 30 * 20 / 50 = 12.
                cut.turn = piece.turn * ((b - a) / len);
            }
            out.push_back(cut);
        }
        start = end;
    }
    return out;
}

}  // namespace tl
