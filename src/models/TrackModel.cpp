#include "models/TrackModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "models/MeshJobs.h"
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

namespace {

// What a piece of track is made of, gathered in builders that live on the scene's thread.
struct PieceBuilders {
    MeshBuilder bed, sleepers, rails;
};

// The ballast, sleepers and rails of the piece from `s0` to `s1` along the line.
void Lay(const std::vector<glm::vec3>& line, const std::vector<float>& lengths, float s0, float s1, bool end, PieceBuilders& b) {
    // This piece's stretch of the line every 2 m, with the points of straight stretches
    // left out (a straight rail is one long box, not twenty-four short ones).
    const int steps = std::max(1, static_cast<int>(std::ceil((s1 - s0) / 2.0f)));
    std::vector<float> stations;
    for (int k = 0; k <= steps; ++k) stations.push_back(s0 + (s1 - s0) * static_cast<float>(k) / static_cast<float>(steps));
    stations = Straighten(line, lengths, stations);
    std::vector<glm::vec3> path;
    for (float s : stations) path.push_back(At(line, lengths, s).position);

    b.bed.SetColor(palette::kBallast);
    b.bed.Sweep(kBallastSection, path, true, end);

    // Sleepers, each slightly different in tone, as real timber weathers. They are a
    // dozen triangles each, most of a piece's: drawn near the camera only, like the rails,
    // since further off they are thinner than a pixel.
    const float first = std::ceil(s0 / TrackModel::kSleeperSpacing) * TrackModel::kSleeperSpacing;
    for (float s = first; s < s1; s += TrackModel::kSleeperSpacing) {
        const Frame f = At(line, lengths, s);
        const float tone = 0.88f + 0.2f * noise::Hash(static_cast<int>(s * 10.0f), 3, 5u);
        b.sleepers.SetColor(palette::kSleeper * tone);
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(f.right, 0.0f);
        m[1] = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
        m[2] = glm::vec4(f.forward, 0.0f);
        m[3] = glm::vec4(f.position, 1.0f);
        b.sleepers.PushTransform(m);
        // The top and the two long sides: the bottom lies on the ballast and the ends are
        // a few centimetres across, so they would only cost triangles.
        constexpr float hx = 1.3f, hz = 0.12f;
        b.sleepers.AddQuad({-hx, kSleeperTop, -hz}, {hx, kSleeperTop, -hz}, {hx, kSleeperTop, hz}, {-hx, kSleeperTop, hz}, {0, 1, 0});
        b.sleepers.AddQuad({-hx, kSleeperBottom, -hz}, {hx, kSleeperBottom, -hz}, {hx, kSleeperTop, -hz}, {-hx, kSleeperTop, -hz},
                           {0, 0, -1});
        b.sleepers.AddQuad({-hx, kSleeperBottom, hz}, {hx, kSleeperBottom, hz}, {hx, kSleeperTop, hz}, {-hx, kSleeperTop, hz},
                           {0, 0, 1});
        b.sleepers.PopTransform();
    }

    for (float side : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> railPath;
        for (float s : stations) {
            const Frame f = At(line, lengths, s);
            railPath.push_back(f.position + f.right * (side * TrackModel::kRailCentre) + glm::vec3(0.0f, kSleeperTop, 0.0f));
        }
        b.rails.SetColor(palette::kRailSteel);
        b.rails.Sweep(RailWebAndFoot(), railPath, true, false);
        b.rails.SetColor(palette::kRailHead);
        b.rails.Sweep(RailHead(), railPath, true, false);
    }
}

}  // namespace

GameObject* TrackModel::Build(const std::vector<glm::vec3>& line, const std::string& name, GameObject* parent, MeshJobs* jobs) {
    GameObject* root = GameObject::Create(name, parent);
    if (line.size() < 2) return root;
    std::vector<float> lengths(line.size(), 0.0f);
    for (std::size_t i = 1; i < line.size(); ++i) lengths[i] = lengths[i - 1] + glm::distance(line[i - 1], line[i]);
    const float total = lengths.back();
    const int pieces = std::max(1, static_cast<int>(std::ceil(total / kPieceLength)));

    // The objects first, in order; each piece's meshes go to its renderers once laid (here, or
    // on the jobs' thread and handed over when they are waited for).
    struct Piece {
        PieceBuilders builders;
        MeshRenderer* bed = nullptr;
        MeshRenderer* sleepers = nullptr;
        MeshRenderer* rails = nullptr;
    };
    auto laid = std::make_shared<std::vector<std::unique_ptr<Piece>>>();
    for (int p = 0; p < pieces; ++p) {
        auto piece = std::make_unique<Piece>();
        GameObject* bedObject = GameObject::Create(name + " bed " + std::to_string(p), root);
        piece->bed = bedObject->AddComponent<MeshRenderer>(nullptr, SceneryMaterials::Gravel());
        piece->bed->isStatic = true;
        GameObject* sleeperObject = GameObject::Create(name + " sleepers " + std::to_string(p), root);
        sleeperObject->layer = kDetailLayer;
        piece->sleepers = sleeperObject->AddComponent<MeshRenderer>(nullptr, SceneryMaterials::Matte());
        piece->sleepers->isStatic = true;
        GameObject* railObject = GameObject::Create(name + " rails " + std::to_string(p), root);
        // Rails are too thin to see from afar: the cameras draw them only nearby.
        railObject->layer = kDetailLayer;
        piece->rails = railObject->AddComponent<MeshRenderer>(nullptr, SceneryMaterials::Steel());
        piece->rails->isStatic = true;
        laid->push_back(std::move(piece));
    }
    struct Along {
        std::vector<glm::vec3> line;
        std::vector<float> lengths;
    };
    auto along = std::make_shared<const Along>(Along{line, std::move(lengths)});
    // Pieces `first` to `last` (not included).
    auto lay = [along, total, pieces, laid](int first, int last) {
        for (int p = first; p < last; ++p) {
            const float s0 = total * static_cast<float>(p) / static_cast<float>(pieces);
            const float s1 = total * static_cast<float>(p + 1) / static_cast<float>(pieces);
            Lay(along->line, along->lengths, s0, s1, p == 0 || p == pieces - 1, (*laid)[static_cast<std::size_t>(p)]->builders);
        }
    };
    // Meshes are made on the scene's thread only.
    auto handOver = [laid] {
        for (const auto& piece : *laid) {
            piece->bed->mesh = piece->builders.bed.Build("Track bed");
            piece->sleepers->mesh = piece->builders.sleepers.Build("Sleepers");
            piece->rails->mesh = piece->builders.rails.Build("Rails");
        }
        laid->clear();
    };
    if (jobs) {
        // In runs of a few pieces, so that two threads can share them out.
        constexpr int kPiecesPerJob = 16;
        for (int first = 0; first < pieces; first += kPiecesPerJob)
            jobs->Add([lay, first, last = std::min(first + kPiecesPerJob, pieces)] { lay(first, last); }, laid);
        jobs->Then(std::move(handOver));
    } else {
        lay(0, pieces);
        handOver();
    }
    return root;
}

}  // namespace tl
