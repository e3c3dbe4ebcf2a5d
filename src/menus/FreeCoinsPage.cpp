/*
 * Pays a one-time coin reward per action, opens that action's web page and dims its button. A
 * click name goes through Dispatch to Take, where FreeCoinRewards::Pay decides whether anything
 * happens at all. OnEnable rebuilds the view from stored data, so the coin count and the dimmed
 * buttons are right after a restart too. The page addresses come from a JSON file read on first
 * use, and a missing address costs the player the page, not the coins.
 */
#include "menus/FreeCoinsPage.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/PreferenceKeys.h"
#include "localization/LanguageHandler.h"
#include "menus/UIHandler.h"
#include "platform/UrlOpener.h"
#include "platform/scene/Log.h"
#include "platform/storage/Assets.h"
#include "platform/ui/Image.h"
#include "progress/FreeCoinRewards.h"
#include "progress/ProgressLinks.h"

namespace {

std::map<std::string, std::string> ReadPages() {
    std::map<std::string, std::string> pages;
    const auto file = tl::Assets::Folder() / "config" / "free-coins.json";
    std::ifstream in(file);
    if (!in) {
        tl::Log::Warning("Free coins: no page addresses (" + file.string() + " cannot be read); the rewards open no page");
        return pages;
    }
    // With exceptions off, malformed JSON comes back as a discarded value, which the next test
    // catches before it looks for "pages".
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pages") || !doc["pages"].is_object()) {
        tl::Log::Warning("Free coins: " + file.string() + " is not an object with \"pages\"; the rewards open no page");
        return pages;
    }
    // Goes by the known reward keys, so other entries in the file are ignored and one bad address
    // leaves the rest usable.
    for (const std::string& key : FreeCoinRewards::Keys()) {
        const auto it = doc["pages"].find(key);
        if (it == doc["pages"].end() || !it->is_string()) {
            tl::Log::Warning("Free coins: no page address for \"" + key + "\" in " + file.string());
            continue;
        }
        const std::string url = it->get<std::string>();
        if (const std::string why = tl::UrlOpener::Refusal(url); !why.empty()) {
            tl::Log::Warning("Free coins: the page for \"" + key + "\" is refused (" + why + ")");
            continue;
        }
        pages[key] = url;
    }
    return pages;
}

}  // namespace

const std::map<std::string, std::string>& FreeCoinsPage::Pages() {
    // Read once per run, so an edited file takes effect at the next start.
    static const std::map<std::string, std::string> pages = ReadPages();
    return pages;
}

void FreeCoinsPage::Awake() { SetInstance(this); }

void FreeCoinsPage::OnEnable() {
    ShowCoins(StoredCoins());
    const std::pair<const std::string*, tl::Image*> buttons[] = {
        {&PreferenceKeys::FbLike, FB_Btn.get()}, {&PreferenceKeys::Subscribe, Subscibe_Btn.get()},
        {&PreferenceKeys::Follow, Follow_Btn.get()}};
    for (const auto& [key, button] : buttons) {
        if (FreeCoinRewards::Taken(*key)) Dim(button);
    }
}

void FreeCoinsPage::Dim(tl::Image* button) {
    if (!button) return;
    cc = button->color.WithAlpha(kDimmedAlpha);
    button->color = cc;
}

void FreeCoinsPage::Fb_Like() { Take(PreferenceKeys::FbLike, FB_Btn); }

void FreeCoinsPage::Subscribe() { Take(PreferenceKeys::Subscribe, Subscibe_Btn); }

void FreeCoinsPage::Follow() { Take(PreferenceKeys::Follow, Follow_Btn); }

void FreeCoinsPage::Take(const std::string& key, const tl::Ref<tl::Image>& button) {
    // The mark goes in before (and with) the coins, so nothing that happens next, a second
    // press or the browser taking the player away for good, can pay again or lose them.
    if (!FreeCoinRewards::Pay(key)) return;
    // Read back from the store, so the figure shown is the one after the payment.
    ShowCoins(StoredCoins());
    const auto page = Pages().find(key);
    if (page != Pages().end()) tl::UrlOpener::Open(page->second);
    Dim(button.get());
    // The key in the name keeps the delayed toasts of two actions apart, and the callback captures
    // nothing of the page.
    Invoke("Toast:" + key, kToastDelay,
           [] { ProgressLinks::Toast(LanguageHandler::Format("{0} Coins added successfully", {std::to_string(FreeCoinRewards::kCoins)})); });
}

void FreeCoinsPage::HidePage() {
    if (UIHandler* ui = UIHandler::Instance()) ui->RequestToEnableObject(UIHandler::kMainPage);
}

void FreeCoinsPage::DownLoadFreeGame() {}

void FreeCoinsPage::Dispatch(const std::string& click) {
    if (click == "FB_Btn") Fb_Like();
    else if (click == "Subscibe_Btn") Subscribe();
    else if (click == "Follow_Btn") Follow();
    else if (click == "DownLoad_Btn") DownLoadFreeGame();
    else if (click == "BTN_BACK") HidePage();
}
