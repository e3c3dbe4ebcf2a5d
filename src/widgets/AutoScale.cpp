/*
 * Applies the shared screen-ratio fit once, so a later change of screen shape is not followed.
 */
#include "widgets/AutoScale.h"

void AutoScale::Start() { ScaleController::FitToScreenRatio(*transform(), _axis); }
