/*
 * Checks which addresses a request may go to and which redirects it may follow. Both rules return
 * a refusal text, and an empty one means allowed, so the tables hold a plain yes or no and the
 * loops compare it with empty(). A redirect is judged by its origin as well as its target.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/UrlRules.h"

namespace {

using tl::UrlRules;

TEST(UrlRules, RequestsGoOnlyToHttpsOrToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
        bool https;
    } cases[] = {
        {"https://config.trackline.example/BaseData.json", true, true},
        {"HTTPS://config.trackline.example/", true, true},
        {"http://config.trackline.example/BaseData.json", false, false},
        {"http://127.0.0.1:8080/BaseData.json", true, false},
        {"http://127.1.2.3/", true, false},
        {"http://localhost:9/time", true, false},
        {"http://[::1]:8080/", true, false},
        {"http://127.0.0.1.trackline.example/", false, false},  // looks local, is not
        {"http://128.0.0.1/", false, false},
        {"ftp://127.0.0.1/file", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"market://details?id=com.trackline.game", false, false},
        {"not an address", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlRules::RefusalFor(c.url).empty(), c.allowed) << c.url;
        EXPECT_EQ(UrlRules::IsHttps(c.url), c.https) << c.url;
    }
}

TEST(UrlRules, RedirectsNeverLeaveHttps) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"https://a.example/x", "https://b.example/y", true},
        {"https://a.example/x", "http://b.example/y", false},
        {"https://a.example/x", "http://127.0.0.1/y", false},  // never downgraded, even to loopback
        {"http://127.0.0.1/x", "https://b.example/y", true},
        {"http://127.0.0.1/x", "http://127.0.0.1:81/y", true},
        {"http://127.0.0.1/x", "http://b.example/y", false},
        {"http://127.0.0.1/x", "file:///etc/passwd", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlRules::RedirectRefusal(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
}

}  // namespace
