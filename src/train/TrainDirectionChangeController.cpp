/*
 * Sets the slider on this object to 0 when the pointer is released; without a slider nothing
 * happens.
 */
#include "train/TrainDirectionChangeController.h"

#include "platform/ui/Slider.h"

void TrainDirectionChangeController::OnPointerUp(const tl::PointerEventData&) {
    if (tl::Slider* slider = GetComponent<tl::Slider>()) slider->SetValue(0.0f);
}
