#include <sstream>

#include <gtest/gtest.h>

#include "app/TrainTest.h"
#include "scenes/trains/TrainTemplates.h"
#include "support/EngineFixture.h"

namespace {

class TrainTestRun : public EngineTest {};

// Every offered train reaches its top speed and comes to rest, and a second run prints the
// very same lines.
TEST_F(TrainTestRun, PrintsTheSameLinesOnEveryRun) {
    RegisterTrainTemplates(TRACKLINE_SOURCE_DIR "/assets/trains");
    std::ostringstream first, second;
    EXPECT_EQ(RunTrainTest(first), 0) << first.str();
    EXPECT_EQ(RunTrainTest(second), 0);
    EXPECT_EQ(first.str(), second.str());
    std::istringstream lines(first.str());
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind("Train_" + std::to_string(++n) + ": top speed in ", 0), 0u) << line;
        EXPECT_NE(line.find(" s, stops in "), std::string::npos) << line;
    }
    EXPECT_EQ(n, 5);
    std::cout << first.str();
}

}  // namespace
