#pragma once

namespace tl {

// The game's interface pictures: which pictures are stars, discs, pills or icons. The game
// ships no interface images, so the painter draws these shapes in the pictures' colours.
void InstallInterfaceLook();

}  // namespace tl
