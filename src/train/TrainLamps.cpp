/*
 * Sets the glow object active while at least one beam is enabled; with no beams, or only unset
 * ones, it is inactive.
 */
#include "train/TrainLamps.h"

#include <algorithm>

void TrainLamps::LateUpdate() {
    tl::GameObject* glow = lit.get();
    if (!glow) return;
    const bool on = std::any_of(beams.begin(), beams.end(), [](const tl::Ref<tl::Light>& l) { return l && l->enabled(); });
    if (glow->activeSelf() != on) glow->SetActive(on);
}
