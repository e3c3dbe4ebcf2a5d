/*
 * Checks the command line, brings the process-wide services up in a fixed order, runs the game
 * without a window and closes the services again. Start has to succeed first, because
 * LoadFirstScene looks its scene up among those Start registered, and the stores must be open
 * before a frame runs. RunHeadless then either hands control to an automation driver, which runs
 * frames on request, or runs frames itself until a limit, a quit request or a stop signal. Both
 * ways end in Shutdown. Apart from g_options, the state lives in the services themselves, so the
 * order of calls matters more than any object here.
 */
#include "app/App.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <system_error>

#include "app/AutomationDriver.h"
#include "app/Registration.h"
#include "app/SaveNotice.h"
#include "app/StopSignal.h"
#include "core/GlobalVariables.h"
#include "data/levels/LevelFileReader.h"
#include "data/themes/ThemeCatalog.h"
#include "data/themes/ThemeFileReader.h"
#include "platform/UrlOpener.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/AppData.h"
#include "platform/storage/Assets.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/menus/MenuScenes.h"
#include "scenes/trains/TrainTemplates.h"
#include "services/ServicesConfig.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetworkPacing.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

// Start's copy of the options, which options() hands out; until Start runs it holds the defaults.
Options g_options;

// The separator goes in only once there is text before it, so "a" and "b" with "; " give "a; b"
// and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : between) + p;
    return out;
}

// Whatever keeps `folder` from being the game's assets, the train templates included.
std::vector<std::string> AssetProblems(const fs::path& folder) {
    // The train templates are looked for only once the folder passes the general check, so a wrong
    // folder is not also reported as lacking each template.
    std::vector<std::string> problems = Assets::Problems(folder);
    if (problems.empty()) {
        for (const auto& file : MissingTrainTemplates(folder / "trains")) problems.push_back("trains/" + file + " is missing");
    }
    return problems;
}

}  // namespace

const Options& App::options() { return g_options; }

// Problems are collected rather than ending the check at the first, so one run can report faults
// in several options. A missing data folder is created here, and the theme catalog is loaded,
// because the level files are read against it.
bool App::CheckOptions(const Options& o, std::ostream& err) {
    bool ok = true;
    auto problem = [&](const std::string& text) {
        err << "trackline: " << text << '\n';
        ok = false;
    };
    // The filesystem calls below take this error code so that a failure becomes a printed problem
    // or a plain false instead of an exception.
    std::error_code ec;
    if (!o.dataDir.empty()) {
        const std::string name = "--data-dir " + o.dataDir.string();
        if (fs::exists(o.dataDir, ec)) {
            if (!fs::is_directory(o.dataDir, ec)) problem(name + " is not a folder");
        } else if (!fs::create_directories(o.dataDir, ec) && ec) {
            // create_directories also answers false when there was nothing new to create, so only
            // a set error code counts as failure.
            problem(name + " cannot be created: " + ec.message());
        }
    }
    if (!o.assetDir.empty()) {
        if (const auto problems = AssetProblems(o.assetDir); !problems.empty()) {
            problem("--assets " + o.assetDir.string() + " is not the game's assets: " + Joined(problems, "; "));
        }
    }
    // Every file of an extra folder must be taken; `load` answers a file's problems.
    auto checkFolder = [&](const std::string& option, const fs::path& folder, const char* kind, auto load) {
        const std::string name = option + " " + folder.string();
        // Without a readable folder there is nothing to list, so these two cases leave the lambda
        // at once; the return passes on problem's void result.
        if (!fs::exists(folder, ec)) return problem(name + " does not exist");
        if (!fs::is_directory(folder, ec)) return problem(name + " is not a folder");
        const auto files = ListJsonFiles(folder);
        if (files.empty()) problem(name + " holds no " + kind + " files (*.json)");
        for (const fs::path& file : files) {
            const FileProblems problems = load(file);
            if (problems.empty()) continue;
            // Each problem of a file gets its own line, and a closing line then says that the file
            // as a whole was refused.
            for (const FileProblem& p : problems) problem(p.Format(file.string()));
            problem(file.string() + ": " + kind + " refused");
        }
    };
    // Levels name their theme among those loaded: the themes first, as the game reads them.
    std::vector<fs::path> themeFolders{(o.assetDir.empty() ? Assets::Folder() : o.assetDir) / "themes"};
    // The game's own themes stand first in the list, and the extra folders follow in the order
    // they were given.
    for (const fs::path& folder : o.themeDirs) {
        checkFolder("--themes", folder, "theme", [](const fs::path& file) { return ThemeFileReader::Load(file).problems; });
        themeFolders.push_back(folder);
    }
    ThemeCatalog::Load(themeFolders);
    for (const fs::path& folder : o.levelDirs)
        checkFolder("--levels", folder, "level", [](const fs::path& file) { return LevelFileReader::Load(file).problems; });
    for (const fs::path& folder : o.outputDirs) {
        if (!fs::is_directory(folder, ec)) problem("--output-dir " + folder.string() + " is not a folder");
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(o.dt >= 0.0001 && o.dt <= 1.0)) problem("--dt must be from 0.0001 to 1 second");
    // -1 is let through because RunHeadless takes a negative count to mean no limit.
    if (o.frames < -1) problem("--frames must be 0 or more");
    return ok;
}

// The order is binding: options are checked before any store opens, the data folder is chosen
// before the log, preferences and service settings take their paths from it, and scenes are
// registered only after the assets are known to be complete.
bool App::Start(const Options& options) {
    g_options = options;
    if (!CheckOptions(options, std::cerr)) return false;
    // From here on a signal only asks: the loops stop between frames and close the stores.
    StopSignal::Install();
    Assets::SetFolder(options.assetDir);
    const fs::path& assets = Assets::Folder();
    if (assets.empty()) {
        std::vector<std::string> looked;
        for (const auto& c : Assets::Candidates()) looked.push_back(c.string());
        std::cerr << "trackline: cannot find the game's assets (looked in " << Joined(looked, ", ")
                  << "); start it with --assets FOLDER\n";
        return false;
    }
    // CheckOptions examined the assets only if --assets named a folder; this covers a folder that
    // was found without the option.
    if (const auto problems = AssetProblems(assets); !problems.empty()) {
        std::cerr << "trackline: the game's assets in " << assets.string() << " are incomplete: "
                  << Joined(problems, "; ") << '\n';
        return false;
    }

    Log::SetVerbose(options.verbose);
    // This must come before AppData::Folder() is read below, or the log and the preferences would
    // not open in the folder the player asked for.
    if (!options.dataDir.empty()) AppData::SetFolder(options.dataDir);
    const auto& folder = AppData::Folder();
    Log::SetFile(folder / "trackline.log");
    PlayerPrefs::Open(folder / "prefs.sqlite3");
    ServicesConfig::Configure(folder, options.configUrl, options.timeUrl, TRACKLINE_VERSION, options.cloudUrl);
    NetworkPacing::Enable(options.headless || options.offscreen);

    // A given seed is used as it is, 0 included, since only an absent value falls back; the
    // fallback is the steady clock's tick count, which differs from run to run.
    const std::uint64_t seed = options.seed.value_or(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::InitState(seed);

    // Runs without a display stay silent; the silent device still records what played.
    Audio::Init(options.headless || options.offscreen || options.trainTest);
    // The same runs record the web pages they would open instead of starting a browser.
    UrlOpener::SetRecording(options.headless || options.offscreen || options.trainTest);
    RegisterEverything(assets, options.levelDirs, options.themeDirs);
    // A run started straight in a level plays it as the career would, with its guided first
    // level; otherwise the mode selection decides.
    if (options.scene.rfind("Level", 0) == 0) GlobalVariables::isSinglePlayerMode = true;
    SaveNotice::Install();
    Log::Info("Trackline started (data folder " + folder.string() + ", assets " + assets.string() + ")");
    return true;
}

// Needs the scenes that Start registers. The name is checked before CreateRunObjects, so a
// misspelt scene is refused with the list of known ones and without the run's objects having been
// made.
bool App::LoadFirstScene(const Options& options) {
    const std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
    if (!SceneManager::Has(first)) {
        std::cerr << "trackline: no scene named \"" << first << "\". Known scenes:";
        for (const auto& n : SceneManager::Names()) std::cerr << ' ' << n;
        std::cerr << '\n';
        return false;
    }
    // Whatever the first scene, the run's own objects come first: the progress is seeded
    // once, and saved, in every run.
    CreateRunObjects();
    return SceneManager::LoadSceneNow(first);
}

// Commands and writable folders are set up before the first request is read. The data folder is
// added in every case, so the driver's list of allowed folders is not empty and its write check
// applies even without --output-dir.
int App::ServeAutomation(const Options& options, AutomationDriver& driver) {
    RegisterAutomationCommands(driver);
    driver.AllowWritesIn(AppData::Folder());
    for (const auto& folder : options.outputDirs) driver.AllowWritesIn(folder);
    AutomationDriver::SetCurrent(&driver);
    const int code = driver.Serve(STDIN_FILENO, std::cout);
    // The driver belongs to the caller and may be destroyed as soon as this returns, as
    // RunHeadless's local one is, so the shared pointer must not outlast the serving.
    AutomationDriver::SetCurrent(nullptr);
    return code;
}

// Returns 2 when the first scene cannot be loaded; otherwise the code comes from StopSignal,
// either directly or through the driver's Serve.
int App::RunHeadless(const Options& options) {
    if (!LoadFirstScene(options)) return 2;
    int code = 0;
    if (options.automation) {
        AutomationDriver driver(options.dt);
        code = ServeAutomation(options, driver);
    } else {
        // A count of 3 runs frames 0, 1 and 2, a count of 0 runs none, and a negative one goes on
        // until the check inside breaks the loop.
        for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            if (StopSignal::Requested() || Engine::Get().quitRequested()) break;
            Engine::Get().Frame(options.dt);
        }
        code = StopSignal::ExitCode();
    }
    Shutdown();
    return code;
}

// The quit event goes out first, while the preference store is still open, so that handlers can
// still save. The preferences close after the network and audio are shut down, and the log file is
// let go last so that the closing message reaches it.
void App::Shutdown() {
    Engine::Get().SendApplicationQuit();
    HttpClient::ShutdownShared();
    Audio::Shutdown();
    Log::Info("Trackline stopped");
    PlayerPrefs::Close();
    Log::SetFile({});
}

}  // namespace tl
