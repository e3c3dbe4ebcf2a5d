/*
 * Dresses a theme's land with plants, rocks, buildings and lamps, and lays its sea or river water
 * and the river's bridge. Prepare comes first: it writes the sea's side and the river's place into
 * the style, and Build then reads these through the land heights. Build hands the style to a
 * Dresser, which draws places from hashes, drops those too near the line, a keep-out or water, and
 * passes the rest to a Merger. The Merger gathers copies by stretch of line and makes the scene
 * objects once all placing is done. Water level comes from one function, so wetness tests and
 * water surfaces agree.
 */
#include "models/ThemeDressing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "data/levels/LevelFile.h"
#include "data/levels/LineGeometry.h"
#include "models/LevelModels.h"
#include "models/MeshJobs.h"
#include "models/Noise.h"
#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "models/SceneryShapes.h"
#include "models/TreeModel.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

namespace tl {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kPiece = 120.0f;    // metres of line merged into one mesh per material
constexpr int kSmallLayer = 10;     // as LevelModels: drawn near the camera only

// Places the dressing must keep away from: segments in the ground plane with a radius.
struct KeepOut {
    // Equal ends make a round keep-out about a point. Heights are stored but play no part in the
    // distance.
    glm::vec3 a, b;
    float radius;
};

// Projects the place onto the segment and holds the result between its ends. From (0, 0) to (10,
// 0), the place (13, 4) gives t = 1.3, held to 1, so the distance is 5. A segment of almost no
// length keeps t = 0, which avoids dividing by zero.
float Distance2D(glm::vec3 p, const KeepOut& k) {
    const glm::vec2 a{k.a.x, k.a.z}, b{k.b.x, k.b.z}, q{p.x, p.z};
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(q - (a + ab * t));
}

// Metres of ground to leave free around something the level itself places. A single item
// multiplies this by its scale, a row uses it as it is, and a kind not named here gets 11 m.
float KindRadius(const std::string& kind) {
    if (kind == "field") return 45.0f;
    if (kind == "warehouse" || kind == "farm") return 24.0f;
    if (kind == "lake" || kind == "bridge" || kind == "hill") return 16.0f;
    if (kind == "tree" || kind == "pine" || kind == "bush" || kind == "pole" || kind == "fence" || kind == "rock") return 4.0f;
    return 11.0f;
}

// Turns the level's own contents into world-space segments, so that the dressing never has to know
// about stations, crossings or trains. Anything new in a level that must stay unobstructed needs
// an entry here.
std::vector<KeepOut> KeepOuts(const LevelFile& level, const LineGeometry& line) {
    std::vector<KeepOut> out;
    auto point = [&](glm::vec3 p, float r) { out.push_back({p, p, r}); };
    // A camera and what it looks at: nothing stands at the camera or between.
    auto sight = [&](glm::vec3 camera, glm::vec3 subject) {
        point(camera, 6.0f);
        out.push_back({camera, subject, 4.0f});
    };
    // Follows a curve as chords of up to 20 m: 0 to 50 gives 0-20, 20-40 and 40-50. Both ends are
    // first held to the line's length, so a stretch wholly beyond an end shrinks to nothing and
    // adds no keep-out.
    auto along = [&](const LineGeometry& g, float from, float to, float lateral, float r) {
        from = std::clamp(from, 0.0f, g.length());
        to = std::clamp(to, 0.0f, g.length());
        for (float d = from; d < to; d += 20.0f)
            out.push_back({g.Place(d, lateral), g.Place(std::min(d + 20.0f, to), lateral), r});
    };
    // The route starts from the main line's pose at the junction, which puts its points in the
    // same world space as all the others.
    for (const LevelJunction& j : level.junctions) {
        const LineGeometry route(j.route, line.At(j.at));
        along(route, 0.0f, route.length(), 0.0f, 9.0f);
    }
    for (const LevelStation& s : level.stations) {
        const float side = s.side == LineSide::Left ? -1.0f : 1.0f;
        // A 100 m platform at 500 keeps 435 to 565 free. The strip's middle is 9 m to the
        // platform's side with a 15 m radius, so it also reaches 6 m across to the other side of
        // the track.
        along(line, s.at - s.platformLength * 0.5f - 15.0f, s.at + s.platformLength * 0.5f + 15.0f, side * 9.0f, 15.0f);
        // The station camera (where the level builder puts it) and the stop marker it watches.
        if (s.stopZone) {
            // Without a marker of its own the train stops 5 m before the zone's end, and without a
            // camera of its own the view is from 14 m out on the platform's side. These defaults
            // must match the level builder's, or scenery could stand in the real view.
            const float marker = s.stopMarker.value_or(s.stopZone->to - 5.0f);
            const LinePoint camera = s.camera.value_or(LinePoint{marker, side * 14.0f, 5.0f});
            sight(line.Place(camera), line.Place(LinePoint{marker, 0.0f, 0.0f}));
        }
    }
    for (const LevelCrossing& c : level.crossings) {
        // The road is kept free at least 80 m each way, and 20 m past the furthest vehicle or
        // pedestrian: one starting 90 m out gives 110 m. An angle of 0 runs along the line and 90
        // runs square across it.
        float reach = 60.0f;
        for (const LevelVehicle& v : c.vehicles) reach = std::max(reach, v.distance);
        for (const LevelPedestrian& p : c.pedestrians) reach = std::max(reach, p.distance);
        reach += 20.0f;
        const LinePose pose = line.At(c.at);
        const float a = c.angle * kPi / 180.0f;
        const glm::vec3 dir = pose.Forward() * std::cos(a) + pose.Right() * std::sin(a);
        out.push_back({pose.position - dir * reach, pose.position + dir * reach, 10.0f});
    }
    // Comparing i + 1 with the size, rather than i with size - 1, keeps the unsigned count from
    // wrapping round on an empty list. A single waypoint adds nothing.
    for (const LevelAiTrain& t : level.aiTrains)
        for (std::size_t i = 0; i + 1 < t.waypoints.size(); ++i)
            out.push_back({line.Place(t.waypoints[i]), line.Place(t.waypoints[i + 1]), 9.0f});
    for (const LineStretch& t : level.tunnels) along(line, t.from - 30.0f, t.to + 30.0f, 0.0f, 58.0f);
    for (const LevelSceneryItem& item : level.scenery.items) point(line.Place(item.place), KindRadius(item.kind) * item.scale);
    for (const LevelSceneryRow& row : level.scenery.rows) {
        // The extra centimetre gives a row whose two ends coincide one short segment, where the
        // loop in `along` would otherwise add none.
        const float side = row.side == LineSide::Left ? -1.0f : 1.0f;
        along(line, row.from, row.to + 0.01f, side * row.lateral, KindRadius(row.kind));
    }
    // The opening's viewpoints look at the waiting train (as the level builder aims them).
    for (const LinePoint& p : level.intro) sight(line.Place(p), line.Place(LinePoint{level.startAt - 20.0f, 0.0f, 0.0f}));
    for (const LevelCameraZone& c : level.cameras)
        if (c.point) sight(line.Place(*c.point), line.Place(LinePoint{c.point->at, 0.0f, 0.0f}));
    return out;
}

// The keep-outs sorted into square cells of the ground plane, each under every cell its reach
// touches, so that a place is checked against the few near it rather than all of the level's.
class KeepOutGrid {
public:
    // Lists a keep-out under the cells of its bounding box grown by its radius. A slanting segment
    // is thus also listed in some cells it doesn't touch, which costs a few more distance checks
    // but can't miss one. The cells hold indices, so the list must not change afterwards.
    explicit KeepOutGrid(std::vector<KeepOut> keepOuts) : keepOuts_(std::move(keepOuts)) {
        for (std::size_t i = 0; i < keepOuts_.size(); ++i) {
            const KeepOut& k = keepOuts_[i];
            const glm::vec2 lo = glm::min(glm::vec2(k.a.x, k.a.z), glm::vec2(k.b.x, k.b.z)) - k.radius;
            const glm::vec2 hi = glm::max(glm::vec2(k.a.x, k.a.z), glm::vec2(k.b.x, k.b.z)) + k.radius;
            ForCells(lo, hi, [&](long long cell) { cells_[cell].push_back(static_cast<std::uint32_t>(i)); });
        }
    }

    // Whether nothing to keep away from lies within `radius` of the place (plus its own reach).
    bool Clear(glm::vec3 p, float radius) const {
        // A hit can't stop the walk over the cells, so this flag makes the remaining visits return
        // at once. A keep-out listed in several cells may be measured more than once, with the
        // same answer.
        bool clear = true;
        // A metre more than asked, so that rounding at a cell's edge never hides a keep-out.
        const glm::vec2 q(p.x, p.z);
        ForCells(q - (radius + 1.0f), q + (radius + 1.0f), [&](long long cell) {
            if (!clear) return;
            const auto it = cells_.find(cell);
            if (it == cells_.end()) return;
            for (std::uint32_t i : it->second) {
                const KeepOut& k = keepOuts_[i];
                // Both reaches are added, so the two footprints can't overlap. Just touching
                // counts as clear.
                if (Distance2D(p, k) < k.radius + radius) {
                    clear = false;
                    return;
                }
            }
        });
        return clear;
    }

private:
    static constexpr float kCell = 64.0f;
    template <class F>
    static void ForCells(glm::vec2 lo, glm::vec2 hi, F&& visit) {
        // Rounding down, not towards zero, gives negative places cells of their own: 10 falls in
        // cell 0 and -10 in cell -1. The clamp keeps cell numbers within 32 bits, which the packed
        // key relies on.
        const auto cell = [](float v) { return static_cast<long long>(std::floor(std::clamp(v / kCell, -1.0e9f, 1.0e9f))); };
        // The key holds x in its upper 32 bits and z in its lower 32. The mask strips the sign
        // bits of a negative z, which would otherwise spill into x's half.
        for (long long x = cell(lo.x); x <= cell(hi.x); ++x)
            for (long long z = cell(lo.y); z <= cell(hi.y); ++z) visit((x << 32) ^ (z & 0xffffffffLL));
    }
    std::vector<KeepOut> keepOuts_;
    std::unordered_map<long long, std::vector<std::uint32_t>> cells_;
};

// Copies of shapes gathered into one mesh per stretch, material and layer. A shape given with a
// coarse copy gets two meshes per stretch, the fine one drawn near and the coarse one beyond.
class Merger {
public:
    // `at` is the distance along the line and decides the stretch. A null shape is passed over,
    // and a coarse copy takes the same transform as the fine one, so the two stand in the same
    // spot.
    void Add(const std::string& label, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, int layer, float at,
             const glm::mat4& m, const std::shared_ptr<Mesh>& coarse = nullptr) {
        if (!mesh) return;
        // With 120 m stretches, a shape at 119 goes to piece 0 and one at 250 to piece 2.
        const int piece = static_cast<int>(std::floor(at / kPiece));
        Put({label, piece, layer, coarse ? Detail::Fine : Detail::Only}, mesh, material, m);
        if (coarse) Put({label, piece, layer, Detail::Coarse}, coarse, material, m);
    }
    // The merged objects are made here, in order; their meshes are filled by `jobs` when given.
    void Emit(GameObject* parent, MeshJobs* jobs) {
        // The map is sorted by label, then piece, layer and detail, so objects are created in the
        // same order whatever order the shapes were added in.
        for (auto& [key, slot] : slots_) {
            const auto& [label, piece, layer, detail] = key;
            auto mesh = std::make_shared<Mesh>();
            mesh->name = "Dressing " + label;
            GameObject* g = GameObject::Create("Dressing " + label + (detail == Detail::Coarse ? " coarse " : " ") + std::to_string(piece), parent);
            g->layer = layer;
            MeshRenderer* r = g->AddComponent<MeshRenderer>(mesh, slot.material);
            r->isStatic = true;
            // The two ranges meet at the same distance, so the fine mesh gives way to the coarse
            // one with no gap between them. A shape without a coarse copy keeps the renderer's
            // default range.
            if (detail == Detail::Fine) r->lodRange = {0.0f, TreeModel::kFineUntil};
            if (detail == Detail::Coarse) r->lodRange = {TreeModel::kFineUntil, std::numeric_limits<float>::infinity()};
            if (jobs) {
                // The copies may hold the last reference to a shape: they are let go here, not on
                // the jobs' thread.
                auto copies = std::make_shared<std::vector<Copy>>(std::move(slot.copies));
                // The job holds plain pointers. The copies are kept by the second argument, but
                // the job has no share in the merged mesh, which must still exist when the job
                // runs.
                jobs->Add([to = mesh.get(), from = copies.get()] { Fill(*to, *from); }, std::shared_ptr<void>(copies));
            } else {
                Fill(*mesh, slot.copies);
            }
        }
        // The copies may have been moved out above, so the slots are dropped. A later Emit would
        // make objects just for shapes added since.
        slots_.clear();
    }

private:
    // Being part of the key, this keeps the fine and coarse copies of a stretch in separate
    // meshes, as each has its own drawing range.
    enum class Detail { Only, Fine, Coarse };
    using Key = std::tuple<std::string, int, int, Detail>;
    struct Copy {
        std::shared_ptr<Mesh> mesh;
        glm::mat4 transform;
    };
    struct Slot {
        std::vector<Copy> copies;
        std::shared_ptr<Material> material;
    };
    // Works on its two arguments alone and touches no member, so it can run on another thread
    // while the Merger goes on or is gone.
    static void Fill(Mesh& mesh, const std::vector<Copy>& copies) {
        // The copies go in once their number is known: room for all of them first, so that the
        // merged mesh is never moved as it grows.
        std::size_t vertices = 0, indices = 0;
        for (const Copy& copy : copies) {
            vertices += copy.mesh->positions.size();
            indices += copy.mesh->indices.size();
        }
        mesh.positions.reserve(vertices);
        mesh.normals.reserve(vertices);
        mesh.colors.reserve(vertices);
        mesh.uv.reserve(vertices);
        mesh.indices.reserve(indices);
        for (const Copy& copy : copies) mesh.Append(*copy.mesh, copy.transform);
        mesh.MarkChanged();
    }
    void Put(const Key& key, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, const glm::mat4& m) {
        Slot& slot = slots_[key];
        // The first copy sets the material for the whole slot and later ones are merged under it
        // unchecked. A label must therefore always come with the same material, which is why lit
        // windows and lamp heads have labels of their own.
        if (slot.copies.empty()) slot.material = material;
        slot.copies.push_back({mesh, m});
    }
    std::map<Key, Slot> slots_;
};

// How a scattered shape is drawn and placed. The radius and sink are for scale 1 and are
// multiplied by each copy's scale.
struct ShapeLook {
    const char* label;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int layer;
    float radius;  // its footprint, to keep clear of the line and the rest
    float sink;
    std::shared_ptr<Mesh> coarse = nullptr;  // the same shape for the distance, if it has one
};

// The trees and the cactus bring a coarse copy. The other shapes leave it null and are drawn from
// one mesh at any distance.
ShapeLook Look(ThemeStyle::Shape s) {
    using S = ThemeStyle::Shape;
    const int trees = TreeModel::kLayer;
    switch (s) {
    case S::Broadleaf: return {"Broadleaf", TreeModel::Shape(TreeModel::Kind::Broadleaf), SceneryMaterials::Foliage(), trees, 2.6f, 0.1f,
                             TreeModel::Shape(TreeModel::Kind::Broadleaf, true)};
    case S::Pine: return {"Pine", TreeModel::Shape(TreeModel::Kind::Pine), SceneryMaterials::Foliage(), trees, 2.4f, 0.1f,
                          TreeModel::Shape(TreeModel::Kind::Pine, true)};
    case S::SnowPine: return {"SnowPine", TreeModel::Shape(TreeModel::Kind::SnowPine), SceneryMaterials::Foliage(), trees, 2.4f, 0.1f,
                              TreeModel::Shape(TreeModel::Kind::SnowPine, true)};
    case S::Cactus: return {"Cactus", TreeModel::Shape(TreeModel::Kind::Cactus), SceneryMaterials::Foliage(), trees, 1.2f, 0.1f,
                            TreeModel::Shape(TreeModel::Kind::Cactus, true)};
    case S::Bush: return {"Bush", SceneryShapes::Bush(), SceneryMaterials::Foliage(), trees, 1.4f, 0.05f};
    case S::DryBush: return {"DryBush", SceneryShapes::DryBush(), SceneryMaterials::Foliage(), trees, 1.2f, 0.05f};
    case S::Rock: return {"Rock", SceneryShapes::Boulder(0), SceneryMaterials::Matte(), trees, 2.2f, 0.3f};
    case S::Sandstone: return {"Sandstone", SceneryShapes::Boulder(1), SceneryMaterials::Matte(), trees, 2.2f, 0.3f};
    case S::SnowRock: return {"SnowRock", SceneryShapes::Boulder(2), SceneryMaterials::Matte(), trees, 2.2f, 0.3f};
    // No mesh here: Scatter picks one for each mesa by its index.
    case S::Mesa: return {"Mesa", nullptr, SceneryMaterials::Matte(), 0, 30.0f, 1.0f};
    }
    // A shape without a case of its own is dressed as a plain rock.
    return {"Rock", SceneryShapes::Rock(), SceneryMaterials::Matte(), trees, 2.2f, 0.3f};
}

// Chooses places and gathers what stands there; nothing reaches the scene until Emit. It keeps
// references to the style, level, line and land points, so all four must outlive it.
class Dresser {
public:
    Dresser(const ThemeStyle& style, const LevelFile& level, const LineGeometry& line, const std::vector<glm::vec3>& land)
        : style_(style), level_(level), line_(line), land_(land), keepOuts_(KeepOuts(level, line)), water_(ThemeDressing::WaterLevel(land)) {}

    float Ground(glm::vec3 p) const { return TerrainModel::HeightAt(land_, p.x, p.z, style_.land); }
    // Ground less than `margin` above the water counts as wet. The water lies 1.42 m under the
    // land's base height, so a margin of 0.3 refuses ground more than 1.12 m below that base. With
    // neither sea nor river the height isn't worked out at all.
    bool Wet(glm::vec3 p, float margin) const {
        if (!style_.sea && !style_.river) return false;
        return Ground(p) < water_ + margin;
    }

    // Whether the line's nearest point lies at least `clearance` away; most places are plainly
    // far from it, and only the few near it need the nearest point itself.
    bool ClearOfLine(glm::vec3 p, float clearance) const {
        if (line_.FartherThan(p, clearance)) return true;
        float separation = 0.0f;
        line_.Nearest(p, &separation);
        return !(separation < clearance);
    }

    // Each try is drawn from hashes of its index and the seed, so a level looks the same every
    // time. A refused try isn't replaced: the count is an upper limit, and crowded levels get
    // fewer.
    void Scatter(const ThemeStyle::Scatter& spec, std::uint32_t seed) {
        ShapeLook look = Look(spec.shape);
        const float length = line_.length();
        // Tries for one side of the line: 40 per km over 2500 m gives 100, or 220 when clumped,
        // since the clump noise below throws many away.
        const int n = static_cast<int>(spec.perKm * length / 1000.0f * (spec.clumps ? 2.2f : 1.0f));
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < n; ++i) {
                // A different seed on the right keeps the two sides from mirroring each other.
                const std::uint32_t s = seed + (side > 0 ? 1000u : 0u);
                const float d = length * noise::Hash(i, 1, s);
                // A bias above 1 draws shapes towards the line. Between 10 and 110 m with a bias
                // of 2, a hash of 0.5 becomes 0.25 and gives 35 m instead of 60.
                const float lateral = spec.nearest + (spec.farthest - spec.nearest) * std::pow(noise::Hash(i, 2, s), spec.nearBias);
                const float scale = spec.minScale + (spec.maxScale - spec.minScale) * noise::Hash(i, 3, s);
                glm::vec3 p = line_.Place(d, static_cast<float>(side) * lateral);
                // The noise is read at the place in the world and has the same seed for both
                // sides, so clumps and clearings are patches of ground that neighbouring tries
                // share.
                if (spec.clumps && noise::Fractal(p.x * 0.02f, p.z * 0.02f, seed + 5u, 3) < 0.45f) continue;
                const float radius = look.radius * scale;
                // Nothing within the line's clearance, whatever the line does nearby.
                if (!ClearOfLine(p, 6.0f + radius + 2.0f)) continue;
                // The wetness test comes last because it may need the land's height, which is then
                // worked out just for places that passed the rest.
                if (!keepOuts_.Clear(p, radius) || Wet(p, 0.3f)) continue;
                const float heading = 360.0f * noise::Hash(i, 4, s);
                // Sinks the shape a little so that no gap shows under it on a slope. Bigger copies
                // go deeper: a boulder's 0.3 m becomes 0.6 m at scale 2.
                p.y = Ground(p) - look.sink * scale;
                std::shared_ptr<Mesh> mesh = look.mesh;
                if (spec.shape == ThemeStyle::Shape::Mesa) mesh = SceneryShapes::Mesa(i);
                // The shape is scaled first, then turned about its own upright axis, then moved.
                // Another order would swing or stretch its position too.
                glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
                m = glm::rotate(m, glm::radians(heading), glm::vec3(0, 1, 0));
                m = glm::scale(m, glm::vec3(scale));
                merger_.Add(look.label, mesh, look.material, look.layer, d, m, look.coarse);
                ++placed_[look.label];
            }
        }
    }

    // Town: rows of buildings facing the line, taller blocks behind them.
    void Town() {
        const float length = line_.length();
        // Runs on across both sides, so the right side doesn't repeat the left side's hashes.
        int k = 0;
        for (int side = -1; side <= 1; side += 2) {
            for (float d = 10.0f; d < length; d += 30.0f, ++k) {
                // Below 0.25 is a warehouse, from there to 0.4 a house, and the rest are
                // buildings: 0.3 gives a house.
                const float pick = noise::Hash(k, 1, 61u);
                const bool warehouse = pick < 0.25f;
                const char* kind = warehouse ? "warehouse" : pick < 0.4f ? "house" : "building";
                const float lateral = (warehouse ? 30.0f : 24.0f) + 5.0f * noise::Hash(k, 2, 61u);
                PlaceBuilding(kind, k, d, static_cast<float>(side) * lateral, warehouse ? 22.0f : 9.0f, 1.0f);
                // A warehouse takes up 50 m of line instead of 30, and this shifts the block
                // behind it too. With a warehouse at 100 that block stands at 132 and the next
                // plot is at 150; with a house they are at 112 and 130.
                if (warehouse) d += 20.0f;
                // Behind: taller blocks, some of them towers.
                const float back = 58.0f + 16.0f * noise::Hash(k, 3, 61u);
                const float tall = 1.0f + 2.2f * noise::Hash(k, 4, 61u);
                PlaceBuilding("building", k + 1, d + 12.0f, static_cast<float>(side) * back, 10.0f, tall);
            }
        }
    }

    void PlaceBuilding(const char* kind, int variant, float d, float lateral, float radius, float tall) {
        // The block behind the last plot can lie past the line's end, and is left out here.
        if (d < 0.0f || d > line_.length()) return;
        glm::vec3 p = line_.Place(d, lateral);
        if (!ClearOfLine(p, 6.0f + radius) || !keepOuts_.Clear(p, radius) || Wet(p, 0.5f)) return;
        p.y = Ground(p) - 0.3f;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(line_.At(d).Rotation());
        // Only the height is stretched, so the footprint radius checked above holds for towers
        // too.
        m = glm::scale(m, glm::vec3(1.0f, tall, 1.0f));
        if (style_.night) {
            const SceneryShapes::LitBuilding lit = SceneryShapes::NightBuilding(kind, variant);
            merger_.Add("Building", lit.body, SceneryMaterials::Painted(), 0, d, m);
            merger_.Add("LitWindows", lit.windows, SceneryMaterials::LampGlow(), 0, d, m);
        } else {
            merger_.Add("Building", SceneryShapes::Building(kind, variant), SceneryMaterials::Painted(), 0, d, m);
        }
        ++placed_["Building"];
    }

    // Street lamps along the line, their arms towards it.
    void Lamps(float spacing) {
        // Counts skipped lamps as well, so a lamp's side depends on its place in the row and not
        // on which others were refused.
        int k = 0;
        // The spacing must be above zero or the loop never ends; Build checks this before calling.
        for (float d = 20.0f; d < line_.length(); d += spacing, ++k) {
            const float side = k % 2 == 0 ? -1.0f : 1.0f;
            glm::vec3 p = line_.Place(d, side * 8.0f);
            if (!keepOuts_.Clear(p, 1.0f) || Wet(p, 0.3f)) continue;
            p.y = Ground(p);
            // The lamp's arm reaches along its -Z: turn it to face the line.
            const glm::quat face = line_.At(d).Rotation() * glm::angleAxis(side * kPi * 0.5f, glm::vec3(0, 1, 0));
            const glm::mat4 m = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(face);
            merger_.Add("Lamp", SceneryShapes::StreetLamp(), SceneryMaterials::Painted(), kSmallLayer, d, m);
            merger_.Add("LampHead", SceneryShapes::StreetLampHead(), SceneryMaterials::LampGlow(), kSmallLayer, d, m);
            ++placed_["Lamp"];
        }
    }

    void Emit(GameObject* parent, MeshJobs* jobs) { merger_.Emit(parent, jobs); }
    const std::map<std::string, int>& placed() const { return placed_; }

private:
    const ThemeStyle& style_;
    const LevelFile& level_;
    const LineGeometry& line_;
    const TerrainModel::Outline land_;
    KeepOutGrid keepOuts_;
    float water_;
    Merger merger_;
    std::map<std::string, int> placed_;
};

// Whether anything that matters to play lies within `margin` metres along the line. A station at
// 500 with a 100 m platform and a margin of 90 makes everything between 360 and 640 busy.
bool BusyNear(const LevelFile& level, float d, float margin) {
    auto near = [&](float a, float b) { return d > a - margin && d < b + margin; };
    if (near(level.startAt, level.startAt)) return true;
    for (const LevelStation& s : level.stations)
        if (near(s.at - s.platformLength * 0.5f, s.at + s.platformLength * 0.5f)) return true;
    for (const LevelJunction& j : level.junctions) {
        // Just the route's length is needed, so it is laid from a default pose. It gives the end
        // of the busy stretch when the junction names no rejoining point.
        const LineGeometry route(j.route, LinePose{});
        if (near(j.offerAt, j.rejoinAt.value_or(j.at + route.length()))) return true;
    }
    for (const LevelCrossing& c : level.crossings)
        if (near(c.gateCloseAt.value_or(c.at), c.at)) return true;
    for (const LineStretch& t : level.tunnels)
        if (near(t.from, t.to)) return true;
    for (const LevelSignal& s : level.signals)
        if (near(s.at, s.at)) return true;
    for (const LevelAiTrain& t : level.aiTrains)
        for (const LinePoint& w : t.waypoints)
            if (near(w.at, w.at)) return true;
    return false;
}

void Sea(const std::vector<glm::vec3>& land, float side, float shore, float water, GameObject* owner) {
    // Strips of sea along the line, from under the beach out to where the haze hides all.
    GameObject* root = GameObject::Create("Sea", owner);
    const float z0 = land.front().z + 100.0f, z1 = land.back().z - 100.0f;
    // Distances out from the line, rising from the beach to the horizon: a shore at 30 gives 16,
    // 90, 400 and 2200. The first edge is inland of the shore, where the beach stands above the
    // water and hides it.
    const float outs[4] = {shore - 14.0f, shore + 60.0f, 400.0f, 2200.0f};
    const glm::vec3 colours[4] = {palette::kSeaShallow, palette::kSeaShallow * 0.9f + palette::kSeaDeep * 0.1f, palette::kSeaDeep,
                                  palette::kSeaDeep * 0.9f};
    int piece = 0;
    for (float za = z0; za < z1; za += 240.0f, ++piece) {
        const float zb = std::min(za + 240.0f, z1);
        MeshBuilder b;
        // The centimetre's slack keeps rounding from adding a sliver of a row at the end of a
        // piece.
        for (float z = za; z < zb - 0.01f; z += 40.0f) {
            const float zn = std::min(z + 40.0f, zb);
            // Across measures from the line to x = 0, so its negative is the line's own x: a line
            // at 12 gives -12, turned back to 12. The strips thus follow the line's bends.
            const float xa = -TerrainModel::Across(land, 0.0f, z), xb = -TerrainModel::Across(land, 0.0f, zn);
            for (int k = 0; k < 3; ++k) {
                const auto v0 = b.vertexCount();
                const glm::vec3 corners[4] = {{xa + side * outs[k], water, z}, {xa + side * outs[k + 1], water, z},
                                              {xb + side * outs[k + 1], water, zn}, {xb + side * outs[k], water, zn}};
                const glm::vec3 tints[4] = {colours[k], colours[k + 1], colours[k + 1], colours[k]};
                for (int c = 0; c < 4; ++c) {
                    b.SetColor(tints[c]);
                    b.AddVertex(corners[c], {0, 1, 0});
                }
                // On the left the outer edge has the smaller x, which reverses the corners' turn,
                // so the triangles take them in the opposite order.
                const auto i = static_cast<std::uint32_t>(v0);
                // Clockwise seen from above whichever side the sea lies.
                if (side > 0.0f) {
                    b.AddTriangle(i, i + 3, i + 2);
                    b.AddTriangle(i, i + 2, i + 1);
                } else {
                    b.AddTriangle(i, i + 1, i + 2);
                    b.AddTriangle(i, i + 2, i + 3);
                }
            }
        }
        GameObject* g = GameObject::Create("Sea " + std::to_string(piece), root);
        g->AddComponent<MeshRenderer>(b.Build("Sea"), SceneryMaterials::Painted())->isStatic = true;
    }
}

void River(const ThemeStyle& style, const LineGeometry& line, const std::vector<glm::vec3>& land, float at, float water,
           GameObject* owner) {
    // The water, following the river's bends across the whole width of the land.
    MeshBuilder b;
    const float half = style.land.riverHalfWidth - 1.0f;
    // The river's bends are a function of the distance across the line, so the strip is measured
    // from the line's x where they meet.
    const float lineX = -TerrainModel::Across(land, 0.0f, style.land.riverZ);
    b.SetColor(palette::kRiver);
    for (float x = -340.0f; x < 340.0f; x += 10.0f) {
        // A quad ends at the z where the next one begins, so the water has no gaps at the bends.
        const float za = TerrainModel::RiverCentreZ(style.land, x), zb = TerrainModel::RiverCentreZ(style.land, x + 10.0f);
        const auto i = static_cast<std::uint32_t>(b.vertexCount());
        b.AddVertex({lineX + x, water, za - half}, {0, 1, 0});
        b.AddVertex({lineX + x, water, za + half}, {0, 1, 0});
        b.AddVertex({lineX + x + 10.0f, water, zb + half}, {0, 1, 0});
        b.AddVertex({lineX + x + 10.0f, water, zb - half}, {0, 1, 0});
        b.AddTriangle(i, i + 1, i + 2);
        b.AddTriangle(i, i + 2, i + 3);
    }
    GameObject* river = GameObject::Create("River", owner);
    river->AddComponent<MeshRenderer>(b.Build("River"), SceneryMaterials::Painted())->isStatic = true;
    // The railway's bridge over it, from bank to bank.
    const float reach = TerrainModel::RiverReach(style.land) + 6.0f;
    // The bridge goes 6 m past the river's reach on each side: with the default 13 m half width
    // that is 28 m each way, so a river at 500 is bridged from 472 to 528. Both ends are held to
    // the line.
    const float from = std::max(0.0f, at - reach), length = std::min(line.length(), at + reach) - from;
    GameObject* bridge = GameObject::Create("RiverBridge", owner);
    // One pose, taken at the near end, places the whole bridge.
    const LinePose pose = line.At(from);
    bridge->transform().SetPosition(pose.position);
    bridge->transform().SetRotation(pose.Rotation());
    bridge->AddComponent<MeshRenderer>(SceneryShapes::RailBridge(length), SceneryMaterials::Painted())->isStatic = true;
}

}  // namespace

float ThemeDressing::WaterLevel(const std::vector<glm::vec3>& landLine) {
    const float base = landLine.empty() ? -LevelModels::kGroundBelowRail : landLine.front().y;
    return base - 0.02f - TerrainModel::kWaterBelowLine;
}

// Must run before the land is built or anything is placed, since both read what it writes into
// `style.land`. Returns the river's distance along the line for Build, or nothing when there is no
// river.
std::optional<float> ThemeDressing::Prepare(ThemeStyle& style, const LevelFile& level, const LineGeometry& line) {
    if (style.sea) {
        // The sea goes where the level places least beside the line.
        float left = 0.0f, right = 0.0f;
        auto count = [&](float lateral, float weight) { (lateral < 0.0f ? left : right) += weight; };
        for (const LevelSceneryItem& item : level.scenery.items) count(item.place.lateral, 1.0f);
        // A row weighs about as much as the items in it: 100 m at a spacing of 10 counts as 10.
        // The floor of 2 keeps a zero spacing from dividing by zero.
        for (const LevelSceneryRow& row : level.scenery.rows)
            count(row.side == LineSide::Left ? -1.0f : 1.0f, (row.to - row.from) / std::max(row.spacing, 2.0f));
        for (const LevelCrossing& c : level.crossings)
            for (const LevelVehicle& v : c.vehicles) count(v.from == LineSide::Left ? -1.0f : 1.0f, 3.0f);
        // A tie puts the sea on the right.
        style.land.seaSide = left < right ? -1.0f : 1.0f;
    }
    if (!style.river) return std::nullopt;
    const float length = line.length();
    // Searches outwards from the middle in 10 m steps, up to 30% of the length either way: on a
    // 1000 m line it tries 500, 510, 490, 520, 480 and so on, and takes the first quiet place.
    for (float offset = 0.0f; offset < length * 0.3f; offset += 10.0f) {
        for (float d : {length * 0.5f + offset, length * 0.5f - offset}) {
            if (BusyNear(level, d, 90.0f)) continue;
            // The land knows its river by world z, while the bridge needs the distance along the
            // line, so both are handed on.
            style.land.riverZ = line.At(d).position.z;
            return d;
        }
    }
    Log::Info("Level looks: no clear stretch for the river");
    // Both flags go together: one brings the water and bridge, the other carves the bed. Clearing
    // one alone would leave a dry valley or water with no bed.
    style.river = false;
    style.land.river = false;
    return std::nullopt;
}

// Expects the style as Prepare left it and `riverAt` as it returned it. With `jobs` the merged
// meshes stay empty until the jobs have run, while the sea and river are built here at once.
void ThemeDressing::Build(const ThemeStyle& style, const LevelFile& level, const LineGeometry& line, const std::vector<glm::vec3>& landLine,
                          std::optional<float> riverAt, GameObject* owner, MeshJobs* jobs) {
    if (landLine.empty()) return;
    GameObject* root = GameObject::Create("Dressing", owner);
    Dresser dresser(style, level, line, landLine);
    std::uint32_t seed = 101u;
    // The seed depends on a spec's position in the list (118, 135, 152 and so on), so inserting
    // one rearranges the shapes of those after it.
    for (const ThemeStyle::Scatter& spec : style.scatter) dresser.Scatter(spec, seed += 17u);
    if (style.town) dresser.Town();
    if (style.streetLamps > 0.0f) dresser.Lamps(style.streetLamps);
    dresser.Emit(root, jobs);
    const float water = WaterLevel(landLine);
    if (style.sea) Sea(landLine, style.land.seaSide, style.land.shoreFrom, water, root);
    if (style.river && riverAt) River(style, line, landLine, *riverAt, water, root);
}

}  // namespace tl
