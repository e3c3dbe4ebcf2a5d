#pragma once

#include "services/cloud/LocalSaveSide.h"

// The game's local save: the save-data manager's record in use (its local file while none
// is loaded yet), taken over through its check-and-save step.
class GameDataHandlerSide : public LocalSaveSide {
public:
    std::string Text() override;
    void Adopt(const GameData& record) override;
};
