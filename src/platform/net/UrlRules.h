#pragma once

#include <string>

namespace tl {

// Which addresses the game may talk to or hand to the system. Encryption is never optional:
// a request goes to an https address, or to plain http only on this machine (the loopback
// addresses the development server and the tests use). A redirect may never turn an https
// request into a plain one, whatever the target.
class UrlRules {
public:
    // An absolute https address with a host.
    static bool IsHttps(const std::string& url);
    // http://localhost, http://127.x.x.x or http://[::1], with any port and path.
    static bool IsLoopbackHttp(const std::string& url);
    // Empty when a request may go to `url`; otherwise why not.
    static std::string RefusalFor(const std::string& url);
    // Empty when a request to `from` may follow a redirect to `to`; otherwise why not.
    static std::string RedirectRefusal(const std::string& from, const std::string& to);
};

}  // namespace tl
