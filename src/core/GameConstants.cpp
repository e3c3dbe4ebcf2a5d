/*
 * Looks up the app's data folder once and keeps its path.
 */
#include "core/GameConstants.h"

#include "platform/storage/AppData.h"

const std::string& GameConstants::PERSISTENT_PATH() {
    static const std::string path = tl::AppData::Folder().string();
    return path;
}
