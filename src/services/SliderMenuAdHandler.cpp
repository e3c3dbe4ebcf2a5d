#include "services/SliderMenuAdHandler.h"

#include "platform/scene/Log.h"

void SliderMenuAdHandler::ShowMoreGamesSideOff() { tl::Log::Info("SliderMenuAdHandler.ShowMoreGamesSideOff"); }

void SliderMenuAdHandler::ShowMenuAdIcon() { tl::Log::Info("SliderMenuAdHandler.ShowMenuAdIcon"); }
