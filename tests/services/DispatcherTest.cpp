// The external call dispatcher: every command code, what it leaves in the log and what it
// keeps of the command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/sdk/DesktopShell.h"
#include "platform/sdk/NativeCompanion.h"
#include "services/ExternalInterfaceHandler.h"
#include "services/PluginManager.h"
#include "support/EngineFixture.h"

namespace {

using C = eBUTTON_CALL_STATE;
using Slot = eACHIEVEMENTS_STATE;
using Ads = eADS_STATE;

// Starts each test with fresh companion and desktop records and a running set of services, and
// resets both records again afterwards so nothing leaks into other tests.
class DispatcherTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::NativeCompanion::Reset();
        tl::DesktopShell::Reset();
        PluginManager::EnsureCreated();
        // Start-up gets a frame of its own here, ahead of the log marks the tests take.
        Frames(1);
    }
    void TearDown() override {
        tl::NativeCompanion::Reset();
        tl::DesktopShell::Reset();
        EngineTest::TearDown();
    }
    std::vector<std::string> LinesSince(std::size_t from) { return tl::Log::Lines(from); }
};

// Sends every row through the same handler and compares the exact log output, so an extra line
// fails as surely as an absent one. An empty list means the command must log nothing.
TEST_F(DispatcherTest, EachCodeDoesWhatItsRowSays) {
    // Scores are accepted with spaces around them and with a sign, so " -42 " passes, while "12a"
    // and the empty text are refused. 99999999999 is refused too; it is beyond the 32-bit limit of
    // 2147483647. Achievement slots show both edges: 30 still forms an identifier, though its
    // progress is refused, and 31 is ignored like None. For full screen ads, GamePlay makes a
    // request, None logs a line and Menu does nothing.
    const struct {
        C code;
        std::string text;
        Slot slot;
        Ads ads;
        std::vector<std::string> lines;  // exactly these, in order
    } rows[] = {
        {C::None, "", Slot::None, Ads::None, {"Test call"}},
        {C::SignIn, "", Slot::None, Ads::None, {"Sign in"}},
        {C::MoreGames, "", Slot::None, Ads::None, {"PluginManager.MoreGames", "Cross-promotion not available: more games"}},
        {C::SubmitScore, "1250", Slot::None, Ads::None, {"Score To Submit  : True"}},
        {C::SubmitScore, " -42 ", Slot::None, Ads::None, {"Score To Submit  : True"}},
        {C::SubmitScore, "12a", Slot::None, Ads::None, {"Score To Submit  : False"}},
        {C::SubmitScore, "", Slot::None, Ads::None, {"Score To Submit  : False"}},
        {C::SubmitScore, "99999999999", Slot::None, Ads::None, {"Score To Submit  : False"}},
        {C::SubmitAchievement, "", Slot::Achievement1, Ads::None,
         {"Submit achievemetn call trackline_achievement_1", "Submit achievemetn call ",
          "Games service: achievement unlocked trackline_achievement_1"}},
        {C::SubmitAchievement, "", static_cast<Slot>(30), Ads::None,
         {"Submit achievemetn call trackline_achievement_30", "Submit achievemetn call ",
          "Games service: progress for \"trackline_achievement_30\" refused"}},
        {C::SubmitAchievement, "", Slot::None, Ads::None, {}},
        {C::SubmitAchievement, "", static_cast<Slot>(31), Ads::None, {}},
        {C::ShowFullScreenAds, "", Slot::None, Ads::GamePlay,
         {"PluginManager.RequestInterstitial"}},
        {C::ShowFullScreenAds, "", Slot::None, Ads::None, {"No Ads"}},
        {C::ShowFullScreenAds, "", Slot::None, Ads::Menu, {}},
        {ExternalInterfaceHandler::kPromoCode, "", Slot::None, Ads::None, {"Promo Code"}},
        {C::SignOut, "x", Slot::None, Ads::None, {}},
        {C::ShowLeaderboard, "", Slot::None, Ads::None, {}},
        {C::ShowAchievement, "", Slot::None, Ads::None, {}},
        {C::Rateit, "", Slot::None, Ads::None, {}},
        {C::Exit, "", Slot::None, Ads::None, {}},
    };
    ExternalInterfaceHandler* handler = ExternalInterfaceHandler::Instance();
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(tl::EnumToString(r.code)) + " \"" + r.text + "\"");
        // The mark is taken right before the call, so each row is judged on its own lines alone.
        const std::size_t from = tl::Log::LineCount();
        handler->OnExternalCallFromGame(r.code, r.text, nullptr, r.slot, r.ads);
        EXPECT_EQ(LinesSince(from), r.lines);
        // Every command is kept, even one that does nothing.
        EXPECT_EQ(handler->mButtonState, r.code);
        // The text is kept exactly as given: for the " -42 " row the spaces must still be there,
        // even though the score check accepts them.
        EXPECT_EQ(handler->_status, r.text);
    }
}

TEST_F(DispatcherTest, ShareItSharesThroughTheBridgeAndOnReturnCallsBackOnlyWhenGivenACallback) {
    ExternalInterfaceHandler* handler = ExternalInterfaceHandler::Instance();
    // The callback writes here by reference. The later command without a callback replaces it, so
    // the handler, which outlives this test, isn't left calling into a dead local.
    std::vector<std::pair<C, std::string>> heard;
    handler->OnExternalCallFromGame(C::ShareIt, "from the level", [&](C c, const std::string& t) { heard.emplace_back(c, t); },
                                    Slot::None, Ads::None);
    // What gets shared is the fixed message; the command's own text goes only to the callback.
    EXPECT_EQ(tl::DesktopShell::CopiedTexts(), std::vector<std::string>{PluginManager::kShareMessage});
    // The callback doesn't run with the command itself but on return, which the test triggers by
    // hand, and it receives the stored code and text.
    handler->OnReturn();
    EXPECT_EQ(heard, (std::vector<std::pair<C, std::string>>{{C::ShareIt, "from the level"}}));

    // The next command came without one: nothing is called.
    handler->OnExternalCallFromGame(C::None, "", nullptr, Slot::None, Ads::None);
    handler->OnReturn();
    // Still one entry: the earlier callback is not kept for a later command.
    EXPECT_EQ(heard.size(), 1u);
    // The dispatcher is one object that survives scene loads.
    EXPECT_EQ(ExternalInterfaceHandler::Instance(), handler);
    EXPECT_EQ(handler->gameObject()->name, "ExternalInterfaceHandler");
}

}  // namespace
