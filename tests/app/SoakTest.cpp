// A short run of the kill -9 soak (tools/soak.cpp; scripts/soak runs a thousand kills): the game
// killed at random moments, while starting and while writing, loses nothing it acknowledged
// and damages nothing.

#include <gtest/gtest.h>

#include <string>

#include "app/ProgramRun.h"

namespace {

TEST(Soak, FiftyKillsLoseNothingAndDamageNothing) {
    app_test::ProgramRun run;
    run.args = {TRACKLINE_SOAK, "--runs", "50", "--seed", "11", "--max-delay-ms", "300", "--game", TRACKLINE_BINARY};
    run.timeoutSeconds = 240;
    const app_test::ProgramResult r = app_test::Run(run);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("nothing lost, nothing damaged"), std::string::npos) << r.out;
}

}  // namespace
