#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace tl {

// Drives the game one JSON command at a time: tests call Handle directly, and
// `trackline --headless --automation` feeds it lines from stdin. Every request gets exactly
// one answer, {"ok":true,...} or {"ok":false,"error":"..."}; the driver keeps serving after
// an error. Commands and wait conditions are extensible, so each system registers its own.
class AutomationDriver {
public:
    using Json = nlohmann::json;
    // A command gets the whole request and fills the answer; throwing Refused (or any
    // exception) answers ok:false with its message.
    using Command = std::function<void(const Json& request, Json& answer)>;
    // A wait condition reads its part of the "for" object and says whether it holds.
    using Condition = std::function<bool(const Json& condition)>;

    struct Refused : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit AutomationDriver(double frameSeconds = 1.0 / 60.0);

    Json Handle(const Json& request);
    // One answer as a single line, "ok" first.
    static std::string Dump(const Json& answer);
    // Parses one line; a malformed line is answered, not thrown.
    std::string HandleLine(const std::string& line);
    // Serves lines until end of input or the quit command. Returns the process exit code.
    int Serve(std::istream& in, std::ostream& out);

    void AddCommand(const std::string& name, Command command);
    // `key` is the member of the "for" object that selects this condition (e.g. "state").
    void AddCondition(const std::string& key, Condition condition);

    // Advances whole frames at the driver's frame time.
    void Step(long long frames);
    double frameSeconds() const { return dt_; }
    bool quitRequested() const { return quit_; }

    // The driver that the running process serves (set by the app; tests make their own).
    static AutomationDriver* Current();
    static void SetCurrent(AutomationDriver* driver);

    // Helpers for commands.
    static const Json& Require(const Json& request, const char* member);
    static std::string RequireString(const Json& request, const char* member);

private:
    void AddBuiltins();
    bool ConditionHolds(const Json& condition);

    double dt_;
    bool quit_ = false;
    std::map<std::string, Command> commands_;
    std::map<std::string, Condition> conditions_;
};

}  // namespace tl
