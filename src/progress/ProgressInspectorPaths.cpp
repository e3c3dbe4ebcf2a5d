/*
 * Connects inspector paths to the live progress objects through functions that look the object up
 * when called, so no instance has to exist at registration. Plain fields are reached by pointer,
 * or null while their owner is missing. The coin balance and the whole save record have their own
 * read and write functions, because one sits in the preference store and the other is exchanged as
 * JSON. Writing the record here changes it in memory only.
 */
#include "progress/ProgressInspectorPaths.h"

#include <functional>
#include <string>
#include <vector>

#include "core/PreferenceKeys.h"
#include "platform/scene/Inspector.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GameDataHandler.h"
#include "progress/GameManager.h"

namespace {

using nlohmann::json;
using tl::Inspector;

// The lambda captures just the member pointer and asks for the instance on each call, so it holds
// no address inside a manager that has since been destroyed.
template <class T>
void ManagerField(const std::string& field, T GameManager::*member) {
    Inspector::BindVia<T>("GameManager." + field, [member]() -> T* {
        GameManager* m = GameManager::Instance();
        return m ? &(m->*member) : nullptr;
    });
}

// The fields of the record in use; nothing to reach while no record is loaded.
template <class T>
void RecordField(const std::string& field, T GameData::*member) {
    Inspector::BindVia<T>("GameData." + field, [member]() -> T* {
        GameDataHandler* h = GameDataHandler::Instance();
        return h && h->GameData ? &(*h->GameData.*member) : nullptr;
    });
}

}  // namespace

void RegisterProgressInspectorPaths() {
    ManagerField("TRAINS", &GameManager::TRAINS);
    ManagerField("allTrainIDs", &GameManager::allTrainIDs);
    ManagerField("currentTrainIDs", &GameManager::currentTrainIDs);
    ManagerField("isCharaterAnimationEnable", &GameManager::isCharaterAnimationEnable);
    // The balance lives in the preference store; setting it writes the store.
    Inspector::Register(
        "GameManager.totalCoins",
        [] {
            GameManager* m = GameManager::Instance();
            // A missing manager is reported as no value, because an absent balance already reads
            // as 0 coins.
            if (!m) throw Inspector::NoValue("no live instance for GameManager.totalCoins");
            return json(m->totalCoins());
        },
        [](const json& v) -> std::string {
            int coins = 0;
            std::string why = Inspector::FromJson(v, coins);
            // An empty reason means the conversion worked; otherwise the stored balance stays as
            // it was and the reason goes back to the caller. No live manager is needed for this
            // write.
            if (why.empty()) tl::PlayerPrefs::SetInt(PreferenceKeys::Coins, coins);
            return why;
        });

    Inspector::Register(
        "GameDataHandler.GameData",
        [] {
            GameDataHandler* h = GameDataHandler::Instance();
            if (!h) throw Inspector::NoValue("no live instance for GameDataHandler.GameData");
            // ToJson gives text, so it is parsed again to return an object and not one long
            // string. A handler with no record reads as null, while a missing handler throws.
            return h->GameData ? json::parse(h->GameData->ToJson()) : json(nullptr);
        },
        [](const json& v) -> std::string {
            GameDataHandler* h = GameDataHandler::Instance();
            if (!h) return "no live instance for GameDataHandler.GameData";
            // Null mirrors what the getter returns for no record: setting it drops the record, and
            // the "GameData." paths then reach nothing.
            if (v.is_null()) {
                h->GameData.reset();
                return {};
            }
            // Decoded into a local first, so a value that is not a record leaves the loaded one in
            // place.
            auto record = GameData::FromJson(v.dump());
            if (!record) return "expected a save-data object";
            h->GameData = std::move(record);
            return {};
        });
    // Needs only the handler, so this path can be reached even while no record is loaded.
    Inspector::BindVia<std::string>("GameDataHandler.localGameDataPath", [] {
        GameDataHandler* h = GameDataHandler::Instance();
        return h ? &h->localGameDataPath : nullptr;
    });

    RecordField("isPromoCodeApplied", &GameData::isPromoCodeApplied);
    RecordField("isRated", &GameData::isRated);
    RecordField("miniMoregames", &GameData::miniMoregames);
    RecordField("miniMoregamesVersion", &GameData::miniMoregamesVersion);
}
