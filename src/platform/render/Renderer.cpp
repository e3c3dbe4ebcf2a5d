/*
 * Turns the scene into calls on the installed device: each camera's view in turn, then the
 * interface overlays gathered in one list. For a camera it collects sun, fog and nearest lamps,
 * culls renderers and static batches into candidates, sorts them, and sends opaque draws, sky,
 * transparent draws and motion blur in that order. Index runs and instance data live in member
 * buffers refilled for each camera. Draw items point straight into those buffers, so the buffers
 * must not move while items are being sent.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include <glm/geometric.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Light.h"
#include "platform/render/LightmapSettings.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Screen.h"
#include "platform/render/StaticBatching.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace tl {
namespace {

// Six planes facing inward, taken from a clip matrix. Their normals are not of unit length, so
// each test has to scale its radius by the same normal.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        // Rows of the clip matrix combined into the six planes (-w <= x, y, z <= w).
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        // A point is inside when x >= -w, that is x + w >= 0, which is the fourth row plus the
        // first. The other five follow in the same way.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Visible(const BoundingBox& b) const {
        const glm::vec3 c = b.center(), e = b.extents();
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            // The box's half size measured along the plane's normal. With normal (1, 0, 0), offset
            // 5 and centre x = -7, a half width of 3 gives 1 and stays, while a half width of 1
            // gives -1 and is rejected. A box outside near a corner of the view may still pass,
            // which costs a draw but loses nothing.
            const float r = e.x * std::abs(n.x) + e.y * std::abs(n.y) + e.z * std::abs(n.z);
            if (glm::dot(n, c) + p.w + r < 0.0f) return false;
        }
        return true;
    }
    bool Visible(const glm::vec3& center, float radius) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, center) + p.w < -radius * glm::length(n)) return false;
        }
        return true;
    }
};

// A draw that passed culling, waiting to be sorted. Its pointers borrow from the renderers and
// batches, so it must not outlive the camera's pass.
struct Candidate {
    const Mesh* mesh;
    const Material* material;
    const Texture* lightmap;
    std::uint32_t first;
    std::uint32_t count;
    InstanceData instance;
    // From the camera to the centre of the world box; used for sorting alone.
    float distance;
    std::uint32_t lamps;  // the view's lamps whose reach touches it
    // Above 0: the draw is these runs of Renderer::ranges_ from rangeBegin on, `first` being
    // the first run's start and `count` the sum of their lengths.
    std::uint32_t rangeBegin = 0;
    std::uint32_t rangeCount = 0;
};

// Lamp masks may differ, since the merged call takes all of them together. Draws made of runs
// never merge: their `first` and `count` are a summary that two different sets of runs could
// share.
bool SameDraw(const Candidate& a, const Candidate& b) {
    return a.mesh == b.mesh && a.material == b.material && a.lightmap == b.lightmap && a.first == b.first && a.count == b.count &&
           a.rangeCount == 0 && b.rangeCount == 0;
}

// Answers 0 when there is no such distance, which callers take as no limit.
float FogHidesBeyond(const RenderSettings& rs) {
    if (!rs.fog) return 0.0f;
    // The fog factor (the share of the surface's own colour) falls below 1/512 here.
    constexpr float kLn512 = 6.2383246f;
    switch (rs.fogMode) {
        case RenderSettings::FogMode::Linear:
            // Linear fog is complete at its end distance; an end that is not beyond the start sets
            // no limit.
            return rs.fogEndDistance > rs.fogStartDistance ? rs.fogEndDistance : 0.0f;
        case RenderSettings::FogMode::Exponential:
            return rs.fogDensity > 0.0f ? kLn512 / rs.fogDensity : 0.0f;
        case RenderSettings::FogMode::ExponentialSquared:
            // Solves exp(-(density * d)^2) = 1/512 for d: with density 0.004 that is 2.498 /
            // 0.004, about 624 units. The plain exponential above gives about 1560 for the same
            // density.
            return rs.fogDensity > 0.0f ? std::sqrt(kLn512) / rs.fogDensity : 0.0f;
    }
    return 0.0f;
}

Light* FindSun() {
    RenderSettings& rs = RenderSettings::Current();
    // A sun chosen by the scene wins over brighter lights, but has to be active and directional;
    // otherwise the search below decides.
    if (Light* s = rs.sun.get(); s && s->isActiveAndEnabled() && s->type == Light::Type::Directional) return s;
    Light* best = nullptr;
    for (Light* l : Light::All()) {
        if (l->type != Light::Type::Directional) continue;
        // On equal intensity the first one found stays.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

}  // namespace

Renderer& Renderer::Get() {
    static Renderer renderer;
    return renderer;
}

void Renderer::SetDevice(std::unique_ptr<RenderDevice> device) {
    device_ = std::move(device);
    // ReadFrame refuses until the new device has drawn a frame of its own.
    framesDrawn_ = 0;
    scale_.Reset();
    // A negative start means there is no earlier frame to measure from, so the time spent changing
    // devices is not taken for a slow frame.
    lastFrameStart_ = -1.0;
}

void Renderer::SetAdaptiveResolution(bool on, ViewScale::Pace pace) {
    adaptive_ = on;
    scale_ = ViewScale(pace);
    lastFrameStart_ = -1.0;
    // Back to full size at once, so turning the feature off does not leave the last reduced scale
    // in force.
    if (device_) device_->SetViewScale(1.0f);
}

void Renderer::InstallFrameHook() {
    // Zero stands for no hook. Installing twice would otherwise draw every frame twice.
    if (hook_) return;
    // Image effects run in the game's scaled time, so a paused game keeps its picture still.
    hook_ = Engine::Get().AddHook(Engine::Phase::Render, [this] { RenderFrame(Time::deltaTime()); });
}

void Renderer::RemoveFrameHook() {
    if (hook_) Engine::Get().RemoveHook(hook_);
    hook_ = 0;
}

int Renderer::AddOverlay(int order, Overlay draw) {
    const int id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(draw)});
    // Lower orders draw first. The stable sort keeps overlays of equal order in the order they
    // were added.
    std::stable_sort(overlays_.begin(), overlays_.end(), [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return id;
}

void Renderer::RemoveOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const OverlayEntry& o) { return o.id == id; }),
                    overlays_.end());
}

void Renderer::RenderFrame(float effectSeconds) {
    // A minimised window has no pixels to draw.
    if (!device_ || Screen::width() <= 0 || Screen::height() <= 0) return;
    // Cleared after the early return, so a skipped frame leaves the last drawn frame's numbers in
    // place.
    stats_ = FrameStats{};
    if (adaptive_ && !redrawing_) {
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        // The time from one frame's start to the next is what steers the scale; the first frame
        // has nothing to measure and leaves the scale alone.
        if (lastFrameStart_ >= 0.0) device_->SetViewScale(scale_.Next(now - lastFrameStart_));
        lastFrameStart_ = now;
    }
    device_->BeginFrame(Screen::width(), Screen::height());
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) {
        // Nothing looks at the world: a black picture, with the interface over it.
        ViewSetup v;
        v.viewport = {0, 0, Screen::width(), Screen::height()};
        v.clear = Camera::ClearFlags::SolidColor;
        v.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
        device_->BeginView(v);
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], effectSeconds);
    stats_.cameras = static_cast<int>(cameras.size());

    overlayList_.Clear();
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        // A failing overlay is logged and the others still draw. Whatever it added before it threw
        // stays in the list.
        try {
            overlays_[i].draw(overlayList_);
        } catch (const std::exception& e) {
            Log::Error(std::string("Interface drawing failed: ") + e.what());
        }
    }
    if (!overlayList_.empty()) {
        device_->DrawOverlay(overlayList_);
        stats_.drawCalls += static_cast<int>(overlayList_.commands().size());
        stats_.triangles += static_cast<long long>(overlayList_.indices().size() / 3);
    }
    device_->EndFrame();
    ++framesDrawn_;
}

// BeginView needs the finished setup, lamps included, so all of that is gathered before any draw.
// The candidates come next, and both lists must be complete before the instance buffer is sized.
void Renderer::DrawCamera(Camera& cam, float effectSeconds) {
    RenderSettings& rs = RenderSettings::Current();
    ViewSetup v;
    v.viewport = cam.pixelRect();
    v.view = cam.viewMatrix();
    v.projection = cam.projectionMatrix();
    const Transform& ct = cam.gameObject()->transform();
    const glm::vec3 camPos = ct.position();
    const glm::vec3 camFwd = ct.forward();
    v.cameraPosition = camPos;
    v.orthographic = cam.orthographic;
    v.clear = cam.clearFlags;
    v.clearColor = cam.backgroundColor;
    // The camera's own sky goes before the scene's.
    const Material* sky = cam.skybox ? cam.skybox.get() : rs.skybox.get();
    if (v.clear == Camera::ClearFlags::Skybox && !sky) v.clear = Camera::ClearFlags::SolidColor;

    if (Light* sun = FindSun()) {
        v.hasSun = true;
        // A light's forward is the way its light travels; the device wants the direction toward
        // the sun.
        v.sunDirection = -glm::normalize(sun->gameObject()->transform().forward());
        v.sunColor = sun->color * sun->intensity;
    }
    v.ambientSky = rs.ambientSkyColor * rs.ambientIntensity;
    v.ambientEquator = rs.ambientEquatorColor * rs.ambientIntensity;
    v.ambientGround = rs.ambientGroundColor * rs.ambientIntensity;
    v.fog = rs.fog;
    v.fogMode = static_cast<int>(rs.fogMode);
    v.fogColor = rs.fogColor;
    v.fogDensity = rs.fogDensity;
    v.fogStart = rs.fogStartDistance;
    v.fogEnd = rs.fogEndDistance;

    // Projection times view gives planes in world space, so world boxes and lamp spheres are
    // tested without converting them.
    const Frustum frustum(v.projection * v.view);

    // Beyond this distance the haze hides a surface completely (less than half a step of an
    // 8-bit colour shows through), so whatever lies wholly beyond it need not be drawn, nor lit.
    const float hazeLimit = cam.orthographic ? 0.0f : FogHidesBeyond(rs);

    // The nearest lamps whose light can reach what this camera sees.
    {
        std::vector<std::pair<float, Light*>> lamps;
        for (Light* l : Light::All()) {
            if (l->type == Light::Type::Directional || l->intensity <= 0.0f || l->range <= 0.0f) continue;
            // A lamp on a layer this camera does not show gives it no light either. The mask with
            // 31 keeps the shift within the 32 bits.
            if ((cam.cullingMask & (1u << (l->gameObject()->layer & 31))) == 0) continue;
            const glm::vec3 p = l->gameObject()->transform().position();
            if (!frustum.Visible(p, l->range)) continue;
            const float distance = glm::distance(p, camPos);
            // The lamp's whole reach lies in full haze: nothing it lights could be seen.
            if (hazeLimit > 0.0f && distance - l->range > hazeLimit) continue;
            lamps.emplace_back(distance, l);
        }
        std::sort(lamps.begin(), lamps.end(), [](const auto& a, const auto& b) {
            // The instance number settles equal distances, so the choice of lamps does not depend
            // on the order they were listed in.
            return a.first != b.first ? a.first < b.first : a.second->GetInstanceID() < b.second->GetInstanceID();
        });
        for (std::size_t i = 0; i < lamps.size() && i < static_cast<std::size_t>(Light::kMaxLamps); ++i) {
            const Light* l = lamps[i].second;
            LampData d;
            d.position = l->gameObject()->transform().position();
            d.direction = glm::normalize(l->gameObject()->transform().forward());
            d.color = l->color * l->intensity;
            d.range = l->range;
            if (l->type == Light::Type::Spot) {
                // The angle is that of the full cone. For 60 degrees the outer half angle is 30
                // (cosine 0.866) and the inner one 22.5 (cosine 0.924). Point lights keep the
                // default of -1.
                const float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
                d.cosOuter = std::cos(half);
                d.cosInner = std::cos(half * 0.75f);
            }
            v.lamps.push_back(d);
        }
    }

    device_->BeginView(v);

    // Bit i belongs to v.lamps[i], the numbering the device is given. Clamping the lamp's position
    // to the box yields the box's nearest point. A spot counts with its whole sphere, so the mask
    // may include a lamp whose cone misses the box.
    auto lampsReaching = [&v](const BoundingBox& b) {
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < v.lamps.size() && i < 32; ++i) {
            const LampData& l = v.lamps[i];
            if (glm::distance(glm::clamp(l.position, b.min, b.max), l.position) < l.range) mask |= 1u << i;
        }
        return mask;
    };
    // Answers true for what is not to be drawn; `distance` is written only when the answer is
    // false.
    auto culled = [&](const BoundingBox& b, int layer, glm::vec2 lodRange, float& distance) {
        if ((cam.cullingMask & (1u << (layer & 31))) == 0) return true;
        if (b.empty()) return true;
        // Zero when the camera is inside the box.
        const float nearest = glm::distance(glm::clamp(camPos, b.min, b.max), camPos);
        if (nearest < lodRange.x || nearest >= lodRange.y) return true;
        const glm::vec3 c = b.center();
        const float radius = glm::length(b.extents());
        // Measured either around the camera or as depth along its view, as the camera asks. The
        // radius is taken off below so that a box partly within the limit stays: depth 110 and
        // radius 15 pass a limit of 100.
        const float along = cam.layerCullSpherical ? glm::distance(c, camPos) : glm::dot(c - camPos, camFwd);
        if (along - radius > cam.CullDistance(layer)) return true;
        if (hazeLimit > 0.0f && nearest > hazeLimit) return true;
        if (!frustum.Visible(b)) return true;
        distance = glm::distance(c, camPos);
        return false;
    };

    std::vector<Candidate> opaque, transparent;
    // A lamp's pool of light is small beside a large mesh (a stretch of land, a row of trees):
    // the triangles that no lamp reaches are drawn without the per-pixel lamp lighting, which is
    // most of what a lit pixel costs at night. The mesh is looked at in runs of
    // Mesh::kChunkTriangles; those lamps reach and those they do not become two draws, each of
    // several runs in one call. `model` places the mesh (null: it is in the world already, as a
    // static batch is).
    ranges_.clear();
    auto add = [&](const Candidate& c, const glm::mat4* model) {
        std::vector<Candidate>& list = c.material->transparent() ? transparent : opaque;
        constexpr std::uint32_t kChunk = Mesh::kChunkTriangles * 3;
        // Splitting pays only for lit materials with at least one lamp in reach and two full runs
        // of triangles; the rest goes in whole.
        if (!c.lamps || c.material->shader != Material::Shader::Lit || c.count < 2 * kChunk) {
            list.push_back(c);
            return;
        }
        const std::vector<BoundingBox>& chunks = c.mesh->chunkBounds();
        const std::uint32_t end = c.first + c.count;
        std::vector<IndexRange>& lit = litRuns_;
        std::vector<IndexRange>& dark = darkRuns_;
        lit.clear();
        dark.clear();
        std::uint32_t litMask = 0;
        for (std::uint32_t at = c.first; at < end;) {
            const std::uint32_t k = at / kChunk;
            // Runs are counted from the start of the mesh, as its boxes are, not from the draw's
            // first index. A draw starting halfway through run 1 therefore first takes the
            // remaining half, then run 2.
            const std::uint32_t next = std::min(end, (k + 1) * kChunk);
            std::uint32_t mask = c.lamps;
            // A run without a box keeps all the draw's lamps, and one with an empty box gets none.
            // A batched mesh has its boxes in world space and skips the transform.
            if (k < chunks.size()) mask = chunks[k].empty() ? 0u : lampsReaching(model ? chunks[k].Transformed(*model) : chunks[k]) & c.lamps;
            std::vector<IndexRange>& runs = mask ? lit : dark;
            // Neighbouring runs of the same kind grow into one, which keeps the list short.
            if (!runs.empty() && runs.back().first + runs.back().count == at) {
                runs.back().count += next - at;
            } else {
                runs.push_back({at, next - at});
            }
            litMask |= mask;
            at = next;
        }
        // All of one kind: the draw stays whole and can still merge with identical ones, with its
        // mask narrowed to the lamps that really reach a run.
        if (lit.empty() || dark.empty()) {
            Candidate whole = c;
            whole.lamps = litMask;
            list.push_back(whole);
            return;
        }
        for (const std::vector<IndexRange>* runs : {&dark, &lit}) {
            Candidate part = c;
            // The lit runs share one mask, the union of what reaches each of them.
            part.lamps = runs == &lit ? litMask : 0u;
            part.first = runs->front().first;
            part.count = 0;
            for (const IndexRange& r : *runs) part.count += r.count;
            // Kept as an offset, because `ranges_` may move in memory while later candidates are
            // added.
            part.rangeBegin = static_cast<std::uint32_t>(ranges_.size());
            part.rangeCount = static_cast<std::uint32_t>(runs->size());
            ranges_.insert(ranges_.end(), runs->begin(), runs->end());
            list.push_back(part);
        }
    };
    for (MeshRenderer* r : ComponentRegistry<MeshRenderer>::All()) {
        // Batched renderers are drawn through their batch below, and drawing them here too would
        // show them twice.
        if (r->batch() || !r->visible() || !r->gameObject() || r->gameObject()->destroyed()) continue;
        if (r->mesh->indices.empty()) continue;
        const glm::mat4 model = r->gameObject()->transform().localToWorldMatrix();
        const BoundingBox wb = r->mesh->bounds().Transformed(model);
        float distance = 0.0f;
        if (culled(wb, r->gameObject()->layer, r->lodRange, distance)) {
            ++stats_.culledRenderers;
            continue;
        }
        ++stats_.visibleRenderers;
        const Material* mat = r->sharedMaterial.get();
        if (mat->shader == Material::Shader::SkyGradient) continue;  // a sky is not a surface
        Candidate c{r->mesh.get(), mat, LightmapSettings::At(r->lightmapIndex), 0,
                    static_cast<std::uint32_t>(r->mesh->indices.size()), {model, r->lightmapScaleOffset}, distance, lampsReaching(wb)};
        add(c, &model);
    }
    for (const auto& b : StaticBatching::Batches()) {
        float distance = 0.0f;
        if (culled(b->bounds, b->layer, b->lodRange, distance)) continue;
        const Texture* lm = LightmapSettings::At(b->lightmapIndex);
        const std::uint32_t lamps = lampsReaching(b->bounds);
        // Runs of neighbouring sources that still draw become one call each.
        std::uint32_t runStart = 0, runCount = 0;
        // Sends the run collected so far, if there is one. The default instance has an identity
        // matrix, as the batch mesh is already in world space.
        auto flush = [&] {
            if (!runCount) return;
            add(Candidate{b->mesh.get(), b->material.get(), lm, runStart, runCount, {}, distance, lamps}, nullptr);
            ++stats_.staticBatches;
            runCount = 0;
        };
        for (const auto& s : b->sources) {
            // A source that was switched off or given another material leaves a gap in the batch.
            const bool draws = s.renderer->isActiveAndEnabled() && s.renderer->mesh && s.renderer->sharedMaterial == b->material;
            if (!draws) {
                flush();
                continue;
            }
            // Three sources at 0, 300 and 360 with 300, 60 and 90 indices make one draw of 450;
            // with the middle one hidden they make two, 0 to 300 and 360 to 450.
            if (runCount && runStart + runCount == s.firstIndex) {
                runCount += s.indexCount;
            } else {
                flush();
                runStart = s.firstIndex;
                runCount = s.indexCount;
            }
        }
        flush();
    }

    // Opaque: identical draws merge into one instanced call; calls go nearest first so the
    // depth test spares the pixels hidden behind them.
    std::sort(opaque.begin(), opaque.end(), [](const Candidate& a, const Candidate& b) {
        // Equal draws end up side by side, which the grouping below relies on. Distance comes
        // last, so the first of each group is its nearest.
        return std::tie(a.material, a.mesh, a.lightmap, a.first, a.count, a.distance) <
               std::tie(b.material, b.mesh, b.lightmap, b.first, b.count, b.distance);
    });
    struct Group {
        std::size_t begin, end;
        float nearest;
        int queue;
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < opaque.size();) {
        std::size_t j = i + 1;
        while (j < opaque.size() && SameDraw(opaque[i], opaque[j])) ++j;
        groups.push_back({i, j, opaque[i].distance, opaque[i].material->renderQueue});
        i = j;
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        // The material's queue outranks distance.
        return a.queue != b.queue ? a.queue < b.queue : a.nearest < b.nearest;
    });
    instances_.clear();
    // Each candidate adds exactly one instance, so this room suffices for both lists. Without it a
    // later push_back could move the data that draw items point to.
    instances_.reserve(opaque.size() + transparent.size());
    for (const Group& g : groups) {
        const std::size_t base = instances_.size();
        std::uint32_t lamps = 0;
        for (std::size_t k = g.begin; k < g.end; ++k) {
            instances_.push_back(opaque[k].instance);
            // The call is lit by every lamp that reaches at least one of its instances.
            lamps |= opaque[k].lamps;
        }
        const Candidate& c = opaque[g.begin];
        DrawItem item{c.mesh, c.first, c.count, c.material, c.lightmap, instances_.data() + base, static_cast<int>(g.end - g.begin), lamps};
        if (c.rangeCount) {
            item.ranges = ranges_.data() + c.rangeBegin;
            item.rangeCount = static_cast<int>(c.rangeCount);
        }
        device_->Draw(item);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(c.count / 3) * item.instanceCount;
    }

    // After the opaque draws, so it fills in behind them, and before the transparent ones, which
    // have to blend over it.
    if (v.clear == Camera::ClearFlags::Skybox && sky) {
        device_->DrawSky(v, *sky);
        ++stats_.drawCalls;
        ++stats_.triangles;
    }

    // Transparent: farthest first, so nearer glass and glows cover what lies behind them.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Candidate& a, const Candidate& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        return a.distance > b.distance;
    });
    // One call each, even for identical draws: merging them could break the order from far to
    // near.
    for (const Candidate& c : transparent) {
        instances_.push_back(c.instance);
        DrawItem item{c.mesh, c.first, c.count, c.material, c.lightmap, &instances_.back(), 1, c.lamps};
        if (c.rangeCount) {
            item.ranges = ranges_.data() + c.rangeBegin;
            item.rangeCount = static_cast<int>(c.rangeCount);
        }
        device_->Draw(item);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(c.count / 3);
    }

    if (MotionBlur* blur = cam.GetComponent<MotionBlur>(); blur && blur->isActiveAndEnabled()) {
        // Advanced even when the passes are skipped below; otherwise a blur starting from 0 would
        // never grow.
        blur->AdvanceBlur(effectSeconds);
        blur->accumTexture = {Screen::width(), Screen::height()};
        // Keeping nothing of the old picture changes nothing: skip the passes (most frames).
        if (blur->EffectiveBlur() > 1e-3f) {
            device_->ApplyMotionBlur(blur->GetInstanceID(), blur->EffectiveBlur(), blur->extraBlur);
            stats_.drawCalls += 2;
        }
    }
}

bool Renderer::ReadFrame(Bitmap& out) {
    // Before the first finished frame there is no picture to hand out.
    if (!device_ || framesDrawn_ == 0) return false;
    return device_->ReadFrame(out);
}

// Draws the current scene again and writes that picture. `error` may be null.
bool Renderer::Screenshot(const std::filesystem::path& png, std::string* error) {
    if (!device_) {
        if (error) *error = "no renderer: run with --offscreen or in a window";
        return false;
    }
    // The same moment again: not a frame of the game's, so it says nothing of the frame rate.
    redrawing_ = true;
    // With zero seconds the blur's strength stays where it is, and the flag keeps this extra frame
    // out of the timing that steers the view scale.
    RenderFrame(0.0f);
    redrawing_ = false;
    Bitmap img;
    if (!device_->ReadFrame(img)) {
        if (error) *error = "the frame could not be read back";
        return false;
    }
    return img.WritePng(png, error);
}

}  // namespace tl
