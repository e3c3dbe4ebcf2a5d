/*
 * Passes a Facebook share to the services facade; without one, nothing happens.
 */
#include "services/FacebookHandler.h"

#include "services/PluginManager.h"

void FacebookHandler::Share() {
    if (PluginManager* plugin = PluginManager::Instance()) plugin->NativeShare(NativeShare::FACEBOOK);
}
