#pragma once

// A world where level scenes are built with their models, and a temporary folder for the level
// files a test writes there.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "models/LevelModels.h"
#include "platform/scene/SceneManager.h"
#include "scenes/trains/TrainTemplates.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

class ModelledLevelTest : public EngineTest {
protected:
    // `name` keeps the folders of different suites apart.
    explicit ModelledLevelTest(std::string name) : name_(std::move(name)) {}

    void SetUp() override {
        EngineTest::SetUp();
        folder = test_support::NewTempFolder("trackline-" + name_);
        RegisterTrainTemplates();
        tl::SceneManager::ResetState();
        tl::LevelModels::Enable(true);
    }
    void TearDown() override {
        tl::LevelModels::Enable(false);
        tl::SceneManager::ResetState();
        EngineTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path folder;

private:
    std::string name_;
};
