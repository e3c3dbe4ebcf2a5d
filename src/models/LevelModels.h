#pragma once

namespace tl {

struct LevelFile;
class LineGeometry;

// Gives a level scene its looks: once the scene builder has placed every object and marked it
// with a LevelLook, this builds the sky and land of the theme, the track along the line and
// its junction routes, platforms, signals and semaphores, junction arrows, signs, crossings
// with their roads and gates, road vehicles, passengers, buildings and the rest of the
// scenery, and the computer-driven trains. Models are shared meshes (so copies draw as one
// instanced call) and everything that never moves is merged into a few static batches once
// its part of the scene is switched on.
//
// Only runs where something draws: the window enables it; headless runs keep their scenes
// without meshes, which saves their time.
class LevelModels {
public:
    static void Enable(bool on);
    static bool enabled();
    // Whether the land's and the scenery's meshes are filled on a second thread while the rest
    // of the scene is built (the default); either way the scene comes out the same.
    static void UseWorkerThread(bool on);
    // Called by the scene builder at the end of a level scene. The land reaches
    // `landMargin` - 100 m beyond either end of the line (a piece of the endless line has
    // land just along itself, so that its neighbours' land never lies over it).
    static void Build(const LevelFile& level, const LineGeometry& line, float landMargin = kLandMargin);
    static constexpr float kLandMargin = 400.0f;

    // Models stand on the ground this far below the rail tops (the line's own height).
    static constexpr float kGroundBelowRail = 0.63f;
};

}  // namespace tl
