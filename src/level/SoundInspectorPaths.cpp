/*
 * Exposes the sound controller's players and clips, the listener volume and the audio system's
 * play history as named inspector paths. RegisterSoundInspectorPaths binds each path to a small
 * function and keeps no controller pointer. The controller and its player are looked up again at
 * each access, so the paths keep working when a scene change replaces them. Plain reads raise
 * NoValue when the controller or player is absent, while a clip that is not set reads as null.
 */
#include "level/SoundInspectorPaths.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "level/SoundController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/Inspector.h"

namespace {

using nlohmann::json;
using tl::Inspector;

// How many of the most recent plays Audio.plays answers.
constexpr std::size_t kPlaysShown = 64;

json ClipName(const std::shared_ptr<tl::AudioClip>& clip) { return clip ? json(clip->name()) : json(nullptr); }

// Turns a missing controller into NoValue carrying the requested path, so the read functions can
// use the returned reference without their own check.
SoundController& Controller(const std::string& path) {
    SoundController* c = SoundController::Instance();
    if (!c) throw Inspector::NoValue("no live instance for " + path);
    return *c;
}

// Fails in two distinct ways: no controller at all, or a controller whose player field is empty.
// The message tells them apart.
tl::AudioSource& PlayerAt(const std::string& path, tl::Ref<tl::AudioSource> SoundController::*field) {
    tl::AudioSource* p = (Controller(path).*field).get();
    if (!p) throw Inspector::NoValue("no player for " + path);
    return *p;
}

void PlayerPaths(const std::string& name, tl::Ref<tl::AudioSource> SoundController::*field) {
    const std::string base = "SoundController." + name + ".";
    // The path, field and getter are captured by value because the registered function runs long
    // after this call and its locals are gone.
    auto read = [field](const std::string& path, std::function<json(tl::AudioSource&)> get) {
        Inspector::Register(path, [path, field, get] { return get(PlayerAt(path, field)); });
    };
    read(base + "clip", [](tl::AudioSource& p) { return ClipName(p.clip); });
    read(base + "isPlaying", [](tl::AudioSource& p) { return json(p.isPlaying()); });
    // One-shots are listed apart from the clip path, since PlayOneShot is given its clip directly;
    // with none playing, the result is an empty array, not null.
    read(base + "oneShots", [](tl::AudioSource& p) {
        json names = json::array();
        for (const auto& clip : p.PlayingOneShots()) names.push_back(ClipName(clip));
        return names;
    });
    auto writable = [field](const std::string& path, auto member) {
        using T = std::remove_reference_t<decltype(std::declval<tl::AudioSource&>().*member)>;
        // T is the member's own type, float or bool for instance, deduced from the member pointer.
        // The function returns the address inside the live player, or null when the controller or
        // the player is missing, so a write lands on the real setting.
        Inspector::BindVia<T>(path, [field, member]() -> T* {
            SoundController* c = SoundController::Instance();
            tl::AudioSource* p = c ? (c->*field).get() : nullptr;
            return p ? &(p->*member) : nullptr;
        });
    };
    writable(base + "pitch", &tl::AudioSource::pitch);
    writable(base + "volume", &tl::AudioSource::volume);
    writable(base + "loop", &tl::AudioSource::loop);
}

void ClipPath(const std::string& name, std::shared_ptr<tl::AudioClip> SoundController::*field) {
    const std::string path = "SoundController." + name;
    Inspector::Register(path, [path, field] { return ClipName(Controller(path).*field); });
}

// A negative end time marks a play that has no end yet and is written as null, so a reader cannot
// take it for a moment in time.
json PlayJson(const tl::AudioPlay& p) {
    return json{{"player", p.player},   {"clip", p.clip},       {"oneShot", p.oneShot},
                {"start", p.startTime}, {"startFrame", p.startFrame},
                {"end", p.endTime < 0 ? json(nullptr) : json(p.endTime)},
                {"state", tl::EnumToString(p.end)},
                {"pitch", p.pitch},     {"volume", p.volume},   {"loop", p.loop}, {"paused", p.paused}};
}

}  // namespace

void RegisterSoundInspectorPaths() {
    PlayerPaths("_ButtonSource", &SoundController::_ButtonSource);
    PlayerPaths("_ButtonSource2", &SoundController::_ButtonSource2);
    PlayerPaths("_HornSource", &SoundController::_HornSource);
    PlayerPaths("_BreakSource", &SoundController::_BreakSource);
    PlayerPaths("_BGSource", &SoundController::_BGSource);
    PlayerPaths("_TrainSource", &SoundController::_TrainSource);
    PlayerPaths("_LevelFailed", &SoundController::_LevelFailed);
    PlayerPaths("_LevelCompleted", &SoundController::_LevelCompleted);
    PlayerPaths("_TrainCrash", &SoundController::_TrainCrash);

    ClipPath("_ButtonClick", &SoundController::_ButtonClick);
    ClipPath("_ButtonClick2", &SoundController::_ButtonClick2);
    ClipPath("_LFClip", &SoundController::_LFClip);
    ClipPath("_LCClip", &SoundController::_LCClip);
    ClipPath("TrainCrowd", &SoundController::TrainCrowd);
    ClipPath("TrainSlow", &SoundController::TrainSlow);
    ClipPath("TrainSpeed", &SoundController::TrainSpeed);
    ClipPath("Trainidle", &SoundController::Trainidle);

    Inspector::Register(
        "AudioListener.volume", [] { return json(tl::AudioListener::volume()); },
        [](const json& v) -> std::string {
            // The writer answers with an error text, and an empty string means success; a value of
            // the wrong type is refused before the volume is touched.
            if (!v.is_number()) return "expected a number";
            tl::AudioListener::SetVolume(v.get<float>());
            return {};
        });
    Inspector::Register("Audio.device", [] { return json(tl::Audio::DeviceName()); });
    Inspector::Register("Audio.plays", [] {
        const auto& plays = tl::Audio::Plays();
        json out = json::array();
        // The size is compared before subtracting because it is unsigned and would wrap round for
        // a short history. With 100 plays the answer holds indices 36 to 99, and with 10 it starts
        // at 0; the oldest comes first.
        const std::size_t from = plays.size() > kPlaysShown ? plays.size() - kPlaysShown : 0;
        for (std::size_t i = from; i < plays.size(); ++i) out.push_back(PlayJson(plays[i]));
        return out;
    });
}
