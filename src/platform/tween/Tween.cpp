/*
 * Changes object properties or bare values over time. The creating calls put a tween into one
 * shared state and return a handle that knows it by id, so a handle to an ended tween does
 * nothing. A hook on the engine's Input phase runs the update, which gives each live tween its
 * time step; the step uses up the delay, reads the start value, counts passes and hands an eased
 * share to the code that writes the object and calls back. Ending a tween marks it dead, and the
 * memory is freed after the update's loop, so callbacks may create or cancel tweens.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMesh.h"

namespace tl {
namespace {

// A pass ends when its time is used up to within a microsecond, so that frame times that
// add up to the tween's time in decimal but not quite in binary still end on that frame.
constexpr double kTimeEpsilon = 1e-6;
// A path of 4 points has 3 segments, which gives 3 * 16 + 1 = 49 samples.
constexpr int kPathSamplesPerSegment = 16;

// The kind decides which fields of TweenData count: axis, alpha and float kinds use only the x of
// from and to, rotations use the quaternions, and paths use the curve.
enum class Kind {
    Move, MoveLocal, MoveAxis, MoveLocalAxis, Anchored,
    Rotate, RotateLocal, RotateAround,
    Scale, ScaleAxis,
    Color, Alpha,
    ValueFloat, ValueVector, ValueColor,
    Path, LocalPath,
};

// A smooth curve through the points (Catmull-Rom), sampled so that a share of the way is a
// share of the length.
struct PathCurve {
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> samples;
    std::vector<float> lengths;  // running length at each sample

    // Must run after points is filled and before At is called. It leaves samples and lengths
    // equally long, which At relies on.
    void Build() {
        samples.clear();
        lengths.clear();
        const std::size_t n = points.size();
        if (n == 0) return;
        if (n == 1) {
            samples.push_back(points[0]);
            lengths.push_back(0.0f);
            return;
        }
        // The curve needs a neighbour beyond each end, so one is mirrored: points 0 and 10 give
        // -10 before the first and 20 after the last. This reads two points, hence the early
        // return for one.
        auto p = [&](long i) {
            if (i < 0) return points[0] * 2.0f - points[1];
            if (i >= static_cast<long>(n)) return points[n - 1] * 2.0f - points[n - 2];
            return points[static_cast<std::size_t>(i)];
        };
        // The index is signed because the first segment asks for point -1.
        for (long seg = 0; seg + 1 < static_cast<long>(n); ++seg) {
            const glm::vec3 p0 = p(seg - 1), p1 = p(seg), p2 = p(seg + 1), p3 = p(seg + 2);
            for (int k = 0; k < kPathSamplesPerSegment; ++k) {
                const float u = static_cast<float>(k) / kPathSamplesPerSegment;
                const float u2 = u * u, u3 = u2 * u;
                // At u = 0 this is exactly p1, so the curve passes through the given points.
                samples.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                                          (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3));
            }
        }
        // Each segment stops at u = 15/16 because the next one begins with the shared point; the
        // last point has no next segment and is added here.
        samples.push_back(points[n - 1]);
        float total = 0.0f;
        lengths.push_back(0.0f);
        for (std::size_t i = 1; i < samples.size(); ++i) {
            total += glm::length(samples[i] - samples[i - 1]);
            lengths.push_back(total);
        }
    }

    // Finds the place by length, not by sample number, so speed stays even when the points are
    // unevenly spaced. With lengths 0, 1, 3 and share 0.5, d is 1.5, which lies between samples 1
    // and 2 at u = (1.5 - 1) / 2 = 0.25.
    glm::vec3 At(float share) const {
        if (samples.empty()) return glm::vec3(0.0f);
        // Written as a negation so that NaN also gives the first point.
        if (!(share > 0.0f)) return points.front();
        if (share >= 1.0f) return points.back();
        const float total = lengths.back();
        // The points all coincide, so there is no length to divide.
        if (total <= 0.0f) return points.back();
        const float d = share * total;
        const auto it = std::upper_bound(lengths.begin(), lengths.end(), d);
        // Rounding can make d equal to the full length, and the search then ends past the last
        // sample.
        const std::size_t hi = std::min<std::size_t>(static_cast<std::size_t>(it - lengths.begin()), samples.size() - 1);
        const std::size_t lo = hi == 0 ? 0 : hi - 1;
        const float span = lengths[hi] - lengths[lo];
        const float u = span > 0.0f ? (d - lengths[lo]) / span : 0.0f;
        return samples[lo] * (1.0f - u) + samples[hi] * u;
    }
};

// One tween's settings and progress. It is owned through a unique_ptr, so its address holds while
// the list grows; the id map and running callbacks depend on that.
struct TweenData {
    std::uint64_t id = 0;
    Kind kind = Kind::ValueFloat;
    int axis = 0;
    Ref<GameObject> target;
    // When true, the tween ends once its object is gone. False is for value tweens made without an
    // owner.
    bool needsTarget = true;
    std::int64_t createdFrame = 0;

    double duration = 0.0;
    double delayLeft = 0.0;
    // Time within the current pass, not since the start.
    double elapsed = 0.0;
    // Set once the delay is over and the start value is known.
    bool started = false;
    bool paused = false;
    bool dead = false;
    // Direction of the current pass; PingPong turns it round after each one.
    bool forward = true;
    bool ignoreTimeScale = false;
    // The start value was given, so it must not be overwritten by what the object holds when the
    // tween starts.
    bool hasFrom = false;

    Ease ease = Ease::Linear;
    // Takes precedence over ease when set.
    std::function<float(float)> curve;
    LoopType loopType = LoopType::Once;
    int loopCount = 0;
    int passesDone = 0;

    // A float sits in x, a vector in x, y, z, and a colour fills all four.
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::quat qFrom{1, 0, 0, 0};
    glm::quat qTo{1, 0, 0, 0};
    glm::vec3 aroundAxis{0, 1, 0};
    float aroundDegrees = 0.0f;
    PathCurve path;
    bool orient = false;
    float lookAhead = 0.05f;

    std::function<void(float)> onUpdate;
    std::function<void(const glm::vec3&)> onUpdateVector;
    std::function<void(const Color&)> onUpdateColor;
    std::function<void()> onStart;
    std::function<void()> onComplete;
};

// A getter answers nothing, and a setter false, for an object it does not handle; the next pair is
// then asked.
struct ColorTarget {
    Tween::ColorGetter get;
    Tween::ColorSetter set;
};

// The list owns the tweens and may still hold dead ones, while byId has only live ones.
struct State {
    std::vector<std::unique_ptr<TweenData>> tweens;
    std::unordered_map<std::uint64_t, TweenData*> byId;
    std::vector<ColorTarget> colorTargets;
    std::uint64_t nextId = 1;
    std::int64_t frame = -1;
    double lastScaled = 0.0;
    double lastUnscaled = 0.0;
    bool installed = false;
    // Set while Update walks the list. Until it is cleared, nobody may remove entries from the
    // list.
    bool updating = false;
};

// Left allocated on purpose of lifetime: a handle or callback used while the process ends still
// finds it.
State& S() {
    static State* s = new State();
    return *s;
}

// The pointer is good only until the tween is swept out at the end of an update, so callers look
// it up again rather than keep it.
TweenData* Lookup(std::uint64_t id) {
    auto& m = S().byId;
    auto it = m.find(id);
    return (it == m.end() || it->second->dead) ? nullptr : it->second;
}

// An exception from a callback is logged and stops here. If it went on, Update would be left with
// its updating flag set and no tween would move again.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween ") + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("Tween ") + what + " failed");
    }
}

// Ends a tween without its completion callback. The memory stays, because Advance or Apply may be
// further up the call stack and still using it.
void Kill(TweenData& d) {
    d.dead = true;
    S().byId.erase(d.id);
}

// WriteColor must search in the same order, or a tween would read one component and write another.
std::optional<Color> ReadColor(GameObject* g) {
    if (Graphic* gr = g->GetComponent<Graphic>()) return gr->color;
    if (TextMesh* tm = g->GetComponent<TextMesh>()) return tm->color;
    for (const ColorTarget& t : S().colorTargets) {
        if (auto c = t.get(g)) return c;
    }
    return std::nullopt;
}

bool WriteColor(GameObject* g, const Color& c) {
    if (Graphic* gr = g->GetComponent<Graphic>()) {
        gr->color = c;
        return true;
    }
    if (TextMesh* tm = g->GetComponent<TextMesh>()) {
        tm->color = c;
        return true;
    }
    for (const ColorTarget& t : S().colorTargets) {
        if (t.set(g, c)) return true;
    }
    return false;
}

// These pack every value type into a vec4 so that one interpolation in Apply serves them all; the
// unused parts are zero.
glm::vec4 V(const glm::vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
glm::vec4 V(const Color& c) { return c.vec4(); }
glm::vec4 V(float f) { return {f, 0.0f, 0.0f, 0.0f}; }
glm::vec3 V3(const glm::vec4& v) { return {v.x, v.y, v.z}; }

// Reads the start value from the object; false when the object lacks what is tweened.
bool CaptureFrom(TweenData& d, GameObject* g) {
    Transform& t = g->transform();
    switch (d.kind) {
        case Kind::Move: d.from = V(t.position()); break;
        case Kind::MoveLocal: d.from = V(t.localPosition()); break;
        case Kind::MoveAxis: d.from = V(t.position()[d.axis]); break;
        case Kind::MoveLocalAxis: d.from = V(t.localPosition()[d.axis]); break;
        case Kind::Anchored: {
            RectTransform* r = RectTransform::Of(g);
            if (!r) return false;
            const glm::vec2 a = r->anchoredPosition();
            d.from = {a.x, a.y, 0.0f, 0.0f};
            break;
        }
        case Kind::Rotate: d.qFrom = t.rotation(); break;
        case Kind::RotateLocal: d.qFrom = t.localRotation(); break;
        case Kind::RotateAround: d.qFrom = t.rotation(); break;
        case Kind::Scale: d.from = V(t.localScale()); break;
        case Kind::ScaleAxis: d.from = V(t.localScale()[d.axis]); break;
        case Kind::Color: {
            auto c = ReadColor(g);
            if (!c) return false;
            d.from = V(*c);
            break;
        }
        case Kind::Alpha: {
            auto c = ReadColor(g);
            if (!c) return false;
            d.from = V(c->a);
            break;
        }
        // Value tweens are given their start and paths begin at their first point, so there is
        // nothing to read.
        case Kind::ValueFloat:
        case Kind::ValueVector:
        case Kind::ValueColor:
        case Kind::Path:
        case Kind::LocalPath: break;
    }
    return true;
}

// Makes the same demands as CaptureFrom without storing anything, so a hopeless tween is refused
// on creation although its start value is read later.
bool CanTween(const TweenData& d, GameObject* g) {
    switch (d.kind) {
        case Kind::Anchored: return RectTransform::Of(g) != nullptr;
        case Kind::Color:
        case Kind::Alpha: return ReadColor(g).has_value();
        default: return true;
    }
}

// Puts the object where share s of the way (0 = start, 1 = end) puts it, and reports it.
void Apply(TweenData& d, float s) {
    GameObject* g = d.target.get();
    // The share may leave 0..1 on overshooting curves: from 0 to 10 with s = 1.1 gives 11.
    const glm::vec4 v = d.from * (1.0f - s) + d.to * s;
    // The other two components are read afresh each time, so an x tween and a y tween can run on
    // one object together.
    auto setAxis = [](glm::vec3 p, int axis, float x) {
        p[axis] = x;
        return p;
    };
    // What the float callback receives: the share itself, unless the kind has a single number of
    // its own.
    float single = s;
    bool hasVector = false;
    glm::vec3 vector{0.0f};
    bool hasColor = false;
    Color color;
    if (g) {
        Transform& t = g->transform();
        switch (d.kind) {
            case Kind::Move: t.SetPosition(vector = V3(v)); hasVector = true; break;
            case Kind::MoveLocal: t.SetLocalPosition(vector = V3(v)); hasVector = true; break;
            case Kind::MoveAxis: t.SetPosition(setAxis(t.position(), d.axis, single = v.x)); break;
            case Kind::MoveLocalAxis: t.SetLocalPosition(setAxis(t.localPosition(), d.axis, single = v.x)); break;
            case Kind::Anchored:
                if (RectTransform* r = RectTransform::Of(g)) r->SetAnchoredPosition({v.x, v.y});
                vector = V3(v);
                hasVector = true;
                break;
            case Kind::Rotate:
            case Kind::RotateLocal: {
                // The ends are used as they are, free of rounding. In between, slerp takes the
                // shorter way, so a turn of 270 degrees goes 90 degrees backwards; RotateAround
                // keeps the direction asked for.
                const glm::quat q = s == 0.0f ? d.qFrom : s == 1.0f ? d.qTo : glm::slerp(d.qFrom, d.qTo, s);
                if (d.kind == Kind::Rotate) {
                    t.SetRotation(q);
                } else {
                    t.SetLocalRotation(q);
                }
                break;
            }
            case Kind::RotateAround:
                // Worked out from the starting rotation each time, so errors do not add up and
                // more than a full turn works: 720 degrees at s = 0.5 is one whole turn.
                t.SetRotation(glm::angleAxis(glm::radians(d.aroundDegrees * s), d.aroundAxis) * d.qFrom);
                break;
            case Kind::Scale: t.SetLocalScale(vector = V3(v)); hasVector = true; break;
            case Kind::ScaleAxis: t.SetLocalScale(setAxis(t.localScale(), d.axis, single = v.x)); break;
            case Kind::Color:
                color = Color(v);
                WriteColor(g, color);
                hasColor = true;
                break;
            case Kind::Alpha:
                // The colour is read again so that changes made to red, green and blue meanwhile
                // survive.
                if (auto c = ReadColor(g)) {
                    color = c->WithAlpha(single = v.x);
                    WriteColor(g, color);
                    hasColor = true;
                }
                break;
            case Kind::Path:
            case Kind::LocalPath: {
                // The path has no points beyond its ends, so an overshooting curve waits there.
                const float share = std::clamp(s, 0.0f, 1.0f);
                const glm::vec3 p = d.path.At(share);
                const bool local = d.kind == Kind::LocalPath;
                if (local) {
                    t.SetLocalPosition(p);
                } else {
                    t.SetPosition(p);
                }
                vector = p;
                hasVector = true;
                if (d.orient) {
                    // Keeps a small distance even for a look-ahead of 0, which would give no
                    // direction.
                    const float look = std::max(d.lookAhead, 0.001f);
                    glm::vec3 a = p, b = d.path.At(std::min(1.0f, share + look));
                    // Near the end the point ahead falls together with the current one, so the
                    // direction comes from behind: at share 1 with look 0.05, from the point at
                    // 0.95 to the end.
                    if (glm::length(b - a) < 1e-5f) {
                        a = d.path.At(std::max(0.0f, share - look));
                        b = p;
                    }
                    // If both attempts give the same point, the object keeps its rotation.
                    if (glm::length(b - a) >= 1e-5f) {
                        const Transform* parent = t.parent();
                        // A local path's points are relative to the parent and must be brought to
                        // world space before they are added to the world position.
                        const glm::vec3 wa = (local && parent) ? parent->TransformPoint(a) : a;
                        const glm::vec3 wb = (local && parent) ? parent->TransformPoint(b) : b;
                        t.LookAt(t.position() + (wb - wa));
                    }
                }
                break;
            }
            case Kind::ValueFloat:
            case Kind::ValueVector:
            case Kind::ValueColor: break;
        }
    }
    // Handled outside the object branch because value tweens may have no owner.
    switch (d.kind) {
        case Kind::ValueFloat: single = v.x; break;
        case Kind::ValueVector: vector = V3(v); hasVector = true; break;
        case Kind::ValueColor: color = Color(v); hasColor = true; break;
        default: break;
    }
    // Callbacks come after the write, so they see the object already in its new place.
    if (d.onUpdate) Guarded("update callback", [&] { d.onUpdate(single); });
    if (d.onUpdateVector && hasVector) Guarded("update callback", [&] { d.onUpdateVector(vector); });
    if (d.onUpdateColor && hasColor) Guarded("update callback", [&] { d.onUpdateColor(color); });
}

// The ends skip the curve, so even a custom curve that is off at 0 or 1 starts and finishes
// exactly.
float Shape(const TweenData& d, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (d.curve) return d.curve(t);
    return EaseValue(d.ease, t);
}

// Answers -1 for endless. Once ignores the loop count.
int TotalPasses(const TweenData& d) {
    if (d.loopType == LoopType::Once) return 1;
    return d.loopCount > 0 ? d.loopCount : -1;
}

// The callback is taken out and the tween ended before the call, so inside it the tween no longer
// counts as running, and cancelling the object there cannot call it a second time.
void Finish(TweenData& d) {
    auto done = std::move(d.onComplete);
    Kill(d);
    if (done) Guarded("completion callback", done);
}

// Moves one tween on by dt seconds: delay first, then the start, then as many passes as the time
// covers.
void Advance(TweenData& d, double dt) {
    if (d.paused) return;
    // The object is gone, so the tween ends without its completion callback.
    if (d.needsTarget && !d.target) {
        Kill(d);
        return;
    }
    double step = dt;
    if (!d.started) {
        if (d.delayLeft > 0.0) {
            d.delayLeft -= step;
            if (d.delayLeft > kTimeEpsilon) return;
            // Time beyond the delay goes to the first pass: 0.05 s left and a step of 0.08 s leave
            // 0.03 s.
            step = std::max(0.0, -d.delayLeft);
            d.delayLeft = 0.0;
        }
        GameObject* g = d.target.get();
        // Read after the delay, not on creation, so the tween sets off from wherever the object is
        // by then.
        if (g && !d.hasFrom && !CaptureFrom(d, g)) {
            Log::Warning("Tween on " + g->name + " has nothing to change; it ends");
            Kill(d);
            return;
        }
        d.started = true;
        if (d.onStart) Guarded("start callback", d.onStart);
        // The start callback may have cancelled this tween.
        if (d.dead) return;
    }
    d.elapsed += step;
    const int total = TotalPasses(d);
    // A long frame can finish several passes: with a duration of 1 and 2.5 elapsed, two passes are
    // counted and 0.5 is left for the third.
    while (d.elapsed + kTimeEpsilon >= d.duration) {
        ++d.passesDone;
        const bool last = total > 0 && d.passesDone >= total;
        if (last) {
            // A backward last pass ends at the start value, so PingPong with two passes brings the
            // object back.
            Apply(d, d.forward ? 1.0f : 0.0f);
            // An update callback may have cancelled the tween, and then completion must not be
            // reported.
            if (!d.dead) Finish(d);
            return;
        }
        // The remainder carries over so loops do not drift. The pass may end up to kTimeEpsilon
        // early, which would leave a tiny negative value.
        d.elapsed = std::max(0.0, d.elapsed - d.duration);
        if (d.loopType == LoopType::PingPong) d.forward = !d.forward;
        if (d.duration <= 0.0) break;  // a zero-length loop plays one pass per frame
    }
    const float t = d.duration > 0.0 ? static_cast<float>(d.elapsed / d.duration) : 1.0f;
    // A backward pass mirrors the time before shaping it, so it retraces the same curve: a quarter
    // of the way back shows the curve at 0.75.
    Apply(d, Shape(d, d.forward ? t : 1.0f - t));
}

// Every tween is made here. The clock check comes before the new tween is added, since Reset would
// end it too.
TweenHandle Create(Kind kind, GameObject* target, bool needsTarget, float seconds) {
    Tween::Install();
    State& s = S();
    // A clock behind the last update means the engine was reset: earlier tweens belong to a
    // world that is gone.
    if (Time::frameCount() < s.frame) Tween::Reset();
    auto d = std::make_unique<TweenData>();
    d->id = s.nextId++;
    d->kind = kind;
    d->target = Ref<GameObject>(target);
    d->needsTarget = needsTarget;
    d->createdFrame = Time::frameCount();
    // Negative, NaN or infinite times become 0, and such a tween reaches its end on the first
    // update that advances it.
    d->duration = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0;
    const std::uint64_t id = d->id;
    // The map borrows the pointer and the list takes ownership on the next line; the object itself
    // does not move.
    s.byId[id] = d.get();
    s.tweens.push_back(std::move(d));
    return TweenHandle(id);
}

TweenHandle CreateFor(Kind kind, GameObject* target, float seconds) {
    if (!target) {
        Log::Warning("Tween asked for without an object; nothing moves");
        return TweenHandle();
    }
    return Create(kind, target, true, seconds);
}

// Shared by the calls that head for a fixed goal. The check runs after creation because it needs
// the tween's kind, and a refused tween is killed before any callback can be set.
TweenHandle Vector(Kind kind, GameObject* target, const glm::vec4& to, float seconds, int axis = 0) {
    TweenHandle h = CreateFor(kind, target, seconds);
    if (TweenData* d = Lookup(h.id())) {
        d->to = to;
        d->axis = axis;
        if (!CanTween(*d, target)) {
            Log::Warning("Tween on " + target->name + " has nothing to change; it ends");
            Kill(*d);
            return TweenHandle();
        }
    }
    return h;
}

}  // namespace

// ---- the calls ---------------------------------------------------------------------------

TweenHandle Tween::Move(GameObject* t, const glm::vec3& to, float s) { return Vector(Kind::Move, t, V(to), s); }
// The axis number indexes the vector: 0 is x, 1 is y, 2 is z.
TweenHandle Tween::MoveX(GameObject* t, float to, float s) { return Vector(Kind::MoveAxis, t, V(to), s, 0); }
TweenHandle Tween::MoveY(GameObject* t, float to, float s) { return Vector(Kind::MoveAxis, t, V(to), s, 1); }
TweenHandle Tween::MoveZ(GameObject* t, float to, float s) { return Vector(Kind::MoveAxis, t, V(to), s, 2); }
TweenHandle Tween::MoveLocal(GameObject* t, const glm::vec3& to, float s) { return Vector(Kind::MoveLocal, t, V(to), s); }
TweenHandle Tween::MoveLocalX(GameObject* t, float to, float s) { return Vector(Kind::MoveLocalAxis, t, V(to), s, 0); }
TweenHandle Tween::MoveLocalY(GameObject* t, float to, float s) { return Vector(Kind::MoveLocalAxis, t, V(to), s, 1); }
TweenHandle Tween::MoveLocalZ(GameObject* t, float to, float s) { return Vector(Kind::MoveLocalAxis, t, V(to), s, 2); }
TweenHandle Tween::MoveAnchored(GameObject* t, const glm::vec2& to, float s) {
    return Vector(Kind::Anchored, t, {to.x, to.y, 0.0f, 0.0f}, s);
}
TweenHandle Tween::Scale(GameObject* t, const glm::vec3& to, float s) { return Vector(Kind::Scale, t, V(to), s); }
TweenHandle Tween::ScaleX(GameObject* t, float to, float s) { return Vector(Kind::ScaleAxis, t, V(to), s, 0); }
TweenHandle Tween::ScaleY(GameObject* t, float to, float s) { return Vector(Kind::ScaleAxis, t, V(to), s, 1); }
TweenHandle Tween::ScaleZ(GameObject* t, float to, float s) { return Vector(Kind::ScaleAxis, t, V(to), s, 2); }
TweenHandle Tween::ColorTo(GameObject* t, const Color& to, float s) { return Vector(Kind::Color, t, V(to), s); }
TweenHandle Tween::Alpha(GameObject* t, float to, float s) { return Vector(Kind::Alpha, t, V(to), s); }

TweenHandle Tween::Rotate(GameObject* t, const glm::vec3& eulerTo, float s) {
    TweenHandle h = Vector(Kind::Rotate, t, V(eulerTo), s);
    // Apply turns towards qTo, so the angles are converted once here.
    if (TweenData* d = Lookup(h.id())) d->qTo = EulerToQuat(eulerTo);
    return h;
}

TweenHandle Tween::RotateLocal(GameObject* t, const glm::vec3& eulerTo, float s) {
    TweenHandle h = Vector(Kind::RotateLocal, t, V(eulerTo), s);
    if (TweenData* d = Lookup(h.id())) d->qTo = EulerToQuat(eulerTo);
    return h;
}

TweenHandle Tween::RotateAround(GameObject* t, const glm::vec3& axis, float degrees, float s) {
    TweenHandle h = Vector(Kind::RotateAround, t, V(glm::vec3(0.0f)), s);
    if (TweenData* d = Lookup(h.id())) {
        // A zero axis cannot be normalised, so the y axis stands in.
        d->aroundAxis = glm::length(axis) > 0.0f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
        d->aroundDegrees = degrees;
    }
    return h;
}

namespace {
// With an owner the tween ends when the owner goes; without one it runs until finished or
// cancelled.
TweenHandle MakeValue(Kind kind, GameObject* owner, const glm::vec4& from, const glm::vec4& to, float s) {
    TweenHandle h = Create(kind, owner, owner != nullptr, s);
    if (TweenData* d = Lookup(h.id())) {
        d->from = from;
        d->to = to;
        d->hasFrom = true;
    }
    return h;
}

TweenHandle MakePath(Kind kind, GameObject* target, std::vector<glm::vec3> points, float s) {
    // An empty curve answers the zero vector, which would send the object to the origin.
    if (points.empty()) {
        Log::Warning("Path tween without points; nothing moves");
        return TweenHandle();
    }
    TweenHandle h = CreateFor(kind, target, s);
    if (TweenData* d = Lookup(h.id())) {
        d->path.points = std::move(points);
        d->path.Build();
        // The path starts at its first point, wherever the object stands, so the object jumps
        // there when the tween begins.
        d->hasFrom = true;
    }
    return h;
}
}  // namespace

TweenHandle Tween::Value(GameObject* owner, float from, float to, float s) {
    return MakeValue(Kind::ValueFloat, owner, V(from), V(to), s);
}
TweenHandle Tween::Value(GameObject* owner, const glm::vec3& from, const glm::vec3& to, float s) {
    return MakeValue(Kind::ValueVector, owner, V(from), V(to), s);
}
TweenHandle Tween::Value(GameObject* owner, const Color& from, const Color& to, float s) {
    return MakeValue(Kind::ValueColor, owner, V(from), V(to), s);
}
TweenHandle Tween::MovePath(GameObject* t, std::vector<glm::vec3> points, float s) {
    return MakePath(Kind::Path, t, std::move(points), s);
}
TweenHandle Tween::MoveLocalPath(GameObject* t, std::vector<glm::vec3> points, float s) {
    return MakePath(Kind::LocalPath, t, std::move(points), s);
}

void Tween::Cancel(GameObject* target, bool callOnComplete) {
    if (!target) return;
    // Collected first because a completion callback may add tweens and move the list's storage.
    // Tweens added that way are not cancelled.
    std::vector<TweenData*> hit;
    for (auto& d : S().tweens) {
        if (!d->dead && d->target.get() == target) hit.push_back(d.get());
    }
    for (TweenData* d : hit) {
        // An earlier callback in this loop may already have ended this one.
        if (d->dead) continue;
        if (callOnComplete) {
            Finish(*d);
        } else {
            Kill(*d);
        }
    }
}

// Completion callbacks are not called.
void Tween::CancelAll() {
    for (auto& d : S().tweens) {
        if (!d->dead) Kill(*d);
    }
}

// Paused tweens and those still in their delay count as well.
bool Tween::IsTweening(const GameObject* target) {
    if (!target) return false;
    return std::any_of(S().tweens.begin(), S().tweens.end(),
                       [target](const auto& d) { return !d->dead && d->target.get() == target; });
}

// Counted from the map, since the list may still hold dead tweens.
std::size_t Tween::runningCount() { return S().byId.size(); }

void Tween::AddColorTarget(ColorGetter get, ColorSetter set) {
    // Half a pair is ignored: a colour tween must both read and write. Pairs are asked in the
    // order they were added.
    if (get && set) S().colorTargets.push_back({std::move(get), std::move(set)});
}

// Adds the hook once. The clocks are read here so that the first step does not include all the
// time since the engine started.
void Tween::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    s.lastScaled = Time::time();
    s.lastUnscaled = Time::unscaledTime();
    s.frame = Time::frameCount();
    Engine::Get().AddHook(Engine::Phase::Input, [] { Tween::Update(); });
}

void Tween::Reset() {
    State& s = S();
    CancelAll();
    // During an update the loop is still walking the list, so the tweens are only marked dead and
    // swept when it ends.
    if (!s.updating) s.tweens.clear();
    s.lastScaled = Time::time();
    s.lastUnscaled = Time::unscaledTime();
    s.frame = Time::frameCount();
}

void Tween::Update() {
    State& s = S();
    // A callback that leads back here must not advance the tweens twice.
    if (s.updating) return;
    const std::int64_t now = Time::frameCount();
    // Every frame has a new number, so a number seen before means the engine was reset and
    // its clock started again.
    if (now <= s.frame) Reset();
    s.frame = now;
    // A clock that went back gives a step of 0, not a negative one.
    const double scaled = std::max(0.0, Time::time() - s.lastScaled);
    const double unscaled = std::max(0.0, Time::unscaledTime() - s.lastUnscaled);
    s.lastScaled = Time::time();
    s.lastUnscaled = Time::unscaledTime();

    s.updating = true;
    // The count is fixed before the loop, so tweens added by callbacks wait. Access is by index
    // because adding may move the list's storage.
    const std::size_t count = s.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenData& d = *s.tweens[i];
        // A tween made this frame waits for the next, so it is not charged for time that passed
        // before it existed.
        if (d.dead || d.createdFrame >= now) continue;
        Advance(d, d.ignoreTimeScale ? unscaled : scaled);
    }
    s.updating = false;
    std::erase_if(s.tweens, [](const std::unique_ptr<TweenData>& d) { return d->dead; });
}

// ---- the handle ----------------------------------------------------------------------------

bool TweenHandle::IsRunning() const { return Lookup(id_) != nullptr; }

// Gives each setter the same behaviour: it changes a live tween, does nothing to an ended one, and
// returns the handle for chaining. A comma in the body must be inside parentheses, or it splits
// the macro's argument.
#define TL_TWEEN_SET(body)            \
    if (TweenData* d = Lookup(id_)) { \
        body;                         \
    }                                 \
    return *this

// Has no effect once the tween has started, because the delay is only looked at before that.
TweenHandle& TweenHandle::setDelay(float seconds) {
    TL_TWEEN_SET(d->delayLeft = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : 0.0);
}
TweenHandle& TweenHandle::setEase(Ease ease) {
    // The custom curve is dropped because Shape would prefer it to the named one.
    TL_TWEEN_SET(d->ease = ease; d->curve = nullptr);
}
TweenHandle& TweenHandle::setEase(std::function<float(float)> curve) { TL_TWEEN_SET(d->curve = std::move(curve)); }
// Zero and negative counts both mean endless. A count other than 1 turns Once into Restart, since
// Once would ignore it: setLoopCount(3) alone plays three passes.
TweenHandle& TweenHandle::setLoopCount(int passes) {
    TL_TWEEN_SET(d->loopCount = passes < 0 ? -1 : passes;
                 if (d->loopType == LoopType::Once && passes != 1) d->loopType = LoopType::Restart);
}
// Restart or PingPong without a count runs endlessly. Setting Once after a count brings the tween
// back to one pass.
TweenHandle& TweenHandle::setLoopType(LoopType type) { TL_TWEEN_SET(d->loopType = type); }
TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore) { TL_TWEEN_SET(d->ignoreTimeScale = ignore); }
TweenHandle& TweenHandle::setOnUpdate(std::function<void(float)> fn) { TL_TWEEN_SET(d->onUpdate = std::move(fn)); }
TweenHandle& TweenHandle::setOnUpdateVector(std::function<void(const glm::vec3&)> fn) {
    TL_TWEEN_SET(d->onUpdateVector = std::move(fn));
}
TweenHandle& TweenHandle::setOnUpdateColor(std::function<void(const Color&)> fn) {
    TL_TWEEN_SET(d->onUpdateColor = std::move(fn));
}
TweenHandle& TweenHandle::setOnStart(std::function<void()> fn) { TL_TWEEN_SET(d->onStart = std::move(fn)); }
TweenHandle& TweenHandle::setOnComplete(std::function<void()> fn) { TL_TWEEN_SET(d->onComplete = std::move(fn)); }
TweenHandle& TweenHandle::setOrientToPath(bool orient) { TL_TWEEN_SET(d->orient = orient); }
TweenHandle& TweenHandle::setLookAhead(float share) {
    TL_TWEEN_SET(d->lookAhead = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.05f);
}
// Holds the delay too, and a resumed tween goes on from where it stopped without catching up.
TweenHandle& TweenHandle::pause() { TL_TWEEN_SET(d->paused = true); }
TweenHandle& TweenHandle::resume() { TL_TWEEN_SET(d->paused = false); }

namespace {
// A start value given by the caller is shown at once.
void ApplyFrom(TweenData& d) {
    d.hasFrom = true;
    // There is no object to show the value on; the first update reports it.
    if (d.kind == Kind::ValueFloat || d.kind == Kind::ValueVector || d.kind == Kind::ValueColor) return;
    if (d.kind == Kind::Rotate || d.kind == Kind::RotateLocal || d.kind == Kind::RotateAround) {
        // The start rotation arrives as Euler angles in from, while Apply reads the quaternion.
        d.qFrom = EulerToQuat(V3(d.from));
    }
    if (d.target) {
        // The update callbacks are set aside so that showing the start value does not call them
        // while the tween is still being set up.
        auto onUpdate = std::move(d.onUpdate);
        auto onVector = std::move(d.onUpdateVector);
        auto onColor = std::move(d.onUpdateColor);
        Apply(d, 0.0f);
        d.onUpdate = std::move(onUpdate);
        d.onUpdateVector = std::move(onVector);
        d.onUpdateColor = std::move(onColor);
    }
}
}  // namespace

// The type should fit the kind: a float fills only x, so a Move given 5 starts from (5, 0, 0).
TweenHandle& TweenHandle::setFrom(float value) { TL_TWEEN_SET(d->from = V(value); ApplyFrom(*d)); }
TweenHandle& TweenHandle::setFrom(const glm::vec3& value) { TL_TWEEN_SET(d->from = V(value); ApplyFrom(*d)); }
TweenHandle& TweenHandle::setFrom(const Color& value) { TL_TWEEN_SET(d->from = V(value); ApplyFrom(*d)); }

#undef TL_TWEEN_SET

// Leaves the object where it is and does not call the completion callback.
void TweenHandle::cancel() {
    if (TweenData* d = Lookup(id_)) Kill(*d);
}

}  // namespace tl
