/*
 * Resets the engine and the time scale before and after each test; derived fixtures call its SetUp
 * first, which also marks where the test's log begins.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

// Every test starts from an empty world with a fresh clock.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        tl::Engine::Get().Reset();
        tl::Time::SetTimeScale(1.0f);
        logStart = tl::Log::LineCount();
    }
    void TearDown() override {
        tl::Engine::Get().Reset();
        tl::Time::SetTimeScale(1.0f);
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) tl::Engine::Get().Frame(dt);
    }
    // Skips lines logged before SetUp, so a message from an earlier test cannot match.
    bool Logged(std::string_view s) const { return tl::Log::Contains(s, logStart); }

    std::size_t logStart = 0;
};
