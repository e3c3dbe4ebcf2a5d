/*
 * Passes the call to the global RunTrainTest and returns its status.
 */
#include "app/TrainTestHook.h"

#include "app/TrainTest.h"

namespace tl {
int RunTrainTestHook(std::ostream& out) { return ::RunTrainTest(out); }
}  // namespace tl
