#pragma once

// What the cloud-save tests share: a data folder's local save over its GameData.dat, a store
// whose uploads can be held back (to let another device write in between), and a loop that
// plays game frames until a flow has settled.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/MainThreadQueue.h"
#include "platform/sdk/CloudStore.h"
#include "platform/storage/Files.h"
#include "progress/GameDataFile.h"
#include "services/cloud/CloudSave.h"
#include "services/cloud/LocalSaveSide.h"

namespace cloud_test {

// A data folder's save record: in memory once adopted, on disk as the game writes it.
class FolderSide : public LocalSaveSide {
public:
    explicit FolderSide(std::filesystem::path folder) : file_(folder / "GameData.dat") {}

    std::string Text() override {
        if (record_) return record_->ToJson();
        const auto bytes = tl::Files::ReadAll(file_);
        if (!bytes) return {};
        const auto decoded = GameDataFile::Decode(*bytes);
        return decoded.record ? decoded.record->ToJson() : std::string();
    }
    void Adopt(const GameData& record) override {
        record_ = record;
        ++adopted;
        tl::Files::WriteAtomically(file_, GameDataFile::Encode(record));
    }

    // Writes a record to the file as an earlier run would have.
    void Seed(const GameData& record) { tl::Files::WriteAtomically(file_, GameDataFile::Encode(record)); }
    // The file's bytes, or nothing.
    std::optional<std::string> FileBytes() const { return tl::Files::ReadAll(file_); }
    std::optional<GameData> OnDisk() const {
        const auto bytes = FileBytes();
        if (!bytes) return std::nullopt;
        return GameDataFile::Decode(*bytes).record;
    }

    int adopted = 0;

private:
    std::filesystem::path file_;
    std::optional<GameData> record_;
};

// Forwards to a store; while holding, uploads wait until Release.
class HoldingStore : public tl::CloudStore {
public:
    explicit HoldingStore(std::shared_ptr<tl::CloudStore> inner) : inner_(std::move(inner)) {}

    void Read(const std::string& name, ReadDone done) override { inner_->Read(name, std::move(done)); }
    void Write(const std::string& name, const std::string& data, const std::string& etag, WriteDone done) override {
        if (!holding) return inner_->Write(name, data, etag, std::move(done));
        held_.push_back([=, this, done = std::move(done)]() mutable { inner_->Write(name, data, etag, std::move(done)); });
    }
    std::string Describe() const override { return inner_->Describe(); }

    std::size_t Held() const { return held_.size(); }
    void Release() {
        holding = false;
        auto held = std::move(held_);
        for (auto& write : held) write();
    }

    bool holding = true;

private:
    std::shared_ptr<tl::CloudStore> inner_;
    std::vector<std::function<void()>> held_;
};

// Plays frames (the queue that carries the answers) until `done`, or fails after `seconds`.
inline bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        tl::MainThreadQueue::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Signs in: runs the flow until it has handed over and nothing is out any more.
inline bool SignIn(CloudSave& flow, double seconds = 10.0) {
    flow.OpenSavedGames(CloudSave::kSavedGameName);
    return RunUntil([&] { return flow.isInitialized && !flow.Busy(); }, seconds);
}

inline GameData Record(bool promo, bool rated, std::vector<std::string> games = {}, int version = 0) {
    GameData r;
    r.isPromoCodeApplied = promo;
    r.isRated = rated;
    r.miniMoregames = std::move(games);
    r.miniMoregamesVersion = version;
    return r;
}

}  // namespace cloud_test
