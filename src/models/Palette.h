/*
 * Holds the shared colours as compile-time constants, with red, green and blue running from 0 to
 * 1. Model code passes them to MeshBuilder::SetColor, often multiplied for a lighter or darker
 * shade, so a change here shows wherever the name is used. Being inline, they can be included by
 * many source files without clashing definitions.
 */
#pragma once

#include <glm/vec3.hpp>

namespace tl::palette {

// The game's colours. Every model takes its colours from here, so that a scene reads as one
// picture: soft greens and warm greys for the land, a red and cream livery for the trains.
inline constexpr glm::vec3 kGrass{0.43f, 0.62f, 0.29f};
inline constexpr glm::vec3 kGrassDark{0.33f, 0.51f, 0.22f};
inline constexpr glm::vec3 kGrassDry{0.62f, 0.64f, 0.36f};
inline constexpr glm::vec3 kDirt{0.56f, 0.47f, 0.35f};
inline constexpr glm::vec3 kBallast{0.55f, 0.53f, 0.50f};
inline constexpr glm::vec3 kBallastDark{0.42f, 0.40f, 0.38f};
inline constexpr glm::vec3 kSleeper{0.40f, 0.31f, 0.23f};
inline constexpr glm::vec3 kRailSteel{0.40f, 0.37f, 0.35f};
inline constexpr glm::vec3 kRailHead{0.80f, 0.80f, 0.82f};

inline constexpr glm::vec3 kLiveryRed{0.80f, 0.17f, 0.14f};
// Not for trains alone: house and farm walls, the barn door's frame and the windmill use it too.
inline constexpr glm::vec3 kLiveryCream{0.94f, 0.91f, 0.82f};
inline constexpr glm::vec3 kLiveryDark{0.20f, 0.21f, 0.24f};
inline constexpr glm::vec3 kRoofGrey{0.52f, 0.54f, 0.57f};
// Windows of night-time buildings that stay dark take this at 0.55 of its strength.
inline constexpr glm::vec3 kGlass{0.17f, 0.24f, 0.32f};
inline constexpr glm::vec3 kUnderframe{0.16f, 0.16f, 0.17f};
inline constexpr glm::vec3 kWheel{0.30f, 0.29f, 0.28f};
inline constexpr glm::vec3 kLampWarm{1.0f, 0.92f, 0.70f};
// Also paints speed sign rims, semaphore arms and the stripes of buffer stops and gate arms.
inline constexpr glm::vec3 kLampRed{0.95f, 0.15f, 0.10f};

inline constexpr glm::vec3 kConcrete{0.66f, 0.65f, 0.62f};
inline constexpr glm::vec3 kConcreteDark{0.52f, 0.51f, 0.49f};
// Horn signs, arrow boards and stop markers share this yellow with the platform's safety line.
inline constexpr glm::vec3 kPlatformEdge{0.96f, 0.82f, 0.20f};
inline constexpr glm::vec3 kCanopy{0.30f, 0.40f, 0.50f};
inline constexpr glm::vec3 kSteelBlue{0.28f, 0.35f, 0.44f};
inline constexpr glm::vec3 kBrick{0.70f, 0.38f, 0.28f};
inline constexpr glm::vec3 kRoofTile{0.45f, 0.24f, 0.20f};
inline constexpr glm::vec3 kWood{0.55f, 0.40f, 0.26f};

inline constexpr glm::vec3 kFoliage{0.24f, 0.47f, 0.22f};
inline constexpr glm::vec3 kFoliageLight{0.36f, 0.56f, 0.25f};
inline constexpr glm::vec3 kTrunk{0.42f, 0.30f, 0.20f};

// Theme colours: snow, sand and rock, water, town paving, the night.
inline constexpr glm::vec3 kSnow{0.94f, 0.95f, 0.98f};
inline constexpr glm::vec3 kSnowShade{0.82f, 0.86f, 0.93f};
inline constexpr glm::vec3 kSand{0.86f, 0.74f, 0.52f};
inline constexpr glm::vec3 kSandDark{0.77f, 0.62f, 0.42f};
// Mesas lighten this by 1.08, taking red from 0.72 to about 0.78; a channel above about 0.92 would
// pass 1.
inline constexpr glm::vec3 kSandstone{0.72f, 0.45f, 0.30f};
inline constexpr glm::vec3 kCactus{0.33f, 0.50f, 0.28f};
inline constexpr glm::vec3 kDryBush{0.58f, 0.52f, 0.32f};
inline constexpr glm::vec3 kSeaDeep{0.10f, 0.32f, 0.50f};
inline constexpr glm::vec3 kSeaShallow{0.22f, 0.55f, 0.64f};
inline constexpr glm::vec3 kRiver{0.20f, 0.42f, 0.52f};
inline constexpr glm::vec3 kAsphalt{0.36f, 0.36f, 0.38f};
inline constexpr glm::vec3 kPaving{0.55f, 0.54f, 0.52f};
inline constexpr glm::vec3 kWindowLit{1.0f, 0.82f, 0.45f};
inline constexpr glm::vec3 kStar{0.92f, 0.94f, 1.0f};
inline constexpr glm::vec3 kRain{0.70f, 0.76f, 0.84f};
inline constexpr glm::vec3 kTunnelBore{0.07f, 0.07f, 0.08f};
inline constexpr glm::vec3 kStone{0.58f, 0.55f, 0.50f};

inline constexpr glm::vec3 kSkyZenith{0.27f, 0.50f, 0.85f};
inline constexpr glm::vec3 kSkyHorizon{0.78f, 0.87f, 0.95f};
inline constexpr glm::vec3 kSkyGround{0.55f, 0.58f, 0.52f};
inline constexpr glm::vec3 kSunlight{1.0f, 0.95f, 0.84f};

}  // namespace tl::palette
