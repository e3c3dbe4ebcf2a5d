#pragma once

#include "data/FileProblem.h"

namespace tl {

// Level files report their problems as every data file does.
using LevelProblem = FileProblem;
using LevelProblems = FileProblems;

}  // namespace tl
