/*
 * Loads WAV clips from one folder on demand and keeps both the loaded clips and the names that
 * failed in a registry. Get looks at those two first, then checks the name and reads the file, so
 * a failed name is not tried again until Clear, a change of folder or an Add under that name.
 */
#include "platform/audio/AudioClips.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/audio/WavFile.h"
#include "platform/scene/Log.h"

namespace tl {
namespace {

struct Registry {
    std::filesystem::path folder = "assets/sounds";
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::set<std::string> failed;  // logged once
};

// The registry is not deleted, so the clips it holds are not destroyed during exit.
Registry& R() {
    static Registry* registry = new Registry();
    return *registry;
}

// With no dots or slashes allowed, the path built in Get names a file directly in the folder.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

}  // namespace

void AudioClips::SetFolder(const std::filesystem::path& folder) {
    Registry& r = R();
    // Setting the same folder again keeps the clips, those from Add included; a different one
    // discards them.
    if (r.folder == folder) return;
    r.folder = folder;
    r.clips.clear();
    r.failed.clear();
}

const std::filesystem::path& AudioClips::Folder() { return R().folder; }

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& name) {
    Registry& r = R();
    if (auto it = r.clips.find(name); it != r.clips.end()) return it->second;
    if (r.failed.count(name)) return nullptr;
    if (!PlainName(name)) {
        r.failed.insert(name);
        Log::Warning("AudioClips: refused the sound name \"" + name + "\"");
        return nullptr;
    }
    std::string why;
    auto clip = WavFile::Load(r.folder / (name + ".wav"), name, &why);
    if (!clip) {
        r.failed.insert(name);
        Log::Warning("AudioClips: no sound " + name + " (" + why + ")");
        return nullptr;
    }
    r.clips[name] = clip;
    return clip;
}

void AudioClips::Add(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    Registry& r = R();
    r.failed.erase(clip->name());
    r.clips[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list.
    for (const auto& e : std::filesystem::directory_iterator(R().folder, ec)) {
        if (e.path().extension() == ".wav" && PlainName(e.path().stem().string())) names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void AudioClips::Clear() {
    R().clips.clear();
    R().failed.clear();
}

}  // namespace tl
