/*
 * Plays the part of ad networks without talking to any, answering loads and shows from configured
 * settings. Load notes when a slot is due and whether it will fill; Poll ends due loads and runs
 * their callbacks; Show uses up a ready slot and hands the ad to DesktopAdScreen. Networks and the
 * request record live in one registry shared by all callers, and each network has one slot per ad
 * kind.
 */
#include "platform/sdk/DesktopAdNetwork.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/sdk/DesktopAdScreen.h"

namespace tl {

namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<DesktopAdNetwork>> networks;
    std::vector<std::string> requests;
};

// Built on first use, so it does not depend on the order in which other files' statics are set up.
Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

DesktopAdNetwork& DesktopAdNetwork::Get(const std::string& name) {
    auto& slot = R().networks[name];
    // The constructor is private, which rules out make_unique. Networks are not erased, not even
    // by ResetAll, so references handed out stay valid.
    if (!slot) slot.reset(new DesktopAdNetwork(name));
    return *slot;
}

std::optional<DesktopAdNetwork::Result> DesktopAdNetwork::ParseResult(const std::string& text) {
    if (text == "fill") return Result::Fill;
    if (text == "fail-load") return Result::FailLoad;
    if (text == "fail-show") return Result::FailShow;
    if (text == "close-early") return Result::CloseEarly;
    return std::nullopt;
}

const char* DesktopAdNetwork::KindName(Kind kind) { return kind == Kind::Interstitial ? "Interstitial" : "Rewarded"; }

void DesktopAdNetwork::Configure(std::optional<Settings> settings) {
    if (settings) {
        settings->loadDelay = std::clamp(settings->loadDelay, 0.0, kLoadTimeout);
        // The lower bound also keeps DesktopAdScreen from dividing by zero when it draws the
        // progress of a video.
        settings->videoLength = std::clamp(settings->videoLength, 1.0, 120.0);
    }
    settings_ = settings;
}

void DesktopAdNetwork::Load(Kind kind, Loaded done) {
    R().requests.push_back(name_ + " load " + KindName(kind));
    Slot& slot = SlotOf(kind);
    if (!settings_) {
        // No configuration: nothing to give, and a phone's SDK without ads says so quickly.
        slot.loading = false;
        slot.done = nullptr;
        if (done) done(false);
        return;
    }
    slot.loading = true;
    slot.ready = false;
    // Outcome and due time are fixed here, so a later Configure does not change a load already
    // out. Show, by contrast, reads the settings as they are when it is called.
    slot.willFill = settings_->result != Result::FailLoad;
    slot.dueAt = Time::unscaledTime() + settings_->loadDelay;
    slot.done = std::move(done);
}

bool DesktopAdNetwork::IsReady(Kind kind) const { return SlotOf(kind).ready; }

bool DesktopAdNetwork::IsLoading(Kind kind) const { return SlotOf(kind).loading; }

void DesktopAdNetwork::Show(Kind kind, Closed closed) {
    R().requests.push_back(name_ + " show " + KindName(kind));
    Slot& slot = SlotOf(kind);
    // The ad is taken before the other checks, so a show that fails uses it up too and a new Load
    // is needed.
    const bool ready = std::exchange(slot.ready, false);
    if (!ready || !settings_ || settings_->result == Result::FailShow) {
        Log::Info(std::string("Desktop ad network ") + name_ + ": " + KindName(kind) + " could not be shown");
        if (closed) closed(ShowResult::Failed);
        return;
    }
    DesktopAdScreen::Showing showing;
    showing.network = name_;
    showing.kind = kind;
    showing.videoLength = settings_->videoLength;
    showing.closesEarly = settings_->result == Result::CloseEarly;
    DesktopAdScreen::Open(showing, std::move(closed));
}

void DesktopAdNetwork::PollSlot(Kind kind, double now) {
    Slot& slot = SlotOf(kind);
    if (!slot.loading || now + 1e-9 < slot.dueAt) return;
    slot.loading = false;
    slot.ready = slot.willFill;
    // The slot is settled and the callback moved out before it runs, because it may call Load on
    // this same slot. Clearing the slot afterwards would wipe out that new load.
    Loaded done = std::move(slot.done);
    slot.done = nullptr;
    if (done) done(slot.ready);
}

void DesktopAdNetwork::Poll() {
    const double now = Time::unscaledTime();
    // A load's answer may start another load (of this network or the next): those wait for
    // a later frame, so every network is looked at once.
    std::vector<DesktopAdNetwork*> all;
    // An answer may call Get and add a network to the map; one made that way is not in this list
    // and is first looked at by the next Poll.
    for (auto& [name, network] : R().networks) all.push_back(network.get());
    for (DesktopAdNetwork* network : all) {
        network->PollSlot(Kind::Interstitial, now);
        network->PollSlot(Kind::Rewarded, now);
    }
}

const std::vector<std::string>& DesktopAdNetwork::Requests() { return R().requests; }

void DesktopAdNetwork::ResetAll() {
    // Callbacks of loads still out are dropped without being called.
    for (auto& [name, network] : R().networks) {
        network->settings_.reset();
        network->interstitial_ = Slot{};
        network->rewarded_ = Slot{};
    }
    R().requests.clear();
    DesktopAdScreen::Reset();
}

}  // namespace tl
