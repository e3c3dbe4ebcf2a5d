#include "models/TerrainModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "models/MeshJobs.h"
#include "models/Noise.h"
#include "models/Palette.h"
#include "models/SceneryMaterials.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace tl {
namespace {

constexpr float kCell = 4.0f;
constexpr float kPieceLength = 96.0f;
constexpr float kFlatHalfWidth = 7.0f;  // level ground either side of the track
constexpr float kFineRow = 2.0f * kCell;
constexpr float kCoarseRow = 6.0f * kCell;
constexpr float kFineUntil = 250.0f;  // metres from the camera to the nearest point of a piece

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

glm::u8vec4 Bytes(glm::vec3 c) {
    const glm::vec3 k = glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(k.r), static_cast<std::uint8_t>(k.g), static_cast<std::uint8_t>(k.b), 255};
}

}  // namespace

TerrainModel::Look TerrainModel::Plains() {
    Look l;
    l.grass = palette::kGrass;
    l.grassDark = palette::kGrassDark;
    l.grassDry = palette::kGrassDry;
    l.shoulder = palette::kDirt;
    return l;
}

float TerrainModel::CentreX(const std::vector<glm::vec3>& line, std::size_t i, float z) {
    if (i >= line.size()) return line.back().x;
    const float span = std::max(line[i].z - line[i - 1].z, 1e-6f);
    const float t = (z - line[i - 1].z) / span;
    return line[i - 1].x + (line[i].x - line[i - 1].x) * t;
}

float TerrainModel::Across(const std::vector<glm::vec3>& line, float x, float z) {
    if (line.empty()) return x;
    if (line.size() == 1 || z <= line.front().z) return x - line.front().x;
    std::size_t i = 1;
    while (i < line.size() && !(z <= line[i].z)) ++i;
    return x - CentreX(line, i, z);
}

TerrainModel::Outline::Outline(const std::vector<glm::vec3>& points) : points_(&points) {
    reach_.reserve(points.size());
    reach_.push_back(points.empty() ? 0.0f : points.front().z);  // unused: point 0 is never a stretch's end
    for (std::size_t i = 1; i < points.size(); ++i) reach_.push_back(i == 1 ? points[1].z : std::max(reach_.back(), points[i].z));
}

float TerrainModel::Outline::CentreX(float z) const {
    const std::vector<glm::vec3>& line = *points_;
    if (line.empty()) return 0.0f;
    if (line.size() == 1 || z <= line.front().z) return line.front().x;
    // The first point from 1 on at or beyond z is the first whose reach is.
    const auto it = std::lower_bound(reach_.begin() + 1, reach_.end(), z, [](float r, float v) { return !(v <= r); });
    return TerrainModel::CentreX(line, static_cast<std::size_t>(it - reach_.begin()), z);
}

float TerrainModel::RiverCentreZ(const Look& look, float across) {
    // Straight under the bridge, wandering further out.
    return look.riverZ + 22.0f * std::sin(across * 0.011f) * noise::SmoothStep(25.0f, 110.0f, std::abs(across));
}

float TerrainModel::RiverDepthFactor(const Look& look, float across, float z) {
    if (!look.river) return 0.0f;
    const float dz = std::abs(z - RiverCentreZ(look, across));
    return 1.0f - noise::SmoothStep(look.riverHalfWidth - 3.0f, RiverReach(look), dz);
}

float TerrainModel::HeightAt(const std::vector<glm::vec3>& line, float x, float z, const Look& look) {
    return Height(Across(line, x, z), line.empty() ? 0.0f : line.front().y, x, z, look);
}

float TerrainModel::HeightAt(const Outline& line, float x, float z, const Look& look) {
    const std::vector<glm::vec3>& points = line.points();
    return Height(line.Across(x, z), points.empty() ? 0.0f : points.front().y, x, z, look);
}

float TerrainModel::Height(float signedAcross, float base, float x, float z, const Look& look, const Shared* shared) {
    const float d = std::abs(signedAcross);
    const float rise = noise::SmoothStep(kFlatHalfWidth, 45.0f, d);
    // Where the land lies level or the hills have not begun, their noise is multiplied by
    // nothing: it is not worked out.
    float h = base - 0.02f;
    if (rise != 0.0f) {
        const float roll = shared ? (*shared->rolling)(*shared->rollingX, *shared->rollingZ) : noise::Fractal(x * 0.012f, z * 0.012f, look.seed, 4);
        const float rolled = (roll - 0.35f) * look.hillHeight;
        // A hair below the line, so the ballast's slopes rise out of the ground.
        h = base - 0.02f + std::max(rolled, -0.5f) * rise;
    }
    const float edgeRise = noise::SmoothStep(110.0f, 260.0f, d);
    float edge = edgeRise == 0.0f ? 0.0f : edgeRise * look.edgeHeight * (0.6f + 0.8f * noise::Value(z * 0.01f, d * 0.01f, look.seed + 9u, shared ? shared->edges : nullptr));
    if (look.seaSide != 0.0f && signedAcross * look.seaSide > 0.0f) {
        // Towards the sea the land flattens, then runs down the beach under the water.
        const float out = noise::SmoothStep(look.shoreFrom - 12.0f, look.shoreFrom, d);
        h = base - 0.02f + (h - base + 0.02f) * (1.0f - out) - 6.0f * noise::SmoothStep(look.shoreFrom, look.shoreFrom + 45.0f, d);
        edge = 0.0f;
    }
    if (look.river) {
        const float bed = RiverDepthFactor(look, signedAcross, z);
        h = h + (base - 0.02f - look.riverDepth - h) * bed;
        edge *= 1.0f - bed;
    }
    return h + edge;
}

GameObject* TerrainModel::Build(const std::vector<glm::vec3>& line, float zFrom, float zTo, float halfWidth, const Look& look,
                                const std::string& name, GameObject* parent, MeshJobs* jobs) {
    GameObject* root = GameObject::Create(name, parent);
    // Columns across the line: fine near the track, where the eye is, coarser towards the hills.
    std::vector<float> columns;
    for (float x = -halfWidth; x < halfWidth + 0.01f;) {
        columns.push_back(std::min(x, halfWidth));
        const float d = std::abs(x);
        x += d < 24.0f ? kCell : d < 60.0f ? 2.0f * kCell : d < 140.0f ? 4.0f * kCell : 8.0f * kCell;
    }
    if (columns.back() < halfWidth) columns.push_back(halfWidth);
    const int pieces = std::max(1, static_cast<int>(std::ceil((zTo - zFrom) / kPieceLength)));
    // The objects and their (empty) meshes first, in the scene's order; what the meshes hold is
    // worked out by Fill, here or on the jobs' thread.
    std::vector<std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Mesh>>> meshes;
    meshes.reserve(static_cast<std::size_t>(pieces));
    for (int p = 0; p < pieces; ++p) {
        GameObject* piece = GameObject::Create(name + " " + std::to_string(p), root);
        auto fineMesh = std::make_shared<Mesh>();
        fineMesh->name = "Terrain piece";
        auto* fine = piece->AddComponent<MeshRenderer>(fineMesh, SceneryMaterials::Ground());
        fine->isStatic = true;
        fine->lodRange = {0.0f, kFineUntil};
        GameObject* far = GameObject::Create(name + " " + std::to_string(p) + " far", root);
        auto coarseMesh = std::make_shared<Mesh>();
        coarseMesh->name = "Terrain piece";
        auto* coarse = far->AddComponent<MeshRenderer>(coarseMesh, SceneryMaterials::Ground());
        coarse->isStatic = true;
        coarse->lodRange = {kFineUntil, std::numeric_limits<float>::infinity()};
        meshes.emplace_back(std::move(fineMesh), std::move(coarseMesh));
    }
    if (!jobs) {
        Fill(line, zFrom, look, columns, meshes, 0, meshes.size());
        return root;
    }
    // In runs of a few pieces, so that two threads can share them out.
    struct Work {
        std::vector<glm::vec3> line;
        Look look;
        std::vector<float> columns;
        std::vector<std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Mesh>>> meshes;
    };
    auto work = std::make_shared<const Work>(Work{line, look, std::move(columns), std::move(meshes)});
    constexpr std::size_t kPiecesPerJob = 8;
    for (std::size_t first = 0; first < work->meshes.size(); first += kPiecesPerJob) {
        const std::size_t last = std::min(first + kPiecesPerJob, work->meshes.size());
        jobs->Add([work, zFrom, first, last] { Fill(work->line, zFrom, work->look, work->columns, work->meshes, first, last); });
    }
    return root;
}

void TerrainModel::Fill(const std::vector<glm::vec3>& line, float zFrom, const Look& look, const std::vector<float>& columns,
                        const std::vector<std::pair<std::shared_ptr<Mesh>, std::shared_ptr<Mesh>>>& meshes, std::size_t first,
                        std::size_t last) {
    const float centreX = line.empty() ? 0.0f : line.front().x;
    const Outline outline(line);
    const int across = static_cast<int>(columns.size()) - 1;
    const int cols = across + 1;
    // Rows every 8 m near the camera (the land rolls gently, and every triangle saved is time
    // saved on a phone), every 24 m beyond kFineUntil. Both copies of a piece share its edge
    // rows and the columns, so neighbours of either kind meet without a crack.
    // The coarse copy's rows are every third of the fine copy's (at the very same z), so it
    // takes their points as they are instead of working them out again.
    constexpr int kRowsPerCoarseRow = static_cast<int>(kCoarseRow / kFineRow);
    static_assert(kRowsPerCoarseRow * kFineRow == kCoarseRow);
    const float base = line.empty() ? 0.0f : line.front().y;
    // The noises, each keeping the cells it last looked at: the samples of a vertex and of its
    // neighbours mostly fall in the same ones.
    noise::Field rolling(look.seed, 4), patches(look.seed + 3u, 3), dryness(look.seed + 4u, 2);
    noise::Corners edges;
    // The height at (x, z) where the line's centre runs at `centre` (its CentreX at z), with x
    // and z already placed in the hills' lattice.
    auto height = [&](float x, float z, float centre, const noise::Octaves& atX, const noise::Octaves& atZ) {
        const Shared shared{&rolling, &atX, &atZ, &edges};
        return Height(x - centre, base, x, z, look, &shared);
    };
    auto hills = [&](float v) { return noise::Octaves::Of(v * 0.012f, rolling.octaves()); };
    // A row's points copied from row `r` of another mesh of the same columns.
    auto copyRow = [&](Mesh& to, const Mesh& from, std::size_t r) {
        for (int c = 0; c < cols; ++c) {
            const std::size_t k = r * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
            to.positions.push_back(from.positions[k]);
            to.normals.push_back(from.normals[k]);
            to.colors.push_back(from.colors[k]);
            to.uv.push_back(from.uv[k]);
        }
    };
    // The fine copy of the piece before, whose last row is usually this one's first.
    std::shared_ptr<Mesh> before;
    float beforeLastZ = 0.0f;
    auto buildPiece = [&](int p, float rowStep, const std::shared_ptr<Mesh>& mesh, const Mesh* fine) {
        const float z0 = zFrom + static_cast<float>(p) * kPieceLength;
        const int rows = static_cast<int>(kPieceLength / rowStep);
        const auto points = static_cast<std::size_t>((rows + 1) * cols);
        mesh->positions.reserve(points);
        mesh->normals.reserve(points);
        mesh->colors.reserve(points);
        mesh->uv.reserve(points);
        // Normals from the slope, measured either side.
        const float e = 1.5f;
        for (int r = 0; r <= rows; ++r) {
            const float z = z0 + static_cast<float>(r) * rowStep;
            if (fine) {
                copyRow(*mesh, *fine, static_cast<std::size_t>(r * kRowsPerCoarseRow));
                continue;
            }
            // A row at the very z of the last one worked out comes out the same point for point.
            if (r == 0 && before && beforeLastZ == z) {
                copyRow(*mesh, *before, before->positions.size() / static_cast<std::size_t>(cols) - 1);
                continue;
            }
            // Where the line runs at this row and either side of it, shared by the whole row.
            const float centre = outline.CentreX(z);
            // The grid follows the line sideways, so the level strip stays under the track.
            const float offset = centreX - centre;
            const float ahead = z + e, behind = z - e;
            const float centreAhead = outline.CentreX(ahead), centreBehind = outline.CentreX(behind);
            const noise::Octaves atZ = hills(z), atAhead = hills(ahead), atBehind = hills(behind);
            // The colour's noises along z, and the row's number in the fine copy, for the whole row.
            const noise::Octaves patchesZ = noise::Octaves::Of(z * 0.03f, patches.octaves());
            const noise::Octaves drynessZ = noise::Octaves::Of(z * 0.008f, dryness.octaves());
            const int tone = static_cast<int>(std::lround(z / kFineRow));
            for (int c = 0; c < cols; ++c) {
                const float x = centreX - offset + columns[static_cast<std::size_t>(c)];
                const float right = x + e, left = x - e;
                const noise::Octaves atX = hills(x);
                const float h = height(x, z, centre, atX, atZ);
                mesh->positions.push_back({x, h, z});
                const float hx = height(right, z, centre, hills(right), atZ) - height(left, z, centre, hills(left), atZ);
                const float hz = height(x, ahead, centreAhead, atX, atAhead) - height(x, behind, centreBehind, atX, atBehind);
                mesh->normals.push_back(glm::normalize(glm::vec3(-hx, 2.0f * e, -hz)));
                const float across = x - centre;
                const float d = std::abs(across);
                const float patch = patches(noise::Octaves::Of(x * 0.03f, patches.octaves()), patchesZ);
                const float dry = dryness(noise::Octaves::Of(x * 0.008f + 5.0f, dryness.octaves()), drynessZ);
                glm::vec3 col = Lerp(look.grass, look.grassDark, noise::SmoothStep(0.35f, 0.7f, patch));
                col = Lerp(col, look.grassDry, noise::SmoothStep(0.55f, 0.8f, dry) * 0.7f);
                if (look.farFrom > 0.0f) col = Lerp(col, look.farColor, noise::SmoothStep(look.farFrom, look.farFrom + 60.0f, d) * 0.85f);
                if (look.pavedWidth > 0.0f) {
                    const glm::vec3 slab = look.paved * (0.92f + 0.16f * patch);
                    col = Lerp(slab, col, noise::SmoothStep(look.pavedWidth - 4.0f, look.pavedWidth + 2.0f, d));
                }
                if (look.seaSide != 0.0f && across * look.seaSide > 0.0f)
                    col = Lerp(col, look.sand * (0.95f + 0.08f * patch), noise::SmoothStep(look.shoreFrom - 16.0f, look.shoreFrom - 8.0f, d));
                if (look.river) {
                    // Sandy banks and a dark bed under the water.
                    const float bed = RiverDepthFactor(look, across, z);
                    col = Lerp(col, look.sand * 0.8f, noise::SmoothStep(0.05f, 0.3f, bed));
                }
                col = Lerp(look.shoulder, col, noise::SmoothStep(2.6f, 5.5f, d));
                // A point keeps its tone in either copy.
                col *= 0.94f + 0.12f * noise::Hash(c, tone, look.seed + 8u);
                mesh->colors.push_back(Bytes(col));
                mesh->uv.push_back({x / 32.0f, z / 32.0f});
            }
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < across; ++c) {
                const auto a = static_cast<std::uint32_t>(r * cols + c);
                const auto b = a + static_cast<std::uint32_t>(cols);  // next row (+z)
                // Seen from above (+y), with +x right and +z up the page, a -> b -> b+1 turns clockwise.
                mesh->indices.insert(mesh->indices.end(), {a, b, b + 1, a, b + 1, a + 1});
            }
        }
        mesh->MarkChanged();
        if (!fine) {
            before = mesh;
            beforeLastZ = z0 + static_cast<float>(rows) * rowStep;
        }
    };
    for (std::size_t p = first; p < last; ++p) {
        buildPiece(static_cast<int>(p), kFineRow, meshes[p].first, nullptr);
        buildPiece(static_cast<int>(p), kCoarseRow, meshes[p].second, meshes[p].first.get());
    }
}

}  // namespace tl
