/*
 * Turns the looks marked on scene objects into models. Run gathers the marked objects, settles the
 * theme and its land, sends each remaining look to a branch chosen by its kind, waits for queued
 * meshes and finally adds the batchers that merge still parts. The style and land samples set by
 * BuildTheme are shared by the later steps: scenery and tunnels ask GroundAt for heights and
 * platforms read the night flag, so the theme has to come first. Nothing is built until the models
 * are enabled.
 */
#include "models/LevelModels.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "data/levels/LevelFile.h"
#include "data/themes/ThemeCatalog.h"
#include "models/LevelLook.h"
#include "data/levels/LineGeometry.h"
#include "models/FigureModel.h"
#include "models/JunctionModel.h"
#include "models/MeshJobs.h"
#include "models/Palette.h"
#include "models/PlatformModel.h"
#include "models/SceneryMaterials.h"
#include "models/SceneryShapes.h"
#include "models/SkyModel.h"
#include "models/TerrainModel.h"
#include "models/ThemeDressing.h"
#include "models/ThemeStyle.h"
#include "models/TunnelModel.h"
#include "models/WeatherParticles.h"
#include "models/WheelSpin.h"
#include "models/TrackModel.h"
#include "models/TrafficModels.h"
#include "models/TrainModel.h"
#include "models/TreeModel.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatching.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

namespace tl {
namespace {

// Off at the start, so Build returns at once until Enable(true) has been called.
bool g_enabled = false;
// Read through jobs() whenever terrain, dressing or track is built, so choose it before Build
// starts.
bool g_worker = true;
// Negative, because it is added to rail-level heights to get down to the ground.
constexpr float kGround = -LevelModels::kGroundBelowRail;
// Small things (figures, signs, lamps) are drawn only near the camera, like rails and trees.
constexpr int kSmallLayer = 10;

// Merges what never moves under its object once that part of the scene is switched on (the
// scenery and the track are built switched off and switched on by the level itself).
class StaticSceneryBatcher : public Component {
public:
    void Start() override { StaticBatching::Combine(gameObject()); }
};

// Made on the first call and shared by all halos after that, so changing it changes each of them.
// Additive blending adds its light to what lies behind, and drawing both sides keeps it visible
// from the back.
std::shared_ptr<Material> Halo() {
    static std::shared_ptr<Material> m;
    if (!m) {
        m = std::make_shared<Material>("SignalHalo", Material::Shader::Unlit);
        m->blend = Material::Blend::Additive;
        m->doubleSided = true;
    }
    return m;
}

// Hangs a mesh under `owner` as a new child. A null mesh adds nothing and answers null, which
// Scenery uses for optional window glow; callers that go on to position the child must have a mesh
// or check the answer. Pass false for `isStatic` when the part has to move or change by itself.
GameObject* Attach(GameObject* owner, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, bool isStatic,
                   int layer = 0) {
    if (!mesh) return nullptr;
    GameObject* g = GameObject::Create("Look", owner);
    g->layer = layer;
    auto* r = g->AddComponent<MeshRenderer>(mesh, material);
    r->isStatic = isStatic;
    return g;
}

struct Land {
    std::vector<glm::vec3> line;  // the ground under the track's centre
    // Filled from `line` once the samples are complete; GroundAt falls back to the plain samples
    // while it is empty.
    std::optional<TerrainModel::Outline> outline;  // of `line`, for finding the ground by a search
    TerrainModel::Look look;
    // Set as BuildTheme begins, so the first theme wins and later calls return at once.
    bool built = false;
};

// Takes a point every 4 m and then the exact end, so the last step may be shorter: 0 to 10 gives
// 0, 4, 8 and 10. When `to` is not beyond `from`, just the end point comes back, which BuildTrack
// rejects as too short.
std::vector<glm::vec3> Sample(const LineGeometry& line, float from, float to) {
    std::vector<glm::vec3> out;
    for (float d = from; d < to; d += 4.0f) out.push_back(line.Place(d, 0.0f, 0.0f) + glm::vec3(0.0f, kGround, 0.0f));
    out.push_back(line.Place(to, 0.0f, 0.0f) + glm::vec3(0.0f, kGround, 0.0f));
    return out;
}

// A model built in world space under an object that does not sit at the world's origin.
void AtWorldOrigin(GameObject* g) {
    g->transform().SetPosition(glm::vec3(0.0f));
    // The quaternion's constructor takes w first, so this is no rotation.
    g->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    g->transform().SetLocalScale(glm::vec3(1.0f));
}

// Does the work for one level. It holds the level and line by reference, so both must outlive it.
class Builder {
public:
    Builder(const LevelFile& level, const LineGeometry& line, float landMargin)
        : level_(level), line_(line), landMargin_(landMargin) {}

    void Run() {
        // Collected before building starts, because the models are objects too and creating them
        // could change the list being walked.
        std::vector<std::pair<GameObject*, const LevelLook*>> looks;
        for (const auto& o : Engine::Get().objects()) {
            if (o->destroyed()) continue;
            if (const LevelLook* look = o->GetComponent<LevelLook>()) looks.emplace_back(o.get(), look);
        }
        // The land first: the scenery stands on it.
        for (auto& [g, look] : looks)
            if (look->kind.rfind("theme.", 0) == 0) BuildTheme(g, look->kind.substr(6));
        // A level with no theme look still needs a style and ground heights. Passing no owner
        // prepares both without drawing any terrain, dressing or weather.
        if (!land_.built) BuildTheme(nullptr, level_.scenery.theme);
        for (auto& [g, look] : looks) {
            // A look that throws is logged and passed over, so the remaining ones still get their
            // models.
            try {
                BuildLook(g, *look);
            } catch (const std::exception& e) {
                Log::Error("Level look " + look->kind + " of " + g->name + " failed: " + e.what());
            }
        }
        // The land's, the dressing's and the track's meshes, filled meanwhile on a thread of their
        // own (and on this one, once it has nothing else to do).
        jobs_.Wait();
        // Comes after the wait because merging needs filled meshes. Parentless objects alone
        // count, so a child that happens to be called "World" is ignored, and the search ends at
        // the first match for each name.
        for (const char* root : {"World", "Themes"}) {
            for (const auto& o : Engine::Get().objects()) {
                if (!o->destroyed() && o->name == root && !o->parent()) {
                    // Each switched-off part merges when it is switched on.
                    if (std::string(root) == "Themes") {
                        for (Transform* child : o->transform().children()) child->gameObject()->AddComponent<StaticSceneryBatcher>();
                    } else {
                        o->AddComponent<StaticSceneryBatcher>();
                    }
                    break;
                }
            }
        }
    }

private:
    // Null when the worker is switched off; otherwise the queue that Run waits on before it
    // returns.
    MeshJobs* jobs() { return g_worker ? &jobs_ : nullptr; }

    // The height of the land at p's x and z; p's own y plays no part. It means something once
    // BuildTheme has filled the samples and the look.
    float GroundAt(glm::vec3 p) const {
        if (land_.outline) return TerrainModel::HeightAt(*land_.outline, p.x, p.z, land_.look);
        return TerrainModel::HeightAt(land_.line, p.x, p.z, land_.look);
    }

    // Sets up the state the other builders read, then draws the land if there is an owner. The
    // order counts: the style feeds the river, and the finished land samples feed the outline,
    // terrain and dressing.
    void BuildTheme(GameObject* owner, const std::string& name) {
        if (land_.built) return;
        land_.built = true;
        if (const auto theme = ThemeCatalog::Find(name)) {
            style_ = ThemeStyle::From(*theme);
        } else {
            // The level reader admits only loaded themes; this is a catalog changed since.
            Log::Error("Level looks: no theme " + name + " is loaded");
            // Falls back to the style of an empty theme, so the level still gets land to stand on.
            style_ = ThemeStyle::From(ThemeFile{});
        }
        // Prepare is handed the style before its land part is copied into land_.look below. Keep
        // that order, or anything it settles in the style would be missed.
        riverAt_ = ThemeDressing::Prepare(style_, level_, line_);
        SkyModel::Apply(style_.sky);
        land_.look = style_.land;
        const float length = line_.length();
        land_.line.clear();
        // Runs past both ends of the line by the margin in 8 m steps. With a 1000 m line and a
        // margin of 400 the samples go from -400 to 1392, which is 225 points.
        for (float d = -landMargin_; d < length + landMargin_; d += 8.0f) land_.line.push_back(line_.Place(d, 0.0f, kGround));
        land_.outline.emplace(land_.line);
        // Heights can be asked for from here on; the rest only adds things to draw.
        if (!owner) return;
        // The range of z the samples cover. The terrain is built 100 m short of it at both ends,
        // so its edges still have samples beyond them: samples from -400 to 1392 give land from
        // -300 to 1292.
        float zMin = 1e9f, zMax = -1e9f;
        for (const glm::vec3& p : land_.line) {
            zMin = std::min(zMin, p.z);
            zMax = std::max(zMax, p.z);
        }
        // The land follows z; a line that runs along z keeps it under itself everywhere.
        GameObject* terrain = TerrainModel::Build(land_.line, zMin + 100.0f, zMax - 100.0f, 320.0f, land_.look, "Terrain", owner, jobs());
        AtWorldOrigin(terrain);
        // The lookup after the build uses the "Dressing" child without a check, so a condition
        // added here must be one for which ThemeDressing::Build makes that child.
        const bool dressed = !style_.scatter.empty() || style_.town || style_.streetLamps > 0.0f || style_.sea || style_.river;
        if (dressed) {
            ThemeDressing::Build(style_, level_, line_, land_.line, riverAt_, owner, jobs());
            AtWorldOrigin(owner->transform().Find("Dressing")->gameObject());
        }
        if (style_.sky.stars > 0) SkyModel::Stars(style_.sky.stars, owner);
        const ThemeStyle::Weather& weather = style_.weather;
        if (weather.amount > 0)
            Shelter(WeatherParticles::Attach(owner, weather.rain ? WeatherParticles::Kind::Rain : WeatherParticles::Kind::Snow,
                                             weather.amount, weather.haze));
    }

    // Nothing falls inside a tunnel.
    void Shelter(WeatherParticles* particles) const {
        for (const LineStretch& t : level_.tunnels) {
            // Cuts the tunnel, lengthened by 2 m at each end, into straight pieces of at most 20
            // m, so the shelters follow a curve. A tunnel from 100 to 130 gives 98 to 118 and 118
            // to 132.
            for (float d = t.from - 2.0f; d < t.to + 2.0f; d += 20.0f) {
                const float e = std::min(d + 20.0f, t.to + 2.0f);
                particles->shelters.push_back({line_.Place(d, 0.0f), line_.Place(e, 0.0f), TunnelModel::kHalfWidth + 0.6f,
                                               TunnelModel::kHillTop + 2.0f});
            }
        }
    }

    // Picks the points by the object's name: a junction's branch, a stretch of the main line, or
    // else a straight piece. They are in world space, hence the reset of the built rails to the
    // origin.
    void BuildTrack(GameObject* g, const LevelLook& look) {
        std::vector<glm::vec3> points;
        const std::string& name = g->name;
        if (name.rfind("RouteLook_", 0) == 0) {
            const std::string id = name.substr(10);
            for (const LevelJunction& j : level_.junctions) {
                if (j.id != id) continue;
                // The branch has a geometry of its own, starting from the main line's pose at the
                // junction. Its distances therefore count from 0 at the junction.
                const LineGeometry branch(j.route, line_.At(j.at));
                points = Sample(branch, 0.0f, branch.length());
            }
        } else if (name.rfind("TrackLook_", 0) == 0) {
            // The object's position is turned into a distance along the line, and the stretch is
            // cut off at the line's end.
            const float from = line_.Nearest(g->transform().position());
            points = Sample(line_, from, std::min(from + look.size.z, line_.length()));
        } else {
            // A straight piece along the object's forward (the computer-driven trains' tracks).
            const glm::vec3 a = g->transform().position() + glm::vec3(0.0f, kGround, 0.0f);
            const glm::vec3 f = g->transform().forward();
            // The end is added separately so the length comes out exact: 20 m gives points at 0,
            // 8, 16 and 20.
            for (float d = 0.0f; d < look.size.z; d += 8.0f) points.push_back(a + f * d);
            points.push_back(a + f * look.size.z);
        }
        // A route whose id matches no junction arrives here with no points and gets no rails.
        if (points.size() < 2) return;
        AtWorldOrigin(TrackModel::Build(points, "Rails", g, jobs()));
    }

    // Chooses mesh, material, layer and sink by kind, then sets the model on the land under the
    // item. The item's x and z are kept, but its height is replaced.
    void Scenery(GameObject* g, const std::string& authored, int variant) {
        // The theme may draw the kind as another of its looks (snow on the pines of a snowy land).
        const std::string& kind = style_.SceneryLook(authored);
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material = SceneryMaterials::Painted();
        int layer = 0;
        // How far the foot goes below the ground, in metres, so that no gap shows under a model on
        // uneven land. Wide or heavy shapes set a larger value below.
        float sink = 0.05f;
        const glm::vec3 at = g->transform().position();
        // A coast or river level may have put something where the land is under water.
        if ((style_.sea || style_.river) && kind != "bridge" && kind != "lake" && GroundAt(at) < ThemeDressing::WaterLevel(land_.line) + 0.2f)
            return;
        // Stays null except for buildings at night, and Attach then adds no glow.
        std::shared_ptr<Mesh> litWindows;
        if (kind == "snowpine") {
            mesh = TreeModel::Shape(TreeModel::Kind::SnowPine);
            material = SceneryMaterials::Foliage();
            layer = TreeModel::kLayer;
            sink = 0.1f;
        } else if (kind == "snowrock" || kind == "sandstone") {
            mesh = SceneryShapes::Boulder(kind == "sandstone" ? 1 : 2);
            material = SceneryMaterials::Matte();
            sink = 0.3f;
        } else if (kind == "drybush") {
            mesh = SceneryShapes::DryBush();
            material = SceneryMaterials::Foliage();
            layer = TreeModel::kLayer;
        } else if (kind == "bridge") {
            mesh = SceneryShapes::Bridge();
            material = SceneryMaterials::Matte();
            sink = 0.02f;
        } else if (kind == "tree" || kind == "pine") {
            mesh = TreeModel::Shape(kind == "pine" ? TreeModel::Kind::Pine : TreeModel::Kind::Broadleaf);
            material = SceneryMaterials::Foliage();
            layer = TreeModel::kLayer;
            sink = 0.1f;
        } else if (kind == "bush") {
            mesh = SceneryShapes::Bush();
            material = SceneryMaterials::Foliage();
            layer = TreeModel::kLayer;
        } else if (kind == "rock") {
            mesh = SceneryShapes::Rock();
            material = SceneryMaterials::Matte();
            sink = 0.3f;
        } else if (kind == "hill") {
            mesh = SceneryShapes::Hill();
            material = SceneryMaterials::Ground();
            sink = 0.5f;
        } else if (kind == "lake") {
            mesh = SceneryShapes::Lake();
            material = SceneryMaterials::Matte();
            sink = 0.0f;
        } else if (kind == "field") {
            mesh = SceneryShapes::Field(variant);
            material = SceneryMaterials::Ground();
            sink = 0.04f;
        } else if (kind == "pole") {
            mesh = SceneryShapes::Pole();
            layer = kSmallLayer;
        } else if (kind == "fence") {
            // Fences stand on the level ground beside the line; their mesh reaches down to it.
            Attach(g, SceneryShapes::Fence(), SceneryMaterials::Matte(), true, kSmallLayer);
            return;
        } else if (style_.night) {
            // Kinds not named above are taken for buildings, so a new kind of scenery needs its
            // branch before this one. At night the body and the lit windows are separate meshes,
            // because the windows use the glowing material.
            const SceneryShapes::LitBuilding lit = SceneryShapes::NightBuilding(kind, variant);
            mesh = lit.body;
            litWindows = lit.windows;
            sink = 0.3f;
        } else {
            mesh = SceneryShapes::Building(kind, variant);
            sink = 0.3f;
        }
        if (!mesh) return;
        // On the land wherever the land is, however the item was placed.
        const glm::vec3 foot(at.x, GroundAt(at) - sink, at.z);
        GameObject* model = Attach(g, mesh, material, true, layer);
        model->transform().SetPosition(foot);
        // Set on the same foot as the body, so the windows stay in their walls.
        if (GameObject* glow = Attach(g, litWindows, SceneryMaterials::LampGlow(), true, layer)) glow->transform().SetPosition(foot);
    }

    void Platform(GameObject* g, const LevelLook& look) {
        float separation = 0.0f;
        const glm::vec3 p = g->transform().position();
        const float at = line_.Nearest(p, &separation);
        const LinePose pose = line_.At(at);
        // The sign of the offset along the line's right-hand direction tells the side: -1 for
        // left, 1 for right. An object exactly on the line counts as right.
        const float side = glm::dot(p - pose.position, pose.Right()) < 0.0f ? -1.0f : 1.0f;
        const float length = std::max(look.size.z, 10.0f);
        GameObject* platform = PlatformModel::Build(length, side, "Look", g, style_.night);
        // Its deck level with the rail tops, so those waiting stand on it.
        const LinePose start = line_.At(at - length * 0.5f);
        platform->transform().SetPosition(start.position + glm::vec3(0.0f, -PlatformModel::kHeight, 0.0f));
        platform->transform().SetRotation(start.Rotation());
    }

    // Lines up an engine and its cars along the object's z axis, working backwards from the front.
    void AiTrain(GameObject* g, const LevelLook& look) {
        const bool freight = look.kind == "train.freight";
        TrainModel::Livery livery = TrainModel::Classic();
        if (freight) livery = {{0.22f, 0.36f, 0.30f}, {0.85f, 0.70f, 0.20f}, {0.30f, 0.31f, 0.33f}, {0.95f, 0.75f, 0.20f}};
        else if (look.kind == "train.express") livery = {{0.92f, 0.93f, 0.95f}, {0.16f, 0.42f, 0.76f}, {0.50f, 0.52f, 0.55f}, {0.16f, 0.42f, 0.76f}};
        // Keeps a bad variant from asking for a negative or huge number of cars: -1 becomes 0 and
        // 40 becomes 12.
        const int cars = std::clamp(look.variant, 0, 12);
        const float total = TrainModel::kEngineLength + static_cast<float>(cars) * (TrainModel::kCarriageLength + TrainModel::kGap);
        // The nose sits at half of the longer of the look's length and the train's own. With a
        // look of 60 m and a train of 50 m it is at +30 and the tail at -20, so spare room is left
        // behind the train.
        float front = std::max(look.size.z, total) * 0.5f;
        GameObject* engine = TrainModel::BuildEngine(livery, "Look", g);
        engine->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, front - TrainModel::kEngineLength * 0.5f));
        // From here `front` is the leading end of the next car, and each car is centred half its
        // length behind it.
        front -= TrainModel::kEngineLength + TrainModel::kGap;
        for (int k = 0; k < cars; ++k) {
            GameObject* car = TrainModel::BuildCarriage(livery, "Look", g);
            car->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, front - TrainModel::kCarriageLength * 0.5f));
            front -= TrainModel::kCarriageLength + TrainModel::kGap;
        }
        // Kept last, when the engine and cars already hang under g, since that root is all it is
        // given to work from.
        WheelSpin::AttachTo(g, "Wheelset", TrainModel::kWheelRadius);
    }

    // Tries the kinds in turn and returns at the first that fits. A kind that passes them all
    // builds nothing and reaches the log line at the end.
    void BuildLook(GameObject* g, const LevelLook& look) {
        const std::string& kind = look.kind;
        const auto is = [&](const char* prefix) { return kind.rfind(prefix, 0) == 0; };
        // Themes were handled in Run's first pass.
        if (is("theme.")) return;
        // Weather placed as a look of its own, separate from the theme's. Kinds other than
        // "effect.snow" become rain.
        if (is("effect.")) {
            const bool snow = kind == "effect.snow";
            Shelter(WeatherParticles::Attach(g, snow ? WeatherParticles::Kind::Snow : WeatherParticles::Kind::Rain, snow ? 240 : 220,
                                             snow ? 1.5f : 1.3f));
            return;
        }
        if (is("track.")) return BuildTrack(g, look);
        // For a blade, size.z is the length to build.
        if (is("junction.")) return JunctionModel::Build(g, kind, look.size.z);
        if (is("scenery.")) return Scenery(g, kind.substr(8), look.variant);
        if (kind == "platform") return Platform(g, look);
        if (is("train.")) return AiTrain(g, look);
        if (kind == "figure") {
            FigureModel::Build(g, look.variant);
            return;
        }
        // True means the kind was recognised and built, which ends the search. The same vehicles_
        // is passed for each look.
        if (TrafficModels::Build(g, look, vehicles_)) return;
        if (kind == "signal.light") {
            Attach(g, SceneryShapes::LightSignalMast(), SceneryMaterials::Painted(), true);
            return;
        }
        if (kind == "signal.semaphore") {
            Attach(g, SceneryShapes::SemaphoreMast(), SceneryMaterials::Painted(), true);
            return;
        }
        if (kind == "signal.arm") {
            // Not static, like the lamps and glows below, so it is not merged with the mast and
            // can change by itself.
            Attach(g, SceneryShapes::SemaphoreArm(), SceneryMaterials::Painted(), false);
            return;
        }
        if (kind == "signal.lamp") {
            Attach(g, SceneryShapes::Lens(look.variant), SceneryMaterials::LampGlow(), false);
            return;
        }
        if (kind == "signal.glow") {
            Attach(g, SceneryShapes::Halo(look.variant), Halo(), false);
            return;
        }
        if (kind == "sign.speed") {
            Attach(g, SceneryShapes::SpeedSign(look.variant), SceneryMaterials::Painted(), true, kSmallLayer);
            return;
        }
        if (kind == "sign.horn") {
            Attach(g, SceneryShapes::HornSign(), SceneryMaterials::Painted(), true, kSmallLayer);
            return;
        }
        if (kind == "sign.arrow") {
            Attach(g, SceneryShapes::Arrow(look.variant), SceneryMaterials::Painted(), false, kSmallLayer);
            // One arrow of the stack, variant 0, brings the post, so the others do not draw it
            // again.
            if (look.variant == 0) {
                // The post under the stack of arrows, down to the ground at the rail tops' level.
                const float top = g->transform().position().y - 0.32f;
                GameObject* post = Attach(g, SceneryShapes::SignPost(std::max(top, 0.5f)), SceneryMaterials::Painted(), false, kSmallLayer);
                const glm::vec3 p = g->transform().position();
                post->transform().SetPosition(glm::vec3(p.x, 0.0f, p.z));
            }
            return;
        }
        if (kind == "marker.stop") {
            Attach(g, SceneryShapes::StopMarker(), SceneryMaterials::Painted(), true, kSmallLayer);
            return;
        }
        if (kind == "blocker") {
            Attach(g, SceneryShapes::BufferStop(), SceneryMaterials::Painted(), false, kSmallLayer);
            return;
        }
        if (kind == "road") {
            Attach(g, SceneryShapes::Road(look.size.z, look.size.z * 0.5f), SceneryMaterials::Matte(), true);
            return;
        }
        if (kind == "gate.arm") {
            Attach(g, SceneryShapes::GateArm(), SceneryMaterials::Painted(), false, kSmallLayer);
            // The post hangs from the crossing and not from the arm, so it stands still while the
            // arm swings. Without a parent there is no post.
            if (GameObject* crossing = g->parent()) {
                GameObject* post = Attach(crossing, SceneryShapes::GatePost(), SceneryMaterials::Painted(), true, kSmallLayer);
                const glm::vec3 at = g->transform().localPosition();
                // Moves the post 0.6 m further from the crossing's middle than the arm, on
                // whichever side that is: z of 3 becomes 3.6, and -3 becomes -3.6.
                post->transform().SetLocalPosition(glm::vec3(at.x, 0.0f, at.z - (at.z < 0.0f ? 0.6f : -0.6f)));
            }
            return;
        }
        if (kind == "tunnel") {
            // The tunnel starts at the object's nearest point on the line and runs size.z metres
            // along it. The ground callback captures this Builder, so it must not be kept after
            // the Builder is gone.
            const float from = line_.Nearest(g->transform().position());
            GameObject* tunnel = TunnelModel::Build(
                line_, from, from + look.size.z, [this](glm::vec3 p) { return GroundAt(p); }, style_.tunnelHill, "Look", g);
            AtWorldOrigin(tunnel);
            return;
        }
        // One message for the whole level: after the first unknown kind the others are passed over
        // silently, even when they differ.
        if (!warned_) Log::Info("Level looks: no model for " + kind);
        warned_ = true;
    }

    const LevelFile& level_;
    const LineGeometry& line_;
    float landMargin_ = LevelModels::kLandMargin;
    Land land_;
    // A usable style from the start, replaced when BuildTheme runs.
    ThemeStyle style_ = ThemeStyle::From(ThemeFile{});
    // What ThemeDressing::Prepare answered, kept to be handed on to the dressing's build.
    std::optional<float> riverAt_;
    int vehicles_ = 0;
    bool warned_ = false;
    MeshJobs jobs_;
};

}  // namespace

void LevelModels::Enable(bool on) { g_enabled = on; }
bool LevelModels::enabled() { return g_enabled; }
void LevelModels::UseWorkerThread(bool on) { g_worker = on; }

void LevelModels::Build(const LevelFile& level, const LineGeometry& line, float landMargin) {
    if (!g_enabled) return;
    // The Builder is a temporary: its land, style and job queue last for this one call, and
    // nothing carries over to the next level.
    Builder(level, line, landMargin).Run();
}

}  // namespace tl
