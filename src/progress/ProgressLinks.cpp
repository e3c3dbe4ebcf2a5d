#include "progress/ProgressLinks.h"

#include "platform/scene/Log.h"

void ProgressLinks::Toast(const std::string& message) {
    // Logged either way, so a headless run can see what the player was told.
    tl::Log::Info("Toast: " + message);
    if (ShowToast) ShowToast(message);
}

void ProgressLinks::NotifyTrainListChanged() {
    if (TrainListChanged) TrainListChanged();
}

void ProgressLinks::SetKeepScreenOn(bool on) {
    if (KeepScreenOn) KeepScreenOn(on);
}
