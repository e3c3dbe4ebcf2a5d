#pragma once

// The fuzz targets: one function per reader of outside input, each taking any bytes and
// returning 0. A target aborts when its reader breaks a promise (an answer that is not one
// line of JSON, a value outside its range, a record that does not read back as written); the
// sanitizers catch the rest. libFuzzer drives them through LibFuzzerMain.cpp (scripts/fuzz),
// and the test suite replays every input kept under tests/fuzz/ through the same functions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tl::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string name;  // also its folder under tests/fuzz/ and the program fuzz_<name>
    Entry run = nullptr;
};

int LevelFile(const std::uint8_t* data, std::size_t size);
int SaveData(const std::uint8_t* data, std::size_t size);
int TrainTemplate(const std::uint8_t* data, std::size_t size);
int DriverCommand(const std::uint8_t* data, std::size_t size);

const std::vector<Target>& Targets();
// nullptr for an unknown name.
Entry Find(const std::string& name);

// What a fuzzing process needs once before the first input: a private data folder and a
// preference store in it, and a smaller log buffer. (The test suite has its own.)
void SetUpProcess();

}  // namespace tl::fuzz
