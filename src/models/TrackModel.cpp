#include "models/TrackModel.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "models/Noise.h"
#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {
namespace {

// The ballast bed: its foot reaches below the ground, so the land meets its slopes and never
// lies flat against it. The slopes are gentle: a steep one turned from the sun reads as a dark
// strip beside the track all the way to the horizon.
const std::vector<glm::vec2> kBallastSection = {
    {-3.1f, -0.25f}, {-TrackModel::kBallastTopWidth * 0.5f, 0.34f}, {TrackModel::kBallastTopWidth * 0.5f, 0.34f}, {3.1f, -0.25f}};
constexpr float kSleeperBottom = 0.30f, kSleeperTop = 0.46f;

// A rail's section: foot, web and head, centred on x = 0, foot on y = 0.
std::vector<glm::vec2> RailHead() { return {{-0.036f, 0.125f}, {-0.036f, 0.17f}, {0.036f, 0.17f}, {0.036f, 0.125f}}; }
std::vector<glm::vec2> RailWebAndFoot() {
    return {{-0.075f, 0.0f}, {-0.075f, 0.015f}, {-0.012f, 0.035f}, {-0.012f, 0.126f}, {0.012f, 0.126f}, {0.012f, 0.035f}, {0.075f, 0.015f}, {0.075f, 0.0f}};
}

struct Frame {
    glm::vec3 position;
    glm::vec3 forward;
    glm::vec3 right;
};

// Position and direction at a distance along the line.
Frame At(const std::vector<glm::vec3>& line, const std::vector<float>& lengths, float s) {
    const auto it = std::upper_bound(lengths.begin(), lengths.end(), s);
    std::size_t i = it == lengths.begin() ? 0 : static_cast<std::size_t>(it - lengths.begin()) - 1;
    i = std::min(i, line.size() - 2);
    const float segment = std::max(lengths[i + 1] - lengths[i], 1e-6f);
    const float t = std::clamp((s - lengths[i]) / segment, 0.0f, 1.0f);
    Frame f;
    f.position = line[i] + (line[i + 1] - line[i]) * t;
    f.forward = glm::normalize(line[i + 1] - line[i]);
    f.right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f.forward));
    return f;
}

// Keeps the first and last distances and those where the line bends noticeably since the last
// one kept.
std::vector<float> Straighten(const std::vector<glm::vec3>& line, const std::vector<float>& lengths, const std::vector<float>& stations) {
    if (stations.size() <= 2) return stations;
    std::vector<float> kept{stations.front()};
    glm::vec3 heading = At(line, lengths, stations.front()).forward;
    for (std::size_t i = 1; i + 1 < stations.size(); ++i) {
        const glm::vec3 f = At(line, lengths, stations[i]).forward;
        if (glm::dot(f, heading) < 0.99995f) {  // about half a degree
            kept.push_back(stations[i]);
            heading = f;
        }
    }
    kept.push_back(stations.back());
    return kept;
}

}  // namespace

std::vector<glm::vec3> TrackModel::StraightLine(glm::vec3 from, glm::vec3 to, float step) {
    const float length = glm::distance(from, to);
    const int n = std::max(1, static_cast<int>(std::ceil(length / std::max(step, 0.1f))));
    std::vector<glm::vec3> out;
    for (int i = 0; i <= n; ++i) out.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
    return out;
}

GameObject* TrackModel::Build(const std::vector<glm::vec3>& line, const std::string& name, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    if (line.size() < 2) return root;
    std::vector<float> lengths(line.size(), 0.0f);
    for (std::size_t i = 1; i < line.size(); ++i) lengths[i] = lengths[i - 1] + glm::distance(line[i - 1], line[i]);
    const float total = lengths.back();
    const int pieces = std::max(1, static_cast<int>(std::ceil(total / kPieceLength)));

    for (int p = 0; p < pieces; ++p) {
        const float s0 = total * static_cast<float>(p) / static_cast<float>(pieces);
        const float s1 = total * static_cast<float>(p + 1) / static_cast<float>(pieces);
        // This piece's stretch of the line every 2 m, with the points of straight stretches
        // left out (a straight rail is one long box, not twenty-four short ones).
        const int steps = std::max(1, static_cast<int>(std::ceil((s1 - s0) / 2.0f)));
        std::vector<float> stations;
        for (int k = 0; k <= steps; ++k) stations.push_back(s0 + (s1 - s0) * static_cast<float>(k) / static_cast<float>(steps));
        stations = Straighten(line, lengths, stations);
        std::vector<glm::vec3> path;
        for (float s : stations) path.push_back(At(line, lengths, s).position);

        MeshBuilder bed;
        bed.SetColor(palette::kBallast);
        bed.Sweep(kBallastSection, path, true, p == 0 || p == pieces - 1);
        GameObject* bedObject = GameObject::Create(name + " bed " + std::to_string(p), root);
        auto* bedRenderer = bedObject->AddComponent<MeshRenderer>(bed.Build("Track bed"), SceneryMaterials::Gravel());
        bedRenderer->isStatic = true;

        // Sleepers, each slightly different in tone, as real timber weathers. They are a
        // dozen triangles each, most of a piece's: drawn near the camera only, like the rails,
        // since further off they are thinner than a pixel.
        MeshBuilder sleepers;
        const float first = std::ceil(s0 / kSleeperSpacing) * kSleeperSpacing;
        for (float s = first; s < s1; s += kSleeperSpacing) {
            const Frame f = At(line, lengths, s);
            const float tone = 0.88f + 0.2f * noise::Hash(static_cast<int>(s * 10.0f), 3, 5u);
            sleepers.SetColor(palette::kSleeper * tone);
            glm::mat4 m(1.0f);
            m[0] = glm::vec4(f.right, 0.0f);
            m[1] = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
            m[2] = glm::vec4(f.forward, 0.0f);
            m[3] = glm::vec4(f.position, 1.0f);
            sleepers.PushTransform(m);
            // The top and the two long sides: the bottom lies on the ballast and the ends are
            // a few centimetres across, so they would only cost triangles.
            constexpr float hx = 1.3f, hz = 0.12f;
            sleepers.AddQuad({-hx, kSleeperTop, -hz}, {hx, kSleeperTop, -hz}, {hx, kSleeperTop, hz}, {-hx, kSleeperTop, hz}, {0, 1, 0});
            sleepers.AddQuad({-hx, kSleeperBottom, -hz}, {hx, kSleeperBottom, -hz}, {hx, kSleeperTop, -hz}, {-hx, kSleeperTop, -hz},
                             {0, 0, -1});
            sleepers.AddQuad({-hx, kSleeperBottom, hz}, {hx, kSleeperBottom, hz}, {hx, kSleeperTop, hz}, {-hx, kSleeperTop, hz},
                             {0, 0, 1});
            sleepers.PopTransform();
        }
        GameObject* sleeperObject = GameObject::Create(name + " sleepers " + std::to_string(p), root);
        sleeperObject->layer = kDetailLayer;
        auto* sleeperRenderer = sleeperObject->AddComponent<MeshRenderer>(sleepers.Build("Sleepers"), SceneryMaterials::Matte());
        sleeperRenderer->isStatic = true;

        MeshBuilder rails;
        for (float side : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> railPath;
            for (float s : stations) {
                const Frame f = At(line, lengths, s);
                railPath.push_back(f.position + f.right * (side * kRailCentre) + glm::vec3(0.0f, kSleeperTop, 0.0f));
            }
            rails.SetColor(palette::kRailSteel);
            rails.Sweep(RailWebAndFoot(), railPath, true, false);
            rails.SetColor(palette::kRailHead);
            rails.Sweep(RailHead(), railPath, true, false);
        }
        GameObject* railObject = GameObject::Create(name + " rails " + std::to_string(p), root);
        // Rails are too thin to see from afar: the cameras draw them only nearby.
        railObject->layer = kDetailLayer;
        auto* railRenderer = railObject->AddComponent<MeshRenderer>(rails.Build("Rails"), SceneryMaterials::Steel());
        railRenderer->isStatic = true;
    }
    return root;
}

}  // namespace tl
