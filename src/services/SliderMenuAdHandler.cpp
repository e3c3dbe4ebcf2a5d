/*
 * Offers other games from the menu through an icon and a panel of slides. ShowMenuAdIcon gathers
 * the games on offer into pkgs and slots_ and picks one at random for the icon; a click opens the
 * slider, and closing it goes back to a freshly picked icon. pkgs and slots_ run in parallel and
 * must change together, since one index serves both. iconWanted_ remembers that the icon was asked
 * for, so pictures that arrive later can still bring it up.
 */
#include "services/SliderMenuAdHandler.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/ui/Image.h"
#include "progress/GameDataHandler.h"
#include "services/CommonData.h"
#include "services/promo/PromoPictures.h"
#include "services/promo/PromoSettings.h"
#include "services/promo/SliderView_Velmora.h"
#include "services/promo/VelmoraAdHandler_Velmora.h"

void SliderMenuAdHandler::Awake() {
    SetInstance(this);
    VelmoraAdHandler_Velmora::MiniMoreGamesReady.Connect(this, [this] { OnPicturesArrived(); });
    tl::Inspector::Register("SliderMenuAdHandler.pkgs", [] {
        // The inspector callbacks look up Instance() on each query instead of capturing this, so
        // they report that there is no icon when the handler is absent.
        if (!Instance()) throw tl::Inspector::NoValue("no more-games icon");
        return nlohmann::json(Instance()->pkgs);
    });
    tl::Inspector::Register("SliderMenuAdHandler.iconIndex", [] {
        if (!Instance()) throw tl::Inspector::NoValue("no more-games icon");
        return nlohmann::json(Instance()->iconIndex);
    });
}

bool SliderMenuAdHandler::CanOffer() {
    const CommonData* common = PromoSettings::Common();
    GameDataHandler* data = GameDataHandler::Instance();
    if (!common || !common->MiniMoreGames.isEnabled || !data || !data->GameData) return false;
    if (data->GameData->miniMoregames.empty()) return false;
    // Online, only the set the configuration names now (also while one of its pictures is
    // still to come again: the whole ones show); offline, whatever was cached last.
    if (!PromoSettings::Connected()) return true;
    // A matching version or an identical list is enough, so a new version number with the same
    // games does not hide the offer.
    return data->GameData->miniMoregamesVersion == common->MiniMoreGames.version ||
           data->GameData->miniMoregames == common->MiniMoreGames.miniGamesPkg;
}

std::vector<std::pair<std::string, int>> SliderMenuAdHandler::Offered() {
    std::vector<std::pair<std::string, int>> offered;
    GameDataHandler* data = GameDataHandler::Instance();
    if (!data || !data->GameData) return offered;
    const std::vector<std::string>& set = data->GameData->miniMoregames;
    for (std::size_t i = 0; i < set.size(); ++i) {
        // The slot is the position in the cached set and selects the picture files, so it is kept
        // beside the id: with A, B, C cached and A installed, the result is (B, 1), (C, 2) if
        // their pictures are usable.
        const int slot = static_cast<int>(i);
        // A slot whose picture was refused or never came stays hidden.
        if (!PromoPictures::Usable(PromoPictures::SlideFile(slot)) || !PromoPictures::Usable(PromoPictures::IconFile(slot)))
            continue;
        if (PromoSettings::IsInstalled(set[i])) continue;
        // A game listed twice is offered once, with the first slot that passed the checks above.
        if (std::any_of(offered.begin(), offered.end(), [&](const auto& o) { return o.first == set[i]; })) continue;
        offered.emplace_back(set[i], slot);
    }
    return offered;
}

bool SliderMenuAdHandler::EnsurePanels() {
    if (SliderMenuAdIcon && SliderMenuAd) return true;
    // Panels are built on first need. The references are tested again after the builder, so one
    // that reports success without setting both counts as a failure.
    return PanelBuilder && PanelBuilder(*this) && SliderMenuAdIcon && SliderMenuAd;
}

void SliderMenuAdHandler::SetIconShown(bool shown) {
    tl::GameObject* icon = SliderMenuAdIcon.get();
    if (!icon) return;
    icon->SetActive(shown);
    // The icon's parent is switched along with it, so the frame does not stay behind on its own.
    if (tl::GameObject* frame = icon->parent()) frame->SetActive(shown);
}

void SliderMenuAdHandler::ShowMoreGamesSideOff() {
    // Closing comes first because OnSliderAdClose ends in ShowMenuAdIcon, which sets iconWanted_
    // and may show the icon again; the two lines below undo both.
    if (SliderShown()) OnSliderAdClose();
    iconWanted_ = false;
    SetIconShown(false);
}

void SliderMenuAdHandler::OnPicturesArrived() {
    // While the slider is open pkgs must stay as it is, since OnDownloadClick indexes it by the
    // slide on show.
    if (iconWanted_ && !SliderShown()) ShowMenuAdIcon();
}

void SliderMenuAdHandler::ShowMenuAdIcon() {
    // Set before the checks, so a request refused now for lack of pictures is repeated by
    // OnPicturesArrived.
    iconWanted_ = true;
    if (!CanOffer()) return SetIconShown(false);
    pkgs.clear();
    slots_.clear();
    for (auto& [id, slot] : Offered()) {
        pkgs.push_back(id);
        slots_.push_back(slot);
    }
    if (pkgs.empty() || !EnsurePanels()) return SetIconShown(false);
    LoadIcon();
}

void SliderMenuAdHandler::LoadIcon() {
    // Nothing to draw from: no icon rather than an empty one.
    if (pkgs.empty()) return SetIconShown(false);
    iconIndex = tl::Random::Range(0, static_cast<int>(pkgs.size()));
    if (auto* image = SliderMenuAdIcon ? SliderMenuAdIcon->GetComponent<tl::Image>() : nullptr)
        image->sprite = PromoPictures::Sprite(PromoPictures::IconFile(slots_[static_cast<std::size_t>(iconIndex)]));
    SetIconShown(true);
}

void SliderMenuAdHandler::ShowMenuAdSlider() {
    if (!CanOffer()) return;
    // An opening before ShowMenuAdIcon has filled the lists gathers them here; otherwise the
    // icon's lists are used as they stand.
    if (pkgs.empty()) {
        for (auto& [id, slot] : Offered()) {
            pkgs.push_back(id);
            slots_.push_back(slot);
        }
    }
    if (pkgs.empty() || !EnsurePanels() || !Slide) return;
    SliderView_Velmora* view = SliderMenuAd->GetComponentInChildren<SliderView_Velmora>(true);
    if (!view) return;
    // The slides are made again each time: the set or what is installed may have changed.
    for (auto& item : view->items) {
        if (tl::GameObject* old = item.get()) tl::Engine::Get().Destroy(old);
    }
    std::vector<tl::Ref<tl::GameObject>> slides;
    std::vector<tl::Ref<tl::Image>> dots;
    for (std::size_t i = 0; i < pkgs.size(); ++i) {
        auto [slide, dot] = Slide(*this, static_cast<int>(i), PromoPictures::Sprite(PromoPictures::SlideFile(slots_[i])));
        if (!slide) continue;
        slides.emplace_back(slide);
        dots.emplace_back(dot);
    }
    SliderMenuAd->SetActive(true);
    view->SetSlides(std::move(slides), std::move(dots), iconIndex);
    SetIconShown(false);
    back_.Push([self = tl::Ref<SliderMenuAdHandler>(this)] {
        if (SliderMenuAdHandler* handler = self.get()) handler->OnSliderAdClose();
    });
}

void SliderMenuAdHandler::OnIconClick() { ShowMenuAdSlider(); }

bool SliderMenuAdHandler::SliderShown() const {
    const tl::GameObject* panel = SliderMenuAd.get();
    return panel && panel->activeSelf();
}

void SliderMenuAdHandler::OnSliderAdClose() {
    back_.Pop();
    if (tl::GameObject* panel = SliderMenuAd.get()) panel->SetActive(false);
    ShowMenuAdIcon();
}

void SliderMenuAdHandler::OnDownloadClick() {
    SliderView_Velmora* view = SliderMenuAd ? SliderMenuAd->GetComponentInChildren<SliderView_Velmora>(true) : nullptr;
    // ShowingItem comes from the view, so it is range-checked before it indexes pkgs; out of
    // range, the click does nothing.
    if (!view || view->ShowingItem < 0 || view->ShowingItem >= static_cast<int>(pkgs.size())) return;
    PromoSettings::OpenPromotedGame(pkgs[static_cast<std::size_t>(view->ShowingItem)]);
}
