#pragma once

#include "core/GameEnumerations.h"
#include "core/LevelInfo.h"
#include "data/levels/LevelFile.h"

namespace tl {

// What the level file's own names and record stand for in the game.
eDIRECTION_TO_CHANGE ToGame(SwipeDirection direction);
e_TRAIN_SIGNAL ToGame(SignalAspect aspect);
e_CAMERA_MODE ToGame(CameraView view);
e_INSTRUCTION_TRIGGER ToGame(TutorialHint hint);
LevelInfo ToGame(const LevelRecord& record);

}  // namespace tl
