// autopilot: plays career levels through the automation driver with the controls a player has,
// and reports for each level and train the stars, experience points, coins, the time used
// against the allowance and the points lost to penalties.
//
//   autopilot [--level N]... [--train N]... [--policy careful|careless] [--levels DIR]...
//             [--themes DIR]... [--seed S] [--dt S] [--jobs J] [--json]
//
// Without --level it plays every level file of the game (and of the --levels folders); without
// --train, each of the five trains a player can own. Each run is a process of its own (the
// program starts itself again), up to J at a time. The exit status is 0 when the policy did
// what it should everywhere: careful runs complete every level with three stars within its
// allowance; careless runs lose a star, or fail, on every level from 3 on. It is 1 otherwise,
// and 2 for a mistake on the command line.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AutomationDriver.h"
#include "app/Registration.h"
#include "autopilot/LevelRun.h"
#include "core/GlobalVariables.h"
#include "data/levels/LevelFileReader.h"
#include "data/themes/ThemeCatalog.h"
#include "data/trains/TrainDescription.h"
#include "platform/storage/Assets.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/trains/TrainTemplates.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tl::autopilot::Policy;
using tl::autopilot::RunReport;

struct Settings {
    std::vector<int> levels;
    std::vector<int> trains;
    std::string policy = "careful";
    std::vector<fs::path> levelDirs;
    std::vector<fs::path> themeDirs;
    std::uint64_t seed = 7;
    double dt = 1.0 / 60.0;
    int jobs = 3;
    bool json = false;
    bool one = false;  // one run in this process (how the program starts itself)
    bool trace = false;
};

// The level files the game plays, by level number: the game's own, then those of each --levels
// folder, a later one replacing an earlier one with the same number, as the game registers them.
std::map<int, fs::path> LevelFiles(const Settings& s) {
    std::map<int, fs::path> files;
    std::vector<fs::path> folders{tl::Assets::Folder() / "levels"};
    folders.insert(folders.end(), s.levelDirs.begin(), s.levelDirs.end());
    for (const fs::path& folder : folders) {
        for (const fs::path& file : tl::LevelFileReader::ListFolder(folder)) {
            const tl::LevelFileReader::Result r = tl::LevelFileReader::Load(file);
            if (r.ok()) files[r.level->level.number] = file;
        }
    }
    return files;
}

// One level with one train, in this process.
RunReport PlayOne(const Settings& s, int level, int train) {
    RunReport failed;
    failed.level = level;
    failed.train = "Train_" + std::to_string(train);
    failed.policy = s.policy == "careless" ? Policy::Careless : Policy::Careful;

    char folderName[] = "/tmp/trackline-autopilot-XXXXXX";
    if (!::mkdtemp(folderName)) {
        failed.problem = "cannot make a data folder";
        return failed;
    }
    const fs::path data = folderName;
    tl::Options o;
    o.headless = true;
    o.automation = true;
    o.dataDir = data;
    o.levelDirs = s.levelDirs;
    o.themeDirs = s.themeDirs;
    o.seed = s.seed;
    o.dt = s.dt;
    o.scene = "Level" + std::to_string(level);
    RunReport report = failed;
    if (!tl::App::Start(o)) {
        report.problem = "the game did not start";
    } else {
        const auto files = LevelFiles(s);
        const auto path = files.find(level);
        const tl::LevelFileReader::Result file = path != files.end()
                                                     ? tl::LevelFileReader::Load(path->second)
                                                     : tl::LevelFileReader::Load(tl::Assets::Folder() / "levels" / ("Level" + std::to_string(level) + ".json"));
        if (!file.ok()) {
            report.problem = "the level file is refused";
            for (const auto& p : file.problems) report.problem += "; " + p.field + ": " + p.reason;
        } else {
            // A player who has been through the guided first level, driving the chosen train.
            tl::PlayerPrefs::SetInt("Qovra_TutorialDone", 1);
            tl::PlayerPrefs::SetInt("CurrentLevel_Playerpref", level);
            GlobalVariables::i_CurrentTrainSelected = train - 1;
            if (!tl::App::LoadFirstScene(o)) {
                report.problem = "the level's scene did not load";
            } else {
                tl::AutomationDriver driver(o.dt);
                tl::RegisterAutomationCommands(driver);
                driver.AllowWritesIn(data);
                tl::AutomationDriver::SetCurrent(&driver);
                const auto figures = tl::autopilot::TrainFigures::From(TrainDescriptionOf(train - 1));
                tl::autopilot::LevelRun run([&](const json& c) { return driver.Handle(c); }, *file.level, figures, failed.policy);
                if (s.trace) run.SetTrace(&std::cerr);
                report = run.Play(o.dt);
                tl::AutomationDriver::SetCurrent(nullptr);
            }
        }
        tl::App::Shutdown();
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return report;
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The same run in a process of its own: its one line of JSON.
RunReport PlayInChild(const std::string& self, const Settings& s, int level, int train) {
    std::string command = Quoted(self) + " --one --level " + std::to_string(level) + " --train " + std::to_string(train) +
                          " --policy " + s.policy + " --seed " + std::to_string(s.seed) + " --dt " + std::to_string(s.dt);
    for (const fs::path& dir : s.levelDirs) command += " --levels " + Quoted(dir.string());
    for (const fs::path& dir : s.themeDirs) command += " --themes " + Quoted(dir.string());
    RunReport failed;
    failed.level = level;
    failed.train = "Train_" + std::to_string(train);
    failed.policy = s.policy == "careless" ? Policy::Careless : Policy::Careful;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        failed.problem = "cannot start " + self;
        return failed;
    }
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = ::pclose(pipe);
    const auto start = out.rfind("{\"");
    if (start != std::string::npos) {
        const json j = json::parse(out.substr(start), nullptr, false);
        if (!j.is_discarded()) return RunReport::FromJson(j);
    }
    failed.problem = "the run ended without a report (status " + std::to_string(status) + ")";
    return failed;
}

// Whether a run did what its policy is for.
bool AsItShouldBe(const RunReport& r) {
    if (r.policy == Policy::Careful) return r.completed && r.stars == 3 && r.secondsUsed <= static_cast<float>(r.allowance);
    return r.level < 3 || !r.completed || r.stars < 3;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    CLI::App cli{"Plays career levels with the controls a player has and reports the stars, XP, coins and time."};
    cli.add_option("--level", s.levels, "A level number to play (default: every level file)");
    cli.add_option("--train", s.trains, "A train to drive, 1 to 5 (default: the five a player can own)")
        ->check(CLI::Range(1, 10));
    cli.add_option("--policy", s.policy, "careful (keeps every rule) or careless (full throttle, no horn, no signals)")
        ->check(CLI::IsMember({"careful", "careless"}));
    cli.add_option("--levels", s.levelDirs, "Extra folder of level files, as the game's --levels")->check(CLI::ExistingDirectory);
    cli.add_option("--themes", s.themeDirs, "Extra folder of theme files, as the game's --themes")->check(CLI::ExistingDirectory);
    cli.add_option("--seed", s.seed, "Seed of the game's random source (default 7)");
    cli.add_option("--dt", s.dt, "Frame time in seconds (default 1/60)")->check(CLI::Range(0.001, 0.1));
    cli.add_option("--jobs", s.jobs, "Runs at a time (default 3)")->check(CLI::Range(1, 64));
    cli.add_flag("--json", s.json, "One JSON object per run instead of a line for people");
    cli.add_flag("--trace", s.trace, "With --one: what the autopilot saw and did, once a second, on stderr");
    cli.add_flag("--one", s.one, "Play one level with one train in this process")->group("");
    CLI11_PARSE(cli, argc, argv);

    tl::Assets::SetFolder({});
    if (tl::Assets::Folder().empty()) {
        std::cerr << "autopilot: cannot find the game's assets\n";
        return 2;
    }
    if (s.one) {
        if (s.levels.size() != 1 || s.trains.size() != 1) {
            std::cerr << "autopilot: --one plays one --level with one --train\n";
            return 2;
        }
        std::cout << PlayOne(s, s.levels[0], s.trains[0]).ToJson().dump() << std::endl;
        return 0;
    }
    // The level files name their themes among those the game has.
    std::vector<fs::path> themes{tl::Assets::Folder() / "themes"};
    themes.insert(themes.end(), s.themeDirs.begin(), s.themeDirs.end());
    tl::ThemeCatalog::Load(themes);
    if (s.levels.empty())
        for (const auto& [number, file] : LevelFiles(s)) s.levels.push_back(number);
    if (s.trains.empty()) s.trains = {1, 2, 3, 4, 5};
    if (s.levels.empty()) {
        std::cerr << "autopilot: no level files to play\n";
        return 2;
    }

    std::error_code ec;
    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    std::vector<std::pair<int, int>> runs;
    for (int level : s.levels)
        for (int train : s.trains) runs.emplace_back(level, train);
    std::vector<RunReport> reports(runs.size());
    std::atomic<std::size_t> next{0};
    std::mutex print;
    auto worker = [&] {
        for (std::size_t i = next++; i < runs.size(); i = next++) {
            reports[i] = PlayInChild(self.empty() ? argv[0] : self, s, runs[i].first, runs[i].second);
            std::lock_guard lock(print);
            std::cout << (s.json ? reports[i].ToJson().dump() : reports[i].Line()) << std::endl;
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < std::min<int>(s.jobs, static_cast<int>(runs.size())); ++j) workers.emplace_back(worker);
    for (auto& w : workers) w.join();

    int wrong = 0;
    for (const RunReport& r : reports) wrong += AsItShouldBe(r) ? 0 : 1;
    if (!s.json) {
        std::cout << runs.size() << " runs, " << (runs.size() - wrong) << " as a " << s.policy << " driver's should be";
        std::cout << (wrong ? ", " + std::to_string(wrong) + " not" : std::string()) << '\n';
    }
    return wrong == 0 ? 0 : 1;
}
