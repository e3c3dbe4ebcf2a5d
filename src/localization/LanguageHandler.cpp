/*
 * Keeps the chosen column in PlayerPrefs, takes texts from TextReader's table and pushes them to
 * the registered listeners. The SetLanguageIndex overloads all end in UpdateLanguageText, which
 * looks up each listener's key and hands over the result. isSceneLoading starts true and is raised
 * again by a scene unload; while it is set and a handler lives, AddObserver only registers, and
 * the scene-loaded callback fills the waiting listeners in one pass.
 */
#include "localization/LanguageHandler.h"

#include <algorithm>
#include <cctype>

#include "localization/TextReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/DeviceLanguage.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

// A scene's broadcast is only worth waiting for while a live handler will send it.
bool WaitForBroadcast() { return LanguageHandler::isSceneLoading && LanguageHandler::HasInstance(); }

// toupper is undefined for negative values, hence the cast through unsigned char. It works byte by
// byte, so it does not convert multi-byte letters as whole characters.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int LanguageHandler::currentLanguageIndex() { return tl::PlayerPrefs::GetInt(kLanguageIndexKey, 0); }

void LanguageHandler::SetCurrentLanguageIndex(int index) { tl::PlayerPrefs::SetInt(kLanguageIndexKey, index); }

int LanguageHandler::CurrentColumn() {
    const int index = currentLanguageIndex();
    const int count = static_cast<int>(Localization::TextReader::Languages().size());
    // With 3 columns a stored 5 reads as 0, though the preference keeps 5. An empty table also
    // gives 0, so callers test for that before indexing.
    return index >= 0 && index < count ? index : 0;
}

std::string LanguageHandler::GetCurrentLanguageText(const std::string& key) {
    const auto& languages = Localization::TextReader::Languages();
    if (languages.empty()) return {};
    return languages[static_cast<std::size_t>(CurrentColumn())].ValueOfKey(key);
}

std::string LanguageHandler::Format(const std::string& key, std::initializer_list<std::string> values) {
    std::string text = GetCurrentLanguageText(key);
    std::size_t i = 0;
    for (const std::string& value : values) {
        const std::string place = "{" + std::to_string(i++) + "}";
        // The search resumes behind the inserted value, so a value containing its own place cannot
        // loop forever. "Level {0}" with "7" is found at 6, becomes "Level 7", and the search goes
        // on from 7.
        for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + value.size())) {
            text.replace(at, place.size(), value);
        }
    }
    return text;
}

std::vector<std::string> LanguageHandler::LanguageNames() {
    std::vector<std::string> names;
    for (const auto& l : Localization::TextReader::Languages()) names.push_back(l.name);
    return names;
}

// The index is stored unchecked; CurrentColumn guards the range on reading.
void LanguageHandler::SetLanguageIndex(int index) {
    SetCurrentLanguageIndex(index);
    UpdateLanguageText();
}

void LanguageHandler::SetLanguageIndex(const std::string& name) {
    const std::string wanted = Upper(name);
    const auto& languages = Localization::TextReader::Languages();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // Table names are already upper case, so only the wanted name is converted. An empty name,
        // as from an unknown device language, matches no column.
        if (!wanted.empty() && languages[i].name == wanted) {
            SetCurrentLanguageIndex(static_cast<int>(i));
            break;
        }
    }
    UpdateLanguageText();
}

void LanguageHandler::SetLanguageIndex() {
    // A device language the table lacks stores nothing, so the key stays absent and the next start
    // asks the device again.
    if (tl::PlayerPrefs::HasKey(kLanguageIndexKey)) {
        UpdateLanguageText();
        return;
    }
    const std::string device = tl::DeviceLanguage::Name();
    tl::Log::Info("Localization: device language " + (device.empty() ? std::string("unknown") : device));
    SetLanguageIndex(device);
}

void LanguageHandler::UpdateLanguageText() {
    // An observer's text may wake or put to sleep others: walk a copy, skipping the ones gone.
    const std::vector<LanguageListener*> now = observers;
    for (LanguageListener* o : now) {
        // Only the address is compared, so a listener removed during the walk is never
        // dereferenced.
        if (std::find(observers.begin(), observers.end(), o) == observers.end()) continue;
        o->OnLanguageChanged(GetCurrentLanguageText(o->ObservedKey()));
    }
}

void LanguageHandler::AddObserver(LanguageListener* observer) {
    // Adding a listener twice keeps one entry, but outside a scene load it still receives its text
    // again.
    if (std::find(observers.begin(), observers.end(), observer) == observers.end()) observers.push_back(observer);
    // One given its key only after it woke (made outside a scene build) is filled by Bind.
    if (!WaitForBroadcast() && !observer->ObservedKey().empty())
        observer->OnLanguageChanged(GetCurrentLanguageText(observer->ObservedKey()));
}

void LanguageHandler::RemoveObserver(LanguageListener* observer) { std::erase(observers, observer); }

void LanguageHandler::EnsureCreated() {
    if (Instance()) return;
    tl::GameObject* object = tl::GameObject::Create(kObjectName);
    tl::DontDestroyOnLoad(object);
    // The reader goes on first; the handler's Start already looks up texts in its table.
    object->AddComponent<Localization::TextReader>();
    object->AddComponent<LanguageHandler>();
}

void LanguageHandler::Awake() { SetInstance(this); }

void LanguageHandler::OnEnable() {
    // The callbacks touch only static state; their ids are kept so that OnDisable can remove them.
    unloadedListener_ = tl::SceneManager::AddSceneUnloaded([](const tl::Scene&) { isSceneLoading = true; });
    loadedListener_ = tl::SceneManager::AddSceneLoaded([](const tl::Scene&) {
        UpdateLanguageText();
        isSceneLoading = false;
    });
}

void LanguageHandler::Start() { SetLanguageIndex(); }

void LanguageHandler::OnDisable() {
    tl::SceneManager::RemoveListener(loadedListener_);
    tl::SceneManager::RemoveListener(unloadedListener_);
    loadedListener_ = unloadedListener_ = -1;
}

void LanguageHandler::OnDestroy() {
    // Clears the slot only for its own registration, so destroying a second handler leaves the
    // registered one in place.
    if (_instance.get() == this) _instance = {};
    // Without a handler nobody sends a scene's broadcast: observers made from now on are
    // filled at once.
    isSceneLoading = false;
}
