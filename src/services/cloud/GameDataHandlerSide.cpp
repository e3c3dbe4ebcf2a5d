#include "services/cloud/GameDataHandlerSide.h"

#include "progress/GameDataHandler.h"

std::string GameDataHandlerSide::Text() {
    GameDataHandler* handler = GameDataHandler::EnsureCreated();
    // The record in memory may hold changes not saved yet; it is the newer one.
    if (handler->GameData) return handler->GameData->ToJson();
    return handler->getLocalGameData(handler->localGameDataPath);
}

void GameDataHandlerSide::Adopt(const GameData& record) {
    GameDataHandler* handler = GameDataHandler::EnsureCreated();
    handler->GameData = record;
    handler->CheckInItSave();
}
