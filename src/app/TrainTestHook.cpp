#include "app/TrainTestHook.h"

#include <iostream>

namespace tl {
int RunTrainTestHook(std::ostream&) {
    std::cerr << "trackline: the train test needs the physics layer, which this build lacks\n";
    return 3;
}
}  // namespace tl
