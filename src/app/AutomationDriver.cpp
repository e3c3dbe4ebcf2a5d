#include "app/AutomationDriver.h"

#include <cmath>
#include <iostream>

#include "core/GlobalVariables.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"

namespace tl {
namespace {
AutomationDriver* g_current = nullptr;

long long FramesFor(double seconds, double dt) {
    if (seconds <= 0.0) return 0;
    return static_cast<long long>(std::ceil(seconds / dt - 1e-9));
}
}  // namespace

AutomationDriver* AutomationDriver::Current() { return g_current; }
void AutomationDriver::SetCurrent(AutomationDriver* driver) { g_current = driver; }

AutomationDriver::AutomationDriver(double frameSeconds) : dt_(frameSeconds > 0.0 ? frameSeconds : 1.0 / 60.0) {
    AddBuiltins();
}

void AutomationDriver::AddCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

void AutomationDriver::AddCondition(const std::string& key, Condition condition) {
    conditions_[key] = std::move(condition);
}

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

void AutomationDriver::Step(long long frames) {
    for (long long i = 0; i < frames && !quit_; ++i) Engine::Get().Frame(dt_);
}

AutomationDriver::Json AutomationDriver::Handle(const Json& request) {
    Json answer = Json::object();
    try {
        if (!request.is_object()) throw Refused("a request must be a JSON object");
        const std::string name = RequireString(request, "cmd");
        auto it = commands_.find(name);
        if (it == commands_.end()) throw Refused("unknown command " + name);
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
        out += it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    out += '}';
    return out;
}

std::string AutomationDriver::HandleLine(const std::string& line) {
    Json request;
    try {
        request = Json::parse(line);
    } catch (const std::exception& e) {
        return Dump(Json{{"ok", false}, {"error", std::string("malformed request: ") + e.what()}});
    }
    return Dump(Handle(request));
}

int AutomationDriver::Serve(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << HandleLine(line) << '\n';
        out.flush();
    }
    return 0;
}

bool AutomationDriver::ConditionHolds(const Json& condition) {
    bool any = false;
    for (auto it = condition.begin(); it != condition.end(); ++it) {
        auto c = conditions_.find(it.key());
        if (c == conditions_.end()) continue;  // modifiers such as "equals" belong to another key
        any = true;
        if (!c->second(condition)) return false;
    }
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
    auto timeAnswer = [](Json& a) {
        a["frame"] = Time::frameCount();
        a["time"] = Time::time();
        a["realtime"] = Time::realtimeSinceStartup();
    };
    AddCommand("step", [this, timeAnswer](const Json& r, Json& a) {
        long long frames = 1;
        if (r.contains("frames")) {
            if (!r["frames"].is_number_integer() || r["frames"].get<long long>() < 0)
                throw Refused("\"frames\" must be a whole number of at least 0");
            frames = r["frames"].get<long long>();
        }
        Step(frames);
        timeAnswer(a);
    });
    AddCommand("advance", [this, timeAnswer](const Json& r, Json& a) {
        const Json& s = Require(r, "seconds");
        if (!s.is_number() || s.get<double>() < 0.0) throw Refused("\"seconds\" must be a number of at least 0");
        Step(FramesFor(s.get<double>(), dt_));
        timeAnswer(a);
    });
    AddCommand("wait", [this, timeAnswer](const Json& r, Json& a) {
        const Json& cond = Require(r, "for");
        if (!cond.is_object()) throw Refused("\"for\" must be an object");
        double timeout = 10.0;
        if (r.contains("timeout")) {
            if (!r["timeout"].is_number()) throw Refused("\"timeout\" must be a number");
            timeout = r["timeout"].get<double>();
        }
        const long long limit = FramesFor(timeout, dt_);
        long long waited = 0;
        while (!ConditionHolds(cond)) {
            if (waited >= limit || quit_) {
                throw Refused("timed out after " + FormatFloat(timeout) + " s waiting for " + cond.dump());
            }
            Step(1);
            ++waited;
        }
        a["frames"] = waited;
        timeAnswer(a);
    });
    AddCondition("state", [](const Json& c) {
        const Json& v = c["state"];
        if (v.is_string()) return EnumToString(GlobalVariables::mGameState) == v.get<std::string>();
        if (v.is_number_integer()) return static_cast<int>(GlobalVariables::mGameState) == v.get<int>();
        throw Refused("\"state\" must be a state name or number");
    });
    AddCondition("scene", [](const Json& c) {
        if (!c["scene"].is_string()) throw Refused("\"scene\" must be a string");
        return SceneManager::GetActiveScene().name == c["scene"].get<std::string>() && !SceneManager::loadPending();
    });
    AddCondition("log", [](const Json& c) {
        if (!c["log"].is_string()) throw Refused("\"log\" must be a string");
        std::size_t since = 0;
        if (c.contains("since") && c["since"].is_number_unsigned()) since = c["since"].get<std::size_t>();
        return Log::Contains(c["log"].get<std::string>(), since);
    });
    AddCommand("get", [](const Json& r, Json& a) {
        const auto result = Inspector::Get(RequireString(r, "path"));
        if (!result.ok) throw Refused(result.error);
        a["value"] = result.value;
    });
    AddCommand("set", [](const Json& r, Json& a) {
        const auto result = Inspector::Set(RequireString(r, "path"), Require(r, "value"));
        if (!result.ok) throw Refused(result.error);
        a["value"] = result.value;
    });
    AddCommand("paths", [](const Json& r, Json& a) {
        a["paths"] = Inspector::Paths(r.value("prefix", std::string()));
    });
    AddCommand("pref", [](const Json& r, Json& a) {
        const std::string key = RequireString(r, "key");
        switch (PlayerPrefs::KindOf(key)) {
            case PlayerPrefs::Kind::Int: a["int"] = PlayerPrefs::GetInt(key); break;
            case PlayerPrefs::Kind::Float: a["float"] = PlayerPrefs::GetFloat(key); break;
            case PlayerPrefs::Kind::String: a["string"] = PlayerPrefs::GetString(key); break;
            case PlayerPrefs::Kind::Missing: a["missing"] = true; break;
        }
    });
    AddCommand("pref_set", [](const Json& r, Json& a) {
        const std::string key = RequireString(r, "key");
        if (r.contains("int")) {
            if (!r["int"].is_number_integer()) throw Refused("\"int\" must be a whole number");
            const long long v = r["int"].get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) throw Refused("\"int\" is out of range");
            PlayerPrefs::SetInt(key, static_cast<int>(v));
        } else if (r.contains("float")) {
            if (!r["float"].is_number()) throw Refused("\"float\" must be a number");
            PlayerPrefs::SetFloat(key, r["float"].get<float>());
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
        auto lines = Log::Lines(since);
        a["next"] = since + lines.size();
        if (since > Log::LineCount()) a["next"] = Log::LineCount();
        a["lines"] = std::move(lines);
    });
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
    AddCommand("quit", [this](const Json&, Json&) { quit_ = true; });
}

}  // namespace tl
