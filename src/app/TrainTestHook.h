#pragma once

#include <iosfwd>

namespace tl {
// Runs the train test of --train-test; returns the exit code.
int RunTrainTestHook(std::ostream& out);
}  // namespace tl
