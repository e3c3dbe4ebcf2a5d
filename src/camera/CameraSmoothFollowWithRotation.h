#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// The in-level follow camera. The train spawner switches it on once the train exists.
class CameraSmoothFollowWithRotation : public tl::Component, public tl::LazySingleton<CameraSmoothFollowWithRotation> {
};
