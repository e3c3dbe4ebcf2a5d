#include "progress/ProgressLinks.h"

#include "platform/scene/Log.h"

void ProgressLinks::Toast(const std::string& message) {
    if (ShowToast) {
        ShowToast(message);
    } else {
        tl::Log::Info("Toast: " + message);
    }
}

void ProgressLinks::NotifyTrainListChanged() {
    if (TrainListChanged) TrainListChanged();
}

void ProgressLinks::SetKeepScreenOn(bool on) {
    if (KeepScreenOn) KeepScreenOn(on);
}
