#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tl {

// Drives the game one JSON command at a time: tests call Handle directly, and
// `trackline --headless --automation` feeds it lines from stdin. Every request gets exactly
// one answer, {"ok":true,...} or {"ok":false,"error":"..."}; the driver keeps serving after
// an error. Commands and wait conditions are extensible, so each system registers its own.
//
// Commands that advance time are bounded (kMaxFrames frames each) and stop between frames
// when SIGINT or SIGTERM arrives (app/StopSignal.h); serving then ends. Commands that write
// files keep to the folders allowed with AllowWritesIn, when any are set (the program allows
// the data folder and the folders named with --output-dir).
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

    // The most frames one step, advance or wait may run: over four hours of play at the
    // usual frame time, and still an end to a typing slip of a few zeros.
    static constexpr long long kMaxFrames = 1'000'000;
    // The longest request line read; a longer one is answered with an error and skipped.
    static constexpr std::size_t kMaxLineBytes = 1u << 20;
    // The deepest a request may nest objects and arrays.
    static constexpr int kMaxDepth = 64;

    explicit AutomationDriver(double frameSeconds = 1.0 / 60.0);

    Json Handle(const Json& request);
    // One answer as a single line, "ok" first.
    static std::string Dump(const Json& answer);
    // Parses one line; a malformed line is answered, not thrown.
    std::string HandleLine(const std::string& line);
    // Serves lines until end of input, the quit command or a stop signal. Returns the process
    // exit code (128 + the signal's number when a signal ended it).
    int Serve(std::istream& in, std::ostream& out);
    // The same from a file descriptor (the program's stdin): waiting for input also wakes up
    // for a stop signal.
    int Serve(int fd, std::ostream& out);

    void AddCommand(const std::string& name, Command command);
    // `key` is the member of the "for" object that selects this condition (e.g. "state").
    void AddCondition(const std::string& key, Condition condition);

    // Advances whole frames at the driver's frame time; refuses more than kMaxFrames, and
    // stops (refusing, with how far it got) when a stop signal arrives.
    void Step(long long frames);
    double frameSeconds() const { return dt_; }
    // Lowers the bound on frames per command (fuzzing wants many quick inputs).
    void SetMaxFrames(long long frames) { maxFrames_ = frames; }
    bool quitRequested() const { return quit_; }

    // File-writing commands may write only inside these folders (and their sub-folders).
    // Without any, they may write anywhere (tests that drive the game in-process).
    void AllowWritesIn(const std::filesystem::path& folder);
    // `path`, made absolute, when a command may write it; Refused naming `what` otherwise.
    std::filesystem::path WritablePath(const std::string& path, const std::string& what) const;
    // Inspector paths whose value names a file the game writes: `set` keeps them to the
    // allowed folders too.
    void GuardFilePath(const std::string& inspectorPath);

    // The driver that the running process serves (set by the app; tests make their own).
    static AutomationDriver* Current();
    static void SetCurrent(AutomationDriver* driver);

    // Helpers for commands.
    static const Json& Require(const Json& request, const char* member);
    static std::string RequireString(const Json& request, const char* member);
    // A number that fits a 32-bit float (JSON numbers may be far larger).
    static float RequireFloat(const Json& value, const char* member);

private:
    void AddBuiltins();
    bool ConditionHolds(const Json& condition);
    long long FramesFor(const Json& seconds, const char* member) const;
    bool ServeLine(const std::string& line, std::ostream& out);

    double dt_;
    long long maxFrames_ = kMaxFrames;
    bool quit_ = false;
    std::map<std::string, Command> commands_;
    std::map<std::string, Condition> conditions_;
    std::vector<std::filesystem::path> writable_;
    std::set<std::string> fileInspectorPaths_;
};

}  // namespace tl
