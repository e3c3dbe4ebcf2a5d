/*
 * Turns lines of JSON into actions on the running game and writes one line of JSON in reply to
 * each line that is not blank. Serve cuts its input into lines, and ServeLine hands each to
 * HandleLine, which parses it, has Handle find and run the command, and prints the answer through
 * Dump. A command fails by throwing, and Handle makes an answer with "ok" false out of that.
 * Frames run through Step, on the thread that serves, so a request that steps is answered only
 * after its frames are done. quit_ and StopSignal are looked at both while stepping and between
 * lines, and either one ends the serving.
 */
#include "app/AutomationDriver.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "app/StopSignal.h"
#include "core/GlobalVariables.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"

namespace tl {
namespace {
namespace fs = std::filesystem;

// Not owned: whoever sets it must set it back to null before the driver is destroyed.
AutomationDriver* g_current = nullptr;

std::string SignalName(int number) {
    switch (number) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "signal " + std::to_string(number);
    }
}

// Ends a long step or wait by throwing, so the client still gets an answer, such as "stopped by
// SIGTERM after 3 of 10 frames", before serving ends.
[[noreturn]] void Stopped(long long done, long long asked) {
    throw AutomationDriver::Refused("stopped by " + SignalName(StopSignal::Number()) + " after " +
                                    std::to_string(done) + " of " + std::to_string(asked) + " frames");
}

// A number anywhere in `value` that no float field could hold.
bool HasHugeNumber(const nlohmann::json& value) {
    // The negated comparison makes NaN count as huge too. 1e39 is caught, since FLT_MAX is about
    // 3.4e38; whole numbers need no check because 64 bits stay far below that.
    if (value.is_number_float()) return !(std::fabs(value.get<double>()) <= FLT_MAX);
    if (value.is_structured()) {
        for (const auto& item : value) {
            if (HasHugeNumber(item)) return true;
        }
    }
    return false;
}

// The path with its folder's symbolic links resolved, so a link cannot lead a write out of
// an allowed folder.
fs::path Resolved(const fs::path& path) {
    // weakly_canonical resolves the part of the path that exists and keeps the rest, so a file
    // that is yet to be written can be judged too. If it fails, the absolute path is used, cleaned
    // of "." and ".." by its text alone.
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    return (ec ? absolute : resolved).lexically_normal();
}

// For the folder /data, /data/a.txt gives "a.txt" and is inside, while /database/a.txt gives
// "../database/a.txt" and is not, which a comparison of text prefixes would get wrong. The folder
// itself gives "." and does not count; an empty result means the two paths cannot be related.
bool Inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

AutomationDriver* AutomationDriver::Current() { return g_current; }
void AutomationDriver::SetCurrent(AutomationDriver* driver) { g_current = driver; }

// Zero, a negative number and NaN all fall back to 1/60 s, so dt_ is above zero, as the division
// in FramesFor requires.
AutomationDriver::AutomationDriver(double frameSeconds) : dt_(frameSeconds > 0.0 ? frameSeconds : 1.0 / 60.0) {
    AddBuiltins();
}

// A name already in use is replaced. The constructor adds the built-in commands first, so a later
// registration under the same name takes over.
void AutomationDriver::AddCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

void AutomationDriver::AddCondition(const std::string& key, Condition condition) {
    conditions_[key] = std::move(condition);
}

// The reference points into the request, so it must not be kept beyond it.
const AutomationDriver::Json& AutomationDriver::Require(const Json& request, const char* member) {
    auto it = request.find(member);
    if (it == request.end()) throw Refused(std::string("missing \"") + member + "\"");
    return *it;
}

std::string AutomationDriver::RequireString(const Json& request, const char* member) {
    const Json& v = Require(request, member);
    if (!v.is_string()) throw Refused(std::string("\"") + member + "\" must be a string");
    return v.get<std::string>();
}

float AutomationDriver::RequireFloat(const Json& v, const char* member) {
    if (!v.is_number()) throw Refused(std::string("\"") + member + "\" must be a number");
    const double d = v.get<double>();
    // Checked as a double, because converting a value beyond float's range is undefined; the
    // negated form refuses NaN as well.
    if (!(std::fabs(d) <= FLT_MAX)) throw Refused(std::string("\"") + member + "\" is out of range");
    return static_cast<float>(d);
}

// The frame limit is checked before anything runs, so a refused count leaves the game where it
// was. A stop signal throws between frames, whereas quit_ ends the loop quietly; zero frames do
// nothing.
void AutomationDriver::Step(long long frames) {
    if (frames > maxFrames_) throw Refused("at most " + std::to_string(maxFrames_) + " frames at a time");
    for (long long i = 0; i < frames && !quit_; ++i) {
        if (StopSignal::Requested()) Stopped(i, frames);
        Engine::Get().Frame(dt_);
    }
}

long long AutomationDriver::FramesFor(const Json& value, const char* member) const {
    const std::string name = std::string("\"") + member + "\"";
    if (!value.is_number()) throw Refused(name + " must be a number");
    const double seconds = value.get<double>();
    if (!(seconds >= 0.0)) throw Refused(name + " must be a number of at least 0");
    // Part frames round up: with a dt of 0.02, 0.05 s is 2.5 and becomes 3 frames. Taking off 1e-9
    // keeps a quotient that floating-point division left a hair above 3 from becoming 4.
    const double frames = std::ceil(seconds / dt_ - 1e-9);
    // Compared as doubles before the conversion below, since an enormous or infinite count would
    // not fit a long long.
    if (!(frames <= static_cast<double>(maxFrames_))) {
        char most[32];
        std::snprintf(most, sizeof most, "%.2f", static_cast<double>(maxFrames_) * dt_);
        throw Refused(name + " must be at most " + most + " s (" + std::to_string(maxFrames_) + " frames)");
    }
    // 0 seconds arrives here as -0.0 because of the small amount taken off, and gives 0 frames.
    return frames > 0.0 ? static_cast<long long>(frames) : 0;
}

// Stored in resolved form because WritablePath compares it with resolved paths; an unresolved link
// in the folder would make files inside it look foreign.
void AutomationDriver::AllowWritesIn(const fs::path& folder) { writable_.push_back(Resolved(folder)); }

// Marks an inspector path whose value names a file to be written, so that the "set" command puts
// the value through WritablePath first.
void AutomationDriver::GuardFilePath(const std::string& inspectorPath) { fileInspectorPaths_.insert(inspectorPath); }

// Returns the resolved path or throws Refused. The limit starts with the first AllowWritesIn:
// while no folder is listed, any well-formed path is accepted.
fs::path AutomationDriver::WritablePath(const std::string& path, const std::string& what) const {
    if (path.empty()) throw Refused(what + ": the path must name a file");
    // System calls end a path at the first NUL, so the name that was checked and the file that was
    // opened could differ.
    if (path.find('\0') != std::string::npos) throw Refused(what + ": the path holds a NUL character");
    const fs::path resolved = Resolved(path);
    if (writable_.empty()) return resolved;
    std::string allowed;
    for (const fs::path& folder : writable_) {
        if (Inside(resolved, folder)) return resolved;
        allowed += (allowed.empty() ? "" : ", ") + folder.string();
    }
    throw Refused(what + " may only write inside " + allowed + ", not " + resolved.string() +
                  " (start the game with --output-dir to allow another folder)");
}

AutomationDriver::Json AutomationDriver::Handle(const Json& request) {
    Json answer = Json::object();
    try {
        if (!request.is_object()) throw Refused("a request must be a JSON object");
        const std::string name = RequireString(request, "cmd");
        auto it = commands_.find(name);
        if (it == commands_.end()) throw Refused("unknown command " + name);
        // Set before the command runs, so a handler only adds its own members; if it throws, the
        // half-filled answer is replaced as a whole.
        answer["ok"] = true;
        it->second(request, answer);
    } catch (const std::exception& e) {
        answer = Json{{"ok", false}, {"error", e.what()}};
    }
    return answer;
}

std::string AutomationDriver::Dump(const Json& answer) {
    // "ok" leads every answer, so a reader can tell success from the first bytes.
    std::string out = "{\"ok\":";
    out += answer.value("ok", false) ? "true" : "false";
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (it.key() == "ok") continue;
        out += ',';
        out += Json(it.key()).dump();
        out += ':';
        // A plain dump throws on text that is not valid UTF-8, and this runs outside Handle's
        // catch, so bad bytes are replaced instead.
        out += it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    out += '}';
    return out;
}

std::string AutomationDriver::HandleLine(const std::string& line) {
    // The length is tested before parsing, so an oversized line costs no parsing work. Serve
    // relies on this when it passes on the beginning of an overlong line to get the refusal.
    if (line.size() > kMaxLineBytes) {
        return Dump(Json{{"ok", false},
                         {"error", "malformed request: longer than " + std::to_string(kMaxLineBytes) + " bytes"}});
    }
    Json request;
    try {
        // Printing and walking a value recurse, so a request nested thousands deep would end
        // the process; no command needs more than a few levels.
        request = Json::parse(line, [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxDepth) throw Refused("nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return true;
        });
    } catch (const std::exception& e) {
        // Catches syntax errors and the depth refusal thrown from the callback alike, so neither
        // ends the serving.
        return Dump(Json{{"ok", false}, {"error", std::string("malformed request: ") + e.what()}});
    }
    return Dump(Handle(request));
}

// Answers one line; false once serving should end.
bool AutomationDriver::ServeLine(const std::string& line, std::ostream& out) {
    // Blank lines get no answer; "\r" is in the set so that an empty line ending in CRLF counts as
    // blank.
    if (line.find_first_not_of(" \t\r") != std::string::npos) {
        out << HandleLine(line) << '\n';
        // A client waiting on a pipe for its answer would hang if the line stayed in the stream's
        // buffer.
        out.flush();
    }
    return !quit_ && !StopSignal::Requested();
}

// The stream form looks for a stop signal between lines, not while getline waits; the descriptor
// form below can be woken while it is idle.
int AutomationDriver::Serve(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && !StopSignal::Requested() && std::getline(in, line)) {
        if (!ServeLine(line, out)) break;
    }
    return StopSignal::ExitCode();
}

// Waits for input and for StopSignal's wake descriptor together, so a signal ends the serving even
// when the client is silent. Input arrives in chunks that need not match lines, so pending carries
// an unfinished line from one read to the next.
int AutomationDriver::Serve(int fd, std::ostream& out) {
    std::string pending;
    bool overlong = false;  // skipping the rest of a line that was too long
    char buffer[1 << 16];
    while (!quit_ && !StopSignal::Requested()) {
        pollfd watch[2] = {{fd, POLLIN, 0}, {StopSignal::WakeDescriptor(), POLLIN, 0}};
        // Without a wake descriptor only the input is watched; the timeout of -1 waits without
        // limit.
        const int ready = ::poll(watch, watch[1].fd >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            // A signal handler interrupted the wait, so the loop condition gets to test StopSignal
            // again.
            if (errno == EINTR) continue;
            break;
        }
        if (StopSignal::Requested()) break;
        // Hang-up and error are let through along with data, because the read below is what
        // reports the end of input.
        if (!(watch[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Both end of input and a read error finish the serving, but only after the lines still in
        // pending are dealt with.
        const bool end = n <= 0;
        if (!end) pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t from = 0;
        bool go = true;
        // Serves the complete lines and leaves from just behind the last newline: with "a\nb\nc"
        // it serves "a" and "b", stops at 4, and "c" stays in pending for the next read.
        for (std::size_t nl; go && (nl = pending.find('\n', from)) != std::string::npos; from = nl + 1) {
            // The first newline after an overlong line only ends the skipping; the text before it
            // is the tail of a line that has been answered already.
            if (overlong) {
                overlong = false;
                continue;
            }
            go = ServeLine(pending.substr(from, nl - from), out);
        }
        pending.erase(0, from);
        if (!go) break;
        // Only an unfinished line is left at this point. Dropping it keeps a client that sends no
        // newline from growing pending without end, and overlong makes sure that the refusal is
        // sent once, not once per chunk.
        if (pending.size() > kMaxLineBytes) {
            if (!overlong) ServeLine(pending, out);  // answered as too long
            overlong = true;
            pending.clear();
        }
        if (end) {
            // A last line without a newline is still answered, unless it is the tail of an
            // overlong one.
            if (!overlong && !pending.empty()) ServeLine(pending, out);
            break;
        }
    }
    return StopSignal::ExitCode();
}

// Every known key must hold, and each check receives the whole object so that it can read its
// modifiers: in {"log":"saved","since":4}, "log" is checked and "since" is passed over here but
// read by the log condition.
bool AutomationDriver::ConditionHolds(const Json& condition) {
    bool any = false;
    for (auto it = condition.begin(); it != condition.end(); ++it) {
        auto c = conditions_.find(it.key());
        if (c == conditions_.end()) continue;  // modifiers such as "equals" belong to another key
        any = true;
        if (!c->second(condition)) return false;
    }
    // An object with no known key would otherwise count as met straight away, and a misspelt
    // condition would go unnoticed.
    if (!any) throw Refused("unknown wait condition " + condition.dump());
    return true;
}

void AutomationDriver::AddBuiltins() {
    AddCommand("scene", [](const Json&, Json& a) {
        const Scene s = SceneManager::GetActiveScene();
        a["scene"] = s.name;
        a["buildIndex"] = s.buildIndex;
    });
    AddCommand("load", [this](const Json& r, Json& a) {
        const std::string name = RequireString(r, "scene");
        if (!SceneManager::Has(name)) throw Refused("unknown scene " + name);
        SceneManager::LoadScene(name);
        Step(1);  // the switch happens at the end of this frame
        const Scene s = SceneManager::GetActiveScene();
        a["scene"] = s.name;
        a["buildIndex"] = s.buildIndex;
    });
    // Captured by copy in the handlers below, because they are called long after this local has
    // gone.
    auto timeAnswer = [](Json& a) {
        a["frame"] = Time::frameCount();
        a["time"] = Time::time();
        a["realtime"] = Time::realtimeSinceStartup();
    };
    AddCommand("step", [this, timeAnswer](const Json& r, Json& a) {
        long long frames = 1;
        if (r.contains("frames")) {
            const Json& f = r["frames"];
            // Only signed values are converted for the test below zero; a very large unsigned one
            // would turn negative in a long long, so it is compared with the maximum as unsigned
            // instead.
            if (!f.is_number_integer() || (f.is_number_unsigned() ? false : f.get<long long>() < 0))
                throw Refused("\"frames\" must be a whole number of at least 0");
            if (f.is_number_unsigned() && f.get<unsigned long long>() > static_cast<unsigned long long>(maxFrames_))
                throw Refused("\"frames\" must be at most " + std::to_string(maxFrames_));
            frames = f.get<long long>();
        }
        Step(frames);
        timeAnswer(a);
    });
    AddCommand("advance", [this, timeAnswer](const Json& r, Json& a) {
        Step(FramesFor(Require(r, "seconds"), "seconds"));
        timeAnswer(a);
    });
    // The timeout counts game time in frames, not time on the clock. The condition is tested
    // before each frame: one that already holds answers 0 frames, and with a dt of 0.5 and a
    // timeout of 1 s it is tested up to three times around two frames.
    AddCommand("wait", [this, timeAnswer](const Json& r, Json& a) {
        const Json& cond = Require(r, "for");
        if (!cond.is_object()) throw Refused("\"for\" must be an object");
        const Json timeout = r.contains("timeout") ? r["timeout"] : Json(10.0);
        const long long limit = FramesFor(timeout, "timeout");
        long long waited = 0;
        while (!ConditionHolds(cond)) {
            if (waited >= limit || quit_) {
                throw Refused("timed out after " + FormatFloat(timeout.get<double>()) + " s waiting for " + cond.dump());
            }
            if (StopSignal::Requested()) Stopped(waited, limit);
            Step(1);
            ++waited;
        }
        a["frames"] = waited;
        timeAnswer(a);
    });
    // The checks index their own key without looking for it, since ConditionHolds calls them only
    // for keys it found in the object.
    AddCondition("state", [](const Json& c) {
        const Json& v = c["state"];
        if (v.is_string()) return EnumToString(GlobalVariables::mGameState) == v.get<std::string>();
        if (v.is_number_integer()) return static_cast<int>(GlobalVariables::mGameState) == v.get<int>();
        throw Refused("\"state\" must be a state name or number");
    });
    AddCondition("scene", [](const Json& c) {
        if (!c["scene"].is_string()) throw Refused("\"scene\" must be a string");
        // While another load is pending the active scene is about to be replaced, so its name
        // alone is not enough.
        return SceneManager::GetActiveScene().name == c["scene"].get<std::string>() && !SceneManager::loadPending();
    });
    AddCondition("log", [](const Json& c) {
        if (!c["log"].is_string()) throw Refused("\"log\" must be a string");
        std::size_t since = 0;
        // A "since" of any other type is ignored and the search starts from 0.
        if (c.contains("since") && c["since"].is_number_unsigned()) since = c["since"].get<std::size_t>();
        return Log::Contains(c["log"].get<std::string>(), since);
    });
    AddCommand("get", [](const Json& r, Json& a) {
        const auto result = Inspector::Get(RequireString(r, "path"));
        if (!result.ok) throw Refused(result.error);
        a["value"] = result.value;
    });
    AddCommand("set", [this](const Json& r, Json& a) {
        const std::string path = RequireString(r, "path");
        const Json& value = Require(r, "value");
        // Tested before the inspector sees the value, also inside arrays and objects, so a number
        // too large for a float does not reach a field.
        if (HasHugeNumber(value)) throw Refused("\"value\" holds a number out of range");
        if (fileInspectorPaths_.count(path)) {
            if (!value.is_string()) throw Refused("\"value\" must be a string naming a file");
            // Called for the refusal it throws; the resolved path it returns is not needed here.
            WritablePath(value.get<std::string>(), "set " + path);
        }
        const auto result = Inspector::Set(path, value);
        if (!result.ok) throw Refused(result.error);
        a["value"] = result.value;
    });
    AddCommand("paths", [](const Json& r, Json& a) {
        a["paths"] = Inspector::Paths(r.value("prefix", std::string()));
    });
    AddCommand("pref", [](const Json& r, Json& a) {
        const std::string key = RequireString(r, "key");
        // The answer's member name carries the stored kind, and a key that is not there answers
        // "missing" rather than a default that could pass for a stored 0.
        switch (PlayerPrefs::KindOf(key)) {
            case PlayerPrefs::Kind::Int: a["int"] = PlayerPrefs::GetInt(key); break;
            case PlayerPrefs::Kind::Float: a["float"] = PlayerPrefs::GetFloat(key); break;
            case PlayerPrefs::Kind::String: a["string"] = PlayerPrefs::GetString(key); break;
            case PlayerPrefs::Kind::Missing: a["missing"] = true; break;
        }
    });
    // The first member found decides, in the order int, float, string, delete: a request holding
    // both "int" and "string" stores only the number.
    AddCommand("pref_set", [](const Json& r, Json& a) {
        const std::string key = RequireString(r, "key");
        if (r.contains("int")) {
            if (!r["int"].is_number_integer()) throw Refused("\"int\" must be a whole number");
            const long long v = r["int"].get<long long>();
            // The test is made on the wide value, because the cast to int below would change a
            // larger number without notice.
            if (v < INT32_MIN || v > INT32_MAX) throw Refused("\"int\" is out of range");
            PlayerPrefs::SetInt(key, static_cast<int>(v));
        } else if (r.contains("float")) {
            PlayerPrefs::SetFloat(key, RequireFloat(r["float"], "float"));
        } else if (r.contains("string")) {
            if (!r["string"].is_string()) throw Refused("\"string\" must be a string");
            PlayerPrefs::SetString(key, r["string"].get<std::string>());
        } else if (r.value("delete", false)) {
            PlayerPrefs::DeleteKey(key);
        } else {
            throw Refused("pref_set needs \"int\", \"float\", \"string\" or \"delete\":true");
        }
    });
    AddCommand("log", [](const Json& r, Json& a) {
        std::size_t since = 0;
        if (r.contains("since")) {
            if (!r["since"].is_number_unsigned()) throw Refused("\"since\" must be a whole number of at least 0");
            since = r["since"].get<std::size_t>();
        }
        std::size_t next = 0;
        auto lines = Log::Lines(since, &next);
        // Handing "next" back as "since" lets a client go on from where this answer ended.
        a["next"] = next;
        a["lines"] = std::move(lines);
    });
    // These send the application events to the game and leave quit_ alone, so the "quit" event is
    // not the same as the "quit" command.
    AddCommand("app", [](const Json& r, Json&) {
        const std::string ev = RequireString(r, "event");
        if (ev == "pause") {
            Engine::Get().SendApplicationPause(true);
        } else if (ev == "resume") {
            Engine::Get().SendApplicationPause(false);
        } else if (ev == "quit") {
            Engine::Get().SendApplicationQuit();
        } else {
            throw Refused("unknown app event " + ev + " (pause, resume or quit)");
        }
    });
    // The client still gets its answer, since ServeLine writes it before it looks at quit_.
    AddCommand("quit", [this](const Json&, Json&) { quit_ = true; });
}

}  // namespace tl
