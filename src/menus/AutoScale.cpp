/*
 * Fits the object's transform to the screen ratio once, at start.
 */
#include "menus/AutoScale.h"

void AutoScale::Start() { ScaleController::FitToScreenRatio(*transform(), _axis); }
