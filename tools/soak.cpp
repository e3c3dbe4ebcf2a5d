// Kills the game with SIGKILL at random moments and checks that it lost and damaged nothing.
//
//   soak [--runs N] [--seed S] [--game PROGRAM] [--data-dir DIR] [--max-delay-ms MS]
//
// Each run starts the game (headless, driven through the automation driver) on one data folder,
// reads back every value the runs before it wrote, then writes preference values as fast as the
// game answers until a random moment, when the game is killed; one run in five is killed while
// it is still starting. A write the game answered must be there after the restart; the one it
// was killed in the middle of may or may not be, but nothing else may differ. No file may have
// been set aside as damaged. A last start checks everything once more and quits cleanly.
//
// Exit status 0 when nothing was lost or damaged; 1 otherwise (the data folder is then kept).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

constexpr int kKeys = 24;

// One running copy of the game, spoken to over its stdin and stdout.
class Game {
public:
    Game(const fs::path& program, const fs::path& data, int seed) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, 2);
            const std::string p = program.string(), d = data.string(), s = std::to_string(seed);
            const char* argv[] = {p.c_str(), "--headless", "--automation", "--scene", "GameUI", "--seed", s.c_str(),
                                  "--data-dir", d.c_str(), nullptr};
            ::execv(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Game() { Kill(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Running() const { return pid_ > 0; }

    // Sends one request and waits for its answer until `deadline`; nothing when the deadline
    // came first or the game is gone.
    std::optional<Json> Ask(const Json& request, Clock::time_point deadline) {
        const std::string line = request.dump() + "\n";
        if (::write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return std::nullopt;
        for (;;) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                Json answer = Json::parse(buffer_.substr(0, nl), nullptr, false);
                buffer_.erase(0, nl + 1);
                return answer;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return std::nullopt;
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }

    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        Reap();
    }

    // The exit status after a quit, or -1.
    int Quit(Clock::time_point deadline) {
        if (!Ask({{"cmd", "quit"}}, deadline)) return -1;
        ::close(in_);
        in_ = -1;
        const int status = Reap();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int Reap() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
        in_ = out_ = -1;
        return status;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_;
};

std::string Key(int k) { return "soak." + std::to_string(k); }

// What the store must hold: for each key the last value the game acknowledged, and the one
// write the game was killed in the middle of.
struct Model {
    std::map<std::string, Json> acked;  // {"int": n} or {"string": s}
    std::optional<std::pair<std::string, Json>> inflight;
};

Json AsStored(const Json& answer) {
    if (answer.contains("int")) return {{"int", answer["int"]}};
    if (answer.contains("string")) return {{"string", answer["string"]}};
    return nullptr;
}

std::string Show(const Json& v) { return v.is_null() ? "nothing" : v.dump().substr(0, 80); }

// Reads every key back; appends what differs to `failures`.
bool Verify(Game& game, Model& model, int run, std::vector<std::string>& failures) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = Key(k);
        const auto answer = game.Ask({{"cmd", "pref"}, {"key", key}}, deadline);
        if (!answer || !answer->value("ok", false)) {
            failures.push_back("run " + std::to_string(run) + ": the game did not answer a read of " + key);
            return false;
        }
        const Json found = AsStored(*answer);
        const auto a = model.acked.find(key);
        const Json expected = a == model.acked.end() ? Json(nullptr) : a->second;
        const bool inflight = model.inflight && model.inflight->first == key;
        if (found == expected) continue;
        if (inflight && found == model.inflight->second) {
            model.acked[key] = found;  // the killed write had landed
            continue;
        }
        failures.push_back("run " + std::to_string(run) + ": " + key + " holds " + Show(found) + ", expected " +
                           Show(expected) + (inflight ? " or " + Show(model.inflight->second) : ""));
    }
    model.inflight.reset();
    return true;
}

std::vector<std::string> DamagedFiles(const fs::path& data) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data, ec)) {
        const std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) found.push_back(name);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1000;
    std::uint64_t seed = 1;
    fs::path program;
    fs::path data;
    int maxDelayMs = 600;
    CLI::App cli{"Kills the game at random moments and checks that its data survives."};
    cli.add_option("--runs", runs, "Number of kills")->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "Seed for the moments of the kills and the values written");
    cli.add_option("--game", program, "The game's program (default: the build's, beside tools/)");
    cli.add_option("--data-dir", data, "Data folder to use (default: a new temporary one)");
    cli.add_option("--max-delay-ms", maxDelayMs, "Longest a run writes before it is killed")->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);

    std::error_code ec;
    if (program.empty()) program = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "trackline";
    if (!fs::is_regular_file(program, ec)) {
        std::cerr << "soak: no game program at " << program.string() << " (use --game)\n";
        return 2;
    }
    bool ownFolder = false;
    if (data.empty()) {
        std::string pattern = (fs::temp_directory_path() / "trackline-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::cerr << "soak: cannot make a temporary folder\n";
            return 2;
        }
        data = pattern;
        ownFolder = true;
    }
    ::signal(SIGPIPE, SIG_IGN);  // a killed game's stdin is a closed pipe

    std::mt19937_64 random(seed);
    Model model;
    std::vector<std::string> failures;
    long long writes = 0;
    int kills = 0, startKills = 0;
    for (int run = 1; run <= runs && failures.empty(); ++run) {
        Game game(program, data, run);
        if (random() % 5 == 0) {
            // Killed while starting: opening, checking or recovering the store.
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
            game.Kill();
            ++kills;
            ++startKills;
            continue;
        }
        if (!Verify(game, model, run, failures)) break;
        const auto killAt = Clock::now() + std::chrono::milliseconds(random() % static_cast<unsigned>(maxDelayMs));
        for (int i = 0;; ++i) {
            const int k = static_cast<int>(random() % kKeys);
            const std::string key = Key(k);
            Json value, request = {{"cmd", "pref_set"}, {"key", key}};
            if (k % 2 == 0) {
                const int n = run * 100000 + i;
                request["int"] = n;
                value = {{"int", n}};
            } else {
                // Strings of every length up to a few pages, so writes span pages and the log.
                const std::string s = std::to_string(run) + "-" + std::to_string(i) + std::string(random() % 6000, 's');
                request["string"] = s;
                value = {{"string", s}};
            }
            model.inflight = {key, value};
            const auto answer = game.Ask(request, killAt);
            if (!answer) break;  // the moment has come, mid-write
            if (!answer->value("ok", false)) {
                failures.push_back("run " + std::to_string(run) + ": a write was refused: " + answer->dump());
                break;
            }
            model.acked[key] = value;
            model.inflight.reset();
            ++writes;
        }
        game.Kill();
        ++kills;
        if (const auto damaged = DamagedFiles(data); !damaged.empty()) {
            failures.push_back("run " + std::to_string(run) + ": set aside as damaged: " + damaged.front());
        }
    }
    if (failures.empty()) {
        Game last(program, data, runs + 1);
        if (Verify(last, model, runs + 1, failures)) {
            const int status = last.Quit(Clock::now() + std::chrono::seconds(60));
            if (status != 0) failures.push_back("the last run did not quit cleanly (status " + std::to_string(status) + ")");
        }
        if (const auto damaged = DamagedFiles(data); !damaged.empty()) {
            failures.push_back("set aside as damaged: " + damaged.front());
        }
    }

    std::cout << "soak: " << kills << " kills (" << startKills << " while starting), " << writes
              << " acknowledged writes, " << model.acked.size() << " keys checked after each restart: "
              << (failures.empty() ? "nothing lost, nothing damaged" : "FAILED") << '\n';
    for (const auto& f : failures) std::cout << "soak: " << f << '\n';
    if (!failures.empty()) {
        std::cout << "soak: the data folder is kept in " << data.string() << " (seed " << seed << ")\n";
        return 1;
    }
    if (ownFolder) fs::remove_all(data, ec);
    return 0;
}
