/*
 * Completes the services object with the components the start-up needs. Each is added only when it
 * is not there yet, so a second call adds nothing, and StartupChain goes on last, after the four
 * others.
 */
#include "services/ServiceComponents.h"

#include "platform/scene/GameObject.h"
#include "services/InternetHandler.h"
#include "services/MainThread.h"
#include "services/ServerDataHandler.h"
#include "services/StartupChain.h"
#include "services/TrackInstallsHandler.h"

void AddStartupComponents(tl::GameObject* services) {
    if (!services->GetComponent<MainThread>()) services->AddComponent<MainThread>();
    if (!services->GetComponent<ServerDataHandler>()) services->AddComponent<ServerDataHandler>();
    if (!services->GetComponent<InternetHandler>()) services->AddComponent<InternetHandler>();
    if (!services->GetComponent<TrackInstallsHandler>()) services->AddComponent<TrackInstallsHandler>();
    if (!services->GetComponent<StartupChain>()) services->AddComponent<StartupChain>();
}
