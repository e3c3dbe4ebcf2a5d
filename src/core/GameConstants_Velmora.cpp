/*
 * Builds the save file's path once from the app's folder.
 */
#include "core/GameConstants_Velmora.h"

#include "core/GameConstants.h"

const std::string& GameConstants_Velmora::LocalGameDataPath() {
    static const std::string path = GameConstants::PERSISTENT_PATH() + "/GameData.dat";
    return path;
}
