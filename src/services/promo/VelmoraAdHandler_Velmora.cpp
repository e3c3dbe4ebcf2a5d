/*
 * Downloads promotional pictures to local files and records what was fetched in the preferences or
 * the save data, so a later start can skip work already done. The start-up menu ad, the promoted
 * games' slides and icons, and the exit page picture are separate jobs over the same settings,
 * download and picture helpers. Results arrive through callbacks, which test their reference to
 * the handler before touching its fields. MiniMoreGamesWanted compares against the version that
 * DownloadMiniMoreGames saves, so the two have to be changed together.
 */
#include "services/promo/VelmoraAdHandler_Velmora.h"

#include <memory>
#include <vector>

#include "platform/net/MainThreadQueue.h"
#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GameDataHandler.h"
#include "services/CommonData.h"
#include "services/BaseData.h"
#include "services/ServerTime.h"
#include "services/StartupChain.h"
#include "services/promo/PromoDownloads.h"
#include "services/promo/PromoPictures.h"
#include "services/promo/PromoSettings.h"

namespace {

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year. 1970-01-01 becomes year 1969: era 4, yoe 369, doy 306, doe 135080, and 584388
    // + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Integer division truncates toward zero, so a negative year is shifted by 399 to round down:
    // year -1 gives era -1 and yoe 399, keeping yoe within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Counts days from 1 March: 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Prefers the start-up chain's clock and falls back to the device's when there is no chain.
DateTime Today() {
    StartupChain* chain = StartupChain::HasInstance() ? StartupChain::Instance() : nullptr;
    return chain ? chain->CurrentDateTime() : DeviceDateTime();
}

}  // namespace

void VelmoraAdHandler_Velmora::Awake() { SetInstance(this); }

double VelmoraAdHandler_Velmora::DaysBetween(const DateTime& from, const DateTime& to) {
    auto seconds = [](const DateTime& t) {
        return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second;
    };
    // From 18:00 to 06:00 the next day is 43200 seconds, so 0.5. The result is negative when `to`
    // is the earlier one, which MenuAdIsFresh relies on.
    return (seconds(to) - seconds(from)) / 86400.0;
}

bool VelmoraAdHandler_Velmora::MenuAdIsFresh(const std::string& packageName, const DateTime& today) {
    using tl::PlayerPrefs;
    if (!PlayerPrefs::HasKey(kPreviousPackageKey) || !PlayerPrefs::HasKey(kLastDownloadKey)) return false;
    if (PlayerPrefs::GetString(kPreviousPackageKey) != packageName) return false;
    const std::optional<DateTime> last = StringToDateTime(PlayerPrefs::GetString(kLastDownloadKey));
    // A stored time that cannot be read counts as stale, which leads to a new download.
    if (!last) return false;
    // A picture fetched at 20:00 yesterday is fresh at 19:00 today (about 0.96) and stale from
    // 20:00 on (1.0).
    const double days = DaysBetween(*last, today);
    // A date ahead of today (a clock put back) counts as stale rather than fresh for ever.
    return days >= 0.0 && days < 1.0;
}

std::string VelmoraAdHandler_Velmora::SlideAddress(const std::string& folder, const std::string& packageName, bool portrait) {
    return folder + PromoSettings::ShortName(packageName) + (portrait ? ".jpg" : "_L.jpg");
}

std::string VelmoraAdHandler_Velmora::IconAddress(const std::string& folder, const std::string& packageName) {
    return folder + PromoSettings::ShortName(packageName) + "_I.png";
}

void VelmoraAdHandler_Velmora::MenuAdReady(const std::function<void()>& loaded) {
    isIntialized = true;
    // Always in a later frame, so the start-up's continuation never runs inside its own call.
    tl::MainThreadQueue::Post(loaded);
}

void VelmoraAdHandler_Velmora::Initialize(std::function<void()> loaded) {
    const CommonData* common = PromoSettings::Common();
    if (!common) return MenuAdReady(loaded);
    const Velmora& ad = common->MenuAd.VelmoraAd;
    // The preferences only tell when and for which app a picture was stored; the file itself may
    // be missing or damaged since, so it is checked too.
    if (MenuAdIsFresh(ad.PackageName, Today()) && PromoPictures::Usable(PromoPictures::MenuAdFile())) {
        tl::Log::Info("Cross-promotion: the menu ad of " + ad.PackageName + " is cached");
        return MenuAdReady(loaded);
    }
    if (!PromoSettings::Connected()) return MenuAdReady(loaded);
    const std::string url = PromoSettings::kPortraitGame ? ad.Portrait_Link : ad.Landscape_Link;
    // Copied for the callback, so the package recorded later is the one this download was started
    // for.
    const std::string package = ad.PackageName;
    tl::Ref<VelmoraAdHandler_Velmora> self(this);
    PromoDownloads::Fetch(url, PromoPictures::MenuAdFile(), [self, package, loaded](bool stored) {
        if (stored) {
            // Written only after a stored picture. A failure leaves the earlier entries as they
            // were, and both are written even when the handler is already gone.
            tl::PlayerPrefs::SetString(kLastDownloadKey, Today().ToString());
            tl::PlayerPrefs::SetString(kPreviousPackageKey, package);
        }
        // A failed download goes on too: the menu-ad screen finds no picture and passes.
        if (VelmoraAdHandler_Velmora* handler = self.get()) handler->isIntialized = stored;
        loaded();
    });
}

void VelmoraAdHandler_Velmora::DownloadMiniMoreGames() {
    const CommonData* common = PromoSettings::Common();
    // One run at a time: a second one would write to the same slot files.
    if (!common || miniGamesRunning_) return;
    // A copy, so that all callbacks count against and save the same set, whatever happens to the
    // configuration meanwhile.
    const MiniMoreGames set = common->MiniMoreGames;
    if (!set.isEnabled || set.miniGamesPkg.empty()) return;
    miniGamesRunning_ = true;
    struct Tally {
        std::size_t finished = 0;
        std::size_t complete = 0;
    };
    auto tally = std::make_shared<Tally>();
    tl::Ref<VelmoraAdHandler_Velmora> self(this);
    // Called once per slot, with failure when the slide fails and otherwise with the icon's
    // result. Only the call that brings `finished` to the size of the set goes on to save. With
    // three games and one failed icon, finished is 3 and complete is 2: the list is saved, the
    // version is not.
    auto finish = [self, tally, set](bool ok) {
        ++tally->finished;
        if (ok) ++tally->complete;
        if (tally->finished < set.miniGamesPkg.size()) return;
        // Cleared before the early returns below, so a run that saves nothing does not block the
        // next one.
        if (VelmoraAdHandler_Velmora* handler = self.get()) handler->miniGamesRunning_ = false;
        GameDataHandler* data = GameDataHandler::Instance();
        if (!data) return;
        if (!data->GameData) data->NoInternetLoadGameData();
        if (!data->GameData || tally->complete == 0) return;
        // The slots whose pictures came show; a set with a failed slot keeps the old version,
        // so the next start tries the set again.
        data->GameData->miniMoregames = set.miniGamesPkg;
        if (tally->complete == set.miniGamesPkg.size()) data->GameData->miniMoregamesVersion = set.version;
        // Saved before the signal, so listeners find the new list already in the save data.
        data->CheckInItSave();
        MiniMoreGamesReady.Raise();
        tl::Log::Info("Cross-promotion: " + std::to_string(tally->complete) + " of " +
                      std::to_string(set.miniGamesPkg.size()) + " promoted games ready (version " +
                      std::to_string(set.version) + ")");
    };
    for (std::size_t i = 0; i < set.miniGamesPkg.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string& package = set.miniGamesPkg[i];
        const std::string icon = IconAddress(set.folderLocation, package);
        PromoDownloads::Fetch(SlideAddress(set.folderLocation, package, PromoSettings::kPortraitGame),
                              PromoPictures::SlideFile(index), [index, icon, finish](bool stored) {
                                  if (!stored) {
                                      // A slide without its picture cannot show: its icon goes too.
                                      std::error_code ec;
                                      // With an error code passed in, remove does not throw for a
                                      // file system error, and an absent icon is no error at all.
                                      std::filesystem::remove(PromoPictures::IconFile(index), ec);
                                      return finish(false);
                                  }
                                  PromoDownloads::Fetch(icon, PromoPictures::IconFile(index), finish);
                              });
    }
}

bool VelmoraAdHandler_Velmora::MiniMoreGamesWanted() {
    const CommonData* common = PromoSettings::Common();
    GameDataHandler* data = GameDataHandler::Instance();
    if (!common || !common->MiniMoreGames.isEnabled || common->MiniMoreGames.miniGamesPkg.empty() || !data) return false;
    if (!data->GameData) data->NoInternetLoadGameData();
    // When no save data can be had, the set counts as wanted.
    if (!data->GameData || data->GameData->miniMoregamesVersion != common->MiniMoreGames.version) return true;
    for (std::size_t i = 0; i < common->MiniMoreGames.miniGamesPkg.size(); ++i) {
        // The files are found by slot number, not by package, so this shows that a picture is
        // there but not whose it is. A changed list is noticed through the version alone.
        const int slot = static_cast<int>(i);
        if (!PromoPictures::Usable(PromoPictures::SlideFile(slot)) || !PromoPictures::Usable(PromoPictures::IconFile(slot)))
            return true;
    }
    return false;
}

// The outcome is not recorded, so each call that passes the conditions requests the picture again.
void VelmoraAdHandler_Velmora::loadExitGameTexture() {
    const BaseData* base = PromoSettings::Base();
    if (!base || !PromoSettings::Connected() || base->exitPageAdType != 2 || base->ExitGame.gameLink.empty()) return;
    PromoDownloads::Fetch(base->ExitGame.gameLink, PromoPictures::ExitGameFile(), [](bool) {});
}
