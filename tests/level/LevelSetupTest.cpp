/*
 * Checks two small pieces of level setup: the theme and path components activate the first object
 * of their lists at the first tick, and LevelManager::Instance looks for its component when asked.
 */
#include <gtest/gtest.h>

#include "level/LevelManager.h"
#include "level/ThemesHandler.h"
#include "level/ThemesPathEnable.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class LevelSetupTest : public EngineTest {};

TEST_F(LevelSetupTest, ThemesAndPathsSwitchOnTheirFirstObjectOnly) {
    auto* a = tl::GameObject::Create("ThemeA");
    auto* b = tl::GameObject::Create("ThemeB");
    auto* p = tl::GameObject::Create("PathA");
    // Objects start active, so they are switched off first; otherwise the checks after the tick
    // would prove nothing.
    a->SetActive(false);
    b->SetActive(false);
    p->SetActive(false);
    auto* host = tl::GameObject::Create("Themes");
    host->AddComponent<ThemesHandler>()->Themes = {a, b};
    host->AddComponent<ThemesPathEnable>()->Paths = {p};
    EXPECT_FALSE(a->activeSelf());  // only at the first tick
    Frames(1);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(p->activeSelf());
}

TEST_F(LevelSetupTest, LevelManagerIsFoundLazily) {
    // An empty result must not be remembered, or the manager created next would not be found.
    EXPECT_EQ(LevelManager::Instance(), nullptr);
    auto* m = tl::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::Instance(), m);
}

}  // namespace
