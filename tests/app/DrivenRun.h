#pragma once

// The real program driven headless through the automation driver on a data folder: the
// commands go in, one answer per command comes back (the quit added at the end answers too).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"

namespace app_test {

using Json = nlohmann::json;

inline std::vector<Json> Drive(const std::filesystem::path& data, std::vector<std::string> extraArgs,
                               const std::vector<Json>& commands) {
    ProgramRun run;
    run.args = {TRACKLINE_BINARY, "--headless", "--automation", "--seed", "3", "--data-dir", data.string()};
    run.args.insert(run.args.end(), extraArgs.begin(), extraArgs.end());
    for (const Json& c : commands) run.input += c.dump() + "\n";
    run.input += R"({"cmd":"quit"})" "\n";
    const ProgramResult r = Run(run);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> answers;
    for (const std::string& line : Lines(r.out)) answers.push_back(Json::parse(line));
    EXPECT_EQ(answers.size(), commands.size() + 1) << r.out;
    answers.resize(commands.size() + 1);
    return answers;
}

inline Json Wait(const Json& condition, double timeout) { return {{"cmd", "wait"}, {"for", condition}, {"timeout", timeout}}; }
inline Json Get(const std::string& path) { return {{"cmd", "get"}, {"path", path}}; }
inline Json Pref(const std::string& key) { return {{"cmd", "pref"}, {"key", key}}; }
inline Json Click(const std::string& name) { return {{"cmd", "click"}, {"name", name}}; }
inline Json Key(const std::string& key) { return {{"cmd", "key"}, {"key", key}}; }
inline Json Advance(double seconds) { return {{"cmd", "advance"}, {"seconds", seconds}}; }
// Whether a `log` command's answer holds a line containing `text`.
inline bool Logged(const Json& log, const std::string& text) {
    for (const auto& line : log["lines"])
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

}  // namespace app_test
