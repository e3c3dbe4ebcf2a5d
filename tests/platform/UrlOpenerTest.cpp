/*
 * Feeds a table of addresses to UrlOpener with recording on and checks three things that must
 * agree: what Open returns, whether Refusal gives a reason, and what the log and the record hold
 * afterwards. The fixture empties the record around the test, so the final list comes from this
 * table alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/UrlOpener.h"
#include "platform/scene/Log.h"

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tl::UrlOpener::SetRecording(true);
        tl::UrlOpener::ClearRecord();
    }
    void TearDown() override { tl::UrlOpener::ClearRecord(); }
};

TEST_F(UrlOpenerTest, OnlyWellFormedHttpsAddressesAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.facebook.com/tracklinegame", true},
        {"https://example.org", true},
        {"https://example.org:8443/a/b?c=d#e", true},
        {"http://example.org/", false},
        {"HTTPS://example.org/", false},
        {"ftp://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"trackline://store", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example/", false},
        {"https://example.org:0/", false},
        {"https://example.org:99999/", false},
        {"https://example.org:/", false},
        {"https://exa mple.org/", false},
        {"https://example.org/\nUrlOpener: opened https://fake", false},
        {"https://ex\xc3\xa4mple.org/", false},
        {"https://.example.org/", false},
        {"https://example..org/", false},
        {"https://example.org" + std::string(3000, 'a'), false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Taken before Open, so that Lines(before) leaves out the refusals logged for earlier
        // cases; one of those could otherwise pass for this case's own.
        const std::size_t before = tl::Log::LineCount();
        EXPECT_EQ(tl::UrlOpener::Open(c.url), c.opened) << c.url;
        EXPECT_EQ(tl::UrlOpener::Refusal(c.url).empty(), c.opened) << c.url;
        // A refusal is always said, and never with the raw address's line breaks.
        if (!c.opened) {
            const auto lines = tl::Log::Lines(before);
            // Must stop the test here, since back() on an empty vector is undefined.
            ASSERT_FALSE(lines.empty()) << c.url;
            EXPECT_NE(lines.back().find("UrlOpener: refused"), std::string::npos) << c.url;
            EXPECT_EQ(lines.back().find('\n'), std::string::npos) << c.url;
        }
    }
    const std::vector<std::string> opened{"https://www.facebook.com/tracklinegame", "https://example.org",
                                          "https://example.org:8443/a/b?c=d#e"};
    // Compared whole and in order: a refused address that got in, a missing one or one recorded
    // twice would all fail.
    EXPECT_EQ(tl::UrlOpener::Opened(), opened);
}

}  // namespace
