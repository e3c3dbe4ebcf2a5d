/*
 * Adds the sign-in handler when the services object has none, so a repeated call leaves the
 * existing one in place.
 */
#include "services/games/GamesComponents.h"

#include "platform/scene/GameObject.h"
#include "services/games/GooglePlayGamesHandler.h"

void AddGamesComponents(tl::GameObject* services) {
    if (!services->GetComponent<GooglePlayGamesHandler>()) services->AddComponent<GooglePlayGamesHandler>();
}
