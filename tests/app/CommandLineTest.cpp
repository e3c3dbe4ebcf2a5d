// Mistakes on the command line are told on stderr with a nonzero exit, before anything starts;
// nobody should have to read the log to learn their --levels folder was refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// One row of the table: args go on the end of a shared command line, and says need only occur
// somewhere in stderr. The loop reads args[0] to decide how to build that line, so args must never
// be empty.
struct BadLine {
    const char* what;
    std::vector<std::string> args;
    std::string says;  // on stderr
};

TEST(CommandLine, MistakesAreToldOnStderrWithANonzeroExit) {
    test_support::TempFolder temp("trackline-cli");
    const fs::path refused = temp / "refused";
    fs::create_directories(refused);
    // This parses as JSON, so the refusal expected below must come from what the level holds and
    // not from its syntax.
    std::ofstream(refused / "Level7.json") << R"({"format": 1, "level": {"_LevelNo": 7}})";
    fs::create_directories(temp / "empty");
    fs::create_directories(temp / "refused-themes");
    std::ofstream(temp / "refused-themes" / "heather.json") << R"({"format": 1, "sky": {}})";
    std::ofstream(temp / "a-file") << "not a folder";
    fs::create_directories(temp / "no-trains" / "levels");
    fs::create_directories(temp / "no-trains" / "sounds");
    // A damaged install: one train template of ten.
    const fs::path source = fs::path(TRACKLINE_SOURCE_DIR) / "assets";
    fs::create_directories(temp / "one-train" / "trains");
    // Levels, themes and sounds are linked in whole, so the trains folder is the only incomplete
    // one. With just Train_1.json copied, the first template to be missed is Train_2.json, which
    // the case expects by name.
    for (const char* folder : {"levels", "themes", "sounds"}) fs::create_directory_symlink(source / folder, temp / "one-train" / folder);
    fs::copy_file(source / "trains" / "Train_1.json", temp / "one-train" / "trains" / "Train_1.json");

    const std::string file = (temp / "a-file").string();
    // The last row passes only --offscreen, because the shared command line already carries
    // --headless and the pair makes the conflict.
    const BadLine cases[] = {
        {"a missing --levels folder", {"--levels", (temp / "nowhere").string()}, "does not exist"},
        {"a refused level file", {"--levels", refused.string()}, "Level7.json: level refused"},
        {"a --levels folder without levels", {"--levels", (temp / "empty").string()}, "holds no level files"},
        {"--levels naming a file", {"--levels", file}, "is not a folder"},
        {"a missing --themes folder", {"--themes", (temp / "nowhere").string()}, "does not exist"},
        {"a refused theme file", {"--themes", (temp / "refused-themes").string()}, "heather.json: theme refused"},
        {"a --themes folder without themes", {"--themes", (temp / "empty").string()}, "holds no theme files"},
        {"--data-dir naming a file", {"--data-dir", file}, "--data-dir " + file + " is not a folder"},
        {"a missing --assets folder", {"--assets", (temp / "nowhere").string()}, "does not exist"},
        {"--assets without train templates", {"--assets", (temp / "no-trains").string()}, "trains/ is missing"},
        {"--assets missing a train template", {"--assets", (temp / "one-train").string()}, "trains/Train_2.json is missing"},
        {"--output-dir naming a file", {"--output-dir", file}, "is not a folder"},
        {"a frame time that is not a number", {"--dt", "nan"}, "--dt"},
        {"a frame time of zero", {"--dt", "0"}, "--dt"},
        {"a negative frame count", {"--frames", "-5"}, "--frames"},
        {"both --headless and --offscreen", {"--offscreen"}, "drop --headless to render without a window"},
    };
    for (const BadLine& c : cases) {
        app_test::ProgramRun run;
        run.args = {TRACKLINE_BINARY, "--headless", "--scene", "GameUI", "--data-dir", (temp / "data").string()};
        // Keeps the program, --headless, --scene and GameUI, cutting the default --data-dir and
        // its folder, so the option appears once and with the bad value.
        if (c.args[0] == "--data-dir") run.args.resize(4);
        run.args.insert(run.args.end(), c.args.begin(), c.args.end());
        // One frame makes a run that wrongly accepts its arguments end by itself and show up as a
        // zero exit. The --frames case goes without, so that -5 is the only count given.
        if (c.args[0] != "--frames") run.args.insert(run.args.end(), {"--frames", "1"});
        run.timeoutSeconds = 30;
        const app_test::ProgramResult r = app_test::Run(run);
        EXPECT_FALSE(r.timedOut) << c.what;
        EXPECT_NE(r.exitCode, 0) << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        // Empty stdout shows that the complaint went to stderr alone.
        EXPECT_EQ(r.out, "") << c.what;
    }

    // The same command line with sound values starts and ends well.
    app_test::ProgramRun good;
    // Guards the table against passing for the wrong reason: if the shared arguments were
    // themselves refused, every case above would still exit nonzero, but this run would fail.
    good.args = {TRACKLINE_BINARY, "--headless", "--scene", "GameUI", "--frames", "1", "--data-dir",
                 (temp / "data").string(), "--levels", TRACKLINE_FIXTURE_DIR "/levels", "--output-dir", temp.path().string()};
    const app_test::ProgramResult r = app_test::Run(good);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Even a warning on stderr fails this, so a sound command line has to be silent there.
    EXPECT_EQ(r.err, "");
}

}  // namespace
